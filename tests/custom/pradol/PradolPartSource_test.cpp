// The product source: empty pallets at every interval, the requests it works off (pallets, mixed
// pallets, boxes one an interval), the room it needs at its next device, the worker it asks for at
// a truck berth, its settings-file defaults and its record.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "PradolDocFixture.h"
#include "common/FileBytes.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPartSource.h"
#include "custom/pradol/PradolTrackController.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/stations/GLCageStation.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A next device with a set entry space that takes every load offered.
class CLoadTaker : public CGLElement {
public:
    float space = 5.0f;
    std::vector<CGLElement*> taken;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        taken.push_back(load);
        return 1;
    }
};

// The same as a conveyor, which a truck berth takes for the conveyor after its source.
class CConveyerTaker : public CGLConveyer {
public:
    std::vector<CGLElement*> taken;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 5.0f; }
    BOOL AcceptLoad(CGLElement* load) override {
        taken.push_back(load);
        return 1;
    }
};

// A controller that keeps the jobs placed in it.
class CJobCatcher : public CGLElement {
public:
    std::vector<std::unique_ptr<CMessage>> jobs;
    // Takes ownership of each message and keeps it unread, so a test can look at the worker
    // requests after the steps that sent them.
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back(std::move(message)); }
};

// Gives the pieces per box in the order the boxes were added. The static_cast relies on the list
// holding nothing but box records.
std::vector<int> BoxCounts(CPradolPallet& pallet) {
    std::vector<int> counts;
    for (CObject* o : pallet.GetBoxList()) counts.push_back(static_cast<CPradolDummyBox*>(o)->GetCount());
    return counts;
}

// The sender matters: the source looks up the element of that name to ask for a worker, and CTRL
// is the job catcher of the fixture. Bank, bay, level and warehouse name are the place the
// finished pallet must carry.
std::unique_ptr<CMessage> CreatePart(const char* code, int count, const char* sender = "CTRL") {
    auto m = std::make_unique<CMessage>();
    m->SetCommand("CREATE_PART");
    m->SetSender(sender);
    m->SetString("CODE", code);
    m->SetInt("COUNT", count);
    m->SetInt("BANK", 1);
    m->SetInt("BAY", 2);
    m->SetInt("LEVEL", 3);
    m->SetString("WHNAME", "WH1");
    return m;
}

// A mixed request leaves the outer code empty and the count 0. The products stand in CreateList
// instead, each ENTRY holding its own CODE and COUNT.
std::unique_ptr<CMessage> Mixed(std::vector<std::pair<const char*, int>> entries) {
    auto m = CreatePart("", 0);
    m->SetInt("MIX", 1);
    for (const auto& [code, count] : entries) {
        auto entry = std::make_unique<CMessageValue>();
        auto c = std::make_unique<CMessageValue>();
        c->SetString(code);
        auto n = std::make_unique<CMessageValue>();
        n->SetInt(count);
        entry->AddListItem("CODE", std::move(c));
        entry->AddListItem("COUNT", std::move(n));
        m->AddListItem("CreateList", "ENTRY", std::move(entry));
    }
    return m;
}

class PradolPartSourceTest : public PradolDocFixture {
protected:
    PradolPartSourceTest() {
        // P goes 12 pieces to a box and 3 boxes to a pallet, P2 goes 6 and 4. Z has 0 pieces a
        // box, so no quantity of it can be split into boxes.
        const std::string master = WriteShiftJis("products.txt", "P\tProduct\t3\t12\r\nP2\tSecond\t4\t6\r\nZ\tZero\t3\t0\r\n");
        EXPECT_TRUE(thePradolProductMaster.ReadFile(nullptr, master.c_str()));
        source = Add(new CPradolPartSource, "PRODUCT_SOURCE_00001");
        taker = Add(new CLoadTaker, "NEXT");
        source->SetNextDevice(taker);
        ctrl = Add(new CJobCatcher, "CTRL");
    }
    // Each step advances the source by one second unless dt says otherwise, so step counts in the
    // tests read as seconds against the interval.
    void Steps(int n, float dt = 1.0f) {
        for (int i = 0; i < n; ++i) source->UpdateStep(dt, 0, nullptr);
    }

