// The pallet of loose goods' sheet texts that the pallet's table does not hold.
#include "fw/ui/StringTable.h"

namespace {

const StringTableEntry kPalletOfBaraStrings[] = {
    {11899, "IDS_MAX_VOLUME ", "最大容量"},
    {11907, "IDS_MAX_COUNT_BY_PIECE", "换算散货最大装载数"},
    {11908, "IDS_DRAW_ORICON_IN_PALLET", "托盘上表示周转箱"},
    {12147, "IDS_AUTO_COLOR_BY_NAME", "从商品名设定颜色"},
};

const StringTableRegistrar kRegisterPalletOfBaraStrings(kPalletOfBaraStrings,
                                                      sizeof(kPalletOfBaraStrings) / sizeof(kPalletOfBaraStrings[0]));

} // namespace
