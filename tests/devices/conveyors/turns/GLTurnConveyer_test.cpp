/*
 * Checks the left and right turn conveyors, which carry loads round an L of two straight sections.
 * A load keeps a single distance along both sections; the length of the first marks the turning
 * point, where a load can be turned, delayed or held until the next device has room. The position
 * queries turn that distance into world points. Run steps the conveyors listed in m_conveyors, so
 * a test decides which devices move by changing that list. Records, settings, resizing, placement
 * and the property sheet are checked on the same classes.
 */
#include <cmath>
#include <memory>
#include <string>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "common/DocTestSupport.h"
#include "common/SettingsFile.h"
#include "core/Message.h"
#include "core/Vect3f.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLRightTurnConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "propsheet/GeneralDialog.h"

namespace {

class TurnConveyerTest : public ConveyorTest {
protected:
    // T needs a constructor taking position, name, number and document. The pointer goes into
    // m_conveyors as well as the document, so Run moves the new conveyor.
    template <class T>
    T* AddTurn(float l1 = 2.0f, float l2 = 1.0f, float width = 0.6f) {
        auto* c = new T(0, 0, 0, "TURN", ++m_number, &m_doc);
        c->SetWidth(width);
        c->SetLength1(l1);
        c->SetLength2(l2);
        m_doc.AddElement(c, TRUE);
        m_conveyors.push_back(c);
        return c;
    }
    // ChildPointToWorld rewrites the point in place. The check in here reports a refused
    // conversion but does not stop the test.
    static CVect3f WorldOf(CGLConveyer* c, CGLElement* load) {
        CVect3f p(load->GetX(), load->GetY(), load->GetZ());
        EXPECT_EQ(c->ChildPointToWorld(p, load), 1);
        return p;
    }
    static std::vector<uint8_t> Write(CGLConveyer& c) {
        CArchive out;
        c.Serialize(out);
        return out.TakeBuffer();
    }
};

TEST_F(TurnConveyerTest, SectionsGiveTheLengthAndTheTurningPoint) {
    for (CTurnConveyerBase* c : {static_cast<CTurnConveyerBase*>(AddTurn<CGLLeftTurnConveyer>()),
                                 static_cast<CTurnConveyerBase*>(AddTurn<CGLRightTurnConveyer>())}) {
        EXPECT_FLOAT_EQ(c->GetLength(), 3.0f);
        EXPECT_FLOAT_EQ(c->GetTurnPointPosition(), 2.0f);
        // Through the named parameters.
        CMessageValue value;
        value.SetString("2.5");
        // Lengthening the first section by 0.5 moves the turning point from 2 to 2.5 and the total
        // from 3 to 3.5.
        EXPECT_EQ(c->SetValueByName("StartLength", value), 1);
        EXPECT_FLOAT_EQ(c->GetLength(), 3.5f);
        EXPECT_FLOAT_EQ(c->GetTurnPointPosition(), 2.5f);
        CMessageValue length;
        EXPECT_NE(c->GetValueByName("Length", length), 1) << "the total length is not a parameter";
        // The section corner form: a square corner piece of the width.
        c->SetForm3(1);
        // The form takes effect through ApplyProperties, which replaces both section lengths by
        // half the width: 0.6 / 2 = 0.3.
        EXPECT_EQ(c->ApplyProperties(), 1);
        EXPECT_FLOAT_EQ(c->GetLength1(), 0.3f);
        EXPECT_FLOAT_EQ(c->GetLength2(), 0.3f);
        EXPECT_FLOAT_EQ(c->GetLength(), 0.6f);
        EXPECT_FLOAT_EQ(c->GetTurnPointPosition(), 0.3f);
    }
}

TEST_F(TurnConveyerTest, LoadsAreLocatedOnTheL) {
    // Turned by 90 degrees at (3, 0, 4), the first section runs towards negative z and the corner
    // lies at x = 3.3, z = 4. A load at 2.5 is 0.5 past the corner: 3.3 - 0.5 = 2.8 on the left
    // turn, 3.3 + 0.5 = 3.8 on the right. At 1.0 it is 1 before the corner, z = 5, for both. The
    // carrying height differs slightly between the two classes.
    const struct {
        bool right;
        float x;
        float world[3];
    } cases[] = {
        {false, 2.5f, {2.8f, 0.72f, 4.0f}},
        {true, 2.5f, {3.8f, 0.7133333f, 4.0f}},
        {false, 1.0f, {3.3f, 0.72f, 5.0f}},
        {true, 1.0f, {3.3f, 0.7133333f, 5.0f}},
    };
    for (const auto& k : cases) {
        CGLConveyer* c = k.right ? static_cast<CGLConveyer*>(AddTurn<CGLRightTurnConveyer>())
                                 : static_cast<CGLConveyer*>(AddTurn<CGLLeftTurnConveyer>());
        c->SetPosition(3.0f, 0.0f, 4.0f);
        c->SetRotation(0.0f, 90.0f, 0.0f);
        TestLoad* load = AddLoad("A");
        ASSERT_TRUE(c->AcceptLoad(load));
        load->SetX(k.x);
        const CVect3f p = WorldOf(c, load);
        EXPECT_NEAR(p.x, k.world[0], 1e-5) << k.right << " " << k.x;
        EXPECT_NEAR(p.y, k.world[1], 1e-5) << k.right << " " << k.x;
        EXPECT_NEAR(p.z, k.world[2], 1e-5) << k.right << " " << k.x;
    }
}

// A pallet carried by the turn conveyor answers its position queries (what workers and linked
// devices ask of it) on the L: its own point, one pallet length ahead and one behind along its
// heading, turned with the second section past the corner.
TEST_F(TurnConveyerTest, APalletOnTheLAnswersItsPositionsOnTheL) {
    // The points ahead and behind lie one pallet length, 0.4, along the heading. Past the corner
    // the left turn heads towards negative x, so from 2.8 they are 2.4 and 3.2; the right turn
    // mirrors this. On the first section both head towards negative z, so ahead is 5 - 0.4 = 4.6.
    const struct {
        bool right;
        float x;
        float at[2], ahead[2], behind[2];  // world x and z
    } cases[] = {
        {false, 2.5f, {2.8f, 4.0f}, {2.4f, 4.0f}, {3.2f, 4.0f}},
        {true, 2.5f, {3.8f, 4.0f}, {4.2f, 4.0f}, {3.4f, 4.0f}},
        {false, 1.0f, {3.3f, 5.0f}, {3.3f, 4.6f}, {3.3f, 5.4f}},
        {true, 1.0f, {3.3f, 5.0f}, {3.3f, 4.6f}, {3.3f, 5.4f}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.right ? "right" : "left") + " at " + std::to_string(k.x));
        CGLConveyer* c = k.right ? static_cast<CGLConveyer*>(AddTurn<CGLRightTurnConveyer>())
                                 : static_cast<CGLConveyer*>(AddTurn<CGLLeftTurnConveyer>());
        c->SetPosition(3.0f, 0.0f, 4.0f);
        c->SetRotation(0.0f, 90.0f, 0.0f);
        auto* pallet = new CGLPallet;
        pallet->SetDimensions(0.4f, 0.8f, 0.15f);
        m_doc.AddElement(pallet, TRUE);
        ASSERT_TRUE(c->AcceptLoad(pallet));
        pallet->SetX(k.x);
        // This is the carrying height of the conveyor; the pallet's own 0.15 is not added.
        const float height = k.right ? 0.7133333f : 0.72f;
        float x, y, z;
        pallet->GetPosition(&x, &y, &z);
        EXPECT_NEAR(x, k.at[0], 1e-5);
        EXPECT_NEAR(y, height, 1e-5);
        EXPECT_NEAR(z, k.at[1], 1e-5);
        pallet->GetExitPosition(&x, &y, &z);
        EXPECT_NEAR(x, k.ahead[0], 1e-5);
        EXPECT_NEAR(y, height, 1e-5);
        EXPECT_NEAR(z, k.ahead[1], 1e-5);
        pallet->GetCenterPosition(&x, &y, &z);
        EXPECT_NEAR(x, k.behind[0], 1e-5);
        EXPECT_NEAR(y, height, 1e-5);
        EXPECT_NEAR(z, k.behind[1], 1e-5);
    }
}