    CPradolPartSource* source = nullptr;
    CLoadTaker* taker = nullptr;
    CJobCatcher* ctrl = nullptr;
};

TEST_F(PradolPartSourceTest, AutomaticModeMakesAnEmptyPalletEveryIntervalWhileTheNextDeviceHasRoom) {
    source->SetInterval(2.0f);
    source->SetForm(2);
    // Four seconds at an interval of 2 give two pallets.
    Steps(4);
    ASSERT_EQ(taker->taken.size(), 2u);
    auto* pallet = DynamicDownCast<CPradolPallet>(taker->taken[0]);
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(DynamicDownCast<CPradolMultiPallet>(pallet), nullptr);
    EXPECT_EQ(pallet->GetName().Left(8), CString("PALLET2_"));
    EXPECT_EQ(pallet->GetForm(), 2);
    // 0.8 is the default colour part 204 out of 255, the value the settings file holds as
    // Color_1_Green.
    EXPECT_FLOAT_EQ(pallet->GetColor1Green(), 0.8f);
    EXPECT_NE(m_doc.FindElementByName(pallet->GetName()), nullptr);

    source->SetMultiPallet(1);
    Steps(2);
    ASSERT_EQ(taker->taken.size(), 3u);
    EXPECT_NE(DynamicDownCast<CPradolMultiPallet>(taker->taken[2]), nullptr);

    // 1.09 m of room is not enough, in automatic mode or for a request.
    taker->space = 1.09f;
    Steps(4);
    // Automatic mode is switched off, so the one pallet that appears once 1.1 m is free can only
    // come from the request, which waited meanwhile instead of being lost.
    source->SetAutoMode(0);
    source->AddJob(CreatePart("P", 25));
    Steps(2);
    EXPECT_EQ(taker->taken.size(), 3u);
    taker->space = 1.1f;
    Steps(1);
    EXPECT_EQ(taker->taken.size(), 4u);
}

TEST_F(PradolPartSourceTest, APalletRequestGivesOnePalletWithItsPlaceAndOtherCommandsAreDropped) {
    source->SetAutoMode(0);
    auto other = std::make_unique<CMessage>();
    other->SetCommand("SOMETHING_ELSE");
    source->AddJob(std::move(other));
    source->AddJob(CreatePart("P", 25));
    EXPECT_TRUE(source->IsBusy());
    // One step completes the pallet request although another command was queued before it, so a
    // dropped command costs no step. The 25 pieces become boxes of 12, 12 and 1 on one pallet.
    Steps(1);
    EXPECT_FALSE(source->IsBusy());
    ASSERT_EQ(taker->taken.size(), 1u);
    auto* pallet = DynamicDownCast<CPradolPallet>(taker->taken[0]);
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(BoxCounts(*pallet), (std::vector<int>{12, 12, 1}));
    EXPECT_EQ(pallet->GetBank(), 1);
    EXPECT_EQ(pallet->GetBay(), 2);
    EXPECT_EQ(pallet->GetLevel(), 3);
    EXPECT_EQ(pallet->GetWarehouseName(), CString("WH1"));
    // No berth: nobody is asked for a worker.
    EXPECT_TRUE(ctrl->jobs.empty());
}

