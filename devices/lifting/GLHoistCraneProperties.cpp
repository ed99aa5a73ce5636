// The hoist crane's property sheet with its acceleration page, parameter lists, stored defaults,
// context menu, mouse-resize limits and drawing.
#include <GL/gl.h>

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLHoistCrane.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

// The sheet and the acceleration page look labels up by the ids in this table. Where a row has a
// key, EditProperties passes the same id and key, spelling included, so a change to either must be
// made in both places. Rows with a null key are passed to the sheet with a null key too.
const StringTableEntry kSheetStrings[] = {
    {11520, "IDS_VERTICALAL_SPEED", "垂直方向速度"},
    {11489, "IDS_HORIZENTAL_SPEED", "水平方向速度"},
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11540, "IDS_MAIN_COLOR", "基本颜色"},
    {11541, "IDS_2ND_COLOR", "第2色"},
    {11465, "IDS_VISIBLE", "显示"},
    {11592, "IDS_PICKTIME", "拿取时间"},
    {11593, "IDS_DELIVERTIME", "放置时间"},
    {12074, "IDS_NEXT_DEVICE_VARIABLE", "在“下一个设备”的选择里用的变量"},
    {12103, "IDS_BY_MOUSE_CONNECTION", "通过鼠标连接"},
    {12075, "IDS_DESTINATION", "目的地"},
    {12076, "IDS_BARCODE", "条形码"},
    {11890, "IDS_HORIZON_ACCEL", "水平加减速度"},
    {11891, "IDS_HORIZON_SLOW_LENGTH", "水平变速移动距离"},
    {11892, "IDS_HORIZON_SLOW_TIME", "水平变速移动时间"},
    // Labels of the crane's own rows.
    {11597, nullptr, "前一个传感器的位置"},
    {12117, nullptr, "原点位置X轴"},
    {12118, nullptr, "原点位置Y轴"},
    {12119, nullptr, "原点位置Z轴"},
    {12091, nullptr, "等待开始命令"},
    {12092, nullptr, "等待搬送命令"},
    {12093, nullptr, "等待完成命令"},
    {11924, nullptr, "垂直加减速度"},
    {11925, nullptr, "垂直变速移动距离"},
    {11926, nullptr, "垂直变速移动时间"},
};
// A file-scope object, so the table is handed over during static initialisation, before any sheet
// can be opened. The row count comes from sizeof, so a row can be added without touching this
// line.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// kNoUnit has a second use in AddAccelerationPage, where it marks the acceleration rows that get
// their unit text by hand.
enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
constexpr int kHoistCranePopup = 170;

}  // namespace

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLHoistCrane::EditProperties() {
    // The builder is bound to the addresses of the crane's members, not to copies. The sheet is
    // modeless, so this method returns while it is still open and those members must stay in place
    // until DestroyProperties. A null builder also returns 1, so the result does not tell a caller
    // whether a sheet was opened.
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Hoist Crane parameters", kTypeText);
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetSpeed1(11520, "IDS_VERTICALAL_SPEED", &m_fCraneVerticalSpeed, kSpeedUnit);
    b.SetSpeed2(11489, "IDS_HORIZENTAL_SPEED", &m_fCraneXAxisSpeed, kSpeedUnit);
    const struct {
        UINT id;
        const char* key;
        float* value;
    } dimensions[] = {
        {11448, "IDS_LENGTH", &m_fLength}, {11449, "IDS_HEIGHT", &m_fHeight}, {11450, "IDS_WIDTH", &m_fWidth},
        {12117, nullptr, &m_fHomeXPosn},   {12118, nullptr, &m_fHomeZPosn},  {12119, nullptr, &m_fHomeYPosn},
    };
    // Row numbers follow the order of the array: length is row 1, the first home value row 4, the
    // last row 6. Inserting an entry shifts every row after it.
    int row = 1;
    for (const auto& d : dimensions) b.SetDimension(row++, d.id, d.key, d.value, kLengthUnit, 0);
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    b.SetColor2(11541, "IDS_2ND_COLOR");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameterFloat(4, 11597, nullptr, &m_fPreviousSensorPosition, kLengthUnit);
    b.SetParameterFloat(5, 11592, "IDS_PICKTIME", &m_fPickTime, kTimeUnit);
    b.SetParameterFloat(6, 11593, "IDS_DELIVERTIME", &m_fDeliverTime, kTimeUnit);
    b.SetSelect1With3(&m_nTargetSelectType, 12074, "IDS_NEXT_DEVICE_VARIABLE", 12103, "IDS_BY_MOUSE_CONNECTION",
                      12075, "IDS_DESTINATION", 12076, "IDS_BARCODE");
    // The three waits are switches only: their value edits stay hidden.
    b.SetCheckParameter1(12091, nullptr, &m_bWaitStartCommand, &m_fUnusedCheckValue[0], kNoUnit);
    b.SetCheckParameter2(12092, nullptr, &m_bWaitLoadCommand, &m_fUnusedCheckValue[1], kNoUnit);
    // The third check row takes an int value and no unit, unlike the two before it, which is why
    // it has its own int placeholder beside the float array.
    b.SetCheckParameter3(12093, nullptr, &m_bWaitUnloadCommand, &m_nUnusedCheckValue);
    b.LinkCheckParameter1();
    b.LinkCheckParameter2();
    b.LinkCheckParameter3();
    // The page is added before CreateModeless, so it is already part of the sheet when the window
    // is built.
    AddAccelerationPage(m_pPropertySheet);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// No pointer to the new page is kept. ApplyProperties finds it again through the sheet, and
// DestroyProperties takes it out by its runtime class, so the page's class must stay the same in
// all three places.
void CGLHoistCrane::AddAccelerationPage(CGeneralDialog* sheet) {
    auto* page = new CAccelMotionDialog;
    const CKorvexDoc* doc = GetDocument();
    // The girder's block (fields 2, 4, 5) and the hook's block (fields 8, 10, 11).
    const struct {
        int field;
        float* value;
        UINT label;
        int unit;
    } rows[] = {
        {2, &m_fXAcceleration, 11890, kNoUnit},  {4, &m_fXSlowLength, 11891, kLengthUnit},
        {5, &m_fXSlowTime, 11892, kTimeUnit},    {8, &m_fVAcceleration, 11924, kNoUnit},
        {10, &m_fVSlowLength, 11925, kLengthUnit}, {11, &m_fVSlowTime, 11926, kTimeUnit},
    };
    // Init comes first, then the unit text for the acceleration rows, which have no unit code of
    // their own. The trolley has no rows here, because ApplyProperties copies the girder's values
    // to it.
    for (const auto& r : rows) {
        page->GetField(r.field).Init(doc, r.value, r.label, "", r.unit);
        if (r.unit == kNoUnit) page->GetField(r.field).SetUnitText("m/sec^2");
    }
    sheet->AddPage(page);
}

// Wakes the crane, takes over the sheet's values, then rebuilds position and geometry from them,
// so the last two steps must follow the copying.
int CGLHoistCrane::ApplyProperties() {
    WakeUp();
    // The acceleration page is stored before the copies below, or the trolley would get the
    // girder's old values. With a girder speed of 1.2 the trolley also ends at 1.2. Without an
    // open sheet the block is skipped, so Z values set through the parameter list survive; with
    // one open they are overwritten.
    if (m_pPropertySheet) {
        if (CAccelMotionDialog* page = FindAccelMotionPage(m_pPropertySheet)) page->StoreFieldValues(GetDocument());
        // The trolley moves as the girder does.
        m_fCraneZAxisSpeed = m_fCraneXAxisSpeed;
        m_fZAcceleration = m_fXAcceleration;
        m_fZSlowLength = m_fXSlowLength;
        m_fZSlowTime = m_fXSlowTime;
    }
    PlaceAtHome();
    UpdateGeometry();
    // Makes the next Draw that shows something capture the frame again, even if the crane is not
    // selected.
    m_bCapturePending = 1;
    m_bModified = 1;
    return 1;
}

void CGLHoistCrane::DestroyProperties() {
    // The page is taken out while the sheet pointer is still valid; the base class call has to
    // come last.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CAccelMotionDialog), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

void CGLHoistCrane::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kHoistCranePopup);
}

