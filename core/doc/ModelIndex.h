#pragma once
// Where each element stands in the document's lists and under which name and running number the
// model knows it, so that entering, leaving and look-ups by name or number never walk the model
// list. Names are compared exactly (case-sensitive).
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fw/List.h"

class CGLElement;

class CModelIndex {
public:
    struct Entry {
        POSITION model = nullptr;    // position in the model list, null when not in the model
        POSITION step = nullptr;
        int stepSlot = -1;           // slot in the document's step array, -1 when not stepped
        POSITION outline = nullptr;
        POSITION anchor = nullptr;
        std::string name;            // keys the element is filed under (model elements only)
        int number = 0;
    };

    Entry* Find(CGLElement* element);
    Entry& Get(CGLElement* element);
    // Drops the entry (and the element's keys).
    void Erase(CGLElement* element);
    void Clear();

    // Files a model element under its current name and number, or files it again after a rename.
    void FileKeys(CGLElement* element, Entry& entry);
    void UnfileKeys(CGLElement* element, Entry& entry);
    void RefileKeys(CGLElement* element);

    // The most recently filed model element holding that name (or number) now; null if none.
    CGLElement* FindByName(const std::string& name, CGLElement* except = nullptr) const;
    CGLElement* FindByNumber(int number, CGLElement* except = nullptr) const;

private:
    std::unordered_map<CGLElement*, Entry> m_entries;
    std::unordered_map<std::string, std::vector<CGLElement*>> m_byName;
    std::unordered_map<int, std::vector<CGLElement*>> m_byNumber;
};
