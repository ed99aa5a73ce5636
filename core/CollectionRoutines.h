#pragma once
// Small operations on object lists and string maps that many devices share.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CKorvexDoc;

// The head object, taken off the list; null for an empty list.
CObject* PopListHead(CObList& list);
// Deletes every entry (objects, through their virtual destructor) and empties the list.
void DeleteAllInPtrList(CPtrList& list);
// Deletes every object of the list and empties it (the list stays).
void DeleteListObjects(CObList& list);
// Deletes every object of the list and then the list itself.
void DeleteObListAndItems(CObList* list);
// Objects that are not placeholder boxes.
int CountNonDummyObjects(const CObList& list);
// Placeholder boxes leave the document's model list (when there), are deleted and leave the list.
void DeleteDummyObjects(CObList& list, CKorvexDoc* document);
// Operation 0 look-up, 1 store (not under an empty key), 2 remove (an empty key empties the map).
int AccessStringMap(CMapStringToString& map, int operation, const CString& key, CString& value);
// Every key followed by ";" in map order.
CString JoinMapKeys(const CMapStringToString& map);
// The same, with "," after every fifth key and a final "," unless the text already ends with one.
CString JoinMapKeysWrapped(const CMapStringToString& map);
// The same for maps that keep only keys.
CString JoinMapKeys(const CMapStringToPtr& map);
CString JoinMapKeysWrapped(const CMapStringToPtr& map);
// Adds each key of the source that the destination lacks, with an empty value.
void AddMissingKeys(const CMapStringToString& source, CMapStringToString& destination);
