// The job manager's model-file record: the element's record, then the manager's, version 45; older
// versions are read with the fields they had and converted.
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/ElementLoadTracker.h"
#include "core/GL3DSGraphic.h"
#include "core/LinkInfo.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/JobManagerConnectionInfo.h"

namespace {

// An element list the manager does not own; read in place of the list's content.
void Elements(CArchive& ar, CObList& list) {
    if (!ar.IsStoring()) list.RemoveAll();
    SerializeObList(ar, list, RUNTIME_CLASS(CGLElement));
}
void Texts(CArchive& ar, CStringList& list) {
    if (!ar.IsStoring()) list.RemoveAll();
    SerializeStringList(ar, list);
}
// A text map. Read entries are entered last first, so that every bucket holds its entries in the
// order they were written and writing the map again gives the same bytes.
void TextMap(CArchive& ar, CMapStringToString& map) {
    if (ar.IsStoring()) {
        SerializeStringToStringMap(ar, map);
        return;
    }
    map.RemoveAll();
    CMapStringToString read{10};
    SerializeStringToStringMap(ar, read);
    std::vector<std::pair<CString, CString>> entries;
    CString key, value;
    for (POSITION p = read.GetStartPosition(); p;) {
        read.GetNextAssoc(p, key, value);
        entries.emplace_back(key, value);
    }
    for (auto it = entries.begin(); it != entries.end(); ++it) map.SetAt(it->first, it->second);
}
// Takes whatever object the archive yields, with no expected class passed. The previous pointer is
// overwritten and not deleted, so the object has to belong to someone else.
void Reference(CArchive& ar, CObject*& object) {
    if (ar.IsStoring()) ar.WriteObject(object);
    else object = ar.ReadObject(nullptr);
}

} // namespace

// The element's part comes first in both directions. After it, ReadRecord must consume the fields
// in exactly the order in which SerializeRecord writes them, because nothing in the stream marks
// where a field begins.
void CGLJobManager::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) SerializeRecord(ar);
    else ReadRecord(ar);
}

// Returns the masked list for 0 (returning), 1 (idle) or 2 (busy); other values are outside the
// array. Null means that no copy is being written, or that no copy record of the manager's type
// exists, and the caller then writes the live list. The record is read directly from the member,
// not through GetConnectionInfo, which would create an empty one and make the copy lose its
// workers.
CObList* CGLJobManager::CopyWorkerList(int which) {
    if (!(m_nWriteMask & 0x200) || !m_pConnectionInfo) return nullptr;
    auto* info = dynamic_cast<CJobManagerConnectionInfo*>(m_pConnectionInfo);
    if (!info) return nullptr;
    CObList* lists[3] = {&info->m_listReturningWorkers, &info->m_listIdleWorkers, &info->m_listBusyWorkers};
    return lists[which];
}

