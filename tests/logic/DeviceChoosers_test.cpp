// The two chooser devices on their "DeliveryDeviceConnect1" port: the round-robin delivery device
// (turns per group, room for the load, conveyors reserved to a group, a link taken off the port) and
// the pickup check device (the next device holding a load, its place kept between calls, after a
// model is read and on reset); their names, records, defaults, parameter lists, pop-ups and sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "fw/ProfileFile.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/GLPickupCheckDevice.h"
#include "logic/GLRoundRobinDeliveryDevice.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Texts = std::vector<std::string>;

// Binary mode keeps the CR LF pairs, which the settings test compares literally.
std::string ReadBytes(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The order of the members matters: the scratch folder exists before a chooser can write its
// defaults, and the scope refers to the host declared above it. They are destroyed in reverse
// order.
class ChooserTest : public ::testing::Test {
protected:
    ScratchDir scratch;  // new choosers write their defaults into the current directory
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    int number = 0;

    // The tests hand their elements to the document and do not delete them. It is closed here
    // while the host and the scratch folder still exist.
    void TearDown() override { doc.OnCloseDocument(); }

    // Gives the element its name, a number unique in the test and the document before adding it,
    // and returns it with its own type.
    template <class E>
    E* Add(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++number);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    // A plain device with the given room.
    CGLElement* Device(const char* name, float room) {
        // The room set here is what the delivery device compares with the length of the load.
        auto* d = Add(new CGLElement, name);
        d->SetEntrySpace(room);
        return d;
    }
    // The constructor takes the name, number and document itself, so this does not go through Add
    // but draws on the same running number.
    CGLConveyer* Conveyor(const char* name, int group) {
        auto* c = new CGLConveyer(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(c, TRUE);
        c->SetGroupNo(group);
        return c;
    }
    // The length of 0.5 decides the room checks: a device with 0.2 refuses this load, one with 0.5
    // or 5.0 takes it.
    CGLOricon* Container(int group) {
        auto* o = Add(new CGLOricon, "ORICON");
        o->SetDimensions(0.5f, 0.4f, 0.3f);
        o->SetDeliveryGroup(group);
        return o;
    }
    // Links the devices on the chooser's port as the view's connect command does: both ways.
    template <class D>
    void Link(D* chooser, std::initializer_list<CGLElement*> devices) {
        // The order of the list becomes the order of the links on the port, and so the order of
        // the turns and searches.
        for (CGLElement* d : devices) {
            chooser->AddControlLink1(D::kPort, d);
            d->AddControlLink2(D::kPort, chooser);
        }
    }
    // The names chosen by n consecutive calls ("-" for a refusal).
    Texts Deliveries(CGLRoundRobinDeliveryDevice* rr, CGLElement* load, int key, int n) {
        // The name is preset so that the two kinds of refusal can be told apart: "-" means the
        // call emptied the name, "-unchanged" that it left it alone.
        Texts out;
        for (int i = 0; i < n; ++i) {
            CString name = "unchanged";
            out.push_back(rr->ChooseDeliveryDevice(load, name, key) ? name.str() : "-" + name.str());
        }
        return out;
    }
    Texts Pickups(CGLPickupCheckDevice* pc, int n) {
        Texts out;
        for (int i = 0; i < n; ++i) {
            CString name = "unchanged";
            out.push_back(pc->FindNextLoadedDevice(name) ? name.str() : "-" + name.str());
        }
        return out;
    }
    // Collects the command ids in menu order, so a comparison covers both the choice of commands
    // and their sequence.
    std::vector<UINT> PopupIds(int index) {
        std::vector<UINT> ids;
        for (const MenuItem& item : LoadElementPopup(index).items) ids.push_back(item.id);
        return ids;
    }
    // The caller owns the entries of the list, so the names are copied out before the entries are
    // deleted.
    Texts ParameterNames(CGLElement* e, bool grouped) {
        CPtrList list;
        if (grouped) e->BuildGroupedParameterList(&list);
        else e->BuildParameterList(&list);
        Texts names;
        for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
        DeleteParameterList(&list);
        return names;
    }
    static bool Has(const Texts& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// ---- Round robin -------------------------------------------------------------------------------------

TEST_F(ChooserTest, DeliveriesGoRoundTheDevicesWithRoomAndTheTurnMovesPastWhereItStarted) {
    auto* rr = Add(new CGLRoundRobinDeliveryDevice, "RR");
    CGLElement* d1 = Device("D1", 0.2f);
    Link(rr, {d1, Device("D2", 5.0f), Device("D3", 5.0f), Device("D4", 5.0f)});
    CGLElement* load = Container(0);
    // The first call starts at D1, finds no room and takes D2; the turn moves one past its start,
    // to D2, not one past the device chosen. So the second call gives D2 again, then come D3 and
    // D4, and the fifth call starts at D1 and ends at D2 once more.
    EXPECT_EQ(Deliveries(rr, load, 0, 5), (Texts{"D2", "D2", "D3", "D4", "D2"}));
    // No room anywhere: refused with an empty name, and the turn stays.
    for (const char* name : {"D2", "D3", "D4"}) doc.FindElementByName(name)->SetEntrySpace(0.1f);
    EXPECT_EQ(Deliveries(rr, load, 0, 2), (Texts{"-", "-"}));
    // Equal counts as enough room. The search starts at D2, where the refusals left the turn, and
    // goes round past D3 and D4 to D1.
    d1->SetEntrySpace(0.5f);  // exactly the load's length
    EXPECT_EQ(Deliveries(rr, load, 0, 1), Texts{"D1"});
    // Nothing carried: refused, the name untouched.
    EXPECT_EQ(Deliveries(rr, nullptr, 0, 1), Texts{"-unchanged"});
}

TEST_F(ChooserTest, ConveyorsServeOnlyTheirGroupAndEachGroupKeepsItsOwnTurn) {
    auto* rr = Add(new CGLRoundRobinDeliveryDevice, "RR");
    Link(rr, {Conveyor("C1", 3), Conveyor("C2", 5), Device("P", 5.0f)});
    // For group 5 the conveyor C1 of group 3 is passed over, while the plain device P serves every
    // group here. The turn ends at P.
    EXPECT_EQ(Deliveries(rr, Container(5), 5, 3), (Texts{"C2", "P", "C2"}));
    EXPECT_EQ(rr->GetCursorCount(), 1);
    // Group 3 gets a turn of its own, starting at C1; that of group 5 stays at P.
    EXPECT_EQ(Deliveries(rr, Container(3), 3, 3), (Texts{"C1", "P", "C1"}));
    EXPECT_EQ(rr->GetCursorCount(), 2);
    // A load without a group takes the first turn kept, that of group 5 (now at P).
    EXPECT_EQ(Deliveries(rr, Container(0), 0, 2), (Texts{"P", "C1"}));
    EXPECT_EQ(rr->GetCursorCount(), 2);

    auto* conveyorsOnly = Add(new CGLRoundRobinDeliveryDevice, "RR2");
    Link(conveyorsOnly, {Conveyor("C3", 3), Conveyor("C4", 5)});
    // No link suits group 7, so the call ends before a turn is created and before the name is
    // touched, unlike a refusal for lack of room, which empties the name.
    EXPECT_EQ(Deliveries(conveyorsOnly, Container(7), 7, 2), (Texts{"-unchanged", "-unchanged"}));
    EXPECT_EQ(conveyorsOnly->GetCursorCount(), 0);
    EXPECT_EQ(conveyorsOnly->FirstSuitablePosition(7), nullptr);
    // A null position gives null, although C4 would suit group 5: the step to the next link does
    // not start over by itself.
    EXPECT_EQ(conveyorsOnly->NextSuitablePosition(5, nullptr), nullptr);
}

TEST_F(ChooserTest, ATurnWhoseLinkLeftThePortStartsAgainAtTheFirstSuitableLink) {
    auto* rr = Add(new CGLRoundRobinDeliveryDevice, "RR");
    CGLElement* d2 = Device("D2", 5.0f);
    Link(rr, {Device("D1", 5.0f), d2, Device("D3", 5.0f)});
    CGLElement* load = Container(0);
    EXPECT_EQ(Deliveries(rr, load, 0, 1), Texts{"D1"});  // the turn now holds D2's link
    // The link is taken off both ends, as Link put it on both.
    rr->RemoveControlLink1(d2);
    d2->RemoveControlLink2(rr);
    // With D2's link gone the turn falls back to D1, not on to D3. The three calls then alternate
    // between the two links left, and the turn stands at D3.
    EXPECT_EQ(Deliveries(rr, load, 0, 3), (Texts{"D1", "D3", "D1"}));
    // A device deleted from the model leaves the port the same way.
    doc.RemoveElement(doc.FindElementByName("D3"), TRUE);
    // The turn stood at the deleted D3, so it starts again at D1; with a single link left it keeps
    // returning there.
    EXPECT_EQ(Deliveries(rr, load, 0, 2), (Texts{"D1", "D1"}));
}

// ---- Pickup check ------------------------------------------------------------------------------------

TEST_F(ChooserTest, ThePickupSearchGoesOnAfterTheLastDeviceFound) {
    auto* pc = Add(new CGLPickupCheckDevice, "PC");
    CGLElement* l1 = Device("L1", 1.0f);
    CGLElement* l4 = Device("L4", 1.0f);
    Link(pc, {l1, Device("L2", 1.0f), Device("L3", 1.0f), l4});
    CGLElement* a = Container(0);
    CGLElement* b = Container(0);
    l1->SetLoad(a);
    l4->SetLoad(b);
    // The empty L2 and L3 are skipped, and after L4 the search wraps to the first link.
    EXPECT_EQ(Pickups(pc, 4), (Texts{"L1", "L4", "L1", "L4"}));
    l1->SetLoad(nullptr);
    // The second call goes all the way round and comes back to L4: the device found last is itself
    // a candidate again.
    EXPECT_EQ(Pickups(pc, 2), (Texts{"L4", "L4"}));
    // Nothing held: refused, the name untouched, and the next search starts at the same place (L1).
    l4->SetLoad(nullptr);
    // A failed search does not move the place, which stays behind L4.
    EXPECT_EQ(Pickups(pc, 1), Texts{"-unchanged"});
    doc.FindElementByName("L2")->SetLoad(a);
    l1->SetLoad(b);
    EXPECT_EQ(Pickups(pc, 1), Texts{"L1"});
    // Reset runs one search: L2 is passed over.
    pc->Reset();
    // The search made by the reset found L2, so this one goes on behind it, passes the empty L3
    // and L4 and wraps to L1. Without the reset the answer would be L2.
    EXPECT_EQ(Pickups(pc, 1), Texts{"L1"});
    // Once the record is written (or read), the search starts at the first link.
    EXPECT_EQ(Pickups(pc, 1), Texts{"L2"});
    CArchive out;
    pc->Serialize(out);
    EXPECT_EQ(Pickups(pc, 1), Texts{"L1"});
    l1->SetLoad(nullptr);
    doc.FindElementByName("L2")->SetLoad(nullptr);

    // A chooser with no links at all refuses in the same way as one whose devices are empty.
    auto* empty = Add(new CGLPickupCheckDevice, "PC2");
    EXPECT_EQ(Pickups(empty, 1), Texts{"-unchanged"});
}

// ---- Naming, record, defaults, lists, pop-ups and sheets ---------------------------------------------

TEST_F(ChooserTest, CreatedChoosersShareTheInstanceCounterAndCarryTheBarcode) {
    // The number at the end of a name comes from a counter that outlives a test, so it is reset to
    // make the names below predictable.
    ResetInstanceCounters();
    CGLRoundRobinDeliveryDevice rrType;
    CGLPickupCheckDevice pcType;
    // The created elements are not added to a document, so the test owns them.
    std::unique_ptr<CGLElement> rr(rrType.CreateInstance());
    std::unique_ptr<CGLElement> pc(pcType.CreateInstance());
    ASSERT_TRUE(rr && pc);
    EXPECT_EQ(rr->GetName(), "Round _Robin_0001");
    // The number goes on from the round robin's 0001 although the class differs. The two type
    // objects above took no number, or the first would not be 0001.
    EXPECT_EQ(pc->GetName(), "PICKUP_CHECK_DEVICE_0002");
    for (CGLElement* e : {rr.get(), pc.get()}) {
        EXPECT_EQ(e->GetBarcode(), "barcode001");
        EXPECT_FLOAT_EQ(e->GetX(), 0.0f);
        EXPECT_FLOAT_EQ(e->GetLength(), 1.0f);
    }
    EXPECT_FLOAT_EQ(rr->GetColor1Blue(), 0.6f);
    EXPECT_FLOAT_EQ(pc->GetColor1Red(), 0.6f);
    EXPECT_FLOAT_EQ(pc->GetColor2Red(), 0.4f);
}

TEST_F(ChooserTest, TheRecordHoldsTheSizeAndColourOneAfterTheElementsAndReadsAtAnyVersion) {
    CGLRoundRobinDeliveryDevice rr(0.0f, 0.0f, 0.0f, "RR", 1, nullptr);
    CGLPickupCheckDevice pc(0.0f, 0.0f, 0.0f, "PC", 2, nullptr);
    for (CGLElement* e : {static_cast<CGLElement*>(&rr), static_cast<CGLElement*>(&pc)}) {
        SCOPED_TRACE(e->GetName().str());
        // Six different values in all, so that two fields swapped in the record would show.
        e->SetDimensions(2.0f, 3.0f, 4.0f);  // length, width, height
        e->SetColor1(0.1f, 0.2f, 0.3f);
        CArchive out;
        e->Serialize(out);
        CArchive expected;
        // The qualified call writes the base element's part alone, whatever the class of e.
        e->CGLElement::Serialize(expected);
        // The tail is a version of 1, then height, length and width, then blue, green and red: 4,
        // 2, 3 and 0.3, 0.2, 0.1. It is the same for both classes, so the pickup check's second
        // colour is not part of it.
        expected << int32_t(1) << 4.0f << 2.0f << 3.0f << 0.3f << 0.2f << 0.1f;
        EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

        // The version does not select a layout: 0, 1 and 9 are all followed by the same six values
        // and must read alike.
        for (int version : {0, 1, 9}) {
            CArchive ar;
            CGLElement plain;
            plain.Serialize(ar);
            ar << int32_t(version) << 1.5f << 2.5f << 3.5f << 0.25f << 0.5f << 0.75f;
            // An archive built from bytes reads, a default one writes; Serialize serves both
            // directions.
            CArchive in(ar.TakeBuffer());
            std::unique_ptr<CGLElement> read(static_cast<CGLElement*>(e->GetRuntimeClass()->CreateObject()));
            read->Serialize(in);
            EXPECT_TRUE(in.IsAtEnd()) << version;
            EXPECT_FLOAT_EQ(read->GetHeight(), 1.5f);
            EXPECT_FLOAT_EQ(read->GetLength(), 2.5f);
            EXPECT_FLOAT_EQ(read->GetWidth(), 3.5f);
            EXPECT_FLOAT_EQ(read->GetColor1Blue(), 0.25f);
            EXPECT_FLOAT_EQ(read->GetColor1Green(), 0.5f);
            EXPECT_FLOAT_EQ(read->GetColor1Red(), 0.75f);
        }
    }
}

TEST_F(ChooserTest, NewChoosersWriteTheirDefaultsAndLaterOnesReadThem) {
    { CGLRoundRobinDeliveryDevice first(0.0f, 0.0f, 0.0f, "RR", 1, nullptr); }
    // Compares the whole file, so this section must be the only one so far. Colours are stored as
    // bytes: 0.2 becomes 51 and 0.6 becomes 153.
    EXPECT_EQ(ReadBytes(SettingsFile()), "[RoundRobin Delivery]\r\nLength=1.000000\r\nHeight=1.000000\r\nWidth=1.000000\r\n"
                                     "Color_1_Red=51\r\nColor_1_Green=51\r\nColor_1_Blue=153\r\n");
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "RoundRobin Delivery", "Length", "2.5"));
    CGLRoundRobinDeliveryDevice second(0.0f, 0.0f, 0.0f, "RR", 2, nullptr);
    EXPECT_FLOAT_EQ(second.GetLength(), 2.5f);

    { CGLPickupCheckDevice first(0.0f, 0.0f, 0.0f, "PC", 3, nullptr); }
    const std::string ini = ReadBytes(SettingsFile());
    // Searches for the section instead of comparing the file, which by now also holds the round
    // robin's section.
    EXPECT_NE(ini.find("[GLPickupCheckDevice]\r\nLength=1.000000\r\nHeight=1.000000\r\nWidth=1.000000\r\n"
                       "Color_1_Red=153\r\nColor_1_Green=51\r\nColor_1_Blue=153\r\n"
                       "Color_2_Red=102\r\nColor_2_Green=51\r\nColor_2_Blue=153\r\n"),
              std::string::npos)
        << ini;
    // Stored bytes are divided by 255 on reading, so 255 comes back as 1.0.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "GLPickupCheckDevice", "Color_2_Red", "255"));
    CGLPickupCheckDevice pc(0.0f, 0.0f, 0.0f, "PC", 4, nullptr);
    EXPECT_FLOAT_EQ(pc.GetColor2Red(), 1.0f);
    // With Ctrl held the file is not read.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLRoundRobinDeliveryDevice third(0.0f, 0.0f, 0.0f, "RR", 5, nullptr);
    // The file still says 2.5, so this length is the built-in default.
    EXPECT_FLOAT_EQ(third.GetLength(), 1.0f);
}

TEST_F(ChooserTest, ParameterListsPopupsAndSheets) {
    // These two know the document but are not added to it, so they live on the stack.
    CGLRoundRobinDeliveryDevice rr(0.0f, 0.0f, 0.0f, "RR", 1, &doc);
    CGLPickupCheckDevice pc(0.0f, 0.0f, 0.0f, "PC", 2, &doc);
    const Texts rrList = ParameterNames(&rr, false), pcList = ParameterNames(&pc, false);
    EXPECT_EQ(Texts(rrList.end() - 2, rrList.end()), (Texts{"BarCode", "Destination"}));
    EXPECT_EQ(Texts(pcList.end() - 2, pcList.end()), (Texts{"BarCode", "Destination"}));
    // The flat list names each colour component, such as "Color2R", while the grouped one below
    // has a single "Color2", so the two need different names to look for.
    for (const char* gone : {"Color2R", "Color3B", "Form"}) EXPECT_FALSE(Has(rrList, gone)) << gone;
    for (const char* gone : {"Color3B", "Form"}) EXPECT_FALSE(Has(pcList, gone)) << gone;
    // The expected names matter too: the checks for absence alone would also pass on an empty
    // list.
    EXPECT_TRUE(Has(pcList, "Color2R"));
    const Texts rrGroups = ParameterNames(&rr, true), pcGroups = ParameterNames(&pc, true);
    for (const char* gone : {"Color2", "Color3", "Speed", "Form"}) EXPECT_FALSE(Has(rrGroups, gone)) << gone;
    for (const char* gone : {"Power", "Color3", "Speed", "Form"}) EXPECT_FALSE(Has(pcGroups, gone)) << gone;
    EXPECT_TRUE(Has(rrGroups, "Power"));
    EXPECT_TRUE(Has(pcGroups, "Color2"));

    const std::vector<UINT> common = {32778, 32793, 32794, 32830, 32781, 32837, 32777};
    // Three commands of the chooser's own come first, then the common ones. Both pop-ups carry the
    // same ids in the same order.
    std::vector<UINT> expected = {32783, 33134, 33000};
    expected.insert(expected.end(), common.begin(), common.end());
    EXPECT_EQ(PopupIds(CGLRoundRobinDeliveryDevice::kContextMenuPopup), expected);
    EXPECT_EQ(PopupIds(CGLPickupCheckDevice::kContextMenuPopup), expected);
    // The ids cannot tell the pop-ups apart, but the text of the second item can.
    EXPECT_EQ(LoadElementPopup(48).items[1].text, "与空位检索器相连(&L)");
    EXPECT_EQ(LoadElementPopup(123).items[1].text, "与货物检索对象相连(&L)");

    // The sheets bind the barcode and the destination.
    for (CGLElement* e : {static_cast<CGLElement*>(&rr), static_cast<CGLElement*>(&pc)}) {
        ASSERT_EQ(e->EditProperties(), 1);
        CGeneralDialog* sheet = e->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        // The titles equal the section names under which the two classes keep their defaults.
        EXPECT_EQ(sheet->GetTitle(), e == &rr ? "RoundRobin Delivery" : "GLPickupCheckDevice");
        // The sheet stays open after EditProperties returns, so it is dismissed before the next
        // one opens and before its element goes out of scope.
        sheet->PressCancel();
    }
}

}  // namespace
