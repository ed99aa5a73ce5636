// The product master read from its XML files: defaults, the name colour and the messages; the
// look-ups and their default product; the check time of loads; cartons and loads for an order
// list; the master in the model file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/UserMessageSink.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/OrderFileDB.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// These texts are compared character for character with the message boxes. This one has the
// product name X built in, so it fits only look-ups of X while no default product is set.
const char* const kNoRecord = "指定的商品(X)没有商品管理文件信息。\n(没有设定默认的商品信息文件。";
const char* const kCannotParse = "不能解析商品管理文件格式。";
const char* const kCannotRead = "不能读取商品管理文件。";
const char* const kBadQuantity = "指定的数量异常。";

// One data element: the style and the elements inside it as written.
std::string Data(const std::string& style, const std::string& inner) {
    // The size is the same for each element built here, which fixes the volume at 0.3 * 0.2 * 0.1.
    // A test that needs a broken size has to write its data element by hand.
    return "<data style=\"" + style + "\"><size length=\"0.3\" width=\"0.2\" height=\"0.1\"/>" + inner + "</data>";
}
// An empty simulation element is enough to make a data element readable. Without it the read of an
// ordinary product fails; a product of type Container does without.
const std::string kSim = "<simulation/>";

// The data elements stand beside the product element inside productMaster, not within it.
std::string Product(const std::string& attributes, const std::string& data) {
    return "<productMaster><product " + attributes + "/>" + data + "</productMaster>";
}

std::string MasterFile(const std::string& products, const std::string& root = "ProductMasterList") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + products + "</" + root + ">\n";
}

// Messages travel from the database through the user message sink to UiMessageBox, and the
// headless host records them. The sink is global, so the destructor clears it before the next
// test. The reference db points into doc, so doc has to be declared before it.
struct ProductMasterFile : ::testing::Test {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
    CProductMasterDB& db = *doc.GetProductMasterDB();
    size_t mark = 0;
    ProductMasterFile() { SetUserMessageSink([](const CString& text) { UiMessageBox(text); }); }
    ~ProductMasterFile() override { SetUserMessageSink(nullptr); }

    // Nothing is reset here, so a second load adds its products to those already held. The mark is
    // set just before the read, so Boxes() then shows the messages of this load and what follows
    // it. Binary mode keeps the UTF-8 bytes and line ends as written.
    BOOL Load(const std::string& text, const std::string& name = "products.xml") {
        std::ofstream(dir.file(name), std::ios::binary) << text;
        Mark();
        return db.LoadFile(dir.file(name).c_str());
    }
    void Mark() { mark = host.MessageBoxes().size(); }
    // Reading the boxes does not consume them: they pile up from the last Mark(), so a test that
    // wants only new messages must mark again first.
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (size_t i = mark; i < host.MessageBoxes().size(); ++i) texts.push_back(host.MessageBoxes()[i].text);
        return texts;
    }
    // Units are numbered 0 for bara, 1 for inner and 2 for outer throughout these tests.
    static std::vector<float> Colour(const CProductMaster& record, int unit) {
        float r, g, b;
        record.GetUnitColor(unit, r, g, b);
        return {r, g, b};
    }
    static std::vector<float> Times(const CProductMaster& record, int unit) {
        return {record.GetUnitTime(unit, 0), record.GetUnitTime(unit, 1), record.GetUnitTime(unit, 2),
                record.GetUnitTime(unit, 3)};
    }
    // A product with outer 8 and inner 3 pieces and the given check and penalty times.
    void LoadCheckProduct(const std::string& name, int outer) {
        auto data = [](const char* style, int count, const char* check, const char* penalty) {
            return Data(style, "<baracount count=\"" + std::to_string(count) + "\"/><simulation checktime=\"" +
                                   check + "\" penaltytime=\"" + penalty + "\"/>");
        };
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller
        // would run on without the product.
        ASSERT_TRUE(Load(MasterFile(Product("name=\"" + name + "\"", data("bara", 1, "0.5", "0.1") +
                                                                        data("inner", 3, "1.5", "0.2") +
                                                                        data("outer", outer, "2.5", "0.3")))));
    }
};

