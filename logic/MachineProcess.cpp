/*
 * Holds the input and output parts of one processing step as heap entries behind untyped pointers,
 * and saves and loads them. The helpers below do the work for both lists, so inputs and outputs
 * share one record layout. Every entry is created here and freed through ClearParts, which the
 * destructor also runs.
 */
#include "logic/MachineProcess.h"

#include <cstdint>
#include <memory>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CMachineProcess, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

MachinePartEntry* Entry(void* p) { return static_cast<MachinePartEntry*>(p); }

void DeleteEntries(CPtrList& list) {
    for (void* p : list) delete Entry(p);
    // RemoveAll drops just the pointers, so the entries are deleted first; without it the list
    // would keep dangling ones.
    list.RemoveAll();
}

MachinePartEntry* AddEntry(CPtrList& list, const CString& name, int requiredCount) {
    auto* entry = new MachinePartEntry;
    entry->name = name;
    entry->requiredCount = requiredCount;
    list.AddTail(entry);
    return entry;
}

void StoreEntries(CArchive& ar, CPtrList& list) {
    ar << int32_t(list.GetCount());
    for (void* p : list) {
        const MachinePartEntry& e = *Entry(p);
        // The y rate comes last, after z, because version 3 added it at the end; LoadEntries must
        // read in this same order.
        ar << e.name << int32_t(e.requiredCount) << int32_t(e.currentCount) << e.xRate << e.zRate << e.yRate;
    }
}

void LoadEntries(CArchive& ar, CPtrList& list, int version) {
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
        // The unique_ptr frees the entry if a read throws; release hands it to the list once it is
        // complete.
        auto entry = std::make_unique<MachinePartEntry>();
        int32_t required = 0, current = 0;
        ar >> entry->name >> required;
        entry->requiredCount = required;
        // A version 1 entry ends after the required count, so its current count and rates keep
        // their zeros.
        if (version >= 2) {
            ar >> current >> entry->xRate >> entry->zRate;
            entry->currentCount = current;
        }
        if (version >= 3) ar >> entry->yRate;
        list.AddTail(entry.release());
    }
}

}  // namespace

CMachineProcess::~CMachineProcess() { ClearParts(); }

void CMachineProcess::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(kLayoutVersion) << int32_t(m_nProcessNumber);
        StoreEntries(ar, m_listInput);
        StoreEntries(ar, m_listOutput);
        ar << m_fProcessingTime;
        return;
    }
    int32_t version = 0, number = 0;
    ar >> version >> number;
    m_nProcessNumber = number;
    // The version read above decides the entry layout of both lists; an object that already has
    // parts needs ClearParts before loading.
    LoadEntries(ar, m_listInput, version);
    LoadEntries(ar, m_listOutput, version);
    ar >> m_fProcessingTime;
}

void CMachineProcess::ClearParts() {
    DeleteEntries(m_listInput);
    DeleteEntries(m_listOutput);
}

// Since an unknown name yields the last input, a caller that needs an exact match must compare the
// name: with inputs A and B, asking for C gives B.
MachinePartEntry* CMachineProcess::FindPartByName(const CString& name) {
    MachinePartEntry* last = nullptr;
    for (void* p : m_listInput) {
        last = Entry(p);
        if (last->name == name) return last;
    }
    return last;
}

void CMachineProcess::ClearPartCounts() {
    for (void* p : m_listInput) Entry(p)->currentCount = 0;
}

bool CMachineProcess::IsSameInAndOut() const {
    if (m_listInput.GetCount() != m_listOutput.GetCount()) return false;
    // Order does not matter: inputs A 2, B 1 match outputs B 1, A 2. Arrived counts and rates are
    // not compared, and two empty lists count as the same.
    for (void* in : m_listInput) {
        bool found = false;
        for (void* out : m_listOutput)
            if (Entry(out)->name == Entry(in)->name && Entry(out)->requiredCount == Entry(in)->requiredCount) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

MachinePartEntry* CMachineProcess::AddInputPart(const CString& name, int requiredCount) {
    return AddEntry(m_listInput, name, requiredCount);
}

MachinePartEntry* CMachineProcess::AddOutputPart(const CString& name, int requiredCount) {
    return AddEntry(m_listOutput, name, requiredCount);
}