TEST_F(TurnConveyerTest, EndPointsLieAtTheEntryAndTheExitOfTheL) {
    // The corner lies half a width beside the conveyor's position, at z = 4 + 0.3 = 4.3. The entry
    // is one first section before it, x = 3 - 2 = 1. The exit is one second section beyond it, z =
    // 3.3 on the left turn and 5.3 on the right.
    for (int right = 0; right < 2; ++right) {
        CGLConveyer* c = right ? static_cast<CGLConveyer*>(AddTurn<CGLRightTurnConveyer>())
                               : static_cast<CGLConveyer*>(AddTurn<CGLLeftTurnConveyer>());
        c->SetPosition(3.0f, 0.0f, 4.0f);
        float x, y, z;
        c->GetCenterPosition(&x, &y, &z);  // the entry
        EXPECT_NEAR(x, 1.0f, 1e-5);
        EXPECT_NEAR(y, 0.7f, 1e-5);
        EXPECT_NEAR(z, 4.3f, 1e-5);
        c->GetExitPosition(&x, &y, &z);
        EXPECT_NEAR(x, 3.0f, 1e-5);
        EXPECT_NEAR(z, right ? 5.3f : 3.3f, 1e-5);
        c->GetPosition(&x, &y, &z);
        EXPECT_NEAR(x, 3.0f, 1e-5);
        EXPECT_NEAR(y, 0.0f, 1e-5);
    }
}

