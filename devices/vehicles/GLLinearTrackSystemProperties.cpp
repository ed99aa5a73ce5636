// The shuttle warehouse's sheet and port page, parameter lists, stored defaults, menu and drawing.
#include <GL/gl.h>

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "devices/vehicles/LinearTrackSystemDialog.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/KWTLocationMasterDlg.h"

namespace {
// The table's rows come from the included .inc file, and the registrar below takes their number
// from the array's size, so rows can be added there without touching a count.
const StringTableEntry kSheetStrings[] = {
#include "devices/vehicles/LinearTrackSystemSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Unit codes handed to the sheet builder beside a value's address: lengths for the dimension rows,
// speed for the track speed, time for the shipping and dory times.
enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
// The system's entry of the element context menus ("streamer").
constexpr int kStreamerPopup = 32;
}  // namespace

// ---- Sheet -----------------------------------------------------------------------------------------

int CGLLinearTrackSystem::EditProperties() {
    const char* caption = "linear track system parameters";
    // The builder is given the addresses of the members, so these controls are bound to the
    // system's own fields. The port page added at the end works on copies instead.
    return OpenElementSheet(this, caption, "Linear Track System", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetSpeed1(11529, "IDS_SPEED", &m_fSpeed, kSpeedUnit);
        b.SetOptionCheck(11988, "IDS_AUTO_MODE", &m_bAutoMode);
        const struct {
            UINT id;
            const char* key;
            float* value;
        } dimensions[] = {
            {11497, "IDS_CELL_LENGTH", &m_fCellLength},
            {11498, "IDS_CELL_HEIGHT", &m_fCellHeight},
            {11499, "IDS_CELL_WIDTH", &m_fCellWidth},
            {11500, "IDS_RACK_SEPARATION", &m_fRackSeparation},
            {11501, "IDS_COLUMN_DIAMETER", &m_fBarDiameter},
            {11599, "IDS_RACK_1ST_LEVEL_HEIGHT", &m_fRack1stLevelHeight},
            {11600, "IDS_DORY_LENGTH", &m_fDoryLength},
            {11601, "IDS_DORY_HEIGHT", &m_fDoryHeight},
            {11602, "IDS_DORY_WIDTH", &m_fDoryWidth},
            {11603, "IDS_DORY_PLATFORM_LENGTH", &m_fDoryPlatformLength},
            {11611, "IDS_DORY_RAIL_LENGTH", &m_fRailLength},
            {11612, "IDS_DORY_RAIL_POSITION", &m_fRailPosition},
            {11615, "IDS_DORY_RAIL_LEVEL_POSITION", &m_fRailLevelPosition},
            {11613, "IDS_DORY_RAIL_BAR_HEIGHT", &m_fRailBarHeight},
            {11614, "IDS_DORY_RAIL_BAR_WIDTH", &m_fRailBarWidth},
            {11616, "IDS_DORY_RAIL_WIDTH", &m_fRailWidth},
        };
        // Rows are numbered by position in the table, not by control id:
        // IDS_DORY_RAIL_LEVEL_POSITION (11615) is row 13 and IDS_DORY_RAIL_BAR_HEIGHT (11613) row
        // 14. An entry put in the middle moves all later rows down by one.
        int row = 1;
        for (const auto& d : dimensions) b.SetDimension(row++, d.id, d.key, d.value, kLengthUnit, 0);
        b.SetColor1(11519, "IDS_RACK");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck3(11514, "IDS_PALLETS_VISIBLE", &m_bDisplayFlag2);
        b.SetParameter1(11604, "IDS_SPAN_COUNT", &m_nSpanCount);
        b.SetParameter2(11605, "IDS_SPAN_CELL_COUNT", &m_nSpanCellCount);
        b.SetParameter3(11606, "IDS_STREAMEWR_LEVEL_COUNT", &m_nLevelCount);
        b.SetParameter4(166, "IDS_BANK_STARTNUM", &m_nBankStartNumber);
        b.SetParameter5(11607, "IDS_SHIPPING_START_TIME", &m_fShippingStartTime, kTimeUnit);
        b.SetParameter6(11608, "IDS_SHIPPING_INTERVAL", &m_fShippingInterval, kTimeUnit);
        b.SetParameter7(11609, "IDS_DORY_TAKE_TIME", &m_fDoryTakeTime, kTimeUnit);
        b.SetParameter8(11610, "IDS_DORY_PUT_TIME", &m_fDoryPutTime, kTimeUnit);
        b.SetParameterText(9, 11681, "IDS_WORKING_AREA", &m_strJobArea);
        b.SetSelect1(&m_nRelocationMode, 12081, "IDS_RELOCATION_MODE", 12082, "IDS_RELOCATION2", 12083,
                     "IDS_WAITUNTILEMPTY");
        b.SetSelect2(&m_nShipOrderMode, 12348, "IDS_SHIP_ORDER", 12349, "IDS_SHIP_ORDER_BY_ARRIVED", 12350,
                     "IDS_SHIP_ORDER_BY_MESSAGE");
        b.SetSelect3With5(&m_nStoringLogic, 172, "IDS_INPUTLOGIC", 173, "IDS_BAY_LEVEL_BANK", 175, "IDS_LEVEL_BAY_BANK",
                          176, "IDS_BANK_LEVEL_BAY", 177, "IDS_RANDOM", 12351, "IDS_MINIMUM_DISTANCE");
        // The page holds copies of the port arrays, so editing it leaves the system alone until
        // ApplyProperties copies them back. A field added to the page needs a line in both loops.
        // PortHasStations counts ports from 1, the arrays from 0, hence p + 1: index 0 asks about
        // port 1.
        auto* ports = new CLinearTrackSystemDialog;
        for (int p = 0; p < kPortCount; ++p) {
            const size_t i = size_t(p);
            ports->m_nKind[i] = m_nPortKind[i];
            ports->m_nBank[i] = m_nPortBank[i];
            ports->m_nSpan[i] = m_nPortSpan[i];
            ports->m_nSide[i] = m_nPortSpanSide[i];
            ports->m_nBuffer[i] = m_nPortBuffer[i];
            ports->m_bLocked[i] = PortHasStations(p + 1);
        }
        // m_pPropertySheet must already point to the new sheet when this callback runs.
        m_pPropertySheet->AddPage(ports);
    });
}

