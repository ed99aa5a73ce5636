// The customer's controller base: the program-wide data files and their record, the parameter
// list and its guard, the BatchData list, the controller page's read command with the
// initialisation of every controller, the element's behaviour and drawing, the plain controller
// base, the owner slot, and the automated-warehouse base.
#include <GL/gl.h>

#include <optional>

#include "PradolDocFixture.h"
#include "common/GlTestContext.h"
#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "custom/pradol/OwnerSlot.h"
#include "custom/pradol/PradolAutoWH.h"
#include "custom/pradol/PradolController.h"
#include "custom/pradol/PradolControllerBase.h"
#include "custom/pradol/PradolControllerDialog.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolHotenController.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "custom/pradol/ReturnControlMessage.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"

namespace {

class PradolControllerTest : public PradolDocFixture {
protected:
    // The data file names are static and outlive a controller, so they are reset before and after
    // a test. The destructor also runs when an assertion has ended the test early, which keeps its
    // names out of the next one.
    PradolControllerTest() { CPradolController::ResetDataFiles(); }
    ~PradolControllerTest() override { CPradolController::ResetDataFiles(); }

    // Gives the texts in the order shown. Tests mostly look at back(), which needs at least one
    // box to have appeared.
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (const MessageBoxRecord& box : m_host.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    // Serialize is virtual, so the call through CObject writes the full record of the actual
    // class, not just its base part.
    static std::vector<uint8_t> Store(CObject& element) {
        CArchive out;
        element.Serialize(out);
        return out.TakeBuffer();
    }
};

// A stock controller that counts its initialisations.
class CountingStockController : public CPradolStockController {
public:
    // Points at a counter owned by the test and must be set before the first initialisation, which
    // dereferences it.
    int* runs = nullptr;
    BOOL InitializeFromFiles(CPradolController*) override {
        // The base method is not called, so no stock file is read. Returning TRUE lets the page go
        // on to the next controller.
        ++*runs;
        return TRUE;
    }
};

// ---- Program-wide files, record, parameters -------------------------------------------------------

TEST_F(PradolControllerTest, TheFilesAreOneSetForEveryControllerAndTheRecordCarriesThem) {
    auto* a = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00001");
    auto* b = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00002");
    // Written through one controller and read through the other, then the reverse with the flag:
    // neither object has a copy of its own.
    a->SetStockLoc("loc.txt");
    EXPECT_EQ(b->GetStockLoc(), CString("loc.txt"));
    b->SetReadyEmulation(1);
    EXPECT_EQ(a->GetReadyEmulation(), 1);

    for (int file = 0; file < kPradolDataFileCount; ++file)
        CPradolController::SetDataFile(file, FormatString("f%d.txt", file));
    // The names were set to f0.txt, f1.txt and so on by index, so a swapped or skipped name
    // changes the bytes. The expected record is the base element, the version 5, the names in
    // index order and one further string.
    const std::vector<uint8_t> v5 = Store(*a);
    CArchive expected;
    a->CGLElement::Serialize(expected);
    expected << int32_t(5);
    for (int file = 0; file < kPradolDataFileCount; ++file) expected << FormatString("f%d.txt", file);
    expected << CString();
    EXPECT_EQ(v5, expected.GetBuffer());

    // A version-1 record: exactly ten names, SeihinMaster then HiraLoc to KyakusakiSyuko.
    CArchive v1;
    a->CGLElement::Serialize(v1);
    v1 << int32_t(1);
    for (int i = 0; i < 10; ++i) v1 << FormatString("old%d", i);
    // This controller belongs to no document. It is enough for reading, because the names go into
    // the statics.
    CPradolController reader;
    CArchive in(v1.TakeBuffer());
    reader.Serialize(in);
    // Being at the end proves that the reader took exactly ten names. One more would run past the
    // record, and one fewer would leave data for the next element to misread.
    EXPECT_TRUE(in.IsAtEnd());
    // old0 goes to index 0, then old1 to old9 go to indexes 2 to 10. StockLoc at index 1 is
    // skipped, so the names cannot be filled by a plain count from 0 to 9.
    EXPECT_EQ(CPradolController::GetDataFile(kSeihinMaster), CString("old0"));
    EXPECT_EQ(CPradolController::GetDataFile(kHiraLoc), CString("old1"));
    EXPECT_EQ(CPradolController::GetDataFile(kKyakusakiSyuko), CString("old9"));
    // Names that a version-1 record does not hold keep the value they had; they are not emptied.
    for (int file : {kStockLoc, kWHZaiko, kWHSyuko, kBatchData, kNyukoKubun, kSyukoKubun})
        EXPECT_EQ(CPradolController::GetDataFile(file), FormatString("f%d.txt", file)) << file;

    // Version 5 reads back into the statics and writes the very same bytes.
    CArchive again(v5);
    reader.Serialize(again);
    // The statics held a mix of old and new names before this read, so getting the same bytes back
    // shows that all of them were replaced.
    EXPECT_TRUE(again.IsAtEnd());
    EXPECT_EQ(Store(reader), v5);

    // In a model the last record read wins; the ready flag is not stored.
    const std::vector<uint8_t> model = m_doc.SaveToBytes();
    // Clears the names first, so that what is found after loading can only have come from the
    // model.
    CPradolController::ResetDataFiles();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(model));
    // BatchData has index 13, hence f13.txt.
    EXPECT_EQ(CPradolController::GetDataFile(kBatchData), CString("f13.txt"));
    EXPECT_EQ(CPradolController::IsReadyEmulation(), 0);
    ASSERT_NE(other.FindElementByName("WAREHOUSE_CONTROLLER_00002"), nullptr);
    // A loaded element must belong to the document that loaded it, not to the one that was saved.
    EXPECT_EQ(other.FindElementByName("WAREHOUSE_CONTROLLER_00002")->GetDocument(), &other);
}

TEST_F(PradolControllerTest, ParametersEndWithTheFilesAndRefuseFilesOutsideTheModel) {
    auto* c = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00001");
    // This list comes from the shared cache and is not deleted here, unlike a list filled by
    // BuildParameterList.
    CPtrList* list = CElementParamCache::Instance().GetParameterList(c);
    ASSERT_NE(list, nullptr);
    std::vector<CString> names;
    for (void* p : *list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
    const std::vector<CString> tail = {"SeihinMaster", "StockLoc",   "HiraLoc",        "DPLoc",      "StockZaiko",
                                       "HiraZaiko",    "DPZaiko",    "KojyoNyuko",     "HotenNyuko", "HotenSyuko",
                                       "KyakusakiSyuko", "WHZaiko",  "WHSyuko",        "BatchData",  "NyukoKubun",
                                       "SyukoKubun",   "ReadyEmulation"};
    // Guards the iterator arithmetic below: with fewer than 17 names, end() minus 17 would point
    // before the start.
    ASSERT_GE(names.size(), tail.size());
    // The size is cast to a signed type before it is negated, since negating an unsigned size
    // would give a huge positive offset.
    EXPECT_EQ(std::vector<CString>(names.end() - long(tail.size()), names.end()), tail);
    for (const char* gone : {"Color2R", "Color3B", "Form"})
        EXPECT_EQ(std::count(names.begin(), names.end(), CString(gone)), 0) << gone;

    // Setting by name takes a relative path, and an empty one that clears the entry. It refuses an
    // absolute path, one that climbs out with two dots and one with a drive letter.
    const struct {
        const char* value;
        int accepted;
    } cases[] = {{"data/loc.txt", 1}, {"", 1}, {"/etc/passwd", 0}, {"..\\up.txt", 0}, {"C:\\d\\loc.txt", 0}};
    for (const auto& v : cases) {
        SCOPED_TRACE(v.value);
        // Set anew in each round, so that a refused value is seen to leave the old name alone and
        // an accepted one is seen to replace it.
        CPradolController::SetDataFile(kStockLoc, "kept.txt");
        CMessageValue value;
        value.SetString(v.value);
        EXPECT_EQ(c->SetValueByName("StockLoc", value), v.accepted);
        EXPECT_EQ(CPradolController::GetDataFile(kStockLoc), CString(v.accepted ? v.value : "kept.txt"));
    }
    // Three of the five cases are refused, and each leaves one line in the log.
    EXPECT_EQ(CountLogged("StockLoc Refused"), 3);
    // The planner's own parameter file sets the names through the list's properties: any name, an
    // absolute one too.
    CGLElementParamProperty* property = FindParameter(list, "WHZaiko");
    ASSERT_NE(property, nullptr);
    for (const char* name : {"/tmp/zaiko.txt", "..\\up.txt", "wh/zaiko.txt"}) {
        property->SetValueFromText(c, name, "");
        EXPECT_EQ(CPradolController::GetDataFile(kWHZaiko), CString(name));
    }
    EXPECT_EQ(CountLogged("WHZaiko Refused"), 0);
    CMessageValue ready;
    ready.SetBool(TRUE);
    EXPECT_EQ(c->SetValueByName("ReadyEmulation", ready), 1);
    EXPECT_EQ(CPradolController::IsReadyEmulation(), 1);
}

TEST_F(PradolControllerTest, BatchDataListEntriesTakeTheListsFolder) {
    // The folder has to exist before the list can be written into it.
    std::filesystem::create_directories(m_scratch.path() / "d");
    // Four lines give three entries. The text after the semicolon is cut from a.txt. Of the
    // comment line and the blank line, one is dropped and the other leaves the bare folder "d\",
    // so a caller must expect an entry without a file name. The list is written as d/list.txt and
    // opened as d\list.txt, so both separators must reach the same file.
    WriteShiftJis("d/list.txt", "a.txt;x\r\n//c\r\n\r\nb.txt\r\n");
    std::vector<CString> entries;
    ASSERT_TRUE(ReadPradolBatchDataList("d\\list.txt", entries, &m_doc, nullptr));
    EXPECT_EQ(entries, (std::vector<CString>{"d\\a.txt", "d\\", "d\\b.txt"}));

    // Emptied first, so the check after the failed read shows that the reader added nothing.
    entries.clear();
    EXPECT_FALSE(ReadPradolBatchDataList("d\\none.txt", entries, &m_doc, nullptr));
    EXPECT_TRUE(entries.empty());
    // Must hold before the loop: without a matching line the loop would check nothing and still
    // pass.
    ASSERT_EQ(CountLogged(" Error : d\\none.txt Not File Open. "), 1);
    for (const std::string& line : m_lines)
        if (line.find("none.txt") != std::string::npos) {
            // rfind with position 0 tests the start of the line, so the entry must be of kind E.
            EXPECT_EQ(line.rfind("E,", 0), 0u) << line;
            EXPECT_NE(line.find(",FILE_OPEN,"), std::string::npos) << line;
        }
}

// ---- The controller page ----------------------------------------------------------------------------

class ControllerPageTest : public PradolControllerTest {
protected:
    CPradolController* controller = nullptr;
    // Found inside the property sheet, so it is to be used only between Open and
    // DestroyProperties.
    CPradolControllerDialog* page = nullptr;

    // A failed ASSERT leaves this helper but not the test that called it, so the test would go on
    // with a null page.
    void Open() {
        controller = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00001");
        ASSERT_EQ(controller->EditProperties(), 1);
        page = FindSheetPage<CPradolControllerDialog>(controller->GetPropertySheet());
        ASSERT_NE(page, nullptr);
    }
    // Presses the button as a user would. The result is not returned; tests read it from the last
    // message box and from the page's ready flag.
    void Read() { ASSERT_TRUE(page->UserClick(CPradolControllerDialog::IDC_READ_DATA)); }
    // Writes a master with the single product P1 and returns its path, which the test still has to
    // put into the page.
    std::string Master() { return WriteShiftJis("master.txt", "P1\tGoods\t10\t5\n"); }
};

// The presses run through the checks in their order: no master name, a master that cannot be read,
// no name beyond the master, and then success. Each step mends just what stopped the one before
// it.
TEST_F(ControllerPageTest, TheReadButtonChecksTheMasterThenInitialisesTheModel) {
    Open();
    EXPECT_EQ(page->GetCaption(), CString("设备控制器"));
    Read();
    EXPECT_EQ(Boxes().back(), CString("请设定商品管理文件。"));

    page->m_strFiles[kSeihinMaster] = "missing.txt";
    Read();
    EXPECT_EQ(Boxes().back(), CString("不能读取商品管理文件。"));

    page->m_strFiles[kSeihinMaster] = Master().c_str();
    Read();
    // The master is read before the other names are looked at, so this failure still leaves one
    // product loaded.
    EXPECT_EQ(Boxes().back(), CString("没有设定库存位置以后的部分。"));
    EXPECT_EQ(thePradolProductMaster.GetProductCount(), 1) << "the master is read";
    EXPECT_EQ(page->m_bReady, 0);

    // The plain controller alone: nothing to initialise.
    page->m_strFiles[kSyukoKubun] = "kubun.txt";
    // One name beyond the master is enough to pass the check. There is no other controller in the
    // model to ask for files of its own.
    Read();
    EXPECT_EQ(Boxes().back(), CString("初始化结束。"));
    EXPECT_EQ(page->m_bReady, 1);
    // A read stores the names in the statics at once, while the ready flag waits for Apply. The
    // two must not be expected to change together.
    EXPECT_EQ(CPradolController::GetDataFile(kSyukoKubun), CString("kubun.txt")) << "the names are stored";
    EXPECT_EQ(CPradolController::IsReadyEmulation(), 0) << "the flag is the page's until applied";

    // Browsing and cancelling changes nothing; a chosen file clears the flag.
    m_host.AnswerFile(std::nullopt);
    // The answer without a value stands for a cancelled file dialog.
    ASSERT_TRUE(page->UserClick(CPradolControllerDialog::BrowseButtonOf(kStockLoc)));
    EXPECT_EQ(page->m_strFiles[kStockLoc], CString());
    EXPECT_EQ(page->m_bReady, 1);
    // Checked first because back() on an empty list is undefined.
    ASSERT_FALSE(m_host.FileRequests().empty());
    EXPECT_EQ(m_host.FileRequests().back().fileName, CString("*.txt"));
    EXPECT_EQ(m_host.FileRequests().back().filter,
              CString("text files (*.txt)|*.txt|data files (*.dat)|*.dat|All Files (*.*)|*.*||"));
    // The dialog opens in the model's folder, the data folder while the model is not saved.
    EXPECT_EQ(m_host.FileRequests().back().initialDir, CString((m_scratch.path().string() + "/").c_str()));
    const CString saved = m_doc.GetPathName();
    // An empty path makes the model count as not saved. The real path is put back below, before
    // the rest of the test goes on.
    m_doc.SetPathName(CString());
    m_host.AnswerFile(std::nullopt);
    ASSERT_TRUE(page->UserClick(CPradolControllerDialog::BrowseButtonOf(kStockLoc)));
    EXPECT_EQ(m_host.FileRequests().back().initialDir, fw::GetUserDataFolder());
    m_doc.SetPathName(saved);
    m_host.AnswerFile(CString("/anywhere/loc.txt"));
    ASSERT_TRUE(page->UserClick(CPradolControllerDialog::BrowseButtonOf(kStockLoc)));
    EXPECT_EQ(page->m_strFiles[kStockLoc], CString("/anywhere/loc.txt"));
    // The flag was 1 after the read. A newly chosen file has not been read yet, so the earlier
    // success no longer counts.
    EXPECT_EQ(page->m_bReady, 0);

    // Applying copies the page into the statics; the model keeps the names.
    page->m_bReady = 1;
    // Apply is the step that moves the ready flag from the page to the statics, along with the
    // file just chosen.
    EXPECT_EQ(controller->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(CPradolController::GetDataFile(kStockLoc), CString("/anywhere/loc.txt"));
    EXPECT_EQ(CPradolController::IsReadyEmulation(), 1);
    controller->DestroyProperties();
    const std::vector<uint8_t> model = m_doc.SaveToBytes();
    // Without this reset the name would still be in the statics and the load below would prove
    // nothing.
    CPradolController::ResetDataFiles();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(model));
    EXPECT_EQ(CPradolController::GetDataFile(kStockLoc), CString("/anywhere/loc.txt"));
}

// One model is read several times while controllers and file names are added, so the steps depend
// on each other. The page keeps its names between the reads.
TEST_F(ControllerPageTest, EveryControllerIsCheckedInTheOrderOfTheModel) {
    Open();
    // Added without links on purpose: it gets past its file check and fails when it connects its
    // devices.
    auto* hoten = Add(new CPradolHotenController, "TRANSFER_CONTROLLER_00001");
    page->m_strFiles[kSeihinMaster] = Master().c_str();
    page->m_strFiles[kHotenSyuko] = "out.txt";
    Read();
    // Either transfer file passes the file check; the controller without links then fails its own.
    EXPECT_EQ(Boxes().back(), CString("不能初始化保转控制器。"));
    // Both transfer names are empty now. The stock location is set in their place so that the
    // page's own check for a name beyond the master passes and the controller's file check is
    // reached.
    page->m_strFiles[kHotenSyuko] = "";
    page->m_strFiles[kStockLoc] = "loc.txt";
    Read();
    EXPECT_EQ(Boxes().back(), CString("没有定义保转入库或保转出库文件。"));
    EXPECT_EQ(page->m_bReady, 0);
    // Removed because it would stop the next read before the controllers added after it had their
    // turn.
    m_doc.RemoveElement(hoten, TRUE);

    // A stock controller before a floor-storage controller without its stock file: the first one
    // is initialised, the second stops the read, and the names stay set.
    int runs = 0;
    // The order of the two Add calls matters: the stock controller has to stand before the
    // floor-storage one for its run to be counted.
    auto* stock = Add(new CountingStockController, "STOCK_CONTROLLER_00001");
    stock->runs = &runs;
    Add(new CPradolHiraokiController, "HIRAOKI_CONTROLLER_00001");
    // The stock controller now has its location, still set from above, and its stock file. The
    // floor-storage controller gets a location but no stock file, which is what stops the read.
    page->m_strFiles[kStockZaiko] = "zaiko.txt";
    page->m_strFiles[kHiraLoc] = "hira.txt";
    thePradolProductMaster.Clear();  // a controller's removal emptied it; the read fills it again
    Read();
    // One run shows that the first controller was initialised before the second was found wanting;
    // files are not checked for all controllers in advance.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Boxes().back(), CString("没有设定平放货位或平放库存文件。"));
    EXPECT_EQ(page->m_bReady, 0);
    // Called directly, without the button, it fails at the same controller. The names it was given
    // stay in the statics, so a failed initialisation does not roll them back.
    EXPECT_FALSE(controller->InitializeAll(page->m_strFiles));
    EXPECT_EQ(CPradolController::GetDataFile(kHiraLoc), CString("hira.txt"));
    EXPECT_EQ(CPradolController::GetDataFile(kStockZaiko), CString("zaiko.txt"));
    controller->DestroyProperties();
}

TEST_F(ControllerPageTest, TheSheetShowsTheElementRowsAndThePageFilledFromTheFiles) {
    // Set before Open, because the page is filled from the statics when the sheet is created.
    CPradolController::SetDataFile(kBatchData, "batch.txt");
    CPradolController::SetReadyEmulationFlag(1);
    Open();
    CGeneralDialog* sheet = controller->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), "Warehouse Controller");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "高度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[2], "长度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[3], "宽度");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[2], "显示");
    EXPECT_EQ(page->m_strFiles[kBatchData], CString("batch.txt"));
    EXPECT_EQ(page->m_bReady, 1);
    EXPECT_EQ(page->m_pController, controller);
    ASSERT_NE(page->GetControl(CPradolControllerDialog::EditOf(kBatchData)), nullptr);
    EXPECT_EQ(page->GetControl(CPradolControllerDialog::BrowseButtonOf(kHiraLoc))->text, CString("平放位置 "));
    controller->DestroyProperties();
    // The sheet pointer is cleared on destruction, so a later caller finds null and not a dead
    // sheet.
    EXPECT_EQ(controller->GetPropertySheet(), nullptr);
}

