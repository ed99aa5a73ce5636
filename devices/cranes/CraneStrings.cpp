// The string-table texts of the stacker cranes.
#include "fw/ui/StringTable.h"

namespace {

const StringTableEntry kCraneStrings[] = {
    {445, "IDS_INVALID_LOACATION_WH", "无效的入库位置。"},
    // The SAT-F crane's pallet auto-delete row.
    {11946, "IDS_AUTO_DELETE_PALLET", "托盘的自动删除"},
    {11760, "IDS_DISABLE", "不可"},
    {11803, "IDS_ENABLE", "可"},
};

const StringTableRegistrar kRegisterCraneStrings(kCraneStrings, sizeof(kCraneStrings) / sizeof(kCraneStrings[0]));

}  // namespace
