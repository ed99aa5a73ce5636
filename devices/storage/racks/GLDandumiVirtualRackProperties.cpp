// CGLDandumiVirtualRack: its property sheet, what applying it rebuilds, the "Dandumi Virtual Rack"
// section of the settings file and how the floor area and its stacks are drawn.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/ProfileDefaults.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
constexpr int kLengthUnit = 1;
} // namespace

// ---- Property sheet ------------------------------------------------------------------------------

int CGLDandumiVirtualRack::EditProperties() {
    const char* caption = "dandumi virtual rack parameters";
    return OpenElementSheet(this, caption, "dandumi virtual rack", [this](CParameterSheetBuilder& b) {
        // The sheet is given addresses, so the edited copies live in a member rather than in
        // locals that would end with this function.
        SheetValues& v = m_sheet;
        // The values are matched by position, so their order must follow the fields of
        // SheetValues; a new field needs its value in the same place.
        v = SheetValues{GetCellLength(), GetCellHeight(), GetCellWidth(), GetRackSeparation(), GetRackBarDiameter(),
                        GetRack1stLevelHeight(), GetRackInputPosition(), GetBarrier(), GetReverseCellOrder(),
                        GetBayCount(), GetStartBayNumber(), GetStockKind(), GetAutoPalletGeneration()};
        b.ShowSwitch();
        b.SetOptionCheck(0, "障碍物", &v.barrier);
        const struct {
            UINT id;
            const char* label;
            float* value;
        } dimensions[] = {
            {0, "货格长度", &v.cellLength},       {0, "货格高度", &v.cellHeight},
            {0, "货格宽度", &v.cellWidth},        {0, "货架间隔", &v.separation},
            {0, "柱子的直径", &v.barDiameter},    {0, "第1层货架的高度", &v.firstLevelHeight},
            {0, "货架投放位置", &v.inputPosition},
        };
        int row = 1;
        for (const auto& d : dimensions) b.SetDimension(row++, d.id, d.label, d.value, kLengthUnit, 0);
        b.SetColor1(0, "货架颜色");
        b.SetColor2(0, "栏杆的颜色");
        // This and the other fields bound straight to members need no copying in ApplyProperties,
        // unlike those that go through m_sheet.
        b.SetFormCheck1(0, "显示", &m_bVisible);
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(0, "通常");
        b.AddForm1Item2(0, "框架状");
        b.SetFormCheck2(0, "货格顺序的反向", &v.reverseCellOrder);
        // The level field edits the default level maximum, not the rack's level count, which
        // ApplyProperties holds at 1.
        b.SetParameter1(0, "层数", &m_nDefaultLevelMax);
        b.SetParameter2(0, "列数", &v.bayCount);
        b.SetParameter3(0, "货架纵向货位数", &m_nDepth);
        b.SetParameter5Int(0, "排ID", &m_nBank);
        b.SetParameter6Int(0, "列的开始数", &v.startBay);
        b.SetSelect1(&v.stockKind, 0, "仓库类型", 0, "不保管托盘", 0, "保管托盘");
        b.SetSelect2With3(&v.autoPalletGeneration, 0, "自动生成托盘", 0, "不可", 0, "自动添加散货托盘", 0,
                          "自动添加标准托盘");
        b.SetParameter7Int(0, "同时访问制限", &m_nCapacity);
    });
}

