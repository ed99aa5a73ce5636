/*
 * Helpers that keep nothing between calls and, apart from the clock reading, work on their
 * arguments alone. The list routines move bare pointers and delete nothing, so ownership stays a
 * matter for the caller; CopyLinkInfoList and CopyStringsToArray are the ones that can create
 * objects the caller then has to free. Both map copies draw the pairs out through MapPairs before
 * they empty the destination. The class tests all end in the walk of IsKindOfClassNamed up the
 * base classes. A camera given its basic state by PlaceNewCamera gets its final position and
 * angles when MountCameraOnElement attaches it.
 */
#include "core/ElementUtil.h"


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "text/RegularExpression.h"
#include "core/TextHelpers.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"
#include "core/OrderedStringMap.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"

// ---- Text, number and time ----------------------------------------------------------------------

CString FormatNowTimeDate() {
    COleDateTime now = fw::GetClock().Now();
    // The space that ends the first format is what separates time and date: five past nine and
    // seven seconds gives "09:05:07 " before the year.
    return FormatString("%02d:%02d:%02d ", now.GetHour(), now.GetMinute(), now.GetSecond()) + now.Format("%Y/%m/%d");
}

float RoundToSixDigits(float value) {
    char text[64];
    // "%g" drops everything after the sixth significant digit: 1234.5678 becomes "1234.57", and
    // the float nearest to that is returned.
    std::snprintf(text, sizeof text, "%g", double(value));
    return float(std::atof(text));
}

int FlagTextRangeIsClear(const CString& text, int from, int to) {
    int first = 0, last = text.GetLength() - 1;  // 0-based, inclusive
    // With from 2 and to 4 the indices 1 to 3 are tested; in a text of three characters the end is
    // cut to index 2. A range wholly behind the text, or an empty text, leaves the loop nothing to
    // do and answers 1.
    if (from >= 1 && to >= 1 && to >= from) {
        first = from - 1;
        last = to - 1 < last ? to - 1 : last;
    }
    for (int i = first; i <= last; ++i)
        if (text[i] == '1') return 0;
    return 1;
}

bool IsFlagCharSet(const CString& text, int index) {
    return index >= 0 && index < text.GetLength() && text[index] == '1';
}

int ClearFlagChar(CString& text, int index) {
    if (index < 0 || index >= text.GetLength()) return 0;
    text.SetAt(index, '0');
    return 1;
}

void SplitFlagBits(int flags, int* bit1, int* bit2, int* bit4, int* bit8, int* bit16) {
    *bit1 = (flags & 1) ? 1 : 0;
    *bit2 = (flags & 2) ? 1 : 0;
    *bit4 = (flags & 4) ? 1 : 0;
    *bit8 = (flags & 8) ? 1 : 0;
    *bit16 = (flags & 16) ? 1 : 0;
}

void SetOrClearBits(int flag, int& value, int mask) {
    if (flag) value |= mask;
    else value &= ~mask;
}

// One shared bit is enough: 6 and 3 share the bit 2 and give 1, while 4 and 3 give 0.
int TestBits(int a, int b) { return (a & b) ? 1 : 0; }

// ---- Lists and maps ------------------------------------------------------------------------------

void CopyObList(const CObList& source, CObList& destination) {
    // Without this test a list copied onto itself would be emptied before its entries were read.
    if (&source == &destination) return;
    destination.RemoveAll();
    destination.AddTail(source);
}

void AppendUniqueObjects(CObList& list, const CObList& source) {
    // The search runs on the growing list, so an object that occurs twice in the source is also
    // added once.
    for (CObject* o : source)
        if (!list.Find(o)) list.AddTail(o);
}

void InsertObjectAt(CObList& list, CObject* object, int index) {
    POSITION at = list.FindIndex(index);
    if (at) list.InsertBefore(at, object);
    else list.AddTail(object);
}

int IndexOfObject(const CObList& list, CObject* object, int* index) {
    int i = 0;
    for (CObject* o : list) {
        if (o == object) {
            *index = i;
            return 1;
        }
        ++i;
    }
    *index = -1;
    return 0;
}

void CopyLinkInfoList(const CObList& source, CObList& destination) {
    if (&source == &destination) return;
    // The old records are merely dropped from the list, so a caller that owns them has to delete
    // them before the call.
    destination.RemoveAll();
    for (CObject* o : source) {
        auto* link = static_cast<CLinkInfo*>(o);
        // The record is new, but the element pointer passed to it still refers to the source's
        // element.
        destination.AddTail(new CLinkInfo(link->m_strConnectionName, link->m_pElement));
    }
}

// The pairs of a map in its iteration order.
static std::vector<std::pair<CString, void*>> MapPairs(const CMapStringToPtr& map) {
    std::vector<std::pair<CString, void*>> pairs;
    CString key;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        pairs.emplace_back(key, value);
    }
    return pairs;
}

void CopyStringPtrMap(const CMapStringToPtr& source, CMapStringToPtr& destination) {
    if (&source == &destination) return;
    auto pairs = MapPairs(source);
    destination.RemoveAll();
    // The same table size puts each key into the same bucket as in the source, which the reversed
    // entry below relies on: a bucket that iterates B, A gets A first and then B in front of it.
    // The size has to be set while the map is empty.
    destination.InitHashTable(source.GetHashTableSize());
    // Newest first within a bucket: entering the pairs from the last keeps the source's order.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) destination.SetAt(it->first, it->second);
}

