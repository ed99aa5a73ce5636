// The temporary-placement area's model record: after the element's part, the area writes its own
// version (22) first and every later value in a fixed order; a file of an older version holds only
// the values of its time, the others keep what Init gave them.
#include <cstdint>

#include "core/DummyBox.h"
#include "core/ElementUtil.h"
#include "core/NamedElementMapRecord.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/StringMapObject.h"

namespace {
// The helpers here serve both directions with one call, so a value cannot be written at one place
// in the order and read at another. Whole numbers are written as 32 bits whatever the member is
// used for.
void Int(CArchive& ar, int& value) {
    if (ar.IsStoring()) ar << int32_t(value);
    else value = ReadRecordInt(ar);
}
void Float(CArchive& ar, float& value) {
    if (ar.IsStoring()) ar << value;
    else value = ReadRecordFloat(ar);
}
void Text(CArchive& ar, CString& value) {
    if (ar.IsStoring()) ar << value;
    else value = ar.ReadString();
}
void Texts(CArchive& ar, CStringList& list) {
    // Loading replaces the list: emptied first, it cannot keep entries from before beside those of
    // the file.
    if (ar.IsLoading()) list.RemoveAll();
    SerializeStringList(ar, list);
}
} // namespace

// The sequence of calls is the file format, so moving one makes existing files unreadable. A new
// value belongs after the last guarded one, under a raised version and with its own guard. When
// storing, v is the current version, so every guarded block is written.
void CGLKarioki::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    const bool storing = ar.IsStoring();
    int v = kCurrentVersion;
    if (storing) {
        v = m_nVersion = kCurrentVersion;
        ar << int32_t(v);
    } else {
        v = ReadRecordInt(ar);
    }
    Int(ar, m_bLimit);
    for (float* f : {&m_fLegacyCursorX, &m_fLegacyCursorY, &m_fLegacyCursorZ, &m_fLegacyRestX, &m_fLegacyRestY,
                     &m_fLegacyRestZ, &m_fLegacyRowWidth, &m_fLegacyLayerHeight})
        Float(ar, *f);
    // Files up to version 8 hold six kinds, each with one chosen job manager.
    const int kinds = v > 8 ? kKindCount : kKindCount - 1;
    // The count of kinds is settled once from the version and used again for the bulk flags
    // further down. In an older file the last kind has no data and is left untouched.
    for (int k = 0; k < kinds; ++k) {
        Int(ar, m_bJobRequestEnabled[k]);
        if (v > 8) {
            Texts(ar, m_JobManagerIndexList[k]);
        } else {
            // The single number becomes a list of one text, so 3 turns into "3", the form in which
            // the job request code compares manager indexes.
            m_JobManagerIndexList[k].RemoveAll();
            m_JobManagerIndexList[k].AddTail(FormatString("%d", ReadRecordInt(ar)));
        }
        Int(ar, m_bReserveEnabled[k]);
        Int(ar, m_nReserveTargetIndex[k]);
        Int(ar, m_bReserveBySize[k]);
        Int(ar, m_bReserveByBarcode[k]);
    }
    Int(ar, m_bRearrange);
    Int(ar, m_bTakeFromHead);
    if (!storing)
        if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
    for (int* i : {&m_nOutputDirection, &m_nInputDirection, &m_nOutputDirection2, &m_nInputDirection2}) Int(ar, *i);
    for (float& f : m_fAxisPoints) Float(ar, f);
    if (v > 1) {
        Int(ar, m_nMaxReserveCount);
        Int(ar, m_nFreePlaceCount);
    } else {
        // Version 1 files carry no count, so it is taken from the main list. This works only after
        // the element's part has been read, and it restores the rule that the count equals the
        // free-place holders in that list.
        m_nFreePlaceCount = 0;
        for (CObject* o : m_lstChildren)
            if (CKariokiArrange::IsFreePlace(static_cast<CGLElement*>(o))) ++m_nFreePlaceCount;
    }
    if (v > 2) {
        Float(ar, m_fChildLength);
        Float(ar, m_fChildWidth);
        Float(ar, m_fChildHeight);
        Int(ar, m_bLegacyFull);
    }
    if (v > 3) Text(ar, m_strJobRequestGroup);
    if (v > 4) Int(ar, m_bEnableBatchID);
    if (v > 5) {
        // Files of versions 6 to 8 hold one flag fewer here than later ones. Reading the full
        // number of kinds would swallow the start of the command sender list.
        for (int k = 0; k < kinds; ++k) Int(ar, m_bBulkReserve[k]);
        Texts(ar, m_CommandSenderList);
    }
    if (v > 6) {
        Text(ar, m_strWorkArea);
        Text(ar, m_strWorkType);
    }
    if (v > 7) Int(ar, m_nMinReserveCount);
    if (v > 9)
        for (int& picking : m_bPickingRequest) Int(ar, picking);
    if (v > 10) Texts(ar, m_CommandQueue);
    if (v > 11) Text(ar, m_strCurrentCommand);
    if (v > 12) Text(ar, m_strBatchProcessId);
    if (v > 13) {
        Float(ar, m_fOutputPositionAdjust);
        Float(ar, m_fInputPositionAdjust);
    }
    if (v > 14) Int(ar, m_bSkipPendingLoads);
    if (v > 15) Texts(ar, m_RecorderLoadNames);
    if (v > 16) {
        Float(ar, m_fXGap);
        Float(ar, m_fYGap);
        Float(ar, m_fZGap);
    }
    if (v > 17) Int(ar, m_bHoseiOfDestination);
    if (v > 18) {
        // The two directions differ: writing is given the map, reading the area itself.
        if (storing) {
            WriteNamedElementMap(ar, m_mapNamed2);
        } else {
            ReadNamedElementMap(ar, this);
        }
    }
    if (v > 19) {
        Text(ar, m_strDataFileName);
        // As with the text lists, entries held before loading must not survive beside those of the
        // file.
        if (!storing) m_DataTable.RemoveAll();
        SerializeStringToStringMap(ar, m_DataTable);
    }
    if (v > 20) {
        Int(ar, m_nArrangeDirection);
        Int(ar, m_bShowArrangeDirection);
        m_Arrange.Serialize(ar);
    }
    if (v > 21) Int(ar, m_bAutoIDSet);
    // Storing ends here and leaves the arrangement as it is; what follows only rebuilds it after a
    // load.
    if (storing) return;

    // The arrangement is bound to this area, its list and its size again; placing goes on from
    // the running state the file holds (the legacy members in files up to version 20).
    if (m_nArrangeDirection < 0 || m_nArrangeDirection > 7) m_nArrangeDirection = 0;
    // The state just read is copied before SetupArrange and put back after it, so nothing the
    // setup does to the running state can replace what the file held.
    const CKariokiArrange::State stored = m_Arrange.GetState();
    SetupArrange();
    // The arguments for older files are not in file order: the rest values come before the cursor
    // here, while the record holds the cursor first.
    if (v > 20)
        m_Arrange.SetState(stored);
    else
        m_Arrange.SetState(m_fLegacyRestX, m_fLegacyRestY, m_fLegacyRestZ, m_fLegacyCursorX, m_fLegacyCursorY,
                           m_fLegacyCursorZ, m_fLegacyRowLength, m_fLegacyRowWidth, m_fLegacyLayerHeight,
                           m_bLegacyFull);
    m_bModified = 1;
}