TEST_F(TurnConveyerTest, TheTurningPointRotationDecidesTheHeadingPastTheCorner) {
    // Choice 1 (90 degrees clockwise) against the left turn keeps the world heading; choice 0
    // lets the load turn with the belt.
    const struct {
        int choice;
        float heading;
    } cases[] = {{0, 0.0f}, {1, -90.0f}, {2, 90.0f}};
    for (const auto& k : cases) {
        auto* c = AddTurn<CGLLeftTurnConveyer>();
        c->SetTurningPointRotation(k.choice);
        c->ApplyProperties();
        TestLoad* load = AddLoad("A");
        ASSERT_TRUE(c->AcceptLoad(load));
        // At the default speed of 0.8, a run of 0.25 s covers 0.2, enough to pass the corner at
        // 2.0.
        load->SetX(1.9f);
        Run(0.25f, 0.0625f);
        EXPECT_GT(load->GetX(), 2.0f);
        EXPECT_FLOAT_EQ(load->GetYRotation(), k.heading) << k.choice;
        // The next pass should step its own conveyor alone. The list holds plain pointers, so
        // clearing it deletes nothing.
        m_conveyors.clear();
    }
}

TEST_F(TurnConveyerTest, TheDelayHoldsALoadAtTheTurningPoint) {
    auto* c = AddTurn<CGLLeftTurnConveyer>();
    // Puts the turning point at 2.0 and switches the delay on with the last argument. The waiting
    // time, 2 s, is set separately by SetFloatMember.
    c->SetTurnPoint(1, 1, 2.0f, 0.0f, 1);
    c->SetFloatMember(2.0f);
    c->SetSpeed(0.5f);
    TestLoad* load = AddLoad("A");
    ASSERT_TRUE(c->AcceptLoad(load));
    load->SetX(1.99f);
    // One step covers 0.5 x 0.0625 = 0.03125 and would reach 2.02125. The load is stopped at the
    // turning point instead, and the rest of the step is dropped.
    SubStep(0.0625f);
    EXPECT_FLOAT_EQ(load->GetX(), 2.0f);
    // 0.0625 is an exact binary fraction, so the waiting time adds up without rounding: 32 steps
    // make exactly 2 s, which is not yet more than the delay.
    for (int i = 2; i <= 32; ++i) {
        SubStep(0.0625f);
        ASSERT_FLOAT_EQ(load->GetX(), 2.0f) << i;
    }
    SubStep(0.0625f);  // the 33rd: more than 2 s waited
    EXPECT_FLOAT_EQ(load->GetX(), 2.0f + 0.5f * 0.0625f);
}

