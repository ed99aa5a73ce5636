// Generated from the pallet's sheet, form and menu texts; do not edit by hand.
#include "fw/ui/StringTable.h"

namespace {

const StringTableEntry kPalletStrings[] = {
    {296, "IDS_TAKEOUT_THROW", "取出/投放"},
    {879, nullptr, "指示从IOSection出库"},
    {11455, "IDS_SIMPLE", "简易"},
    {11477, "IDS_PALLET_COLOR", "托盘颜色"},
    {11478, "IDS_NORMAL", "标准"},
    {11509, "IDS_DOLLY1", "平板车"},
    {11510, "IDS_DOLLY2", "平板船"},
    {11521, "IDS_BANK", "排数"},
    {11522, "IDS_BAY", "列数"},
    {11523, "IDS_LEVEL", "层数"},
    {11620, "IDS_BOX_TYPE", "箱型"},
    {11742, "IDS_SHIWAKE_CODE", "分类代码"},
    {11754, "IDS_KAGO_TYPE", "手推车"},
    {11768, "IDS_CHILD_WIDTH", "子类设备宽度"},
    {11770, "IDS_MAX_COUNT", "最大数"},
    {11772, "IDS_BATCH_ID", "批量处理ID"},
    {11776, "IDS_CHILD_HEIGHT", "子类设备高度"},
    {11821, "IDS_CHILD_LENGTH", "子类设备长度"},
    {11822, "IDS_ORICON", "周转箱"},
    {11847, "IDS_DOLLY3", "进出口平板车"},
    {12073, "IDS_ROUTE_INFO", "路径信息"},
};

const StringTableRegistrar kRegisterPalletStrings(kPalletStrings, sizeof(kPalletStrings) / sizeof(kPalletStrings[0]));

} // namespace
