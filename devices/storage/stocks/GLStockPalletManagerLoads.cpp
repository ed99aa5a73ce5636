// The stock pallet manager's load building: the pallet of a line and, for crane lines, the outer
// cases, inner cases and loose-piece loads that carry the line's quantity.
#include <algorithm>
#include <cstdlib>

#include "core/GeometryUtil.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLCranePalletInfo.h"
#include "devices/storage/stocks/GLStockPalletInfo.h"
#include "devices/storage/stocks/GLStockPalletManager.h"

namespace {

// Logged both when the pieces run out before the cases do and when pieces are left over once the
// cases are full.
constexpr const char* kCountMismatch = "積載数とケース数、入り数が一致していません";

// Members stand in the order length, width, height, as SetDimensions takes them; the box and
// carton constructors below take length, height, width instead.
struct Size {
    float length = 0.0f, width = 0.0f, height = 0.0f;
};

// How a crane line packs its goods, used by every level of the nesting.
struct Packing {
    Size outer;
    // Pieces that go into one outer case; the last case may get fewer.
    int piecesPerOuter = 0;
    Size inner;
    // Without inner cases this equals piecesPerOuter and innersPerOuter is 1, so the inner loop
    // runs once with all the pieces of the outer case.
    int piecesPerInner = 0;
    int innersPerOuter = 1;
    Size piece;
    // The colours point into the manager's own arrays and are not copied, so a Packing must not
    // outlive the manager.
    const float* outerColor = nullptr;
    const float* innerColor = nullptr;
    const float* baraColor = nullptr;
};

// The numbers are the kind values of the crane line itself, so they must not be renumbered. Their
// order matters too: the inner check accepts the range from box to folding container, which shuts
// out a pallet as an inner case.
enum CaseKind { kCaseBox = 1, kCaseCarton = 2, kCaseOricon = 3, kCasePallet = 4 };

// Builds the nested loads of one crane line for the manager.
class CaseBuilder {
public:
    // The document is used without a null check later on. CreateLinePallet gives no pallet when
    // there is no document, so PreparePallet never gets as far as building cases without one.
    CaseBuilder(CGLStockPalletManager* manager, CGLCranePalletInfo* record, const Packing& packing)
        : m_pManager(manager), m_pRecord(record), m_Packing(packing), m_pDocument(manager->GetDocument()) {}

    // A case load of the kind with the size and (except a folding container) the colour, in the
    // document; null for an unknown kind.
    CGLElement* CreateCase(int kind, const Size& size, const float* color) {
        CString name;
        CGLElement* load = nullptr;
        const CString barcode = m_pRecord->GetBarcode();
        // A null colour becomes 0, 0, 0 here; callers pass null just for the folding container,
        // whose colour is not set below.
        const float r = color ? color[0] : 0.0f, g = color ? color[1] : 0.0f, b = color ? color[2] : 0.0f;
        switch (kind) {
        case kCaseBox: {
            // The name has to be made before the constructor call, which takes both the name and
            // its number.
            const int number = m_pDocument->MakeUniqueName("BOX_", name);
            load = new CGLBox(0.0f, 0.0f, 0.0f, name, barcode, number, size.length, size.height, size.width, r, g, b,
                              m_pManager);
            break;
        }
        case kCaseCarton: {
            const int number = m_pDocument->MakeUniqueName("BOX_OF_CARTON_", name);
            load = new CGLBoxOfCarton(0.0f, 0.0f, 0.0f, name, barcode, number, size.length, size.height, size.width, r,
                                      g, b, m_pManager);
            break;
        }
        case kCaseOricon: {
            const int number = m_pDocument->MakeUniqueName("ORICON_", name);
            load = new CGLOricon(0.0f, 0.0f, 0.0f, name, number, m_pDocument, m_pManager);
            break;
        }
        case kCasePallet: {
            const int number = m_pDocument->MakeUniqueName("PALLET_", name);
            load = new CGLPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, m_pManager);
            load->SetForm(2);
            break;
        }
        // Nothing has been created or registered yet at this point. Callers check the kind
        // beforehand, because they use the result without a null test.
        default: return nullptr;
        }
        load->SetDocument(m_pDocument);
        load->SetDimensions(size.length, size.width, size.height);
        load->SetBarcode(barcode);
        if (kind != kCaseOricon) load->SetColor1(r, g, b);
        // The load joins the document before any container has taken it, which is why Offer has to
        // take a refused one out again.
        m_pDocument->AddElement(load, 0);
        load->SetStatusValue(0);
        return load;
    }