TEST_F(TurnConveyerTest, ACarriedOverLoadStillStopsAtTheTurningPointWhileTheDelayIsOn) {
    for (int delay = 0; delay < 2; ++delay) {
        CGLConveyer* feeder = AddConveyor("FEED", 2.0f, 0.8f);
        auto* c = AddTurn<CGLLeftTurnConveyer>(1.0f, 0.5f, 0.4f);
        c->SetTurnPoint(1, 1, 1.0f, 0.0f, delay);
        feeder->SetNextDevice(c);
        TestLoad* load = AddLoad("A", 0.2f);
        ASSERT_TRUE(feeder->AcceptLoad(load));
        // The step carries the load from 1.95 to 3.2, past the feeder's end at 2.0 and also past
        // the turning point at 1.0. With the delay on, the load is put at 1.0, so one long step
        // cannot skip the wait. The feeder is stepped directly, which leaves the turn conveyor
        // without a step of its own.
        load->SetX(1.95f);
        feeder->UpdateStep(1.5625f, FALSE, nullptr);  // 1.25 on: 1.2 beyond the feeder's end
        ASSERT_EQ(load->GetParent(), c);
        EXPECT_NEAR(load->GetX(), delay ? 1.0f : 1.2f, 1e-5) << delay;
        m_conveyors.clear();
    }
}

TEST_F(TurnConveyerTest, TheSectionHoldWaitsForRoomOnTheNextDevice) {
    auto* c = AddTurn<CGLLeftTurnConveyer>();
    // With these two settings a load waits at the turning point until the next device can take it.
    c->SetBoxCountFlag(1);
    c->SetBoxCountDef(0);
    CGLConveyer* next = AddConveyor("NEXT", 3.0f, 1.0f);
    m_conveyors.pop_back();  // it stands still until released
    c->SetNextDevice(next);
    // This load is 0.8 long and stays at the entry of the standing device, which leaves no room
    // for the one on the turn.
    ASSERT_TRUE(next->AcceptLoad(AddLoad("B", 0.8f)));
    TestLoad* load = AddLoad("A");
    ASSERT_TRUE(c->AcceptLoad(load));
    load->SetX(1.95f);
    // Without the hold, 1 s at speed 0.8 would bring the load to 2.75.
    Run(1.0f, 0.0625f);
    EXPECT_FLOAT_EQ(load->GetX(), 2.0f);
    m_conveyors.push_back(next);
    Run(1.0f, 0.0625f);
    EXPECT_GT(load->GetX(), 2.0f);
}

TEST_F(TurnConveyerTest, RecordsKeepTheSectionsAndOldRecordsLoseTheTurningPointRotation) {
    auto* c = AddTurn<CGLRightTurnConveyer>(2.5f, 1.5f);
    // A choice other than 0, so that its loss in the old record below can be seen.
    c->SetTurningPointRotation(2);
    c->ApplyProperties();
    const std::vector<uint8_t> bytes = Write(*c);
    CGLRightTurnConveyer back;
    {
        CArchive in(bytes);
        back.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
    }
    EXPECT_EQ(Write(back), bytes);
    EXPECT_FLOAT_EQ(back.GetLength1(), 2.5f);
    EXPECT_FLOAT_EQ(back.GetLength2(), 1.5f);
    EXPECT_FLOAT_EQ(back.GetLength(), 4.0f);
    EXPECT_EQ(back.GetTurningPointRotation(), 2);

    // Class version 1: the same fields with version 1 in place of 2.
    std::vector<uint8_t> old = bytes;
    // The class version lies 12 bytes before the end, low byte first. The assertion confirms that
    // place before the byte is overwritten; a change to the fields behind the version means this
    // offset must change too.
    const size_t versionAt = old.size() - 12;
    ASSERT_EQ(old[versionAt], 2);
    old[versionAt] = 1;
    CGLRightTurnConveyer fromOld;
    CArchive in(old);
    fromOld.Serialize(in);
    // The record still holds choice 2, but loading it as version 1 resets the choice to 0 and
    // keeps the section lengths.
    EXPECT_EQ(fromOld.GetTurningPointRotation(), 0);
    EXPECT_FLOAT_EQ(fromOld.GetLength1(), 2.5f);
}

