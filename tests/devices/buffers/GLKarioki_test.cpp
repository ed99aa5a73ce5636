// The temporary-placement area: the loads it takes, the arrivals it reports to a linked work
// recorder, a held load replaced by name, its built-in values and settings-file defaults, reset and
// deletion, the value protocol, its parameter lists, its pop-up and its drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/DummyBox.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/ProfileFile.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Keeps the loads it is handed (as a recorder sees them), and takes none.
class ArrivalSpy : public CGLElement {
public:
    // Reports success without adopting the load, so the load stays the child of the area that
    // reported it.
    BOOL AcceptLoad(CGLElement* load) override {
        seen.push_back(load);
        return 1;
    }
    // Borrowed pointers in order of arrival; the spy deletes none of them.
    std::vector<CGLElement*> seen;
};

// Builds areas in a document, fills them through AcceptLoad and ReservePlace, and checks the child
// list, the deferred list and the values that result. Real loads belong to the document as well as
// to the area, while a plain place holder is known to the area alone, and a test that makes one by
// hand has to remove and delete it. Ctrl counts as held from the start, so areas have built-in
// values unless a test releases it.
class KariokiTest : public ::testing::Test {
protected:
    KariokiTest() { ui.SetKeyHeld(UiKey::Control, true); }
    ~KariokiTest() override { doc.OnCloseDocument(); }
    // The load is in the document but has no parent yet; that comes with AcceptLoad.
    CGLElement* Load(const char* name, int number) {
        auto* load = new CGLElement;
        load->SetDeviceNameEx(name, FALSE);
        load->SetElementNumberOnly(number);
        doc.AddElement(load, TRUE);
        return load;
    }
    CGLKarioki* Area(const char* name = "KARIOKI_00001", int number = 1) {
        auto* area = new CGLKarioki(0.0f, 0.0f, 0.0f, name, number, &doc);
        doc.AddElement(area, TRUE);
        return area;
    }
    // A reservation holder of the barcode, as the area's reservation makes it.
    static CGLElement* Reservation(CGLKarioki* area, const CString& barcode) {
        // This element only carries the barcode and is gone when the helper returns. The area
        // keeps a holder of its own, found at the tail.
        CGLElement expected;
        expected.SetBarcode(barcode);
        EXPECT_EQ(area->ReservePlace(&expected, TRUE, TRUE, 0.5f, 0.5f, 0.5f), TRUE);
        // Fetched at once: a later real load is put in front of the holders, and another
        // reservation would become the new tail.
        return static_cast<CGLElement*>(area->GetChildList()->GetTail());
    }
    static std::vector<std::string> Names(const CPtrList& list) {
        std::vector<std::string> out;
        for (void* p : list) out.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
        return out;
    }
    static bool FileExists(const char* path) { return std::filesystem::exists(path); }
    static std::vector<CGLElement*> Children(CGLElement* e) {
        // A copy of the pointers in list order, so a result kept by a test does not change with
        // the list.
        std::vector<CGLElement*> out;
        for (CObject* o : *e->GetChildList()) out.push_back(static_cast<CGLElement*>(o));
        return out;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
};

TEST_F(KariokiTest, ReportsEveryLoadButPlaceholdersToTheLinkedRecorder) {
    auto* area = new CGLKarioki(1.0f, 0.0f, 2.0f, "KARIOKI_00001", 1, &doc);
    doc.AddElement(area, TRUE);
    EXPECT_EQ(area->GetName(), CString("KARIOKI_00001"));
    EXPECT_FLOAT_EQ(area->GetZ(), 2.0f);
    ArrivalSpy recorder;
    // The recorder is found through a link of this name; the spy needs no place in the document.
    area->AddControlLink2("RecorderTargetDeviceConnect", &recorder);
    CGLElement* load = Load("PALLET_00002", 2);
    auto* placeholder = new CDummyBox;
    EXPECT_EQ(area->AcceptLoad(load), 1);
    EXPECT_EQ(area->AcceptLoad(placeholder), 1);
    // Both arrivals return 1, but just the real load is passed on.
    EXPECT_EQ(recorder.seen, std::vector<CGLElement*>{load});
    EXPECT_EQ(Children(area), (std::vector<CGLElement*>{load, placeholder}));
    EXPECT_EQ(load->GetParent(), area);
    // Out of the list before it is deleted, or the area would keep a pointer to a deleted box.
    area->GetChildList()->RemoveValue(placeholder);
    delete placeholder;
    // The spy is a local and dies before the fixture closes the document, so the area must let go
    // of it here.
    area->RemoveControlLink2(&recorder);
    // Made by its class name, as the model file and the add-device command make it.
    const CRuntimeClass* cls = CRuntimeClass::FromName("CGLKarioki");
    ASSERT_NE(cls, nullptr);
    delete cls->CreateObject();
}

TEST_F(KariokiTest, ReplacesTheFirstHeldLoadOfTheName) {
    auto* area = new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_00001", 1, &doc);
    doc.AddElement(area, TRUE);
    auto* placeholder = new CDummyBox;
    // Same name as the held load, and it arrives first. Real loads are put before place holders,
    // so the real one is still the first match.
    placeholder->SetDeviceNameEx("PALLET_00004", FALSE);
    CGLElement* other = Load("PALLET_00003", 3);
    CGLElement* held = Load("PALLET_00004", 4);
    for (CGLElement* e : {static_cast<CGLElement*>(placeholder), other, held}) area->AcceptLoad(e);
    // Set by hand after the last arrival, which would have laid the loads out again. The
    // replacement must take over just these three numbers.
    held->SetPosition(0.5f, 0.1f, 0.7f);
    CGLElement* replayed = Load("PALLET_00009", 9);

    // An unknown name gives 0 and leaves the offered load without a parent.
    EXPECT_EQ(area->ReplaceLoad("PALLET_00005", replayed), 0);
    EXPECT_EQ(replayed->GetParent(), nullptr);
    EXPECT_EQ(area->ReplaceLoad("PALLET_00004", replayed), 1);
    // Laid out again at each arrival: the real loads first, then the place holders.
    EXPECT_EQ(Children(area), (std::vector<CGLElement*>{other, replayed, placeholder}));
    EXPECT_EQ(replayed->GetParent(), area);
    EXPECT_FLOAT_EQ(replayed->GetX(), 0.5f);
    EXPECT_FLOAT_EQ(replayed->GetY(), 0.1f);
    EXPECT_FLOAT_EQ(replayed->GetZ(), 0.7f);
    // The replaced load is queued, not deleted at once, which is why its parent can still be read
    // on the next line.
    EXPECT_TRUE(doc.GetDeferredList().Find(held) != nullptr);
    EXPECT_EQ(held->GetParent(), nullptr);
    area->GetChildList()->RemoveValue(placeholder);
    delete placeholder;
}

// ---- Built-in values, settings-file defaults -------------------------------------------------------

TEST_F(KariokiTest, WithCtrlHeldAnAreaHasItsBuiltInValuesAndTheSettingsFileIsUntouched) {
    CGLKarioki area;
    EXPECT_FLOAT_EQ(area.GetLength(), 3.0f);
    EXPECT_FLOAT_EQ(area.GetWidth(), 6.0f);
    EXPECT_FLOAT_EQ(area.GetHeight(), 1.0f);
    EXPECT_FLOAT_EQ(area.GetColor1Green(), 0.6f);
    EXPECT_FLOAT_EQ(area.GetColor2Red(), 1.0f);
    EXPECT_FLOAT_EQ(area.GetXGap(), 0.02f);
    EXPECT_FLOAT_EQ(area.GetYGap(), 0.0f);
    EXPECT_FLOAT_EQ(area.GetChildLength(), 0.4f);
    EXPECT_FLOAT_EQ(area.GetChildHeight(), 0.2f);
    EXPECT_EQ(area.m_strDataFileName, ".\\shiwake_karioki1.csv");
    // Kind 6 reserves by size from the start, and a version 8 record leaves that as it is.
    EXPECT_EQ(area.m_bReserveBySize[6], 1);
    EXPECT_EQ(area.m_bRearrange, 1);
    EXPECT_EQ(area.IsAvailable(), 1);
    EXPECT_EQ(area.GetTypeCodeEx(), 135);
    // Making an area with Ctrl held must not even create the file.
    EXPECT_FALSE(FileExists(SettingsFile()));
}

TEST_F(KariokiTest, TheSettingsFileSectionIsWrittenReadCompletedAndSavedOnCommand) {
    // The fixture holds Ctrl; it is released here so that the constructor reads and writes the
    // file.
    ui.SetKeyHeld(UiKey::Control, false);
    { CGLKarioki first; }
    // The whole file is compared, so the order of keys, the line ends and the six decimals count
    // too. Colours are stored on a scale to 255: green 0.6 gives 153, and red 1.0 of the second
    // colour gives 255.
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Karioki]\r\nLimit=FALSE\r\nEnableBatchID=FALSE\r\nAutoIDSet=FALSE\r\nLength=3.000000\r\n"
              "Height=1.000000\r\nWidth=6.000000\r\nChildLength=0.400000\r\nChildHeight=0.200000\r\n"
              "ChildWidth=0.400000\r\nXGap=0.020000\r\nZGap=0.020000\r\nYGap=0.000000\r\nColor_1_Red=25\r\n"
              "Color_1_Green=153\r\nColor_1_Blue=127\r\nColor_2_Red=255\r\nColor_2_Green=255\r\n"
              "Color_2_Blue=255\r\nHoseiOfDestination=TRUE\r\n");

    // A section with one key: that key applies, the others are filled in from the area's values.
    std::remove(SettingsFile());
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Karioki", "ChildLength", "0.600000"));
    {
        CGLKarioki second;
        // The built-in value is 0.4, so 0.6 must come from the one key in the file.
        EXPECT_FLOAT_EQ(second.GetChildLength(), 0.6f);
    }
    const std::string filled = ReadBytes(SettingsFile());
    EXPECT_NE(filled.find("ChildLength=0.600000\r\n"), std::string::npos);
    EXPECT_NE(filled.find("Limit=FALSE\r\n"), std::string::npos);
    EXPECT_NE(filled.find("HoseiOfDestination=TRUE\r\n"), std::string::npos);

    // Ctrl held: the built-in values, the file as it was.
    ui.SetKeyHeld(UiKey::Control, true);
    {
        CGLKarioki third;
        EXPECT_FLOAT_EQ(third.GetChildLength(), 0.4f);
    }
    // Byte for byte the same, so an area made with Ctrl held neither reads the section nor
    // completes it.
    EXPECT_EQ(ReadBytes(SettingsFile()), filled);

    // The make-default command stores the selected area's current values.
    auto* area = new CGLKarioki(0, 0, 0, "KARIOKI_00001", 1, &doc);
    doc.AddElement(area, TRUE);
    area->SetLimitFlag(1);
    area->SetZGap(0.05f);
    // The command works on the selection, so the area has to be selected first.
    doc.SelectElement(area);
    doc.OnMakeDefaultParameters();
    const std::string saved = ReadBytes(SettingsFile());
    EXPECT_NE(saved.find("Limit=TRUE\r\n"), std::string::npos);
    EXPECT_NE(saved.find("ZGap=0.050000\r\n"), std::string::npos);
    // This area was made with Ctrl held and has 0.4, which must replace the 0.6 left in the file
    // by the earlier step.
    EXPECT_NE(saved.find("ChildLength=0.400000\r\n"), std::string::npos);
}