void CopyToOrderedStringMap(const CMapStringToPtr& source, COrderedStringMap& destination) {
    auto pairs = MapPairs(source);
    destination.RemoveAll();
    // Here the pairs go in forwards, in the order in which the source iterates.
    for (const auto& p : pairs) destination.SetAt(p.first, p.second);
}

CGLElement* TakePlaceholderAt(CObList& list, float x) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following entry, so the position of the current one is kept
        // for the removal.
        POSITION at = pos;
        auto* e = static_cast<CGLElement*>(list.GetNext(pos));
        // The comparison is exact, so x has to be the very value the placeholder holds. The box
        // found leaves the list undeleted and passes to the caller.
        if (e->IsPlaceholder() && e->GetX() == x) {
            list.RemoveAt(at);
            return e;
        }
    }
    return nullptr;
}

void CopyStringsToArray(const CStringArray& source, CStringArray*& destination) {
    if (!destination) destination = new CStringArray;
    // An existing array may be shorter than the source: it takes the source's size.
    destination->SetSize(source.GetSize());
    // SetAt does not enlarge an array, which is why the size is set first.
    for (int i = 0; i < source.GetSize(); ++i) destination->SetAt(i, source.GetAt(i));
}

// ---- Class kinds ---------------------------------------------------------------------------------

bool IsKindOfClassNamed(const CObject* object, const char* className) {
    if (!object) return false;
    // The walk starts at the object's own class and ends after the root, whose base is null. Names
    // must agree in upper and lower case.
    for (const CRuntimeClass* rc = object->GetRuntimeClass(); rc; rc = rc->m_pBaseClass)
        if (std::strcmp(rc->m_lpszClassName, className) == 0) return true;
    return false;
}

static bool IsKindOfAny(const CObject* object, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (IsKindOfClassNamed(object, name)) return true;
    return false;
}

bool IsConveyorSpeedClass(const CObject* object) {
    // Classes derived from one of these count as well, since every name is tested against the
    // whole base chain.
    return IsKindOfAny(object, {"CGLConveyer", "CGLDecisionPointConveyer", "CGLLeftDecisionPointConveyer",
                                "CGLDecisionPointConveyer3", "CGLMergeConveyer", "CGLLRMergeConveyer",
                                "CGLLeftTurnConveyer", "CGLRightTurnConveyer", "CGLTurnCurveConveyer",
                                "CGLRightTurnCurveConveyer", "CGLLeftTurnCurveConveyer", "CGLDePalletizingStation",
                                "CGLPalletizingStation"});
}

bool IsWorkerClass(const CObject* object) {
    return IsKindOfAny(object, {"CGLAnimateMan", "CGLAnimateMan2", "CGLAnimateMan3", "CGLInstructionListMan"});
}

int MatchNamePattern(const CString& text, const CString& pattern) {
    if (ContainsDoubleByteChar(pattern)) return text == pattern ? 1 : 0;
    CRegularExpression re;
    // A pattern that does not compile gives the same 0 as a text that does not match.
    if (!re.Compile(pattern)) return 0;
    if (re.Match(text) < 0) return 0;
    // A match of length 0 counts as none: "x*" fits "abc" at its start without taking a character,
    // so start and end are equal and the answer is 0.
    return re.GetGroupEnd(0) > re.GetGroupStart(0) ? 1 : 0;
}

// ---- Placement -----------------------------------------------------------------------------------

void PlaceNewCamera(CGLElement* camera, float x, float y, float z, const CString& name, int number,
                    CKorvexDoc* document, CGLElement* parent) {
    camera->SetPosition(x, y, z);
    camera->SetRotation(0.0f, 0.0f, 0.0f);
    camera->SetElementNumberOnly(number);
    camera->SetSubName("BASE");
    camera->SetDeviceNameEx(name, FALSE);
    camera->SetParent(parent);
    camera->SetDrawable(0);
    camera->SetDocument(document);
}

BOOL MountCameraOnElement(CGLElement* element, CGLElement* camera, float x, float y, float z, float rx, float ry,
                          float rz) {
    // The camera is raised by half its height: y 2.0 and height 0.5 give 2.25. Position and angles
    // are changed before the attachment is tried, so they stay changed when the element refuses
    // the camera.
    camera->SetPosition(x, y + camera->GetHeight() * 0.5f, z);
    camera->SetRotation(rx, ry, rz);
    return element->AttachChild(camera);
}

void SetLoadTransparency(CGLElement* element, float alpha) {
    if (alpha >= 1.0f) element->SetTransparency(FALSE, 1.0f);
    else element->SetTransparency(TRUE, alpha);
}

void WriteNamedElementMap(CArchive& ar, CMapStringToPtr& map) {
    ar << int32_t(map.GetCount());
    CString name;
    void* linked = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, name, linked);
        ar << name;
        // The map holds untyped pointers, so whatever is entered in it must have been a CGLElement
        // pointer for this cast to be valid.
        ar.WriteObject(static_cast<CGLElement*>(linked));
    }
}