TEST_F(PradolPartSourceTest, ABoxRequestReleasesOneBoxAnIntervalNeedingOnlyItsOwnLength) {
    source->SetAutoMode(0);
    source->SetUsePallet(0);
    source->SetInterval(2.0f);
    source->AddJob(CreatePart("P", 25));
    // The first step only splits the request: 25 pieces become three waiting boxes and none has
    // left yet. The room is still 5.0 here, because taking up a request needs the full 1.1 m.
    Steps(1);
    EXPECT_EQ(source->GetPendingBoxCount(), 3);
    EXPECT_EQ(source->GetDestination(), CString("WH1"));
    // Less room than the gate asks, but more than a box's length.
    taker->space = 0.5f;
    // Two seconds complete one interval and release one box; the next four release the other two.
    // An interval never lets out more than one, even with room for more.
    Steps(2);
    EXPECT_EQ(taker->taken.size(), 1u);
    Steps(4);
    ASSERT_EQ(taker->taken.size(), 3u);
    std::vector<int> counts;
    for (CGLElement* e : taker->taken) {
        auto* box = DynamicDownCast<CPradolBox>(e);
        ASSERT_NE(box, nullptr);
        counts.push_back(box->GetCount());
        EXPECT_EQ(box->GetDestination(), CString("WH1"));
    }
    EXPECT_EQ(counts, (std::vector<int>{12, 12, 1}));
    Steps(2);
    EXPECT_FALSE(source->IsBusy());

    // A box with no room waits for the next interval.
    source->AddJob(CreatePart("P", 12));
    taker->space = 5.0f;
    Steps(1);
    // The room closes after the request was taken up, so the single box of 12 is ready when the
    // interval ends but cannot leave.
    taker->space = 0.0f;
    Steps(2);
    EXPECT_NE(source->GetPendingBox(), nullptr);
    taker->space = 5.0f;
    // Room alone is not enough: the failed try started a new interval, so the box leaves on the
    // second step and not on the first.
    Steps(1);
    EXPECT_NE(source->GetPendingBox(), nullptr);
    Steps(1);
    EXPECT_EQ(source->GetPendingBox(), nullptr);
    EXPECT_EQ(taker->taken.size(), 4u);
}

TEST_F(PradolPartSourceTest, AMixedRequestMakesOneMultiPalletAndAnUnknownOrUncountableProductNone) {
    source->SetAutoMode(0);
    source->AddJob(Mixed({{"P", 25}, {"P2", 5}}));
    Steps(1);
    ASSERT_EQ(taker->taken.size(), 1u);
    auto* pallet = DynamicDownCast<CPradolMultiPallet>(taker->taken[0]);
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(pallet->GetName().Left(13), CString("MULTI_PALLET_"));
    EXPECT_EQ(pallet->GetName().GetLength(), 18);
    // All entries go on one pallet, four boxes in total, although P alone is limited to 3 a
    // pallet. The 5 pieces of P2 fit into one box of 6.
    EXPECT_EQ(BoxCounts(*pallet), (std::vector<int>{12, 12, 1, 5}));
    EXPECT_EQ(pallet->GetNumberOfObject("P"), 25);
    EXPECT_EQ(pallet->GetNumberOfObject("P2"), 5);

    // One unknown code voids the whole request, so the 5 pieces of P are not delivered either.
    // Both requests are used up, one a step, and leave the next device untouched.
    source->AddJob(Mixed({{"P", 5}, {"NOPE", 5}}));
    source->AddJob(Mixed({{"Z", 5}}));
    Steps(2);
    EXPECT_EQ(taker->taken.size(), 1u);
    EXPECT_EQ(CountLogged("Product Z has no pieces per case"), 1);
}

TEST_F(PradolPartSourceTest, ASourceAtABerthAsksTheRequesterForAWorkerForEveryRequest) {
    auto* berth = Add(new CPradolTrackController, "TRUCK_CONTROLLER_00001");
    // A plain load taker would not do here, since the berth looks for a conveyor behind its
    // source.
    auto* line = Add(new CConveyerTaker, "LINE_CONVEYER_1");
    source->SetNextDevice(line);
    auto* station = Add(new CGLCageStation, "CAGE_STATION_1");
    berth->SetFloorId(2);
    // The berth takes the source from its links (a berth without its other devices still does).
    berth->AddNamedLink2(source);
    // The 0 says that the berth has not found all its devices, yet the source already knows its
    // berth. Worker requests depend only on that link.
    EXPECT_EQ(berth->FindDevices(), 0);
    ASSERT_EQ(source->GetBerth(), berth);

    source->SetAutoMode(0);
    source->AddJob(CreatePart("P", 25));
    // No pallet can come from an unknown product, but the worker is still asked for, with an empty
    // code because the request is mixed.
    source->AddJob(Mixed({{"NOPE", 1}}));
    // No element is called NOBODY, so there is nobody to ask. That is why four requests lead to
    // only three jobs.
    source->AddJob(CreatePart("P", 1, "NOBODY"));
    Steps(3);
    berth->AddNamedLink2(station);
    // The search must run again after the link is added, because the berth learns of the station
    // only in FindDevices.
    berth->FindDevices();
    source->SetUsePallet(0);
    source->AddJob(CreatePart("P2", 3));
    Steps(1);
    ASSERT_EQ(ctrl->jobs.size(), 3u);
    // The jobs name the place where the worker is needed: the conveyor while the berth has no
    // station, then the station for the box request.
    const char* senders[] = {"LINE_CONVEYER_1", "LINE_CONVEYER_1", "CAGE_STATION_1"};
    const char* codes[] = {"P", "", "P2"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ctrl->jobs[i]->GetCommand(), CString("REQUEST_MAN"));
        EXPECT_EQ(ctrl->jobs[i]->GetSender(), CString(senders[i]));
        EXPECT_EQ(ctrl->jobs[i]->GetString("CODE"), CString(codes[i]));
        EXPECT_EQ(ctrl->jobs[i]->GetInt("FLOOR"), 2);
    }

    // The berth leaves the model: the source forgets it.
    m_doc.RemoveElement(berth, 1);
    EXPECT_EQ(source->GetBerth(), nullptr);
}

