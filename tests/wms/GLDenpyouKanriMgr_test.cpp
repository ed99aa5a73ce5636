// The slip manager: registering slips, booking the cartons that linked stocks store, the job
// requests of completed items and slips, its record and its surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/doc/AddDeviceTable.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/StockLocationFixture.h"
#include "fw/Archive.h"
#include "fw/ui/ContextMenuHost.h"
#include "logic/jobs/JobInfo.h"
#include "core/ElementContextMenus.h"
#include "wms/Denpyou.h"
#include "wms/GLDenpyouKanriMgr.h"
#include "wms/RecordBytes.h"

namespace {

// Shown when a carton's slip number is unknown or empty. The tests compare the whole text.
const char* const kNoSlip = "没有登记货单或者没有货单。";
// Shown when a slip is registered under a number already taken or without a number.
const char* const kBadSlip = "重复登记货单或者货单不存在。";

// Adds a slip manager to the stock fixture, which supplies the document, the stock and the message
// host. Slips come in through a device on the manager's ControlConnect2 port, and stored cartons
// are reported by devices on ControlConnect1. Tests make these links themselves, as a fresh
// manager watches nothing.
class SlipManagerTest : public StockLocationFixture {
protected:
    void SetUp() override {
        StockLocationFixture::SetUp();
        manager = new CGLDenpyouKanriMgr;
        manager->SetDeviceNameEx("IN_OUT_COUNT_MGR00001", FALSE);
        doc.AddElement(manager, TRUE);
    }
    // A link has two sides: the target gets an entry under the same port name that leads back to
    // the manager. Stocks and builders find their manager from their own side, so the second call
    // is as necessary as the first.
    static void Link(CGLElement* from, const char* port, CGLElement* to) {
        from->AddControlLink1(port, to);
        to->AddControlLink2(port, from);
    }
    // The slip is created on the heap and handed on to the manager or to RegisterDenpyou; the
    // tests do not delete it.
    static CDenpyou* Slip(const char* number, std::vector<std::pair<const char*, int>> items) {
        auto* slip = new CDenpyou;
        slip->SetId(number);
        for (const auto& [key, planned] : items) slip->AddItem(key, planned);
        return slip;
    }
    // The sequence id carries the slip number, the group text the item key, and the quantity is
    // the amount that gets booked.
    CGLBoxOfCarton* Carton(const char* slip, const char* group, int count) {
        auto* c = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        c->SetSequenceId(slip);
        c->SetGroupText(group);
        c->SetQuantity(count);
        return c;
    }
    CGLPalletOfBara* Bara(CGLRack* rack, int bay, const char* group, const char* slip) {
        auto* pallet = Store<CGLPalletOfBara>(rack, bay, 1);
        pallet->SetGroupText(group);
        pallet->SetSequenceId(slip);
        return pallet;
    }
    // The messages shown since the last Forget.
    std::vector<std::string> Messages() {
        // The host keeps all messages of the test, so reading starts at the mark set by Forget.
        std::vector<std::string> texts;
        for (size_t i = seen; i < host.MessageBoxes().size(); ++i) texts.push_back(host.MessageBoxes()[i].text.str());
        return texts;
    }
    void Forget() { seen = host.MessageBoxes().size(); }

