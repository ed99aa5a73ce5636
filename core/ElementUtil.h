#pragma once
// Small shared routines of the element model: flag texts and bits, list and map copies, class-kind
// tests, name patterns and a few placement helpers.
#include "fw/Array.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CArchive;
class CGLElement;
class CKorvexDoc;
class COrderedStringMap;

// ---- Text, number and time ----------------------------------------------------------------------

// The wall clock's time and date: "hh:mm:ss yyyy/mm/dd".
CString FormatNowTimeDate();
// The value written with "%g" and read back: six significant digits.
float RoundToSixDigits(float value);
// 1 when the characters from..to (1-based, inclusive) hold no '1'; the whole text is tested when
// from < 1, to < 1 or to < from.
int FlagTextRangeIsClear(const CString& text, int from, int to);
bool IsFlagCharSet(const CString& text, int index);
// Sets the character to '0'; 0 for an index outside the text.
int ClearFlagChar(CString& text, int index);
void SplitFlagBits(int flags, int* bit1, int* bit2, int* bit4, int* bit8, int* bit16);
void SetOrClearBits(int flag, int& value, int mask);
int TestBits(int a, int b);

// ---- Lists and maps (none of these delete what they move unless said) ---------------------------

// A named element map in a model file: an int32 count, then per entry its name and its element as
// an object reference.
void WriteNamedElementMap(CArchive& ar, CMapStringToPtr& map);

void CopyObList(const CObList& source, CObList& destination);
void AppendUniqueObjects(CObList& list, const CObList& source);
// Inserts before the entry at the 0-based index; appends when the list is shorter.
void InsertObjectAt(CObList& list, CObject* object, int index);
// 1 and the index of the first occurrence; 0 and -1 when absent.
int IndexOfObject(const CObList& list, CObject* object, int* index);
// Empties the destination (its records are not deleted) and appends a new copy of every record.
void CopyLinkInfoList(const CObList& source, CObList& destination);
// Empties the destination and copies every pair; the copy iterates in the source's order.
void CopyStringPtrMap(const CMapStringToPtr& source, CMapStringToPtr& destination);
void CopyToOrderedStringMap(const CMapStringToPtr& source, COrderedStringMap& destination);
// Takes the first placeholder box standing exactly at x out of the list; null when none.
CGLElement* TakePlaceholderAt(CObList& list, float x);
// Creates the array when null; an existing array is sized to the source's count; copies every text.
void CopyStringsToArray(const CStringArray& source, CStringArray*& destination);

// ---- Class kinds ---------------------------------------------------------------------------------

// True when the object's class or one of its bases has the name. Device families test each other
// this way without including each other's headers.
bool IsKindOfClassNamed(const CObject* object, const char* className);
// The elements the bulk conveyor-speed setting addresses.
bool IsConveyorSpeedClass(const CObject* object);
// The elements the walking-speed, pick-time and place-time settings address.
bool IsWorkerClass(const CObject* object);
// 1 when the text matches the pattern: exact comparison when the pattern holds a Shift-JIS
// double-byte character, otherwise a regular-expression match of a non-empty part of the text.
int MatchNamePattern(const CString& text, const CString& pattern);

// ---- Placement -----------------------------------------------------------------------------------

// The positional constructor's settings of a camera: position, no rotation, running number, second
// name "BASE", name, carrier, status 0 (drawn only through its carrier) and document.
void PlaceNewCamera(CGLElement* camera, float x, float y, float z, const CString& name, int number,
                    CKorvexDoc* document, CGLElement* parent);
// Places the camera at (x, y + half its height, z) with the three angles and attaches it; answers
// whether the element took it (0 when it already has an attached child).
BOOL MountCameraOnElement(CGLElement* element, CGLElement* camera, float x, float y, float z, float rx, float ry, float rz);
// Alpha 1 or more makes the element opaque; a smaller alpha turns transparency on.
void SetLoadTransparency(CGLElement* element, float alpha);