    // The load must come from CreateCase with the carton kind, as the cast is unchecked. The count
    // is added to the quantity of a carton that has just been made, and the packing of the whole
    // line is written into it whatever level of the nesting it stands for.
    void SetupCarton(CGLElement* load, int count, const char* unit) {
        auto* carton = static_cast<CGLBoxOfCarton*>(load);
        carton->SetLoadingPosition(m_pRecord->GetLocationCode());
        carton->SetProductCode(m_pRecord->GetProductKey());
        carton->SetOuterSize(m_Packing.outer.length, m_Packing.outer.width, m_Packing.outer.height);
        carton->SetInnersPerOuter(m_Packing.innersPerOuter);
        carton->SetInnerSize(m_Packing.inner.length, m_Packing.inner.width, m_Packing.inner.height);
        carton->SetInnerPieces(m_Packing.piecesPerInner);
        carton->SetLocationDivision("1");
        carton->AddQuantity(count);
        carton->SetPackUnitText(unit);
    }

    // The folding container takes the line's location code as its location text, as a carton does,
    // and keeps the line's location as its bank, bay and level.
    void SetupOricon(CGLElement* load) {
        auto* oricon = static_cast<CGLOricon*>(load);
        oricon->SetLoadingPosition(m_pRecord->GetLocationCode());
        oricon->SetLocationDivision("1");
        oricon->SetBankBayLevel(m_pRecord->GetBank(), m_pRecord->GetBay(), m_pRecord->GetLevel());
    }

    // A load the container refuses leaves the document.
    void Offer(CGLElement* container, CGLElement* load) {
        if (!container->AcceptLoad(load)) m_pDocument->RemoveElement(load, 0);
    }

    // Makes at most one load for all m pieces, not one per piece. Just the carton form records m;
    // a box shows the goods without a count, and kind 0 means that the line wants no piece loads,
    // which counts as success.
    int BuildPieceLoad(CGLElement* container, int m) {
        CGLElement* load = nullptr;
        switch (m_pRecord->GetBaraKind()) {
        case 0: return 1;
        case 1: load = CreateCase(kCaseBox, m_Packing.piece, m_Packing.baraColor); break;
        case 2:
            load = CreateCase(kCaseCarton, m_Packing.piece, m_Packing.baraColor);
            SetupCarton(load, m, "BARA");
            break;
        default: m_pManager->LogBuildEvent("バラ種別不正"); return 0;
        }
        Offer(container, load);
        return 1;
    }

    // Shares the n pieces of one container among its inner cases, filling each before the next.
    // With n = 25, 10 pieces to an inner case and 3 inner cases to an outer one, the cases get 10,
    // 10 and 5.
    int BuildInnerLoads(CGLElement* container, int n) {
        int rest = n;
        for (int j = 1; j <= m_Packing.innersPerOuter; ++j) {
            const int m = std::min(rest, m_Packing.piecesPerInner);
            rest -= m;
            // The pieces are used up while an inner case is still due. Cases built before this one
            // stay in the container.
            if (m < 1) {
                m_pManager->LogBuildEvent(kCountMismatch);
                return 0;
            }
            const int kind = m_pRecord->GetInnerKind();
            // No inner case: the pieces go straight into the container. The Packing then has one
            // round with piecesPerInner equal to piecesPerOuter, so m is the whole of n.
            if (kind == 0) {
                BuildPieceLoad(container, m);
                continue;
            }
            if (kind < kCaseBox || kind > kCaseOricon) {
                m_pManager->LogBuildEvent("インナー種別不正");
                return 0;
            }
            CGLElement* inner =
                CreateCase(kind, m_Packing.inner, kind == kCaseOricon ? nullptr : m_Packing.innerColor);
            if (kind == kCaseCarton) SetupCarton(inner, m, "INNER");
            else if (kind == kCaseOricon) SetupOricon(inner);
            // The inner case is filled first and offered afterwards, so the container receives it
            // with its pieces already inside.
            BuildPieceLoad(inner, m);
            Offer(container, inner);
        }
        return 1;
    }

