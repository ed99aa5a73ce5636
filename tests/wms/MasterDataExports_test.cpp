// The master-data exports of the order files, the product master and the model's devices: the
// exact files the commands write, and the save dialog's cancel and failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/MasterDataExport.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/cranes/GLCrane.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/DateTime.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"
#include "wms/OutLabel.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "wms/RecordBytes.h"

namespace {

// The fixture's clock instant as the exports print it, time before date; change it together with
// the clock below.
constexpr const char* kStamp = "07:08:09 2024/05/06";

// One order line as written in the braces of Section. The fields go by position, so {"P1", 2,
// "R2", "B7", ""} is product P1, quantity 2, route R2, barcode B7 and no destination.
struct Line {
    const char* product;
    int quantity;
    const char* route;
    const char* barcode;
    const char* destination;
};

// Puts a headless user interface and a fixed clock in place, then lets a document register its
// commands, so a test fills the document and runs the real command through Export. Member order
// matters: ui and clock come before the scoped objects that refer to them, and are destroyed after
// them.
struct MasterDataExports : ::testing::Test {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    fw::ManualClock clock{COleDateTime(2024, 5, 6, 7, 8, 9)};
    fw::ScopedClock scopedClock{clock};
    CKorvexDoc doc;

    CCommandTable commands;

    // The path puts the model in the scratch folder, which is the folder Export expects the dialog
    // to open in. No hall.emu is written, so the folder starts empty, which the cancel test relies
    // on. M01 comes back as the first column of the product, category and device rows.
    MasterDataExports() {
        doc.SetModelCode("M01");
        doc.SetPathName(CString(dir.file("hall.emu").c_str()));
        doc.AddDocumentCommands(commands);
    }
    // The body runs before the members are destroyed, so the document closes while the headless
    // interface and the fixed clock are still in place.
    ~MasterDataExports() override { doc.OnCloseDocument(); }

    // A section of the order kind with one order list of the lines.
    static COrderSection* Section(const char* kind, std::initializer_list<Line> lines) {
        auto* section = new COrderSection("", "", "DEV", "", kind);
        auto* list = new CObList;
        for (const Line& l : lines) {
            auto* line = new COrderData;
            line->SetProductID(l.product);
            line->SetQuantity(l.quantity);
            line->SetRoute(l.route);
            line->SetBarCode(l.barcode);
            line->SetDestination(l.destination);
            list->AddTail(line);
        }
        // Sections can share the list ID L1 because it is added to a section that was just created
        // and holds no other list.
        EXPECT_TRUE(section->AddOrderList("L1", list));
        return section;
    }
    // Registers the order under a path made from its ID, "S1" giving "orders/S1.xml"; no such file
    // is created. The order is returned so that a test can append sections after it is registered.
    // EXPECT is used because ASSERT cannot return from a function with a result.
    COrderInfo* AddOrder(const char* id, const char* purpose) {
        auto* info = new COrderInfo(id, purpose, "", "");
        EXPECT_TRUE(doc.GetOrderFileDB()->AddOrderInfo(CString("orders/") + id + ".xml", info));
        return info;
    }
    // The name is the key of the product master; the record itself is given just its category,
    // which may be empty.
    void AddProduct(const char* name, const char* category) {
        auto* record = new CProductMaster;
        record->SetCategory(category);
        ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster(name, record));
    }
    // Runs the command with the file chosen in the save dialog; the file's lines (CR LF cut).
    std::vector<std::string> Export(UINT command, const char* defaultName) {
        const std::string path = dir.file(defaultName);
        // The answer has to be set before the command runs, because the command asks for the file
        // while it executes.
        ui.AnswerFile(CString(path.c_str()));
        EXPECT_TRUE(commands.Execute(command));
        // Taking back() of an empty list would be undefined, so a command that asked for no file
        // ends here with a failure.
        if (ui.FileRequests().empty()) {
            ADD_FAILURE() << "no save dialog";
            return {};
        }
        EXPECT_EQ(ui.FileRequests().back().fileName, CString(defaultName));
        EXPECT_EQ(ui.FileRequests().back().defaultExt, CString("txt"));
        EXPECT_EQ(ui.FileRequests().back().filter, CString("txt file (*.txt)|*.txt|All Files (*.*)|*.*||"));
        // The dialog opens in the model's folder.
        EXPECT_EQ(ui.FileRequests().back().initialDir, CString((dir.path().string() + "/").c_str()));
        // Binary mode keeps the line ends as written, so the CR LF check below sees the real
        // bytes.
        std::ifstream file(path, std::ios::binary);
        EXPECT_TRUE(file.good()) << path;
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::vector<std::string> lines;
        std::string text = bytes.str(), line;
        // Cuts the text at the line ends: "a\r\nb\r\n" gives a at 0, b at 3, and stops at 6, the
        // size. An empty file gives no lines.
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "a line without CR LF";
            // Going on would set start to npos + 2, which wraps round to 1, and read the text
            // again.
            if (end == std::string::npos) break;
            // The file is in the system code page.
            lines.push_back(fw::FromSystem(text.substr(start, end - start)));
            start = end + 2;
        }
        return lines;
    }
};

