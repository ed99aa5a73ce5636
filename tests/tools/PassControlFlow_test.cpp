// The first flow with pass control on its last conveyor, set through the conveyor's own sheet page
// and run by the headless host: with "AND 执行" the pallets (destination "B1", barcode "P1") fail
// the destination rule "A*", so the conveyor holds the first one at its end and switches itself
// off; with "OR 执行" the barcode rule "P*" lets every pallet pass as in the unchanged model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/ConveyerPassCtrlDlg.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

using D = CConveyerPassCtrlDlg;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The model with the source's pallets addressed "B1" / "P1" and, unless combineRadio is 0, the
// last conveyor's pass control set on its page: destination "A*" and barcode "P*" passing on a
// match, power-off, the given radio button.
std::vector<uint8_t> Model(UINT combineRadio) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    BuildFirstFlowModel(doc);
    doc.SetDeviceLibraryFolder("设备库\\");
    CGLElement* source = doc.FindElementByName("PALLET_SOURCE_00001");
    source->CGLElement::SetDestination("B1");
    source->CGLElement::SetBarcode("P1");
    if (combineRadio) {
        auto* last = DynamicDownCast<CGLConveyer>(doc.FindElementByName("CONVEYER_00004"));
        EXPECT_EQ(last->EditProperties(), 1);
        CGeneralDialog* sheet = last->GetPropertySheet();
        D* page = FindSheetPage<D>(sheet);
        EXPECT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
        EXPECT_TRUE(page->UserClick(D::IDC_PASS_CONTROL));
        EXPECT_TRUE(page->UserClick(D::IDC_USE_DESTINATION));
        EXPECT_TRUE(page->UserSetText(D::IDC_DESTINATION, "A*"));
        EXPECT_TRUE(page->UserSelect(D::IDC_DESTINATION_CONDITION, 0));
        EXPECT_TRUE(page->UserClick(D::IDC_USE_BARCODE));
        EXPECT_TRUE(page->UserSetText(D::IDC_BARCODE, "P*"));
        EXPECT_TRUE(page->UserSelect(D::IDC_BARCODE_CONDITION, 0));
        EXPECT_TRUE(page->UserClick(D::IDC_POWER_OFF));
        EXPECT_TRUE(page->UserClick(combineRadio));
        EXPECT_EQ(sheet->OnOKButton(), 1);  // applies and closes
        EXPECT_EQ(last->GetPropertySheet(), nullptr);
    }
    return doc.SaveToBytes();
}

struct HeadlessRun {
    std::vector<std::string> sinkArrivals;  // the sink's arrival lines from the simulated time on
    std::string out;
};

HeadlessRun RunHeadless(const ScratchDir& dir, const std::string& name, const std::vector<uint8_t>& model) {
    HeadlessRun run;
    const std::string file = dir.file(name + ".emu");
    EXPECT_TRUE(fw::WriteFileBytes(file, model));
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
    const std::string command = host + " " + file + " --step 0.1 --seconds 60 --save " + dir.file(name + "-after.emu") +
                                " >" + dir.file(name + ".out") + " 2>" + dir.file(name + ".err");
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Slurp(dir.file(name + ".err"));
    run.out = Slurp(dir.file(name + ".out"));
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("PART_SINK_00005") != std::string::npos && line.find(" arrived at here.") != std::string::npos)
            run.sinkArrivals.push_back(line.substr(line.find(',', line.find(',') + 1)));  // without the wall clock
    return run;
}

TEST(PassControlFlow, AndHoldsThePalletsAndSwitchesTheConveyorOffWhileOrLetsThemPass) {
    ScratchDir dir;
    const HeadlessRun unchanged = RunHeadless(dir, "unchanged", Model(0));
    ASSERT_FALSE(unchanged.sinkArrivals.empty()) << unchanged.out;

    const HeadlessRun held = RunHeadless(dir, "and", Model(D::IDC_AND));
    EXPECT_TRUE(held.sinkArrivals.empty()) << held.out;
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("and-after.emu").c_str())));
    auto* last = DynamicDownCast<CGLConveyer>(after.FindElementByName("CONVEYER_00004"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetPassControl(), 5);
    EXPECT_TRUE(last->IsPowerOff());
    CGLElement* first = last->GetHeadLoad();
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->GetX() + first->GetLength() / 2.0f + 0.03f + 0.001f, 4.0f);

    const HeadlessRun passed = RunHeadless(dir, "or", Model(D::IDC_OR));
    EXPECT_EQ(passed.sinkArrivals, unchanged.sinkArrivals);
}

} // namespace
