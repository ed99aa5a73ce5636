/*
 * Builds, copies, frees and stores a job request record. Each constructor goes through Reset,
 * which frees the owned objects and takes the barcodes, and sets the other fields afterwards. Rows
 * and picking records sit as plain pointers in lists, so a list must be emptied through the
 * helpers that delete its objects before it is replaced. Serialize writes one fixed layout and
 * reads older ones by the version number at their head.
 */
#include "logic/jobs/JobInfo.h"

#include <cstdint>

#include "core/GLElement.h"
#include "fw/Archive.h"
#include "logic/picking/PickingInfo.h"

// Layout changes are told apart by the version number that Serialize writes first, not by this
// schema number.
KX_IMPLEMENT_SERIAL(CJobInfo, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The column map entries whose columns take the request's keys.
enum { kMapRequestDevice = 18, kMapLocation = 19, kMapTrueRequestDevice = 20, kMapReserveDevice = 21 };

// Deletes the objects first and then drops the pointers, because RemoveAll alone would leave the
// objects allocated. The list itself stays usable.
void DeleteListed(CObList& list) {
    for (CObject* obj : list) delete obj;
    list.RemoveAll();
}

// The cast is unchecked: a list passed here must hold nothing but CStringArrayObject rows. The new
// rows belong to whoever takes the returned list, which does not delete them by itself.
std::unique_ptr<CObList> CopiedRows(const CObList& rows) {
    auto copy = std::make_unique<CObList>(10);
    for (CObject* row : rows) copy->AddTail(new CStringArrayObject(static_cast<CStringArrayObject*>(row)->m_texts));
    return copy;
}

std::unique_ptr<CObList> CopiedPickingInfos(const CObList& infos) {
    auto copy = std::make_unique<CObList>(10);
    for (CObject* info : infos) copy->AddTail(new CPickingInfo(*static_cast<CPickingInfo*>(info)));
    return copy;
}

} // namespace

// Reset has to run first, since it clears members. The requester's name comes in as text, so the
// record holds no pointer to the element.
CJobInfo::CJobInfo(CGLElement* requester, CGLElement* load, const char* requestDeviceName, const CString& location,
                   int jobType, const CString& trueRequestDeviceName, int priority, const CString& jobRequestGroup) {
    Reset(requester, load);
    m_strRequestDeviceName = requestDeviceName;
    m_strRequestLocation = location;
    m_nJobType = jobType;
    m_strTrueRequestDeviceName = trueRequestDeviceName;
    m_nJobPriority = priority;
    m_strJobRequestGroup = jobRequestGroup;
}

CJobInfo::CJobInfo(const CJobInfo& other) : CObject() {
    // Gives the members that are not copied below their starting values before the others are
    // filled in.
    Reset(nullptr, nullptr);
    m_strSplitKey = other.m_strSplitKey;
    m_strRequestDeviceName = other.m_strRequestDeviceName;
    m_strRequestLocation = other.m_strRequestLocation;
    m_nJobType = other.m_nJobType;
    m_strPickingListNo = other.m_strPickingListNo;
    m_strNote = other.m_strNote;
    m_nJobPriority = other.m_nJobPriority;
    m_strTrueRequestDeviceName = other.m_strTrueRequestDeviceName;
    m_strReserveDeviceName = other.m_strReserveDeviceName;
    m_strProductCode = other.m_strProductCode;
    for (int i = 0; i < kTargetCount; ++i) m_strTargetDeviceName[i] = other.m_strTargetDeviceName[i];
    m_strJobRequestGroup = other.m_strJobRequestGroup;
    m_nQuantity = other.m_nQuantity;
    m_nJobDetailType = other.m_nJobDetailType;
    m_strParentBarcode = other.m_strParentBarcode;
    m_strLoadBarcode = other.m_strLoadBarcode;
    // A missing list, row or pattern stays missing in the copy; an empty list is copied as an
    // empty list.
    if (other.m_pPickingInfoList) m_pPickingInfoList = CopiedPickingInfos(*other.m_pPickingInfoList);
    if (other.m_pRecord) m_pRecord = std::make_unique<CStringArrayObject>(other.m_pRecord->m_texts);
    if (other.m_pRecordList) m_pRecordList = CopiedRows(*other.m_pRecordList);
    if (other.m_pPickingPattern) m_pPickingPattern = std::make_unique<CPickingPatternInfo>(*other.m_pPickingPattern);
}

CJobInfo::~CJobInfo() { FreeObjects(); }

