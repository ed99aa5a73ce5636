// How the input and output sections are configured: their property sheets run without a window,
// their per-type defaults in the settings file, their parameter entries, their context menus and
// the name a copy is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/InstanceCounters.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "fw/ProfileFile.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Binary mode keeps the line ends as stored, so two readings can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fallback text tells a key that was never written from one stored with an empty value.
CString Key(const char* section, const char* key) {
    return fw::ReadProfileString(SettingsFile(), section, key, "<none>");
}

// The names of a parameter list, in order.
std::vector<CString> Names(const CPtrList& list) {
    std::vector<CString> names;
    // The list holds untyped pointers, so the cast is right only for lists filled with parameter
    // entries. The names are copied out and stay usable after DeleteParameterList.
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
    return names;
}

class InOutSectionSheetTest : public InOutSectionFixture {
protected:
    void SetUp() override {
        InOutSectionFixture::SetUp();
        doc.SetUnitCodes(2, 0, 0);  // m, s, m/min
    }
    // The constructor itself reads the type's stored defaults and writes missing ones, so a test
    // must put its own settings in the file before calling this.
    CGLInputSection* NewInput(CGLElement* parent = nullptr) {
        return Add(new CGLInputSection(0.0f, 0.0f, 0.0f, "INPUT_00001", 1, &doc, parent), "INPUT_00001");
    }
    CGLOutputSection* NewOutput(CGLElement* parent = nullptr) {
        return Add(new CGLOutputSection(0.0f, 0.0f, 0.0f, "OUTPUT_00001", 2, &doc, parent), "OUTPUT_00001");
    }

    // The host is declared before the scope that refers to it, so it is built first and destroyed
    // last.
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
};

}  // namespace

TEST_F(InOutSectionSheetTest, ANewSectionWritesItsDefaultsUnderItsTypeInOrder) {
    NewInput();
    NewOutput();
    struct Row {
        const char* key;
        const char* input;
        const char* output;
    } const rows[] = {
        {"DoubleMode", "FALSE", "<none>"}, {"Length", "1.300000", "1.300000"}, {"Height", "0.300000", "0.300000"},
        {"Width", "1.200000", "1.200000"}, {"BarLength", "4.000000", "4.000000"},
        {"BarDiameter", "0.100000", "0.100000"}, {"Color_1_Red", "153", "204"}, {"Color_1_Green", "204", "153"},
        {"Color_1_Blue", "127", "76"}, {"Color_2_Red", "102", "102"}, {"Color_2_Green", "102", "102"},
        {"Color_2_Blue", "229", "229"}, {"Form_1", "1", "1"}, {"Form_2", "1", "1"}, {"Arrow", "TRUE", "TRUE"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Key("InputSection", r.key), CString(r.input)) << r.key;
        EXPECT_EQ(Key("OutputSection", r.key), CString(r.output)) << r.key;
    }
    const std::string text = ReadText(SettingsFile());
    const size_t input = text.find("[InputSection]");
    ASSERT_NE(input, std::string::npos);
    // The values were checked above, so this loop is about order alone. Each search starts where
    // the preceding key was found, beginning at the section's header.
    size_t at = input;
    for (const Row& r : rows) {
        const size_t next = text.find(std::string(r.key) + "=", at);
        EXPECT_GT(next, at) << r.key;
        at = next;
    }
}

TEST_F(InOutSectionSheetTest, StoredDefaultsAreReadAndCtrlKeepsTheBuiltInOnes) {
    // Forms are counted from 1 in the file and from 0 in the element: a stored 3 reads back as
    // form 2, and the default "1" is form 0. Form_2 follows the same rule for the output section's
    // GetConveyerKind.
    fw::WriteProfileString(SettingsFile(), "InputSection", "Form_1", "3");
    fw::WriteProfileString(SettingsFile(), "InputSection", "DoubleMode", "TRUE");
    fw::WriteProfileString(SettingsFile(), "InputSection", "Length", "2.5");
    fw::WriteProfileString(SettingsFile(), "OutputSection", "Height", "0.45");
    fw::WriteProfileString(SettingsFile(), "OutputSection", "Form_2", "3");
    CGLInputSection* in = NewInput();
    EXPECT_EQ(in->GetForm(), 2);
    EXPECT_EQ(in->GetTrackMember(), 1);
    EXPECT_FLOAT_EQ(in->GetLength(), 2.5f);
    CGLOutputSection* out = NewOutput();
    EXPECT_FLOAT_EQ(out->GetSectionHeight(), 0.45f);
    EXPECT_EQ(out->GetConveyerKind(), 2);

    // With a lift the output section's height includes the lift's travel; "Height" stores the
    // section's own, so writing and reading it back changes nothing.
    out->SetAction(1);
    // SyncDefaultParameters(1) writes the element's values to the file and
    // SyncDefaultParameters(0) reads them back. With the lift's travel of 0.5 the full height is
    // 0.45 + 0.5 = 0.95. Storing that sum would add the travel again at each round trip.
    out->SyncDefaultParameters(1);
    EXPECT_EQ(Key("OutputSection", "Height"), CString("0.450000"));
    out->SyncDefaultParameters(0);
    EXPECT_FLOAT_EQ(out->GetSectionHeight(), 0.45f);
    EXPECT_FLOAT_EQ(out->GetHeight(), 0.95f);
    // A colour component is written as a whole number, cut at the point.
    out->SetColor1(0.75f, 0.6f, 0.3f);
    out->SyncDefaultParameters(1);
    EXPECT_EQ(Key("OutputSection", "Color_1_Red"), CString("191"));

    // With Control held the constructor neither reads nor writes the file. Form_1 is still stored
    // as 3, yet the new section has form 0 and length 1.3, and the text stays the same to the
    // byte.
    ui.SetKeyHeld(UiKey::Control, true);
    const std::string before = ReadText(SettingsFile());
    CGLInputSection held(0.0f, 0.0f, 0.0f, "INPUT_00009", 9, &doc, nullptr);
    EXPECT_EQ(held.GetForm(), 0);
    EXPECT_FLOAT_EQ(held.GetLength(), 1.3f);
    EXPECT_EQ(ReadText(SettingsFile()), before);
}