TEST_F(ProductMasterFile, DefaultsOfADataElementAndTheNameColour) {
    // The name colour is worked out from the bytes of the name in the system code page, so the
    // expected colour of 箱 holds only under this one.
    fw::SetSystemCodePage(fw::CodePage::Gb18030);
    // Names and categories are trimmed, style names match in either case, and the elements inside
    // a data element may come in any order: here the simulation stands before the piece count.
    ASSERT_TRUE(Load(MasterFile(
        Product("name=\" Q12 \" category=\" tea \"", Data("bara", kSim) + Data("OUTER", "<form id=\"3\"/>" + kSim)) +
        Product("name=\"箱\"", Data("inner", kSim + "<baracount count=\"6\"/><form id=\"2\"/>")) +
        Product("name=\"C\" type=\"Container\"", Data("Bara", "<color red=\"0.5\" green=\"0.25\" blue=\"1\"/>")))));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(db.GetProductCount(), 3);
    EXPECT_TRUE(db.IsLoaded());

    const CProductMaster* q = db.FindProductMaster("Q12");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetCategory(), "tea");
    // The outer element states form id 3 but reads back as 0, like the bara element that states
    // none, while the id 2 of 箱 is kept. A missing piece count becomes 1.
    for (int unit : {0, 2}) {
        EXPECT_EQ(q->GetUnitVolume(unit), 0.3f * 0.2f * 0.1f);
        // The comparison is exact, so this literal pins the float rounding of the product taken in
        // this order.
        EXPECT_EQ(q->GetUnitVolume(unit), 0.0060000005f);
        EXPECT_EQ(q->GetUnitCount(unit), 1);
        EXPECT_EQ(q->GetUnitForm(unit), 0);
        EXPECT_EQ(Colour(*q, unit), (std::vector<float>{0.2f, 0.83f, 0.27f}));
        EXPECT_EQ(Times(*q, unit), (std::vector<float>{1.0f, 1.0f, 0.0f, 1.0f}));
    }
    const CProductMaster* box = db.FindProductMaster("箱");
    ASSERT_NE(box, nullptr);
    // Each component is 0.2 + 0.07 * (byte % 10), with the first byte going to blue, the second to
    // green and the third to red. 箱 is CF E4, as signed bytes -49 and -28, which gives -9 for blue
    // and -8 for green; with no third byte red stays 0.2. For "abc" (97, 98, 99) the remainders 7,
    // 8, 9 give 0.69, 0.76, 0.83.
    EXPECT_EQ(Colour(*box, 1), (std::vector<float>{0.2f, float(0.2 - 0.56), float(0.2 - 0.63)}));
    EXPECT_EQ(box->GetUnitCount(1), 6);
    EXPECT_EQ(box->GetUnitForm(1), 2);
    const CProductMaster* container = db.FindProductMaster("C");
    ASSERT_NE(container, nullptr);
    // A container without a simulation element gets zero for all four times, not the 1, 1, 0, 1
    // that an empty element gives.
    EXPECT_EQ(Times(*container, 0), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(Colour(*container, 0), (std::vector<float>{0.5f, 0.25f, 1.0f}));

    float r, g, b;
    CProductMasterDB::MakeNameColor("abc", r, g, b);
    EXPECT_EQ((std::vector<float>{r, g, b}), (std::vector<float>{0.83f, 0.76f, 0.69f}));
}

