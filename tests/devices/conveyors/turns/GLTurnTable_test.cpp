// The turn table: its cycle with the time carried from phase to phase in both directions, the
// hand-over rule, refusals and reset, values, settings-file defaults and creation, the record and
// its older versions, the sheet and the reference points.
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/SettingsFile.h"
#include "core/GLElementCommands.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/GatewayTestSupport.h"
#include "devices/conveyors/turns/GLTurnTable.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Takes every load it is offered while its entry space allows, and keeps it.
class TakingDevice : public CGLElement {
public:
    explicit TakingDevice(float space = 10.0f) : space(space) {}
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        ++offers;
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
    float space;
    int offers = 0;
    std::vector<CGLElement*> taken;
};

class TurnTableTest : public ConveyorTest {
protected:
    CGLTurnTable* AddTable() {
        auto* t = new CGLTurnTable;
        t->SetDeviceNameEx(FormatString("TURNTABLE_%05d", ++m_number), FALSE);
        t->SetElementNumberOnly(m_number);
        m_doc.AddElement(t, TRUE);
        return t;
    }
    // The acceptance's table: clockwise, speed 0.8, take 0.7, unload 0.5, rotate 3.0, decide 0.6.
    CGLTurnTable* AddFastTable(int direction) {
        CGLTurnTable* t = AddTable();
        t->SetRotateDirection(direction);
        t->SetTakePosition(0.7f);
        t->SetUnloadPosition(0.5f);
        t->SetRotateTime(3.0f);
        t->SetDecideTime(0.6f);
        return t;
    }
    // A device of the document (so that it outlives every link to it).
    template <class T, class... A>
    T* AddDevice(A... args) {
        auto* d = new T(args...);
        d->SetDeviceNameEx(FormatString("NEXT_%05d", ++m_number), FALSE);
        m_doc.AddElement(d, TRUE);
        return d;
    }
    static void StepTable(CGLTurnTable* t, float seconds, float dt = 0.25f) {
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) t->UpdateStep(dt, FALSE, nullptr);
    }
    // Runs the table into the hand-over with a load of the given size.
    TestLoad* LoadToHandOver(CGLTurnTable* t, float length, float width) {
        TestLoad* load = AddLoad("LOAD", length);
        load->SetWidth(width);
        EXPECT_TRUE(t->AcceptLoad(load));
        StepTable(t, 7.0f);  // 0.875 s loading, 4.0 s turning, 1.0 s positioning, 0.875 s unloading
        return load;
    }
};

TEST_F(TurnTableTest, TheCycleCarriesTheTimeLeftOverIntoTheNextPhaseInBothDirections) {
    for (int direction : {CGLTurnTable::kClockwise, CGLTurnTable::kAnticlockwise}) {
        SCOPED_TRACE(direction);
        const float s = direction == CGLTurnTable::kClockwise ? -1.0f : 1.0f;
        CGLTurnTable* t = AddFastTable(direction);
        auto& next = *AddDevice<TakingDevice>();
        t->SetNextDevice(&next);
        TestLoad* load = AddLoad("LOAD", 0.4f);
        ASSERT_TRUE(t->AcceptLoad(load));
        EXPECT_EQ(t->GetTurnState(), CGLTurnTable::kLoading);
        EXPECT_FLOAT_EQ(load->GetX(), -0.7f);
        struct Seen {
            int state;
            float angle, space;
            bool aboard;
        };
        std::vector<Seen> seen(1, Seen{1, 0.0f, t->GetEntrySpace(nullptr, load), true});
        for (int i = 0; i < 40; ++i) {
            t->UpdateStep(0.25f, FALSE, nullptr);
            seen.push_back({t->GetTurnState(), t->GetAngle(), t->GetEntrySpace(nullptr, load), t->GetLoad() == load});
        }
        // seen[i] is the table at t = i / 4 s.
        EXPECT_EQ(seen[4].state, 2);  // loading took 0.875 s
        EXPECT_FLOAT_EQ(seen[4].angle, s * 3.75f);
        EXPECT_EQ(seen[15].state, 2);
        EXPECT_EQ(seen[16].state, 3);  // 3.875 s
        EXPECT_EQ(seen[17].state, 3);
        EXPECT_EQ(seen[18].state, 4);  // 4.475 s
        EXPECT_FLOAT_EQ(seen[18].angle, s * 90.0f);
        EXPECT_TRUE(seen[20].aboard);  // unloading ends at 5.1 s
        EXPECT_FALSE(seen[21].aboard);
        ASSERT_EQ(next.taken.size(), 1u);
        EXPECT_EQ(next.taken[0], load);
        EXPECT_EQ(seen[21].state, 5);  // returning with the 0.15 s left over
        EXPECT_EQ(seen[32].state, 5);
        EXPECT_EQ(seen[33].state, 0);  // back at 8.1 s
        EXPECT_EQ(seen[33].angle, 0.0f);
        for (int i = 0; i <= 32; ++i) EXPECT_EQ(seen[i].space, 0.0f) << i;
        EXPECT_FLOAT_EQ(seen[33].space, 1.4f);
    }
    // A default table given one sub-step of a second: loading (0.875 s), then an eighth of a second
    // of turning.
    CGLTurnTable* t = AddTable();
    ASSERT_TRUE(t->AcceptLoad(AddLoad("LOAD2")));
    t->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(t->GetTurnState(), 2);
    EXPECT_FLOAT_EQ(t->GetAngle(), 2.8125f);
    EXPECT_FLOAT_EQ(t->GetPhaseTimer(), 0.125f);
}

