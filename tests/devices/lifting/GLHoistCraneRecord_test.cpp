// The hoist crane's record, stored defaults, parameter lists, sheet, add command and context menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/SettingsFile.h"
#include "core/AccelMotion.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLHoistCrane.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Turns the whole archive buffer into a string, so that two records compare byte for byte with one
// EXPECT_EQ.
std::string Bytes(const CArchive& ar) { return std::string(ar.GetBuffer().begin(), ar.GetBuffer().end()); }

// A job as the crane's queue holds it. InputYpos is a height for the hook, so for a real offer it
// already includes the load's height.
std::unique_ptr<CMessage> Job(const char* load, float x, float y, float z) {
    auto job = std::make_unique<CMessage>();
    job->SetString("ElementName", load);
    job->SetFloat("InputXpos", x);
    job->SetFloat("InputYpos", y);
    job->SetFloat("InputZpos", z);
    return job;
}

std::unique_ptr<CMessage> Command(const char* text) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(text);
    return m;
}

// One motion of the crane as a fresh motion with the axis's profile at the given position.
void WriteMotion(CArchive& ar, double position, float speed, float accel, float slowLength, float slowTime) {
    // A fresh motion carries no travel in progress, so the assembled bytes match a crane whose
    // axes are at rest and have not been stepped.
    CAccelMotion motion;
    motion.SetProfile(speed, accel, slowLength, slowTime);
    motion.m_dPosition = position;
    motion.Serialize(ar);
}

// The crane's record as its table lays it out, after the element's own part, cut after the groups
// of the given version; the job and command lists hold the given messages.
std::string AssembleRecord(CGLHoistCrane& c, int version, const std::vector<const CMessage*>& jobs,
                           const std::vector<const CMessage*>& commands) {
    // The record is built by hand from the getters instead of by the crane's own Serialize. A
    // changed field order there shows up as a difference, which a plain write and read back would
    // miss because both sides would change together.
    CArchive ar;
    // The class name is needed here: an unqualified call would go through the virtual Serialize
    // and write the crane's complete record.
    c.CGLElement::Serialize(ar);
    float tx = 0, ty = 0, tz = 0;
    c.GetTarget(&tx, &ty, &tz);
    // The version comes first, so a reader knows which of the later groups to expect. The int32_t
    // casts fix each of these fields at four bytes.
    ar << int32_t(version) << int32_t(c.GetHoistForm()) << int32_t(c.GetState()) << int32_t(c.GetTargetSelectType());
    ar << c.GetPreviousSensorPosition() << tx << ty << tz;
    for (float f : {c.GetCraneVerticalSpeed(), c.GetVAcceleration(), c.GetVSlowLength(), c.GetVSlowTime(),
                    c.GetCraneXAxisSpeed(), c.GetXAcceleration(), c.GetXSlowLength(), c.GetXSlowTime(),
                    c.GetCraneZAxisSpeed(), c.GetZAcceleration(), c.GetZSlowLength(), c.GetZSlowTime()})
        ar << f;
    // The job name is empty as long as no job has been taken from the queue.
    ar << c.GetHoistBase() << c.GetJobElementName();
    auto writeList = [&](const std::vector<const CMessage*>& messages) {
        // The list holds bare pointers and the messages stay with the caller, which still hands
        // them to a crane afterwards. The const_cast is there because AddTail takes a non-const
        // pointer.
        CObList list{10};
        for (const CMessage* m : messages) list.AddTail(const_cast<CMessage*>(m));
        SerializeObList(ar, list);
    };
    writeList(jobs);
    // The motions follow the order of the speed settings: hook, girder, trolley. Each takes its
    // position from its own axis, so swapping two lines would give wrong bytes as soon as
    // positions or profiles differ.
    WriteMotion(ar, c.GetHookHeight(), c.GetCraneVerticalSpeed(), c.GetVAcceleration(), c.GetVSlowLength(), c.GetVSlowTime());
    WriteMotion(ar, c.GetGirderPosition(), c.GetCraneXAxisSpeed(), c.GetXAcceleration(), c.GetXSlowLength(), c.GetXSlowTime());
    WriteMotion(ar, c.GetTrolleyPosition(), c.GetCraneZAxisSpeed(), c.GetZAcceleration(), c.GetZSlowLength(), c.GetZSlowTime());
    // From here on the groups add up: version 4 writes the times, flags, commands and points but
    // no home position, and version 1 writes none of them.
    if (version >= 2) ar << c.GetHoistPickTime() << c.GetHoistDeliverTime();
    if (version >= 3) {
        ar << int32_t(c.GetWaitStartCommand()) << int32_t(c.GetWaitLoadCommand()) << int32_t(c.GetWaitUnloadCommand());
        writeList(commands);
    }
    if (version >= 4) {
        // A null object stands ahead of the two points. A reader has to consume it, or all six
        // floats after it would be read from the wrong place.
        ar.WriteObject(nullptr);
        for (const float* point : {c.GetEntryPoint(), c.GetExitPoint()})
            for (int i = 0; i < 3; ++i) ar << point[i];
    }
    // The home position is stored as X, Z, Y, unlike the points above, which run X, Y, Z.
    if (version >= 5) ar << c.GetHomeXPosn() << c.GetHomeZPosn() << c.GetHomeYPosn();
    return Bytes(ar);
}

