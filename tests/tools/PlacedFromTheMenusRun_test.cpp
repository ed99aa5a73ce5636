// Devices placed from the device menus through the document's real add-device rows, linked, saved,
// reopened and run by the headless host from another folder: the KSV footprint-turning device
// passes the source's loads to the sink, and every device of the later rows comes back from the
// model file as the class its row placed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/GLElement.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

constexpr UINT kPartSource = 32855, kPartSink = 32821, kKsvDevice = 33822;
// The rows of the devices that the command list of the device menus left out.
const std::vector<UINT> kLaterRows = {33819, 33821, 33822, 33823, 33824, 33825, 33826, 33827, 33828, 33829, 33831,
                                      33832, 33833, 33834, 33835, 33836, 33837, 33838, 33839, 33840, 33841};

TEST(PlacedFromTheMenusRun, TheKsvDeviceTurnsTheLoadsOnToTheSinkAndEveryLaterRowsDeviceComesBack) {
    ScratchDir dir;
    const std::string model = dir.file("placed.emu");
    std::vector<std::pair<std::string, std::string>> placed;  // name, class
    {
        CHeadlessUiHost ui;
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults, not the settings file's
        ScopedUiHost scoped(ui);
        FloorClickHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        auto place = [&](UINT id, float x, float z) -> CGLElement* {
            host.clickX = x, host.clickZ = z;
            const int before = doc.GetModelList().GetCount();
            CGLElement* e = PlaceThroughAddCommand(doc, id);
            EXPECT_EQ(doc.GetModelList().GetCount(), before + 1) << id;
            return doc.GetModelList().GetCount() == before + 1 ? e : nullptr;
        };
        CGLElement* source = place(kPartSource, -3.0f, 0.0f);
        CGLElement* turner = nullptr;
        float x = 0.0f;
        for (UINT id : kLaterRows) {
            CGLElement* e = place(id, x, id == kKsvDevice ? 0.0f : 6.0f);
            ASSERT_NE(e, nullptr) << id;
            placed.emplace_back(e->GetName().str(), e->GetRuntimeClass()->m_lpszClassName);
            if (id == kKsvDevice) turner = e;
            x += 2.0f;
        }
        CGLElement* sink = place(kPartSink, 3.0f, 0.0f);
        ASSERT_TRUE(source && turner && sink);
        ASSERT_TRUE(ConnectElements(source, turner, 0, 0, 0));
        ASSERT_TRUE(ConnectElements(turner, sink, 0, 0, 0));
        ASSERT_TRUE(doc.OnSaveDocument(CString(model.c_str())));

        CKorvexDoc back;
        back.SetHost(&host);
        ASSERT_TRUE(back.OnOpenDocument(CString(model.c_str())));
        for (const auto& [name, cls] : placed) {
            CGLElement* e = back.FindElementByName(CString(name.c_str()));
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(std::string(e->GetRuntimeClass()->m_lpszClassName), cls) << name;
        }
        EXPECT_EQ(back.SaveToBytes(), doc.SaveToBytes());
        back.OnCloseDocument();
        doc.OnCloseDocument();
    }
    // Run from the scratch folder's parent: the model is named by its path.
    ScratchDir elsewhere;
    int status = -1;
    const std::string out = RunHostProgram(elsewhere, model + " --seconds 120", status);
    ASSERT_EQ(status, 0) << out << Slurp(elsewhere.file("err.txt"));
    const size_t reached = out.find(" reached a sink");
    ASSERT_NE(reached, std::string::npos) << out;
    const size_t made = out.rfind(", ", reached);
    ASSERT_NE(made, std::string::npos) << out;
    EXPECT_GE(std::atoi(out.c_str() + made + 2), 2) << out;
}

}  // namespace
