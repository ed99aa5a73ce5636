// The part turn: a load handed on turned a quarter turn, refused when the next device has too
// little room, without power or without a next device; its record, creation, sheet and menu; and a
// line from a pallet source through a turn into a part store.
#include <gtest/gtest.h>

#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLCartonSource.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartStore.h"
#include "devices/loads/sinks/GLPartTurn.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// The device behind the turn: reports a fixed entry space and notes the size of what it is offered
// and what it takes.
class Behind : public CGLElement {
public:
    float space = 1.0f;
    bool refuse = false;
    std::vector<std::pair<float, float>> asked;  // length, width seen by GetEntrySpace
    std::vector<CGLElement*> taken;

    float GetEntrySpace(CGLElement*, CGLElement* load) override {
        asked.push_back({load->GetLength(), load->GetWidth()});
        return space;
    }
    BOOL AcceptLoad(CGLElement* load) override {
        if (refuse) return 0;
        taken.push_back(load);
        return 1;
    }
};

class PartTurnTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CGLPartTurn turn{0.0f, 0.0f, 0.0f, "PART_TURN_00001", 1, nullptr};
    Behind behind;
    CGLBox load{0, 0, 0, "BOX_00002", "b", 2, 1.0f, 0.3f, 0.6f, 1, 0, 0, nullptr};

    void SetUp() override { turn.SetNextDevice(&behind); }
    void ExpectSize(CGLElement& e, float length, float width, const char* what) {
        EXPECT_FLOAT_EQ(e.GetLength(), length) << what;
        EXPECT_FLOAT_EQ(e.GetWidth(), width) << what;
    }
};

TEST_F(PartTurnTest, ALoadGoesOnTurnedWhenHalfItsNewLengthIsBelowTheRoomBehind) {
    struct Case {
        float space;
        BOOL taken;
        float length, width;
    };
    const Case cases[] = {{0.35f, 1, 0.6f, 1.0f}, {0.3f, 0, 1.0f, 0.6f}, {0.0f, 0, 1.0f, 0.6f}};
    for (const Case& c : cases) {
        load.SetDimensions(1.0f, 0.6f, 0.3f);
        behind.space = c.space;
        behind.asked.clear();
        behind.taken.clear();
        EXPECT_EQ(turn.AcceptLoad(&load), c.taken) << c.space;
        ExpectSize(load, c.length, c.width, "after the offer");
        ASSERT_EQ(behind.asked.size(), 1u);
        EXPECT_FLOAT_EQ(behind.asked[0].first, 0.6f);  // asked for the turned load
        EXPECT_EQ(behind.taken.size(), c.taken ? 1u : 0u);
    }

    // Taken by the turn but refused behind: the load keeps its size.
    load.SetDimensions(1.2f, 0.8f, 0.3f);
    behind.space = 0.5f;
    behind.refuse = true;
    EXPECT_EQ(turn.AcceptLoad(&load), 0);
    ExpectSize(load, 1.2f, 0.8f, "refused behind");
}

TEST_F(PartTurnTest, EntrySpaceIsTheNextDevicesForTheTurnedLoad) {
    behind.space = 0.45f;
    EXPECT_FLOAT_EQ(turn.GetEntrySpace(nullptr, &load), 0.45f);
    ASSERT_EQ(behind.asked.size(), 1u);
    EXPECT_FLOAT_EQ(behind.asked[0].first, 0.6f);
    EXPECT_FLOAT_EQ(behind.asked[0].second, 1.0f);
    ExpectSize(load, 1.0f, 0.6f, "left as it was");
    EXPECT_EQ(turn.GetEntrySpace(nullptr, nullptr), 0.0f);

    // Switched off or without a next device: nothing goes through.
    turn.SetPower(0);
    EXPECT_EQ(turn.GetEntrySpace(nullptr, &load), 0.0f);
    EXPECT_EQ(turn.AcceptLoad(&load), 0);
    turn.SetPower(1);
    turn.SetNextDevice(nullptr);
    EXPECT_EQ(turn.GetEntrySpace(nullptr, &load), 0.0f);
    EXPECT_EQ(turn.AcceptLoad(&load), 0);
    ExpectSize(load, 1.0f, 0.6f, "refused");
}