    // Shares the line's quantity among the outer cases. A quantity of 50 with 20 pieces to a case
    // and 3 cases gives 20, 20 and 10; with 4 cases the fourth finds nothing left and ends the
    // build with 0, and the three earlier cases stay on the pallet.
    int BuildOuterLoads(CGLElement* pallet) {
        // Text that does not start with a number gives 0, so the first outer case already reports
        // the mismatch.
        const int total = std::atoi(m_pRecord->GetQuantityText().c_str());
        int remaining = total;
        for (int i = 1; i <= m_pRecord->GetOuterCount(); ++i) {
            const int n = std::min(remaining, m_Packing.piecesPerOuter);
            remaining -= n;
            if (n < 1) {
                m_pManager->LogBuildEvent(kCountMismatch);
                return 0;
            }
            const int kind = m_pRecord->GetOuterKind();
            switch (kind) {
            case kCaseBox:
            case kCasePallet:
            case kCaseOricon: {
                CGLElement* outer = CreateCase(kind, m_Packing.outer, kind == kCaseOricon ? nullptr : m_Packing.outerColor);
                if (kind == kCaseOricon) SetupOricon(outer);
                // As with inner cases, the contents are built before the pallet takes the outer
                // case.
                BuildInnerLoads(outer, n);
                pallet->AcceptLoad(outer);
                break;
            }
            case kCaseCarton: {
                // One carton carries the whole quantity.
                CGLElement* outer = CreateCase(kind, m_Packing.outer, m_Packing.outerColor);
                SetupCarton(outer, n, "OUTER");
                // This replaces the n that SetupCarton has just added: with 50 pieces and 20 to a
                // case, the carton first holds 20 and then 50. The return below follows from it,
                // since further cases would count the same pieces twice.
                static_cast<CGLBoxOfCarton*>(outer)->SetQuantity(total);
                pallet->AcceptLoad(outer);
                return 1;
            }
            default: m_pManager->LogBuildEvent("アウター種別不正"); return 0;
            }
        }
        // A quantity that the cases could not take would otherwise vanish without a word.
        if (m_pRecord->GetOuterCount() >= 1 && remaining > 0) {
            m_pManager->LogBuildEvent(kCountMismatch);
            return 0;
        }
        return 1;
    }

private:
    CGLStockPalletManager* m_pManager;
    CGLCranePalletInfo* m_pRecord;
    Packing m_Packing;
    CKorvexDoc* m_pDocument;
};

} // namespace

