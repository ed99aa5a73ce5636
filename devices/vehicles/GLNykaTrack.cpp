/*
 * Implements a passive truck that is placed from the device menu, drawn, edited and saved, but
 * does nothing during a run beyond the base step. Construction sets built-in values first and then
 * lays the settings file's defaults over them. The body is held as shape factors, and the property
 * sheet works on copies in metres: EditProperties fills the copies and ApplyProperties turns them
 * back. Reading and writing the defaults share one list of keys.
 */
#include "devices/vehicles/GLNykaTrack.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/TruckBody.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// The schema number here is separate from the version that Serialize writes into the record;
// changes to the record's layout are told apart by the latter.
KX_IMPLEMENT_SERIAL(CGLNykaTrack, CGLElement, 1)

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/vehicles/TruckSheetStrings.inc"
};
// Registers the sheet's strings during static initialization, before a sheet can be opened. The
// division gives the number of entries, so the table can grow without a count to maintain.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Device menu: the arrival truck at the click.
const AddDeviceOperation kAddArrivalTruck(33261, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLNykaTrack(p.x, p.y, p.z, p.name, p.number, p.document);
});

}  // namespace

// The qualified call states what happens anyway: during construction a derived class's Init is not
// reached, so such a class must call its own.
CGLNykaTrack::CGLNykaTrack() { CGLNykaTrack::Init(); }

CGLNykaTrack::CGLNykaTrack(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLNykaTrack::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    SetBarcode("barcode001");
}

CGLNykaTrack::~CGLNykaTrack() {
    // While the document closes, the parent is not touched, so it does not matter which of the two
    // is destroyed first.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLNykaTrack::Init() {
    SetDimensions(2.0f, 1.0f, 0.1f);
    m_fColor1R = 0.1f, m_fColor1G = 0.8f, m_fColor1B = 0.8f;
    m_fColor2R = 0.2f, m_fColor2G = 0.2f, m_fColor2B = 0.2f;
    m_fColor3R = 0.4f, m_fColor3G = 0.5f, m_fColor3B = 0.8f;
    m_nTrackVersion = 3;
    m_fReserved = 1.0f;
    // Runs after the built-in values because it may overwrite them with the saved defaults.
    // Holding Ctrl while a truck is created skips this and keeps the built-in ones.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
    return 0;
}

BOOL CGLNykaTrack::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    const BOOL stepped = CGLElement::UpdateStep(dt, logFlag, source);
    FallAsleep();
    return stepped;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLNykaTrack::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // Storing uses the newest layout even if the truck was read from an older record.
        m_nTrackVersion = 3;
        ar << int32_t(m_nTrackVersion) << m_fReserved;
        return;
    }
    int32_t version = 0;
    ar >> version;
    // Records before version 2 carry six integers that are no longer used; they are read and
    // dropped to keep the archive in step. Version 1 thus skips six integers, version 2 has
    // nothing more, and version 3 adds one float. Older records leave m_fReserved as it was.
    if (version < 2)
        for (int i = 0; i < 6; ++i) {
            int32_t obsolete = 0;
            ar >> obsolete;
        }
    if (version >= 3) ar >> m_fReserved;
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLNykaTrack::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveFormParameter(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter2(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
}

void CGLNykaTrack::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLNykaTrack;
    AddCommonParameters(list);
    // Entries are matched by name, so the spelling "Dimention" must stay as it is. The common
    // group is taken out and a new one put in its place, whose length, height and width are in
    // metres while the scale is a plain factor.
    for (const char* name : {"Dimention", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddScaleParameter(dimension, "Scale", &CGLElement::GetUniformScale, &CGLElement::SetUniformScale);
    AddLengthParameter(dimension, "Length", &C::GetDisplayLength, &C::SetDisplayLength);
    AddLengthParameter(dimension, "Height", &C::GetDisplayHeight, &C::SetDisplayHeight);
    AddLengthParameter(dimension, "Width", &C::GetDisplayWidth, &C::SetDisplayWidth);
}

// ---- Defaults ------------------------------------------------------------------------------------

double CGLNykaTrack::ParseFloat(CString text) { return ParseProfileNumber(text); }

CString CGLNykaTrack::FormatFloat(float value) { return FormatProfileFloat(value); }

// Both directions end in SyncDefaultKeys: one callback passes a target marked for writing, the
// other one marked for reading.
void CGLNykaTrack::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kIniSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kIniSection, path); });
}

// A key added here is both saved and loaded. The sizes go through GetLength and its like, so the
// settings file holds shape factors, not the sheet's metres.
void CGLNykaTrack::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncFloat(t, "Length", this, &CGLNykaTrack::GetLength, &CGLNykaTrack::SetLength);
    ProfileSyncFloat(t, "Height", this, &CGLNykaTrack::GetHeight, &CGLNykaTrack::SetHeight);
    ProfileSyncFloat(t, "Width", this, &CGLNykaTrack::GetWidth, &CGLNykaTrack::SetWidth);
    ProfileSyncFloat(t, "Scale", this, &CGLNykaTrack::GetUniformScale, &CGLNykaTrack::SetUniformScale);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
}

void CGLNykaTrack::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLNykaTrack::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing, menu and sheet ---------------------------------------------------------------------

void CGLNykaTrack::Draw(DrawingView* view, int showAll, int solid) {
    // The matrix is popped whether or not the body is drawn, which relies on the prologue having
    // pushed it in both cases.
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) DrawTruckBody(this, solid);
    glPopMatrix();
}

void CGLNykaTrack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kArrivalTruckPopup);
}

int CGLNykaTrack::EditProperties() {
    return OpenElementSheet(this, "Track Parameters", "Track", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11539, "IDS_SCALE", &m_fUniformScale, 0, 0);
        // The metres are refreshed before their addresses are bound, or the sheet would open with
        // the values of its last use. Scale and visibility are bound to the members themselves and
        // need no conversion later.
        m_fDispLength = GetDisplayLength();
        m_fDispHeight = GetDisplayHeight();
        m_fDispWidth = GetDisplayWidth();
        b.SetDimension2(11448, "IDS_LENGTH", &m_fDispLength, 1, 0);
        b.SetDimension3(11449, "IDS_HEIGHT", &m_fDispHeight, 1, 0);
        b.SetDimension4(11450, "IDS_WIDTH", &m_fDispWidth, 1, 0);
        b.SetColor1(183, "IDS_COLOR_RACK");
        b.SetColor2(184, "IDS_COLOR_UNDERSTRUCTER");
        b.SetColor3(123, "IDS_COLOR_DRIVERSCAB");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

// Turns the sheet's metres back into shape factors: a length of 5.36 is divided by 2.68 and stored
// as 2.0.
int CGLNykaTrack::ApplyProperties() {
    SetDisplayLength(m_fDispLength);
    SetDisplayHeight(m_fDispHeight);
    SetDisplayWidth(m_fDispWidth);
    // Written as a negation so that a NaN, which fails every comparison, is also replaced by 1.
    if (!(m_fReserved >= 1.0f)) m_fReserved = 1.0f;
    return 1;
}