TEST_F(TurnTableTest, NoRotateTimeTurnsAtOnceAndNoSpeedMovesNothing) {
    struct Case {
        float rotate, speed;
        int state;
        float angle, x;
    } cases[] = {
        // 0.875 s loading, an instant turn, then 0.125 s of positioning.
        {0.0f, 0.8f, 3, 90.0f, 0.0f},
        {-1.0f, 0.8f, 3, 90.0f, 0.0f},
        {4.0f, 0.0f, 1, 0.0f, -0.7f},
        {4.0f, -0.5f, 1, 0.0f, -0.7f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.rotate << " " << k.speed);
        CGLTurnTable* t = AddTable();
        t->SetRotateTime(k.rotate);
        t->SetSpeed(k.speed);
        TestLoad* load = AddLoad("LOAD");
        ASSERT_TRUE(t->AcceptLoad(load));
        t->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_EQ(t->GetTurnState(), k.state);
        EXPECT_EQ(t->GetAngle(), k.angle);
        EXPECT_FLOAT_EQ(load->GetX(), k.x);
        EXPECT_TRUE(std::isfinite(t->GetPhaseTimer()));
    }
    // Turning back without a rotate time ends the cycle in the same step.
    CGLTurnTable* t = AddTable();
    t->SetRotateTime(0.0f);
    auto& next = *AddDevice<TakingDevice>();
    t->SetNextDevice(&next);
    ASSERT_TRUE(t->AcceptLoad(AddLoad("LOAD")));
    t->UpdateStep(3.0f, FALSE, nullptr);  // 0.875 + 0 + 1.0 + 0.875, hand-over, return
    EXPECT_EQ(t->GetTurnState(), 0);
    EXPECT_EQ(next.taken.size(), 1u);
}