// The pallet is returned outside the document and belongs to the caller, which must add it or
// delete it. Null comes back without a document or a record.
CGLElement* CGLStockPalletManager::CreateLinePallet(CGLStockPalletInfo* record) {
    if (!m_pDocument || !record) return nullptr;
    CString name;
    CGLElement* pallet = nullptr;
    // The kind is compared as a number, so "01" counts as an ordinary pallet just as "1" does.
    if (std::atoi(record->GetPalletKindText().c_str()) == 1) {
        const int number = m_pDocument->MakeUniqueName("PALLET_", name);
        pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
    } else {
        const int number = m_pDocument->MakeUniqueName("PALLET_OF_BARA_", name);
        pallet = new CGLPalletOfBara(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
        pallet->SetForm(1);
    }
    pallet->SetBarcode(record->GetBarcode());
    pallet->SetDocument(m_pDocument);
    pallet->SetDimensions(m_fPalletLength, m_fPalletWidth, m_fPalletHeight);
    pallet->SetColor1(m_fColor2R, m_fColor2G, m_fColor2B);
    pallet->SetStatusValue(0);
    pallet->SetParent(this);
    // The location must be set here, because PreparePallet reads the level back from the pallet to
    // find the clear height.
    pallet->SetBankBayLevel(record->GetBank(), record->GetBay(), record->GetLevel());
    pallet->SetRotation(0.0f, NormalizeAngle180(m_fInputRotation + 90.0f), 0.0f);
    return pallet;
}

// Turns the line's sizes and counts into a Packing that is complete for every level, so that
// CaseBuilder need not know which levels the line left out.
int CGLStockPalletManager::BuildOuterLoads(CGLElement* pallet, CGLCranePalletInfo* record) {
    Packing p;
    p.outer = {record->GetOuterLength(), record->GetOuterWidth(), record->GetOuterHeight()};
    p.piecesPerOuter = record->GetOuterPieceCount();
    const bool inners = record->GetInnerKind() > 0;
    const Size lineInner = {record->GetInnerLength(), record->GetInnerWidth(), record->GetInnerHeight()};
    // Without inner cases the outer size and count stand in for the inner ones.
    p.inner = inners ? lineInner : p.outer;
    p.piecesPerInner = inners ? record->GetInnerPieceCount() : p.piecesPerOuter;
    // Keeps the division below from dividing by zero.
    if (inners && p.piecesPerInner <= 0) {
        LogBuildEvent("インナー入り数が不正です");
        return 0;
    }
    p.innersPerOuter = inners ? p.piecesPerOuter / p.piecesPerInner : 1;
    const bool lineInnerGiven = lineInner.length > 0.0f && lineInner.width > 0.0f && lineInner.height > 0.0f;
    // When the line has no inner cases but gives all three inner measures, these are taken as the
    // size of the piece load. Otherwise a piece load is as large as the inner case or, without
    // one, as the outer case.
    p.piece = !inners && lineInnerGiven ? lineInner : p.inner;
    p.outerColor = m_OuterColor, p.innerColor = m_InnerColor, p.baraColor = m_BaraColor;
    // The whole-number division gives 0 here: 10 pieces to an outer case and 12 to an inner one
    // make 10 / 12 = 0.
    if (record->GetOuterCount() >= 1 && p.innersPerOuter < 1) {
        // More pieces to an inner case than to an outer one: the outer cases would stay empty.
        LogBuildEvent(kCountMismatch);
        return 0;
    }
    return CaseBuilder(this, record, p).BuildOuterLoads(pallet);
}

CGLElement* CGLStockPalletManager::PreparePallet(CGLCranePalletInfo* record, CGLCrane* sizeSource) {
    CGLElement* pallet = CreateLinePallet(record);
    if (!pallet) return nullptr;
    // The cell's width becomes the pallet's length and the cell's length its width, each at 95
    // percent: a cell 1.2 wide gives a length of 1.14.
    if (m_nAddPalletSizeMode == 1 && sizeSource)
        pallet->SetDimensions(0.95f * sizeSource->GetRackCellWidth(), 0.95f * sizeSource->GetRackCellLength(),
                              0.95f * sizeSource->GetLevelClearHeight(pallet->GetLevel()));
    // The result is not looked at: a line whose counts disagree still yields its pallet, with the
    // loads built up to then, and the event log tells of it.
    BuildOuterLoads(pallet, record);
    m_pDocument->AddElement(pallet, 0);
    CGLPalletIDManager::UpdateID(this, pallet->GetBarcode());
    return pallet;
}

CGLElement* CGLStockPalletManager::BuildStockPallet(CGLStockPalletInfo* record) {
    CGLElement* pallet = CreateLinePallet(record);
    if (!pallet) return nullptr;
    // A line of the ordinary kind gives the other pallet class and is turned away. The pallet has
    // no loads and is not in the document yet, so a plain delete is enough.
    if (!pallet->IsKindOf(RUNTIME_CLASS(CGLPalletOfBara))) {
        delete pallet;
        return nullptr;
    }
    // The carton enters the document here although the pallet has not, so the caller has to add
    // the pallet for its carton to have a carrier there.
    AddOuterCarton(pallet, record);
    CGLPalletIDManager::UpdateID(this, pallet->GetBarcode());
    return pallet;
}

void CGLStockPalletManager::AddOuterCarton(CGLElement* pallet, CGLStockPalletInfo* record) {
    CString name;
    const int number = m_pDocument->MakeUniqueName("BOX_OF_CARTON_", name);
    // A fifth of the pallet in each direction: a pallet of 1.0 by 1.0 by 1.0 gets a carton of 0.2
    // by 0.2 by 0.2. The pallet must therefore have its final dimensions before this call.
    const float length = 0.2f * pallet->GetLength(), width = 0.2f * pallet->GetWidth(),
                height = 0.2f * pallet->GetHeight();
    auto* carton = new CGLBoxOfCarton(0.0f, 0.0f, 0.0f, name, m_strBarcode, number, length, height, width, 0.7f, 0.8f,
                                      0.0f, this);
    carton->SetDocument(m_pDocument);
    carton->SetDimensions(length, width, height);
    carton->SetBarcode(m_strBarcode);
    carton->SetColor1(0.7f, 0.8f, 0.0f);
    m_pDocument->AddElement(carton, 0);
    carton->SetStatusValue(0);
    carton->SetBaraSize(length, width, height);
    carton->SetOuterSize(length, width, height);
    carton->SetInnerSize(length, width, height);
    carton->SetInnersPerOuter(1);
    carton->SetInnerPieces(1);
    carton->SetLocationDivision("1");
    carton->AddQuantity(std::atoi(record->GetQuantityText().c_str()));
    carton->SetLoadingPosition(record->GetLocationCode());
    carton->SetProductCode(record->GetProductKey());
    carton->SetPackUnitText("OUTER");
    if (!pallet->AcceptLoad(carton)) m_pDocument->RemoveElement(carton, 0);
}