// ---- Life cycle ------------------------------------------------------------------------------------

TEST_F(KariokiTest, ResetEmptiesTheAreaRealLoadsFirstAndAreaDeletionLetsItsLoadsGo) {
    auto* area = Area();
    std::vector<CGLElement*> loads;
    std::vector<CGLElement*> holders;
    // Real loads at 0, 2 and 4 and reservations at 1 and 3 arrive in turn, so the order found
    // after the reset cannot be mere order of arrival.
    for (int i = 0; i < 5; ++i) {
        if (i % 2) {
            holders.push_back(Reservation(area, FormatString("R%d", i)));
        } else {
            loads.push_back(Load(FormatString("PALLET_%05d", 10 + i), 10 + i));
            ASSERT_EQ(area->AcceptLoad(loads.back()), 1);
        }
    }
    ASSERT_EQ(Children(area).size(), 5u);
    // Given values that differ from the cleared state, so the checks after Reset mean something.
    area->m_nFreePlaceCount = 3;
    area->SetDestination("X");
    ASSERT_EQ(area->Reset(), 1);
    EXPECT_TRUE(Children(area).empty());
    EXPECT_EQ(area->m_nFreePlaceCount, 0);
    EXPECT_EQ(area->GetDestination(), "");
    std::vector<CGLElement*> queued;
    for (CObject* o : doc.GetDeferredList()) queued.push_back(static_cast<CGLElement*>(o));
    // Expected order: the three real loads as they arrived, then the two holders.
    std::vector<CGLElement*> expected = loads;
    expected.insert(expected.end(), holders.begin(), holders.end());
    EXPECT_EQ(queued, expected);
    // The elements can still be read because Reset queues them in the deferred list instead of
    // deleting them.
    for (CGLElement* e : expected) EXPECT_EQ(e->GetParent(), nullptr);
    // The placing starts again at the corner.
    EXPECT_FLOAT_EQ(area->GetArrange().GetCursorX(), 0.1f);

    // Deleting an area: its loads are let go and queued, not deleted with it.
    auto* second = Area("KARIOKI_00002", 2);
    CGLElement* held = Load("PALLET_00031", 31);
    second->AcceptLoad(held);
    // The area is not used after this call; the load must outlive it.
    doc.RemoveElement(second, TRUE);
    EXPECT_EQ(held->GetParent(), nullptr);
    EXPECT_TRUE(doc.GetDeferredList().Find(held) != nullptr);
}