// ---- The element --------------------------------------------------------------------------------------

TEST_F(PradolControllerTest, ElementLinksMenusAndLifeCycle) {
    auto* c = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00001");
    // Null arguments are accepted, and the answer stays 0: a controller has no room for a load.
    EXPECT_FLOAT_EQ(c->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(c->GetEntrySpace(c, c), 0.0f);
    EXPECT_FLOAT_EQ(c->GetColor1Red(), 0.8f);
    EXPECT_FLOAT_EQ(c->GetLength(), 0.6f);
    EXPECT_FLOAT_EQ(c->GetHeight(), 0.3f);
    // Creating a copy is refused with a message box and a null result, so callers must be ready
    // for null.
    EXPECT_EQ(c->CreateInstance(), nullptr);
    EXPECT_EQ(Boxes().back(), CString("Create() not implemented!"));

    // The open command arms the active view's reference-link mode.
    CCommandTable commands;
    int linkMode = 0;
    commands.Add(kConnectReferenceCommand, "", [&] { ++linkMode; });
    // The frame keeps a pointer to a local table. It is set back to null right after OpenView, so
    // it cannot point at the table once the test has ended.
    SetFrameCommandTable(&commands);
    c->OpenView();
    SetFrameCommandTable(nullptr);
    EXPECT_EQ(linkMode, 1);

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    c->GetContextMenu(nullptr, 0, 0);
    // The previous host is put back before the checks, because a failed ASSERT below would leave
    // the test with the local host still installed.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    // The comparison covers the order of the commands as well as their presence.
    EXPECT_EQ(menus.PopupMenus()[0].ids, (std::vector<UINT>{32906, 33000, 32778, 32837, 32777}));

    // Deleting any controller empties the product master.
    ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("m.txt", "P1\tN\t1\t1\n").c_str()), 1);
    // The first controller stays in the model, and the deleted one is of another class. The
    // product master is emptied all the same, so a read that follows a removal has to load it
    // again.
    auto* other = Add(new CPradolHotenController, "TRANSFER_CONTROLLER_00001");
    m_doc.RemoveElement(other, TRUE);
    EXPECT_EQ(thePradolProductMaster.GetProductCount(), 0);
}

