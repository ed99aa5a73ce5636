#pragma once
// The partners of a controller's reference-link map, walked in the map's own order.
#include <vector>

#include "core/GLElement.h"

// Runs f(element) for the elements of the map until f answers false; false when it stopped there.
template <class F>
bool VisitLinkedElements(CMapStringToPtr& map, F f) {
    return VisitMapEntries(map, [&f](const CString&, void* value) {
        return !value || f(static_cast<CGLElement*>(value));
    });
}

// Runs f(element) for every element of the map.
template <class F>
void ForEachLinkedElement(CMapStringToPtr& map, F f) {
    VisitLinkedElements(map, [&f](CGLElement* element) {
        f(element);
        return true;
    });
}

// The elements of the map of the class T (and the classes built on it), in map order.
template <class T>
std::vector<T*> LinkedElementsOf(CMapStringToPtr& map) {
    std::vector<T*> elements;
    ForEachLinkedElement(map, [&elements](CGLElement* element) {
        if (T* t = DynamicDownCast<T>(element)) elements.push_back(t);
    });
    return elements;
}

// Clears the link when it names the element; true when it did.
template <class T>
bool ForgetLink(T*& link, const CGLElement* element) {
    if (!element || static_cast<const CGLElement*>(link) != element) return false;
    link = nullptr;
    return true;
}