    CGLDenpyouKanriMgr* manager = nullptr;
    size_t seen = 0;
};

TEST_F(SlipManagerTest, SlipsAreRegisteredOnceUnderTheirNumberAndUnknownNumbersAreShown) {
    auto* builder = new CGLKarioki;
    doc.AddElement(builder, TRUE);
    RegisterDenpyou(builder, Slip("D0", {{"G", 1}}));  // no manager: deleted without a word
    EXPECT_EQ(GetDenpyouKeyMode(builder), 0);
    Link(manager, "ControlConnect2", builder);
    manager->SetKeyMode(1);
    EXPECT_EQ(GetDenpyouKeyMode(builder), 1);

    // The first slip is taken. The second has the same number and the third has none, so both are
    // refused with the same message.
    RegisterDenpyou(builder, Slip("D1", {{"G", 5}}));
    RegisterDenpyou(builder, Slip("D1", {{"H", 5}}));
    RegisterDenpyou(builder, Slip("", {{"G", 5}}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{kBadSlip, kBadSlip}));
    ASSERT_EQ(manager->GetDenpyouCount(), 1);
    CDenpyou* slip = manager->FindDenpyou("D1");
    ASSERT_NE(slip, nullptr);
    // The refused duplicate, which listed H, has not replaced or extended the slip registered
    // first.
    EXPECT_EQ(slip->GetPlanned("G"), 5);

    // Cartons stored by a linked stock are booked on their slip; others are shown.
    CGLRack* rack = AddRack("R1", 1, 1, 4, 1);
    for (int bay = 1; bay <= 3; ++bay) Store<CGLPalletOfBara>(rack, bay, 1);
    Link(manager, "ControlConnect1", stock);
    ASSERT_TRUE(IsLinkedToDenpyouKanriMgr(stock));
    // The builder is linked to the manager as well, but through ControlConnect2, which does not
    // count as a watched storage.
    EXPECT_FALSE(IsLinkedToDenpyouKanriMgr(builder));
    Forget();
    ASSERT_NE(stock->PlaceLoadInCell(Carton("D1", "G", 2), 1, 1, 1, 3), 0);
    EXPECT_EQ(slip->GetBooked("G"), 2);
    // An unknown or empty slip number does not stop the storing. The carton goes into its cell,
    // and the message is the sole effect.
    ASSERT_NE(stock->PlaceLoadInCell(Carton("D9", "G", 2), 1, 2, 1, 3), 0);
    ASSERT_NE(stock->PlaceLoadInCell(Carton("", "G", 2), 1, 3, 1, 3), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kNoSlip, kNoSlip}));
    EXPECT_EQ(slip->GetBooked("G"), 2);

    // A second manager linking the stock books the same carton too.
    auto* second = new CGLDenpyouKanriMgr;
    doc.AddElement(second, TRUE);
    Link(second, "ControlConnect1", stock);
    Forget();
    // The notice goes to both managers linked to the stock. The first books one more, 2+1=3, and
    // the second reports the unknown slip on its own.
    NotifyDenpyouKanriMgr(stock, Carton("D1", "G", 1));
    EXPECT_EQ(slip->GetBooked("G"), 3);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kNoSlip}));  // the second one has no slip D1

    // Reset forgets the slips.
    EXPECT_EQ(manager->Reset(), 1);
    // Reset drops the slips themselves and not just the booked amounts, so they have to be
    // registered again before cartons can be booked.
    EXPECT_EQ(manager->GetDenpyouCount(), 0);
    Forget();
    manager->CheckAndBookLoad(Carton("D1", "G", 1));
    EXPECT_EQ(Messages(), (std::vector<std::string>{kNoSlip}));
}

TEST_F(SlipManagerTest, ACartonLoadedOntoAPalletInAWatchedRackIsBooked) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 1);
    auto* pallet = Store<CGLPallet>(rack, 1, 1);
    // The booking goes by the device the pallet stands in, so the pallet must really belong to the
    // rack.
    ASSERT_EQ(pallet->GetParent(), rack);
    auto* builder = new CGLKarioki;
    doc.AddElement(builder, TRUE);
    Link(manager, "ControlConnect2", builder);
    RegisterDenpyou(builder, Slip("D1", {{"G", 5}}));
    CDenpyou* slip = manager->FindDenpyou("D1");
    ASSERT_NE(slip, nullptr);
    // Not watched yet: nothing is booked and nothing is said.
    Forget();
    // The pallet takes the carton whether or not a manager watches the rack; just the booking
    // depends on the link.
    ASSERT_TRUE(pallet->AcceptLoad(Carton("D1", "G", 1)));
    EXPECT_EQ(slip->GetBooked("G"), 0);
    Link(manager, "ControlConnect1", rack);
    ASSERT_TRUE(pallet->AcceptLoad(Carton("D1", "G", 2)));
    // The amount is 2 and not 3: the carton loaded before the link was made is not booked
    // afterwards.
    EXPECT_EQ(slip->GetBooked("G"), 2);
    ASSERT_TRUE(pallet->AcceptLoad(Carton("D7", "G", 2)));
    EXPECT_EQ(Messages(), (std::vector<std::string>{kNoSlip}));
    EXPECT_EQ(slip->GetBooked("G"), 2);
}

