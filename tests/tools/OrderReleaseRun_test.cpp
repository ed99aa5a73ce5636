// korvex-run with an order release scheduler: the scheduler hands three order files to a pallet
// source at their planned date-times; the source makes one pallet per order line and reports each
// order done, which arms the next one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/OrderReleaseModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/SimulationDefinition.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "wms/InTrackScheduleInfo.h"

namespace {

// The seconds after 08:00 at which loads arrived at the sink, from korvex-run's event lines.
std::vector<int> SinkArrivals(const std::string& out) {
    std::vector<int> arrivals;
    size_t from = 0;
    // Only lines closed by a newline are read; a tail without one is left out.
    for (size_t end; (end = out.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::vector<std::string> f = EventFields(out.substr(from, end - from));
        // The size check guards the fields read after it. SecondOfDay counts from midnight, so
        // 08:00:08 is 28808, and taking off 8 * 3600 = 28800 leaves 8.
        if (f.size() > 5 && f[4] == "ARRIVE" && f[5] == "PART_SINK_00003") arrivals.push_back(SecondOfDay(f[2]) - 8 * 3600);
    }
    return arrivals;
}

}  // namespace

TEST(KorvexRunOrderRelease, ExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("order-release.emu", OrderReleaseModelBytes());
}

TEST(KorvexRunOrderRelease, OrdersAreReleasedAtTheirTimesAndEachAfterThePreviousFinished) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("model.emu"), OrderReleaseModelBytes()));
    int status = 0;
    const std::string out =
        RunHostProgram(dir, dir.file("model.emu") + " --step 1 --seconds 60 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("6 loads made, 6 reached a sink"), std::string::npos) << out;
    // A at 08:00:05 (three pallets), B the step after A finished, C at 08:00:31.
    const std::vector<int> arrivals = SinkArrivals(out);
    // A's pallets arrive 3 s apart at 8, 11 and 14, and B's single one follows at 17 without a
    // pause. The 16 s up to C's first pallet at 33 are the wait for its planned time; its second
    // comes 3 s later.
    EXPECT_EQ(arrivals, (std::vector<int>{8, 11, 14, 17, 33, 36})) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), bytes));
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* scheduler = DynamicDownCast<CGLOrderScheduler>(doc.FindElementByName("XML_SCHEDULER_00001"));
    ASSERT_NE(scheduler, nullptr);
    ASSERT_NE(scheduler->GetSchedule("PALLET_SOURCE_00002"), nullptr);
    // The schedule is kept under the name of the source that makes the orders. Finished orders
    // stay in it, so all three are still there to be checked.
    ASSERT_EQ(scheduler->GetSchedule("PALLET_SOURCE_00002")->GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scheduler->GetEntry("PALLET_SOURCE_00002", i)->m_nState, 2) << i;
    doc.OnCloseDocument();
}

namespace {

// Binary mode writes the newlines as given. The temporary stream is closed at the end of the
// statement, so the file is complete when the function returns.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A shipment order of one device out-order section for the scheduler and its pallet source.
std::string ShipmentOrder(const char* id, const char* time, std::vector<const char*> barcodes) {
    // Each barcode becomes one order line of quantity 1, and the source makes one pallet per line:
    // {"A1", "A2", "A3"} leads to three pallets.
    std::string orders;
    for (const char* barcode : barcodes)
        orders += std::string("<Order ProductID=\"P1\" Quantity=\"1\" Destination=\"D\" BarCode=\"") + barcode + "\"/>";
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTZ-VemoMivra-OrderFile><GeneralInfo Version=\"1.0\"/>"
                       "<OrderFileInfo ID=\"") + id + "\" Purpose=\"shipment\" Time=\"" + time +
           "\"/><Device-OutOrderSection><OrderInfo OrderMasterDevice=\"XML_SCHEDULER_00001\" "
           "OrderSubDevice=\"PALLET_SOURCE_00002\" OrderKubun=\"01\"/><OrderList ID=\"" + id + "-L\">" + orders +
           "</OrderList></Device-OutOrderSection></KWTZ-VemoMivra-OrderFile>\n";
}

// The optional report element goes between the step time and the list of files; left empty, the
// plan has none. The paths are relative, and the test puts the files beside the plan to match.
std::string Plan(const std::string& report = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SimulationMasterInfo><initialize steptime=\"1\"/>" + report +
           "<file type=\"master\" path=\"products.xml\"/><file type=\"order\" path=\"orders/A.xml\"/>"
           "<file type=\"order\" path=\"orders/B.xml\"/><file type=\"order\" path=\"orders/C.xml\"/>"
           "</SimulationMasterInfo>\n";
}

}  // namespace