// Holds Control down during construction, so a new crane takes its built-in values and not those a
// settings file may hold. The expected numbers in the tests rest on that.
class HoistCraneRecordTest : public ::testing::Test {
protected:
    HoistCraneRecordTest() : scope(ui) {
        previous = GetDefaultParametersPath();
        ResetDefaultParametersPath();
        ui.SetKeyHeld(UiKey::Control, true);
    }
    // Puts back the path saved in the constructor, because it is global and would carry over to
    // other tests.
    ~HoistCraneRecordTest() override { SetDefaultParametersPath(previous); }
    void TearDown() override { doc.OnCloseDocument(); }

    // Declared ahead of scope, which is built from it, and of doc. Members are destroyed in
    // reverse order, so the document goes while the host is still in place.
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    CString previous;
    CKorvexDoc doc;
};

// Checks the written bytes against the hand-built record, then loads them and saves again.
TEST_F(HoistCraneRecordTest, AFifthVersionRecordWithAJobAndACommandRoundTripsByteForByte) {
    CGLHoistCrane crane;
    crane.SetDeviceNameEx("HOIST_CRANE_00001", FALSE);
    // Most settings differ from their defaults here, so a field left out or read into the wrong
    // place changes the bytes.
    crane.SetHoistForm(2);
    crane.SetTargetSelectType(3);
    crane.SetPreviousSensorPosition(0.25f);
    crane.SetHoistPickTime(4.0f);
    crane.SetHoistDeliverTime(3.0f);
    crane.SetWaitFlags(1, 0, 1);
    crane.SetHomePosition(1.0f, 3.0f, -2.0f);
    auto job = Job("B1", -2.0f, 1.25f, 0.5f);
    auto command = Command("SEND_STARTING_COMMAND");
    // Has to come before the two moves below: afterwards job and command are empty and get() would
    // return null.
    const std::string expected = AssembleRecord(crane, 5, {job.get()}, {command.get()});
    crane.AddJob(std::move(job));
    crane.AddCommandMessage(std::move(command));

    CArchive first;
    crane.Serialize(first);
    EXPECT_EQ(Bytes(first), expected);
    CGLHoistCrane loaded;
    CArchive in(first.GetBuffer());
    loaded.Serialize(in);
    // Being at the end shows that the reader took exactly as many bytes as the writer produced.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetJobList().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(loaded.GetCommandQueue().GetHead())->GetCommand(), CString("SEND_STARTING_COMMAND"));
    EXPECT_FLOAT_EQ(loaded.GetHomeYPosn(), 3.0f);
    EXPECT_FLOAT_EQ(loaded.GetHoistPickTime(), 4.0f);
    // The second save covers the fields that no getter above looks at: one that was lost in
    // loading would make the two records differ.
    CArchive second;
    loaded.Serialize(second);
    EXPECT_EQ(Bytes(second), Bytes(first));
}

