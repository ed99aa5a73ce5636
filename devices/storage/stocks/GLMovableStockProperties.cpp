// The movable stock's sheet, parameter lists, stored defaults, names, selection and drawing.
#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/racks/GLMovableRack.h"
#include "devices/storage/stocks/GLMovableStock.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DrawingView.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/motion/RoutePlanner.h"

namespace {
// The entries come from the included table, and the registrar below takes their count from the
// array's own size. Adding or removing an entry in the .inc therefore needs no second change here.
const StringTableEntry kSheetStrings[] = {
#include "devices/storage/stocks/MovableStockSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Unit argument for the sheet's lengths. The rack count is a bare number and passes 0 instead.
constexpr int kLengthUnit = 1;
// The band colours' swatches on the colour page, after the element's three colours.
constexpr int kBand1Swatch = 4, kBand2Swatch = 5;
// The choices of the sheet's radio groups.
constexpr int kShapeDouble = 1, kLoadingOutside = 1;
// Thickness of the drawn wall. Draw shifts the wall outwards by half of it, 0.01, so that its
// inner face meets the edge of the racks' footprint.
constexpr float kWallThickness = 0.02f;
} // namespace

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLMovableStock::EditProperties() {
    // The callback fills the sheet. Dimensions, counts, forms and checks are bound by address to
    // the members, while the wall, shape and loading choices work on the m_nSheet copies and the
    // band colours on copies held by the colour page. ApplyProperties carries those copies back,
    // so another field edited through a copy needs a line there as well.
    return OpenElementSheet(this, "stock parameters", CGLStock::kTypeText, [this](CParameterSheetBuilder& b) {
        // Taken before the fields are bound, while the members still hold their values from before
        // the editing.
        TakeSnapshot();
        // Kept so that ApplyProperties can tell whether the pallets check, which is bound to the
        // member itself, was changed.
        m_bOldPalletsVisible = m_bPalletsVisible;
        m_nSheetWall = GetWallType();
        m_nSheetShape = m_bPair ? kShapeDouble : 0;
        m_nSheetLoading = IsLoadingReverse() ? kLoadingOutside : 0;
        b.ShowSwitch();
        const struct {
            UINT id;
            float* value;
            int unit;
        } dimensions[] = {
            {11497, &m_fRackCellLength, kLengthUnit}, {11498, &m_fRackCellHeight, kLengthUnit},
            {11499, &m_fRackCellWidth, kLengthUnit},  {11500, &m_fRackSeparation, kLengthUnit},
            {11501, &m_fRackBarDiameter, kLengthUnit}, {11599, &m_fRackBeamHeight, kLengthUnit},
            {11703, &m_fRackCount, 0},                 {11947, &m_fBankGap, kLengthUnit},
        };
        // Rows count from 1 in table order, so the eight entries take rows 1 to 8, and moving an
        // entry moves its row.
        int row = 1;
        for (const auto& d : dimensions) b.SetDimension(row++, d.id, "", d.value, d.unit, 0);
        b.SetColor1(11519, "");
        b.SetColor2(11948, "");
        b.SetColor3(11949, "");
        // The band swatches are set on the page directly instead of through the builder, so
        // m_pPropertySheet has to be set by the time the callback runs.
        CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        const struct {
            int swatch;
            UINT id;
            const float* rgb;
        } bands[] = {{kBand1Swatch, 11950, m_afColor4}, {kBand2Swatch, 11951, m_afColor5}};
        for (const auto& band : bands) {
            colors.m_strColorLabel[band.swatch] = LoadUiString(band.id);
            colors.m_bColorShown[band.swatch] = 1;
            // The page gets a copy of the three components; the stock's own colours stay as they
            // are until ApplyProperties reads the page.
            for (int c = 0; c < 3; ++c) colors.m_fColor[band.swatch][c] = band.rgb[c];
        }
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(0, "simple");
        b.AddForm1Item2(0, "normal");
        b.SetForm2(&m_nIndicatorMode);
        b.AddForm2Item1(11933, "");
        b.AddForm2Item2(11952, "");
        b.AddForm2Item3(11953, "");
        b.SetFormCheck1(11514, "", &m_bPalletsVisible);
        b.SetFormCheck2(11955, "", &m_bVisibleRackWall);
        b.SetSelect1With3(&m_nSheetWall, 11715, "", 11716, "", 11717, "", 11718, "");
        b.SetSelect2(&m_nSheetLoading, 361, "", 260, "", 261, "");
        b.SetSelect3(&m_nSheetShape, 262, "", 263, "", 264, "");
        b.SetParameter1(11604, "", &m_nBaseSpanCount);
        b.SetParameter2(11605, "", &m_nBaseSpanCellCount);
        b.SetParameter3(265, "", &m_nBaseLevelCount);
        b.SetParameter4(166, "", &m_nBankStartNumber);
        b.SetParameter10(11681, "", &m_strWorkingArea);
        AddLocationMasterPage();
    });
}

// Takes over the edits and brings the racks in line with them. The order matters: the sheet's
// copies go to the members, validation corrects them, and only then are the racks rebuilt,
// numbered and given their pallet visibility. Without a sheet the members are applied as they
// stand, and the result is 1 either way.
int CGLMovableStock::ApplyProperties() {
    if (m_pPropertySheet) {
        const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        for (int c = 0; c < 3; ++c) {
            m_afColor4[c] = colors.m_fColor[kBand1Swatch][c];
            m_afColor5[c] = colors.m_fColor[kBand2Swatch][c];
        }
        SetWallType(m_nSheetWall);
        m_bPair = m_nSheetShape == kShapeDouble;
        // A double stock does not keep reverse loading: shape 1 with loading 1 gives 0 here, shape
        // 0 with loading 1 gives 1. The line reads m_bPair, so the shape has to be taken over
        // first.
        m_nLoadingReverse = !m_bPair && m_nSheetLoading == kLoadingOutside;
    }
    ValidateParameters();
    RebuildOrRecolour();
    NumberBanks();
    // Comes after the rebuild so that the visibility reaches the racks that exist now. Updating
    // the saved value afterwards keeps a second apply from repeating the step without a new
    // change.
    if (m_bPalletsVisible != m_bOldPalletsVisible) SetPalletsVisible(m_bPalletsVisible);
    m_bOldPalletsVisible = m_bPalletsVisible;
    ApplyLocationMasterPage();
    m_bFrameStale = 1;
    m_bModified = 1;
    return 1;
}

// The members already hold the loaded values, so nothing is taken from a sheet. They are corrected
// before the racks are rebuilt from them; bank numbers, location data and the modified mark are
// not touched here.
void CGLMovableStock::OnParametersLoaded() {
    ValidateParameters();
    RebuildOrRecolour();
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLMovableStock::BuildParameterList(CPtrList* list) {
    using S = CGLMovableStock;
    // Starts from CGLElement's list and not from CGLStock's, where Length, Height and Width stand
    // for the plate. In this list the same names stand for one rack cell.
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemoveSizeParameters(list);
    AddLengthParameter(list, "Length", &S::GetRackCellLength, &S::SetRackCellLength);
    AddLengthParameter(list, "Height", &S::GetRackCellHeight, &S::SetRackCellHeight);
    AddLengthParameter(list, "Width", &S::GetRackCellWidth, &S::SetRackCellWidth);
    AddLengthParameter(list, "RackSeparation", &S::GetRackSeparation, &S::SetRackSeparation);
    AddLengthParameter(list, "RackBarDiameter", &S::GetRackBarDiameter, &S::SetRackBarDiameter);
    AddFloatParameter(list, "RackCount", &S::GetRackCount, &S::SetRackCount);
    AddLengthParameter(list, "Rack1stLevelHeight", &S::GetRack1stLevelHeight, &S::SetRack1stLevelHeight);
    AddIntParameter(list, "SpanCount", &S::GetSpanCount, &S::SetSpanCount);
    AddIntParameter(list, "SpanCellCount", &S::GetSpanCellCount, &S::SetSpanCellCount);
    AddIntParameter(list, "LevelCount", &S::GetLevelCount, &S::SetLevelCount);
    AddIntParameter(list, "Wall", &S::GetWallType, &S::SetWallType);
    AddBoolParameter(list, "Pair", &S::GetPair, &S::SetPair);
    AddBoolParameter(list, "LoadingReverse", &S::GetLoadingReverse, &S::ApplyLoadingReverse);
}

void CGLMovableStock::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLMovableStock;
    AddCommonParameters(list);
    // Dimention is dropped by name and then built anew with the racks' dimensions, so the spelling
    // has to match the one in the common list. Color2 and Color3 stay, unlike in CGLStock's
    // grouped list.
    for (const char* name : {"Dimention", "Speed", "BarCode", "Visible"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "RackSeparation", &S::GetRackSeparation, &S::SetRackSeparation);
    AddLengthParameter(dimension, "BarDiameter", &S::GetRackBarDiameter, &S::SetRackBarDiameter);
    AddLengthParameter(dimension, "Rack1stLevelHeight", &S::GetRack1stLevelHeight, &S::SetRack1stLevelHeight);
    AddFloatParameter(dimension, "RackCount", &S::GetRackCount, &S::SetRackCount);
    AddLengthParameter(dimension, "Space", &S::GetRackSpace, &S::SetRackSpace);
    // The last argument names an entry that is already in the list, so the inserts build on one
    // another: the cell group refers to Dimention, Color4 to Color3 and Color5 to Color4. Keep
    // them in this order.
    CPtrList* cell = InsertGroupParameter(list, "Dimention-RackCell", "Dimention")->GetMembers();
    AddLengthParameter(cell, "Length", &S::GetRackCellLength, &S::SetRackCellLength);
    AddLengthParameter(cell, "Height", &S::GetRackCellHeight, &S::SetRackCellHeight);
    AddLengthParameter(cell, "Width", &S::GetRackCellWidth, &S::SetRackCellWidth);
    CPtrList* color4 = InsertGroupParameter(list, "Color4", "Color3")->GetMembers();
    AddFloatParameter(color4, "R", &S::GetColor4Red, &S::SetColor4Red);
    AddFloatParameter(color4, "G", &S::GetColor4Green, &S::SetColor4Green);
    AddFloatParameter(color4, "B", &S::GetColor4Blue, &S::SetColor4Blue);
    CPtrList* color5 = InsertGroupParameter(list, "Color5", "Color4")->GetMembers();
    AddFloatParameter(color5, "R", &S::GetColor5Red, &S::SetColor5Red);
    AddFloatParameter(color5, "G", &S::GetColor5Green, &S::SetColor5Green);
    AddFloatParameter(color5, "B", &S::GetColor5Blue, &S::SetColor5Blue);
    InsertIntParameter(list, "Form2", &S::GetIndicatorModeOneBased, &S::SetIndicatorModeOneBased, "Form");
    CPtrList* location = AddGroupParameter(list, "Location")->GetMembers();
    AddIntParameter(location, "SpanCount", &S::GetSpanCount, &S::SetSpanCount);
    AddIntParameter(location, "SpanCellCount", &S::GetSpanCellCount, &S::SetSpanCellCount);
    AddIntParameter(location, "LevelCount", &S::GetLevelCount, &S::SetLevelCount);
    AddBoolParameter(list, "PalletVisible", &S::GetPalletVisible, &S::SetPalletVisible);
    AddBoolParameter(list, "VisibleRackWall", &S::GetVisibleRackWall, &S::SetVisibleRackWall);
}

// ---- Stored defaults -----------------------------------------------------------------------------

CString CGLMovableStock::FormatFloat(float value) { return FormatProfileFloat(value); }

// Both directions end in SyncMovableKeys and differ only in the write flag of the target.
void CGLMovableStock::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

void CGLMovableStock::WriteDefaults(CString section, CString path) { SyncMovableKeys({section, path, true}); }

void CGLMovableStock::ReadDefaults(CString section, CString path) { SyncMovableKeys({section, path, false}); }

// One list serves reading and writing: with t.write set the getters supply the values, otherwise
// the setters take the stored ones. A key added here is thus handled both ways. Keep the key texts
// as they are spelt, RackSeperation included, because values already stored are found by them.
void CGLMovableStock::SyncMovableKeys(const ProfileTarget& t) {
    using S = CGLMovableStock;
    ProfileSyncFloat(t, "RackCellLength", this, &S::GetRackCellLength, &S::SetRackCellLength);
    ProfileSyncFloat(t, "RackCellHeight", this, &S::GetRackCellHeight, &S::SetRackCellHeight);
    ProfileSyncFloat(t, "RackCellWidth", this, &S::GetRackCellWidth, &S::SetRackCellWidth);
    ProfileSyncFloat(t, "RackSeperation", this, &S::GetRackSeparation, &S::SetRackSeparation);
    ProfileSyncFloat(t, "RackBarDiameter", this, &S::GetRackBarDiameter, &S::SetRackBarDiameter);
    ProfileSyncFloat(t, "Rack1stLevelHeight", this, &S::GetRack1stLevelHeight, &S::SetRack1stLevelHeight);
    ProfileSyncFloat(t, "RackCount", this, &S::GetRackCount, &S::SetRackCount);
    ProfileSyncFloat(t, "Space", this, &S::GetRackSpace, &S::SetRackSpace);
    // These three counts go through the float helper although the parameter lists treat them as
    // integers; CGLStock uses the integer helper for its rack counts.
    ProfileSyncFloat(t, "SpanCount", this, &S::GetSpanCount, &S::SetSpanCount);
    ProfileSyncFloat(t, "SpanCellCount", this, &S::GetSpanCellCount, &S::SetSpanCellCount);
    ProfileSyncFloat(t, "LevelCount", this, &S::GetLevelCount, &S::SetLevelCount);
    // Colours as components x 255; read back, the element's three colours come as whole colours.
    const struct {
        const char* key;
        float (S::*get)();
        void (S::*set)(float);
    } components[] = {
        {"Color_1_Red", &S::GetColor1Red, &S::SetColor1Red},       {"Color_1_Green", &S::GetColor1Green, &S::SetColor1Green},
        {"Color_1_Blue", &S::GetColor1Blue, &S::SetColor1Blue},    {"Color_2_Red", &S::GetColor2Red, &S::SetColor2Red},
        {"Color_2_Green", &S::GetColor2Green, &S::SetColor2Green}, {"Color_2_Blue", &S::GetColor2Blue, &S::SetColor2Blue},
        {"Color_3_Red", &S::GetColor3Red, &S::SetColor3Red},       {"Color_3_Green", &S::GetColor3Green, &S::SetColor3Green},
        {"Color_3_Blue", &S::GetColor3Blue, &S::SetColor3Blue},    {"Color_4_Red", &S::GetColor4Red, &S::SetColor4Red},
        {"Color_4_Green", &S::GetColor4Green, &S::SetColor4Green}, {"Color_4_Blue", &S::GetColor4Blue, &S::SetColor4Blue},
        {"Color_5_Red", &S::GetColor5Red, &S::SetColor5Red},       {"Color_5_Green", &S::GetColor5Green, &S::SetColor5Green},
        {"Color_5_Blue", &S::GetColor5Blue, &S::SetColor5Blue},
    };
    // Reading sets colours 1 to 3 here and the loop then skips their components. Writing passes
    // this block by and leaves all five colours to the loop.
    if (!t.write) {
        ProfileSyncColor1(t, this);
        ProfileSyncColor2(t, this);
        ProfileSyncColor3(t, this);
    }
    for (const auto& c : components) {
        // Index 6 of the key is the colour's digit: Color_2_Red gives '2' and is skipped on
        // reading, Color_4_Red gives '4' and is read. A key of another shape in the table would
        // break this test.
        if (!t.write && c.key[6] <= '3') continue;
        // A component of 0.5 is stored as 127.5 and comes back as 127.5 / 255 = 0.5.
        ProfileSyncFloat(
            t, c.key, this, [&c](S* s) { return (s->*c.get)() * 255.0f; },
            [&c](S* s, float v) { (s->*c.set)(v / 255.0f); });
    }
    ProfileSyncOneBased(t, "Form_1", this, &S::GetFormCode, &S::SetFormCode);
    ProfileSyncOneBased(t, "Form_2", this, &S::GetIndicatorMode, &S::SetIndicatorMode);
    ProfileSyncBool(t, "PalletVisible", this, &S::GetPalletVisible, &S::SetPalletVisible, TRUE);
    ProfileSyncBool(t, "VisibleRackWall", this, &S::GetVisibleRackWall, &S::SetVisibleRackWall, FALSE);
}

// ---- Names, selection, transparency --------------------------------------------------------------

int CGLMovableStock::SetDeviceNameEx(CString name, BOOL check) {
    // The base goes first because the racks are given GetName(), the name the stock has after the
    // call, and not the argument. The racks skip the check, and the caller gets only the stock's
    // own result.
    const int result = CGLStock::SetDeviceNameEx(name, check);
    ForEachMovableRack([this](CGLMovableRack* rack) { rack->SetDeviceNameEx(GetName(), FALSE); });
    return result;
}

void CGLMovableStock::SetTransparency(BOOL on, float alpha) {
    CGLStock::SetTransparency(on, alpha);
    ForEachMovableRack([on, alpha](CGLMovableRack* rack) { rack->SetTransparency(on, alpha); });
}

void CGLMovableStock::SetAlpha(float alpha) {
    CGLStock::SetAlpha(alpha);
    ForEachMovableRack([alpha](CGLMovableRack* rack) { rack->SetAlpha(alpha); });
}

// Passes the request on to the racks without selecting the racks themselves, whereas
// CGLStock::SelectHeldObjects selects its children as well.
void CGLMovableStock::SelectHeldObjects() {
    ForEachMovableRack([](CGLMovableRack* rack) { rack->SelectHeldObjects(); });
}

void CGLMovableStock::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

// ---- Drawing and outline -------------------------------------------------------------------------

void CGLMovableStock::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1;
    // Leaves a matrix pushed on the GL stack, which the last glPopMatrix of this method takes off.
    // An early return in between would unbalance the stack.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if ((drawChildren || drawBody) && (showAll || IsVisible())) {
        if (view) m_localMatrix.Capture(view->GetCameraMatrices());
        // A second matrix level holds the steps from rack to rack, so that the wall is drawn from
        // the stock's own origin again.
        glPushMatrix();
        ForEachMovableRack([&](CGLMovableRack* rack) {
            // The racks take the stock's selection and highlight anew at each draw, so a change on
            // the stock shows without telling the racks.
            rack->SetSelected(IsSelected());
            rack->SetHighlightColor(GetHighlightCode());
            rack->Draw(view, showAll, solid);
            // The steps add up: with a gap of 3 the first three racks are shifted by 0, 3 and 6.
            // This relies on the rack's Draw restoring the matrix.
            glTranslatef(m_fBankGap, 0.0f, 0.0f);
        });
        glPopMatrix();
        if (m_bWall1 || m_bWall2) {
            // Gives the wall the stock's number for GL picking, in place of a name loaded while
            // the racks were drawn.
            glLoadName(GLuint(GetElementNumber()));
            SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
            ApplySelectionColor();
            const float length = GetTotalLength();
            // The top level counts only with its beam: 3 levels of 1.1 and a beam of 0.275 give 2
            // x 1.1 + 0.275 = 2.475.
            const float height = float(m_nBaseLevelCount - 1) * m_fRackCellHeight + m_fRackBeamHeight;
            // m_bWall1 puts the wall before the first bay, centred on z = -0.01. Otherwise it
            // stands behind the last one: 12 bays of 1.1 give 13.2 + 0.01 = 13.21.
            const float z = m_bWall1 ? -0.5f * kWallThickness
                                     : float(m_nBaseBayCount) * m_fRackCellLength + 0.5f * kWallThickness;
            glPushMatrix();
            glTranslatef(0.5f * length, 0.5f * height, z);
            DrawBox(length, height, kWallThickness, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();
}

// Turns a rectangle on the stock's floor into world corners and registers it with the planner of
// the stock's floor. The returned record is the member m_obstacle, so the next call overwrites it
// and it must not outlive the stock or be freed.
StockObstacleRecord* CGLMovableStock::AddRackObstacle(float x1, float x2, float z1, float z2) {
    // The corners run round the rectangle, so neighbours in the array share an edge.
    const float local[4][2] = {{x1, z1}, {x2, z1}, {x2, z2}, {x1, z2}};
    for (int i = 0; i < 4; ++i)
        LocalToWorldPoint(local[i][0], 0.0f, local[i][1], &m_obstacle.corners[i][0], &m_obstacle.corners[i][1],
                          &m_obstacle.corners[i][2]);
    // Cleared first, so it stays 0 when there is no document or no planner for the floor; the
    // corners are filled in all the same.
    m_obstacle.registered = 0;
    if (m_pDocument)
        if (CRoutePlanner* planner = GetFloorPlanner(m_pDocument, GetFloor())) {
            planner->AddAreaObstacle(m_obstacle.corners, 1, GetName());
            m_obstacle.registered = 1;
        }
    return &m_obstacle;
}

// Draws nothing itself: it registers the racks' whole footprint, total length by bays times cell
// length, as one obstacle. The wall's thickness is not part of it.
void CGLMovableStock::DrawOutline(DrawingView* /*view*/) {
    AddRackObstacle(0.0f, GetTotalLength(), 0.0f, float(m_nBaseBayCount) * m_fRackCellLength);
}