// Kinds 1 to 3 have a lower limit of 1 (flag 0) and an upper limit (flag 1) of 50, or 10 for kind
// 3. Any other kind or flag goes to the base class.
float CGLHoistCrane::GetDimensionForKind(int kind, int flag) {
    if (kind >= 1 && kind <= 3) {
        if (flag == 0) return 1.0f;
        if (flag == 1) return kind == 3 ? 10.0f : 50.0f;
    }
    return CGLElement::GetDimensionForKind(kind, flag);
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLHoistCrane::BuildParameterList(CPtrList* list) {
    using C = CGLHoistCrane;
    CGLElement::BuildParameterList(list);
    RemoveSizeParameters(list);
    RemoveColor3Parameters(list);
    // The inherited form entry goes first, so that "Form" then reads and writes the crane's own
    // m_nHoistForm.
    RemoveFormParameter(list);
    AddIntParameter(list, "Form", &C::GetHoistForm, &C::SetHoistForm);
    // The member pointers are to non-const functions, so a getter listed here cannot be made const
    // in the header without changing this type as well.
    const struct {
        const char* name;
        float (C::*get)();
        void (C::*set)(float);
    } floats[] = {
        {"PreviousSensorPosition", &C::GetPreviousSensorPosition, &C::SetPreviousSensorPosition},
        {"CraneVerticalSpeed", &C::GetCraneVerticalSpeed, &C::SetCraneVerticalSpeed},
        {"VAcceleration", &C::GetVAcceleration, &C::SetVAcceleration},
        {"VSlowLength", &C::GetVSlowLength, &C::SetVSlowLength},
        {"VSlowTime", &C::GetVSlowTime, &C::SetVSlowTime},
        {"CraneXAxisSpeed", &C::GetCraneXAxisSpeed, &C::SetCraneXAxisSpeed},
        {"XAcceleration", &C::GetXAcceleration, &C::SetXAcceleration},
        {"XSlowLength", &C::GetXSlowLength, &C::SetXSlowLength},
        {"XSlowTime", &C::GetXSlowTime, &C::SetXSlowTime},
        {"CraneZAxisSpeed", &C::GetCraneZAxisSpeed, &C::SetCraneZAxisSpeed},
        {"ZAcceleration", &C::GetZAcceleration, &C::SetZAcceleration},
        {"ZSlowLength", &C::GetZSlowLength, &C::SetZSlowLength},
        {"ZSlowTime", &C::GetZSlowTime, &C::SetZSlowTime},
        {"HoistBase", &C::GetHoistBase, &C::SetHoistBase},
    };
    for (const auto& f : floats) AddFloatParameter(list, f.name, f.get, f.set);
}

void CGLHoistCrane::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLHoistCrane;
    AddCommonParameters(list);
    // The single "Speed" entry gives way to the group below, which has one speed for the hook and
    // one for the girder.
    for (const char* name : {"Speed", "BarCode", "Form", "Color3"}) RemoveParameter(list, name);
    CPtrList* speed = AddGroupParameter(list, "CraneSpeed")->GetMembers();
    AddSpeedParameter(speed, "Vertical", &C::GetCraneVerticalSpeed, &C::SetCraneVerticalSpeed);
    AddSpeedParameter(speed, "X_Axis", &C::GetCraneXAxisSpeed, &C::SetCraneXAxisSpeed);
    CPtrList* home = AddGroupParameter(list, "HomePosition")->GetMembers();
    AddLengthParameter(home, "X", &C::GetHomeXPosn, &C::SetHomeXPosn);
    AddLengthParameter(home, "Z", &C::GetHomeZPosn, &C::SetHomeZPosn);
    // This value is a distance below m_fHoistBase, not a height: with a base of 3.5 and a value of
    // 0.5 the hook travels at 3.0.
    AddLengthParameter(home, "Y", &C::GetHomeYPosn, &C::SetHomeYPosn);
}

