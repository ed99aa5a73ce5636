// The crane's settings as parameter lists: the flat list's keys after the element's entries, the
// grouped list's order, and the device-parameter file written and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/DeviceParameterXml.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {
// Returns the last n names in their order. n must not exceed the number of names, so the caller
// compares the sizes with a stopping assertion first.
std::vector<std::string> Tail(const std::vector<std::string>& names, size_t n) {
    return std::vector<std::string>(names.end() - std::ptrdiff_t(n), names.end());
}
}  // namespace

TEST(GLCraneParameters, TheFlatListAppendsTheCranesKeysAfterTheElementsEntries) {
    CGLCrane crane;
    CPtrList flat{10}, base{10};
    crane.BuildParameterList(&flat);
    // The qualified call runs the element's own version on the same crane. That gives the number
    // of entries before the crane's keys without writing it into the test, so new element entries
    // don't break it.
    crane.CGLElement::BuildParameterList(&base);
    const std::vector<std::string> expected = {
        "DoubleMode", "VerticalArmSpeed", "HorizontalArmSpeed", "CraneBaseLength", "CraneBaseHeight",
        "CraneBaseWidth", "CraneHeight", "CranePlatformLength", "CranePlatformHeight", "CranePlatformWidth",
        "RackCellLength", "RackCellHeight", "RackCellWidth", "RackSeperation", "CraneColumnDiameter",
        "Rack1stLevelHeight", "BankCount", "BayCount", "LevelCount", "GroupNo", "TrackMode", "VAcceleration",
        "VSlowTime", "VSlowLength", "HAcceleration", "HSlowTime", "HSlowLength", "JobArea", "CraneNo"};
    const auto names = ParameterNames(&flat);
    ASSERT_EQ(names.size(), size_t(base.GetCount()) + expected.size());
    EXPECT_EQ(Tail(names, expected.size()), expected);
    // The entries write straight through to the crane they are given. The text "2" under TrackMode
    // ends up as the arm mode.
    EXPECT_TRUE(FindParameter(&flat, "JobArea")->SetValueFromText(&crane, "A2", ""));
    EXPECT_EQ(crane.GetJobArea(), "A2");
    EXPECT_TRUE(FindParameter(&flat, "TrackMode")->SetValueFromText(&crane, "2", ""));
    EXPECT_EQ(crane.GetArmMode(), 2);
    // The list holds plain pointers and doesn't delete its entries when it goes out of scope, so
    // each list built here is emptied this way.
    DeleteParameterList(&flat);
    DeleteParameterList(&base);
}

TEST(GLCraneParameters, TheGroupedListPutsTheDimensionGroupsFirstAndTheCraneGroupsBesideTheCommonOnes) {
    CGLCrane crane;
    CPtrList grouped{10};
    crane.BuildGroupedParameterList(&grouped);
    const std::vector<std::string> expected = {
        "Dimention", "Dimention-CraneBase", "Dimention-CranePlatform", "Dimention-CraneArm", "Dimention-RackCell",
        "Position", "Rotate", "Color1", "Color2", "Color3", "Color4", "Color5", "ArmSpeed", "Power", "Lock",
        "Visible", "Form", "Form2", "Form3", "Layer", "Location", "PalletVisible", "Rack1Visible", "Rack2Visible"};
    EXPECT_EQ(ParameterNames(&grouped), expected);
    // The groups are entries of the outer list with a member list of their own, which is why the
    // names checked above don't show these members.
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&grouped, "Dimention"))),
              (std::vector<std::string>{"CraneHeight", "RackSeperation", "CraneColumnDiameter", "Rack1stLevelHeight"}));
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&grouped, "Dimention-CraneArm"))),
              (std::vector<std::string>{"Width", "Height", "Depth"}));
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&grouped, "Location"))),
              (std::vector<std::string>{"BankCount", "BayCount", "LevelCount"}));
    DeleteParameterList(&grouped);
}

