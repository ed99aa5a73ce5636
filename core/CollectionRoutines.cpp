#include "core/CollectionRoutines.h"

#include <string>

#include "app/KorvexDoc.h"
#include "app/RegularExpression.h"
#include "core/GLElement.h"
#include "fw/CodePage.h"

CObject* PopListHead(CObList& list) { return list.IsEmpty() ? nullptr : list.RemoveHead(); }

void DeleteAllInPtrList(CPtrList& list) {
    for (void* p : list) delete static_cast<CObject*>(p);
    list.RemoveAll();
}

void DeleteObListAndItems(CObList* list) {
    if (!list) return;
    for (CObject* o : *list) delete o;
    delete list;
}

void CopyStringsToArray(const CStringList& source, CStringArray*& array) {
    if (!array) {
        array = new CStringArray;
        array->SetSize(source.GetCount());
    }
    int i = 0;
    for (const CString& s : source) array->SetAt(i++, s);
}

int CountNonDummyObjects(const CObList& list) {
    int n = 0;
    for (CObject* o : list)
        if (!static_cast<CGLElement*>(o)->IsPlaceholder()) ++n;
    return n;
}

void DeleteDummyObjects(CObList& list, CKorvexDoc* document) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* element = static_cast<CGLElement*>(list.GetNext(pos));
        if (!element->IsPlaceholder()) continue;
        list.RemoveAt(at);
        if (document) document->UnregisterElement(element);
        delete element;
    }
}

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

CString JoinMapKeys(const CMapStringToString& map) {
    CString text;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key, value;
        map.GetNextAssoc(pos, key, value);
        text += key + ";";
    }
    return text;
}

CString JoinMapKeysWrapped(const CMapStringToString& map) {
    CString text;
    int n = 0;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key, value;
        map.GetNextAssoc(pos, key, value);
        text += key + ";";
        if (++n % 5 == 0) text += ",";
    }
    if (text.IsEmpty() || text.Right(1) != ",") text += ",";
    return text;
}

void AddMissingKeys(const CMapStringToString& source, CMapStringToString& destination) {
    for (POSITION pos = source.GetStartPosition(); pos;) {
        CString key, value;
        source.GetNextAssoc(pos, key, value);
        if (!destination.Contains(key)) destination.SetAt(key, CString());
    }
}

static bool HasShiftJisDoubleByteCharacter(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + len > utf8.size()) len = utf8.size() - i;
        if (len > 1) {
            std::string bytes;
            if (fw::TryToCodePage(utf8.substr(i, len), fw::CodePage::Cp932, bytes) && bytes.size() == 2) return true;
        }
        i += len;
    }
    return false;
}

int MatchNamePattern(const CString& text, const CString& pattern) {
    if (HasShiftJisDoubleByteCharacter(pattern.str())) return text == pattern ? 1 : 0;
    CRegularExpression regex;
    if (!regex.Compile(pattern)) return 0;
    if (regex.Match(text) < 0) return 0;
    return regex.GetGroupEnd(0) > regex.GetGroupStart(0) ? 1 : 0;
}