void CGLJobManager::SerializeRecord(CArchive& ar) {
    // A copy writes only the workers inside the copied set.
    CObList* returning = CopyWorkerList(0);
    CObList* idle = CopyWorkerList(1);
    CObList* busy = CopyWorkerList(2);
    // The complete layout follows whatever number is written here, so the member has to hold the
    // current version. ReadRecord sets it after each load; without that, an old model saved again
    // would carry its old number in front of new fields and be misread.
    ar << int32_t(m_nArchiveVersion);
    for (CString* s : {&m_strJobArea, &m_strJobType, &m_strJobProcess, &m_strEmployeeCode, &m_strJobFileName1,
                       &m_strJobFileName2, &m_strJobFileName3, &m_strJobFileName4})
        ar << *s;
    ar << m_strBatchFilePath << m_strBatchKey << int32_t(m_bBatchActive) << m_strPickingType;
    ar.WriteObject(m_pBatchObject1);
    ar.WriteObject(m_pBatchObject2);
    ar << int32_t(m_bWithCartMan);
    Elements(ar, returning ? *returning : m_listReturningWorkers);
    ar << int32_t(m_nManForm) << int32_t(m_nCartForm) << int32_t(m_bDataFile0Loaded);
    ar << int32_t(m_nContinuousJobCount) << int32_t(m_nLegacyValue) << m_strBatchID;
    Elements(ar, busy ? *busy : m_listBusyWorkers);
    ar << int32_t(m_nKagoType) << m_strBatchProcessID << int32_t(m_nCartFormExtra);
    ar << int32_t(m_bDataFile1Loaded) << int32_t(m_bDataFile2Loaded) << int32_t(m_bDataFile3Loaded);
    ar << m_strCurrentBatchKey;
    Texts(ar, m_listQueuedBatchFiles);
    ar << m_strCurrentBatchFile;
    // Fields are interleaved per index, not written array by array, and ReadRecord loops the same
    // way. The two counts are therefore part of the file format: changing one shifts everything
    // behind it in models already saved.
    for (int i = 0; i < kParam1Count; ++i)
        ar << m_strParam1Name[i] << m_strParam1Value[i] << int32_t(m_nParam1Used[i]) << m_strParam1Text[i];
    for (int i = 0; i < kParam2Count; ++i) {
        ar << int32_t(m_nParam2Used[i]);
        Texts(ar, m_listParam2Choices[i]);
        ar << m_strParam2Name[i] << m_strParam2Text[i] << int32_t(m_nParam2Sel[i]);
    }
    ar << int32_t(m_nMaxWorkers) << int32_t(m_nWorkerReleaseMode);
    for (CStringList& notes : m_listJobFileNotes) Texts(ar, notes);
    ar << m_strJobRequestGroup;
    for (const CString& text : m_strMaxWorkerControlTexts) ar << text;
    ar << m_fWorkerReleaseDelay << int32_t(m_bWorkerReleaseDelay);
    for (int owner : m_nParam1OwnerFile) ar << int32_t(owner);
    for (int owner : m_nParam2OwnerFile) ar << int32_t(owner);
    ar << int32_t(m_nSuccessiveTakeMode) << int32_t(m_nSuccessiveSortOrder) << int32_t(m_nSuccessiveRoundMode)
       << int32_t(m_nSuccessiveCountOption);
    ar << int32_t(m_bLimitContinuousJobs) << int32_t(m_bPreferLastCombination) << int32_t(m_bCombinationPerWorker);
    ar << m_strZoneName;
    ar << int32_t(m_bReserveKarioki) << int32_t(m_nReserveSizeConnection) << int32_t(m_nReserveKariokiConnection)
       << int32_t(m_nReservedKariokiCount);
    ar << int32_t(m_bFilterByDestination);
    ar << int32_t(m_nNextDeviceLoadCheck) << int32_t(m_nLoadedCheckConnection);
    TextMap(ar, m_mapWorkerJobGroups);
    ar << m_strLastCombinationKey;
    ar << int32_t(m_nEmptyCheckConnection) << int32_t(m_nHelpLevel);
    ar << m_fToolLength << m_fToolWidth << m_fToolHeight;
    ar << m_strJobRequestGroupRefTM << int32_t(m_bBatchStartRequested);
    ar << int32_t(m_bAutoGenerateWorkers) << int32_t(m_bAutoDeleteWorkers) << m_strGeneratedWorkerName;
    SerializeWorkerSettings(ar);
    ar << int32_t(m_bUseAisleGroups);
    for (int i = 0; i < kWorkerLimitControls; ++i) ar << int32_t(m_nMaxWorkersOfControl[i]) << int32_t(m_nMaxWorkerCombos[i]);
    ar << int32_t(m_nStartRequestCount) << int32_t(m_bUseStartRequestCount) << int32_t(m_bUseEndTime) << m_fEndTime;
    m_timerEndTime.Serialize(ar);
    ar << int32_t(m_nSuccessiveCountMode);
    // From here to the end the record has no version test on reading, so these lists close the
    // record in each version. A new field belongs before this line, together with a higher version
    // number and a matching test at the same place in ReadRecord.
    Elements(ar, idle ? *idle : m_listIdleWorkers);
    for (int number = 1; number <= kJobFileCount; ++number) Texts(ar, JobCommands(number));
    TextMap(ar, m_mapJobVariables);
    SerializeObList(ar, m_listJobRequests, RUNTIME_CLASS(CJobInfo));
}

// Row 40: the 26 four-byte settings of generated workers, the model file and model, the handy
// terminal flag, the four colours and the reference worker.
void CGLJobManager::SerializeWorkerSettings(CArchive& ar) {
    // SerializeRecord and ReadRecord both call this method and the Record helpers work in either
    // direction, so writer and reader cannot drift apart. Reordering the lines would still break
    // models saved earlier.
    RecordInt(ar, m_bWorkerDraw3ds);
    RecordFloat(ar, m_fWorkerWalkSpeed);
    RecordFloat(ar, m_fWorkerTurnTime);
    RecordInt(ar, m_nWorkerCapacity);
    RecordFloat(ar, m_fWorkerPalletMoveSpeed);
    RecordInt(ar, m_bWorkerSmoothMove);
    for (float* f : {&m_fWorkerSmoothDistance, &m_fWorkerTakeTime, &m_fWorkerPlaceTime, &m_fWorkerForkSpeed}) RecordFloat(ar, *f);
    RecordInt(ar, m_bWorkerMoveWhileTurning);
    RecordInt(ar, m_bWorkerPickingLossTime);
    for (float* f : {&m_fWorkerForkHeight, &m_fWorkerScaleX, &m_fWorkerScaleY, &m_fWorkerScaleZ, &m_fWorkerLoadOffsetX,
                     &m_fWorkerLoadOffsetY, &m_fWorkerLoadOffsetZ, &m_fWorkerAvoidDistance, &m_fWorker3dsPosX,
                     &m_fWorker3dsPosY, &m_fWorker3dsPosZ, &m_fWorker3dsRotX, &m_fWorker3dsRotY, &m_fWorker3dsRotZ})
        RecordFloat(ar, *f);
    RecordString(ar, m_strWorker3dsFile);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pWorker3dsGraphic);
    } else {
        // Frees the figure from an earlier load. The pointer is cleared before the read, so that a
        // read that throws does not leave it pointing at the deleted figure.
        delete m_pWorker3dsGraphic;
        m_pWorker3dsGraphic = nullptr;
        // The worker figure is the manager's own part: read only here, and held by the manager.
        m_pWorker3dsGraphic = Read3dsFigure(ar);
    }
    RecordInt(ar, m_bWorkerHandyTerminal);
    for (auto& colour : m_fWorkerColor)
        for (float& c : colour) RecordFloat(ar, c);
    RecordString(ar, m_strReferenceWorkerName);
}