// The order matters: the ports are copied in first, NormaliseLayout then works on the complete set
// of new values, and only its result is used to rebuild the rack. If the sheet has no port page,
// the port arrays keep their values.
int CGLLinearTrackSystem::ApplyProperties() {
    if (auto* ports = FindSheetPage<CLinearTrackSystemDialog>(m_pPropertySheet))
        for (int p = 0; p < kPortCount; ++p) {
            const size_t i = size_t(p);
            m_nPortKind[i] = ports->m_nKind[i];
            m_nPortBank[i] = ports->m_nBank[i];
            m_nPortSpan[i] = ports->m_nSpan[i];
            m_nPortSpanSide[i] = ports->m_nSide[i];
            m_nPortBuffer[i] = ports->m_nBuffer[i];
        }
    NormaliseLayout();
    // The test uses the level count as NormaliseLayout left it. The rate states are made anew only
    // when that count differs from the one they were made for; otherwise they are kept.
    if (m_nLevelCount != m_nRateLevelCount) MakeRateStates();
    RebuildRack();
    ApplyReserverMode();
    m_bModified = 1;
    return 1;
}

// May be called with no sheet open. The pages added for this class are taken out before the base
// class gets to the sheet.
void CGLLinearTrackSystem::DestroyProperties() {
    if (m_pPropertySheet) {
        RemovePageOfClass(RUNTIME_CLASS(CLinearTrackSystemDialog), m_pPropertySheet);
        for (int i = 0; i < m_pPropertySheet->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CKWTLocationMasterDlg*>(m_pPropertySheet->GetPage(i))) {
                // RemovePage only detaches the page, so the object is deleted separately. The loop
                // stops after the first hit, since removing a page shifts the indices behind it;
                // at most one such page is removed per call.
                m_pPropertySheet->RemovePage(page);
                delete page;
                break;
            }
    }
    CGLElement::DestroyProperties();
}