// A failure is told from the inside out: first the cause, then that the format cannot be parsed,
// then that the file cannot be read. Products read before the faulty one stay in the database. A
// repeated name is no failure: it is reported, skipped, and the load succeeds.
TEST_F(ProductMasterFile, AFailedReadKeepsWhatCameBeforeAndTellsWhy) {
    const std::string good = Product("name=\"P1\"", Data("bara", kSim));
    struct Case {
        std::string products;
        std::vector<CString> boxes;
        int kept;  // products held afterwards
    };
    const std::vector<Case> cases = {
        {good + Product("name=\"C\"", Data("bara", "")), {"没有定义要素标签的[simulation]。", kCannotParse, kCannotRead}, 1},
        {good + Product("name=\"C\"", Data("case", kSim)), {"Style指定不明确。", kCannotParse, kCannotRead}, 1},
        {Product("category=\"x\"", Data("bara", kSim)), {"没有定义属性值[name]。", kCannotParse, kCannotRead}, 0},
        {Product("name=\"P\"", "<data style=\"bara\"><size length=\"1\" height=\"1\"/></data>"),
         {"没有定义属性值[width]。", kCannotParse, kCannotRead}, 0},
        {Product("name=\"P\"", Data("bara", kSim + "<volume/>")), {"没有定义属性值[amount]。", kCannotParse, kCannotRead}, 0},
        {Product("name=\"P\"", ""), {"没有定义要素标签的[data]。", kCannotParse, kCannotRead}, 0},
        {"", {"没有商品管理数据。", kCannotParse, kCannotRead}, 0},
        {good + Product("name=\"  P1 \"", Data("bara", kSim)), {"将忽略试图重复登陆的商品名[P1]。"}, 1},
    };
    for (const Case& c : cases) {
        db.Reset();
        SCOPED_TRACE(c.products);
        // One message means the repeated name, the only case that loads; the failing cases give
        // three.
        EXPECT_EQ(Load(MasterFile(c.products)), c.boxes.size() == 1);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(db.GetProductCount(), c.kept);
    }
    db.Reset();
    // A wrong root element has no cause message of its own, so only the two general ones appear;
    // an empty path stops earlier still, with the last one alone.
    EXPECT_FALSE(Load(MasterFile(good, "ProductList")));
    EXPECT_EQ(Boxes(), (std::vector<CString>{kCannotParse, kCannotRead}));
    EXPECT_EQ(db.GetProductCount(), 0);
    EXPECT_FALSE(db.IsLoaded());
    Mark();
    EXPECT_FALSE(db.LoadFile(""));
    EXPECT_EQ(Boxes(), std::vector<CString>{kCannotRead});
}

// A name that is blank once trimmed is a product name like any other: the product is kept under
// the empty name, the products after it are read, a second blank name is the repeated one, and
// the empty name travels in the model file.
TEST_F(ProductMasterFile, AProductWithABlankNameIsKeptUnderTheEmptyName) {
    ASSERT_TRUE(Load(MasterFile(Product("name=\"  \" category=\"blank\"", Data("bara", kSim)) +
                                Product("name=\"P2\"", Data("inner", kSim)) +
                                Product("name=\"\"", Data("outer", kSim)))));
    EXPECT_EQ(Boxes(), std::vector<CString>{"将忽略试图重复登陆的商品名[]。"});
    EXPECT_EQ(db.GetProductCount(), 2);
    EXPECT_TRUE(db.IsLoaded());
    // No default product is loaded, so a hit here can only come from the record stored under the
    // empty name.
    const CProductMaster* blank = db.FindProductMaster("");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetCategory(), "blank");
    EXPECT_NE(db.FindProductMaster("P2"), nullptr);

    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(doc.SaveToBytes())) << reopened.GetLoadError().c_str();
    const CProductMaster* back = reopened.GetProductMasterDB()->FindProductMaster("");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCategory(), "blank");
}

