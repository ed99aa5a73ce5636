/*
 * Checks a straight conveyor: its starting values, its placement between two points, its exchange
 * with the settings file, its call counter, its reservations and the code it records from arriving
 * loads. The control key governs the constructor: while it is held the built-in values stay, and
 * once it is released the constructor reads stored keys and writes missing ones. Stored values
 * therefore have to be in the file, and the key released, before the conveyor under test is
 * created.
 */
#include <cmath>
#include <fstream>
#include <sstream>

#include "common/SettingsFile.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "core/Message.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/StringArrayObject.h"

namespace {

// Looks at the settings file in two ways: as raw text, where the order of the keys shows, and key
// by key, where a missing key gives a marker that cannot pass for a stored value.
class ConveyorModelTest : public ConveyorTest {
protected:
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static CString Key(const char* key) { return fw::ReadProfileString(SettingsFile(), "Conveyer", key, "<none>"); }
};

TEST_F(ConveyorModelTest, BuiltInDefaults) {
    CGLConveyer c;
    EXPECT_FLOAT_EQ(c.GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(c.GetWidth(), 0.4f);
    EXPECT_FLOAT_EQ(c.GetHeight(), 0.7f);
    EXPECT_FLOAT_EQ(c.GetSpeed(), 0.8f);
    EXPECT_FLOAT_EQ(c.GetGap(), 0.03f);
    EXPECT_FLOAT_EQ(c.GetCarryLength(), 2.0f);
    EXPECT_EQ(c.GetLegs(), 1);
    EXPECT_EQ(c.GetCallCount(), 1);
    EXPECT_EQ(c.GetRecordVersion(), 22);
    EXPECT_EQ(c.GetTypeCodeEx(), 134);
    EXPECT_FALSE(std::ifstream(SettingsFile()).good());  // Ctrl held: the settings file is not touched
}

// The ends are given at carrying height, while the position is the middle of the belt at its base:
// (0, 1, 0) to (2, 1, 0) gives length 2, x = 1 and y = 1 - 0.7 = 0.3.
TEST_F(ConveyorModelTest, TwoPointConstruction) {
    CGLConveyer source;
    CGLConveyer c(&source, 0, 1, 0, 2, 1, 0, "STRAIGHT_CONVEYER_00001", 7, &m_doc);
    EXPECT_FLOAT_EQ(c.GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(c.GetYRotation(), 0.0f);
    EXPECT_FLOAT_EQ(c.GetZRotation(), 0.0f);
    EXPECT_NEAR(c.GetX(), 1.0f, 1e-6);
    EXPECT_NEAR(c.GetY(), 0.3f, 1e-6);
    EXPECT_NEAR(c.GetZ(), 0.0f, 1e-6);
    EXPECT_EQ(c.GetName(), CString("STRAIGHT_CONVEYER_00001"));
    EXPECT_EQ(c.GetElementNumber(), 7);
    EXPECT_EQ(c.GetLegs(), 0);
    EXPECT_FLOAT_EQ(c.GetEntrySpaceMember(), 0.4f);

    // The local x axis points from the start to the end; rising ends turn positive about z.
    struct Case {
        // End point and expected angles in degrees. For (2, 3, 0) the belt rises 2 over a run of
        // 2, which is 45 about z.
        float ex, ey, ez, ry, rz;
    } cases[] = {{0, 1, -2, 90, 0}, {0, 1, 2, -90, 0}, {-2, 1, 0, 180, 0}, {2, 3, 0, 0, 45}, {2, -1, 0, 0, -45}};
    for (const Case& k : cases) {
        CGLConveyer t(&source, 0, 1, 0, k.ex, k.ey, k.ez, "T", 1, &m_doc);
        EXPECT_NEAR(std::fabs(t.GetYRotation()), std::fabs(k.ry), 1e-3) << k.ex << "," << k.ey << "," << k.ez;
        // A half turn may come out as 180 or -180, the same heading, so its sign is not compared.
        if (std::fabs(k.ry) != 180.0f) {
            EXPECT_NEAR(t.GetYRotation(), k.ry, 1e-3);
        }
        EXPECT_NEAR(t.GetZRotation(), k.rz, 1e-3) << k.ex << "," << k.ey << "," << k.ez;
    }
}

TEST_F(ConveyorModelTest, WritingTheDefaults) {
    CGLConveyer c;
    // Argument 1 writes the current values, even though the control key is held; that key stops
    // the constructor's own exchange.
    c.SyncDefaultParameters(1);
    struct {
        const char* key;
        // The file uses other units than the object: speed 0.8 is stored times 60, as 48, and
        // colour parts run up to 255.
        const char* value;
    } expected[] = {{"Speed", "48.000000"}, {"Length", "2.000000"}, {"Height", "0.700000"}, {"Width", "0.400000"},
                    {"Color_1_Red", "204"},  {"Color_1_Green", "153"},  {"Color_1_Blue", "76"},
                    {"Color_2_Blue", "229"}, {"Form_1", "1"},           {"Form_2", "1"},
                    {"Arrow", "TRUE"},       {"Legs", "TRUE"}};
    for (const auto& e : expected) EXPECT_EQ(Key(e.key), CString(e.value)) << e.key;
    const std::string text = ReadText(SettingsFile());
    EXPECT_LT(text.find("Speed="), text.find("Legs="));
}

TEST_F(ConveyorModelTest, ReadingTheDefaultsAppliesStoredKeysAndFillsMissingOnes) {
    // The values must be stored before the constructor runs. Speed becomes 30 / 60 = 0.5, red 51 /
    // 255 = 0.2, and the form, stored one higher than in memory, goes from 3 to 2.
    fw::WriteProfileString(SettingsFile(), "Conveyer", "Speed", "30.000000");
    fw::WriteProfileString(SettingsFile(), "Conveyer", "Length", "3.5");
    fw::WriteProfileString(SettingsFile(), "Conveyer", "Color_1_Red", "51");
    fw::WriteProfileString(SettingsFile(), "Conveyer", "Form_2", "3");
    fw::WriteProfileString(SettingsFile(), "Conveyer", "Legs", "FALSE");
    CGLConveyer held;  // Ctrl held: nothing read
    EXPECT_FLOAT_EQ(held.GetSpeed(), 0.8f);

    m_host.SetKeyHeld(UiKey::Control, false);
    CGLConveyer c;
    EXPECT_FLOAT_EQ(c.GetSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(c.GetLength(), 3.5f);
    EXPECT_FLOAT_EQ(c.GetColor1Red(), 0.2f);
    EXPECT_EQ(c.GetForm2(), 2);
    EXPECT_EQ(c.GetLegs(), 0);
    EXPECT_EQ(Key("Width"), CString("0.400000"));  // missing: written from the current value
    EXPECT_EQ(Key("Speed"), CString("30.000000"));
}

TEST_F(ConveyorModelTest, MissingSettingsFileIsCreatedWithTheBuiltInDefaults) {
    m_host.SetKeyHeld(UiKey::Control, false);
    CGLConveyer c;
    EXPECT_EQ(Key("Speed"), CString("48.000000"));
    EXPECT_EQ(Key("Legs"), CString("TRUE"));
    SetDefaultParametersPath("");  // no settings file: nothing read or written
    // A speed of 1.0 would be stored as 60.000000, so the unchanged 48.000000 at the end shows
    // that nothing was written under the empty path.
    c.SetSpeed(1.0f);
    c.SyncDefaultParameters(1);
    ResetDefaultParametersPath();
    EXPECT_EQ(Key("Speed"), CString("48.000000"));
}

TEST_F(ConveyorModelTest, ResetSetsTheCallCounter) {
    CGLConveyer c;
    // Mode 0 starts the counter at the count itself. Mode 1 starts it one lower but not below 1: a
    // count of 3 gives 2, and a count of 1 stays 1.
    struct {
        int mode, count, counter;
    } cases[] = {{0, 3, 3}, {1, 3, 2}, {1, 1, 1}};
    for (const auto& k : cases) {
        c.SetCallCountMode(k.mode);
        c.SetCallCount(k.count);
        c.Reset();
        EXPECT_EQ(c.GetCallCounter(), k.counter);
    }
}

// A reservation has one holder at a time. The holder may ask again, a null load is refused, and a
// release by a load that is not the holder changes nothing.
TEST_F(ConveyorModelTest, ReservationsAndHeldLoads) {
    CGLConveyer c;
    TestLoad a("A", 0.4f), b("B", 0.4f);
    EXPECT_EQ(c.Reserve(nullptr), 0);
    EXPECT_EQ(c.Reserve(&a), 1);
    EXPECT_EQ(c.Reserve(&a), 1);
    EXPECT_EQ(c.Reserve(&b), 0);
    c.ReleaseReservation(&b);
    EXPECT_EQ(c.Reserve(&b), 0);
    c.ReleaseReservation(&a);
    EXPECT_EQ(c.Reserve(&b), 1);

    EXPECT_EQ(c.HoldLoad(&a), 1);
    EXPECT_EQ(c.HoldLoad(&b), 0);
    EXPECT_EQ(c.GetLoadCount(), 1);
    // The loads are locals declared after the conveyor and so are destroyed before it. Emptying
    // the list first leaves no pointer to them behind.
    c.GetChildList2()->RemoveAll();
}

TEST_F(ConveyorModelTest, ArrivingCartonLeavesItsCode) {
    CGLConveyer* c = AddConveyor("C1");
    auto* carton = static_cast<CGLBoxOfCarton*>(m_doc.CreateBoxOfCarton());
    carton->SetProductCode("4901234567890");
    carton->SetLength(0.4f);
    ASSERT_TRUE(c->AcceptLoad(carton));
    EXPECT_EQ(c->GetRecordedLoadCode(), CString("4901234567890"));
    EXPECT_EQ(carton->IsDrawable(), 0);
    // Moves the carton on by more than its length of 0.4, which clears the entry for the next
    // load.
    carton->SetX(1.0f);
    c->AcceptLoad(AddLoad("PLAIN"));  // other loads leave the code as it is
    EXPECT_EQ(c->GetRecordedLoadCode(), CString("4901234567890"));
}

TEST_F(ConveyorModelTest, ArrivingFoldingContainerLeavesItsFirstProductCode) {
    CGLConveyer* c = AddConveyor("C1");
    auto container = [this](const char* name, std::initializer_list<const char*> products) {
        auto* oricon = new CGLOricon(0, 0, 0, name, 0, &m_doc, nullptr);
        oricon->SetDimensions(0.4f, 0.3f, 0.2f);
        m_doc.AddElement(oricon, TRUE);
        for (const char* code : products) {
            auto* carton = static_cast<CGLBoxOfCarton*>(m_doc.CreateBoxOfCarton());
            carton->SetProductCode(code);
            carton->SetQuantity(2);
            oricon->AcceptLoad(carton);
        }
        return oricon;
    };
    // P7 goes in first but P5 sorts lower, so the result tells sorting order from loading order.
    ASSERT_TRUE(c->AcceptLoad(container("ORICON_1", {"P7", "P5"})));
    EXPECT_EQ(c->GetRecordedLoadCode(), CString("P5"));  // the stock keeps its products in code order
    // The container just accepted is the tail of the child list; it is moved on to clear the entry
    // for the second one.
    static_cast<CGLElement*>(c->GetChildList()->GetTail())->SetX(1.0f);
    ASSERT_TRUE(c->AcceptLoad(container("ORICON_2", {})));  // an empty one leaves the code
    EXPECT_EQ(c->GetRecordedLoadCode(), CString("P5"));
}

}  // namespace
