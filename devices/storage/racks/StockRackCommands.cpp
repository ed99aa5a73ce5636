// Racks put into a stock: the rack wizard command that keeps the wizard's parameter set, the grid
// of racks that set describes, generated into a newly placed stock, and the commands of a stock's
// popup that add one rack, flow rack, carrousel or floor-stacking area at a time.
#include <vector>

#include "core/doc/AddDeviceTable.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "devices/storage/racks/GLFlowRack.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/racks/RackCreationWizard.h"

namespace {

// The wizard's parameters by index.
enum WizardParameter {
    kBanks = 0,
    kRacksAlongZ,
    kBankGap,
    kZGap,
    kBackToBackGap,
    kMargin,
    kKeepOrientation,
    kOrder,
    kLayoutType,
    kDepth,
    kBayWidth,
    kBays,
    kLevels,
};

// The stock takes the rack as a member (answers non-zero) or refuses it, and then the rack goes.
bool FileRackOrDelete(CKorvexDoc& doc, CGLStock* stock, CGLRack* rack) {
    rack->SetDrawable(0);
    rack->SetDocument(&doc);
    if (stock->AddMember(rack)) return true;
    delete rack;
    return false;
}

// The current element when it is a stock, else null.
CGLStock* CurrentStock(CKorvexDoc& doc) { return DynamicDownCast<CGLStock>(doc.GetCurrentElement()); }

// The single-rack commands: the rack the factory builds at the stock's next rack place joins the
// stock, the model and the undo history together, or leaves no trace.
template <class Make>
void AddOneRack(CKorvexDoc& doc, CGLStock* stock, const char* prefix, Make make) {
    CString name;
    const int number = doc.MakeUniqueName(prefix, name);
    float x = 0.0f, z = 0.0f;
    stock->GetNextRackPosition(&x, &z);
    CGLRack* rack = make(x, z, name, number);
    if (!FileRackOrDelete(doc, stock, rack)) return;
    doc.AddNewElement(rack);
    doc.RecordCreation(rack);
}

// Command 33171: an ordinary rack, or a floor-stacking area in a stacking stock (standing at the
// stock's height, every other area turned round to face its neighbour).
const AddDeviceImmediateCommand kAddRack(33171, [](CKorvexDoc& doc) {
    CGLStock* stock = CurrentStock(doc);
    if (!stock) return;
    if (DynamicDownCast<CGLDandumiStock>(stock)) {
        AddOneRack(doc, stock, "DANDUMI_VIRTUAL_RACK_", [&](float x, float z, const CString& name, int number) {
            auto* rack = new CGLDandumiVirtualRack(x, stock->GetStockHeight(), z, name, number, &doc, stock);
            if (stock->GetRackList().GetCount() % 2 == 0) rack->SetYRotation(180.0f);
            return rack;
        });
        return;
    }
    AddOneRack(doc, stock, "ZAIRAI_RACK_", [&](float x, float z, const CString& name, int number) {
        return new CGLRack(x, 0.0f, z, name, number, &doc, stock);
    });
});

// Command 33287: a flow rack.
const AddDeviceImmediateCommand kAddFlowRack(33287, [](CKorvexDoc& doc) {
    CGLStock* stock = CurrentStock(doc);
    if (!stock) return;
    AddOneRack(doc, stock, "FLOW_RACK_", [&](float x, float z, const CString& name, int number) {
        return new CGLFlowRack(x, 0.0f, z, name, number, &doc, stock);
    });
});

// Command 33649: a carrousel; a stacking stock holds none.
const AddDeviceImmediateCommand kAddCarrousel(33649, [](CKorvexDoc& doc) {
    CGLStock* stock = CurrentStock(doc);
    if (!stock || DynamicDownCast<CGLDandumiStock>(stock)) return;
    AddOneRack(doc, stock, "ROTATE_RACK_", [&](float x, float z, const CString& name, int number) {
        return new CGLCarrousel(x, 0.0f, z, name, number, &doc, stock);
    });
});

const DocumentDeviceCommand kRackWizard(CKorvexDoc::ID_RACK_WIZARD, "制作货架向导(&W)...",
                                        [](CKorvexDoc& doc) { doc.OnRackWizard(); });

} // namespace

void CKorvexDoc::OnRackWizard() {
    SetRackWizardFlag(1);
    RackCreationWizard wizard(this);
    if (wizard.DoModal() != IDOK) {
        SetRackWizardFlag(0);
        return;
    }
    CDoubleArray& p = GetRackWizardParameters();
    const double values[kRackWizardParameterCount] = {
        double(wizard.GetXCount()),   double(wizard.GetYCount()),     double(wizard.GetXSpace()),
        double(wizard.GetYSpace()),   double(wizard.GetBetween()),    double(wizard.GetEdge()),
        double(wizard.GetRackTurn()), double(wizard.GetOrder()),      double(wizard.GetType()),
        double(wizard.GetCellWidth()), double(wizard.GetCellLength()), double(wizard.GetBayNum()),
        double(wizard.GetLevelNum()),
    };
    for (int i = 0; i < kRackWizardParameterCount; ++i) p[i] = values[i];
    m_anRackWizardBanks = wizard.GetCreationBankIds();
    m_anRackWizardFirstBays = wizard.GetCreationStartBays();
    m_afRackWizardLevelHeights = wizard.GetHeights();
    OnAddDevice(33124);
}

