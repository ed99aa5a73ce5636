// The chute terminal as a planner sets it up: the type's defaults in a new settings file, its
// sheet "piece sorter parameters" and what applying it does with the held items, its two parameter
// lists and its pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ParameterNames.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/PlacementStagger.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/ui/ContextMenuHost.h"
#include "propsheet/GeneralDialog.h"
#include "KVTSorterTestSupport.h"

namespace {

// The terminal stands in the document and the worker fixture supplies the loads. Tests that build
// a terminal of their own do so to control the settings file or the Ctrl key at construction.
class TerminalSheetTest : public WorkerRunFixture {
protected:
    void SetUp() override {
        WorkerRunFixture::SetUp();
        terminal = new CGLKVTTerminal(0.0f, 0.0f, 0.0f, "KVT_TERMINAL_00001", ++number, &doc);
        doc.AddElement(terminal, TRUE);
    }
    // The text serves as both name and barcode. A refused load is recorded as a failure but the
    // carton is still returned, so the calling test goes on.
    CGLBoxOfCarton* Item(const char* barcode) {
        auto* carton = AddLoad<CGLBoxOfCarton>(barcode, barcode);
        carton->SetDimensions(0.2f, 0.2f, 0.1f);
        EXPECT_TRUE(terminal->AcceptLoad(carton));
        return carton;
    }

    CGLKVTTerminal* terminal = nullptr;
};

// Placing through the add command must create the file, so the check beforehand rules out a
// section left by something else.
TEST_F(TerminalSheetTest, TheFirstTerminalWritesItsSectionIntoANewSettingsFile) {
    const std::string ini = scratch.file("Vemo.ini");
    ASSERT_FALSE(std::filesystem::exists(ini));
    CGLElement* placed = PlaceWithSettingsFile(doc, ui, host, ini, 33281);
    ASSERT_NE(dynamic_cast<CGLKVTTerminal*>(placed), nullptr);
    // Colours are stored as whole numbers from 0 to 255 with the fraction cut off: 0.9 gives 229.5
    // and is written as 229, 0.7 gives 178. The form is stored one higher than its index, so form
    // 0 appears as Form_1=1.
    const std::vector<std::string> section = {
        "[Sorter Terminal]",      "Length=1.000000",        "Height=0.100000",       "Width=1.000000",
        "FrameLength=0.800000",   "FrameHeight=0.200000",   "FrameWidth=0.800000",   "FrameThickness=0.010000",
        "StopperHeight=0.500000", "StopperThickness=0.010000", "Color_1_Red=229",    "Color_1_Green=153",
        "Color_1_Blue=127",       "Color_2_Red=0",          "Color_2_Green=178",     "Color_2_Blue=25",
        "Color_3_Red=127",        "Color_3_Green=153",      "Color_3_Blue=153",      "Color_4_Red=204",
        "Color_4_Green=0",        "Color_4_Blue=0",         "Form_1=1",              "AutoDrop=FALSE",
        "StopperUp=FALSE"};
    // The expected list sets how many lines are read, so a missing key or a changed order fails
    // here, while lines after the section go unnoticed.
    EXPECT_EQ(SectionLines(ini, section[0], section.size()), section);
}

TEST_F(TerminalSheetTest, StoredDefaultsShapeTheNextTerminal) {
    const std::string ini = scratch.file("Vemo.ini");
    {
        // The inner block closes the stream, which puts the text on disk before the constructor
        // below reads it.
        std::ofstream out(ini, std::ios::binary);
        out << "[Sorter Terminal]\r\nLength=1.500000\r\nFrameLength=0.600000\r\nColor_4_Blue=255\r\n"
               "Form_1=4\r\nAutoDrop=TRUE\r\n";
    }
    // Both terminals are built while the path points at the scratch file, so the Ctrl key is the
    // sole reason for their different values. The path is given back before the checks.
    const CString previous = GetDefaultParametersPath();
    SetDefaultParametersPath(CString(ini.c_str()));
    ui.SetKeyHeld(UiKey::Control, false);
    CGLKVTTerminal t(0.0f, 0.0f, 0.0f, "KVT_TERMINAL_00009", 9, nullptr);
    // Ctrl held: the stored defaults are not read.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLKVTTerminal plain(0.0f, 0.0f, 0.0f, "KVT_TERMINAL_00010", 10, nullptr);
    SetDefaultParametersPath(previous);
    EXPECT_FLOAT_EQ(t.m_fTableLength, 1.5f);
    // The inherited length belongs to the frame and the table keeps its own member, so Length and
    // FrameLength must arrive in different places.
    EXPECT_FLOAT_EQ(t.GetLength(), 0.6f);
    EXPECT_FLOAT_EQ(t.m_fFullColor[2], 1.0f);
    // The stored 4 becomes form 3, the reverse of the shift by one used in writing.
    EXPECT_EQ(t.GetForm(), 3);
    EXPECT_EQ(t.m_bAutoDrop, 1);
    EXPECT_FLOAT_EQ(plain.m_fTableLength, 1.0f);
    EXPECT_EQ(plain.GetForm(), 0);
}

// Applying the sheet must tell changes that affect the placing of items from those that do not.
// Restarting the placement for a mere colour change would move items that are already lying in the
// chute.
TEST_F(TerminalSheetTest, TheSheetKeepsTheItemsUnlessTheFrameChanges) {
    CGLBoxOfCarton* a = Item("A");
    CGLBoxOfCarton* b = Item("B");
    ASSERT_EQ(terminal->EditProperties(), 1);
    CGeneralDialog* sheet = terminal->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "piece sorter parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "货物分类器滑梯口");
    EXPECT_EQ(terminal->EditProperties(), 1);  // open: brought forward, not made again
    EXPECT_EQ(terminal->GetPropertySheet(), sheet);
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label is in the string table
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], "框架长度");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], "满载判定");

    // Only the chute number, the full judgement and colour 4: the items stay where they are, and
    // the next one does not land on one of them.
    b->SetPosition(9.0f, 0.0f, 9.0f);
    sheet->m_parameterPage.m_strParam[10] = "09";
    sheet->m_parameterPage.m_nSelect[3] = 2;
    // Colour 4 becomes pure blue, which differs from the default red in the channel checked below.
    for (int c = 0; c < 3; ++c) sheet->m_colorFormPage.m_fColor[4][c] = c == 2 ? 1.0f : 0.0f;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(terminal->GetChuteNo(), "09");
    EXPECT_EQ(terminal->m_nFullCheck, CGLKVTTerminal::kFullByArea);
    EXPECT_FLOAT_EQ(terminal->m_fFullColor[2], 1.0f);
    EXPECT_FLOAT_EQ(b->GetX(), 9.0f);
    // A still lies in the first place. Had the apply restarted the placement without moving the
    // items, C would have been put exactly on A.
    CGLBoxOfCarton* c = Item("C");
    EXPECT_FALSE(a->GetX() == c->GetX() && a->GetZ() == c->GetZ());

    // The frame length: every item is placed anew.
    sheet->m_dimensionPage.m_fDimension[4] = terminal->GetLength() * 1000.0f + 200.0f;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(terminal->GetLength(), 1.0f);
    EXPECT_NE(b->GetX(), 9.0f);
    // Closing the sheet makes the terminal give up its pointer, so a later edit can open a new
    // one.
    EXPECT_TRUE(sheet->PressOK());
    EXPECT_EQ(terminal->GetPropertySheet(), nullptr);
}

