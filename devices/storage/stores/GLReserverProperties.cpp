// The lift store's sheet, parameter lists, stored defaults, menu and drawing.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/CoordinateFrame.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/storage/stores/GLReserver.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/storage/stores/ReserverSheetStrings.inc"
};
// The row count is worked out from the array, so the included table can gain or lose rows without
// a change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));
// The two transfer times have no text of their own in the tables above.
const StringTableEntry kTransferTimeStrings[] = {
    {0, "IDS_CRANETAKE_TIME", "取货时间"},
    {0, "IDS_CRANEPUT_TIME", "放货时间"},
};
// The count is a literal, so it has to change together with the rows of kTransferTimeStrings.
const StringTableRegistrar kTransferTimeStringsRegistrar(kTransferTimeStrings, 2);

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
// The lift's entry of the element context menus.
constexpr int kReserverPopup = 34;
}  // namespace

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLReserver::EditProperties() {
    // The rows receive the addresses of this element's fields, so the element must stay in place
    // for as long as the sheet uses them.
    return OpenElementSheet(this, "Reserver parameters", kTypeText, [this](CParameterSheetBuilder& b) {
        // Rows without an id have their texts by key only.
        b.SetSpeed1(0, LoadUiString("IDS_VERTICALAL_SPEED").c_str(), &m_fVerticalSpeed, kSpeedUnit);
        const struct {
            UINT id;
            const char* key;
            float* value;
        } dimensions[] = {
            {11497, "IDS_CELL_LENGTH", &m_fCellLength},     {11498, "IDS_CELL_HEIGHT", &m_fCellHeight},
            {11499, "IDS_CELL_WIDTH", &m_fCellWidth},       {0, "IDS_PLATFORM_LENGTH", &m_fPlatformLength},
            {0, "IDS_PLATFORM_HEIGHT", &m_fPlatformHeight}, {0, "IDS_PLATFORM_WIDTH", &m_fPlatformWidth},
            {0, "IDS_CRANE_HEIGHT", &m_fCraneHeight},       {11599, "IDS_RACK_1ST_LEVEL_HEIGHT", &m_fRack1stLevelHeight},
        };
        // Dimension rows are numbered from 1 in table order: the cell length is row 1 and the
        // first rack level height is row 8. Reordering the table therefore moves the rows.
        int row = 1;
        for (const auto& d : dimensions) {
            // A row with an id passes its key on unchanged, as IDS_CELL_LENGTH does with 11497. A
            // row with id 0, such as IDS_PLATFORM_LENGTH, has its text looked up here. The named
            // local keeps the characters behind c_str() alive during the call.
            const CString label = d.id ? CString(d.key) : LoadUiString(d.key);
            b.SetDimension(row++, d.id, label.c_str(), d.value, kLengthUnit, 0);
        }
        b.SetParameter5(0, LoadUiString("IDS_CRANETAKE_TIME").c_str(), &m_fTakeTime, kTimeUnit);
        b.SetParameter6(0, LoadUiString("IDS_CRANEPUT_TIME").c_str(), &m_fPutTime, kTimeUnit);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck2(11514, "IDS_PALLETS_VISIBLE", &m_bDisplayFlag2);
        b.SetSelect1(&m_nRelocationMode, 12081, "IDS_RELOCATION_MODE", 12082, "IDS_RELOCATION2", 12083,
                     "IDS_WAITUNTILEMPTY");
        // This reads m_pPropertySheet, so the sheet has to exist already when the callback runs.
        AddMotionPage(m_pPropertySheet);
    });
}

// Creates the page, binds three of its fields to the lift's members and hands it to the sheet.
// DestroyProperties later finds the page again by its runtime class, not through a stored pointer.
void CGLReserver::AddMotionPage(CGeneralDialog* sheet) {
    auto* motion = new CAccelMotionDialog;
    const CKorvexDoc* doc = GetDocument();
    // The lift block of the page: acceleration, slow length and slow time.
    const struct {
        int field;
        float* value;
        int unit;
    } rows[] = {{8, &m_fVerticalAcceleration, 0}, {10, &m_fSlowLength, kLengthUnit}, {11, &m_fSlowTime, kTimeUnit}};
    for (const auto& r : rows) {
        // Label ids run in step with field numbers, with field 6 at the base id: field 8 takes
        // base + 2, field 10 base + 4 and field 11 base + 5. Renumbering either side breaks the
        // pairing.
        const UINT label = CAccelMotionDialog::IDS_V_START_SLOW_LENGTH + UINT(r.field - 6);
        motion->GetField(r.field).Init(doc, r.value, label, "", r.unit);
        // Acceleration is the one row with unit 0, so its unit is given as text.
        if (r.unit == 0) motion->GetField(r.field).SetUnitText("m/sec^2");
    }
    sheet->AddPage(motion);
}