// Shows that loading an old record stops after its own groups and leaves the rest as the
// constructor set it.
TEST_F(HoistCraneRecordTest, AFirstVersionRecordLeavesTheLaterGroupsAtTheirDefaults) {
    CGLHoistCrane source;
    source.SetCraneVerticalSpeed(1.5f);
    source.SetHoistForm(1);
    const std::string v1 = AssembleRecord(source, 1, {}, {});
    CGLHoistCrane loaded;
    CArchive in(std::vector<uint8_t>(v1.begin(), v1.end()));
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(loaded.GetCraneVerticalSpeed(), 1.5f);
    EXPECT_EQ(loaded.GetHoistForm(), 1);
    EXPECT_FLOAT_EQ(loaded.GetHoistPickTime(), 5.0f);
    EXPECT_FLOAT_EQ(loaded.GetHoistDeliverTime(), 5.0f);
    // Summing the flags lets one check cover all three, as a single set flag makes the sum
    // nonzero.
    EXPECT_EQ(loaded.GetWaitStartCommand() + loaded.GetWaitLoadCommand() + loaded.GetWaitUnloadCommand(), 0);
    // The getter returns a pointer to three floats; copying them into a vector compares the values
    // and not the addresses.
    EXPECT_EQ(std::vector<float>(loaded.GetEntryPoint(), loaded.GetEntryPoint() + 3), (std::vector<float>{-5, 0, 0}));
    EXPECT_EQ(std::vector<float>(loaded.GetExitPoint(), loaded.GetExitPoint() + 3), (std::vector<float>{5, 0, 0}));
    EXPECT_EQ(std::vector<float>({loaded.GetHomeXPosn(), loaded.GetHomeZPosn(), loaded.GetHomeYPosn()}),
              (std::vector<float>{0, 0, 0}));

    // Version 3 reads the commands; version 4 the points.
    CGLHoistCrane with;
    // The crane takes ownership of its message, so an equal second one, kept, serves for
    // assembling the record.
    with.AddCommandMessage(Command("SEND_COMPLETION_COMMAND"));
    auto kept = Command("SEND_COMPLETION_COMMAND");
    const std::string v4 = AssembleRecord(with, 4, {}, {kept.get()});
    CGLHoistCrane four;
    CArchive in4(std::vector<uint8_t>(v4.begin(), v4.end()));
    four.Serialize(in4);
    // The record ends after the points, so a reader that went on to the home position here would
    // run past the data.
    EXPECT_TRUE(in4.IsAtEnd());
    EXPECT_EQ(four.GetCommandQueue().GetCount(), 1);
}

// Follows the stored defaults through three cranes: the first writes the missing keys, the second
// reads changed ones, the third ignores them because Control is held.
TEST_F(HoistCraneRecordTest, ANewCraneWritesItsDefaultsAndReadsThemBack) {
    // Without a file left from an earlier run, the values found below can only come from this
    // crane's constructor.
    std::remove(SettingsFile());
    ui.SetKeyHeld(UiKey::Control, false);
    CGLHoistCrane crane;
    const struct {
        const char* key;
        const char* value;
    } written[] = {
        {"Length", "10.000000"}, {"Height", "4.000000"}, {"Width", "6.000000"}, {"HomeXPosn", "0.000000"},
        {"Color_1_Red", "127"}, {"Color_1_Green", "63"}, {"Color_2_Green", "127"},
    };
    // The fallback text keeps a missing key apart from one stored with an empty value.
    for (const auto& w : written)
        EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Hoist Crane", w.key, "<none>"), CString(w.value)) << w.key;

    // Length is taken as it stands, 20.0, while the stored axis speed 60.0 arrives as 1.0, so that
    // value is converted on reading.
    fw::WriteProfileString(SettingsFile(), "Hoist Crane", "Length", "20.0");
    fw::WriteProfileString(SettingsFile(), "Hoist Crane", "CraneXAxisSpeed", "60.0");
    CGLHoistCrane next;
    EXPECT_FLOAT_EQ(next.GetLength(), 20.0f);
    EXPECT_FLOAT_EQ(next.GetCraneXAxisSpeed(), 1.0f);
    ui.SetKeyHeld(UiKey::Control, true);
    CGLHoistCrane plain;
    EXPECT_FLOAT_EQ(plain.GetLength(), 10.0f);
    // Removes the changed values, which a later crane built without Control would otherwise pick
    // up.
    std::remove(SettingsFile());
}