TEST_F(PradolControllerTest, TheTowerIsTwoAndAHalfHeightsWithAHalfSizedMiddle) {
    KX_REQUIRE_GL();
    for (bool base : {false, true}) {
        SCOPED_TRACE(base ? "controller base" : "controller");
        // Both classes are drawn and held to the same outline, so a change to one drawing has to
        // be made in the other too.
        std::unique_ptr<CGLElement> c;
        if (base) c = std::make_unique<CPradolControllerBase>();
        else c = std::make_unique<CPradolController>();
        GlTestContext* gl = GlTestContext::Get();
        // The reset has to come before glOrtho, which multiplies onto the current matrix and does
        // not replace it.
        gl->Reset();
        glMatrixMode(GL_PROJECTION);
        glOrtho(-1, 1, -0.2, 1.8, -5, 5);  // a side view: x across, y up, 1/64 unit a pixel
        glMatrixMode(GL_MODELVIEW);
        c->Draw(nullptr, 1, 1);
        // Waits until the drawing is complete before pixels are read back.
        glFinish();
        // Turns a point in model units into a pixel. For (0.25, 0.375), x is (0.25 + 1) * 64 = 80
        // and y is (0.375 + 0.2) * 64 = 36.8, cut to 36. A channel above 40 counts as drawn.
        auto lit = [&](double x, double y) {
            const auto p = gl->ReadPixel(int((x + 1.0) * 64.0), int((y + 0.2) * 64.0));
            return p[0] > 40 || p[1] > 40 || p[2] > 40;
        };
        // With a height of 0.3 the boxes span 0 to 0.3, 0.3 to 0.45 and 0.45 to 0.75, and the
        // three points are their centres. The length of 0.6 puts the outer ends at x = 0.3 and the
        // middle one's at 0.15, so x = 0.25 tells them apart.
        for (double y : {0.15, 0.375, 0.6}) EXPECT_TRUE(lit(0.05, y)) << y;
        EXPECT_TRUE(lit(0.25, 0.15)) << "the bottom box is the full length";
        EXPECT_FALSE(lit(0.25, 0.375)) << "the middle box is half as long";
        EXPECT_TRUE(lit(0.25, 0.6)) << "the top box is the full length";
        EXPECT_FALSE(lit(0.05, 0.8)) << "0.75 tall";
    }
}

