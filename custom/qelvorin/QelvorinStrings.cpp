// The texts of the Qelvorin controllers: their messages and the rows of their sheets.
#include "fw/ui/StringTable.h"

namespace {

// The message rows at the top leave the second field empty, while the sheet rows carry an IDS_
// name there. The text of row 500 has one %s, which stands for a string argument, so a changed
// text must keep it.
const StringTableEntry kQelvorinStrings[] = {
    {446, "", "该自动立体仓库编号一致的自动立体仓库不存在。"},
    {447, "", "该排号一致的自动立体仓库不存在。"},
    {488, "", "到达计划外的托盘。"},
    {500, "", "拣选控制器(%s)里设置的出库识别符在其它设备里重复登记。"},
    {226, "IDS_MODE", "模式"},
    {350, "IDS_FREE_UPPER_LIMIT", "Free Mode 的上限制"},
    {351, "IDS_LEFT_CONVEYER_LIMIT", "左侧传送带的上限值"},
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11465, "IDS_VISIBLE", "显示"},
    {11478, "IDS_NORMAL", "标准"},
    {11483, "IDS_COLOR", "颜色"},
    {12035, "IDS_RIGHT_CONVEYER_LIMIT", "右侧传送带的上限值"},
    {12036, "IDS_LEFT_CONVEYER_ID", "左侧传送带的识别符"},
    {12037, "IDS_RIGHT_CONVEYER_ID", "右侧传送带的识别符"},
    {12038, "IDS_SOROE_MODE", "备货 Mode"},
    {12039, "IDS_FREE_MODE", "自由模式"},
    {12040, "IDS_SORT_MODE", "Sort Mode"},
    {12041, "IDS_DIRECT_OUT", "直接出货"},
    {12042, "IDS_DIRECT_OUT2", "直接出货2"},
    {12043, "IDS_SOROE_MODE_COLOR", "备货模式的颜色"},
    {12044, "IDS_FREE_MODE_COLOR", "自由模式 颜色"},
    {12045, "IDS_OUT_MODE", "出库模式"},
    {12046, "IDS_OUT_ONE", "出库一个"},
    {12047, "IDS_IFENABLE_OUT_TWO", "如可能出库2个"},
};
// The row count is computed from the array, 26 rows here, so an added row is registered without a
// second edit. The table stands above because initialisation within a file follows declaration
// order.
const StringTableRegistrar kRegistrar(kQelvorinStrings, sizeof(kQelvorinStrings) / sizeof(kQelvorinStrings[0]));

} // namespace
