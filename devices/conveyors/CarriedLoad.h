#pragma once
// What a conveyor asks of a carried load in every step, its length, and its move along the
// conveyor. The plain box, by far the most common carried load, answers through its own inline
// bodies, the same answers as through the virtual calls; any other class (a group, a pallet, a
// derived box) is asked through them.
#include <type_traits>
#include <typeinfo>

#include "devices/loads/GLBox.h"

// A load of the box class itself, not of a class derived from it.
inline bool IsPlainBox(CGLElement* load) { return &typeid(*load) == &typeid(CGLBox); }

inline float CarriedLength(CGLElement* load) {
    return IsPlainBox(load) ? static_cast<CGLBox*>(load)->CGLBox::GetLength() : load->GetLength();
}

// The box keeps the element's own move and the accessors it is made of; should the box ever
// answer one of them itself, the plain move below must go.
static_assert(std::is_same_v<decltype(&CGLBox::MoveBy), int (CGLElement::*)(float, float, float)>);
static_assert(std::is_same_v<decltype(&CGLBox::IsGrouped), BOOL (CGLElement::*)()>);
static_assert(std::is_same_v<decltype(&CGLBox::GetY), float (CGLElement::*)()>);
static_assert(std::is_same_v<decltype(&CGLBox::GetZ), float (CGLElement::*)()>);
static_assert(std::is_same_v<decltype(&CGLBox::SetPosition), void (CGLElement::*)(float, float, float)>);

// The element's own MoveBy(dx, 0, 0) of a plain box, done inline: a grouped box stays; y and z
// gain 0 as there.
inline void MovePlainBox(CGLBox* box, float dx) {
    if (box->CGLBox::IsGrouped()) return;
    box->CGLBox::SetPosition(box->GetX() + dx, box->CGLBox::GetY() + 0.0f, box->CGLBox::GetZ() + 0.0f);
}

// Moves a carried load along the conveyor.
inline void MoveCarried(CGLElement* load, float dx) {
    if (IsPlainBox(load)) MovePlainBox(static_cast<CGLBox*>(load), dx);
    else load->MoveBy(dx, 0.0f, 0.0f);
}