TEST_F(PradolControllerTest, ThePlainControllerBaseAndTheOwnerSlot) {
    CPradolControllerBase base;
    EXPECT_FLOAT_EQ(base.GetColor1Red(), 0.4f);
    EXPECT_FLOAT_EQ(base.GetColor1Green(), 0.2f);
    EXPECT_FLOAT_EQ(base.GetColor1Blue(), 0.7f);
    EXPECT_EQ(base.IsDrawable(), 1);
    EXPECT_EQ(base.CreateInstance(), nullptr);
    CPradolControllerBase target;
    // Copy just reports that it is not implemented; the target must not be taken for a copy.
    base.Copy(&target);
    EXPECT_EQ(Boxes(), (std::vector<CString>{"CPradolControllerBase::Create() not implemented!",
                                             "CPradolControllerBase::Copy() not implemented!"}));

    CGLElement first, second;
    CGLElement* slot = nullptr;
    // A null claimant is refused even though the slot is free, so a result of 1 means that there
    // is a real owner.
    EXPECT_EQ(ClaimOwnerSlot(slot, nullptr), 0);
    EXPECT_EQ(ClaimOwnerSlot(slot, &first), 1);
    // The slot belongs to the first claimant until that one releases it. Claiming again as the
    // holder succeeds and needs no second release.
    EXPECT_EQ(ClaimOwnerSlot(slot, &second), 0);
    EXPECT_EQ(ClaimOwnerSlot(slot, &first), 1);
    EXPECT_EQ(slot, &first);
    // A release by anyone but the holder leaves the slot alone, so an element that was refused can
    // release without freeing another's claim.
    ReleaseOwnerSlot(slot, &second);
    ReleaseOwnerSlot(slot, nullptr);
    EXPECT_EQ(slot, &first);
    ReleaseOwnerSlot(slot, &first);
    EXPECT_EQ(slot, nullptr);
}