TEST_F(TurnConveyerTest, LegacyRecordsHoldTheSectionsBeforeTheElement) {
    // Both lengths differ from the defaults of 1.0 and 0.5 and from each other, so a swapped or
    // skipped field shows up.
    auto* c = AddTurn<CGLLeftTurnConveyer>(1.25f, 0.75f);
    c->SetAuxFlag(2);
    c->SetLegs(0);
    CArchive out;
    // The flag has to be cleared for writing and for reading alike, or the two sides would not
    // agree on the layout.
    out.m_bVersionHeader = false;
    c->Serialize(out);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    CArchive head(bytes);
    float speed = 0, l2 = 0, l1 = 0;
    int32_t form = 0, legs = 1;
    // Reads the start of the record by hand. The second section comes before the first, and the
    // value read into form is the one set by SetAuxFlag.
    head >> speed >> form >> l2 >> l1 >> legs;
    EXPECT_FLOAT_EQ(speed, c->GetSpeed());
    EXPECT_EQ(form, 2);
    EXPECT_FLOAT_EQ(l2, 0.75f);
    EXPECT_FLOAT_EQ(l1, 1.25f);
    EXPECT_EQ(legs, 0);
    CGLLeftTurnConveyer back;
    CArchive in(bytes);
    in.m_bVersionHeader = false;
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(back.GetLength1(), 1.25f);
    EXPECT_FLOAT_EQ(back.GetLength2(), 0.75f);
    EXPECT_EQ(back.GetAuxFlag(), 2);
}

TEST_F(TurnConveyerTest, NewTurnConveyorsKeepTheirDefaultsInTheirOwnSections) {
    // A question mark in the result stands for a missing key.
    auto key = [](const char* section, const char* k) {
        return std::string(fw::ReadProfileString(SettingsFile(), section, k, "?").str());
    };
    { CGLLeftTurnConveyer held; }
    EXPECT_EQ(key("LeftTurnConveyer", "Speed"), "?") << "Ctrl held touches nothing";
    // From here on a constructor fills its section of the settings file, so the check for an
    // untouched file has to come before this line.
    m_host.SetKeyHeld(UiKey::Control, false);
    {
        CGLLeftTurnConveyer c;
        EXPECT_FLOAT_EQ(c.GetLength(), 1.5f);
        EXPECT_FLOAT_EQ(c.GetTurnPointPosition(), 1.0f);
        EXPECT_FLOAT_EQ(c.GetWidth(), 0.4f);
    }
    EXPECT_EQ(key("LeftTurnConveyer", "Speed"), "48.000000");
    EXPECT_EQ(key("LeftTurnConveyer", "Length_1"), "1.000000");
    EXPECT_EQ(key("LeftTurnConveyer", "Length_2"), "0.500000");
    // The choice is stored one higher than in memory: 0 is written as 1, and the 3 stored below is
    // read back as 2.
    EXPECT_EQ(key("LeftTurnConveyer", "TurningPointRotation"), "1");
    EXPECT_EQ(key("LeftTurnConveyer", "Form_1"), "1");
    EXPECT_EQ(key("LeftTurnConveyer", "Legs"), "TRUE");
    EXPECT_EQ(key("RightTurnConveyer", "Speed"), "?");

    fw::WriteProfileString(SettingsFile(), "LeftTurnConveyer", "TurningPointRotation", "3");
    fw::WriteProfileString(SettingsFile(), "LeftTurnConveyer", "Length_1", "2.000000");
    CGLLeftTurnConveyer c;
    EXPECT_EQ(c.GetTurningPointRotation(), 2);
    // The changed first section plus the stored second one: 2.0 + 0.5 = 2.5.
    EXPECT_FLOAT_EQ(c.GetLength(), 2.5f);
    EXPECT_FLOAT_EQ(c.GetTurnPointPosition(), 2.0f);
    CGLRightTurnConveyer r;
    EXPECT_EQ(key("RightTurnConveyer", "Speed"), "48.000000");
    EXPECT_FLOAT_EQ(r.GetLength1(), 1.0f) << "the left turn's section is its own";
}

