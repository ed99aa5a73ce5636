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
#include "devices/stations/PalletStationDefaults.h"
#include "devices/stations/PalletStationRecord.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// The shared routine picks one of the two callbacks, the current layout or the legacy one.
void CGLPalletizingStation::Serialize(CArchive& ar) {
    SerializePalletStation(
        *this, ar, [this](CArchive& a) { SerializeCurrent(a); }, [this](CArchive& a) { SerializeLegacy(a); });
}

// The braces fill the head by position, so this order must match the struct's fields. Both record
// layouts use it.
PalletStationHead CGLPalletizingStation::Head() {
    return {m_nDataVersion, m_fStationSpeed, m_pInputSection, m_pOutputSection, m_nPalletizeCount, m_nPlacedCount};
}

// Storing writes every field; loading reads only those that the record's version has. New fields
// must therefore go at the end, under a higher version, in the same order on both sides.
void CGLPalletizingStation::SerializeCurrent(CArchive& ar) {
    const int v = SerializePalletStationHead(ar, Head(), kDataVersion, 4, m_nForm);
    if (ar.IsStoring()) {
        ar << int32_t(m_nInputRotation) << m_fInputRotationAngle;
        ar << int32_t(m_nStationValue2) << int32_t(m_nStationValue1);
        ar << int32_t(m_nBeltKind) << int32_t(m_nStationValue3);
        ar << int32_t(m_bTimeout) << m_fTimeout;
        m_TimeoutTimer.Serialize(ar);
        ar << int32_t(m_nLastGoodsMode);
        return;
    }
    // Each block depends on the version that brought its fields. A version 3 record gives the
    // rotation and the two station values and stops there; belt kind, time-out and last-goods mode
    // keep the values they had.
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
        // The timer's own record lies between the time-out and the last-goods mode, so it has to
        // be read even when the time-out is switched off.
        m_bTimeout = ReadRecordInt(ar);
        m_fTimeout = ReadRecordFloat(ar);
        m_TimeoutTimer.Serialize(ar);
    }
    if (v >= 7) m_nLastGoodsMode = ReadRecordInt(ar);
    // Once loaded, the station counts as current, whatever version the record had.
    m_nDataVersion = kDataVersion;
}

// Older files: the station's own fields first, the element's legacy record last.
void CGLPalletizingStation::SerializeLegacy(CArchive& ar) {
    SerializeLegacyPalletStationHead(ar, *this, Head());
    CGLElement::Serialize(ar);
}

// ---- Settings-file defaults and parameters -------------------------------------------------------

void CGLPalletizingStation::SyncDefaultParameters(int write) { SyncPalletStationDefaults(*this, write); }

void CGLPalletizingStation::WriteDefaultParameters(const char* section, const char* file) {
    SyncKeys({section, file, true});
}

void CGLPalletizingStation::ReadDefaultParameters(const char* section, const char* file) {
    SyncKeys({section, file, false});
}

// Serves reading and writing alike, by the flag in the target. The belt kind is passed by address,
// while the count goes through its getter and setter.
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
    // Comes after the base class has filled the list, as there would be nothing to remove before.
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

// The two virtual hooks, AddLeadingSheetRows and AddRowsAfterTimeout, let a derived station add
// its rows at fixed places without rebuilding the sheet. Rows bind to members by address, so no
// setter runs; ApplyProperties works out what follows from the new values.
int CGLPalletizingStation::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "Palletizing Station", "Palletizing Station", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        AddLeadingSheetRows(b);
        CStationConveyor::AddBodyRows(b, {&m_fLength, &m_fHeight, &m_fWidth, &m_bVisible, &m_bDisplayFlag2},
                                      11536, "IDS_PALLETIZE_NO", &m_nPalletizeCount, &m_nInputRotation);
        // The last-goods choice has its texts by key only.
        b.SetSelect2With3(&m_nLastGoodsMode, 0, LoadUiString("IDS_LAST_GOODS_BATCH").c_str(), 0,
                          LoadUiString("IDS_HARAIDASANAI").c_str(), 0, LoadUiString("IDS_HARAIDASU").c_str(), 0,
                          LoadUiString("IDS_AFTER_HARAIDASU_TRANSFER_INFO").c_str());
        b.SetCheckParameter1(11751, "IDS_TIMEOUT", &m_bTimeout, &m_fTimeout, 3);
        AddRowsAfterTimeout(b);
        CStationConveyor::AddFormLists(b, &m_nForm, &m_nBeltKind);
    });
}

// Derived stations that override this call it first and then bring their own timers into line.
int CGLPalletizingStation::ApplyProperties() {
    WakeUp();
    // The angle follows from the rotation choice: 1 gives -90, 2 gives 90, and any other value 0.
    // An angle set earlier through the "InputRotationAngle" parameter is overwritten here.
    m_fInputRotationAngle = m_nInputRotation == 1 ? -90.0f : m_nInputRotation == 2 ? 90.0f : 0.0f;
    // Switching the time-out off removes the limit from the timer but keeps m_fTimeout, so the
    // entered time is still there when it is switched on again.
    if (m_bTimeout) m_TimeoutTimer.SetLimit(m_fTimeout);
    else m_TimeoutTimer.ClearLimit();
    // The size may have changed, so the flag asks for the reference points to be recorded anew at
    // a later draw.
    m_bModified = 1;
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLPalletizingStation::Draw(DrawingView* view, int drawFlag, int solid) {
    // The shared conveyor drawing gets the form, belt kind and both sections. Recording the screen
    // points is handed over as a callback, so DrawStation decides when it runs.
    m_conveyor.DrawStation(view, drawFlag, solid, m_nForm, m_nBeltKind, m_pInputSection, m_pOutputSection,
                           [this](DrawingView* v) { m_conveyor.RecordScreenPoints(v); });
}