// Order matters here: the motion page's values are stored into the members first, because
// SetUpMotion derives the profile and the transfer speeds from them. The setters in the header
// only store a value and do not run that derivation themselves.
int CGLReserver::ApplyProperties() {
    if (m_pPropertySheet)
        if (CAccelMotionDialog* motion = FindAccelMotionPage(m_pPropertySheet)) motion->StoreFieldValues(GetDocument());
    // Slots 3 to 5 of the legacy block mirror the element's first colour; slots 0 to 2 are left as
    // they are.
    m_fLegacy[3] = m_fColor1R;
    m_fLegacy[4] = m_fColor1G;
    m_fLegacy[5] = m_fColor1B;
    SetUpMotion();
    m_bModified = 1;
    return 1;
}

void CGLReserver::DestroyProperties() {
    // The motion page is taken off while m_pPropertySheet is still set, before the base class does
    // its own teardown.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CAccelMotionDialog), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

void CGLReserver::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kReserverPopup); }

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLReserver::BuildParameterList(CPtrList* list) {
    using C = CGLReserver;
    // The base list has to be built first, since the removals below work on entries that are
    // already in it.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    // In this flat list the plain names Length, Height and Width mean the cell; the platform's
    // sizes carry a prefix to keep the names apart.
    AddLengthParameter(list, "Length", &C::GetCellLength, &C::SetCellLength);
    AddLengthParameter(list, "Height", &C::GetCellHeight, &C::SetCellHeight);
    AddLengthParameter(list, "Width", &C::GetCellWidth, &C::SetCellWidth);
    AddSpeedParameter(list, "VerticalSpeed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddSpeedParameter(list, "VerticalAcceleration", &C::GetVerticalAcceleration, &C::SetVerticalAcceleration);
    AddLengthParameter(list, "PlatformLength", &C::GetPlatformLength, &C::SetPlatformLength);
    AddLengthParameter(list, "PlatformHeight", &C::GetPlatformHeight, &C::SetPlatformHeight);
    AddLengthParameter(list, "PlatformWidth", &C::GetPlatformWidth, &C::SetPlatformWidth);
    AddLengthParameter(list, "CraneHeight", &C::GetCraneHeight, &C::SetCraneHeight);
    AddLengthParameter(list, "Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    AddTimeParameter(list, "TakeTime", &C::GetTakeTime, &C::SetTakeTime);
    AddTimeParameter(list, "PutTime", &C::GetPutTime, &C::SetPutTime);
    AddLengthParameter(list, "SlowLength", &C::GetSlowLength, &C::SetSlowLength);
    AddTimeParameter(list, "SlowTime", &C::GetSlowTime, &C::SetSlowTime);
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
}

void CGLReserver::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLReserver;
    AddCommonParameters(list);
    // "Dimention" and "Speed" are dropped only to be added again below with the lift's own
    // members, while the other four stay out. The names must match the list's spelling exactly.
    for (const char* name : {"Dimention", "Color2", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    CPtrList* dimension = AddGroupParameter(list, "Dimention")->GetMembers();
    AddLengthParameter(dimension, "Length", &C::GetCellLength, &C::SetCellLength);
    AddLengthParameter(dimension, "Height", &C::GetCellHeight, &C::SetCellHeight);
    AddLengthParameter(dimension, "Width", &C::GetCellWidth, &C::SetCellWidth);
    AddLengthParameter(dimension, "CraneHeight", &C::GetCraneHeight, &C::SetCraneHeight);
    AddLengthParameter(dimension, "Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    // The platform reuses the names Length, Height and Width, and only the group tells them apart
    // from the cell's.
    CPtrList* platform = AddGroupParameter(list, "Dimention-CranePlatform")->GetMembers();
    AddLengthParameter(platform, "Length", &C::GetPlatformLength, &C::SetPlatformLength);
    AddLengthParameter(platform, "Height", &C::GetPlatformHeight, &C::SetPlatformHeight);
    AddLengthParameter(platform, "Width", &C::GetPlatformWidth, &C::SetPlatformWidth);
    // The group is positioned by reference to Color1, which is not among the names removed above.
    CPtrList* speed = InsertGroupParameter(list, "Speed", "Color1")->GetMembers();
    AddSpeedParameter(speed, "VerticalSpeed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
}

// ---- Stored defaults ------------------------------------------------------------------------------

float CGLReserver::ParseFloat(const CString& text) { return float(std::atof(text.c_str())); }

CString CGLReserver::FormatFloat(float value) { return FormatProfileFloat(value); }

// One key list serves both directions, so a key added here is both written and read back.
// Acceleration, slow length, slow time and the two transfer times are not among the keys.
void CGLReserver::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLReserver;
    const struct {
        const char* key;
        float (C::*get)();
        void (C::*set)(float);
    } lengths[] = {
        {"RackCellLength", &C::GetCellLength, &C::SetCellLength},
        {"RackCellHeight", &C::GetCellHeight, &C::SetCellHeight},
        {"RackCellWidth", &C::GetCellWidth, &C::SetCellWidth},
    };
    for (const auto& l : lengths) ProfileSyncFloat(t, l.key, this, l.get, l.set);
    ProfileSyncPerMinute(t, "CraneSpeed", this, &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    const struct {
        const char* key;
        float (C::*get)();
        void (C::*set)(float);
    } more[] = {
        {"CranePlatformLength", &C::GetPlatformLength, &C::SetPlatformLength},
        {"CranePlatformHeight", &C::GetPlatformHeight, &C::SetPlatformHeight},
        {"CranePlatformWidth", &C::GetPlatformWidth, &C::SetPlatformWidth},
        {"CraneHeight", &C::GetCraneHeight, &C::SetCraneHeight},
        {"Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight},
    };
    for (const auto& l : more) ProfileSyncFloat(t, l.key, this, l.get, l.set);
    ProfileSyncBool(t, "PalletVisible", this, &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2, TRUE);
    ProfileSyncColor1(t, this);
}

// The third member of the target selects the direction: true writes the keys, false reads them.
void CGLReserver::WriteDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, true}); }

void CGLReserver::ReadDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, false}); }

