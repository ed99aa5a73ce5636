// The depalletizing station's record, settings-file defaults, parameter list, property sheet,
// context menu and drawing.
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/CountedMessageList.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/DepalLogicDlg.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

template <class T>
void RecordSection(CArchive& ar, T*& section) {
    if (ar.IsStoring()) {
        ar.WriteObject(section);
        return;
    }
    CObject* read = ar.ReadObject(RUNTIME_CLASS(CGLElement));
    section = DynamicDownCast<T>(read);
}

}  // namespace

void CGLDePalletizingStation::Serialize(CArchive& ar) {
    WakeUp();
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacy(ar);
        return;
    }
    CGLElement::Serialize(ar);
    SerializeCurrent(ar);
    if (!ar.IsStoring())
        if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
}

// The index of a position in a list (0 without a list, -1 when not found), then the list itself
// (an empty one without a list). Read lists are the station's own containers.
void CGLDePalletizingStation::SerializeCursor(CArchive& ar, CObList*& list, std::unique_ptr<CObList>& owned,
                                              POSITION& pos) {
    if (ar.IsStoring()) {
        int index = 0;
        if (list) {
            index = -1;
            int i = 0;
            for (POSITION p = list->GetHeadPosition(); p; ++i) {
                if (p == pos) {
                    index = i;
                    break;
                }
                list->GetNext(p);
            }
        }
        ar << int32_t(index);
        CObList empty;
        SerializeObList(ar, list ? *list : empty);
        return;
    }
    const int index = ReadRecordInt(ar);
    auto read = std::make_unique<CObList>();
    SerializeObList(ar, *read);
    pos = index >= 0 ? read->FindIndex(index) : nullptr;
    owned = std::move(read);
    list = owned.get();
}

void CGLDePalletizingStation::SerializeCurrent(CArchive& ar) {
    if (ar.IsStoring()) {
        m_nDataVersion = kDataVersion;
        ar << int32_t(m_nDataVersion) << m_fStationSpeed;
        ar.WriteObject(m_pInputSection);
        ar.WriteObject(m_pOutputSection);
        ar << int32_t(m_nDePalletCount) << int32_t(m_nDePalletCounter);
        SerializeCountedMessages(ar, m_lstReportEvents, NullMessage::Refused);
        SerializeCountedMessages(ar, m_lstSecondEvents, NullMessage::Refused);
        ar << int32_t(m_nInputRotation) << m_fInputRotationAngle;
        SerializeObList(ar, m_PatternList);
        ar.WriteObject(m_pCurrentPattern);
        ar << m_strReturnDestination;
        SerializeCursor(ar, m_pPatternLines, m_ownLines, m_posPatternLine);
        SerializeCursor(ar, m_pPatternCases, m_ownCases, m_posPatternCase);
        ar << int32_t(m_nPatternLineTotal) << int32_t(m_nGroupNo) << int32_t(m_nBeltKind) << int32_t(m_nStationValue3)
           << int32_t(m_nLastMarkMode) << int32_t(m_bCountFromPallet) << int32_t(m_nInheritFlags);
        return;
    }
    const int v = ReadRecordInt(ar);
    m_nDataVersion = v;
    m_fStationSpeed = ReadRecordFloat(ar);
    RecordSection(ar, m_pInputSection);
    RecordSection(ar, m_pOutputSection);
    if (v < 5) m_nForm = ReadRecordInt(ar);
    m_nDePalletCount = ReadRecordInt(ar);
    m_nDePalletCounter = ReadRecordInt(ar);
    DeleteSubscriptions();
    SerializeCountedMessages(ar, m_lstReportEvents, NullMessage::Refused);
    SerializeCountedMessages(ar, m_lstSecondEvents, NullMessage::Refused);
    if (v >= 2) {
        m_nInputRotation = ReadRecordInt(ar);
        m_fInputRotationAngle = ReadRecordFloat(ar);
    }
    if (v >= 3) {
        while (!m_PatternList.IsEmpty()) delete m_PatternList.RemoveHead();
        SerializeOwnedObList(ar, m_PatternList, RUNTIME_CLASS(CPickingPattern));
        delete m_pCurrentPattern;
        m_pCurrentPattern = DynamicDownCast<CPickingPattern>(ar.ReadObject(RUNTIME_CLASS(CPickingPattern)));
        ar >> m_strReturnDestination;
        ClearPatternCursor();
        SerializeCursor(ar, m_pPatternLines, m_ownLines, m_posPatternLine);
        SerializeCursor(ar, m_pPatternCases, m_ownCases, m_posPatternCase);
        // The current line is the one before the line cursor.
        m_pPatternLine = nullptr;
        if (m_pPatternLines && !m_pPatternLines->IsEmpty()) {
            POSITION at = m_posPatternLine ? m_posPatternLine : m_pPatternLines->GetTailPosition();
            if (m_posPatternLine) m_pPatternLines->GetPrev(at);
            if (at) m_pPatternLine = DynamicDownCast<CPatternLine>(m_pPatternLines->GetAt(at));
        }
        m_nPatternLineTotal = ReadRecordInt(ar);
    }
    if (v >= 4) m_nGroupNo = ReadRecordInt(ar);
    if (v >= 6) {
        m_nBeltKind = ReadRecordInt(ar);
        m_nStationValue3 = ReadRecordInt(ar);
    }
    if (v >= 7) m_nLastMarkMode = ReadRecordInt(ar);
    if (v >= 8) m_bCountFromPallet = ReadRecordInt(ar);
    m_nInheritFlags = v >= 9 ? ReadRecordInt(ar) : 0;
}

