// The stock controller: placed from its menu row, it loads the location and stock files of its
// linked Stock-form stocks, resolves a location code to its stock, and its record reopens linked.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "PradolDocFixture.h"
#include "custom/pradol/PradolController.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Each test gives the controller its file templates, links stocks to it through NewStock and loads
// them. The data files of CPradolController are static state, so they are reset before and after
// each test to keep one test's names out of the next.
class PradolStockControllerTest : public PradolDocFixture {
protected:
    PradolStockControllerTest() {
        CPradolController::ResetDataFiles();
        std::filesystem::create_directories(m_scratch.file("data"));
        EXPECT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "P\tNP\t20\t1\n").c_str()), 1);
        controller = Add(new CPradolStockController, "STOCK_CONTROLLER_00001");
    }
    ~PradolStockControllerTest() override { CPradolController::ResetDataFiles(); }

    // The named link is what brings a stock to the controller's notice. The form then decides
    // whether the stock is collected and whether its files are read.
    CPradolStock* NewStock(const char* name, int form) {
        auto* stock = Add(new CPradolStock(0.0f, 0.0f, 0.0f, name, 0, &m_doc, nullptr), name);
        stock->SetStockForm(form);
        controller->AddNamedLink2(stock);
        return stock;
    }
    // Binary mode, so that saved documents are compared byte for byte, without line ends being
    // translated.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    CPradolStockController* controller = nullptr;
};

TEST_F(PradolStockControllerTest, FileNamesCarryTheStockNameBeforeTheExtensionOfTheFileName) {
    struct Case {
        const char* templ;
        const char* name;
    };
    for (const Case& c : {Case{"data\\loc.txt", "data\\loc_STOCK_00001.txt"}, Case{"loc", "loc_STOCK_00001"},
                          Case{".\\loc.txt", ".\\loc_STOCK_00001.txt"},
                          Case{"..\\data\\loc.txt", "..\\data\\loc_STOCK_00001.txt"},
                          Case{"data/loc.a.txt", "data/loc_STOCK_00001.a.txt"}, Case{"", "_STOCK_00001"}}) {
        EXPECT_EQ(CPradolStockController::StockFileName(c.templ, "STOCK_00001"), CString(c.name)) << c.templ;
    }
}