TEST_F(KariokiTest, CollectingMembersDropsThePlaceHoldersAndWorkCountCountsRealLoads) {
    auto* area = Area();
    CGLElement* a = Load("PALLET_00002", 2);
    CGLElement* b = Load("PALLET_00003", 3);
    area->AcceptLoad(a);
    // Three holders between two real loads: a count that took in holders would give 5 instead of
    // 2.
    for (const char* r : {"R1", "R2", "R3"}) Reservation(area, r);
    area->AcceptLoad(b);
    int count = 0;
    EXPECT_EQ(area->GetWriteValueSchema(&count), "WorkCount,INTEGER");
    EXPECT_EQ(count, 1);
    CMessageValue value;
    ASSERT_EQ(area->GetValueByName("WorkCount", value), 1);
    // The schema says INTEGER, yet the value arrives as a FLOAT, so a reader has to fetch it with
    // GetFloat.
    EXPECT_EQ(value.GetTypeName(), "FLOAT");
    EXPECT_FLOAT_EQ(value.GetFloat(), 2.0f);
    // An unknown name is answered with 0, not with an empty value and success.
    EXPECT_EQ(area->GetValueByName("Other", value), 0);
    EXPECT_EQ(area->GetLoadCount(), 2);
    // A place holder made by a reservation carries the mark, so the three are counted here and
    // left out of the load count.
    EXPECT_EQ(area->CountReservedMarks(), 3);
    EXPECT_TRUE(area->HasLoad());
    // Takes out the holders and leaves the real loads in their order.
    area->CollectMembers();
    EXPECT_EQ(Children(area), (std::vector<CGLElement*>{a, b}));
}