// Older files: the station's own fields first, the element's legacy record last; the subscription
// lists only from schema 2 on.
void CGLDePalletizingStation::SerializeLegacy(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_fStationSpeed;
        ar.WriteObject(m_pInputSection);
        ar.WriteObject(m_pOutputSection);
        ar << int32_t(0) << int32_t(m_nDePalletCount) << int32_t(m_nDePalletCounter);
        SerializeCountedMessages(ar, m_lstReportEvents, NullMessage::Refused);
        SerializeCountedMessages(ar, m_lstSecondEvents, NullMessage::Refused);
    } else {
        Init();
        if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
        const unsigned schema = ar.GetObjectSchema();
        m_fStationSpeed = ReadRecordFloat(ar);
        RecordSection(ar, m_pInputSection);
        RecordSection(ar, m_pOutputSection);
        ReadRecordInt(ar);
        m_nDePalletCount = ReadRecordInt(ar);
        m_nDePalletCounter = ReadRecordInt(ar);
        if (schema > 1) {
            DeleteSubscriptions();
            SerializeCountedMessages(ar, m_lstReportEvents, NullMessage::Refused);
            SerializeCountedMessages(ar, m_lstSecondEvents, NullMessage::Refused);
        }
    }
    CGLElement::Serialize(ar);
}

// ---- Settings-file defaults and parameters -------------------------------------------------------

void CGLDePalletizingStation::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kDefaultsSection, path); });
}

void CGLDePalletizingStation::WriteDefaultParameters(const char* section, const char* file) {
    SyncKeys({section, file, true});
}

void CGLDePalletizingStation::ReadDefaultParameters(const char* section, const char* file) {
    SyncKeys({section, file, false});
}

void CGLDePalletizingStation::SyncKeys(const ProfileTarget& t) {
    m_conveyor.SyncBodyKeys(t, &m_nBeltKind);
    ProfileSyncInt(t, "DePalletCount", this, &CGLDePalletizingStation::GetDePalletCount,
                   &CGLDePalletizingStation::SetDePalletCount);
}

double CGLDePalletizingStation::ParseFloat(CString text) { return ParseProfileNumber(text.c_str()); }

CString CGLDePalletizingStation::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLDePalletizingStation::BuildParameterList(CPtrList* list) {
    using C = CGLDePalletizingStation;
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "Arrow", &C::GetArrowFlag, &CGLElement::SetDisplayFlag2);
    AddIntParameter(list, "GroupNo", &C::GetGroupNo, &C::SetGroupNo);
    AddIntParameter(list, "DePalletCount", &C::GetDePalletCount, &C::SetDePalletCount);
    AddBoolParameter(list, "InputRotation", &C::GetInputRotation, &C::SetInputRotationFlag);
}

// ---- Menu and sheet ------------------------------------------------------------------------------

