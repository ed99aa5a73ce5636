#pragma once
// CJobInfo: a job request record, built by a requester for a job manager or a job-request router,
// which takes it over (CGLElement::ReceiveJobRequest) and keeps it, queued, in the model file.
// The record says who asks, for which load, where and for which targets; it owns its picking
// records, its record row(s) and its picking pattern.
#include <memory>

#include "fw/Array.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringArrayObject.h"
#include "logic/picking/PickingColumnMap.h"
#include "logic/picking/PickingPatternInfo.h"

class CGLElement;

class CJobInfo : public CObject {
    KX_DECLARE_SERIAL(CJobInfo)
public:
    enum { kTargetCount = 8, kRecordVersion = 14 };

    CJobInfo() { Reset(nullptr, nullptr); }
    // The requester (not kept), the load (its barcodes are taken; may be null), the requester's
    // name, the request location, the job type, the name of the element the request is about,
    // the priority and the job request group.
    CJobInfo(CGLElement* requester, CGLElement* load, const char* requestDeviceName, const CString& location,
             int jobType, const CString& trueRequestDeviceName, int priority, const CString& jobRequestGroup);
    CJobInfo(CGLElement* requester, CGLElement* load) { Reset(requester, load); }
    // Copies the texts, counts and barcodes and deep copies of the lists, the row and the pattern;
    // the batch id, the destination, the object list and the record-list flag keep their reset
    // values.
    CJobInfo(const CJobInfo& other);
    CJobInfo& operator=(const CJobInfo&) = delete;
    ~CJobInfo() override;

    // Version 14, fields 1, 6, 7, 9, 13 and 14 empty, no objects, quantity, detail type, lists,
    // row, pattern and record-list flag cleared, and the barcodes of the load and its carrier.
    void Reset(CGLElement* requester, CGLElement* load);

    void SetProductCode(const CString& code) { m_strProductCode = code; }
    CString GetProductCode() const { return m_strProductCode; }
    // Deletes the row and adopts the given one (null allowed).
    void SetRecord(CStringArrayObject* record);
    // Copies the texts into the row, making it (sized to the source) when missing.
    void CopyRecord(const CStringArray& record);
    // Appends a copy of the texts to the record list, making the list when missing.
    void AddRecordCopy(const CStringArray& record);
    // Appends the row itself to the record list, making the list when missing.
    void AddRecord(CStringArrayObject* record);
    // Deletes the record list and takes the rows of the given list over: the given list must no
    // longer delete them.
    void AdoptRecordList(const CObList& records);
    // Replace the list by one holding copies of the given one's rows / picking records.
    void CopyRecordList(const CObList& records);
    void CopyPickingInfoList(const CObList& infos);
    // Delete the list with every object in it, leaving none.
    void FreeRecordList();
    void FreePickingInfoList();

    // Writes the requester name, the location, the true name and the reserve device name into the
    // row's columns given by entries 18, 19, 20 and 21 of the column map; a column outside the
    // row (negative included) is left alone. Nothing without a row.
    virtual void WriteKeysToRecord(const int* columnMap);

    // Always version 14 with all 31 items; older records are read by their version.
    void Serialize(CArchive& ar) override;

    CString m_strSplitKey;
    int m_nRecordVersion = kRecordVersion;
    CString m_strRequestDeviceName;
    CString m_strRequestLocation;
    int m_nJobType = 1;
    CString m_strBatchID;
    CString m_strPickingListNo;
    CString m_strLoadDestination;  // filled by the manager that queues the request; not stored
    CString m_strNote;
    CObList m_listObjects;  // owned
    int m_nJobPriority = 0;
    CString m_strTrueRequestDeviceName;
    CString m_strReserveDeviceName;
    CString m_strProductCode;
    CString m_strTargetDeviceName[kTargetCount];
    CString m_strJobRequestGroup;
    int m_nQuantity = 0;
    int m_nJobDetailType = 0;
    std::unique_ptr<CObList> m_pPickingInfoList;  // of CPickingInfo, owned
    std::unique_ptr<CStringArrayObject> m_pRecord;
    std::unique_ptr<CObList> m_pRecordList;  // of CStringArrayObject, owned
    std::unique_ptr<CPickingPatternInfo> m_pPickingPattern;
    int m_bHasRecordList = 0;
    CString m_strParentBarcode;
    CString m_strLoadBarcode;

private:
    void FreeObjects();
};