void CKorvexDoc::GenerateStockRacks(CGLStock* stock) {
    if (!stock) return;
    const CDoubleArray& p = GetRackWizardParameters();
    const int banks = int(p[kBanks]), racksAlongZ = int(p[kRacksAlongZ]);
    const float bankGap = float(p[kBankGap]), zGap = float(p[kZGap]);
    const float backToBack = float(p[kBackToBackGap]), margin = float(p[kMargin]);
    const int order = int(p[kOrder]), type = int(p[kLayoutType]);
    const float depth = float(p[kDepth]), bayWidth = float(p[kBayWidth]);
    const int bays = int(p[kBays]), levels = int(p[kLevels]);
    const float sx = bankGap < 0.0f ? -1.0f : 1.0f, sz = zGap < 0.0f ? -1.0f : 1.0f;
    CIntArray& bankNumbers = m_anRackWizardBanks;
    CIntArray& firstBays = m_anRackWizardFirstBays;

    auto newRack = [&](float x, float z) {
        CString name;
        const int number = MakeUniqueName("ZAIRAI_RACK_", name);
        auto* rack = new CGLRack(x, 0.0f, z, name, number, this, stock);
        rack->SetBayCount(bays);
        rack->SetLevelCount(levels);
        rack->SetCellWidthAndApply(depth);
        rack->SetCellLengthAndApply(bayWidth);
        rack->SetLevelHeights(m_afRackWizardLevelHeights);
        return rack;
    };
    // A taken rack joins the model with its bank and first bay from the wizard's lists (an entry
    // the lists lack leaves what the stock and the rack gave).
    auto file = [&](CGLRack* rack, int k) {
        if (!FileRackOrDelete(*this, stock, rack)) return false;
        AddNewElement(rack);
        if (k < bankNumbers.GetSize()) {
            rack->SetBank(bankNumbers[k]);
            stock->NoteRackBank(bankNumbers[k]);
        }
        if (k < firstBays.GetSize()) rack->SetFirstBayNumber(firstBays[k]);
        return true;
    };

    if (banks >= 1 && racksAlongZ >= 1) {
        CGLRack* first = newRack(0.0f, 0.0f);
        const float W = first->GetWidth(), L = first->GetLength();
        const float absX = sx * bankGap, absZ = sz * zGap;
        const float half = float(banks / 2), halfUp = float((banks + 1) / 2);
        float length = -1.0f;
        switch (type) {
        case 1: length = W * float(banks) + float(banks - 1) * absX + 2.0f * margin; break;
        case 2: length = W * float(banks) + (halfUp - 1.0f) * backToBack + half * absX + 2.0f * margin; break;
        case 3: length = W * float(banks) + (halfUp - 1.0f) * absX + half * backToBack + 2.0f * margin; break;
        default: break;
        }
        if (length >= 0.0f) {
            stock->SetLength(length);
            stock->SetWidth(L * float(racksAlongZ) + float(racksAlongZ - 1) * absZ + 2.0f * margin);
        }
        float x = 0.0f, z = 0.0f;
        stock->GetFirstRackPosition(&x, &z, sx, sz, margin, first);
        first->SetXZ(x, z);
        if (file(first, 0) && type == 3) {
            // Turned round in its own cell: it keeps its footprint while facing the other way.
            first->SetYRotation(180.0f);
            first->MoveBy(first->GetCellWidth(), 0.0f, first->GetCellLength() * float(first->GetBayCount()));
        }

        const int count = banks * racksAlongZ;
        std::vector<StockRackPlace> places(static_cast<size_t>(count));
        float x0 = 0.0f, z0 = 0.0f;
        // An unknown layout type gives no places: the stock keeps the first rack only.
        const bool knownType = type >= 1 && type <= 3;
        if (knownType && count > 1 && stock->LayOutRacks(&x0, &z0, banks, racksAlongZ, bankGap, zGap, backToBack, margin,
                                            places.data(), type, order) > 0) {
            for (int k = 1; k < count; ++k) {
                const StockRackPlace& place = places[size_t(k - 1)];
                CGLRack* rack = newRack(place.x, place.z);
                if (!place.orientation) {
                    rack->SetXZ(place.x + rack->GetWidth(), place.z + rack->GetLength());
                    rack->SetYRotation(180.0f);
                }
                file(rack, k);
            }
        }
    }

    bankNumbers.RemoveAll();
    bankNumbers.FreeExtra();
    firstBays.RemoveAll();
    firstBays.FreeExtra();
    m_afRackWizardLevelHeights.RemoveAll();
    m_afRackWizardLevelHeights.FreeExtra();
}
