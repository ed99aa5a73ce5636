#pragma once
// Routines that device classes, document commands and dialogs share: creating, removing,
// selecting and finding elements; shadow links; walking and pruning named-link maps; entry-space
// tests; sorting loads by a key; fixed coordinate triples.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CArchive;
class CGLElement;
class CKorvexDoc;
class CLinkInfo;

// ---- Creation, removal, selection ---------------------------------------------------------------
// A new element of the class at (x, y, z) with that name and number, bound to the document and on
// its current floor, after its AfterCreate hook; null when the class is not an element class. The
// element is in no list of the document yet.
CGLElement* CreateElementOfClass(const CRuntimeClass* cls, float x, float y, float z, const CString& name,
                                 int number, CKorvexDoc* document);
// The arguments of an element's positional constructor after its defaults: position, name,
// running number and document.
void PlaceNewElement(CGLElement* element, float x, float y, float z, const CString& name, int number,
                     CKorvexDoc* document);
// The arguments of a load's positional constructor after its defaults: position, name, barcode,
// running number, length, height, width, colour 1 and carrier.
void PlaceNewLoad(CGLElement* load, float x, float y, float z, const CString& name, const CString& barcode,
                  int number, float length, float height, float width, float red, float green, float blue,
                  CGLElement* parent);
// Reset, unlock and remove from the document; the pointer is cleared.
void RemoveElementFromDocument(CKorvexDoc* document, CGLElement*& element);
// Gives the name and number back to the document, deletes the element, clears the pointer.
void DeleteElementObject(CKorvexDoc* document, CGLElement*& element);
// Removes every element of the list now (immediate) or at the end of the tick; empties the list.
void RemoveListedElements(CKorvexDoc* document, CObList& list, BOOL immediate);
// Selects the element and the objects it holds; 0 for null.
int SelectElementAndContents(CKorvexDoc* document, CGLElement* element);
void SelectListedElements(CKorvexDoc* document, CObList& list);
// First element of the list with exactly that name, or null.
CGLElement* FindListedElementByName(const CObList& list, const CString& name);

// ---- Links --------------------------------------------------------------------------------------
// Connection name of a shadow link: a control link that ties two elements without a port meaning.
extern const char* const kShadowLinkName;
void AddShadowLink(CGLElement* a, CGLElement* b);
void RemoveShadowLink(CGLElement* a, CGLElement* b);
// Removes and deletes every record of the list with that name pointing to the element.
void RemoveControlLinksByName(CObList& records, CGLElement* element, const CString& name);
int IsShadowLink(const CLinkInfo* record);
// Every element reachable through the second named-link maps, under the key it was found with;
// the starting element itself is left out.
void CollectLinkedElements(CGLElement* element, CMapStringToPtr& result);
void ForgetAsPreviousDevice(CGLElement* element, const CMapStringToPtr& map);
void DisconnectNextDevicesOf(CGLElement* element, const CMapStringToPtr& map);
// Removes the element's entry (by its name, else every entry holding it); 1 when something went.
int RemoveFromNameMap(CGLElement* element, CMapStringToPtr& map);
// Drops entries whose element is not kept (appending it once to dropped) and re-keys entries
// whose key was renamed (oldNames: old name -> element).
void RefreshNameMap(CMapStringToPtr& map, const CObList& kept, const CMapStringToPtr& oldNames, CObList& dropped);
void SetHighlightForMap(BOOL on, const CMapStringToPtr& map, int colourCode);
// Count, then name and object per entry; loading registers the owner in each object's second
// named-link map.
void SerializeNamedObjectMap(CArchive& ar, CMapStringToPtr& map, CGLElement* owner);

// ---- Entry space --------------------------------------------------------------------------------
int HasEntrySpaceForLoad(CGLElement* receiver, CGLElement* sender, CGLElement* load);

// ---- Sorting ------------------------------------------------------------------------------------
// Key kinds: 1 destination, 2 sorting code, 3 barcode, 4 route text; other kinds the empty text.
CString GetElementSortKey(CGLElement* element, int keyKind);
// Ascending byte-wise order of the keys.
void SortElementsByKey(CObList& list, int keyKind);

// ---- Fixed coordinate triples -------------------------------------------------------------------
// With a null query element: writes the device's triple and answers 1; otherwise answers 0.
int GetStoredPosition(CGLElement* query, int tx, int ty, int tz, int* x, int* y, int* z);
int GetStoredPosition2(CGLElement* query, int tx, int ty, int tz, int* x, int* y, int* z);