// Each test names the version that introduced the fields behind it; fields that an older record
// lacks keep the values the object already had. A version 20 record, for example, is read up to
// m_nMaxWorkers, skips the later blocks, runs the upgrade for versions below 44 and goes on with
// the closing lists. Conversions of old values wait until the whole record is in, since some need
// two fields.
void CGLJobManager::ReadRecord(CArchive& ar) {
    int v = 0;
    RecordInt(ar, v);
    for (CString* s : {&m_strJobArea, &m_strJobType, &m_strJobProcess, &m_strEmployeeCode, &m_strJobFileName1,
                       &m_strJobFileName2, &m_strJobFileName3, &m_strJobFileName4})
        ar >> *s;
    if (v >= 2) {
        ar >> m_strBatchFilePath >> m_strBatchKey;
        RecordInt(ar, m_bBatchActive);
        ar >> m_strPickingType;
        // Version 2 stores the flag but its value is discarded. It still has to be read, or the
        // picking type after it would be taken from the wrong bytes.
        if (v == 2) m_bBatchActive = 0;
    }
    if (v >= 4) {
        Reference(ar, m_pBatchObject1);
        Reference(ar, m_pBatchObject2);
    }
    if (v >= 5) {
        RecordInt(ar, m_bWithCartMan);
        Elements(ar, m_listReturningWorkers);
    }
    if (v >= 6) RecordInt(ar, m_nManForm);
    if (v >= 7) RecordInt(ar, m_nCartForm);
    if (v >= 8) RecordInt(ar, m_bDataFile0Loaded);
    if (v >= 9) {
        RecordInt(ar, m_nContinuousJobCount);
        RecordInt(ar, m_nLegacyValue);
        ar >> m_strBatchID;
    }
    if (v >= 10) Elements(ar, m_listBusyWorkers);
    if (v >= 11) RecordInt(ar, m_nKagoType);
    if (v >= 12) ar >> m_strBatchProcessID;
    // No test for 13 exists because that version added no field; it only changed the meaning of
    // the cart form, which is converted at the end. The same holds for 43.
    if (v >= 14) RecordInt(ar, m_nCartFormExtra);
    if (v >= 15) {
        RecordInt(ar, m_bDataFile1Loaded);
        RecordInt(ar, m_bDataFile2Loaded);
        RecordInt(ar, m_bDataFile3Loaded);
    }
    if (v >= 16) ar >> m_strCurrentBatchKey;
    if (v >= 17) Texts(ar, m_listQueuedBatchFiles);
    if (v >= 18) ar >> m_strCurrentBatchFile;
    if (v >= 19) {
        for (int i = 0; i < kParam1Count; ++i) {
            ar >> m_strParam1Name[i] >> m_strParam1Value[i];
            RecordInt(ar, m_nParam1Used[i]);
            ar >> m_strParam1Text[i];
        }
        for (int i = 0; i < kParam2Count; ++i) {
            RecordInt(ar, m_nParam2Used[i]);
            Texts(ar, m_listParam2Choices[i]);
            ar >> m_strParam2Name[i] >> m_strParam2Text[i];
            RecordInt(ar, m_nParam2Sel[i]);
        }
    }
    if (v >= 20) RecordInt(ar, m_nMaxWorkers);
    if (v >= 21) RecordInt(ar, m_nWorkerReleaseMode);
    if (v >= 22)
        for (CStringList& notes : m_listJobFileNotes) Texts(ar, notes);
    if (v >= 23) ar >> m_strJobRequestGroup;
    if (v >= 24)
        for (CString& text : m_strMaxWorkerControlTexts) ar >> text;
    if (v >= 25) {
        RecordFloat(ar, m_fWorkerReleaseDelay);
        RecordInt(ar, m_bWorkerReleaseDelay);
    }
    if (v >= 26) {
        for (int& owner : m_nParam1OwnerFile) RecordInt(ar, owner);
        for (int& owner : m_nParam2OwnerFile) RecordInt(ar, owner);
    }
    if (v >= 27)
        for (int* p : {&m_nSuccessiveTakeMode, &m_nSuccessiveSortOrder, &m_nSuccessiveRoundMode, &m_nSuccessiveCountOption})
            RecordInt(ar, *p);
    if (v >= 28)
        for (int* p : {&m_bLimitContinuousJobs, &m_bPreferLastCombination, &m_bCombinationPerWorker}) RecordInt(ar, *p);
    if (v >= 29) ar >> m_strZoneName;
    if (v >= 30)
        for (int* p : {&m_bReserveKarioki, &m_nReserveSizeConnection, &m_nReserveKariokiConnection, &m_nReservedKariokiCount})
            RecordInt(ar, *p);
    if (v >= 31) RecordInt(ar, m_bFilterByDestination);
    if (v >= 32) {
        RecordInt(ar, m_nNextDeviceLoadCheck);
        RecordInt(ar, m_nLoadedCheckConnection);
    }
    if (v >= 33) {
        TextMap(ar, m_mapWorkerJobGroups);
        ar >> m_strLastCombinationKey;
    }
    if (v >= 34) RecordInt(ar, m_nEmptyCheckConnection);
    if (v >= 35) RecordInt(ar, m_nHelpLevel);
    if (v >= 36)
        for (float* f : {&m_fToolLength, &m_fToolWidth, &m_fToolHeight}) RecordFloat(ar, *f);
    if (v >= 37) ar >> m_strJobRequestGroupRefTM;
    if (v >= 38) RecordInt(ar, m_bBatchStartRequested);
    if (v >= 39) {
        RecordInt(ar, m_bAutoGenerateWorkers);
        RecordInt(ar, m_bAutoDeleteWorkers);
    }
    if (v >= 40) ar >> m_strGeneratedWorkerName;
    if (v >= 41) SerializeWorkerSettings(ar);
    if (v >= 42) RecordInt(ar, m_bUseAisleGroups);
    if (v >= 44) {
        for (int i = 0; i < kWorkerLimitControls; ++i) {
            RecordInt(ar, m_nMaxWorkersOfControl[i]);
            RecordInt(ar, m_nMaxWorkerCombos[i]);
        }
    } else {
        // Records below 44 carry no limits per control, so these are put in order by the
        // validation, and the help links are derived from the fourth target connection.
        ValidateWorkerLimitControls();
        LinkHelpersFromTargetConnection4();
    }
    if (v >= 45) {
        RecordInt(ar, m_nStartRequestCount);
        RecordInt(ar, m_bUseStartRequestCount);
        RecordInt(ar, m_bUseEndTime);
        RecordFloat(ar, m_fEndTime);
        m_timerEndTime.Serialize(ar);
        RecordInt(ar, m_nSuccessiveCountMode);
    }
    Elements(ar, m_listIdleWorkers);
    for (int number = 1; number <= kJobFileCount; ++number) Texts(ar, JobCommands(number));
    TextMap(ar, m_mapJobVariables);
    // The requests belong to the manager, unlike the workers in the lists above. The old ones are
    // therefore deleted before the new ones are read, where the worker lists are merely emptied.
    DeleteAllInList(m_listJobRequests);
    SerializeOwnedObList(ar, m_listJobRequests, RUNTIME_CLASS(CJobInfo));

    // Conversions of older records.
    if (m_nContinuousJobCount < 1 && m_nContinuousJobCount != -1) m_nContinuousJobCount = 1;
    // Before version 13 the forms 0 and 1 stood for what is now 4 and 5. Other values pass
    // unchanged. The else matters little here, but the version test is essential: a current record
    // may contain 0 or 1 in their present meaning.
    if (v < 13) {
        if (m_nCartForm == 0) m_nCartForm = 4;
        else if (m_nCartForm == 1) m_nCartForm = 5;
    }
    // Versions 14 to 42 kept form 5 and its variant in two fields; they are joined here, so form 5
    // with extra 2 becomes 7 and with extra 0 stays 5. From 43 on the form is already joined. The
    // extra is still stored, so without the upper bound a form 5 could be shifted on reading.
    if (v >= 14 && v < 43 && m_nCartForm == 5) m_nCartForm = 5 + m_nCartFormExtra;
    // Older records do not say which job file a parameter came from. Parameters in use are
    // assigned to file 1; unused ones keep the owner they had.
    if (v < 26) {
        for (int i = 0; i < kParam1Count; ++i)
            if (m_nParam1Used[i]) m_nParam1OwnerFile[i] = 1;
        for (int i = 0; i < kParam2Count; ++i)
            if (m_nParam2Used[i]) m_nParam2OwnerFile[i] = 1;
    }
    // The object now has the current layout whatever it was read from, and the next save writes
    // this number.
    m_nArchiveVersion = kArchiveVersion;
}