// ---- Stored defaults ------------------------------------------------------------------------------

float CGLHoistCrane::TextToFloat(const CString& text) { return float(std::atof(text.c_str())); }

CString CGLHoistCrane::FormatFloat(float value) { return FormatProfileFloat(value); }

// One key list serves both directions, chosen by the target's last member: true from
// WriteDefaults, false from ReadDefaults. A key added here is therefore both written and read. The
// two speeds use the per-minute helper and the sizes the plain one, so changing a helper changes
// how values already stored are understood.
void CGLHoistCrane::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLHoistCrane;
    using E = CGLElement;
    ProfileSyncPerMinute(t, "CraneVerticalSpeed", this, &C::GetCraneVerticalSpeed, &C::SetCraneVerticalSpeed);
    ProfileSyncPerMinute(t, "CraneXAxisSpeed", this, &C::GetCraneXAxisSpeed, &C::SetCraneXAxisSpeed);
    ProfileSyncFloat(t, "Length", this, &E::GetLength, &E::SetLength);
    ProfileSyncFloat(t, "Height", this, &E::GetHeight, &E::SetHeight);
    ProfileSyncFloat(t, "Width", this, &E::GetWidth, &E::SetWidth);
    ProfileSyncFloat(t, "HomeXPosn", this, &C::GetHomeXPosn, &C::SetHomeXPosn);
    ProfileSyncFloat(t, "HomeZPosn", this, &C::GetHomeZPosn, &C::SetHomeZPosn);
    ProfileSyncFloat(t, "HomeYPosn", this, &C::GetHomeYPosn, &C::SetHomeYPosn);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
}