TEST(KorvexRunOrderRelease, APlanReadThroughTheMenuCommandReplacesTheSavedPlanAndRunsItsOrdersInTimeOrder) {
    ScratchDir dir;
    // The folder must exist before the order files are written, since an output stream does not
    // create directories.
    std::filesystem::create_directories(dir.file("orders"));
    WriteText(dir.file("products.xml"),
              "<ProductMasterList><productMaster><product name=\"P1\"/><data style=\"bara\">"
              "<size length=\"0.3\" width=\"0.2\" height=\"0.1\"/><simulation/></data></productMaster>"
              "</ProductMasterList>");
    // The planned times lie only one second apart while A alone has three pallets to make, so B
    // and C have to wait for the order before them and not for the clock.
    WriteText(dir.file("orders/A.xml"), ShipmentOrder("A", "1997/12/31 23:00:00", {"A1", "A2", "A3"}));
    WriteText(dir.file("orders/B.xml"), ShipmentOrder("B", "1997/12/31 23:00:01", {"B1"}));
    WriteText(dir.file("orders/C.xml"), ShipmentOrder("C", "1997/12/31 23:00:02", {"C1", "C2"}));
    WriteText(dir.file("plan.xml"), Plan());

    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    std::vector<uint8_t> example;
    // The start is the example with its own three orders already planned, so the test can tell
    // replacing a plan from adding to it.
    ASSERT_TRUE(fw::ReadFileBytes(ExampleModelPath("order-release.emu"), example));
    ASSERT_TRUE(doc.LoadFromBytes(example));
    doc.SetPathName(dir.file("model.emu").c_str());
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The answer to the file dialog is set before the command runs, because the command asks for
    // the file while it executes.
    host.AnswerFile(CString(dir.file("plan.xml")));
    ASSERT_TRUE(commands.Execute(ID_READ_SIMULATION_DEFINITION));
    EXPECT_TRUE(host.MessageBoxes().empty());
    // The fixed step of 1 comes from steptime="1" in the plan.
    EXPECT_TRUE(doc.IsFixedInterval());
    EXPECT_EQ(doc.GetFixedStep(), 1.0);

    // The reset emptied the saved plan; the three orders are entered in time order.
    auto* scheduler = DynamicDownCast<CGLOrderScheduler>(doc.FindElementByName("XML_SCHEDULER_00001"));
    ASSERT_NE(scheduler, nullptr);
    ASSERT_NE(scheduler->GetSchedule("PALLET_SOURCE_00002"), nullptr);
    // Three entries and not six: the orders saved with the example are gone.
    ASSERT_EQ(scheduler->GetSchedule("PALLET_SOURCE_00002")->GetSize(), 3);
    const char* const names[] = {"A.xml", "B.xml", "C.xml"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scheduler->GetEntry("PALLET_SOURCE_00002", i)->m_strFileName, names[i]);

    ASSERT_TRUE(fw::WriteFileBytes(dir.file("model.emu"), doc.SaveToBytes()));
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("model.emu") + " --step 1 --seconds 60", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<int> arrivals = SinkArrivals(out);
    // Six pallets at an even 3 s: A at 4, 7 and 10, B at 13, C at 16 and 19. The saved plan would
    // have held C back until 33.
    EXPECT_EQ(arrivals, (std::vector<int>{4, 7, 10, 13, 16, 19})) << out;

    // The document reads the same file by path; a report of an unknown type refuses the file.
    EXPECT_TRUE(doc.ReadSimulationDefinition(dir.file("plan.xml").c_str()));
    // The same path is written again with a report element, so the report is the only difference
    // between the plan just accepted and the one refused.
    WriteText(dir.file("plan.xml"), Plan("<report type=\"pallets\" count=\"1\" ratio=\"1\"/>"));
    EXPECT_FALSE(doc.ReadSimulationDefinition(dir.file("plan.xml").c_str()));
    // This has to stop the test when the list is empty, because back() on an empty list is
    // undefined.
    ASSERT_FALSE(host.MessageBoxes().empty());
    EXPECT_EQ(host.MessageBoxes().back().text, "report 标签中存在未知的属性。");
    doc.OnCloseDocument();
}