TEST_F(ProductMasterFile, LookUpsFallBackOnTheDefaultProduct) {
    Mark();
    // A look-up in an empty database answers 0 without a message; once any product is held, the
    // same unknown name is reported.
    EXPECT_EQ(db.GetUnitCount("X", 2), 0);  // empty database: silent
    EXPECT_TRUE(Boxes().empty());
    ASSERT_TRUE(Load(MasterFile(Product("name=\"P\" category=\"drinks\"",
                                        Data("outer", "<baracount count=\"12\"/><simulation picktime=\"2\" "
                                                      "penaltytime=\"0.5\" assorttime=\"3\"/>")))));
    EXPECT_EQ(db.GetUnitCount("P", 2), 12);
    EXPECT_EQ(db.GetUnitCountByStyle("P", "Outer"), 12);
    // An unknown style of a known product gives 0 silently, unlike an unknown product.
    EXPECT_EQ(db.GetUnitCountByStyle("P", "case"), 0);
    EXPECT_EQ(db.GetUnitTime("P", 2, 0), 2.0f);
    EXPECT_EQ(db.GetUnitTime("P", 2, -1), 2.0f);
    // The last argument decides whether the penalty is added: 2 adds it once (2 + 0.5), while 0
    // and -1 give the bare pick time.
    EXPECT_EQ(db.GetUnitTime("P", 2, 2), 2.5f);
    EXPECT_EQ(db.GetUnitAssortTime("P", 2, 1), 3.5f);
    EXPECT_TRUE(Boxes().empty());

    EXPECT_EQ(db.GetUnitCount("X", 2), 0);
    EXPECT_EQ(Boxes(), std::vector<CString>{kNoRecord});
    Mark();
    CString name = "unchanged";
    EXPECT_FALSE(db.GetProductName("X", name));
    EXPECT_EQ(name, "unchanged");
    // An unknown product makes no carton, but its running number stays used.
    CString first;
    const int before = doc.MakeUniqueName("BOX_OF_CARTON_", first);
    EXPECT_EQ(db.CreateCarton("X"), nullptr);
    EXPECT_EQ(Boxes(), (std::vector<CString>{kNoRecord, kNoRecord}));
    CString next;
    // The first call used up the number in before and the failed carton took before + 1, so this
    // call gets before + 2.
    EXPECT_EQ(doc.MakeUniqueName("BOX_OF_CARTON_", next), before + 2);

    ASSERT_TRUE(Load(MasterFile(Product("name=\"D\" default=\"TRUE\"", Data("outer", "<baracount count=\"7\"/>" + kSim))),
                     "more.xml"));
    EXPECT_EQ(db.GetProductCount(), 2);
    Mark();
    // With D as default product the unknown X is answered from D's record, 7 pieces, and no
    // message appears.
    EXPECT_EQ(db.GetUnitCount("X", 2), 7);
    EXPECT_EQ(db.GetUnitCountByStyle("X", "OUTER"), 7);
    // What comes back is the category of the product, not its name.
    ASSERT_TRUE(db.GetProductName("P", name));
    EXPECT_EQ(name, "drinks");
    EXPECT_TRUE(Boxes().empty());
}

// Pieces are split into the largest units first: 30 pieces are 3 outers of 8, and the remaining 6
// are 2 inners of 3. That gives 3 * 2.5 + 2 * 1.5 = 10.5, or 11.8 with the penalty added to each
// unit. An empty product name counts all stock, and a name that is not on the pallet gives 0.
TEST_F(ProductMasterFile, CheckTimeCountsWholeUnitsOfEachCarton) {
    LoadCheckProduct("P", 8);
    LoadCheckProduct("Z", 0);  // an outer unit of no pieces: its pieces fall to the inners
    auto* pallet = new CGLPalletOfBara;
    pallet->SetDocument(&doc);
    CGLBoxOfCarton* carton = db.CreateCarton("P");
    ASSERT_NE(carton, nullptr);
    carton->SetQuantity(30);
    pallet->AddCartonToStock(carton);
    EXPECT_FLOAT_EQ(db.GetCheckTime(pallet, "", 0), 3 * 2.5f + 2 * 1.5f);
    // For check times -1 adds the penalty, whereas for pick times it does not.
    EXPECT_FLOAT_EQ(db.GetCheckTime(pallet, "P", -1), 3 * 2.8f + 2 * 1.7f);
    EXPECT_EQ(db.GetCheckTime(pallet, "Q", 0), 0.0f);
    // A carton asked for directly counts as one unit of its current pack unit, whatever its
    // quantity: 0.5 + 0.1 here, although it holds 30 pieces.
    EXPECT_FLOAT_EQ(db.GetCheckTime(carton, "", 1), 0.6f);  // a carton in its bara unit
    // Despite its name this call changes the carton: its pack unit becomes outer, so the next
    // check time is 2.5 and no longer the bara time.
    carton->GetPackUnitInfo(CGLBoxOfCarton::UNIT_OUTER);
    EXPECT_FLOAT_EQ(db.GetCheckTime(carton, "", 0), 2.5f);

    CGLBoxOfCarton* zero = db.CreateCarton("Z");
    zero->SetQuantity(30);
    pallet->AddCartonToStock(zero);
    // Naming Z leaves P's stock out. With no pieces per outer, all 30 go to inners: 30 / 3 = 10.
    EXPECT_FLOAT_EQ(db.GetCheckTime(pallet, "Z", 0), 10 * 1.5f);
    CGLElement other;
    EXPECT_EQ(db.GetCheckTime(&other, "", 0), 0.0f);
    delete pallet;
}