// The sheet's fields are addressed by index, so the numbers here tie the test to the row order of
// the pages. A row inserted before one of them moves the meaning of the later indices.
TEST_F(InOutSectionSheetTest, TheSheetShowsTheSectionsRowsAndConfirmingTurnsMovesAndPlacesTheMechanism) {
    CGLInputSection* in = NewInput();
    in->SetDefDestination("D1");
    in->SetNextDestination("N1");
    ASSERT_EQ(in->EditProperties(), 1);
    CGeneralDialog* sheet = in->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Straight InputSection");
    EXPECT_TRUE(sheet->m_generalPage.m_bDoubleModeShown);
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], "电动平板车轨道长度");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[6], "Lift Up 时的高度");
    EXPECT_FALSE(sheet->m_parameterPage.m_bParamShown[11]);
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], "动画");
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    // A second call while the sheet exists returns the same sheet instead of building another.
    EXPECT_EQ(in->EditProperties(), 1);
    EXPECT_EQ(in->GetPropertySheet(), sheet);

    // Anticlockwise at the entry, the car instead of no action, process time 3 s.
    sheet->m_parameterPage.m_nSelect[1] = 2;
    sheet->m_parameterPage.m_nSelect[3] = 2;
    sheet->m_parameterPage.m_fParam[5] = 3.0f;
    // The position is taken before OK because confirming moves the section. Going from action 0 to
    // 2 adds half the rail's overhang, (4.0 - 1.3) / 2 = 1.35.
    const float z = in->GetZ();
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_EQ(in->GetInputRotateFrom(), 2);
    EXPECT_FLOAT_EQ(in->GetInputRotation(), 90.0f);
    EXPECT_EQ(in->GetAction(), 2);
    EXPECT_FLOAT_EQ(in->GetProcessTime(), 3.0f);
    EXPECT_NEAR(in->GetZ(), z + 1.35f, 1e-5f);
    EXPECT_EQ(in->GetPhaseId(), CGLInputSection::kIdle);
    // The destinations the sheet does not show keep their values.
    EXPECT_EQ(in->GetDefDestination(), "D1");
    EXPECT_EQ(in->GetNextDestination(), "N1");
    // The old sheet pointer must not be used after this call. It is assigned afresh once the
    // output section has opened its own sheet.
    in->DestroyProperties();

    CGLOutputSection* out = NewOutput();
    out->SetNextDestination("N2");
    ASSERT_EQ(out->EditProperties(), 1);
    sheet = out->GetPropertySheet();
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Straight OutputSection");
    EXPECT_FALSE(sheet->m_generalPage.m_bDoubleModeShown);
    // Row 11 is shown for the output section but hidden for the input section, which is why only
    // here can the sheet change the next destination.
    EXPECT_TRUE(sheet->m_parameterPage.m_bParamShown[11]);
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[11], "N2");
    sheet->m_parameterPage.m_strParam[11] = "N3";
    sheet->m_parameterPage.m_nSelect[1] = 1;
    sheet->m_parameterPage.m_nSelect[3] = 1;
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_EQ(out->GetNextDestination(), "N3");
    EXPECT_FLOAT_EQ(out->GetInputRotation(), -90.0f);
    // Choosing the lift also resets the mechanism: the phase becomes the lift's idle one and the
    // carriage stands at 0.5, the travel that is added to the section's height.
    EXPECT_EQ(out->GetPhaseId(), CGLOutputSection::kLiftIdle);
    EXPECT_FLOAT_EQ(out->GetCarriagePosition(), 0.5f);
    out->DestroyProperties();
}