void CGLLinearTrackSystem::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kStreamerPopup);
}

// ---- Parameter lists -------------------------------------------------------------------------------

CString CGLLinearTrackSystem::GetReadValueSchema(int* count) {
    *count = 2;
    // The count is the number of name and type pairs, not of comma-separated fields: four fields
    // here make 2. It has to be changed together with the text.
    return "Speed,FLOAT,Power,BOOL";
}

CString CGLLinearTrackSystem::GetWriteValueSchema(int* count) {
    *count = 4;
    // Four pairs, eight fields.
    return "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER";
}

// The three checked setters store the value and at once bring the rack in line with it. The
// parameter lists use them, so a count edited there takes effect without the sheet's
// ApplyProperties.
void CGLLinearTrackSystem::SetSpanCountChecked(int v) {
    m_nSpanCount = v;
    ApplyLayoutChange();
}

void CGLLinearTrackSystem::SetSpanCellCountChecked(int v) {
    m_nSpanCellCount = v;
    ApplyLayoutChange();
}

void CGLLinearTrackSystem::SetLevelCountChecked(int v) {
    m_nLevelCount = v;
    ApplyLayoutChange();
}

// Normalising comes first so that the rack is built from the corrected values, not from the raw
// ones just stored.
void CGLLinearTrackSystem::ApplyLayoutChange() {
    NormaliseLayout();
    RebuildRack();
}