TEST_F(HoistCraneRecordTest, TheParameterListsNameTheCranesSettings) {
    CGLHoistCrane crane;
    CPtrList flat{10};
    crane.BuildParameterList(&flat);
    for (const char* name : {"Form", "PreviousSensorPosition", "CraneVerticalSpeed", "VAcceleration", "VSlowLength",
                             "VSlowTime", "CraneXAxisSpeed", "XAcceleration", "XSlowLength", "XSlowTime",
                             "CraneZAxisSpeed", "ZAcceleration", "ZSlowLength", "ZSlowTime", "HoistBase"})
        EXPECT_TRUE(FindParameter(&flat, name)) << name;
    // The dimensions are absent from the flat list; the grouped list below carries them as one
    // group.
    for (const char* name : {"Length", "Height", "Width"}) EXPECT_FALSE(FindParameter(&flat, name)) << name;
    DeleteParameterList(&flat);

    CPtrList grouped{10};
    crane.BuildGroupedParameterList(&grouped);
    for (const char* name : {"Dimention", "Color1", "Color2", "CraneSpeed", "HomePosition"})
        EXPECT_TRUE(FindParameter(&grouped, name)) << name;
    for (const char* name : {"Speed", "BarCode", "Form", "Color3"}) EXPECT_FALSE(FindParameter(&grouped, name)) << name;
    // The member list belongs to the grouped list, so it may be used only until that list is
    // deleted at the end of the test.
    CPtrList* home = GetGroupMembers(FindParameter(&grouped, "HomePosition"));
    ASSERT_TRUE(home);
    for (const char* name : {"X", "Z", "Y"}) EXPECT_TRUE(FindParameter(home, name)) << name;
    CPtrList* speed = GetGroupMembers(FindParameter(&grouped, "CraneSpeed"));
    ASSERT_TRUE(speed);
    for (const char* name : {"Vertical", "X_Axis"}) EXPECT_TRUE(FindParameter(speed, name)) << name;
    DeleteParameterList(&grouped);
}

TEST_F(HoistCraneRecordTest, TheAddRowPlacesACraneWhoseSheetHasTheAccelerationPage) {
    const AddDeviceRow* row = FindAddDeviceRow(33762);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    CGLElement* made = PlaceThroughAddCommand(doc, 33762);
    // The dynamic_cast gives null if the row places another kind of element, and the assertion
    // then stops the test before the pointer is used.
    auto* crane = dynamic_cast<CGLHoistCrane*>(made);
    ASSERT_TRUE(crane);
    EXPECT_EQ(crane->GetName(), CString("HOIST_CRANE_00001"));

    ASSERT_TRUE(crane->EditProperties());
    CGeneralDialog* sheet = crane->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("Hoist Crane parameters"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Hoist Crane"));
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    EXPECT_EQ(sheet->m_parameterPage.m_strCheckLabel[1], LoadUiString(12091));
    CAccelMotionDialog* page = FindAccelMotionPage(sheet);
    ASSERT_TRUE(page);
    // The indices form two sets six apart: 2, 4, 5 and 8, 10, 11, each with its own three labels.
    const struct {
        int field;
        UINT label;
    } fields[] = {{2, 11890}, {4, 11891}, {5, 11892}, {8, 11924}, {10, 11925}, {11, 11926}};
    for (const auto& f : fields) EXPECT_EQ(page->GetField(f.field).m_strLabel, LoadUiString(f.label)) << f.field;
    EXPECT_EQ(page->GetField(2).m_strUnit, CString("m/sec^2"));

    // Applying takes the page's values and gives the trolley the girder's motion.
    page->GetField(2).m_fValue = 0.9f;
    // Only field 2 was changed, yet both accelerations must read 0.9, as the page offers one value
    // for girder and trolley.
    crane->ApplyProperties();
    EXPECT_FLOAT_EQ(crane->GetXAcceleration(), 0.9f);
    EXPECT_FLOAT_EQ(crane->GetZAcceleration(), 0.9f);
    // A second call reuses the open sheet instead of building another; only DestroyProperties
    // clears the pointer.
    ASSERT_TRUE(crane->EditProperties());
    EXPECT_EQ(crane->GetPropertySheet(), sheet);
    crane->DestroyProperties();
    EXPECT_EQ(crane->GetPropertySheet(), nullptr);
}

TEST_F(HoistCraneRecordTest, TheContextMenuIsPopup170WithoutTheJobManagerLinks) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* before = SetContextMenuHost(&menus);
    CGLHoistCrane crane;
    crane.GetContextMenu(nullptr, 0, 0);
    // Restores the host before the first assertion. A failing ASSERT returns at once and would
    // leave the global host pointing at the local object menus.
    SetContextMenuHost(before);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    const std::vector<UINT>& ids = menus.PopupMenus().back().ids;
    // Comparing whole vectors checks the order of the entries too, and an extra entry fails the
    // test as well as a missing one.
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33000, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));
}

}  // namespace