TEST_F(TurnConveyerTest, ResizeKindsAndPlacement) {
    auto* c = AddTurn<CGLLeftTurnConveyer>();
    // The second argument picks the lower limit with 0 and the upper with 1.
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(2, 1), 2.0f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(7, 0), 0.6f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(8, 1), 50.0f);
    // A lower limit of 0 with an upper limit of -1 is an empty range: the total length follows
    // from the sections and is not resized itself.
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind(1, 1), -1.0f);
    // A first argument of 0 reads the value and 1 sets it. Kind 8 is the second section, so
    // setting 1.5 gives 2 + 1.5 = 3.5.
    EXPECT_FLOAT_EQ(c->GetDimensionForKind2(0, 8, 0.0f), 1.0f);
    c->GetDimensionForKind2(1, 8, 1.5f);
    EXPECT_FLOAT_EQ(c->GetLength(), 3.5f);
    c->GetDimensionForKind2(1, 1, 9.0f);  // the total length is not a resize kind here
    EXPECT_FLOAT_EQ(c->GetLength(), 3.5f);

    float x = 0, z = 0;
    // Mode 0 puts the conveyor at (5, 1) and returns its entry: x = 5 - 2 = 3 and z = 1 + 0.6 / 2
    // = 1.3.
    EXPECT_EQ(c->ComputeCurve(0, 0.0f, &x, &z, 5.0f, 1.0f), 0);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(z, 1.3f);
    EXPECT_FLOAT_EQ(c->GetX(), 5.0f);
    EXPECT_FLOAT_EQ(c->GetZ(), 1.0f);
    auto* r = AddTurn<CGLRightTurnConveyer>();
    // Mode 1 takes the heading at the exit. A right turn leaves 90 degrees clockwise of its entry,
    // so heading 0 needs a rotation of 90. The exit then lies half a width plus the second section
    // away: 0.3 + 1 = 1.3.
    r->ComputeCurve(1, 0.0f, &x, &z, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(x, 1.3f);
    EXPECT_FLOAT_EQ(r->GetYRotation(), 90.0f);
}

TEST_F(TurnConveyerTest, AddDeviceCommandsPlaceTurnConveyors) {
    const struct {
        UINT id;
        const char* name;
        bool right;
        float heading;
    } cases[] = {{32815, "LEFT_CONVEYER_", false, 0.0f},
                 {32814, "RIGHT_CONVEYER_", true, 0.0f},
                 {32806, "RIGHT_CONVEYER_", true, 180.0f}};
    for (const auto& k : cases) {
        // Declared before the document and therefore destroyed after it, so the document does not
        // outlive the host it was given.
        FloorClickHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        CGLElement* made = PlaceThroughAddCommand(doc, k.id);
        ASSERT_NE(made, nullptr) << k.id;
        EXPECT_EQ(made->GetRuntimeClass()->m_lpszClassName,
                  std::string(k.right ? "CGLRightTurnConveyer" : "CGLLeftTurnConveyer"));
        // rfind from position 0 can match at the start of the name alone, so this tests the prefix
        // whatever follows it.
        EXPECT_EQ(std::string(made->GetName().str()).rfind(k.name, 0), 0u) << made->GetName().str();
        // 180 and -180 are the same heading, so the sign is dropped.
        EXPECT_FLOAT_EQ(std::fabs(made->GetYRotation()), k.heading) << k.id;
        EXPECT_FLOAT_EQ(made->GetX(), 2.0f);
        doc.OnCloseDocument();
    }
}

} // namespace

TEST_F(TurnConveyerTest, EverySheetRowShowsATextAndNoStringKey) {
    // ASSERT macros need a function that returns nothing. A failed one leaves this lambda but not
    // the test, so the other devices are still checked. A null select skips the comparison of that
    // title.
    auto check = [](CGLElement* c, const std::vector<std::pair<int, const char*>>& dims, const char* select) {
        ASSERT_EQ(c->EditProperties(), 1);
        CGeneralDialog* sheet = c->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        for (const auto& [row, text] : dims) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], text) << row;
        if (select) { EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[2], select); }
        // A label beginning with IDS_ would be the key of a string shown in place of its text.
        for (const CString& label : sheet->m_dimensionPage.m_strDimLabel) EXPECT_NE(label.Left(4), "IDS_");
        for (const CString& title : sheet->m_parameterPage.m_strSelectTitle) EXPECT_NE(title.Left(4), "IDS_");
        c->DestroyProperties();
    };
    check(AddTurn<CGLRightTurnConveyer>(), {{1, "第1段的长度"}, {2, "第2段的长度"}}, "在转弯点旋转");
    check(AddTurn<CGLLeftTurnConveyer>(), {{1, "第1段的长度"}, {2, "第2段的长度"}}, "在转弯点旋转");
    // AddTurn sets section lengths, which this curve is not built from, so it is added to the
    // document by hand and taken out again at the end.
    auto* curve = new CGLLeftTurnCurveConveyer;
    curve->SetDocument(&m_doc);
    m_doc.AddElement(curve, TRUE);
    check(curve, {{4, "爬升高度"}}, nullptr);
    m_doc.RemoveElement(curve, TRUE);
}
