#include "core/ElementRoutines.h"

#include <cstring>
#include <set>
#include <string>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"
#include "fw/Archive.h"

const char* const kShadowLinkName = "ShadowLink";

namespace {
// Calls fn(key, element) for every entry of a name-to-element map, in map order.
template <class Fn>
void ForEachMapElement(const CMapStringToPtr& map, Fn fn) {
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        fn(key, static_cast<CGLElement*>(value));
    }
}
} // namespace

// ---- Creation, removal, selection ---------------------------------------------------------------

CGLElement* CreateElementOfClass(const CRuntimeClass* cls, float x, float y, float z, const CString& name,
                                 int number, CKorvexDoc* document) {
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CGLElement))) return nullptr;
    CObject* object = cls->CreateObject();
    auto* element = DynamicDownCast<CGLElement>(object);
    if (!element) {
        delete object;
        return nullptr;
    }
    element->SetPosition(x, y, z);
    element->SetElementNumberOnly(number);
    element->SetDeviceNameEx(name, FALSE);
    element->SetDocument(document);
    if (document) element->SetFloor(document->GetCurrentFloor());
    element->AfterCreate();
    return element;
}

void PlaceNewElement(CGLElement* element, float x, float y, float z, const CString& name, int number,
                     CKorvexDoc* document) {
    element->SetPosition(x, y, z);
    element->SetDeviceNameEx(name, FALSE);
    element->SetElementNumberOnly(number);
    element->SetDocument(document);
}

void PlaceNewLoad(CGLElement* load, float x, float y, float z, const CString& name, const CString& barcode,
                  int number, float length, float height, float width, float red, float green, float blue,
                  CGLElement* parent) {
    load->SetPosition(x, y, z);
    load->SetDeviceNameEx(name, FALSE);
    load->SetBarcode(barcode);
    load->SetElementNumberOnly(number);
    load->SetLength(length);
    load->SetHeight(height);
    load->SetWidth(width);
    load->SetColor1(red, green, blue);
    load->SetParent(parent);
}

void RemoveElementFromDocument(CKorvexDoc* document, CGLElement*& element) {
    if (!element) return;
    element->Reset();
    element->SetLocked(0);
    document->RemoveElement(element, 0);
    element = nullptr;
}

void DeleteElementObject(CKorvexDoc* document, CGLElement*& element) {
    if (!element) return;
    if (document) document->ReleaseUniqueName(element->GetElementNumber(), element->GetName());
    delete element;
    element = nullptr;
}

void RemoveListedElements(CKorvexDoc* document, CObList& list, BOOL immediate) {
    // A removal may take its element out of this very list (a carrier's child list, which the
    // carrier's RemoveReference empties): the walk goes over a copy.
    CObList elements;
    elements.AddTail(list);
    for (CObject* o : elements) {
        auto* element = static_cast<CGLElement*>(o);
        if (immediate) {
            element->SetLocked(0);
            document->RemoveElement(element, 0);
        } else {
            element->SetParent(nullptr);
            element->SetLocked(0);
            document->ScheduleDeletion(element);
        }
    }
    list.RemoveAll();
}

int SelectElementAndContents(CKorvexDoc* document, CGLElement* element) {
    if (!element) return 0;
    element->SetSelected(1);
    element->SelectHeldObjects();
    return document->SelectElement(element);
}

void SelectListedElements(CKorvexDoc* document, CObList& list) {
    for (CObject* o : list) SelectElementAndContents(document, static_cast<CGLElement*>(o));
}

CGLElement* FindListedElementByName(const CObList& list, const CString& name) {
    for (CObject* o : list) {
        auto* element = static_cast<CGLElement*>(o);
        if (element->GetName() == name) return element;
    }
    return nullptr;
}

// ---- Links --------------------------------------------------------------------------------------

void AddShadowLink(CGLElement* a, CGLElement* b) {
    if (!a || !b) return;
    a->AddControlLink1(kShadowLinkName, b);
    b->AddControlLink2(kShadowLinkName, a);
}

void RemoveShadowLink(CGLElement* a, CGLElement* b) {
    if (!a || !b) return;
    RemoveControlLinksByName(a->GetControlLinks1(), b, kShadowLinkName);
    RemoveControlLinksByName(b->GetControlLinks2(), a, kShadowLinkName);
}

void RemoveControlLinksByName(CObList& records, CGLElement* element, const CString& name) {
    if (!element) return;
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* record = static_cast<CLinkInfo*>(records.GetNext(pos));
        if (record->m_pElement == element && record->m_strConnectionName == name) {
            records.RemoveAt(at);
            delete record;
        }
    }
}

int IsShadowLink(const CLinkInfo* record) { return record && record->m_strConnectionName == kShadowLinkName; }

void CollectLinkedElements(CGLElement* element, CMapStringToPtr& result) {
    if (!element) return;
    std::set<std::string> visited{element->GetName().str()};
    CObList pending;
    pending.AddTail(element);
    while (!pending.IsEmpty()) {
        auto* current = static_cast<CGLElement*>(pending.RemoveHead());
        ForEachMapElement(current->GetNamedLinks2(), [&](const CString& key, CGLElement* linked) {
            if (!linked) return;
            result.SetAt(key, linked);
            if (visited.insert(linked->GetName().str()).second) pending.AddTail(linked);
        });
    }
    // The starting element itself is not part of the answer.
    RemoveFromNameMap(element, result);
}