// The flat list ends with the terminal's own nine entries. The grouped list sorts the same kind of
// values under headings, where a name such as Length may occur once in each group.
TEST_F(TerminalSheetTest, TheTwoParameterListsNameTheTerminalsOwnValues) {
    CPtrList flat, tree;
    terminal->BuildParameterList(&flat);
    const std::vector<std::string> names = ParameterNames(&flat);
    ASSERT_GE(names.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 9, names.end()),
              (std::vector<std::string>{"FrameLength", "FrameHeight", "FrameWidth", "FrameThickness", "StopperHeight",
                                        "StopperThickness", "StopperUp", "ShootNo", "AutoDrop"}));
    // The element's "Length" and "Width" entries are the table's.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Length"), 1);
    terminal->m_fTableLength = 1.25f;
    // An entry still bound to the inherited length would show the frame's 800 here instead of
    // 1250.
    EXPECT_EQ(FindParameter(&flat, "Length")->GetValueText(terminal, 0), "1250");  // millimetres
    terminal->BuildGroupedParameterList(&tree);
    const std::vector<std::string> groups = ParameterNames(&tree);
    ASSERT_GE(groups.size(), 4u);
    EXPECT_EQ(groups.front(), "Dimention");
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "Dimention"), 1);
    for (const char* gone : {"Speed", "BarCode"}) EXPECT_EQ(std::count(groups.begin(), groups.end(), gone), 0);
    // A missing name gives the size of the list. Comparing the later name of a pair with that size
    // therefore proves that it is present, and the earlier one with it.
    const auto position = [&](const char* name) { return std::find(groups.begin(), groups.end(), name) - groups.begin(); };
    EXPECT_LT(position("Color4"), position("Color3"));
    EXPECT_LT(position("Color3"), std::ptrdiff_t(groups.size()));
    EXPECT_LT(position("Dimention-Frame"), position("Dimention-Stopper"));
    EXPECT_LT(position("Dimention-Stopper"), std::ptrdiff_t(groups.size()));
    EXPECT_EQ(std::vector<std::string>(groups.end() - 2, groups.end()), (std::vector<std::string>{"AutoDrop", "StopperUp"}));
    // The members are read through their group, since a search for Length alone could not tell the
    // table's entry from the frame's.
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&tree, "Dimention"))),
              (std::vector<std::string>{"Length", "Height", "Width"}));
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&tree, "Dimention-Frame"))),
              (std::vector<std::string>{"Length", "Height", "Width", "Thickness"}));
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&tree, "Color4"))), (std::vector<std::string>{"R", "G", "B"}));
    // The values go to the right members.
    CGLElementParamProperty* shoot = FindParameter(&flat, "ShootNo");
    ASSERT_NE(shoot, nullptr);
    terminal->SetChuteNo("12");
    EXPECT_EQ(shoot->GetValueText(terminal, 0), "12");
    // Writing through the entry must reach the same member that the getter reads, so both
    // directions of the binding are covered.
    shoot->SetValueFromText(terminal, "14", "");
    EXPECT_EQ(terminal->GetChuteNo(), "14");
    for (CPtrList* list : {&flat, &tree}) DeleteParameterList(list);
}

TEST_F(TerminalSheetTest, ThePopUpOffersTheTerminalsConnectionsWithoutTheJobManagerItems) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    terminal->GetContextMenu(nullptr, 0, 0);
    // The previous host goes back before the first ASSERT, which may leave the test early while
    // the menu host is a local object about to be destroyed.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus().back().ids,
              (std::vector<UINT>{32782, 33264, 33136, 33000, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));
}

} // namespace