TEST_F(KariokiTest, ALoadAskedForByBarcodeLeavesTheAreaAndTheNextOneComesFromTheChosenEnd) {
    auto* area = Area();
    CGLElement* a = Load("PALLET_00002", 2);
    CGLElement* b = Load("PALLET_00003", 3);
    CGLElement* c = Load("PALLET_00004", 4);
    a->SetBarcode("A");
    b->SetBarcode("B");
    for (CGLElement* e : {a, b, c}) area->AcceptLoad(e);
    Reservation(area, "R");
    EXPECT_EQ(area->FindChildByName("Z"), nullptr);
    // The name given is matched against the barcode, and a hit also takes the load out of the
    // area. It is not a plain look-up: asking twice would not find the load again.
    EXPECT_EQ(area->FindChildByName("B"), b);
    EXPECT_EQ(b->GetParent(), nullptr);
    CObject* taken = nullptr;
    // The reservation stands behind c at the tail and is passed over.
    ASSERT_EQ(area->TakeNextLoad(taken), 1);  // from the tail: the newest real load
    EXPECT_EQ(taken, c);
    // With b gone and c taken, a is the one real load left, so it must be found from the head too.
    area->m_bTakeFromHead = 1;
    ASSERT_EQ(area->TakeNextLoad(taken), 1);
    EXPECT_EQ(taken, a);
    // An area that holds nothing but reservations answers 0, and the reservation stays where it
    // is.
    EXPECT_EQ(area->TakeNextLoad(taken), 0);  // only the reservation is left
    EXPECT_EQ(area->CountReservedMarks(), 1);
}

// ---- Lists -------------------------------------------------------------------------------------------