TEST_F(PartTurnTest, TwoTurnsInARowDeliverTheOriginalSize) {
    CGLPartTurn second(0.0f, 0.0f, 0.0f, "PART_TURN_00002", 2, nullptr);
    turn.SetNextDevice(&second);
    second.SetNextDevice(&behind);
    behind.space = 5.0f;
    EXPECT_FLOAT_EQ(turn.GetEntrySpace(nullptr, &load), 5.0f);
    EXPECT_FLOAT_EQ(behind.asked[0].first, 1.0f);
    ASSERT_EQ(turn.AcceptLoad(&load), 1);
    ASSERT_EQ(behind.taken.size(), 1u);
    ExpectSize(load, 1.0f, 0.6f, "after two turns");
}

TEST_F(PartTurnTest, TheRecordIsTheElementsPlusItsVersion) {
    turn.SetNextDevice(nullptr);  // the record alone, without a device to write
    turn.SetColor1(0.1f, 0.2f, 0.3f);
    CArchive out, base;
    turn.Serialize(out);
    turn.CGLElement::Serialize(base);
    std::vector<uint8_t> expected = base.GetBuffer();
    for (uint8_t b : {1, 0, 0, 0}) expected.push_back(b);
    EXPECT_EQ(out.GetBuffer(), expected);

    CGLPartTurn read;
    CArchive in(out.GetBuffer());
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetName(), CString("PART_TURN_00001"));
    EXPECT_FLOAT_EQ(read.GetLength(), 0.4f);
    EXPECT_FLOAT_EQ(read.GetColor1Blue(), 0.3f);

    // Older files: the element's legacy record alone.
    CArchive old, oldBase;
    old.m_bVersionHeader = oldBase.m_bVersionHeader = false;
    turn.Serialize(old);
    turn.CGLElement::Serialize(oldBase);
    EXPECT_EQ(old.GetBuffer(), oldBase.GetBuffer());
    CGLPartTurn fromOld;
    CArchive inOld(old.GetBuffer());
    inOld.m_bVersionHeader = false;
    fromOld.Serialize(inOld);
    EXPECT_TRUE(inOld.IsAtEnd());
    EXPECT_FLOAT_EQ(fromOld.GetWidth(), 0.4f);
}