// Quantities add up per section, not across sections: route R2 has 2 + 3 = 5 of P1 in picking and
// a separate 4 in assort. A line without a route or barcode is missing from that table, so B7
// counts 2. The depalletize line has both, yet its section shows just its name.
TEST_F(MasterDataExports, ProductTotalsSumTheCountedSectionsByRouteAndByBarcode) {
    COrderInfo* order = AddOrder("S1", "Shipment");
    order->m_listPicking.AddTail(Section("01", {{"P1", 2, "R2", "B7", ""}, {"P1", 3, "R2", "", ""}, {"P2", 1, "", "", ""}}));
    order->m_listAssort.AddTail(Section("03", {{"P1", 4, "R2", "", ""}}));
    order->m_listDepalletize.AddTail(Section("02", {{"P3", 9, "R2", "B9", ""}}));
    // An order of another purpose is left out whatever it holds.
    AddOrder("I1", "initialize")->m_listPicking.AddTail(Section("01", {{"P9", 1, "R9", "B1", ""}}));
    EXPECT_EQ(Export(ID_EXPORT_PRODUCT_TOTALS, "Summary.csv"),
              (std::vector<std::string>{"[ルート情報単位商品積算テーブル]", "JobID,S1", "SectionName,PickingSection", "R2,P1,5",
                                        "SectionName,AssortSection", "R2,P1,4", "SectionName,DepalletizeSection",
                                        "[バーコード情報単位商品積算テーブル]", "JobID,S1", "SectionName,PickingSection",
                                        "B7,P1,2", "SectionName,AssortSection", "SectionName,DepalletizeSection"}));
}

// Not even the table titles are written. Export has already checked that the file exists, so no
// lines means a file of zero bytes.
TEST_F(MasterDataExports, ProductTotalsOfOnlyOtherPurposesAreAnEmptyFile) {
    AddOrder("I1", "initialize")->m_listPicking.AddTail(Section("01", {{"P9", 1, "R9", "B1", ""}}));
    EXPECT_TRUE(Export(ID_EXPORT_PRODUCT_TOTALS, "Summary.csv").empty());
}

// D1 stands in an arrival's picking and a shipment's assort section and gives one row. The empty
// destination, D9 in depalletize, D8 in the Man-Out list and D7 of the other purpose give none.
// The second export replaces the first file, or the header would appear twice.
TEST_F(MasterDataExports, DestinationMasterListsEachDestinationOfArrivalsAndShipmentsOnce) {
    const std::string header = "USR_IDX,NTK_COD,NTK_MEI,NTK_ADR,NTK002_ADR,NTKADR_COD,NTK_KBN,NTK_ZIP,NTK_TEL,TRK_DAT,KSN_DAT";
    EXPECT_EQ(Export(ID_EXPORT_DESTINATION_MASTER, "DestMaster.csv"), (std::vector<std::string>{header}));

    AddOrder("A1", "ARRIVAL")->m_listPicking.AddTail(Section("01", {{"P1", 1, "", "", "D1"}, {"P1", 1, "", "", ""}}));
    COrderInfo* shipment = AddOrder("S1", "shipment");
    shipment->m_listAssort.AddTail(Section("03", {{"P2", 1, "", "", "D1"}}));
    shipment->m_listDepalletize.AddTail(Section("02", {{"P2", 1, "", "", "D9"}}));
    shipment->m_listManOutOrder.AddTail(Section("01", {{"P2", 1, "", "", "D8"}}));
    AddOrder("I1", "Initialize")->m_listPicking.AddTail(Section("01", {{"P3", 1, "", "", "D7"}}));
    EXPECT_EQ(Export(ID_EXPORT_DESTINATION_MASTER, "DestMaster.csv"),
              (std::vector<std::string>{header, std::string("未定義名称,D1,D1,,,,,,,") + kStamp + "," + kStamp}));
}