TEST_F(PradolStockControllerTest, LoadingMapsTheLocationCodesToTheirStockAndFillsIt) {
    CPradolStock* stock = NewStock("STOCK_00001", CPradolStock::kFormStock);
    NewStock("HS1", CPradolStock::kFormHiraoki);  // collected, not loaded
    NewStock("KS1", CPradolStock::kFormKarioki);  // not collected
    // The file is written in lower case while the controller asks for loc_STOCK_00001.txt behind a
    // backslash, so the open has to ignore case and take either separator. The lines cover a
    // repeated code, a comment and a CR LF line end.
    WriteShiftJis("data/loc_stock_00001.txt", "A-01-02\tx\n//B\t1\nA-01-03\r\nA-01-02\ty\n");
    WriteShiftJis("data/zaiko_STOCK_00001.txt", "P\t4\n");
    controller->SetStockLoc("data\\loc.txt");
    controller->SetStockZaiko("data\\zaiko.txt");
    auto* origin = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00001");

    ASSERT_EQ(controller->InitializeFromFiles(origin), TRUE);
    EXPECT_EQ(controller->GetOrigin(), origin);
    EXPECT_EQ(controller->GetStocks().size(), 2u);
    EXPECT_EQ(controller->FindEntry("A-01-02"), stock);
    EXPECT_EQ(controller->FindEntry("A-01-03"), stock);
    EXPECT_EQ(controller->FindEntry("//B"), nullptr);
    EXPECT_EQ(controller->FindEntry("B"), nullptr);
    EXPECT_EQ(controller->FindEntry("a-01-02"), nullptr);
    // Four lines give two entries: the comment is skipped, and the second A-01-02 falls on the
    // entry of the first.
    EXPECT_EQ(controller->GetIndexSize(), 2);
    ASSERT_EQ(stock->GetChildList()->GetCount(), 1);
    EXPECT_EQ(static_cast<CPradolPallet*>(stock->GetChildList()->GetHead())->GetCount(), 4);

    // A missing location file fails the load; the index keeps what it had.
    controller->SetStockLoc("data\\none.txt");
    EXPECT_EQ(controller->InitializeFromFiles(origin), FALSE);
    EXPECT_TRUE(LoggedAs(" Error : data\\none_STOCK_00001.txt Not File Open. ", EVENT_LEVEL_ERROR, EVENT_FILE_OPEN));
    EXPECT_TRUE(LoggedAs(" Error! ロケーション情報が読み込めません.", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
    EXPECT_EQ(controller->FindEntry("A-01-02"), stock);
    // So does a missing stock file.
    controller->SetStockLoc("data\\loc.txt");
    controller->SetStockZaiko("data\\none.txt");
    EXPECT_EQ(controller->InitializeFromFiles(origin), FALSE);
    EXPECT_TRUE(LoggedAs(" Error! 在庫情報が読み込めません.", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));

    // A stock that leaves the model leaves the index.
    m_doc.RemoveElement(stock, 0);
    // The removed stock takes its codes along, so a later lookup does not hand out a pointer to an
    // element that has left the model. HS1 is the one stock still collected.
    EXPECT_EQ(controller->FindEntry("A-01-02"), nullptr);
    EXPECT_EQ(controller->GetStocks().size(), 1u);
}

// Every line but a comment is an entry: an empty line, and a line that starts with a tab, list the
// empty code for the stock (the index keeps it on later loads, as it keeps every code).
TEST_F(PradolStockControllerTest, AnEmptyLineOrALeadingTabListsTheEmptyCode) {
    struct Case {
        const char* label;
        const char* file;
        bool listsEmpty;
    };
    // The case without an empty code has to stay first. All cases share one controller, whose
    // index keeps the codes of earlier loads, so after the second case the empty code would be
    // found whatever the file says.
    const Case cases[] = {
        {"comments only", "A-01\n//\n", false},
        {"empty line", "A-01\r\n\r\nA-02\r\n", true},
        {"leading tab", "\tnote\nA-01\n", true},
    };
    CPradolStock* stock = NewStock("STOCK_00001", CPradolStock::kFormStock);
    WriteShiftJis("zaiko_STOCK_00001.txt", "P\t1\n");
    controller->SetStockLoc("loc.txt");
    controller->SetStockZaiko("zaiko.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteShiftJis("loc_STOCK_00001.txt", c.file);
        ASSERT_EQ(controller->InitializeFromFiles(nullptr), TRUE);
        EXPECT_EQ(controller->FindEntry("A-01"), stock);
        EXPECT_EQ(controller->FindEntry(""), c.listsEmpty ? stock : nullptr);
    }
}

TEST_F(PradolStockControllerTest, WithoutStockFormStocksNothingIsReadAndWithoutStocksTheLinksAreInError) {
    // Neither name leads to a file, so an attempt to read one would log Not File Open. The count
    // of 0 at the end shows that there was none.
    controller->SetStockLoc("data\\none.txt");
    controller->SetStockZaiko("data\\none.txt");
    EXPECT_EQ(controller->InitializeFromFiles(nullptr), FALSE);
    EXPECT_TRUE(LoggedAs(" Connect Error. ", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
    NewStock("HS1", CPradolStock::kFormHiraoki);
    EXPECT_EQ(controller->InitializeFromFiles(nullptr), TRUE);
    EXPECT_EQ(CountLogged("Not File Open"), 0);
}

TEST_F(PradolStockControllerTest, TheControllerPageLoadsItAndAMixedStockFindsItsDataController) {
    CPradolStock* stock = NewStock("STOCK_00001", CPradolStock::kFormStock);
    WriteShiftJis("loc_STOCK_00001.txt", "C-1\n");
    WriteShiftJis("zaiko_STOCK_00001.txt", "P\t1\n");
    CString files[kPradolDataFileCount];
    files[kStockLoc] = "loc.txt";
    files[kStockZaiko] = "zaiko.txt";
    // The page gets no link to the stock controller in this test; the filled index and the origin
    // show that InitializeAll reached it all the same.
    auto* page = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00001");
    EXPECT_EQ(page->InitializeAll(files), TRUE);
    EXPECT_EQ(controller->FindEntry("C-1"), stock);
    EXPECT_EQ(controller->GetOrigin(), page);

    CPradolStock* mixed = NewStock("SM1", CPradolStock::kFormStockMix);
    EXPECT_EQ(mixed->HasDataController(), 0);
    // NewStock links the stock to the controller in one direction only. HasDataController goes by
    // the stock's own links, so it answers 0 until this call.
    mixed->AddNamedLink2(controller);
    EXPECT_EQ(mixed->HasDataController(), 1);
}

TEST_F(PradolStockControllerTest, MenuRowPlacesTheControllerWhoseRecordReopensLinked) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Execute(33048));
    EXPECT_TRUE(commands.Update(33048).m_bEnabled);
    m_doc.OnPlacementClick();
    auto* placed = dynamic_cast<CPradolStockController*>(m_doc.GetModelList().GetTail());
    ASSERT_NE(placed, nullptr);
    // The fixture's controller already bears the number 00001, so only the 17 characters before
    // the number are compared.
    EXPECT_EQ(placed->GetName().Left(17), CString("STOCK_CONTROLLER_"));
    EXPECT_FLOAT_EQ(placed->GetHeight(), 0.3f);
    EXPECT_FLOAT_EQ(placed->GetLength(), 0.6f);

    CArchive bare;
    placed->Serialize(bare);
    CArchive expected;
    // The qualified call writes the base part alone, without the controller's override. The full
    // record is this part followed by a 1 and a zero count, taken here before a stock is linked.
    placed->CGLElement::Serialize(expected);
    expected << int32_t(1);
    expected.WriteCount(0);
    EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());

    // The reference reader used by the records that keep a stock controller.
    CArchive out;
    // The reads below must follow the order of these writes: first the controller, then the null,
    // which comes back as nullptr. The object read is a new one that the test owns, hence the
    // delete.
    out.WriteObject(placed);
    out.WriteObject(nullptr);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    CArchive in(bytes);
    CPradolStockController* read = CPradolStockController::ReadReference(in);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), placed->GetName());
    EXPECT_EQ(CPradolStockController::ReadReference(in), nullptr);
    delete read;

    NewStock("STOCK_00001", CPradolStock::kFormStock);
    // NewStock linked the stock to the fixture's controller, not to the placed one, which needs
    // its own link before the save.
    placed->AddNamedLink2(m_doc.FindElementByName("STOCK_00001"));
    const CString name = placed->GetName();
    const std::string path = m_scratch.file("stock.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* back = dynamic_cast<CPradolStockController*>(reopened.FindElementByName(name));
    ASSERT_NE(back, nullptr);
    void* linked = nullptr;
    EXPECT_TRUE(back->GetNamedLinks2().Lookup("STOCK_00001", linked));
    // The link must lead to the stock of the reopened document, not to the one of the same name
    // still alive in m_doc.
    EXPECT_EQ(linked, reopened.FindElementByName("STOCK_00001"));
    const std::string again = m_scratch.file("again.emu");
    ASSERT_TRUE(reopened.OnSaveDocument(again.c_str()));
    // Saving what was just opened has to give the same bytes, which shows that reading and writing
    // the records stay in step.
    EXPECT_EQ(ReadAll(path), ReadAll(again));
    reopened.OnCloseDocument();

    // The sheet: its title and page, the speed field showing the element's float member.
    placed->SetFloatMember(2.5f);
    ASSERT_EQ(placed->EditProperties(), 1);
    CGeneralDialog* sheet = placed->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Stock Controller");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "StockController");
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 2.5f);
    EXPECT_TRUE(sheet->m_colorFormPage.m_formItems.IsEmpty());
}

}  // namespace