TEST_F(TurnTableTest, TheHandOverRule) {
    // With the rotate-90 transfer the load leaves with its length and width exchanged.
    {
        CGLTurnTable* t = AddTable();
        t->SetRotate90Transfer(1);
        auto& next = *AddDevice<TakingDevice>();
        t->SetNextDevice(&next);
        TestLoad* load = LoadToHandOver(t, 1.2f, 0.8f);
        ASSERT_EQ(next.taken.size(), 1u);
        EXPECT_FLOAT_EQ(load->GetLength(), 0.8f);
        EXPECT_FLOAT_EQ(load->GetWidth(), 1.2f);
        EXPECT_EQ(t->GetLoad(), nullptr);
    }
    // A next device offering 0.3: the unload position beyond the width (0.7) adds the difference.
    struct Case {
        float unload;
        bool offered;
    } cases[] = {{0.5f, false}, {0.9f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.unload);
        CGLTurnTable* t = AddTable();
        t->SetUnloadPosition(k.unload);
        auto& next = *AddDevice<TakingDevice>(0.3f);
        t->SetNextDevice(&next);
        TestLoad* load = LoadToHandOver(t, 0.8f, 0.3f);
        StepTable(t, 2.0f);
        EXPECT_EQ(next.offers, k.offered ? 1 : 0);
        if (k.offered) continue;
        EXPECT_EQ(t->GetLoad(), load);
        EXPECT_EQ(t->GetTurnState(), 5);
        EXPECT_FLOAT_EQ(t->GetAngle(), 90.0f);  // it does not turn back
        EXPECT_FLOAT_EQ(load->GetX(), k.unload);
    }
    // A next device that refuses keeps the load on the table, offered again every sub-step.
    CGLTurnTable* t = AddTable();
    auto& refusing = *AddDevice<RefusingDevice>();
    t->SetNextDevice(&refusing);
    TestLoad* load = LoadToHandOver(t, 0.4f, 0.3f);
    const int before = refusing.offers;
    EXPECT_GT(before, 0);
    StepTable(t, 1.0f);
    EXPECT_EQ(refusing.offers, before + 4);
    EXPECT_EQ(t->GetLoad(), load);
    EXPECT_EQ(t->GetTurnState(), 5);
}

TEST_F(TurnTableTest, BusyOrSwitchedOffRefusesAndResetKeepsTheAngle) {
    CGLTurnTable* t = AddTable();
    CGLConveyer* sender = AddConveyor("SENDER");
    TestLoad* first = AddLoad("FIRST");
    TestLoad* second = AddLoad("SECOND");
    second->SetParent(sender);
    ASSERT_TRUE(t->AcceptLoad(first));
    EXPECT_FALSE(t->AcceptLoad(second));  // busy
    EXPECT_EQ(second->GetParent(), sender);
    EXPECT_EQ(t->GetLoadCount(), 1);

    // Reset in the middle of a turn: the load leaves the model, the angle stays.
    StepTable(t, 2.875f, 0.125f);  // 0.875 s loading, 2.0 s of turning
    EXPECT_EQ(t->GetTurnState(), 2);
    EXPECT_FLOAT_EQ(t->GetAngle(), 45.0f);
    EXPECT_TRUE(t->Reset());
    EXPECT_EQ(t->GetTurnState(), 0);
    EXPECT_EQ(t->GetLoad(), nullptr);
    EXPECT_EQ(m_doc.FindElementByName("FIRST"), nullptr);
    EXPECT_FLOAT_EQ(t->GetAngle(), 45.0f);
    // The next turn starts from there: 45 degrees are 2.0 s.
    ASSERT_TRUE(t->AcceptLoad(AddLoad("THIRD")));
    StepTable(t, 0.875f + 1.75f, 0.125f);
    EXPECT_EQ(t->GetTurnState(), 2);
    StepTable(t, 0.25f);
    EXPECT_EQ(t->GetTurnState(), 3);

    // A load deleted from the model while it is drawn on: the table turns back empty and takes
    // loads again.
    CGLTurnTable* robbed = AddTable();
    TestLoad* lost = AddLoad("LOST");
    ASSERT_TRUE(robbed->AcceptLoad(lost));
    StepTable(robbed, 0.25f);
    m_doc.RemoveElement(lost, 1);
    EXPECT_EQ(robbed->GetLoad(), nullptr);
    StepTable(robbed, 0.25f);
    EXPECT_EQ(robbed->GetTurnState(), 0);
    EXPECT_TRUE(robbed->AcceptLoad(AddLoad("FOUND")));

    CGLTurnTable* off = AddTable();
    off->SetPower(0);
    EXPECT_FALSE(off->AcceptLoad(second));
    EXPECT_EQ(second->GetParent(), sender);
    EXPECT_EQ(off->GetEntrySpace(sender, second), 0.0f);
}