// The flat list: the base class's parameters, less the second and third colours and the form,
// followed by the system's own. With no groups to tell them apart, the names carry a prefix, such
// as DoryLength and RailLength beside the cell's plain Length.
void CGLLinearTrackSystem::BuildParameterList(CPtrList* list) {
    using C = CGLLinearTrackSystem;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    const struct {
        const char* name;
        float (C::*get)();
        void (C::*set)(float);
    } sizes[] = {
        {"Length", &C::GetCellLength, &C::SetCellLength},
        {"Height", &C::GetCellHeight, &C::SetCellHeight},
        {"Width", &C::GetCellWidth, &C::SetCellWidth},
        {"RackSeparation", &C::GetRackSeparation, &C::SetRackSeparation},
        {"BarDiameter", &C::GetBarDiameter, &C::SetBarDiameter},
        {"Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight},
    };
    for (const auto& s : sizes) AddLengthParameter(list, s.name, s.get, s.set);
    AddSpeedParameter(list, "Speed", &C::GetTrackSpeed, &C::SetTrackSpeed);
    AddBoolParameter(list, "AutoMode", &C::GetAutoMode, &C::SetAutoMode);
    const struct {
        const char* name;
        float (C::*get)();
        void (C::*set)(float);
    } lengths[] = {
        {"DoryLength", &C::GetDoryLength, &C::SetDoryLength},
        {"DoryHeight", &C::GetDoryHeight, &C::SetDoryHeight},
        {"DoryWidth", &C::GetDoryWidth, &C::SetDoryWidth},
        {"DoryPlatformLength", &C::GetDoryPlatformLength, &C::SetDoryPlatformLength},
        {"RailLength", &C::GetRailLength, &C::SetRailLength},
        {"RailBarHeight", &C::GetRailBarHeight, &C::SetRailBarHeight},
        {"RailBarWidth", &C::GetRailBarWidth, &C::SetRailBarWidth},
        {"RailWidth", &C::GetRailWidth, &C::SetRailWidth},
        {"RailPosition", &C::GetRailPosition, &C::SetRailPosition},
        {"RailLevelPosition", &C::GetRailLevelPosition, &C::SetRailLevelPosition},
    };
    for (const auto& l : lengths) AddLengthParameter(list, l.name, l.get, l.set);
    AddTimeParameter(list, "DoryTakeTime", &C::GetDoryTakeTime, &C::SetDoryTakeTime);
    AddTimeParameter(list, "DoryPutTime", &C::GetDoryPutTime, &C::SetDoryPutTime);
    // The counts go through the checked setters, because a changed count means a different rack
    // and not just a new number.
    AddIntParameter(list, "SpanCount", &C::GetSpanCount, &C::SetSpanCountChecked);
    AddIntParameter(list, "SpanCellCount", &C::GetSpanCellCount, &C::SetSpanCellCountChecked);
    AddIntParameter(list, "LevelCount", &C::GetLevelCount, &C::SetLevelCountChecked);
    AddTimeParameter(list, "ShippingStartTime", &C::GetShippingStartTime, &C::SetShippingStartTime);
    AddTimeParameter(list, "ShippingInterval", &C::GetShippingInterval, &C::SetShippingInterval);
    // Visibility of the pallets is the element's general display flag 2, the same one the sheet's
    // pallet check box is bound to and Draw tests.
    AddBoolParameter(list, "PalletsVisible", &C::GetPalletsVisible, &CGLElement::SetDisplayFlag2);
    AddStringParameter(list, "JobArea", &C::GetLocationName, &C::SetJobArea);
}

// The grouped form of the list. The group a member sits in gives it its meaning, so Length, Height
// and Width can be repeated for the cell, the dory and the rail.
void CGLLinearTrackSystem::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLLinearTrackSystem;
    AddCommonParameters(list);
    // The common entries are removed by name first. Dimention and Speed are put back below with
    // this system's own members and accessors, and would otherwise appear twice.
    for (const char* name : {"Dimention", "Color2", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "RackSeperation", &C::GetRackSeparation, &C::SetRackSeparation);
    AddLengthParameter(dimension, "BarDiameter", &C::GetBarDiameter, &C::SetBarDiameter);
    AddLengthParameter(dimension, "Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    // Each group names the one before it as its last argument: Dimention, then Dimention-RackCell,
    // Dimention-Dory and Dimention-Rail. A group that is renamed has to be renamed in the
    // following call as well.
    CPtrList* cell = InsertGroupParameter(list, "Dimention-RackCell", "Dimention")->GetMembers();
    AddLengthParameter(cell, "Length", &C::GetCellLength, &C::SetCellLength);
    AddLengthParameter(cell, "Height", &C::GetCellHeight, &C::SetCellHeight);
    AddLengthParameter(cell, "Width", &C::GetCellWidth, &C::SetCellWidth);
    CPtrList* dory = InsertGroupParameter(list, "Dimention-Dory", "Dimention-RackCell")->GetMembers();
    AddLengthParameter(dory, "Length", &C::GetDoryLength, &C::SetDoryLength);
    AddLengthParameter(dory, "Height", &C::GetDoryHeight, &C::SetDoryHeight);
    AddLengthParameter(dory, "Width", &C::GetDoryWidth, &C::SetDoryWidth);
    AddLengthParameter(dory, "PlatformLength", &C::GetDoryPlatformLength, &C::SetDoryPlatformLength);
    CPtrList* rail = InsertGroupParameter(list, "Dimention-Rail", "Dimention-Dory")->GetMembers();
    AddLengthParameter(rail, "Length", &C::GetRailLength, &C::SetRailLength);
    AddLengthParameter(rail, "Position", &C::GetRailPosition, &C::SetRailPosition);
    AddLengthParameter(rail, "LevelPosition", &C::GetRailLevelPosition, &C::SetRailLevelPosition);
    AddLengthParameter(rail, "BarHeight", &C::GetRailBarHeight, &C::SetRailBarHeight);
    AddLengthParameter(rail, "BarWidth", &C::GetRailBarWidth, &C::SetRailBarWidth);
    AddLengthParameter(rail, "Width", &C::GetRailWidth, &C::SetRailWidth);
    CPtrList* location = AddGroupParameter(list, "Location")->GetMembers();
    AddIntParameter(location, "SpanCount", &C::GetSpanCount, &C::SetSpanCountChecked);
    AddIntParameter(location, "SpanCellCount", &C::GetSpanCellCount, &C::SetSpanCellCountChecked);
    AddIntParameter(location, "LevelCount", &C::GetLevelCount, &C::SetLevelCountChecked);
    InsertSpeedParameter(list, "Speed", &C::GetTrackSpeed, &C::SetTrackSpeed, "Color1");
    AddBoolParameter(list, "AutoMode", &C::GetAutoMode, &C::SetAutoMode);
    AddBoolParameter(list, "PalletVisible", &C::GetPalletsVisible, &CGLElement::SetDisplayFlag2);
}

// While a list is loading, each checked count setter runs the layout pass with whatever the other
// counts hold at that moment. With SpanCount set before SpanCellCount, the first pass still sees
// the old cells per span. This last pass works on the complete set.
void CGLLinearTrackSystem::OnParametersLoaded() { ApplyLayoutChange(); }

// ---- Stored defaults -------------------------------------------------------------------------------

float CGLLinearTrackSystem::ParseFloat(const CString& text) { return float(std::atof(text.c_str())); }

CString CGLLinearTrackSystem::FormatFloat(float value) { return FormatProfileFloat(value); }

// One table serves both directions: the write flag in the target decides whether a key is stored
// from the getter or read into the setter. Reading and writing therefore can't drift apart in
// their keys. A renamed key no longer finds the values stored under its former name.
void CGLLinearTrackSystem::SyncDefaultKeys(bool write, const CString& section, const CString& path) {
    using C = CGLLinearTrackSystem;
    const ProfileTarget t{section, path, write};
    ProfileSyncPerMinute(t, "LinearTrackSpeed", this, &C::GetTrackSpeed, &C::SetTrackSpeed);
    ProfileSyncBool(t, "AutoMode", this, &C::GetAutoMode, &C::SetAutoMode, TRUE);
    const struct {
        const char* key;
        float (C::*get)();
        void (C::*set)(float);
    } floats[] = {
        {"RackCellLength", &C::GetCellLength, &C::SetCellLength},
        {"RackCellHeight", &C::GetCellHeight, &C::SetCellHeight},
        {"RackCellWidth", &C::GetCellWidth, &C::SetCellWidth},
        {"RackSeperation", &C::GetRackSeparation, &C::SetRackSeparation},
        {"RackBarDiameter", &C::GetBarDiameter, &C::SetBarDiameter},
        {"Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight},
        {"DoryLength", &C::GetDoryLength, &C::SetDoryLength},
        {"DoryHeight", &C::GetDoryHeight, &C::SetDoryHeight},
        {"DoryWidth", &C::GetDoryWidth, &C::SetDoryWidth},
        {"DoryPlatformLength", &C::GetDoryPlatformLength, &C::SetDoryPlatformLength},
        {"RailLength", &C::GetRailLength, &C::SetRailLength},
        {"RailPosition", &C::GetRailPosition, &C::SetRailPosition},
        {"RailLevelPosition", &C::GetRailLevelPosition, &C::SetRailLevelPosition},
        {"RailBarHeight", &C::GetRailBarHeight, &C::SetRailBarHeight},
        {"RailBarWidth", &C::GetRailBarWidth, &C::SetRailBarWidth},
        {"RailWidth", &C::GetRailWidth, &C::SetRailWidth},
    };
    for (const auto& f : floats) ProfileSyncFloat(t, f.key, this, f.get, f.set);
    // These are the plain setters, not the checked ones of the parameter lists, and this method
    // doesn't call ApplyLayoutChange itself.
    ProfileSyncInt(t, "SpanCount", this, &C::GetSpanCount, &C::SetSpanCount);
    ProfileSyncInt(t, "SpanCellCount", this, &C::GetSpanCellCount, &C::SetSpanCellCount);
    ProfileSyncInt(t, "LevelCount", this, &C::GetLevelCount, &C::SetLevelCount);
    ProfileSyncColor1(t, this);
    ProfileSyncBool(t, "PalletVisible", this, &C::GetPalletsVisible, &CGLElement::SetDisplayFlag2, TRUE);
}

void CGLLinearTrackSystem::WriteDefaults(const CString& section, const CString& path) {
    SyncDefaultKeys(true, section, path);
}

void CGLLinearTrackSystem::ReadDefaults(const CString& section, const CString& path) {
    SyncDefaultKeys(false, section, path);
}

// Both callbacks use kTypeText as the section, so defaults are read from where they were written;
// only the path comes from the helper.
void CGLLinearTrackSystem::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

// ---- Drawing ---------------------------------------------------------------------------------------

void CGLLinearTrackSystem::Draw(DrawingView* view, int showAll, int solid) {
    // The prologue's matrix push is matched by the glPopMatrix at the end, which runs even when
    // the prologue returns false. It therefore has to push in both cases, or the matrix stack goes
    // out of balance.
    int drawChildren = 0;
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren)) {
        if (drawChildren) {
            // Goes through every slot up to kMaxLevels, not just m_nLevelCount, and skips the
            // empty ones. A station or track in a slot above the current level count is still
            // drawn.
            for (int level = 0; level < kMaxLevels; ++level) {
                for (auto& port : m_pStation)
                    if (CGLElement* station = port[size_t(level)]) station->Draw(view, showAll, solid);
                if (CGLLinearTrack* track = m_pLevelTrack[size_t(level)]) track->Draw(view, showAll, solid);
            }
            if (m_bDisplayFlag2 || showAll) DrawPallets(view, showAll, solid);
        }
        // Name and colour are OpenGL state that drawing the children may have changed, so they are
        // set here, just before the system's own body. The selection colour follows the normal one
        // so that it can replace it.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawBody(solid);
    }
    glPopMatrix();
}

// Draws the stored pallets and those in the shipping lists of both racks. The side comes from the
// pallet's own bank, not from the rack whose list it is in. Without a rack array the distance is
// 0, which puts the pallets at the near end.
void CGLLinearTrackSystem::DrawPallets(DrawingView* view, int showAll, int solid) {
    for (int rack = 1; rack <= 2; ++rack)
        for (CObList* list : {&GetRackList(rack), &GetShippingRack(rack)})
            for (CObject* o : *list) {
                auto* pallet = static_cast<CGLElement*>(o);
                const int bank = pallet->GetBank();
                const float distance =
                    m_pRackArray ? m_pRackArray->GetBayPosition(bank, pallet->GetBay(), pallet->GetLevel()) : 0.0f;
                glPushMatrix();
                // Level 1 rests at the first level's height. With 0.2 for that and cells 1.5 high,
                // level 3 lies at 0.2 + 2 * 1.5 = 3.2. The distance is negated because the racks
                // run from the origin towards negative z.
                glTranslatef(bank == 1 ? -m_fRackSeparation / 2.0f : m_fRackSeparation / 2.0f,
                             m_fRack1stLevelHeight + float(pallet->GetLevel() - 1) * m_fCellHeight, -distance);
                // Issued after the translation, the turn is about the pallet's own origin and
                // leaves its place in the rack alone. It points the pallet's x axis along the
                // rack, towards negative z.
                glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
                pallet->Draw(view, showAll, solid);
                glPopMatrix();
            }
}

namespace {

// A bar of square section d from (x0, y0, z0) to (x1, y1, z1) along one axis.
void DrawBar(float x0, float y0, float z0, float x1, float y1, float z1, float d, int solid) {
    // The box is centred on the midpoint, and the two ends may come in either order, as the
    // extents are made positive. An axis without extent gets the thickness d: from (0, 0, 0) to
    // (0, 3, 0) with d = 0.1 gives a 0.1 x 3 x 0.1 box centred at y = 1.5. Ends that differ along
    // two axes would give a slab, not a slanted bar.
    glPushMatrix();
    glTranslatef((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, (z0 + z1) / 2.0f);
    const float sx = x1 - x0 > 0.0f ? x1 - x0 : x0 - x1, sy = y1 - y0 > 0.0f ? y1 - y0 : y0 - y1,
                sz = z1 - z0 > 0.0f ? z1 - z0 : z0 - z1;
    ::DrawBox(sx > 0.0f ? sx : d, sy > 0.0f ? sy : d, sz > 0.0f ? sz : d, solid);
    glPopMatrix();
}

}  // namespace

void CGLLinearTrackSystem::DrawBody(int solid) {
    const float d = m_fBarDiameter;
    // The racks stand on legs as high as the first level, so bottom comes out as that height. Four
    // levels of 1.5 above 0.3 give top = 6.3 and bottom = 0.3.
    const float top = float(m_nLevelCount) * m_fCellHeight + m_fRack1stLevelHeight;
    const float bottom = top - float(m_nLevelCount) * m_fCellHeight;
    const float spanLength = float(m_nSpanCellCount) * m_fCellLength;
    // Columns are spaced by spans, while the long rails use the bay count. The two meet at the far
    // end only as long as m_nBayCount equals m_nSpanCount * m_nSpanCellCount: 3 spans of 5 cells
    // need 15 bays, which at 1.2 per cell makes 18 either way.
    const float rackLength = float(m_nBayCount) * m_fCellLength;
    // Reaches from one rack's outer face to the other's. A separation of 3 and cells 1.2 wide give
    // 4.2, that is x from -2.1 to 2.1.
    const float tieLength = m_fRackSeparation + m_fCellWidth;
    // Tie bars across the aisle at every inner span boundary.
    for (int s = 1; s < m_nSpanCount; ++s) {
        // A rack of one span has no inner boundary and so gets no tie bars.
        const float z = -float(s) * spanLength;
        for (float y : {top, bottom}) DrawBar(-tieLength / 2.0f, y, z, tieLength / 2.0f, y, z, d, solid);
    }
    for (int rack = 1; rack <= 2; ++rack) {
        // The separation is measured between the racks' centre lines, with rack 1 on the negative
        // side. For a separation of 3 and a width of 1.2, rack 1 is centred at -1.5, with its
        // aisle face at -0.9 and its outer face at -2.1; rack 2 mirrors it. The aisle stays open
        // only while the separation exceeds the cell width.
        const float cx = rack == 1 ? -m_fRackSeparation / 2.0f : m_fRackSeparation / 2.0f;
        const float aisleFace = rack == 1 ? cx + m_fCellWidth / 2.0f : cx - m_fCellWidth / 2.0f;
        const float outerFace = rack == 1 ? cx - m_fCellWidth / 2.0f : cx + m_fCellWidth / 2.0f;
        // Columns at both ends and every inner span boundary, on both faces.
        for (int s = 0; s <= m_nSpanCount; ++s) {
            // Starting at 0 and including m_nSpanCount gives one column more than there are spans.
            const float z = -float(s) * spanLength;
            for (float x : {aisleFace, outerFace}) DrawBar(x, 0.0f, z, x, top, z, d, solid);
        }
        // One height more than there are levels: k = 0 is the floor of level 1, and the last k
        // closes the top level at the columns' upper end.
        for (int k = 0; k <= m_nLevelCount; ++k) {
            const float y = m_fRack1stLevelHeight + float(k) * m_fCellHeight;
            // The aisle side gets a single bar over the whole rack. The outer side is drawn span
            // by span, so that a span with a port can be left out at every height; racks and spans
            // are both counted from 1 there.
            DrawBar(aisleFace, y, 0.0f, aisleFace, y, -rackLength, d, solid);
            for (int s = 1; s <= m_nSpanCount; ++s)
                if (!PortAtSpan(rack, s))
                    DrawBar(outerFace, y, -float(s - 1) * spanLength, outerFace, y, -float(s) * spanLength, d, solid);
            // Cross bars join the two faces only at the rack's ends.
            for (float z : {0.0f, -rackLength}) DrawBar(aisleFace, y, z, outerFace, y, z, d, solid);
        }
    }
}
