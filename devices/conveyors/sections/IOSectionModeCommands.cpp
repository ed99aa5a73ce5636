// Commands 33332 (in mode) and 33590 (out mode): an input/output section for the current element,
// made when the owner has room for one more section of that mode. The owners are tested by class:
// a crane holding fewer than 256 sections, a lift store with a free cell of the mode, a traverser 2
// (no limit), a KSV processing machine (no limit), a linear track system with a free station of the mode (which gets a CGLIOSection3).
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ksv/GLKSVMachine.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/GLIOSection3.h"
#include "devices/cranes/GLCrane.h"
#include "devices/lifting/GLTraverser2.h"
#include "devices/storage/stores/GLReserver.h"
#include "devices/vehicles/GLLinearTrackSystem.h"

namespace {

constexpr const char* kSectionPrefix = "IOSECTION_";

// Whether the owner can take one more section of the mode (0 in, 1 out).
bool OwnerHasRoom(CGLElement* owner, int mode) {
    if (auto* crane = DynamicDownCast<CGLCrane>(owner))
        return crane->GetIOSections().GetCount() < CGLCrane::kIOSectionBound;
    if (auto* lift = DynamicDownCast<CGLReserver>(owner)) return lift->HasFreeIOSlot(mode == 0 ? 1 : 2) != 0;
    if (DynamicDownCast<CGLTraverser2>(owner) || DynamicDownCast<CGLKSVMachine>(owner)) return true;
    if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(owner)) return system->HasFreeIOSlot(mode == 0 ? 1 : 2) != 0;
    return false;
}

void AddSectionInMode(CKorvexDoc& doc, int mode) {
    CGLElement* owner = doc.GetCurrentElement();
    if (!owner || !OwnerHasRoom(owner, mode)) return;
    CString name;
    const int number = doc.MakeUniqueName(kSectionPrefix, name);
    CGLIOSection2* section = DynamicDownCast<CGLLinearTrackSystem>(owner)
                                 ? new CGLIOSection3(0.0f, 0.0f, 0.0f, name, number, &doc)
                                 : new CGLIOSection2(0.0f, 0.0f, 0.0f, name, number, &doc);
    section->SetParent(owner);
    section->SetMode(mode);
    owner->AddIOSection(section);
    doc.AddNewElement(section);
    doc.RecordCreation(section);
}

const AddDeviceImmediateCommand kAddInModeSection(33332, [](CKorvexDoc& doc) { AddSectionInMode(doc, 0); });
const AddDeviceImmediateCommand kAddOutModeSection(33590, [](CKorvexDoc& doc) { AddSectionInMode(doc, 1); });

}  // namespace