TEST_F(SlipManagerTest, CompletedItemsAndSlipsRequestTheMatchingPalletsStockByStock) {
    CGLRack* rack1 = AddRack("R1", 1, 1, 4, 1);
    Bara(rack1, 1, "G1", "D1");
    Bara(rack1, 2, "G1", "D1");
    // Belongs to slip D2 but holds the same item, which tells a request by item from a request by
    // slip further down.
    Bara(rack1, 3, "G1", "D2");  // another slip
    auto* stock2 = new CGLStock(10.0f, 0.0f, 0.0f, "STOCK_00002", 2, &doc);
    doc.AddElement(stock2, TRUE);
    auto* rack2 = new CGLRack;
    rack2->SetDeviceNameEx("R2", FALSE);
    rack2->SetDocument(&doc);
    rack2->SetBayCount(4);
    rack2->SetLevelCount(1);
    rack2->SetFirstBayNumber(1);
    rack2->BuildCells();
    doc.AddElement(rack2, TRUE);
    stock2->AddMember(rack2);
    // The bank number becomes the first part of a location, so bay 4 on level 1 of this rack is
    // 02-04-01.
    rack2->SetBank(2);
    Bara(rack2, 2, "G1", "D1");
    Bara(rack2, 4, "G2", "D1");
    Link(manager, "ControlConnect1", stock);
    Link(manager, "ControlConnect1", stock2);
    ASSERT_TRUE(manager->AddDenpyou(Slip("D1", {{"G1", 3}, {"G2", 2}})));

    // Without a job manager nothing is sent.
    manager->CheckAndBookLoad(Carton("D1", "G1", 1));

    auto* jobs = new CGLJobManager;
    jobs->SetDeviceNameEx("JM", FALSE);
    doc.AddElement(jobs, TRUE);
    // Both request ports lead to the same job manager, so item and slip requests land in one list
    // in the order they were sent.
    manager->AddControlLink1("JobRequestConnect1", jobs);
    manager->AddControlLink1("JobRequestConnect2", jobs);
    auto requests = [&] {
        std::vector<std::string> out;
        for (CObject* o : jobs->m_listJobRequests) {
            auto* r = static_cast<CJobInfo*>(o);
            out.push_back((r->m_strRequestDeviceName + " " + r->m_strRequestLocation + " " + r->m_strBatchID).str());
            EXPECT_EQ(r->m_nJobType, 1);
            EXPECT_EQ(r->m_strTrueRequestDeviceName, CString());
        }
        return out;
    };

    // Completing G1 while G2 is open: the G1 pallets, requested as item.
    manager->CheckAndBookLoad(Carton("D1", "G1", 2));
    // Completing an item requests the pallets with that item in the linked stocks, whatever slip
    // they belong to. Bay 3 of the first rack holds a pallet of D2 and is requested all the same,
    // under the batch D1 of the completed slip.
    EXPECT_EQ(requests(), (std::vector<std::string>{"STOCK_00001 01-01-01 D1", "STOCK_00001 01-02-01 D1",
                                                    "STOCK_00001 01-03-01 D1", "STOCK_00002 02-02-01 D1"}));
    EXPECT_TRUE(Messages().empty());

    // Completing the last item: the slip's pallets first, then the item's.
    manager->CheckAndBookLoad(Carton("D1", "G2", 2));
    const std::vector<std::string> all = requests();
    // The list keeps growing: four requests from before, four for the pallets of slip D1 and one
    // for item G2.
    ASSERT_EQ(all.size(), 9u);
    // The pallet at 02-04-01 matches both the slip and the item and is therefore requested twice;
    // the manager does not filter out repeats.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 4, all.end()),
              (std::vector<std::string>{"STOCK_00001 01-01-01 D1", "STOCK_00001 01-02-01 D1", "STOCK_00002 02-02-01 D1",
                                        "STOCK_00002 02-04-01 D1", "STOCK_00002 02-04-01 D1"}));
}