// One order line asks for 20 pieces of P in outers of 8, so the tests expect 8, 8 and a last unit
// of 4. The quantity counts pieces, not outers. A failed ASSERT in SetUp keeps the test body from
// running.
struct OrderUnits : ProductMasterFile {
    void SetUp() override {
        ASSERT_TRUE(Load(MasterFile(Product("name=\"P\"", Data("outer", "<baracount count=\"8\"/>" + kSim) +
                                                              Data("bara", kSim)))));
        const std::string orders =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTZ-VemoMivra-OrderFile><GeneralInfo Version=\"1.0\"/>"
            "<OrderFileInfo ID=\"O1\" Purpose=\"shipment\"/><AssortSection><OrderList ID=\"L1\">"
            "<Order ProductID=\"P\" ProductIDExt=\"E1\" Quantity=\"20\" Style=\"outer\" BarCode=\"B1\" "
            "AssortCode=\"S1\" Destination=\"D1\" Route=\"R1\"/></OrderList></AssortSection>"
            "</KWTZ-VemoMivra-OrderFile>\n";
        std::ofstream(dir.file("orders.xml"), std::ios::binary) << orders;
        ASSERT_TRUE(doc.GetOrderFileDB()->LoadOrderFile(dir.file("orders.xml").c_str()));
        Mark();
    }
    static std::vector<int> Counts(const CObList& out) {
        std::vector<int> counts;
        for (CObject* o : out) counts.push_back(static_cast<CGLElement*>(o)->GetItemCount());
        return counts;
    }
    // A CObList does not delete what it points to, so the objects go first and then the list is
    // emptied, ready for the next call.
    static void Free(CObList& out) {
        for (CObject* o : out) delete o;
        out.RemoveAll();
    }
    // The default ticket number is the ProductIDExt of the order line. The carton is handed to the
    // caller, who has to place it in a pallet.
    CGLBoxOfCarton* Stock(int quantity, const char* ticket = "E1") {
        CGLBoxOfCarton* carton = db.CreateCarton("P");
        carton->SetTicketNumber(ticket);
        carton->SetQuantity(quantity);
        return carton;
    }
};

