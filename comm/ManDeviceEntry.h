#pragma once
// CManDeviceEntry: one numbered terminal of a communication manager's pool. A worker holds it for
// the length of its dialogue with the host; it remembers the last telegram sent through it, against
// which the host's answers are checked, and the product items of a running product exchange.
#include "fw/Object.h"
#include "fw/String.h"

class CManDeviceEntry : public CObject {
    KX_DECLARE_SERIAL(CManDeviceEntry)
public:
    static constexpr int kMaxItems = 9;
    static constexpr const char* kUnusedCode = "ZZZZZZZZ";

    CManDeviceEntry() = default;
    // The record's archive form: reserved integer, in-use flag, then the code, sequence number,
    // employee, area, field 5, field 4 and worker key. The telegram memory, the pending flags and
    // the product items stay out of the file.
    void Serialize(CArchive& ar) override;

    // Free again: not in use, never-used code, no end pending.
    void Release();

    CString m_strSequenceNo;
    int m_nInUse = 0;
    CString m_strCode = kUnusedCode;
    CString m_strKind;
    CString m_strStatus;
    CString m_strMode;
    int m_nEndPending = 0;
    int m_nLoginPending = 0;
    CString m_strWorkerKey;
    CString m_strEmployee;
    CString m_strArea;
    CString m_strField4;
    CString m_strField5;
    int m_nItemCount = 0;
    int m_nItemIndex = 0;
    CString m_strItems[kMaxItems];
    CString m_strProductBlock;
    // The script variable of the holder that the host's record replies fill.
    CString m_strReplyListName;
};
