// The string-table texts of the stacker crane.
#include "fw/ui/StringTable.h"

namespace {

const StringTableEntry kCraneStrings[] = {
    {445, "IDS_INVALID_LOACATION_WH", "无效的入库位置。"},
};

const StringTableRegistrar kRegisterCraneStrings(kCraneStrings, sizeof(kCraneStrings) / sizeof(kCraneStrings[0]));

}  // namespace