// Both directions use kTypeText as the section, so the stored defaults belong to the element type
// and not to a single lift.
void CGLReserver::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLReserver::WorkOutMastSide() {
    m_fMastSide = 1.0f;
    // Indexes are tried in ascending order and the first track system found decides. If none is
    // found, the +1 set above stands.
    for (int i = 0; i < kCellSlots; ++i) {
        CGLElement* out = m_OutputCells[size_t(i)];
        CGLElement* in = m_InputCells[size_t(i)];
        CGLLinearTrackSystem* system = out ? TrackSystemOf(out->GetNextDevice()) : nullptr;
        bool fromInput = false;
        // The input cell is asked only when the output cell of the same index led to no system.
        // Outputs are followed to their next device, inputs back to their previous one.
        if (!system && in) {
            system = TrackSystemOf(in->GetPreviousDevice());
            fromInput = system != nullptr;
        }
        if (!system) continue;
        // The lift's position in the system's frame: x and z of one sign put the mast on the + side.
        CCoordinateFrame frame;
        frame.SetPlacement(CVect3f(system->GetX(), system->GetY(), system->GetZ()),
                           CVect3f(system->GetXRotation(), system->GetYRotation(), system->GetZRotation()));
        CVect3f at(GetX(), GetY(), GetZ());
        frame.FromParent(at);
        // Zero counts as positive. With an unrotated system at the origin, a lift at x = 2, z = -3
        // has differing signs and gets -1, which becomes +1 if an input cell found the system.
        m_fMastSide = (at.x >= 0.0) == (at.z >= 0.0) ? 1.0f : -1.0f;
        if (fromInput) m_fMastSide = -m_fMastSide;
        return;
    }
}

void CGLReserver::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // Worked out anew on each draw that passes the prologue, so a relinked or moved track
        // system shows without any notification.
        WorkOutMastSide();
        for (auto* side : {&m_InputCells, &m_OutputCells})
            for (CGLElement* cell : *side)
                if (cell) cell->Draw(view, showAll, solid);
        // Loaded after the cells, whose drawing may leave another name current, so that the
        // platform is picked as the lift.
        glLoadName(GLuint(GetElementNumber()));
        glPushMatrix();
        // This lift applies to the platform and its load only; the matrix is popped before the
        // mast, which stays at floor level.
        glTranslatef(0.0f, float(m_Motion.m_dPosition), 0.0f);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        ::DrawFloorBox(m_fPlatformWidth, m_fPlatformHeight, m_fPlatformLength, solid);
        if (m_pLoad2) {
            glPushMatrix();
            // The load rides in the platform's matrix, resting on its top face and shifted along x
            // by the transfer offset. The half turn comes after the shift, so it turns the load on
            // the spot without reversing the offset.
            glTranslatef(m_fLoadOffset, m_fPlatformHeight, 0.0f);
            glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
            m_pLoad2->Draw(view, showAll, solid);
            glPopMatrix();
            glLoadName(GLuint(GetElementNumber()));  // the mast is not picked as the load
        }
        glPopMatrix();
        glPushMatrix();
        // Puts the mast against the platform's end. With the default sizes the offset is (1.2 +
        // 0.15) / 2 = 0.675, so the mast's inner face lies at 0.675 - 0.075 = 0.6, exactly half
        // the platform length.
        glTranslatef(0.0f, 0.0f, m_fMastSide * (m_fPlatformLength + m_fMastWidth) / 2.0f);
        // The colour is set again because drawing the load may have changed it.
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        ::DrawFloorBox(m_fMastWidth, m_fCraneHeight, m_fMastWidth, solid);
        glPopMatrix();
    }
    // Stands outside the condition because it balances the push made by the prologue, whichever
    // result that returned.
    glPopMatrix();
}
