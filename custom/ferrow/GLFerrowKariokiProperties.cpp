// The Ferrow store's property sheet ("stock parameters"), parameter list and context menu.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "custom/ferrow/GLFerrowKarioki.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "custom/ferrow/FerrowKariokiSheetStrings.inc"
};
// A static object registers the texts while the program starts, before a sheet can be opened. The
// count comes from the array, so rows added to the include file are picked up.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

constexpr int kPlainNumber = 0, kLengthUnit = 1;
} // namespace

int CGLFerrowKarioki::EditProperties() {
    // The two wall flags become one choice for the sheet: 0 none, 1 or 2. The choice is kept in a
    // local, so Cancel leaves the flags as they were.
    int wall = m_bWall1 ? 1 : m_bWall2 ? 2 : 0;
    CParameterSheetBuilder b(this, "stock parameters");
    b.SetGeneralPage("Stock", "OK");
    b.ShowSwitch();
    b.SetDimension1(11497, "IDS_CELL_LENGTH", &m_fCellLength, kLengthUnit, 0);
    b.SetDimension2(11498, "IDS_CELL_HEIGHT", &m_fCellHeight, kLengthUnit, 0);
    b.SetDimension3(11499, "IDS_CELL_WIDTH", &m_fCellWidth, kLengthUnit, 0);
    b.SetDimension4(11500, "IDS_RACK_SEPARATION", &m_fRackSeparation, kLengthUnit, 0);
    b.SetDimension5(11501, "IDS_COLUMN_DIAMETER", &m_fColumnDiameter, kLengthUnit, 0);
    b.SetDimension6(11599, "IDS_RACK_1ST_LEVEL_HEIGHT", &m_fFirstLevelHeight, kLengthUnit, 0);
    b.SetDimension7(11703, "IDS_RACK_COUNT", &m_fRackCount, kPlainNumber, 0);
    b.SetColor1(11519, "IDS_RACK");
    b.SetColor2(11719, "IDS_WALL_COLOR");
    // The three items below follow the order of StorageKind, whose values are kept in model data;
    // keep both orders the same.
    b.SetForm1(&m_nStorageKind);
    b.AddForm1Item1(11712, "IDS_STOCK");
    b.AddForm1Item2(11713, "IDS_HIRAOKI");
    b.AddForm1Item3(11714, "IDS_KARIOKI");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetSelect1With3(&wall, 11715, "IDS_WALL", 11716, "IDS_NONE", 11717, "IDS_WALL1", 11718, "IDS_WALL2");
    b.SetParameter1(11604, "IDS_SPAN_COUNT", &m_nSpanCount);
    b.SetParameter2(11605, "IDS_SPAN_CELL_COUNT", &m_nSpanCellCount);
    b.SetParameter3(11720, "IDS_STOCK_LEVEL_COUNT", &m_nLevelCount);
    if (b.DoModal() != 1) return 0;
    // Validation derives the first-level height from the cell height again.
    Validate();
    // The table takes its size from the counts, so it is rebuilt only after they were brought into
    // range.
    RebuildCellTable();
    // At most one flag is set from here on: choice 2 clears wall 1 and sets wall 2.
    m_bWall1 = wall == 1 ? 1 : 0;
    m_bWall2 = wall == 2 ? 1 : 0;
    m_bModified = 1;
    return 1;
}

void CGLFerrowKarioki::BuildParameterList(CPtrList* list) {
    using S = CGLFerrowKarioki;
    CGLElement::BuildParameterList(list);
    // The base class list must be built first, as this call takes entries out of it.
    RemoveColor3Parameters(list);
    AddFloatParameter(list, "RackSeperation", &S::GetRackSeparation, &S::SetRackSeparation);
    AddFloatParameter(list, "RackBarDiameter", &S::GetColumnDiameter, &S::SetColumnDiameter);
    AddFloatParameter(list, "Rack1stLevelHeight", &S::GetFirstLevelHeight, &S::SetFirstLevelHeight);
    AddFloatParameter(list, "RackCount", &S::GetRackCount, &S::SetRackCount);
    // These four reach value members of their own, not m_nStorageKind, m_bWall1 or m_bWall2, which
    // the sheet edits.
    AddIntParameter(list, "Stock", &S::GetStockValue, &S::SetStockValue);
    AddIntParameter(list, "Hiraoki", &S::GetHiraokiValue, &S::SetHiraokiValue);
    AddIntParameter(list, "Karioki", &S::GetKariokiValue, &S::SetKariokiValue);
    AddIntParameter(list, "Wall", &S::GetWallValue, &S::SetWallValue);
    // The count setters only assign their member. The cells per rack and the cell table follow
    // when Validate and RebuildCellTable run.
    AddIntParameter(list, "SpanCount", &S::GetSpanCount, &S::SetSpanCount);
    AddIntParameter(list, "SpanCellCount", &S::GetSpanCellCount, &S::SetSpanCellCount);
    AddIntParameter(list, "LevelCount", &S::GetLevelCount, &S::SetLevelCount);
}

void CGLFerrowKarioki::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }
