// The folding container's sheet texts that the pallets' tables do not hold.
#include "fw/ui/StringTable.h"

namespace {

const StringTableEntry kOriconStrings[] = {
    {11458, "IDS_INVISIBLE", "不显示"},
    {11741, "IDS_BUNKI_CODE", "分流代码"},
    {11823, "IDS_CAGO", "笼车"},
    {11845, "IDS_COLUMN", "圆柱"},
    {11898, "IDS_BOXCART", "箱式笼车"},
    {11902, "IDS_KUBUN1", "区分1"},
    {11903, "IDS_KUBUN2", "区分2"},
    {11904, "IDS_KUBUN3", "区分3"},
    {11905, "IDS_BARCODE_OF_DEST", "目标设备的条形码"},
    {11906, "IDS_DRAW_ORION_IN_ORICON", "周转箱内表示周转箱"},
    {12145, "IDS_COLUMN_DIVISION", "分割数(圆柱)"},
};

const StringTableRegistrar kRegisterOriconStrings(kOriconStrings, sizeof(kOriconStrings) / sizeof(kOriconStrings[0]));

} // namespace