TEST_F(PradolPartSourceTest, DefaultsAreWrittenToANewSettingsFileUnlessCtrlIsHeld) {
    const std::string path = m_scratch.file("Vemo.ini");
    // The path is shared by the whole program, so the old one is kept and put back at the end for
    // the tests that follow.
    const CString old = GetDefaultParametersPath();
    SetDefaultParametersPath(path.c_str());
    {
        CPradolPartSource held;
        // The fixture starts with Ctrl held. A source built then must leave the settings file
        // alone.
        EXPECT_EQ(ReadBytes(path), "");
    }
    m_host.SetKeyHeld(UiKey::Control, false);
    {
        CPradolPartSource fresh;
        const std::string text = ReadBytes(path);
        const size_t section = text.find("[ProductSource]");
        ASSERT_NE(section, std::string::npos) << text;
        // The search starts at the section heading, so an equal line in an earlier section cannot
        // satisfy the check.
        for (const char* line : {"PartInterval=1.000000", "AutoMode=TRUE", "BoxLength=1.000000", "Color_1_Red=102",
                                 "Color_1_Green=204", "Color_1_Blue=76", "MultiPallet=FALSE"})
            EXPECT_NE(text.find(line, section), std::string::npos) << line << "\n" << text;
    }
    {
        CPradolPartSource edited;
        edited.SetInterval(3.5f);
        edited.SetMultiPallet(1);
        // The argument 1 writes the edited values out. The next source constructed reads them back
        // as its starting values.
        edited.SyncDefaultParameters(1);
        CPradolPartSource next;
        EXPECT_FLOAT_EQ(next.GetInterval(), 3.5f);
        EXPECT_EQ(next.GetMultiPallet(), 1);
    }
    m_host.SetKeyHeld(UiKey::Control, true);
    {
        CPradolPartSource held;
        // The file now says 3.5 and multi-pallet on, so 1.0 and 0 prove that a held Ctrl skips
        // reading too.
        EXPECT_FLOAT_EQ(held.GetInterval(), 1.0f);
        EXPECT_EQ(held.GetMultiPallet(), 0);
    }
    SetDefaultParametersPath(old);
}

std::vector<uint8_t> RecordOf(CPradolPartSource& source) {
    CArchive out;
    source.Serialize(out);
    return out.TakeBuffer();
}