TEST_F(SlipManagerTest, TheRecordKeepsTheSlipsAndTheKeyModeAndAVersionOneRecordHasNone) {
    host.SetKeyHeld(UiKey::Control, true);
    ASSERT_TRUE(manager->AddDenpyou(Slip("D1", {{"G", 4}})));
    BOOL itemComplete = FALSE;
    // Books 3 of the planned 4, so the record is written with a half-finished item and has to
    // bring back the booked amount along with the planned one.
    manager->FindDenpyou("D1")->Book("G", 3, itemComplete);
    manager->SetKeyMode(1);
    // The leading colons are needed because the fixture has a Store template of its own, for
    // pallets, which would hide the global helper.
    const std::vector<uint8_t> bytes = ::Store(*manager);

    CGLDenpyouKanriMgr read;
    ::Load(read, bytes);
    EXPECT_EQ(read.GetKeyMode(), 1);
    ASSERT_NE(read.FindDenpyou("D1"), nullptr);
    EXPECT_EQ(read.FindDenpyou("D1")->GetRemaining("G"), 1);
    EXPECT_EQ(::Store(read), bytes);

    // Without slips the record ends in version 2, count 0 and the key mode.
    CGLDenpyouKanriMgr empty;
    empty.SetKeyMode(1);
    const std::vector<uint8_t> plain = ::Store(empty);
    // Ten bytes: the version as 32 bits, the slip count as 16 bits and the key mode as 32 bits.
    const auto tail = Bytes().Int(2).Word(0).Int(1).data;
    ASSERT_GE(plain.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(plain.end() - tail.size(), plain.end()), tail);
    // Turns the record into a version 1 record: the ten bytes at the end are cut off and replaced
    // by version 1 and a count of 0, with no key mode behind them.
    std::vector<uint8_t> old(plain.begin(), plain.end() - tail.size());
    const auto v1 = Bytes().Int(1).Word(0).data;
    old.insert(old.end(), v1.begin(), v1.end());
    CGLDenpyouKanriMgr oldRead;
    // Set to 1 beforehand, so the 0 found after reading shows that an old record resets the mode
    // instead of leaving it as it was.
    oldRead.SetKeyMode(1);
    CArchive in(old);
    oldRead.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(oldRead.GetKeyMode(), 0);

    // In a model file.
    const std::vector<uint8_t> model = doc.SaveToBytes();
    CKorvexDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(model));
    auto* again = DynamicDownCast<CGLDenpyouKanriMgr>(loaded.FindElementByName("IN_OUT_COUNT_MGR00001"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDenpyouCount(), 1);
    EXPECT_EQ(loaded.SaveToBytes(), model);
    loaded.OnCloseDocument();
}

TEST_F(SlipManagerTest, PlacedFromTheDeviceMenuWithItsPopUpAndSheet) {
    EXPECT_FLOAT_EQ(manager->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetWidth(), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetHeight(), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetColor1Red(), 0.7f);
    EXPECT_FLOAT_EQ(manager->GetColor1Green(), 0.1f);
    EXPECT_FLOAT_EQ(manager->GetColor1Blue(), 0.1f);
    EXPECT_EQ(manager->GetKeyMode(), 0);

    // Collects the popup menu instead of showing it, which makes its ids and texts available for
    // comparison.
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    manager->GetContextMenu(nullptr, 0, 0);
    // Put back at once, because the collecting host is a local and must not stay registered after
    // this test.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].ids, (std::vector<UINT>{33137, 33136, 33000, 32778, 32793, 32794, 32830, 32781,
                                                            32837, 32777}));
    EXPECT_EQ(menus.PopupMenus()[0].texts[0], "与AnchorPoint相连");

    ASSERT_EQ(manager->EditProperties(), 1);
    ASSERT_NE(manager->GetPropertySheet(), nullptr);
    // Asking for the sheet again while it exists still answers 1.
    EXPECT_EQ(manager->EditProperties(), 1);
    manager->DestroyProperties();
}

}  // namespace