void ForgetAsPreviousDevice(CGLElement* element, const CMapStringToPtr& map) {
    ForEachMapElement(map, [element](const CString&, CGLElement* other) {
        if (!other) return;
        other->RemovePreviousDevice(element);
        other->RemovePreviousBranchDevice(element);
        other->RemovePreviousBranchDevice2(element);
    });
}

void DisconnectNextDevicesOf(CGLElement* element, const CMapStringToPtr& map) {
    ForEachMapElement(map, [element](const CString&, CGLElement* other) {
        if (!other) return;
        other->DisconnectNextDevice(element);
        other->DisconnectBranchNextDevice(element);
        other->DisconnectBranchNextDevice2(element);
    });
}

int RemoveFromNameMap(CGLElement* element, CMapStringToPtr& map) {
    if (!element) return 0;
    if (map.RemoveKey(element->GetName())) return 1;
    CStringList keys;
    ForEachMapElement(map, [&](const CString& key, CGLElement* value) {
        if (value == element) keys.AddTail(key);
    });
    for (const CString& key : keys) map.RemoveKey(key);
    return keys.IsEmpty() ? 0 : 1;
}

void RefreshNameMap(CMapStringToPtr& map, const CObList& kept, const CMapStringToPtr& oldNames, CObList& dropped) {
    std::set<CObject*> keptSet;
    for (CObject* o : kept) keptSet.insert(o);
    CStringList keys;
    ForEachMapElement(map, [&keys](const CString& key, CGLElement*) { keys.AddTail(key); });
    for (const CString& key : keys) {
        void* value = nullptr;
        if (!map.Lookup(key, value)) continue;
        auto* element = static_cast<CGLElement*>(value);
        if (!keptSet.count(element)) {
            map.RemoveKey(key);
            if (!dropped.Find(element)) dropped.AddTail(element);
        } else if (oldNames.Contains(key) && element) {
            map.RemoveKey(key);
            map.SetAt(element->GetName(), element);
        }
    }
}

void SetHighlightForMap(BOOL on, const CMapStringToPtr& map, int colourCode) {
    ForEachMapElement(map, [&](const CString&, CGLElement* element) {
        if (element) element->SetHighlightColor(on ? colourCode : 0);
    });
}

void SerializeNamedObjectMap(CArchive& ar, CMapStringToPtr& map, CGLElement* owner) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(map.GetCount()));
        ForEachMapElement(map, [&ar](const CString& key, CGLElement* element) {
            ar << key;
            ar.WriteObject(element);
        });
    } else {
        uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 2);
        while (n--) {
            CString key;
            ar >> key;
            auto* element = ar.ReadObjectOf<CGLElement>();
            // A name that links no element is not kept: every value of the map is an element.
            if (!element) continue;
            map.SetAt(key, element);
            if (owner) element->AddNamedLink2(owner);
        }
    }
}

// ---- Entry space --------------------------------------------------------------------------------

int HasEntrySpaceForLoad(CGLElement* receiver, CGLElement* sender, CGLElement* load) {
    float space = receiver->GetEntrySpace(sender, load);
    const float next = receiver->GetEntrySpaceOfNext(sender, load);
    if (next < space) space = next;
    if (load) return load->GetLength() < space ? 1 : 0;
    return space > 0.0f ? 1 : 0;
}

// ---- Sorting ------------------------------------------------------------------------------------

CString GetElementSortKey(CGLElement* element, int keyKind) {
    switch (keyKind) {
    case 1: return element->GetDestination();
    case 2: return element->GetShiwakeCode();
    case 3: return element->GetBarcode();
    case 4: return element->GetRouteText();
    default: return CString();
    }
}

void SortElementsByKey(CObList& list, int keyKind) {
    // Each position in turn receives the smallest remaining key.
    for (POSITION i = list.GetHeadPosition(); i; list.GetNext(i)) {
        POSITION smallest = i;
        CString smallestKey = GetElementSortKey(static_cast<CGLElement*>(list.GetAt(i)), keyKind);
        POSITION j = i;
        list.GetNext(j);
        while (j) {
            POSITION at = j;
            CString key = GetElementSortKey(static_cast<CGLElement*>(list.GetNext(j)), keyKind);
            if (std::strcmp(key, smallestKey) < 0) {
                smallest = at;
                smallestKey = key;
            }
        }
        if (smallest != i) {
            CObject* t = list.GetAt(i);
            list.SetAt(i, list.GetAt(smallest));
            list.SetAt(smallest, t);
        }
    }
}

// ---- Fixed coordinate triples -------------------------------------------------------------------

int GetStoredPosition(CGLElement* query, int tx, int ty, int tz, int* x, int* y, int* z) {
    if (query) return 0;
    *x = tx;
    *y = ty;
    *z = tz;
    return 1;
}

int GetStoredPosition2(CGLElement* query, int tx, int ty, int tz, int* x, int* y, int* z) {
    return GetStoredPosition(query, tx, ty, tz, x, y, z);
}