// Shared by the destructor and Reset. It leaves an empty object list and null pointers, so the
// record can be filled again and a second call does nothing.
void CJobInfo::FreeObjects() {
    DeleteListed(m_listObjects);
    FreePickingInfoList();
    FreeRecordList();
    m_pRecord.reset();
    m_pPickingPattern.reset();
}

// Leaves the request names, job type, priority, targets and job request group as they are, so a
// caller reusing a record must set those itself.
void CJobInfo::Reset(CGLElement* /*requester*/, CGLElement* load) {
    m_nRecordVersion = kRecordVersion;
    m_strSplitKey = m_strBatchID = m_strPickingListNo = m_strNote = "";
    m_strReserveDeviceName = m_strProductCode = "";
    FreeObjects();
    m_nQuantity = 0;
    m_nJobDetailType = 0;
    m_bHasRecordList = 0;
    m_strLoadBarcode = load ? load->GetBarcode() : CString();
    // The carrier is the load's parent element. Without a load, or with a load that has no parent,
    // the parent barcode becomes empty.
    CGLElement* carrier = load ? load->GetParent() : nullptr;
    m_strParentBarcode = carrier ? carrier->GetBarcode() : CString();
}

// The record becomes the row's owner, so the row must come from new and have no other owner.
void CJobInfo::SetRecord(CStringArrayObject* record) { m_pRecord.reset(record); }

void CJobInfo::CopyRecord(const CStringArray& record) {
    if (!m_pRecord) {
        m_pRecord = std::make_unique<CStringArrayObject>();
        m_pRecord->m_texts.SetSize(record.GetSize());
    }
    // A row that is already there is overwritten column by column and never shortened: 3 texts
    // copied into a row of 5 replace columns 0 to 2 and leave 3 and 4. A shorter row grows.
    for (int i = 0; i < record.GetSize(); ++i) m_pRecord->m_texts.SetAtGrow(i, record[i]);
}

void CJobInfo::AddRecordCopy(const CStringArray& record) { AddRecord(new CStringArrayObject(record)); }

// From here on the record deletes the row, so the caller must not.
void CJobInfo::AddRecord(CStringArrayObject* record) {
    if (!m_pRecordList) m_pRecordList = std::make_unique<CObList>(10);
    m_pRecordList->AddTail(record);
}

void CJobInfo::AdoptRecordList(const CObList& records) {
    // Without this return, FreeRecordList would delete the very rows that are about to be taken
    // over.
    if (&records == m_pRecordList.get()) return;  // the record holds these rows already
    FreeRecordList();
    m_pRecordList = std::make_unique<CObList>(10);
    // Only the pointers are appended; the row objects are the same ones the given list holds.
    m_pRecordList->AddTail(records);
}

// The copies are made before the old list goes: the given list may be the record's own.
void CJobInfo::CopyRecordList(const CObList& records) {
    std::unique_ptr<CObList> copy = CopiedRows(records);
    FreeRecordList();
    m_pRecordList = std::move(copy);
}

void CJobInfo::CopyPickingInfoList(const CObList& infos) {
    // Copied before the old list is freed, so the record's own list may be passed in.
    std::unique_ptr<CObList> copy = CopiedPickingInfos(infos);
    FreePickingInfoList();
    m_pPickingInfoList = std::move(copy);
}

void CJobInfo::FreeRecordList() {
    if (m_pRecordList) DeleteListed(*m_pRecordList);
    m_pRecordList.reset();
}

void CJobInfo::FreePickingInfoList() {
    if (m_pPickingInfoList) DeleteListed(*m_pPickingInfoList);
    m_pPickingInfoList.reset();
}

// The map is indexed up to entry 21, so it needs at least 22 entries; a null map is ignored.
void CJobInfo::WriteKeysToRecord(const int* columnMap) {
    if (!m_pRecord || !columnMap) return;
    CStringArray& row = m_pRecord->m_texts;
    auto write = [&](int entry, const CString& text) {
        const int column = columnMap[entry];
        // With columnMap[19] = 4, the location goes to column 4 of a row of 5 or more; a row of 4
        // ends at column 3 and is left unchanged.
        if (column >= 0 && column < row.GetSize()) row[column] = text;
    };
    write(kMapRequestDevice, m_strRequestDeviceName);
    write(kMapLocation, m_strRequestLocation);
    write(kMapTrueRequestDevice, m_strTrueRequestDeviceName);
    write(kMapReserveDevice, m_strReserveDeviceName);
}

