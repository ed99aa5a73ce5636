#pragma once
// CHomeNoInfo: the number record of one sorter chute: a count, the chute number, a text and its
// entries (CHomeNo, owned).
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CHomeNoInfo : public CObject {
    KX_DECLARE_SERIAL(CHomeNoInfo)
public:
    static constexpr int kCurrentVersion = 2;
    static constexpr int kSorterChutes = 39;
    static constexpr int kEntriesPerChute = 15;

    CHomeNoInfo() = default;
    ~CHomeNoInfo() override;
    CHomeNoInfo(const CHomeNoInfo&) = delete;
    CHomeNoInfo& operator=(const CHomeNoInfo&) = delete;

    // Version, count, chute number, text, entries. Reading a record below schema 2 reads
    // nothing (not even the entries); the three values are read from version 2 on.
    void Serialize(CArchive& ar) override;
    void DeleteEntries();

    // The sorter's table: chutes "01" to "39", each with 15 entries "0000", 0 (appended).
    static void MakeSorterTable(CObList& table);

    int m_nCount = 0;
    CString m_strHomeNo;
    CString m_strText;
    CObList m_entries{10};  // CHomeNo, owned
    int m_nVersion = kCurrentVersion;
};
