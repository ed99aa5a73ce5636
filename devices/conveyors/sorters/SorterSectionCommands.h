#pragma once
// The commands that put an input or output section on the current compact sorter piece.
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"

// Whether the document's current element is a compact sorter piece (the commands are offered then).
inline bool IsCompactSorterCurrent(CKorvexDoc& doc) {
    return DynamicDownCast<CGLCompactSorter>(doc.GetCurrentElement()) != nullptr;
}

// A new section of the class, named after its prefix, on the current compact sorter piece, which
// takes it through take (AddInputSection or AddOutputSection); a section the piece does not take
// leaves the model again. Nothing without a current piece.
template <class Section>
void AddSectionToCurrentSorter(CKorvexDoc& doc, int (CGLElement::*take)(CGLElement*)) {
    CGLElement* piece = doc.GetCurrentElement();
    if (!DynamicDownCast<CGLCompactSorter>(piece)) return;
    CString name;
    const int number = doc.MakeUniqueName(Section::kNamePrefix, name);
    auto* section = new Section(0.0f, 0.0f, 0.0f, name, number, &doc, piece);
    doc.AddNewElement(section);
    if (!(piece->*take)(section)) doc.RemoveElement(section, FALSE);
    else doc.SetModifiedFlag(TRUE);
}