int CGLDandumiVirtualRack::ApplyProperties() {
    // The counts are noted before the setters run, so that a change can be recognised further
    // down.
    const float oldRackCount = GetRackCount();
    const int oldBayCount = GetBayCount();
    // Without a sheet, m_sheet holds no current edits, and writing it back would overwrite the
    // rack's settings with old or zero values.
    if (m_pPropertySheet) {
        const SheetValues& v = m_sheet;
        SetCellLength(v.cellLength), SetCellHeight(v.cellHeight), SetCellWidth(v.cellWidth);
        SetRackSeparation(v.separation), SetRackBarDiameter(v.barDiameter);
        SetRack1stLevelHeight(v.firstLevelHeight), SetRackInputPosition(v.inputPosition);
        SetBarrier(v.barrier), SetReverseCellOrder(v.reverseCellOrder);
        SetBayCount(v.bayCount), SetFirstBayNumber(v.startBay);
        SetStockKind(v.stockKind), SetAutoPalletGeneration(v.autoPalletGeneration);
    }
    // Stacking height belongs to the bays' level maximum; the cell table itself has a single
    // level, and StoreLoad refuses any other.
    SetLevelCount(1);
    ValidateParameters();
    // Compared after validation, so a count corrected there is seen too. BuildCells refills the
    // per-bay tables, so with unchanged counts it is left out and each bay keeps its own level
    // maximum and minimum stock.
    if (GetRackCount() != oldRackCount || GetBayCount() != oldBayCount) BuildCells();
    ComputeSpanWidths();
    ComputeLevelLinesFromHeights();
    ComputeEndLamps();
    m_bModified = 1;
    return 1;
}

// ---- Settings file -------------------------------------------------------------------------------

void CGLDandumiVirtualRack::SyncDefaultKeys(const ProfileTarget& t) {
    using R = CGLDandumiVirtualRack;
    ProfileSyncBool(t, "Barrier", this, &R::GetBarrier, &R::SetBarrier, TRUE);
    ProfileSyncFloat(t, "RackCellLength", this, &R::GetCellLength, &R::SetCellLength);
    ProfileSyncFloat(t, "RackCellHeight", this, &R::GetCellHeight, &R::SetCellHeight);
    ProfileSyncFloat(t, "RackCellWidth", this, &R::GetCellWidth, &R::SetCellWidth);
    // The key text is what settings files are searched for, so a change of spelling would lose the
    // stored value.
    ProfileSyncFloat(t, "RackSeperation", this, &R::GetRackSeparation, &R::SetRackSeparation);
    ProfileSyncFloat(t, "RackBarDiameter", this, &R::GetRackBarDiameter, &R::SetRackBarDiameter);
    ProfileSyncFloat(t, "Rack1stLevelHeight", this, &R::GetRack1stLevelHeight, &R::SetRack1stLevelHeight);
    ProfileSyncFloat(t, "RackInputPosition", this, &R::GetRackInputPosition, &R::SetRackInputPosition);
    ProfileSyncInt(t, "Bay", this, &R::GetBayCount, &R::SetBayCount);
    // Stored as the level, this is the default level maximum from which BuildCells fills the
    // table.
    ProfileSyncInt(t, "Level", this, &R::GetDefaultLevelMax, &R::SetDefaultLevelMax);
    ProfileSyncInt(t, "Depth", this, &R::GetDepth, &R::SetDepth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &CGLElement::GetForm, &CGLElement::SetForm);
    ProfileSyncBool(t, "ReverseCellOrder", this, &R::GetReverseCellOrder, &R::SetReverseCellOrder, FALSE);
}

// The same key list serves both directions, so a key added in SyncDefaultKeys is written and read
// alike. Writing leaves the cells alone, because a rebuild would reset the tables of a rack in
// use.
void CGLDandumiVirtualRack::SyncDefaultParameters(int write) {
    bool read = false;
    SyncDefaultSection(
        write, [this](const CString& path) { SyncDefaultKeys({kSection, path, true}); },
        [this, &read](const CString& path) {
            SyncDefaultKeys({kSection, path, false});
            read = true;
        });
    // A stored bay count or level maximum gives the bays their tables.
    if (read) BuildCells();
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLDandumiVirtualRack::DrawFloorArea(int solid) {
    const float w = GetCellWidth(), length = float(GetBayCount()) * GetCellLength();
    // The halving is an integer division as in GetCellOffsets, so floor and stacks line up: with 5
    // bays the floor starts at -2 cell lengths and the first bay's centre is at -1.5.
    const float front = -float(GetBayCount() / 2) * GetCellLength();
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, front);
    SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    ApplySelectionColor();
    // The plate covers the full depth, whether or not stacks stand there.
    DrawCornerBox(float(m_nDepth) * w, 0.01f, length, solid);
    SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
    ApplySelectionColor();
    // A strip a fifth of a cell wide marks the front edge; it is twice as high as the plate, so it
    // shows above it.
    DrawCornerBox(0.2f * w, 0.02f, length, solid);
    glPopMatrix();
}