void CGLHoistCrane::WriteDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, true}); }

void CGLHoistCrane::ReadDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, false}); }

// The section name is kTypeText, so all hoist cranes share one set of defaults, and changing that
// text would leave stored ones unread.
void CGLHoistCrane::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLHoistCrane::Draw(DrawingView* view, int showAll, int solid) {
    int drawLoads = 0;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawLoads);
    if (drawBody || drawLoads) {
        // Runs ahead of the translations below, while the matrix holds only what the prologue set
        // up. A selected crane captures at every draw, an unselected one only once after
        // construction or ApplyProperties.
        if (IsSelected() || m_bCapturePending) {
            m_bCapturePending = 0;
            CaptureFrame();
        }
        glLoadName(GLuint(GetElementNumber()));
        const float hook = float(m_VerticalMotion.m_dPosition);
        // The translations from here on add up and stand outside the drawBody tests, so a load
        // still lands in the right place when only loads are drawn.
        glTranslatef(0.0f, m_fHeight, 0.0f);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        if (drawBody) {
            // The rails.
            for (float side : {-1.0f, 1.0f}) {
                glPushMatrix();
                glTranslatef(0.0f, 0.0f, side * m_fWidth / 2.0f);
                ::DrawFloorBox(m_fLength, 0.2, 0.2, solid);
                glPopMatrix();
            }
        }
        // The girder.
        glTranslatef(float(m_XMotion.m_dPosition), 0.2f, 0.0f);
        if (drawBody) ::DrawFloorBox(0.2, 0.2, m_fWidth, solid);
        // The trolley.
        glTranslatef(0.0f, -0.2f, float(m_ZMotion.m_dPosition));
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        if (drawBody) ::DrawFloorBox(0.3, 0.5, 0.5, solid);
        // The two cables and the hook block, whose foot is at the hook height.
        const float cable = m_fHeight - hook - 0.15f;
        // With a height of 4 and the hook at 1, the cable is 2.85 long and the origin drops to
        // 1.15; the 0.15 step further down then puts the block's foot at exactly 1.
        glTranslatef(0.0f, -cable, 0.0f);
        if (drawBody) {
            for (float side : {-0.065f, 0.065f}) {
                glPushMatrix();
                glTranslatef(0.0f, 0.0f, side);
                ::DrawFloorBox(0.02, cable, 0.02, solid);
                glPopMatrix();
            }
        }
        glTranslatef(0.0f, -0.15f, 0.0f);
        if (drawBody) ::DrawFloorBox(0.05, 0.15, 0.15, solid);
        if (drawLoads && m_pLoad) {
            // The load's origin lies its own load height below the hook: with the hook at 1 and a
            // load height of 0.4 it is drawn at 0.6. It inherits the girder and trolley offsets
            // from the matrix.
            glTranslatef(0.0f, -LoadHeightOf(m_pLoad), 0.0f);
            m_pLoad->Draw(view, showAll, solid);
        }
    }
    // Balances the push made by the prologue, so it must run even when nothing was drawn.
    glPopMatrix();
}
