#pragma once
// A two-arm crane in a running document whose events are recorded, and the job messages its tests
// build.
#include <memory>

#include "CraneRunSupport.h"
#include "core/Message.h"
#include "devices/cranes/GLMultiCrane.h"

inline CGLMultiCrane* AddMultiCraneToDocument(CKorvexDoc& doc, int bays, int levels, int doubleRack) {
    auto* crane = new CGLMultiCrane;
    crane->SetDeviceNameEx("CRANE_00001", FALSE);
    crane->SetDocument(&doc);
    doc.AddElement(crane, TRUE);
    crane->SetDoubleRackMode(doubleRack);
    crane->SetBayCount(bays);
    crane->SetLevelCount(levels);
    crane->UpdateRackLayout();
    return crane;
}

inline std::unique_ptr<CMessage> Job(int type, bool second = false) {
    auto job = std::make_unique<CMessage>();
    job->SetInt(second ? "m_nMessageType2" : "m_nMessageType", type);
    return job;
}

// A two-arm crane of 4 banks (double rack mode) x 6 bays x 4 levels in a document whose events are
// recorded.
class MultiCraneTest : public CraneRunTest {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        multi = AddMultiCraneToDocument(doc, 6, 4, 1);
        crane = multi;
    }
    CGLPallet* StoreOn(const char* name, int bank, int bay, int level) {
        CGLPallet* p = AddPalletToDocument(doc, name, bank, bay, level);
        const int stored = bank == 1   ? multi->AddPalletToRack1(p)
                           : bank == 2 ? multi->AddPalletToRack2(p)
                           : bank == 3 ? multi->AddPalletToRack3(p)
                                       : multi->AddPalletToRack4(p);
        EXPECT_EQ(stored, 1) << name;
        return p;
    }
    CGLIOSection2* LinkExit() {
        auto* exit = new CGLIOSection2;
        exit->SetDeviceNameEx("EXIT_1", FALSE);
        exit->SetDocument(&doc);
        doc.AddElement(exit, TRUE);
        multi->SetIOSection(1, nullptr, exit);
        return exit;
    }
    // The document saved and read into `again`; its only two-arm crane, or null.
    CGLMultiCrane* SaveAndReload(CKorvexDoc& again) {
        if (!again.LoadFromBytes(doc.SaveToBytes())) return nullptr;
        CObList cranes;
        again.GetElementsOfClass(RUNTIME_CLASS(CGLMultiCrane), cranes);
        return cranes.GetCount() == 1 ? static_cast<CGLMultiCrane*>(cranes.GetHead()) : nullptr;
    }
    CGLMultiCrane* multi = nullptr;
};