void CGLDandumiVirtualRack::DrawStacks(DrawingView* view, int showAll, int solid) {
    const bool front = GetStackingStock() && GetStackingStock()->GetFrontOfLocation();
    for (int bay = GetStartBayNumber(); bay < GetStartBayNumber() + GetBayCount(); ++bay) {
        CObList* list = GetCellList(bay, 1);
        if (!list || list->IsEmpty()) continue;
        // A level maximum of 0 or less is drawn as 1, one load per stack, which also keeps the
        // division below from dividing by 0.
        const int m = GetLevelMax(bay) > 0 ? GetLevelMax(bay) : 1;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        GetCellOffsets(1, bay, 1, &x, &y, &z);
        int n = 0, stack = -1;
        float height = 0.0f;
        for (CObject* o : *list) {
            auto* load = static_cast<CGLElement*>(o);
            // The same rule as StackForNextLoad, counted from 0: with m = 3 and the front pallet
            // alone, load 0 is in stack 0, loads 1 to 3 in stack 1 and load 4 in stack 2.
            const int s = front ? (n == 0 ? 0 : (n - 1) / m + 1) : n / m;
            if (s != stack) {
                // A frame needs the full height of its stack, so it is drawn when the next stack
                // begins; -1 means that no stack has been started.
                if (stack >= 0 && GetForm() == 1) DrawStackFrame(x + float(stack) * GetCellWidth(), z, height, solid);
                stack = s;
                height = 0.0f;
            }
            glPushMatrix();
            glTranslatef(x + float(s) * GetCellWidth(), y + height, z);
            load->Draw(view, showAll, solid);
            glPopMatrix();
            // Each load raises the next by its own height, so loads of different heights can share
            // a stack.
            height += load->GetHeight();
            ++n;
        }
        // No further load follows to close the last stack, so its frame is drawn here.
        if (stack >= 0 && GetForm() == 1) DrawStackFrame(x + float(stack) * GetCellWidth(), z, height, solid);
    }
}

void CGLDandumiVirtualRack::DrawStackFrame(float x, float z, float height, int solid) {
    SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    glPushMatrix();
    glTranslatef(x, 0.0f, z);
    DrawFourPosts(GetCellWidth(), height, GetCellLength(), GetRackBarDiameter(), GetRackBarDiameter(), solid);
    glPopMatrix();
}

void CGLDandumiVirtualRack::Draw(DrawingView* view, int showAll, int solid) {
    // The placement pushed here is undone by the glPopMatrix at the end, which therefore stands
    // outside every condition; an early return between them would leave the matrix stack
    // unbalanced.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    CGLDandumiStock* stock = GetStackingStock();
    // A selected area keeps the frame it is drawn in, as every rack does.
    if (stock) CaptureMatrixWhenDue(view);
    if (drawBody && stock && (showAll || IsVisible())) {
        // Names what is drawn next with the element number, so that a hit in OpenGL selection mode
        // leads back to this rack.
        glLoadName(GLuint(GetElementNumber()));
        DrawFloorArea(solid);
        // The stacks stand on the stock's plate.
        glTranslatef(0.0f, 0.3f * stock->GetStockHeight(), 0.0f);
        // Hidden pallets take their frames with them, since DrawStacks draws both; the floor area
        // remains.
        if (showAll || GetPalletVisible()) DrawStacks(view, showAll, solid);
    }
    // The I/O points do not depend on the stock or on the rack's visibility, just on drawBody.
    if (drawBody)
        for (CObject* o : GetIOPoints()) static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
    glPopMatrix();
}