// ---- The automated-warehouse base -------------------------------------------------------------------

// An element that keeps the messages it receives.
class ReceivingElement : public CGLElement {
public:
    std::vector<CString> received;
    // Keeps the command text alone. The message is owned by the parameter and is destroyed on
    // return.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override { received.push_back(message->GetCommand()); }
};

TEST_F(PradolControllerTest, APlainWarehouseHasNoStockAndRequestsGoBackToTheirSender) {
    CPradolAutoWH warehouse;
    EXPECT_EQ(warehouse.LoadStockFile("stock.txt"), 0);
    // Reports itself full, so code that looks for the least occupied warehouse finds no room in
    // the plain base.
    EXPECT_DOUBLE_EQ(warehouse.GetOccupancyRate(), 100.0);
    EXPECT_EQ(warehouse.GetShippingRank("P1", 3), 0);
    CArchive element;
    warehouse.CGLElement::Serialize(element);
    // The class adds nothing to the base element's record. A field stored here later would change
    // the bytes and break this check.
    EXPECT_EQ(Store(warehouse), element.GetBuffer());
    // The mask keeps the low 16 bits, which hold the schema number, and leaves out flag bits above
    // them.
    EXPECT_EQ(warehouse.GetRuntimeClass()->m_wSchema & 0xFFFFu, 2u);

    auto* sender = Add(new ReceivingElement, "SENDER");
    const struct {
        const char* command;
        const char* from;
        // A running total over the cases, not a count for one: the two SHIP requests raise it to
        // 2, and the last two rows leave it there.
        size_t delivered;
    } cases[] = {{"SHIP_BYCODE", "SENDER", 1}, {"SHIP_PALLET", "SENDER", 2}, {"AddToWorkList", "SENDER", 2},
                 {"SHIPPING_FROM_RACK", "GONE", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto message = std::make_unique<CMessage>();
        message->SetCommand(c.command);
        message->SetSender(c.from);
        ReturnControlMessage(&m_doc, message);
        // The message is taken over in each case, whether it was delivered, was not a command to
        // return or had an unknown sender. The caller must not use it afterwards.
        EXPECT_EQ(message, nullptr);
        EXPECT_EQ(sender->received.size(), c.delivered);
    }
    std::unique_ptr<CMessage> none;
    // An empty pointer is allowed and delivers nothing.
    ReturnControlMessage(&m_doc, none);
    EXPECT_EQ(sender->received, (std::vector<CString>{"SHIP_BYCODE", "SHIP_PALLET"}));
}

}  // namespace