TEST_F(OrderUnits, CartonsOfALineCarryItsTextsUntilTheStockFallsShort) {
    CGLPallet pallet;
    pallet.SetDocument(&doc);
    // A quantity of -1 is stock without limit, so the whole line can be served.
    CGLBoxOfCarton* unlimited = Stock(-1);
    ASSERT_TRUE(pallet.AddChild(unlimited, 1));
    CObList out;
    db.CreateOrderCartons(&pallet, "O1", "L1", &out);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Counts(out), (std::vector<int>{8, 8, 4}));
    for (CObject* o : out) {
        auto* carton = static_cast<CGLBoxOfCarton*>(o);
        EXPECT_EQ(carton->GetLoadText(), "P");
        EXPECT_EQ(carton->GetCartonText(), "E1");
        // The last carton holds only 4 pieces and still counts as an outer.
        EXPECT_EQ(carton->GetPackUnit(), CGLBoxOfCarton::UNIT_OUTER);
        EXPECT_EQ(carton->GetBarcode(), "B1");
        EXPECT_EQ(carton->GetShiwakeCode(), "S1");
        EXPECT_EQ(carton->GetDestination(), "D1");
        EXPECT_EQ(carton->GetRouteText(), "R1");
    }
    Free(out);

    // With 10 pieces the first 8 are served and the 2 left are too few for the second unit. The
    // carton already made stays in the list and is the caller's to free.
    unlimited->SetQuantity(10);
    db.CreateOrderCartons(&pallet, "O1", "L1", &out);
    EXPECT_EQ(Counts(out), std::vector<int>{8});
    EXPECT_EQ(Boxes(), std::vector<CString>{kBadQuantity});
    Free(out);

    Mark();
    db.CreateOrderCartons(&pallet, "O1", "NONE", &out);
    EXPECT_EQ(Boxes(), std::vector<CString>{"没有指定ID信息。"});
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(OrderUnits, LoadsOfALineComeOutOfThePalletOfLooseGoods) {
    auto* pallet = new CGLPalletOfBara;
    pallet->SetDocument(&doc);
    pallet->AddCartonToStock(Stock(30));
    CObList out;
    // This call takes the list ID before the order ID, the reverse of CreateOrderCartons and
    // CreateOrderLoads. Both are plain strings, so the compiler does not notice a swap.
    db.MakePalletItems(pallet, "L1", "O1", &out);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Counts(out), (std::vector<int>{8, 8, 4}));
    EXPECT_EQ(pallet->GetProductCount("P"), 10);
    for (CObject* o : out) {
        auto* load = static_cast<CGLElement*>(o);
        EXPECT_EQ(load->GetBarcode(), "B1");
        EXPECT_EQ(load->GetDestination(), "D1");
        EXPECT_EQ(load->GetPackUnit(), CGLBoxOfCarton::UNIT_OUTER);
    }
    out.RemoveAll();  // the pallet's split-off cartons are the document's

    db.CreateOrderLoads(pallet, "O1", "L1", &out);  // 10 left: one unit of 8, then too few
    EXPECT_EQ(Counts(out), std::vector<int>{8});
    EXPECT_EQ(Boxes(), std::vector<CString>{kBadQuantity});
    // The shortage does not undo the unit already taken: 10 - 8 leaves 2 on the pallet.
    EXPECT_EQ(pallet->GetProductCount("P"), 2);
    out.RemoveAll();
    delete pallet;
}

// The default product is one of the listed records, so after reading it must be the same object as
// the one found by name, not a copy. Writing the read master again must give the same bytes.
TEST_F(ProductMasterFile, TheMasterTravelsInTheModelFileWithItsDefaultProduct) {
    ASSERT_TRUE(Load(MasterFile(Product("name=\"A\"", Data("bara", kSim)) +
                                Product("name=\"B\" default=\"true\" category=\"c\"", Data("inner", kSim)) +
                                Product("name=\"C\"", Data("outer", kSim)))));
    CArchive out;
    db.Serialize(out);
    CArchive in(out.GetBuffer());
    CProductMasterDB back;
    back.Serialize(in);
    EXPECT_EQ(back.GetProductCount(), 3);
    EXPECT_TRUE(back.IsLoaded());
    ASSERT_NE(back.GetDefaultProduct(), nullptr);
    EXPECT_EQ(back.FindProductMaster("B"), back.GetDefaultProduct());  // one record, referred to twice
    EXPECT_EQ(back.FindProductMaster("X"), back.GetDefaultProduct());
    CArchive again;
    back.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());

    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(doc.SaveToBytes())) << reopened.GetLoadError().c_str();
    CProductMasterDB& master = *reopened.GetProductMasterDB();
    EXPECT_EQ(master.GetProductCount(), 3);
    EXPECT_EQ(master.FindProductMaster("B"), master.GetDefaultProduct());
    CString category;
    // Z is unknown, so its answer comes from the default product B, which shows that the default
    // also survives a save of the whole document.
    ASSERT_TRUE(master.GetProductName("Z", category));
    EXPECT_EQ(category, "c");
}

} // namespace