// Both branches must keep the same item order. A new item goes at the end of the stored layout,
// with a higher kRecordVersion and a matching version test in the reading part.
void CJobInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Numbers are stored as int32_t, which fixes their width in the file whatever the size of
        // int.
        ar << int32_t(kRecordVersion) << m_strRequestDeviceName << m_strRequestLocation << int32_t(m_nJobType)
           << m_strPickingListNo << m_strNote;
        SerializeObList(ar, m_listObjects, RUNTIME_CLASS(CObject));
        ar << m_strTrueRequestDeviceName << m_strReserveDeviceName << m_strSplitKey << m_strProductCode
           << int32_t(m_nJobDetailType);
        // Stands in for a missing list, so that a list is written at this place in every record.
        CObList empty;
        SerializeObList(ar, m_pPickingInfoList ? *m_pPickingInfoList : empty, RUNTIME_CLASS(CPickingInfo));
        ar.WriteObject(m_pRecord.get());
        ar << int32_t(m_nQuantity);
        SerializeObList(ar, m_pRecordList ? *m_pRecordList : empty, RUNTIME_CLASS(CStringArrayObject));
        for (const CString& target : m_strTargetDeviceName) ar << target;
        ar << m_strJobRequestGroup << m_strBatchID << int32_t(m_pPickingPattern ? 1 : 0);
        if (m_pPickingPattern) m_pPickingPattern->Serialize(ar);
        ar << int32_t(m_bHasRecordList) << m_strParentBarcode << m_strLoadBarcode;
        return;
    }
    int32_t version = 0, jobType = 1;
    ar >> version >> m_strRequestDeviceName >> m_strRequestLocation >> jobType >> m_strPickingListNo >> m_strNote;
    m_nJobType = jobType;
    // The record owns these objects, so the old ones are deleted before the stored ones are read.
    DeleteListed(m_listObjects);
    SerializeOwnedObList(ar, m_listObjects, RUNTIME_CLASS(CObject));
    // A version 1 record ends after this reference, so reading must stop here; the later fields
    // keep the values they had.
    if (version == 1) {
        // The oldest records name the element the request is about by a reference to it.
        CGLElement* element = ar.ReadObjectOf<CGLElement>();
        m_strTrueRequestDeviceName = element ? element->GetName() : CString();
        return;
    }
    // The tests add up: a version 7 record passes those for 2 to 7, reads up to the quantity and
    // leaves the later members untouched.
    if (version >= 2) ar >> m_strTrueRequestDeviceName;
    if (version >= 3) ar >> m_strReserveDeviceName;
    if (version >= 4) ar >> m_strSplitKey;
    if (version >= 5) {
        int32_t detailType = 0;
        ar >> m_strProductCode >> detailType;
        m_nJobDetailType = detailType;
        FreePickingInfoList();
        // The list exists after reading even when nothing was stored in it, unlike the record list
        // below.
        m_pPickingInfoList = std::make_unique<CObList>(10);
        SerializeOwnedObList(ar, *m_pPickingInfoList, RUNTIME_CLASS(CPickingInfo));
    }
    if (version >= 6) {
        CObject* row = ar.ReadObject(RUNTIME_CLASS(CStringArrayObject));
        // Claiming the row keeps two owners from deleting one object. The throw comes before
        // m_pRecord takes the pointer; a null row needs no claim and leaves the record without a
        // row.
        if (row && !ar.ClaimObject(row)) CArchive::Throw(CArchiveException::badIndex, "object owned twice");
        m_pRecord.reset(static_cast<CStringArrayObject*>(row));
    }
    if (version >= 7) {
        int32_t quantity = 0;
        ar >> quantity;
        m_nQuantity = quantity;
    }
    if (version >= 8) {
        FreeRecordList();
        m_pRecordList = std::make_unique<CObList>(10);
        SerializeOwnedObList(ar, *m_pRecordList, RUNTIME_CLASS(CStringArrayObject));
        // An empty stored list becomes a null pointer again, which is how a record without rows
        // was written.
        if (m_pRecordList->IsEmpty()) m_pRecordList.reset();
    }
    if (version >= 9)
        for (CString& target : m_strTargetDeviceName) ar >> target;
    if (version >= 10) ar >> m_strJobRequestGroup;
    if (version >= 11) ar >> m_strBatchID;
    if (version >= 12) {
        int32_t hasPattern = 0;
        ar >> hasPattern;
        // The pattern's data follows only when the flag is 1, so reading it in other cases would
        // put the archive out of step.
        if (hasPattern == 1) {
            if (!m_pPickingPattern) m_pPickingPattern = std::make_unique<CPickingPatternInfo>();
            m_pPickingPattern->Serialize(ar);
        }
    }
    if (version >= 13) {
        int32_t hasRecordList = 0;
        ar >> hasRecordList;
        m_bHasRecordList = hasRecordList;
    }
    if (version >= 14) ar >> m_strParentBarcode >> m_strLoadBarcode;
}
