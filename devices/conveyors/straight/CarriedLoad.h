#pragma once
// What a conveyor asks of a carried load in every step, its length, and its move along the
// conveyor. The plain box and the plain pallet, by far the most common carried loads, answer
// through their own inline bodies, the same answers as through the virtual calls; any other class
// (a group, a derived box or pallet) is asked through them.
#include <type_traits>
#include <typeinfo>

#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"

// The class of a carried load when it is the box or the pallet class itself, not a class derived
// from either.
enum class PlainLoad { None, Box, Pallet };

inline PlainLoad PlainLoadOf(CGLElement* load) {
    const std::type_info& type = typeid(*load);
    if (&type == &typeid(CGLBox)) return PlainLoad::Box;
    if (&type == &typeid(CGLPallet)) return PlainLoad::Pallet;
    return PlainLoad::None;
}

inline float CarriedLength(CGLElement* load, PlainLoad kind) {
    switch (kind) {
    case PlainLoad::Box: return static_cast<CGLBox*>(load)->CGLBox::GetLength();
    case PlainLoad::Pallet: return static_cast<CGLPallet*>(load)->CGLPallet::GetLength();
    default: return load->GetLength();
    }
}

inline float CarriedLength(CGLElement* load) { return CarriedLength(load, PlainLoadOf(load)); }

// The box and the pallet keep the element's own move and the accessors it is made of; should
// either ever answer one of them itself, the plain move below must go.
template <class Load>
constexpr bool kMovesAsElement =
    std::is_same_v<decltype(&Load::MoveBy), int (CGLElement::*)(float, float, float)> &&
    std::is_same_v<decltype(&Load::IsGrouped), BOOL (CGLElement::*)()> &&
    std::is_same_v<decltype(&Load::GetY), float (CGLElement::*)()> &&
    std::is_same_v<decltype(&Load::GetZ), float (CGLElement::*)()> &&
    std::is_same_v<decltype(&Load::SetPosition), void (CGLElement::*)(float, float, float)>;
static_assert(kMovesAsElement<CGLBox>);
static_assert(kMovesAsElement<CGLPallet>);

// The element's own MoveBy(dx, 0, 0) of a plain box or pallet, done inline: a grouped load stays;
// y and z gain 0 as there.
inline void MovePlainLoad(CGLElement* load, float dx) {
    if (load->CGLElement::IsGrouped()) return;
    load->CGLElement::SetPosition(load->GetX() + dx, load->CGLElement::GetY() + 0.0f, load->CGLElement::GetZ() + 0.0f);
}

// Moves a carried load along the conveyor.
inline void MoveCarried(CGLElement* load, PlainLoad kind, float dx) {
    if (kind != PlainLoad::None) MovePlainLoad(load, dx);
    else load->MoveBy(dx, 0.0f, 0.0f);
}

