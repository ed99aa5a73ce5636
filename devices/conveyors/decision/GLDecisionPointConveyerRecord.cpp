// The decision-point conveyor's model-file record: the element base record (whose first and third
// child lists carry the main line and the first branch), then the class record, version 16; older
// versions are read with the fields they had. Files without the version header hold an older
// layout that comes before the element base record.
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

// The two layouts place the element base record differently, and the legacy routine reads or
// writes it itself. Falling through after it would run the base record a second time, hence the
// early return.
void CGLDecisionPointConveyer::Serialize(CArchive& ar) {
    WakeUp();
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacyRecord(ar);
        return;
    }
    CGLElement::Serialize(ar);
    SerializeRecord(ar);
}

void CGLDecisionPointConveyer::SerializeRecord(CArchive& ar) {
    const bool storing = ar.IsStoring();
    // When storing, v goes out as the current version; when loading, it is overwritten with the
    // file's version and steers the tests below. "storing || v >= n" therefore writes a field
    // always and reads it only from records that hold it. Fields must keep this order, and a new
    // one needs a higher version and its own test.
    int v = kDecisionVersion;
    RecordInt(ar, v);
    if (!storing) m_nDecisionVersion = kDecisionVersion;
    if (!storing && v < 7) {
        RecordFloat(ar, m_fSpeed);
        const int form = ReadRecordInt(ar);
        // The old form number mixed shape and belt: 0 to 3 stay the form, while 5 becomes form 0
        // with belt kind 2. Other values are consumed but leave both members alone.
        if (form >= 0 && form <= 3) {
            m_nForm = form;
        } else if (form == 4 || form == 5) {
            m_nForm = 0;
            m_nBeltKind = form - 3;  // chain, rollers
        }
    }
    RecordString(ar, m_strBarcode);
    RecordFloat(ar, m_fBranchLength);
    // The width comes from the base record, already read by now. With a width of 0.6, a stored
    // length of 2.0 becomes 1.7.
    if (!storing && v < 2) m_fBranchLength -= m_fWidth / 2.0f;
    RecordInt(ar, m_bLegs);
    RecordInt(ar, m_nStationNumber);
    RecordInt(ar, m_bBarcodeRegex);
    RecordString(ar, m_strBranchDestination);
    RecordInt(ar, m_bDestinationRegex);
    RecordInt(ar, m_bRotateBranchElementBox);
    if (!storing && v < 7) m_bBranchRotation = m_bRotateBranchElementBox;
    RecordFloat(ar, m_fBranchSetupTime);
    // A positive setup time in an old record switches the delay on; m_fFloatMember is the limit
    // that MoveMainLineLoad compares the delay timer with.
    if (!storing && v < 7 && m_fBranchSetupTime > 0.0f) {
        m_bDelay = 1;
        m_fFloatMember = m_fBranchSetupTime;
    }
    if (storing || v >= 2) RecordFloat(ar, m_fBranchAngle);
    else m_fBranchAngle = 90.0f;
    if (storing || v >= 3) {
        RecordInt(ar, m_nInputRotation);
        RecordFloat(ar, m_fInputRotationAngle);
    }
    if (storing || v >= 4) RecordFloat(ar, m_fBranchJoinOffset);
    else m_fBranchJoinOffset = ComputeBranchJoinOffset();
    if (storing || v >= 5) RecordInt(ar, m_nBranchFlag);
    if (storing || v >= 6) RecordInt(ar, m_nBunkiKan);
    if (storing || v >= 7) {
        RecordInt(ar, m_nBeltKind);
        RecordInt(ar, m_nSectionForm);
        RecordFloat(ar, m_fDelayTimer);
        RecordInt(ar, m_bDelay);
        RecordInt(ar, m_nSectionCapacity);
        RecordInt(ar, m_bSectionMode);
        RecordFloat(ar, m_fGap);
        RecordInt(ar, m_bBranchRotation);
        RecordFloat(ar, m_fBranchRotationAngle);
    }
    // Records before version 7 get the flag set; a version 7 record leaves it as it was.
    if (storing || v >= 8) RecordInt(ar, m_nJoinOffsetFlag);
    else if (v < 7) m_nJoinOffsetFlag = 1;
    if (!storing && m_nJoinOffsetFlag) m_fJoinOffsetCopy = m_fBranchJoinOffset;
    if (storing || v >= 9) {
        RecordInt(ar, m_bRatioMode);
        RecordFloat(ar, m_fMainLineRatio);
        RecordFloat(ar, m_fSubLineRatio);
        RecordFloat(ar, m_fSubLine2Ratio);
    }
    if (storing || v >= 10) {
        if (!storing) m_listSubLine2Loads.RemoveAll();
        SerializeObList(ar, m_listSubLine2Loads, RUNTIME_CLASS(CGLElement));
    }
    if (storing || v >= 11) {
        RecordInt(ar, m_nBranchEndBitFrom);
        RecordInt(ar, m_nBranchEndBitTo);
        // The text is rebuilt from the two numbers, so 3 and 5 give "3-5". If either is 0 or less,
        // the text stays unchanged.
        if (!storing && m_nBranchEndBitFrom > 0 && m_nBranchEndBitTo > 0)
            m_strBranchEndBits = FormatString("%d-%d", m_nBranchEndBitFrom, m_nBranchEndBitTo);
    }
    if (storing || v >= 12) {
        RecordInt(ar, m_nStationNumber2);
        RecordInt(ar, m_nBranchCondition);
    }
    if (storing || v >= 15) {
        RecordFloat(ar, m_fStartLength);
        RecordFloat(ar, m_fEndLength);
    } else {
        // Older records have no branch position, so it falls in the middle: a 4.0 long line gets
        // 2.0 on each side.
        m_fStartLength = m_fEndLength = m_fLength / 2.0f;
    }
    if (storing || v >= 16) RecordFloat(ar, m_fBranchLength2);
    if (storing) return;

    if (v < 14) m_bOldOrigin = 1;
    // With branch rotation on, the angle just read is replaced by 90 degrees, whatever the
    // record's version.
    if (m_bBranchRotation) m_fBranchRotationAngle = 90.0f;
    if (CKorvexDoc* document = RecordDocument(ar)) m_pDocument = document;
    // This list belongs to the class record, not the base record, so its loads get their parent
    // here.
    for (CObject* o : m_listSubLine2Loads) static_cast<CGLElement*>(o)->SetParent(this);
    m_fEntrySpace = m_fLength / 2.0f;
}