// Gives the manager and each element on its "TargetDeviceConnect4" links a "HelpConnect" link in
// both link lists of both sides. One target without such links thus receives two and the manager
// gains two. Links already present are not added again, so a second run changes nothing.
void CGLJobManager::LinkHelpersFromTargetConnection4() {
    // Targets are gathered first, without duplicates, because the loop below adds to the very link
    // list that is walked here.
    CObList targets{10};
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == "TargetDeviceConnect4" && link->m_pElement && !targets.Find(link->m_pElement))
            targets.AddTail(link->m_pElement);
    }
    // Tells whether the list already has a help link to this element; a link of another name to
    // the same element does not count.
    auto linked = [](CObList& links, CGLElement* element) {
        for (CObject* o : links) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName == "HelpConnect" && link->m_pElement == element) return true;
        }
        return false;
    };
    for (CObject* o : targets) {
        auto* element = static_cast<CGLElement*>(o);
        // A manager connected to itself would otherwise become its own helper.
        if (element == this) continue;
        if (!linked(GetControlLinks1(), element)) AddControlLink1("HelpConnect", element);
        if (!linked(GetControlLinks2(), element)) AddControlLink2("HelpConnect", element);
        if (!linked(element->GetControlLinks1(), this)) element->AddControlLink1("HelpConnect", this);
        if (!linked(element->GetControlLinks2(), this)) element->AddControlLink2("HelpConnect", this);
    }
}