TEST_F(TurnTableTest, ValuesAndASetValueThroughAGateway) {
    CGLTurnTable* t = AddTable();
    int count = 0;
    EXPECT_EQ(t->GetReadValueSchema(&count), "Power,BOOL,ChildCount,INTEGER");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(t->GetWriteValueSchema(&count), "Power,BOOL");
    EXPECT_EQ(count, 1);
    auto answer = [&](const char* name) {
        CMessageValue v;
        if (!t->GetValueByName(name, v)) return CString("-");
        return v.GetTypeName() + ":" + v.GetText();
    };
    EXPECT_EQ(answer("ChildCount"), "INTEGER:0");
    ASSERT_TRUE(t->AcceptLoad(AddLoad("LOAD")));
    EXPECT_EQ(answer("ChildCount"), "INTEGER:1");
    EXPECT_EQ(answer("Power"), "BOOL:TRUE");
    EXPECT_EQ(answer("Speed"), "-");
    CMessageValue speed;
    speed.SetString("1.0");
    EXPECT_EQ(t->SetValueByName("Speed", speed), 0);

    t->Reset();
    auto* gateway = new TestGateway;
    m_doc.AddElement(gateway, TRUE);
    t->AddNamedLink1(gateway);
    auto set = Message("SetValue");
    set->SetString("Power", "FALSE");
    set->GetValueObject("Power")->SetVariable();
    HandleSetValueMessage(t, set);
    EXPECT_TRUE(gateway->received.empty());  // taken: no error answer
    EXPECT_EQ(answer("Power"), "BOOL:FALSE");
    EXPECT_FALSE(t->AcceptLoad(AddLoad("LATE")));
}

TEST_F(TurnTableTest, ANewTableWritesItsDefaultsAndCreateInstanceNamesItFromTheSharedCounter) {
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLTurnTable t; }
    std::ifstream in(SettingsFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    const size_t at = file.find("[TurnTable]");
    ASSERT_NE(at, std::string::npos) << file;
    std::vector<std::string> lines;
    std::istringstream section(file.substr(at));
    for (std::string line; std::getline(section, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || (line[0] == '[' && !lines.empty())) break;
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"[TurnTable]", "Speed=48.000000", "Length=0.700000", "Height=1.000000",
                                               "LoadPos=0.700000", "UnloadPos=0.700000", "Color_1_Red=204",
                                               "Color_1_Green=153", "Color_1_Blue=76", "Color_2_Red=102",
                                               "Color_2_Green=102", "Color_2_Blue=229", "Arrow=TRUE", "Legs=TRUE"}));

    ResetElementInstanceCounter();
    for (int i = 0; i < 6; ++i) NextElementInstanceCount();
    CGLTurnTable maker;
    std::unique_ptr<CGLElement> made(maker.CreateInstance());
    ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CGLTurnTable)));
    EXPECT_EQ(made->GetName(), "TURNTABLE_00008");
    EXPECT_EQ(made->GetDocument(), nullptr);
    EXPECT_EQ(made->GetX(), 0.0f);
    EXPECT_EQ(made->GetY(), 0.0f);
    EXPECT_EQ(made->GetZ(), 0.0f);
}

TEST_F(TurnTableTest, ASavedTurnGoesOnAndOlderRecordsKeepTheirDefaults) {
    CGLTurnTable* t = AddTable();
    t->SetPosition(2.0f, 0.0f, 1.0f);
    ASSERT_TRUE(t->AcceptLoad(AddLoad("LOAD")));
    StepTable(t, 2.875f, 0.125f);
    ASSERT_EQ(t->GetTurnState(), 2);
    ASSERT_FLOAT_EQ(t->GetAngle(), 45.0f);
    const std::vector<uint8_t> saved = m_doc.SaveToBytes();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(saved));
    EXPECT_EQ(other.SaveToBytes(), saved);
    auto* back = dynamic_cast<CGLTurnTable*>(other.FindElementByName(t->GetName()));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetLoad(), nullptr);
    EXPECT_EQ(back->GetLoad()->GetName(), "LOAD");
    EXPECT_EQ(back->GetLoad()->GetParent(), back);
    StepTable(back, 1.75f);
    EXPECT_EQ(back->GetTurnState(), 2);
    StepTable(back, 0.25f);
    EXPECT_EQ(back->GetTurnState(), 3);
    EXPECT_FLOAT_EQ(back->GetAngle(), 90.0f);
    other.OnCloseDocument();

    // The class part ends in the version-gated rotate-90 transfer and legs (4 bytes each); the
    // version leads the 44 bytes of the class part.
    CGLTurnTable written;
    written.SetRotate90Transfer(1);
    written.SetLegs(0);
    CArchive out;
    written.Serialize(out);
    const std::vector<uint8_t> record = out.TakeBuffer();
    ASSERT_GT(record.size(), 44u);
    EXPECT_EQ(record[record.size() - 44], 3);
    struct Case {
        int version;
        int transfer, legs;
    } cases[] = {{1, 0, 1}, {2, 1, 1}, {3, 1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version);
        std::vector<uint8_t> bytes(record.begin(), record.end() - 4 * (3 - k.version));
        bytes[record.size() - 44] = uint8_t(k.version);
        CGLTurnTable read;
        CArchive in(bytes);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(read.GetRotate90Transfer(), k.transfer);
        EXPECT_EQ(read.GetLegs(), k.legs);
    }
}