TEST_F(PartTurnTest, CreationSheetMenuAndParameters) {
    ResetInstanceCounters();
    CGLElement* first = turn.CreateInstance();
    CGLElement* second = turn.CreateInstance();
    EXPECT_EQ(first->GetName(), CString("PART_TURN_00001"));
    EXPECT_EQ(second->GetName(), CString("PART_TURN_00002"));
    EXPECT_EQ(second->GetElementNumber(), 2);
    EXPECT_FLOAT_EQ(first->GetLength(), 0.4f);
    EXPECT_FLOAT_EQ(first->GetHeight(), 0.3f);
    EXPECT_FLOAT_EQ(first->GetColor1Green(), 0.6f);
    EXPECT_EQ(first->GetDocument(), nullptr);
    // The counter is the one the element classes share: a carton source made between two part
    // turns takes a count of it.
    CGLCartonSource source;
    CGLElement* between = source.CreateInstance();
    EXPECT_EQ(between->GetElementNumber(), 3);
    CGLElement* third = turn.CreateInstance();
    EXPECT_EQ(third->GetName(), CString("PART_TURN_00004"));
    delete first;
    delete second;
    delete between;
    delete third;

    // By its runtime class: the element's defaults.
    CObject* made = CRuntimeClass::FromName("CGLPartTurn")->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(static_cast<CGLElement*>(made)->GetLength(), 1.0f);
    delete made;

    CPtrList list;
    turn.BuildParameterList(&list);
    EXPECT_NE(FindParameter(&list, "Color1R"), nullptr);
    EXPECT_NE(FindParameter(&list, "Power"), nullptr);
    for (const char* gone : {"Color2R", "Color3R", "Form"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    DeleteParameterList(&list);

    ASSERT_EQ(turn.EditProperties(), 1);
    CGeneralDialog* sheet = turn.GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), CString("Part Turn"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Part Turn");
    turn.DestroyProperties();
}

// A pallet source (a pallet 0.2 long, 0.4 wide and 3.0 high every 10 s), a 2 m conveyor at 0.5 m/s,
// a part turn, a second 2 m conveyor and a part store at the end.
class TurnLineTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    RecordingHost host;
    CKorvexDoc doc;
    CGLPartStore* store = nullptr;
    CGLConveyer* second = nullptr;

    void Build(int limit) {
        CHeadlessUiHost ui;
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        ScopedUiHost scoped(ui);
        doc.SetHost(&host);
        auto* source = new CGLPalletSource;
        source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
        source->SetElementNumberOnly(1);
        source->SetInterval(10.0f);
        source->SetPalletLength(0.2f);
        source->SetPalletWidth(0.4f);
        source->SetPalletHeight(3.0f);
        source->SetPosition(0.0f, 0.0f, -0.5f);
        doc.AddElement(source, TRUE);
        auto* first = new CGLConveyer(2.0f, 0.0f, 0.0f, "CONVEYER_00002", 2, &doc);
        auto* turn = new CGLPartTurn(3.2f, 0.0f, 0.0f, "PART_TURN_00003", 3, &doc);
        second = new CGLConveyer(4.4f, 0.0f, 0.0f, "CONVEYER_00004", 4, &doc);
        for (CGLConveyer* c : {first, second}) {
            c->SetLength(2.0f);
            c->SetSpeed(0.5f);
        }
        store = new CGLPartStore;
        store->SetDeviceNameEx("PART_STORE_00005", FALSE);
        store->SetElementNumberOnly(5);
        store->SetPosition(5.4f, 0.0f, -0.5f);
        store->SetLimitFlag(limit);
        CGLElement* line[] = {source, first, turn, second, store};
        for (CGLElement* e : line)
            if (e != source && e != store) doc.AddElement(e, TRUE);
        doc.AddElement(store, TRUE);
        for (int i = 0; i + 1 < 5; ++i) ConnectElements(line[i], line[i + 1], 0, 0, 0);
        doc.SetRunningNumber(5);
    }
    void Run(double seconds, double step) {
        doc.OnFixedInterval();
        doc.SetFixedStep(step);
        doc.OnStartStop();
        const long ticks = long(seconds / step + 0.5);
        for (long i = 0; i < ticks && doc.IsRunning(); ++i) doc.Tick(0.0);
        if (doc.IsRunning()) doc.OnStartStop();
    }
    void TearDown() override { doc.OnCloseDocument(); }
};

TEST_F(TurnLineTest, WithTheLimitTheStoreTakesFortyTurnedPalletsAndTheNextWaits) {
    Build(1);
    Run(600.0, 0.0625);
    ASSERT_EQ(store->GetLoadCount(), 40);
    int i = 0;
    for (CObject* o : *store->GetChildList()) {
        auto* pallet = static_cast<CGLElement*>(o);
        EXPECT_FLOAT_EQ(pallet->GetLength(), 0.4f) << i;
        EXPECT_FLOAT_EQ(pallet->GetWidth(), 0.2f) << i;
        EXPECT_NEAR(pallet->GetY(), 0.3f * float(i / 8), 1e-5) << i;
        if (i == 39) {
            EXPECT_NEAR(pallet->GetX(), 0.6533333f, 1e-5);
            EXPECT_NEAR(pallet->GetZ(), 0.7933333f, 1e-5);
        }
        ++i;
    }
    EXPECT_FLOAT_EQ(store->GetEntrySpaceMember(), -1.0f);
    // The 41st waits at the end of the second conveyor, turned.
    ASSERT_GE(second->GetLoadCount(), 1);
}

TEST_F(TurnLineTest, WithoutTheLimitEveryPalletMadeReachesTheStore) {
    Build(0);
    Run(600.0, 0.0625);
    EXPECT_EQ(store->GetLoadCount(), 59);
}

}  // namespace