void CGLDecisionPointConveyer::SerializeLegacyRecord(CArchive& ar) {
    const bool storing = ar.IsStoring();
    unsigned schema = 4;
    if (!storing) {
        // A legacy record lacks many of today's fields, so loading starts from the defaults. An
        // unknown schema (~0u) counts as 4, the fullest layout, which is also the one written.
        CGLDecisionPointConveyer::Init();
        schema = ar.GetObjectSchema();
        if (schema == ~0u) schema = 4;
    }
    int unused = 0;
    RecordInt(ar, unused);
    RecordInt(ar, m_nConveyerForm);
    RecordString(ar, m_strBarcode);
    RecordFloat(ar, m_fBranchLength);
    RecordInt(ar, m_bLegs);
    RecordInt(ar, m_nStationNumber);
    RecordInt(ar, m_bBarcodeRegex);
    if (schema >= 3) {
        RecordString(ar, m_strBranchDestination);
        RecordInt(ar, m_bDestinationRegex);
    }
    if (schema >= 4) {
        RecordInt(ar, m_bRotateBranchElementBox);
        RecordFloat(ar, m_fBranchSetupTime);
    }
    CGLElement::Serialize(ar);
    // The length arrives with the base record, so this has to follow it.
    if (!storing) m_fEntrySpace = m_fLength / 2.0f;
}
