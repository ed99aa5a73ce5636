#pragma once
// A customer stock whose storage operations are a plain list of pallets: it records the files it
// is asked to load, finds an empty location while it holds fewer pallets than its capacity, hands
// out its last pallet of a product and stores any pallet. The controllers under test talk to it
// as to any stock.
#include <vector>

#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"

class PradolStockDouble : public CPradolStock {
public:
    std::vector<CString> loaded;
    int answer = 1;
    int capacity = 2;
    CPradolMultiPallet* supplement = nullptr;
    int supplementPoint = 0, supplementNum = 0;

    int LoadLocationFile(CString path) override { return Note("LOC " + path); }
    int LoadStockFile(CString path) override { return Note("ZAIKO " + path); }
    int ReadConsolidatedLocationFile(CString path) override { return Note("CLOC " + path); }
    int ReadConsolidatedStockFile(CString path) override { return Note("CZAIKO " + path); }
    int BuildConsolidatedPallets() override { return Note("BUILD"); }
    CGLElement* FindPallet(CString code, int) override { return Last(code); }
    int FindEmptyLocation(CString, int& bank, int& bay, int& level, int) override {
        if (GetChildList()->GetCount() >= capacity) return 0;
        bank = 1, bay = GetChildList()->GetCount() + 1, level = 1;
        return 1;
    }
    int FindFreeLocation(CString code, int& bank, int& bay, int& level) override {
        return FindEmptyLocation(code, bank, bay, level, 0);
    }
    CGLElement* TakePallet(CGLElement*, CString code, int) override {
        CPradolPallet* pallet = Last(code);
        if (pallet) RemoveReference(pallet), pallet->SetParent(nullptr);
        return pallet;
    }
    int ReturnPallet(CGLElement* pallet) override { return AcceptLoad(pallet); }
    // Any customer pallet joins the list where it says it stands.
    BOOL AcceptLoad(CGLElement* load) override {
        auto* pallet = DynamicDownCast<CPradolPallet>(load);
        if (!pallet || GetChildList()->Find(pallet)) return 0;
        pallet->SetParent(this);
        pallet->SetStatusValue(0);
        GetChildList()->AddTail(pallet);
        return 1;
    }
    CPradolMultiPallet* GetSupplementPoint(CString, int* point, int* num) override {
        *point = supplementPoint, *num = supplementNum;
        return supplement;
    }
    CGLElement* FindProductPallet(int, CString code) override { return Last(code); }

private:
    int Note(const CString& text) {
        loaded.push_back(text);
        return answer;
    }
    CPradolPallet* Last(const CString& code) {
        CObList& loads = *GetChildList();
        for (POSITION pos = loads.GetTailPosition(); pos;)
            if (auto* p = DynamicDownCast<CPradolPallet>(loads.GetPrev(pos)); p && p->GetCode() == code) return p;
        return nullptr;
    }
};

// A stock controller that names one stock for every product.
class PradolStockControllerDouble : public CPradolStockController {
public:
    CPradolStock* stock = nullptr;
    CPradolStock* FindEntry(const CString&) override { return stock; }
};
