#pragma once
// CGLBatchOperatorInfo: one batch of a batch operator: the batch file, the four fields of its
// title, its start condition (or actual start), its state and the devices that took it and have
// not yet reported it done.
#include "fw/DateTime.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

// A start condition text taken apart: the batch reference and the moment it names, and how the
// two are joined.
struct BatchStartCondition {
    enum Kind { kAlways, kNever, kTime, kReference, kReferenceOrTime, kReferenceAndTime };
    CString text;
    Kind kind = kAlways;
    CString reference;
    bool hasTime = false;   // the time part parsed
    bool timeOfDay = false; // the time part has no date: it counts on the run's start date
    COleDateTime time;

    static BatchStartCondition Parse(const CString& text);
};

class CGLBatchOperatorInfo : public CObject {
    KX_DECLARE_SERIAL(CGLBatchOperatorInfo)
public:
    enum Status { kUnspecified = 0, kWaiting = 1, kRunning = 2, kFinished = 3 };

    CGLBatchOperatorInfo() = default;
    CGLBatchOperatorInfo(const CString& path, const CString& batchNo, const CString& area, const CString& picking,
                         const CString& terminal);

    // Version, the five texts and the status; then, by the stored version, the area list, start
    // time and dispatch flag, schedule name, start-time flag and end time, waiting devices.
    void Serialize(CArchive& ar) override;

    void SetAreaList(const CStringList& areas);
    // The entry no longer names a file: path and title fields empty.
    void ClearFileFields();
    void AddWaitingDevice(const CString& name);
    void RemoveWaitingDevice(const CString& name);
    bool HasNoWaitingDevices() const { return m_waitingDevices.IsEmpty(); }

    void SetFilePath(const CString& v) { m_strFilePath = v; }
    void SetBatchNo(const CString& v) { m_strBatchNo = v; }
    void SetAreaNo(const CString& v) { m_strAreaNo = v; }
    void SetPicking(const CString& v) { m_strPicking = v; }
    void SetTerminal(const CString& v) { m_strTerminal = v; }
    void SetStartTime(const CString& v) { m_strStartTime = v; }
    void SetEndTime(const CString& v) { m_strEndTime = v; }
    void SetScheduleName(const CString& v) { m_strScheduleName = v; }
    const CString& GetFilePath() const { return m_strFilePath; }
    const CString& GetBatchNo() const { return m_strBatchNo; }
    const CString& GetAreaNo() const { return m_strAreaNo; }
    const CString& GetPicking() const { return m_strPicking; }
    const CString& GetTerminal() const { return m_strTerminal; }
    const CString& GetStartTime() const { return m_strStartTime; }
    const CString& GetEndTime() const { return m_strEndTime; }
    const CString& GetScheduleName() const { return m_strScheduleName; }
    const CStringList& GetAreaList() const { return m_areaList; }
    const CStringList& GetWaitingDevices() const { return m_waitingDevices; }

    // The schedule row this entry was made from (its position in the operator's rows), -1 for
    // none. Kept with the entry so that a finished batch reports its own row.
    int m_nScheduleRow = -1;
    // The start condition last parsed from m_strStartTime.
    BatchStartCondition m_condition;
    bool m_bConditionParsed = false;

    CString m_strFilePath;
    CString m_strBatchNo;
    CString m_strAreaNo;
    CString m_strPicking;
    CString m_strTerminal;
    CString m_strStartTime;
    int m_nStatus = kUnspecified;
    int m_nVersion = 5;
    int m_bDispatched = 0;
    CStringList m_areaList;
    CString m_strScheduleName;
    int m_bStartTimeEnabled = 1;
    CString m_strEndTime;
    CStringList m_waitingDevices;
};

// The state word shown for a status; empty for an unknown one.
CString BatchStateText(int status);
