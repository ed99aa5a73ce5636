// The commands that add a section to the current element: 32841 and 32842 an input or output one to an
// owner that answers whether it has room (a traverser, a car track, a station ...), 33116 a floor
// section to a carrier with floors (a vertical conveyor), 33093 to 33100
// to a crane, beside its racks on floor 1 to 4 (the first free side). A section the owner refuses
// is removed again; one it takes is one undo step.
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/cranes/GLCrane.h"

namespace {

template <class Section>
Section* NewSectionOf(CKorvexDoc& doc, CGLElement* owner) {
    CString name;
    const int number = doc.MakeUniqueName(Section::kNamePrefix, name);
    return new Section(0.0f, 0.0f, 0.0f, name, number, &doc, owner);
}

void KeepOrRemove(CKorvexDoc& doc, CGLElement* section, int taken) {
    if (taken) doc.RecordCreation(section);
    else doc.RemoveElement(section, FALSE);
}

template <class Section>
void AddSectionToOwner(CKorvexDoc& doc, bool input) {
    CGLElement* owner = doc.GetCurrentElement();
    if (!owner) return;
    Section* section = NewSectionOf<Section>(doc, owner);
    if (input) section->SetDrawable(0);
    doc.AddNewElement(section);
    KeepOrRemove(doc, section, input ? owner->AddInputSection(section) : owner->AddOutputSection(section));
}

// A floor section for the current element (a carrier with floors), drawn by it; an element that
// does not adopt it has it removed again.
void AddFloorSection(CKorvexDoc& doc) {
    CGLElement* owner = doc.GetCurrentElement();
    if (!owner) return;
    auto* section = NewSectionOf<CGLIOSection>(doc, owner);
    section->SetDrawable(0);
    doc.AddNewElement(section);
    KeepOrRemove(doc, section, owner->AddIOSection(section));
}

template <class Section>
void AddSectionOnFloor(CKorvexDoc& doc, int floor, bool input) {
    auto* crane = DynamicDownCast<CGLCrane>(doc.GetCurrentElement());
    if (!crane) return;
    Section* section = NewSectionOf<Section>(doc, crane);
    doc.AddNewElement(section);
    auto attach = [&](int side) {
        return input ? crane->AttachInputSectionAt(section, floor, side)
                     : crane->AttachOutputSectionAt(section, floor, side);
    };
    KeepOrRemove(doc, section, attach(0) || attach(1));
}

const AddDeviceImmediateCommand kAddInput(32841, [](CKorvexDoc& doc) { AddSectionToOwner<CGLInputSection>(doc, true); });
const AddDeviceImmediateCommand kAddOutput(32842,
                                           [](CKorvexDoc& doc) { AddSectionToOwner<CGLOutputSection>(doc, false); });
const AddDeviceImmediateCommand kAddFloorSection(33116, AddFloorSection);
const AddDeviceImmediateCommand kAddInputFloor1(33093, [](CKorvexDoc& d) { AddSectionOnFloor<CGLInputSection>(d, 1, true); });
const AddDeviceImmediateCommand kAddInputFloor2(33094, [](CKorvexDoc& d) { AddSectionOnFloor<CGLInputSection>(d, 2, true); });
const AddDeviceImmediateCommand kAddInputFloor3(33095, [](CKorvexDoc& d) { AddSectionOnFloor<CGLInputSection>(d, 3, true); });
const AddDeviceImmediateCommand kAddInputFloor4(33096, [](CKorvexDoc& d) { AddSectionOnFloor<CGLInputSection>(d, 4, true); });
const AddDeviceImmediateCommand kAddOutputFloor1(33097,
                                                 [](CKorvexDoc& d) { AddSectionOnFloor<CGLOutputSection>(d, 1, false); });
const AddDeviceImmediateCommand kAddOutputFloor2(33098,
                                                 [](CKorvexDoc& d) { AddSectionOnFloor<CGLOutputSection>(d, 2, false); });
const AddDeviceImmediateCommand kAddOutputFloor3(33099,
                                                 [](CKorvexDoc& d) { AddSectionOnFloor<CGLOutputSection>(d, 3, false); });
const AddDeviceImmediateCommand kAddOutputFloor4(33100,
                                                 [](CKorvexDoc& d) { AddSectionOnFloor<CGLOutputSection>(d, 4, false); });

}  // namespace
