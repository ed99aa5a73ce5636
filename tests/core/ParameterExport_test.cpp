// The parameter text export: default file name and the global and local lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ParamTestDevice.h"
#include "common/ScratchDir.h"
#include "core/CommonParameters.h"
#include "core/ParameterExport.h"
#include "core/ParameterList.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {
// An element class whose list drops "Power" and adds nothing of its own.
class CNoPowerDevice : public CGLElement {
    KX_DECLARE_DYNAMIC(CNoPowerDevice)
public:
    void BuildParameterList(CPtrList* list) override {
        CGLElement::BuildParameterList(list);
        RemovePowerParameter(list);
    }
};
KX_IMPLEMENT_DYNAMIC(CNoPowerDevice, CGLElement)
} // namespace

TEST(ParameterExportName, ModelFileNameWithoutFolderAndExtension) {
    const struct {
        const char* model;
        const char* name;
    } cases[] = {
        {"hall.emu", "hall_Prop.txt"},
        {"C:\\models\\hall.emu", "hall_Prop.txt"},
        {"/home/u/models/hall.v2.emu", "hall.v2_Prop.txt"},
        {"C:\\models.d\\hall", "hall_Prop.txt"},
        {"", "_Prop.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultParameterExportName(c.model), c.name) << c.model;
}

TEST(ParameterExportLines, GlobalAndLocalPairsInListOrder) {
    CParamTestDevice d("CV_00001");
    d.SetX(1.0f / 3.0f);
    d.SetLayerMask(5);
    const CString global = BuildGlobalParameterLine(&d);
    EXPECT_EQ(global.Left(61), "CV_00001, GLOBAL, Class_name, CParamTestDevice, PositionX, 0.");
    EXPECT_NE(global.Find(", PositionX, 0.333333, PositionY, 0, "), -1);
    EXPECT_EQ(global.Right(26), ", Form, 0, Layer, 00000101");
    EXPECT_EQ(BuildLocalParameterLine(&d),
              "CV_00001, LOCAL, Color, 0.100000, 0.200000, 0.300000, WaitTime, 90, Floor, 1, Ratio, 0.500000, "
              "Label, first");

    CNoPowerDevice plain;
    plain.SetDeviceNameEx("P1", FALSE);
    EXPECT_EQ(BuildGlobalParameterLine(&plain).Find(", Power,"), -1);
    EXPECT_EQ(BuildLocalParameterLine(&plain), "");

    CObList elements;
    elements.AddTail(&plain);
    elements.AddTail(&d);
    std::ostringstream out;
    ASSERT_TRUE(WriteParameterLines(out, elements));
    const std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);  // P1 has no local line
    EXPECT_EQ(text.substr(0, 4), "P1, ");
    EXPECT_NE(text.find("\r\nCV_00001, GLOBAL"), std::string::npos);
}

TEST(ParameterExportCommand, WritesTheChosenFileOrShowsOpenError) {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CParamTestDevice d("CV_00001");
    CObList elements;
    elements.AddTail(&d);

    host.AnswerFile(CString(dir.file("no-such-folder/out.txt").c_str()));
    ExportElementParameters("C:\\work\\hall.emu", elements);
    ASSERT_EQ(host.FileRequests().size(), 1u);
    EXPECT_EQ(host.FileRequests()[0].fileName, "hall_Prop.txt");
    EXPECT_EQ(host.FileRequests()[0].defaultExt, "txt");
    // The dialog opens in the model's folder.
    EXPECT_EQ(host.FileRequests()[0].initialDir, "C:\\work\\");
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "Open Error!");

    const std::string out = dir.file("out.txt");
    host.AnswerFile(CString(out.c_str()));
    ExportElementParameters(CString(dir.file("hall.emu").c_str()), elements);
    EXPECT_EQ(host.FileRequests().back().initialDir, CString((dir.path().string() + "/").c_str()));
    std::ifstream f(out, std::ios::binary);
    std::string first;
    std::getline(f, first);
    EXPECT_EQ(first.substr(0, 46), "CV_00001, GLOBAL, Class_name, CParamTestDevice");
    EXPECT_EQ(first.back(), '\r');
    EXPECT_EQ(host.MessageBoxes().size(), 1u);

    // A model not yet saved: the data folder.
    host.AnswerFile(std::nullopt);
    ExportElementParameters(CString(), elements);
    EXPECT_EQ(host.FileRequests().back().initialDir, fw::GetUserDataFolder());
}

TEST(ParameterExportCommand, AFileThatOpensButCannotBeWrittenShowsAMessageAndIsRemoved) {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    std::vector<std::unique_ptr<CParamTestDevice>> devices;
    CObList elements;
    for (int i = 0; i < 50; ++i) {
        devices.push_back(std::make_unique<CParamTestDevice>(FormatString("CV_%05d", i + 1).c_str()));
        elements.AddTail(devices.back().get());
    }
    // A file size limit far below the export's size: the file opens, the write fails.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string out = dir.file("out.txt");
    host.AnswerFile(CString(out.c_str()));
    ExportElementParameters("hall.emu", elements);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "Write Error!\n" + CString(out.c_str()));
    EXPECT_FALSE(std::filesystem::exists(out));
}