TEST(GLCraneParameters, TheDeviceParameterFileRestoresTheSettingsAndAUniformLevelTable) {
    ScratchDir dir;
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres
    auto* crane = new CGLCrane;
    crane->SetDeviceNameEx("CRANE_00001", FALSE);
    doc.AddElement(crane, TRUE);
    // The values set before saving differ from the ones set afterwards, so a setting that the file
    // didn't restore would show as the later value.
    crane->SetCraneBaseLength(1.9f);
    crane->SetCraneArmDepth(0.25f);
    crane->SetColor5Green(0.75f);
    crane->SetForm3(1);
    crane->SetRack2Visible(0);
    crane->SetBayCount(12);
    crane->SetVerticalSpeed(1.25f);
    {
        // The writing object is gone before the reading starts; loading uses a new one and can
        // take the values from nowhere but the file.
        CDeviceParameterXml xml;
        CString error;
        ASSERT_TRUE(xml.SaveParametersTo("p.xml", doc.GetModelList(), &doc, error)) << error.c_str();
    }
    crane->SetCraneBaseLength(1.0f);
    crane->SetCraneArmDepth(0.5f);
    crane->SetColor5Green(0.1f);
    crane->SetForm3(0);
    crane->SetRack2Visible(1);
    crane->SetBayCount(3);
    crane->SetVerticalSpeed(0.7f);
    // Level heights aren't compared with saved ones. The table is made uneven here, with level 1
    // at 0.9, and loading must bring it back to the uniform height.
    crane->SetLevelHeightsEdited(1);
    CFloatArray heights;
    heights.Add(0.9f);
    crane->RebuildLevelTable(heights);
    // Makes sure that the uneven table really took effect, or the comparison after loading would
    // prove nothing.
    ASSERT_FLOAT_EQ(crane->GetLevelBase(1), 0.9f);
    CDeviceParameterXml xml;
    ASSERT_TRUE(xml.LoadParametersFrom("p.xml", doc.GetModelList()));
    crane->OnParametersLoaded();  // what the document's read command runs after the file
    EXPECT_FLOAT_EQ(crane->GetCraneBaseLength(), 1.9f);
    EXPECT_FLOAT_EQ(crane->GetCraneArmDepth(), 0.25f);
    EXPECT_FLOAT_EQ(crane->GetColor5Green(), 0.75f);
    EXPECT_EQ(crane->GetForm3(), 1);
    EXPECT_EQ(crane->GetRack2Visible(), 0);
    EXPECT_EQ(crane->GetBayCount(), 12);
    EXPECT_NEAR(crane->GetVerticalSpeed(), 1.25f, 1e-5);
    EXPECT_FLOAT_EQ(crane->GetLevelBase(1), crane->GetRack1stLevelHeight());
    // The length isn't set by the test; it has to follow the restored bay count of 12.
    EXPECT_FLOAT_EQ(crane->GetLength(), 12 * crane->GetRackCellLength());
    doc.OnCloseDocument();
}

namespace {
// A scratch folder whose settings file is "Vemo.ini" in it.
class CraneDefaultsTest : public ::testing::Test {
protected:
    // Remembers the path in use and then resets it, so that a path set by an earlier test has no
    // influence on where the settings file is found.
    CraneDefaultsTest() : scope(ui) {
        previous = GetDefaultParametersPath();
        ResetDefaultParametersPath();
    }
    // The path is shared by the whole program and outlives the fixture, so it is put back for the
    // tests that follow.
    ~CraneDefaultsTest() override { SetDefaultParametersPath(previous); }
    // The fallback text tells a missing key from one that is present with an empty value.
    CString Key(const char* key) { return fw::ReadProfileString(SettingsFile(), "Crane", key, "<none>"); }
    // The keys of section "Crane" in the order the file holds them.
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        bool inSection = false;
        std::string line;
        // The added line break makes the loop handle a last line that has none of its own.
        // Carriage returns are dropped, so both kinds of line ending read the same.
        for (char c : ReadBytes(SettingsFile()) + "\n") {
            if (c != '\n') {
                if (c != '\r') line += c;
                continue;
            }
            // Each line that opens a section switches the flag on or off; keys of other sections
            // are therefore left out.
            if (!line.empty() && line[0] == '[') inSection = line == "[Crane]";
            else if (inSection && line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
            line.clear();
        }
        return keys;
    }

    ScratchDir dir;
    // Has to stand before scope, which is built from it and must be destroyed first.
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    CString previous;
};
}  // namespace

