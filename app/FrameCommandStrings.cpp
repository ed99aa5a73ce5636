// The strings of the main frame's menu and tool-bar commands that no other part of the program
// registers: the status-bar prompt, a line break and the tool tip ("prompt\ntip"; a prompt alone
// where the command has no tip of its own). The view's camera commands and layer switches carry
// theirs in the view's tables; they are entered from there.
#include <string>
#include <vector>

#include "app/LogOptionsDlg.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/LocationMasterExport.h"
#include "core/doc/SimulationDefinition.h"
#include "devices/conveyors/sorters/SortingLineCommand.h"
#include "fw/ui/StringTable.h"
#include "logic/jobs/JobManagerCommands.h"
#include "view/KorvexView.h"

namespace {

const StringTableEntry kFrameCommandStrings[] = {
    {CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS, nullptr, "选择的设备的当前参数设定为设备默认参数。"},
    {CLogOptionsDlg::ID_LOG_OPTIONS, nullptr, "设置日志选项\n日志选项"},
    {CKorvexDoc::ID_UNITS, nullptr, "设置单位\n设置单位"},
    {CKorvexView::ID_STEREO_PRESETS, nullptr, "设置立体参数"},
    {CKorvexDoc::ID_EXPORT_PARAMETERS, nullptr, "保存设备的参数"},
    {ID_READ_SIMULATION_DEFINITION, nullptr, "读取模拟定义文件"},
    {CKorvexDoc::ID_PASTE_SETTINGS, nullptr, "选择粘贴选项设置"},
    {ID_LOCATION_MASTER_LIST, nullptr, "生成位置管理器"},
    {ID_RELOAD_ALL_JOB_FILES, nullptr, "执行再读取所有TM的命令"},
    {ID_MAKE_SORTING_CONVEYORS, nullptr, "自动制作分类传送带\n自动制作分类传送带"},
    // The view's display switches.
    {32869, nullptr, "可移动设备\n可移动设备"},
    {32867, nullptr, "可选择立方体\n可选择立方体"},
    {32899, nullptr, "设备的显示/不显示\n设备的显示/不显示开关"},
    {32989, nullptr, "只显示设备的框架\n显示线条框架"},
    {32936, nullptr, "消除设备表面的锯齿纹\n平滑处理"},
    {32932, nullptr, "描画全部\n描画全部"},
    {33714, nullptr, "组合设备的直接选择模式\n组合设备的直接选择模式"},
};
const StringTableRegistrar kRegisterFrameCommandStrings(kFrameCommandStrings, std::size(kFrameCommandStrings));

// The camera commands' strings as the view's table holds them, and the layer switches' prompts
// with their texts as tips.
struct ViewCommandStrings {
    std::vector<std::string> texts;
    std::vector<StringTableEntry> entries;
    ViewCommandStrings() {
        std::vector<std::pair<UINT, std::string>> strings;
        for (const CKorvexView::CameraCommandText& text : CKorvexView::GetCameraCommandTexts())
            if (*text.prompt) strings.emplace_back(text.id, text.prompt);
        for (int layer = 1; layer <= 8; ++layer)
            strings.emplace_back(CKorvexView::kLayerCommands[layer - 1],
                                 (CKorvexView::LayerCommandPrompt(layer) + "\n" + CKorvexView::LayerCommandText(layer)).str());
        texts.reserve(strings.size());
        for (auto& [id, text] : strings) {
            texts.push_back(std::move(text));
            entries.push_back({id, nullptr, texts.back().c_str()});
        }
        CStringTable::Instance().RegisterBuiltIn(entries.data(), entries.size());
    }
};
const ViewCommandStrings kViewCommandStrings;

}  // namespace
