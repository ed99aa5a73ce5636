// The string-table texts of the stacker cranes.
#include "fw/ui/StringTable.h"

namespace {

const StringTableEntry kCraneStrings[] = {
    {445, "IDS_INVALID_LOACATION_WH", "无效的入库位置。"},
    // The double-fork crane's instruction errors.
    {470, "IDS_BREL_JOB_ERROR", "ERROR!!: 入出库指示有错误。"},
    {471, "IDS_BREL_STORING_ERROR", "ERROR!!:入库指示有错误。"},
    {472, "IDS_BREL_NO_FREE_LOCATION", "ERROR!!:货架没有空位，所以不能入出库。"},
    // The SAT-F crane's pallet auto-delete row.
    {11946, "IDS_AUTO_DELETE_PALLET", "托盘的自动删除"},
    {11760, "IDS_DISABLE", "不可"},
    {11803, "IDS_ENABLE", "可"},
};

const StringTableRegistrar kRegisterCraneStrings(kCraneStrings, sizeof(kCraneStrings) / sizeof(kCraneStrings[0]));

}  // namespace