// Follows the defaults through a full circle: building a crane fills the empty settings file, the
// document's command overwrites it from a selected crane, and a crane built afterwards starts from
// the new values.
TEST_F(CraneDefaultsTest, ANewCraneWritesTheBuiltInDefaultsAndTheMadeDefaultsInTheirEncodings) {
    {
        // Building the crane is enough to write the file; nothing is called on it.
        CGLCrane fresh;
    }
    // Speeds stand in the file multiplied by 60: the default 0.7 is written as 42.
    EXPECT_EQ(Key("CraneVerticalSpeed"), "42.000000");
    EXPECT_EQ(Key("BayCount"), "10");
    EXPECT_EQ(Key("Form_1"), "1");
    EXPECT_EQ(Key("Rack2Visible"), "TRUE");
    // Base and column yellow, platform a darker yellow, racks blue.
    const struct { const char* key; const char* text; } colours[] = {
        {"Color_1_Red", "178"}, {"Color_1_Green", "178"}, {"Color_1_Blue", "51"},
        {"Color_2_Red", "178"}, {"Color_2_Blue", "51"},   {"Color_3_Red", "127"},
        {"Color_3_Green", "127"}, {"Color_3_Blue", "25"}, {"Color_4_Red", "51"}, {"Color_4_Blue", "204"},
    };
    // Colour parts are written as whole numbers out of 255 with the fraction cut off, not rounded:
    // 0.7 * 255 = 178.5 gives 178, 0.5 gives 127 and 0.1 gives 25.
    for (const auto& c : colours) EXPECT_EQ(Key(c.key), c.text) << c.key;
    const std::vector<std::string> order = {
        "CraneVerticalSpeed", "CraneHorizontalSpeed", "CraneBaseLength", "CraneBaseHeight", "CraneBaseWidth",
        "CranePlatformLength", "CranePlatformHeight", "CranePlatformWidth", "RackCellLength", "RackCellHeight",
        "RackCellWidth", "RackSeperation", "CraneColumnDiameter", "Rack1stLevelHeight", "CraneArmWidth",
        "CraneArmHeight", "CraneArmDepth", "BayCount", "LevelCount", "Color_1_Red", "Color_1_Green", "Color_1_Blue",
        "Color_2_Red", "Color_2_Green", "Color_2_Blue", "Color_3_Red", "Color_3_Green", "Color_3_Blue",
        "Color_4_Red", "Color_4_Green", "Color_4_Blue", "Color_5_Red", "Color_5_Green", "Color_5_Blue", "Form_1",
        "Form_2", "Form_3", "PalletVisible", "Rack1Visible", "Rack2Visible"};
    EXPECT_EQ(Keys(), order);

    // The document's make-default command writes the selected crane's values.
    CKorvexDoc doc;
    auto* crane = new CGLCrane;
    crane->SetDeviceNameEx("CRANE_00001", FALSE);
    doc.AddElement(crane, TRUE);
    crane->SetVerticalSpeed(1.1f);
    crane->SetBayCount(12);
    crane->SetColor5(0.3f, 0.6f, 0.9f);
    crane->SetForm3(1);
    crane->SetRack2Visible(0);
    // The command takes its values from the selection, so the crane must be selected before it
    // runs.
    doc.SelectElement(crane);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Execute(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS));
    // The same encodings with other numbers: 1.1 * 60 = 66, 0.3 * 255 = 76.5 cut to 76, and 0.9 *
    // 255 = 229.5 cut to 229. A form is written one higher than its value, so form 1 stands as
    // "2".
    const struct { const char* key; const char* text; } written[] = {
        {"CraneVerticalSpeed", "66.000000"}, {"BayCount", "12"},  {"Color_5_Red", "76"}, {"Color_5_Green", "153"},
        {"Color_5_Blue", "229"},             {"Form_3", "2"},     {"Rack2Visible", "FALSE"},
    };
    for (const auto& w : written) EXPECT_EQ(Key(w.key), w.text) << w.key;
    // Writing again replaces values in place; the keys are neither moved nor doubled.
    EXPECT_EQ(Keys(), order);

    // A crane placed afterwards starts from them.
    CGLCrane next;
    // Reading undoes the encodings: "2" becomes form 1, "FALSE" becomes 0 and 66 / 60 gives 1.1.
    // The length is worked out from the bay count that was read.
    EXPECT_EQ(next.GetBayCount(), 12);
    EXPECT_EQ(next.GetForm3(), 1);
    EXPECT_EQ(next.GetRack2Visible(), 0);
    EXPECT_NEAR(next.GetVerticalSpeed(), 1.1f, 1e-6);
    EXPECT_FLOAT_EQ(next.GetLength(), 12 * next.GetRackCellLength());
}

// The file may hold some keys and lack others. A present key is read and keeps its text, so "30"
// gives 0.5 and isn't rewritten with decimals, while the missing ones are added with their
// defaults.
TEST_F(CraneDefaultsTest, PresentKeysAreAppliedMissingOnesWrittenAndCtrlLeavesTheFileAlone) {
    fw::WriteProfileString(SettingsFile(), "Crane", "CraneHorizontalSpeed", "30");
    CGLCrane crane;
    EXPECT_NEAR(crane.GetHorizontalSpeed(), 0.5f, 1e-6);
    EXPECT_EQ(Key("CraneHorizontalSpeed"), "30");
    EXPECT_EQ(Key("CraneVerticalSpeed"), "42.000000");
    EXPECT_EQ(Key("LevelCount"), "5");

    // Removed so that a file found after the next crane could only have been written by that
    // crane.
    std::filesystem::remove(SettingsFile());
    // The key must be held before the crane is built, because the settings are handled during
    // construction. The crane then keeps its built-in values and no file appears.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLCrane held;
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    EXPECT_FLOAT_EQ(held.GetHorizontalSpeed(), 0.7f);
    const float colours[][3] = {{held.GetColor1Red(), held.GetColor1Green(), held.GetColor1Blue()},
                                {held.GetColor2Red(), held.GetColor2Green(), held.GetColor2Blue()},
                                {held.GetColor3Red(), held.GetColor3Green(), held.GetColor3Blue()}};
    // The built-in colours as fractions, before the conversion to whole numbers that the file
    // holds.
    const float expected[][3] = {{0.7f, 0.7f, 0.2f}, {0.7f, 0.7f, 0.2f}, {0.5f, 0.5f, 0.1f}};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(colours[c][i], expected[c][i]) << "colour " << c + 1;
    EXPECT_FLOAT_EQ(held.GetColor4Blue(), 0.8f);
}