TEST_F(MasterDataExports, ProductAndCategoryMastersCarryTheModelCodeAndOneStamp) {
    const std::string categoryHeader = "SOK_COD,SHNBRI_COD,SHNBRI_MEI,UNTNYKMAX_SRY,UNTSYKMAX_SRY,TRK_DAT,KSN_DAT";
    EXPECT_EQ(Export(ID_EXPORT_CATEGORY_MASTER, "CategoryMaster.csv"), (std::vector<std::string>{categoryHeader}));

    AddProduct("P1", "C1");
    AddProduct("P2", "");
    const std::vector<std::string> products = Export(ID_EXPORT_PRODUCT_MASTER, "ProductMaster.csv");
    ASSERT_EQ(products.size(), 3u);
    // 38 commas make 39 columns. A row has five filled fields, then 33 commas enclosing 32 empty
    // fields, then two stamps: 5 + 32 + 2 = 39.
    EXPECT_EQ(std::count(products[0].begin(), products[0].end(), ','), 38);
    EXPECT_EQ(products[0].substr(0, 30), "SOK_COD,SHN_COD,SHN_MEI,NNS_CO");
    EXPECT_EQ(products[0].substr(products[0].size() - 15), "TRK_DAT,KSN_DAT");
    const std::string tail = std::string(33, ',') + kStamp + "," + kStamp;
    EXPECT_EQ(products[1], "M01,P1,P1,荷主,C1" + tail);
    EXPECT_EQ(products[2], "M01,P2,P2,荷主,default" + tail);

    // Five products of categories B, A, B, none and A: each category once, in the order the old
    // framework's map walks them (buckets of the text's hash modulo 17: "default" 13, "A" 14, "B" 15).
    doc.GetProductMasterDB()->Clear();
    const char* categories[] = {"B", "A", "B", "", "A"};
    // Names the products Q1 to Q5. Q4 has no category and is listed under "default", as P2 was in
    // the product file.
    for (int i = 0; i < 5; ++i) AddProduct(FormatString("Q%d", i + 1).c_str(), categories[i]);
    const std::string stamps = std::string(",,,") + kStamp + "," + kStamp;
    EXPECT_EQ(Export(ID_EXPORT_CATEGORY_MASTER, "CategoryMaster.csv"),
              (std::vector<std::string>{categoryHeader, "M01,default,default" + stamps, "M01,A,A" + stamps,
                                        "M01,B,B" + stamps}));
}

TEST_F(MasterDataExports, DeviceMasterNumbersTheExportedDevicesInModelOrder) {
    // Taken from the export's own constant, so the test follows a change of the header text.
    const std::string header = kDeviceMasterHeader;
    EXPECT_EQ(Export(ID_EXPORT_DEVICE_MASTER, "DeviceMaster.csv"), (std::vector<std::string>{header}));
    auto add = [&](CGLElement* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
    };
    add(new CGLConveyer, "C1");
    add(new CGLCrane, "K1");
    add(new CGLConveyer, "C2");
    add(new CGLKarioki, "A1");
    add(new CGLKVTPackStation, "P1");
    add(new CGLCrane, "K2");
    const std::string stamps = std::string(",,,,,,") + kStamp + "," + kStamp;
    // Conveyors and the pack station get no row and use up no number: of the six devices K1, A1
    // and K2 become 0001, 0002 and 0003. The third column is 01 for the cranes and 12 for the
    // CGLKarioki.
    EXPECT_EQ(Export(ID_EXPORT_DEVICE_MASTER, "DeviceMaster.csv"),
              (std::vector<std::string>{header, "M01,0001,01,K1,K1,K1" + stamps, "M01,0002,12,A1,A1,A1" + stamps,
                                        "M01,0003,01,K2,K2,K2" + stamps}));
}

TEST_F(MasterDataExports, CancelWritesNothingAndAFileThatCannotBeMadeIsReported) {
    AddProduct("P1", "C1");
    // No value stands for a cancelled dialog. The command still counts as executed, but leaves
    // neither a file nor a message.
    ui.AnswerFile(std::nullopt);
    EXPECT_TRUE(commands.Execute(ID_EXPORT_PRODUCT_MASTER));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(ui.MessageBoxes().empty());

    // The folder does not exist, so the file cannot be opened. The export does not create the
    // folder, and the single box is the first of the whole test.
    const std::string blocked = dir.file("no-such-folder/ProductMaster.csv");
    ui.AnswerFile(CString(blocked.c_str()));
    EXPECT_TRUE(commands.Execute(ID_EXPORT_PRODUCT_MASTER));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes().back().text.Find("Open Error!"), -1);
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

TEST(OutLabel, TextsThenTheListWithoutVersionAndBackAgain) {
    COutLabel label;
    label.m_strText1 = "T1";
    label.m_strText2 = "T2";
    // The record is the two texts and a count of 0 for the empty list, with no version number in
    // front.
    EXPECT_EQ(Store(label), Bytes().Text("T1").Text("T2").Word(0).data);

    // A label holding a label: the list's objects are read back and owned.
    auto* inner = new COutLabel;
    inner->m_strText1 = "IN";
    label.m_list.AddTail(inner);
    COutLabel back;
    Load(back, Store(label));
    EXPECT_EQ(back.m_strText1, CString("T1"));
    EXPECT_EQ(back.m_strText2, CString("T2"));
    ASSERT_EQ(back.m_list.GetCount(), 1);
    // The cast checks that the archive made an object of the stored class again, not just some
    // CObject.
    auto* read = dynamic_cast<COutLabel*>(back.m_list.GetHead());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_strText1, CString("IN"));
}

}  // namespace
