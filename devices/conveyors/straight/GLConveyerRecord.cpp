// The straight conveyor's model-file record: the element base record, then the conveyor's own
// record (version 22; versions 1 to 21 are read with the fields they had).
#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "core/Message.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/StringTable.h"

namespace {

int32_t ReadInt(CArchive& ar) {
    int32_t v = 0;
    ar >> v;
    return v;
}

float ReadFloat(CArchive& ar) {
    float v = 0.0f;
    ar >> v;
    return v;
}

// int32 count, then the messages as objects; reading appends to the list.
void SerializeMessages(CArchive& ar, CObList& list) {
    if (ar.IsStoring()) {
        ar << int32_t(list.GetCount());
        for (CObject* o : list) ar.WriteObject(o);
        return;
    }
    const int32_t n = ReadInt(ar);
    if (n < 0) throw CArchiveException(CArchiveException::badCount, "negative message count");
    ar.CheckCount(uint32_t(n), 2);
    for (int32_t i = 0; i < n; ++i) list.AddTail(ar.ReadObjectOf<CMessage>());
}

} // namespace

void CGLConveyer::Serialize(CArchive& ar) {
    // Files without the version header hold the element's legacy record and nothing of the conveyor.
    WakeUp();
    CGLElement::Serialize(ar);
    if (UsesCurrentRecordLayout(ar)) SerializeOwnRecord(ar);
}

void CGLConveyer::SerializeOwnRecord(CArchive& ar) {
    if (ar.IsStoring()) {
        m_nRecordVersion = kRecordVersion;
        ar << int32_t(kRecordVersion);
        ar << int32_t(m_bLegs);
        SerializeMessages(ar, m_lstReportEvents);
        SerializeMessages(ar, m_lstSecondMessages);
        ar << int32_t(m_nInputRotation) << m_fInputRotationAngle;
        ar << int32_t(m_bTurnPoint) << m_fTurnPointPosition << int32_t(m_nTurnPointRotation)
           << m_fTurnPointRotationAngle;
        ar << int32_t(m_nGroupNo) << m_fCutLength << m_strJobRequestGroup << m_strChuteNo << int32_t(m_nFullCount);
        ar << m_strLoadCode << int32_t(m_nCutLengthMode);
        ar << int32_t(m_nForm2) << int32_t(m_nForm3) << int32_t(m_bBoxCountFlag) << int32_t(m_nBoxCountDef)
           << int32_t(m_bDelay) << m_fDelayElapsed << m_fGap;
        ar << int32_t(m_nCallCounter) << int32_t(m_nCallCount) << int32_t(m_nCallCountMode);
        ar << int32_t(m_nEntryDirection) << int32_t(m_nExitDirection);
        ar << m_vSideExitPoint[0] << m_vSideExitPoint[1] << m_vSideExitPoint[2];
        ar << int32_t(m_bSidePoints) << m_strWorkArea << int32_t(m_bBeltType) << m_fCarryDistance;
        ar << m_fFullCountCheckInterval << int32_t(m_bFullCountCheck);
        m_fullCountCheckTimer.Serialize(ar);
        ar << int32_t(m_bReversed) << int32_t(m_nPassControl);
        SerializeObList(ar, m_lstPassConditions);
        return;
    }

    const int v = ReadInt(ar);
    m_nRecordVersion = v;
    if (v < 10) {
        m_fSpeed = ReadFloat(ar);
        const int oldForm = ReadInt(ar);
        // Kept as the legacy form code, which the older curves take as their form.
        m_nAuxFlag = oldForm;
        if (oldForm < 4) {
            m_nForm = oldForm;
        } else if (oldForm == 4) {
            m_nForm2 = 1;  // chain
            m_nForm = 0;
        } else if (oldForm == 5) {
            m_nForm2 = 2;  // roller
            m_nForm = 0;
        }
    }
    m_bLegs = ReadInt(ar);
    SerializeMessages(ar, m_lstReportEvents);
    SerializeMessages(ar, m_lstSecondMessages);
    if (v > 1) {
        m_nInputRotation = ReadInt(ar);
        m_fInputRotationAngle = ReadFloat(ar);
    }
    if (v > 2) {
        m_bTurnPoint = ReadInt(ar);
        m_fTurnPointPosition = ReadFloat(ar);
        m_nTurnPointRotation = ReadInt(ar);
        m_fTurnPointRotationAngle = ReadFloat(ar);
    }
    if (v > 3) m_nGroupNo = ReadInt(ar);
    if (v > 4) m_fCutLength = ReadFloat(ar);
    if (v > 5) ar >> m_strJobRequestGroup;
    if (v > 6) {
        ar >> m_strChuteNo;
        m_nFullCount = ReadInt(ar);
    }
    if (v > 7) ar >> m_strLoadCode;
    if (v > 8) m_nCutLengthMode = ReadInt(ar);
    if (v > 9) {
        m_nForm2 = ReadInt(ar);
        m_nForm3 = ReadInt(ar);
        m_bBoxCountFlag = ReadInt(ar);
        m_nBoxCountDef = ReadInt(ar);
        m_bDelay = ReadInt(ar);
        m_fDelayElapsed = ReadFloat(ar);
        if (v == 10) ReadInt(ar);  // a value of that version only, dropped
        m_fGap = ReadFloat(ar);
    }
    if (v > 11) {
        m_nCallCounter = ReadInt(ar);
        m_nCallCount = ReadInt(ar);
    }
    if (v > 13) m_nCallCountMode = ReadInt(ar);
    if (v > 14) {
        m_nEntryDirection = ReadInt(ar);
        m_nExitDirection = ReadInt(ar);
        for (float& c : m_vSideExitPoint) c = ReadFloat(ar);
    }
    if (v > 15) m_bSidePoints = ReadInt(ar);
    if (v > 16) ar >> m_strWorkArea;
    if (v > 17) {
        m_bBeltType = ReadInt(ar);
        m_fCarryDistance = ReadFloat(ar);
    }
    if (v > 18) {
        m_fFullCountCheckInterval = ReadFloat(ar);
        m_bFullCountCheck = ReadInt(ar);
        m_fullCountCheckTimer.Serialize(ar);
    }
    if (v > 19) m_bReversed = ReadInt(ar);
    if (v == 21) {
        // The old pass-control record: element 0 switches pass control on, element 3 the power-off
        // stop, element 2 is the flag position of the single condition.
        const uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 4);
        uint32_t old[4] = {0, 0, 0, 0};
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t value = 0;
            ar >> value;
            if (i < 4) old[i] = value;
        }
        if (old[0] != 0) m_nPassControl |= 1;
        if (old[3] != 0) m_nPassControl |= 4;
        AddPassCondition("USE_BUNKI", FormatString("%d", int(old[2])), LoadUiString(kStringPassWhenZero));
    }
    if (v > 21) {
        m_nPassControl = ReadInt(ar);
        ClearPassConditions();
        // The object-list record: count, then each entry, which must be a string array.
        const uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 2);
        for (uint32_t i = 0; i < n; ++i) {
            auto* entry = static_cast<CStringArrayObject*>(ar.ReadObject(RUNTIME_CLASS(CStringArrayObject)));
            if (!entry) continue;
            m_lstPassConditions.AddTail(entry);
            // An entry is read as kind, value and condition: shorter ones are filled with "".
            while (entry->m_texts.GetSize() < 3) entry->m_texts.Add(CString());
        }
    }
    if (v < 13) SetColor3(0.8f, 0.0f, 0.0f);
    if (auto* document = RecordDocument(ar)) m_pDocument = document;
}