void AppendInt(std::vector<uint8_t>& bytes, int32_t v) {
    // Writes the lowest byte first, as the archive does: 5 becomes 05 00 00 00. The cast to
    // unsigned keeps the shift well defined for negative values.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

TEST_F(PradolPartSourceTest, RecordRoundTripsAndAVersionOneRecordTakesItsModeFromItsForm) {
    source->SetNextDevice(nullptr);  // the record alone, without the objects it links to
    source->SetAutoMode(0);
    source->SetUsePallet(0);
    source->SetMultiPallet(1);
    source->SetLabelAlpha(0.5f);
    const std::vector<uint8_t> bytes = RecordOf(*source);
    // The pallet source's record, then the source's own fields.
    std::vector<uint8_t> tail;
    // The source's own part is 20 bytes: version 5, two zeros for automatic mode and pallet use, 1
    // for the multi-pallet flag, then the label alpha.
    AppendInt(tail, 5);
    AppendInt(tail, 0);
    AppendInt(tail, 0);
    AppendInt(tail, 1);
    float alpha = 0.5f;
    int32_t alphaBits;
    // Copies the bits of the float without converting them, so AppendInt writes the same four
    // bytes the archive writes for 0.5.
    std::memcpy(&alphaBits, &alpha, 4);
    AppendInt(tail, alphaBits);
    ASSERT_GT(bytes.size(), tail.size());
    const std::vector<uint8_t> base(bytes.begin(), bytes.end() - long(tail.size()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - long(tail.size()), bytes.end()), tail);

    CPradolPartSource back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(RecordOf(back), bytes);
    EXPECT_EQ(back.GetUsePallet(), 0);
    EXPECT_FLOAT_EQ(back.GetLabelAlpha(), 0.5f);

    struct Case {
        int storedForm, autoMode, form;
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {3, 1, 2}};
    // In version 1 the stored form also carried the mode: 0 means requests only and becomes form
    // 1, while 1 and 3 mean automatic and become form 2.
    for (const Case& c : cases) {
        CPradolPartSource old;
        old.SetForm(c.storedForm);
        std::vector<uint8_t> v1 = RecordOf(old);
        // The source's own part has a fixed length whatever its values, so cutting 20 bytes leaves
        // exactly the pallet source's record. The single version number 1 then completes the old
        // layout.
        v1.resize(v1.size() - tail.size());
        AppendInt(v1, 1);
        CPradolPartSource read;
        // 7 is a value no case expects, so a mode left unread would show up.
        read.SetAutoMode(7);
        CArchive in1(v1);
        read.Serialize(in1);
        EXPECT_TRUE(in1.IsAtEnd());
        EXPECT_EQ(read.GetAutoMode(), c.autoMode) << c.storedForm;
        EXPECT_EQ(read.GetForm(), c.form) << c.storedForm;
    }
}

TEST_F(PradolPartSourceTest, ParameterListsSheetAndAddDeviceRow) {
    CPtrList list;
    source->BuildParameterList(&list);
    for (const char* name : {"AutoMode", "DestinationElementName", "MultiPallet", "UsePallet"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    for (const char* gone : {"Color2R", "Color2G", "Color2B"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    // The entries are allocated by the build call and the list does not free them itself, so each
    // list needs its own delete.
    DeleteParameterList(&list);

    CPtrList grouped;
    source->BuildGroupedParameterList(&grouped);
    for (const char* name : {"BarCode", "Interval", "AutoMode", "MultiPallet", "Pallet", "Color1", "Rotate"})
        EXPECT_NE(FindParameter(&grouped, name), nullptr) << name;
    EXPECT_EQ(FindParameter(&grouped, "Color2"), nullptr);
    EXPECT_EQ(FindParameter(&grouped, "Dimention"), nullptr);
    std::vector<CString> order;
    for (POSITION pos = grouped.GetHeadPosition(); pos;)
        order.push_back(static_cast<CGLElementParamProperty*>(grouped.GetNext(pos))->GetName());
    // Gives the position in the list, or the list's size for a missing name. The checks above make
    // sure both names exist before their positions are compared.
    const auto at = [&](const char* n) { return std::find(order.begin(), order.end(), CString(n)) - order.begin(); };
    EXPECT_EQ(at("Color1") + 1, at("Rotate"));
    DeleteParameterList(&grouped);

    ASSERT_EQ(source->EditProperties(), 1);
    EXPECT_EQ(source->GetPropertySheet()->GetTitle(), "ProductSource Parameters");
    // Writes straight into the colour page as a user's entry would. Applying must carry it from
    // the page to the red of the loads the source makes.
    source->GetPropertySheet()->m_colorFormPage.m_fColor[1][0] = 0.25f;
    EXPECT_EQ(source->ApplyProperties(), 1);
    EXPECT_FLOAT_EQ(source->GetLoadColorRed(), 0.25f);
    source->DestroyProperties();

    const AddDeviceRow* row = FindAddDeviceRow(33058);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
}

}  // namespace