TEST_F(InOutSectionSheetTest, TheParameterEntriesOfBothSections) {
    // Both sections get a named parent so that ParentDeviceName has a value to report further
    // down.
    auto* station = Add(new WaitingCarrier, "STATION_1");
    CGLInputSection* in = NewInput(station);
    CGLOutputSection* out = NewOutput(station);
    struct Case {
        CGLElement* section;
        std::vector<CString> present, absent;
    } const cases[] = {
        {in,
         {"ParentDeviceName", "DoubleMode", "ProcessTimeLength", "DefDestination", "EmptyDestination",
          "NextDestination", "InputRotateFrom", "EnhancementForm", "Arrow", "InputAction", "Speed"},
         {"Color3R"}},
        {out,
         {"ParentDeviceName", "ProcessTimeLength", "NextDestination", "InputRotateFrom", "Arrow"},
         {"DoubleMode", "DefDestination", "EnhancementForm", "InputAction", "Color3R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section->GetName().c_str());
        CPtrList flat;
        c.section->BuildParameterList(&flat);
        const std::vector<CString> names = Names(flat);
        // The section's own entries follow the common ones in this order.
        auto first = std::find(names.begin(), names.end(), c.present.front());
        ASSERT_NE(first, names.end());
        // The comparison runs to the end of the list, so an entry added after the section's own
        // ones fails here too, as does a change of order.
        EXPECT_EQ(std::vector<CString>(first, names.end()), c.present);
        for (const CString& name : c.absent) EXPECT_EQ(FindParameter(&flat, name), nullptr) << name.c_str();
        // The list holds plain pointers, and this call frees the entries along with it.
        DeleteParameterList(&flat);
    }

    CMessageValue value;
    in->SetDefDestination("D7");
    EXPECT_EQ(in->GetValueByName("DefDestination", value), 1);
    EXPECT_EQ(value.GetText(), "D7");
    EXPECT_EQ(in->GetValueByName("ParentDeviceName", value), 1);
    EXPECT_EQ(value.GetText(), "STATION_1");

    for (CGLElement* section : {static_cast<CGLElement*>(in), static_cast<CGLElement*>(out)}) {
        const bool input = section == in;
        CPtrList grouped;
        section->BuildGroupedParameterList(&grouped);
        const std::vector<CString> names = Names(grouped);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "Dimention");
        EXPECT_EQ(Names(*GetGroupMembers(FindParameter(&grouped, "Dimention"))),
                  (std::vector<CString>{"Length", "Height", "Width", "BarLength", "BarDiameter"}));
        auto form = std::find(names.begin(), names.end(), CString("Form"));
        ASSERT_NE(form, names.end());
        // This check has to come before the next line, which reads the entry after "Form" and
        // would otherwise run past the end of the vector.
        ASSERT_NE(form + 1, names.end());
        EXPECT_EQ(*(form + 1), "Form2");
        for (const char* gone : {"Color3", "Speed", "BarCode", "Layer"})
            EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
        EXPECT_NE(FindParameter(&grouped, "Arrow"), nullptr);
        // Both sides are truth values: the entry must be present for the input section and absent
        // for the output section.
        EXPECT_EQ(FindParameter(&grouped, "DoubleMode") != nullptr, input);
        DeleteParameterList(&grouped);
    }
}

TEST_F(InOutSectionSheetTest, ContextMenusAndTheNameOfACopy) {
    CHeadlessContextMenuHost menus;
    // The menu host is a global setting. The former one is put back before the first ASSERT,
    // because a failing ASSERT leaves the test at once and would leave the global pointing at the
    // destroyed local host.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CGLInputSection* in = NewInput();
    CGLOutputSection* out = NewOutput();
    in->GetContextMenu(nullptr, 0, 0);
    out->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_EQ(menus.PopupMenus()[0].title, "input(15)");
    EXPECT_EQ(menus.PopupMenus()[1].title, "output");
    for (const auto& shown : menus.PopupMenus()) {
        EXPECT_NE(std::find(shown.ids.begin(), shown.ids.end(), 32778u), shown.ids.end());  // properties
        EXPECT_NE(std::find(shown.ids.begin(), shown.ids.end(), 32777u), shown.ids.end());  // delete
    }

    // After the reset one number is used up, so the copy takes 2. Its name and element number both
    // come from this counter, not from the original "INPUT_00001".
    ResetElementInstanceCounter();
    NextElementInstanceCount();
    CGLElement* copy = in->CreateInstance();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "INPUT_SECTION_00002");
    EXPECT_EQ(copy->GetElementNumber(), 2);
    EXPECT_EQ(copy->GetDocument(), nullptr);
    EXPECT_EQ(copy->GetParent(), nullptr);
    // The copy belongs to no document and no parent, so the test has to delete it.
    delete copy;
}
