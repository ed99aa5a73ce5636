/*
 * Gives the decision-point conveyor its Cross form: the constructor fixes the form, Init sets the
 * second branch's rules and then loads the form's defaults, and serialization appends those rules,
 * under a version number of their own, to the base class's record.
 */
#include "devices/conveyors/decision/GLDecisionPointConveyer3.h"

#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLDecisionPointConveyer3, CGLDecisionPointConveyer, VERSIONABLE_SCHEMA | 6)

CGLDecisionPointConveyer3::CGLDecisionPointConveyer3() {
    // Must come before Init, which loads the defaults from the settings section that this form
    // selects.
    m_nRightLeft = kFormCross;
    CGLDecisionPointConveyer3::Init();
}

int CGLDecisionPointConveyer3::Init() {
    WakeUp();
    m_nCrossVersion = kCrossVersion;
    m_strBarcode2 = "barcode000";
    m_bBarcode2Regex = 0;
    m_strBranchDestination2.Empty();
    m_bDestination2Regex = 0;
    m_nBunkiKan = 3;  // the Cross form's "ignore"
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

bool CGLDecisionPointConveyer3::GetEntryInfo(int* a, int* b) {
    *a = 0;
    *b = 2;
    return true;
}

void CGLDecisionPointConveyer3::Serialize(CArchive& ar) {
    CGLDecisionPointConveyer::Serialize(ar);
    if (UsesCurrentRecordLayout(ar)) SerializeCrossRecord(ar);
}

void CGLDecisionPointConveyer3::SerializeCrossRecord(CArchive& ar) {
    const bool storing = ar.IsStoring();
    // Stored as the current version; on loading, the record's own version replaces it and steers
    // the reads below.
    int v = kCrossVersion;
    RecordInt(ar, v);
    m_nCrossVersion = kCrossVersion;
    RecordString(ar, m_strBarcode2);
    RecordInt(ar, m_bBarcode2Regex);
    RecordString(ar, m_strBranchDestination2);
    RecordInt(ar, m_bDestination2Regex);
    if (storing) return;
    // Older versions held an element reference that nothing uses any more, and before that the
    // second branch's loads.
    if (v < 3) ar.ReadObject(nullptr);
    // A version 1 record meets both conditions, so the object reference is read before this list.
    if (v < 2) {
        m_listSubLine2Loads.RemoveAll();
        SerializeObList(ar, m_listSubLine2Loads, RUNTIME_CLASS(CGLElement));
        for (CObject* o : m_listSubLine2Loads) static_cast<CGLElement*>(o)->SetParent(this);
    }
}