TEST_F(TurnTableTest, TheSheetShowsTheTablesRows) {
    m_doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
    CGLTurnTable* t = AddTable();
    ASSERT_EQ(t->EditProperties(), 1);
    CGeneralDialog* sheet = t->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "TurnTable Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "TurnTable");
    EXPECT_TRUE(sheet->m_generalPage.m_bSwitchShown);
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed1Label, "传送带速度");
    const CString dims[] = {"半径", "高度", "接收位置", "卸货位置"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[i + 1], dims[i]) << i;
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 700.0f);
    const CGeneralDialogPage3List& colors = sheet->m_colorFormPage;
    EXPECT_EQ(colors.m_strColorLabel[1], "本体颜色");
    EXPECT_EQ(colors.m_strColorLabel[2], "皮带颜色");
    EXPECT_EQ(colors.m_strFormCheckLabel[1], "底架");
    EXPECT_EQ(colors.m_strFormCheckLabel[2], "显示");
    EXPECT_EQ(colors.m_strFormCheckLabel[3], "箭头");
    const CGeneralDialogPage4& params = sheet->m_parameterPage;
    EXPECT_EQ(params.m_strParamLabel[5], "旋转时间");
    EXPECT_EQ(params.m_strParamLabel[6], "定位时间");
    EXPECT_EQ(params.m_strSelectTitle[1], "旋转方向");
    EXPECT_EQ(params.m_strSelectTitle[2], "90度旋转移载");
    EXPECT_EQ(sheet->m_dataLogPage.m_strLogLabel, "传送带上的箱数");
    EXPECT_TRUE(m_host.MessageBoxes().empty());  // every label was found
    t->DestroyProperties();
}

TEST_F(TurnTableTest, ReferencePointsComeFromThePlacementBeforeAnyDrawing) {
    CGLTurnTable* t = AddTable();  // radius 0.7, height 1.0
    t->SetPosition(2.0f, 0.0f, 1.0f);
    t->SetYRotation(90.0f);
    // Turned a quarter about y: local +x goes to world -z, local +z to world +x.
    struct Case {
        int direction;
        float exit[3];
    } cases[] = {{CGLTurnTable::kAnticlockwise, {1.3f, 1.0f, 1.0f}}, {CGLTurnTable::kClockwise, {2.7f, 1.0f, 1.0f}}};
    for (const Case& k : cases) {
        t->SetRotateDirection(k.direction);
        float x = 0, y = 0, z = 0;
        t->GetExitPosition(&x, &y, &z);
        EXPECT_NEAR(x, k.exit[0], 1e-5f);
        EXPECT_NEAR(y, k.exit[1], 1e-5f);
        EXPECT_NEAR(z, k.exit[2], 1e-5f);
        EXPECT_NEAR(t->GetWorldX(), k.exit[0], 1e-5f);
        t->GetCenterPosition(&x, &y, &z);  // the entry point (-R, H, 0)
        EXPECT_NEAR(x, 2.0f, 1e-5f);
        EXPECT_NEAR(y, 1.0f, 1e-5f);
        EXPECT_NEAR(z, 1.7f, 1e-5f);
        t->GetEntryPosition(0, &x, &y, &z);  // the centre
        EXPECT_NEAR(x, 2.0f, 1e-5f);
        EXPECT_NEAR(z, 1.0f, 1e-5f);
        EXPECT_TRUE(t->GetPositionFor(0, &x, &y, &z));
        EXPECT_FALSE(t->GetPositionFor(1, &x, &y, &z));
    }
}

} // namespace