void CGLDePalletizingStation::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup);
}

int CGLDePalletizingStation::EditProperties() {
    WakeUp();
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("De-Palletizing Station");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("DePallet Station", "OK");
    b.ShowSwitch();
    CGeneralDialogPage1& general = m_pPropertySheet->m_generalPage;
    general.m_bGroupNoShown = 1;
    general.m_fGroupNo = float(m_nGroupNo);
    general.m_strGroupNoLabel = "IDS_GROUP_NO";
    b.SetDimension1(0, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(0, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(0, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(0, "IDS_COLOR");
    b.SetColor2(0, "IDS_COLOR2");
    b.SetFormCheck2(0, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(0, "IDS_ARROW", &m_bDisplayFlag2);
    b.SetParameter1(0, "IDS_DEPAL_NO", &m_nDePalletCount);
    b.SetSelect1With3(&m_nInputRotation, 0, "IDS_ROTATION_AT_INPUT", 0, "IDS_NO_ROTATION", 0,
                      "IDS_90_CLOCK_ROTATION", 0, "IDS_90_ANTICLOCK_ROTATION");
    b.SetForm1(&m_nForm);
    b.AddForm1Item1(0, "IDS_NORMAL");
    b.AddForm1Item2(0, "IDS_SIMPLE");
    b.AddForm1Item3(0, "IDS_PLANE");
    b.SetForm2(&m_nBeltKind);
    b.AddForm2Item1(0, "IDS_BELT");
    b.AddForm2Item2(0, "IDS_CHAIN_CONVEYER");
    b.AddForm2Item3(0, "IDS_ROLLER_CONVEYER");
    AddOwnSheetRows(b);
    auto* logic = new CDepalLogicDlg;
    logic->SetInheritFlags(m_nInheritFlags);
    logic->SetLastMarkMode(m_nLastMarkMode);
    logic->SetCountFromPallet(m_bCountFromPallet);
    m_pPropertySheet->AddPage(logic);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLDePalletizingStation::ApplyProperties() {
    WakeUp();
    if (m_pPropertySheet) m_nGroupNo = int(m_pPropertySheet->m_generalPage.m_fGroupNo);
    SetInputRotation(m_nInputRotation);
    m_bModified = 1;
    if (CDepalLogicDlg* logic = FindSheetPage<CDepalLogicDlg>(m_pPropertySheet)) {
        m_bCountFromPallet = logic->GetCountFromPallet();
        m_nInheritFlags = logic->GetInheritFlags();
        m_nLastMarkMode = logic->GetLastMarkMode();
    }
    return 1;
}

void CGLDePalletizingStation::DestroyProperties() {
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CDepalLogicDlg), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLDePalletizingStation::Draw(DrawingView* view, int drawFlag, int solid) {
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    DrawStation(view, drawFlag, solid);
    glPopMatrix();
}

void CGLDePalletizingStation::DrawStation(DrawingView* view, int drawFlag, int solid) {
    int drawChildren = 1, drawBody = 1;
    DrawViaContainer(this, view, drawFlag, solid, &drawChildren, &drawBody);
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        RecordScreenPoints(view);
    }
    if (m_nForm == 4) return;
    glTranslatef(m_fLength / 2.0f, 0.0f, 0.0f);
    if (drawChildren) {
        glPushMatrix();
        glTranslatef(-m_fLength / 2.0f, m_fHeight + CStationConveyor::kLoadRaise, 0.0f);
        for (CObject* o : m_lstChildren) {
            glPushMatrix();
            static_cast<CGLElement*>(o)->Draw(view, drawFlag, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
    if (m_nForm == 3) return;
    if (drawBody) {
        glLoadName(GLuint(m_nNumber));
        m_conveyor.DrawBody(m_nForm, m_nBeltKind, GetDisplayFlag2() || drawFlag, solid);
    }
    if (drawChildren) {
        glPushMatrix();
        glTranslatef(-m_fLength / 2.0f, 0.0f, 0.0f);
        for (CGLElement* section : {static_cast<CGLElement*>(m_pInputSection), static_cast<CGLElement*>(m_pOutputSection)}) {
            if (!section) continue;
            glPushMatrix();
            section->Draw(view, drawFlag, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
}
