/*
 * Helpers for object lists and string maps: emptying lists with or without deleting their objects,
 * sorting out placeholders, and joining or merging map keys. The Delete functions treat the list
 * as owner of its objects, so no other pointer to them may be used afterwards.
 */
#include "core/CollectionRoutines.h"

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"

CObject* PopListHead(CObList& list) { return list.IsEmpty() ? nullptr : list.RemoveHead(); }

void DeleteAllInPtrList(CPtrList& list) {
    // The cast from void* adjusts nothing, so entries must have been stored as CObject pointers.
    for (void* p : list) delete static_cast<CObject*>(p);
    list.RemoveAll();
}

void DeleteListObjects(CObList& list) {
    for (CObject* o : list) delete o;
    list.RemoveAll();
}

// The list itself is deleted too, so it must come from new; null is accepted.
void DeleteObListAndItems(CObList* list) {
    if (!list) return;
    DeleteListObjects(*list);
    delete list;
}

int CountNonDummyObjects(const CObList& list) {
    int n = 0;
    for (CObject* o : list)
        if (!static_cast<CGLElement*>(o)->IsPlaceholder()) ++n;
    return n;
}

void DeleteDummyObjects(CObList& list, CKorvexDoc* document) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The position is kept because GetNext advances pos before the node is removed.
        POSITION at = pos;
        auto* element = static_cast<CGLElement*>(list.GetNext(pos));
        if (!element->IsPlaceholder()) continue;
        list.RemoveAt(at);
        // Unregistering comes before the delete, while the element still exists.
        if (document) document->UnregisterElement(element);
        delete element;
    }
}

// Operation 0 looks up into value, 1 stores and 2 removes. Removing with an empty key clears the
// whole map yet returns 0, as does an unknown operation.
int AccessStringMap(CMapStringToString& map, int operation, const CString& key, CString& value) {
    switch (operation) {
    case 0: return map.Lookup(key, value) ? 1 : 0;
    case 1:
        if (key.IsEmpty()) return 0;
        map.SetAt(key, value);
        return 1;
    case 2:
        if (key.IsEmpty()) {
            map.RemoveAll();
            return 0;
        }
        return map.RemoveKey(key) ? 1 : 0;
    default: return 0;
    }
}

namespace {

template <class V>
CString JoinKeys(const CMapStringT<V>& map, bool wrapped) {
    CString text;
    int n = 0;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        V value{};
        map.GetNextAssoc(pos, key, value);
        text += key + ";";
        // A comma follows each fifth key, so seven keys give five, a comma, two and a final comma.
        if (wrapped && ++n % 5 == 0) text += ",";
    }
    // An empty map yields a single comma; a text already ending in one gets no second.
    if (wrapped && (text.IsEmpty() || text.Right(1) != ",")) text += ",";
    return text;
}

}  // namespace

CString JoinMapKeys(const CMapStringToString& map) { return JoinKeys(map, false); }
CString JoinMapKeysWrapped(const CMapStringToString& map) { return JoinKeys(map, true); }
CString JoinMapKeys(const CMapStringToPtr& map) { return JoinKeys(map, false); }
CString JoinMapKeysWrapped(const CMapStringToPtr& map) { return JoinKeys(map, true); }

void AddMissingKeys(const CMapStringToString& source, CMapStringToString& destination) {
    for (POSITION pos = source.GetStartPosition(); pos;) {
        CString key, value;
        source.GetNextAssoc(pos, key, value);
        // Just the key is carried over, with an empty value; entries already in the destination
        // keep theirs.
        if (!destination.Contains(key)) destination.SetAt(key, CString());
    }
}