TEST_F(KariokiTest, TheFlatAndGroupedListsAdaptTheCommonOnes) {
    auto* area = Area();
    CPtrList common, flat, grouped;
    // The qualified call gives the base class's list, from which the expected one is worked out. A
    // parameter added to the common list therefore needs no change here.
    area->CGLElement::BuildParameterList(&common);
    area->BuildParameterList(&flat);
    std::vector<std::string> expected;
    for (void* p : common) {
        const CString name = static_cast<CGLElementParamProperty*>(p)->GetName();
        // Four common names are dropped and thirteen of the area's own follow at the end. The
        // lists are compared as vectors, so order and repeats count.
        if (name != "Color3R" && name != "Color3G" && name != "Color3B" && name != "Form") expected.push_back(name.str());
    }
    for (const char* name : {"Limit", "ChildLength", "ChildHeight", "ChildWidth", "WorkArea", "WorkType",
                             "OutputDirection", "InputDirection", "Rearrange", "MaxCount", "ReserveLimit",
                             "JobRequestGrp", "DataFileName"})
        expected.push_back(name);
    EXPECT_EQ(Names(flat), expected);
    // Through the list: MaxCount is the reservation limit; DataFileName stores the name only.
    area->SetDataTableEntry("S1", "D1");
    CGLElementParamProperty* file = FindParameter(&flat, "DataFileName");
    ASSERT_NE(file, nullptr);
    // Setting the name loads no file: the entry S1 made above must still be found.
    file->SetValueFromText(area, "other.csv", "");
    EXPECT_EQ(area->m_strDataFileName, "other.csv");
    CString destination;
    EXPECT_TRUE(area->LookupDataKey("S1", destination));
    FindParameter(&flat, "MaxCount")->SetValueFromText(area, "4", "");
    FindParameter(&flat, "WorkArea")->SetValueFromText(area, "A7", "");
    EXPECT_EQ(area->m_nMaxReserveCount, 4);
    EXPECT_EQ(area->GetLocationText(), "A7");

    area->BuildGroupedParameterList(&grouped);
    const std::vector<std::string> names = Names(grouped);
    for (const char* gone : {"Speed", "BarCode", "Color3", "Form"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    // Stops the test before end() - 5 could point in front of the first name.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
              (std::vector<std::string>{"Child", "Gap", "EnableBatchID", "AutoIDSet", "Limit"}));
    EXPECT_EQ(Names(*GetGroupMembers(FindParameter(&grouped, "Child"))),
              (std::vector<std::string>{"Length", "Height", "Width"}));
    // The gaps stand in the order X, Z, Y, as they do in the settings file.
    EXPECT_EQ(Names(*GetGroupMembers(FindParameter(&grouped, "Gap"))), (std::vector<std::string>{"X", "Z", "Y"}));
    // The lists hold plain pointers, which their destructors would not delete. Entries such as
    // file must not be used after this.
    for (CPtrList* list : {&common, &flat, &grouped}) DeleteParameterList(list);
}

// ---- Surface -------------------------------------------------------------------------------------------

TEST_F(KariokiTest, ThePopUpHasNoJobManagerItemsAndAShippingManagerAddsTheRouteLink) {
    CHeadlessContextMenuHost menus;
    // The menu host is a local, so the former one is kept and put back at the end; otherwise the
    // global setting would outlive it.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    auto* area = Area();
    area->GetContextMenu(nullptr, 0, 0);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    // A copy, because later pop-ups are recorded in the same host and this one is the pattern they
    // are compared with.
    const std::vector<UINT> plain = menus.PopupMenus().back().ids;
    // Counted instead of searched for: the two job manager items must be absent, and each number
    // in the loop below must appear exactly once.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), 33119u), 0);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), 33120u), 0);
    for (UINT id : {32782u, 33141u, 33264u, 33000u, 32778u, 32837u, 32777u, 33722u, 33723u})
        EXPECT_EQ(std::count(plain.begin(), plain.end(), id), 1) << id;

    // Any other element on "ControlConnect2" changes nothing; a shipping manager gives the whole
    // pop-up and the route link, whichever of the two made the link (the manager's port command
    // leaves it among the links made to the area).
    CGLElement other;
    // A link has two halves, list 1 at the maker and list 2 at the target. Both are set, as a real
    // connection would leave them.
    other.AddControlLink1("ControlConnect2", area);
    area->AddControlLink2("ControlConnect2", &other);
    area->GetContextMenu(nullptr, 0, 0);
    EXPECT_EQ(menus.PopupMenus().back().ids, plain);
    // Made by its class name, so this test needs no header of the shipping manager.
    const CRuntimeClass* cls = CRuntimeClass::FromName("CGLShippingMgr");
    ASSERT_NE(cls, nullptr);
    // The same link is tried from either side, since the area must look through both of its link
    // lists.
    for (bool managerMadeIt : {true, false}) {
        SCOPED_TRACE(managerMadeIt ? "made by the manager" : "made by the area");
        std::unique_ptr<CObject> object(cls->CreateObject());
        auto* manager = static_cast<CGLElement*>(object.get());
        if (managerMadeIt) {
            manager->AddControlLink1("ControlConnect2", area);
            area->AddControlLink2("ControlConnect2", manager);
        } else {
            area->AddControlLink1("ControlConnect2", manager);
            manager->AddControlLink2("ControlConnect2", area);
        }
        area->GetContextMenu(nullptr, 0, 0);
        const auto& full = menus.PopupMenus().back();
        // The whole pop-up is the plain one and the route link: the planned-shipping and
        // replenishment items have no command behind them and stand in neither.
        std::vector<UINT> expected = plain;
        expected.push_back(33136u);
        // Refers into the host's own list, so full is read before the next pop-up is recorded.
        EXPECT_EQ(full.ids, expected);
        EXPECT_EQ(full.texts.back(), CString("ルート情報表示のための接続"));
        // Both halves go before the manager is deleted at the end of the round, or the area would
        // keep a pointer to it.
        area->RemoveReference(manager);
        manager->RemoveReference(area);
        area->GetContextMenu(nullptr, 0, 0);
        // Back to the plain items once the link is gone, so the choice is made anew for each
        // pop-up.
        EXPECT_EQ(menus.PopupMenus().back().ids, plain);
    }
    // The other element is a local as well, so it is taken out of the area's links before it goes
    // out of scope.
    area->RemoveReference(&other);
    other.RemoveReference(area);
    SetContextMenuHost(previous);
}

TEST_F(KariokiTest, FromAboveTheSlabIsColourOneWithTheColourTwoStripAtItsPlusXEnd) {
    // Without a display there is nothing to draw on, so the test is skipped instead of failing.
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CGLKarioki area;
    // Pure blue and pure red, so one colour component is enough to tell slab from strip.
    area.SetColor1(0.0f, 0.0f, 1.0f);
    area.SetColor2(1.0f, 0.0f, 0.0f);
    // Rounds with 0 and then 1 for both directions, and 0 and then 5 for the arrangement; the
    // strip must stay at the same end.
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        area.SetOutputDirection(direction);
        area.SetInputDirection(direction);
        area.m_nArrangeDirection = direction * 5;
        top_down_gl::Clear();
        area.Draw(nullptr, 1, 1);
        const auto middle = top_down_gl::ColourAt(0.0f, 0.0f);
        // The length is 3.0, so the +X end lies at 1.5 and this point is 0.08 inside it.
        const auto strip = top_down_gl::ColourAt(1.42f, 0.0f);
        // A margin of 100 between two components is asked for instead of an exact colour, which
        // leaves room for shading.
        EXPECT_GT(middle[2], middle[0] + 100) << middle[0] << "," << middle[1] << "," << middle[2];
        EXPECT_GT(strip[0], strip[2] + 100) << strip[0] << "," << strip[1] << "," << strip[2];
    }
    // Drawing updates the cached frame; the access points read the same frame without drawing.
    float x = 0, y = 0, z = 0;
    area.SetPosition(2.0f, 0.0f, 1.0f);
    area.SetRotation(0.0f, 90.0f, 0.0f);
    // A quarter turn about Y takes local +X to -Z. The point 1.0 along the area therefore ends at
    // x = 2.0 and z = 1.0 - 1.0 = 0.0, with no Draw after the move.
    area.LocalToAreaPoint(1.0f, 0.0f, 0.0f, &x, &y, &z);
    // Compared with a tolerance, because the cosine of 90 degrees is not exactly zero in floating
    // point.
    EXPECT_NEAR(x, 2.0f, 1e-5);
    EXPECT_NEAR(z, 0.0f, 1e-5);
}

}  // namespace
