// The palletizing station's record, settings-file defaults, parameter list, property sheet,
// context menu and drawing.
#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/GLPalletizingStation.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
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

void CGLPalletizingStation::Serialize(CArchive& ar) {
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

void CGLPalletizingStation::SerializeCurrent(CArchive& ar) {
    if (ar.IsStoring()) {
        m_nDataVersion = kDataVersion;
        ar << int32_t(m_nDataVersion) << m_fStationSpeed;
        ar.WriteObject(m_pInputSection);
        ar.WriteObject(m_pOutputSection);
        ar << int32_t(m_nPalletizeCount) << int32_t(m_nPlacedCount);
        ar << int32_t(m_nInputRotation) << m_fInputRotationAngle;
        ar << int32_t(m_nStationValue2) << int32_t(m_nStationValue1);
        ar << int32_t(m_nBeltKind) << int32_t(m_nStationValue3);
        ar << int32_t(m_bTimeout) << m_fTimeout;
        m_TimeoutTimer.Serialize(ar);
        ar << int32_t(m_nLastGoodsMode);
        return;
    }
    const int v = ReadRecordInt(ar);
    m_nDataVersion = v;
    m_fStationSpeed = ReadRecordFloat(ar);
    RecordSection(ar, m_pInputSection);
    RecordSection(ar, m_pOutputSection);
    if (v < 4) m_nForm = ReadRecordInt(ar);
    m_nPalletizeCount = ReadRecordInt(ar);
    m_nPlacedCount = ReadRecordInt(ar);
    if (v >= 2) {
        m_nInputRotation = ReadRecordInt(ar);
        m_fInputRotationAngle = ReadRecordFloat(ar);
    }
    if (v >= 3) {
        m_nStationValue2 = ReadRecordInt(ar);
        m_nStationValue1 = ReadRecordInt(ar);
    }
    if (v >= 5) {
        m_nBeltKind = ReadRecordInt(ar);
        m_nStationValue3 = ReadRecordInt(ar);
    }
    if (v >= 6) {
        m_bTimeout = ReadRecordInt(ar);
        m_fTimeout = ReadRecordFloat(ar);
        m_TimeoutTimer.Serialize(ar);
    }
    if (v >= 7) m_nLastGoodsMode = ReadRecordInt(ar);
    m_nDataVersion = kDataVersion;
}

// Older files: the station's own fields first, the element's legacy record last.
void CGLPalletizingStation::SerializeLegacy(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_fStationSpeed;
        ar.WriteObject(m_pInputSection);
        ar.WriteObject(m_pOutputSection);
        ar << int32_t(0) << int32_t(m_nPalletizeCount) << int32_t(m_nPlacedCount);
    } else {
        Init();
        if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
        m_fStationSpeed = ReadRecordFloat(ar);
        RecordSection(ar, m_pInputSection);
        RecordSection(ar, m_pOutputSection);
        ReadRecordInt(ar);
        m_nPalletizeCount = ReadRecordInt(ar);
        m_nPlacedCount = ReadRecordInt(ar);
    }
    CGLElement::Serialize(ar);
}

// ---- Settings-file defaults and parameters -------------------------------------------------------

void CGLPalletizingStation::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kDefaultsSection, path); });
}

void CGLPalletizingStation::WriteDefaultParameters(const char* section, const char* file) {
    SyncKeys({section, file, true});
}

void CGLPalletizingStation::ReadDefaultParameters(const char* section, const char* file) {
    SyncKeys({section, file, false});
}

void CGLPalletizingStation::SyncKeys(const ProfileTarget& t) {
    m_conveyor.SyncBodyKeys(t, &m_nBeltKind);
    ProfileSyncInt(t, "DePalletCount", this, &CGLPalletizingStation::GetPalletizeCount,
                   &CGLPalletizingStation::SetPalletizeCount);
}

double CGLPalletizingStation::ParseFloat(CString text) { return ParseProfileNumber(text.c_str()); }

CString CGLPalletizingStation::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLPalletizingStation::BuildParameterList(CPtrList* list) {
    using C = CGLPalletizingStation;
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "Arrow", &C::GetArrowFlag, &CGLElement::SetDisplayFlag2);
    AddSpeedParameter(list, "Speed", &C::GetCurrentSpeed, &C::ChangeSpeed);
    AddIntParameter(list, "DePalletCount", &C::GetPalletizeCount, &C::SetPalletizeCount);
    AddBoolParameter(list, "InputRotation", &C::GetInputRotation, &C::SetInputRotationFlag);
    AddFloatParameter(list, "InputRotationAngle", &C::GetInputRotationAngle, &C::SetInputRotationAngle);
}

// ---- Menu and sheet ------------------------------------------------------------------------------

void CGLPalletizingStation::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup);
}

int CGLPalletizingStation::EditProperties() {
    WakeUp();
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("Palletizing Station");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("Palletizing Station", "OK");
    b.ShowSwitch();
    AddLeadingSheetRows(b);
    b.SetDimension1(0, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(0, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(0, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(0, "IDS_COLOR");
    b.SetColor2(0, "IDS_COLOR2");
    b.SetFormCheck2(0, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(0, "IDS_ARROW", &m_bDisplayFlag2);
    b.SetParameter1(0, "IDS_PALLETIZE_NO", &m_nPalletizeCount);
    b.SetSelect1With3(&m_nInputRotation, 0, "IDS_ROTATION_AT_INPUT", 0, "IDS_NO_ROTATION", 0,
                      "IDS_90_CLOCK_ROTATION", 0, "IDS_90_ANTICLOCK_ROTATION");
    b.SetSelect2With3(&m_nLastGoodsMode, 0, "IDS_LAST_GOODS_BATCH", 0, "IDS_HARAIDASANAI", 0, "IDS_HARAIDASU", 0,
                      "IDS_AFTER_HARAIDASU_TRANSFER_INFO");
    b.SetCheckParameter1(0, "IDS_TIMEOUT", &m_bTimeout, &m_fTimeout, 3);
    AddRowsAfterTimeout(b);
    CStationConveyor::AddFormLists(b, &m_nForm, &m_nBeltKind);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLPalletizingStation::ApplyProperties() {
    WakeUp();
    m_fInputRotationAngle = m_nInputRotation == 1 ? -90.0f : m_nInputRotation == 2 ? 90.0f : 0.0f;
    if (m_bTimeout) m_TimeoutTimer.SetLimit(m_fTimeout);
    else m_TimeoutTimer.ClearLimit();
    m_bModified = 1;
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLPalletizingStation::Draw(DrawingView* view, int drawFlag, int solid) {
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    DrawStation(view, drawFlag, solid);
    glPopMatrix();
}

void CGLPalletizingStation::DrawStation(DrawingView* view, int drawFlag, int solid) {
    int drawChildren = 1, drawBody = 1;
    DrawViaContainer(this, view, drawFlag, solid, &drawChildren, &drawBody);
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        m_conveyor.RecordScreenPoints(view);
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
