// The compact sorter's tray and output dialogs, opened by the document's commands: what they show,
// what they hand the sorter, and what they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/SorterOutputDlg.h"
#include "devices/conveyors/sorters/SorterTrayDlg.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

using T = CSorterTrayDlg;
using O = CSorterOutputDlg;

// A sorter piece that notes what its generation operations were asked; the shape code stands for
// the curved and vertical pieces.
class NotingSorter : public CGLCompactSorter {
public:
    // The arguments of one GenerateTrays call, in parameter order, because the recording fills the
    // struct by position.
    struct Trays {
        BOOL align;
        CGLCompactSorter* origin;
        float start, pitch, width, length;
    };
    // The arguments of one BuildOutputs call, also filled by position. Offset, gap and angle are
    // narrowed to float, so checks on them compare with float values or within a tolerance.
    struct Outputs {
        BOOL side1, side2;
        float offset, gap;
        double size, depth;
        float angle;
        BOOL group;
        int count, groupSize;
    };
    std::vector<Trays> trays;
    std::vector<Outputs> outputs;
    // 0 lets both dialogs open; a test sets 2 to have the output dialog refused.
    int shape = 0;
    // What BuildOutputs returns; 0 makes the dialog report a failed generation.
    int outputAnswer = 1;

    int GetShapeCode() override { return shape; }
    int GenerateTrays(int align, CGLCompactSorter* origin, float start, float pitch, float width,
                      float length) override {
        // Recorded first and then passed on, so the base class still does its work on the sorter
        // with the same arguments.
        trays.push_back({align, origin, start, pitch, width, length});
        return CGLCompactSorter::GenerateTrays(align, origin, start, pitch, width, length);
    }
    // Unlike GenerateTrays this does not call the base class: it records the request and returns
    // the prepared answer, so a test can pick success or failure at will.
    int BuildOutputs(int side1, int side2, double offset, double gap, double size, double depth, double angle,
                     int group, int count, int groupSize) override {
        outputs.push_back({side1, side2, float(offset), float(gap), size, depth, float(angle), group, count, groupSize});
        return outputAnswer;
    }
};

class SorterDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With these codes a length of 0.332 m shows as 332 and a speed of 1 m/s as 60, which is
        // where the numbers in the tests come from.
        doc.SetUnitCodes(0, 0, 0);  // mm, seconds, m/min
        sorter = new NotingSorter;
        // The track is 10 m long, the length the pitch is spread over unless a test changes it.
        sorter->SetLength(10.0f);
        doc.AddElement(sorter, TRUE);
        doc.AddDocumentCommands(commands);
    }
    // Closes the document while the command table and the UI host, which are fixture members,
    // still exist.
    void TearDown() override { doc.OnCloseDocument(); }

    // Runs a document command with one scripted dialog; whether the dialog opened.
    bool Run(UINT id, CHeadlessUiHost::DialogScript script) {
        bool opened = false;
        // The script is queued before the command runs, because the dialog is modal and has to be
        // answered inside Execute. If the command refuses to open one, opened stays false.
        ui.ScriptModal([&](CDialog& d) {
            opened = true;
            script(d);
        });
        commands.Execute(id);
        return opened;
    }
    // Runs a document command unscripted; whether a dialog opened.
    bool OpensDialog(UINT id) {
        // The log keeps growing during a test, so a dialog is detected by comparing the count
        // before and after the command, not by finding a line.
        const auto modals = [this] {
            size_t n = 0;
            // Find returning 0 means the line starts with the prefix; a match further along does
            // not count.
            for (const CString& line : ui.Log()) n += line.Find("Modal ") == 0 ? 1 : 0;
            return n;
        };
        const size_t before = modals();
        commands.Execute(id);
        return modals() > before;
    }
    void SelectOnly(CGLElement* e) {
        // SelectElement adds to the selection, so it has to be cleared first or the commands would
        // see two elements.
        doc.ClearSelection();
        doc.SelectElement(e);
    }
    // A running total for the whole test; callers take the count beforehand and compare the
    // difference.
    size_t Boxes() const { return ui.MessageBoxes().size(); }
    // Needs at least one message box, as back() on an empty list is undefined; callers assert the
    // count first.
    CString LastBox() const { return ui.MessageBoxes().back().text; }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Members are built in this order and destroyed in reverse, so the UI host exists before the
    // scope that uses it and outlives the document and the commands.
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    CCommandTable commands;
    NotingSorter* sorter = nullptr;
};

TEST_F(SorterDialogTest, TrayDialogOpensWithA4TheSortersSideAndSpeedsInDisplayUnits) {
    SelectOnly(sorter);
    // Speeds are held in m/s, so 1.0 and 0.5 must show as 60 and 30 m/min.
    sorter->SetSpeed(1.0f);
    sorter->SetPuttingSpeed(0.5);
    ASSERT_TRUE(Run(CKorvexDoc::ID_GENERATE_TRAYS, [&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), UINT(T::IDD));
        // The first three radio buttons stand for sides -1, 0 and 1 in that order, so side 0
        // checks the second one.
        EXPECT_EQ(d.GetCheckedRadioButton(T::IDC_MODE, T::IDC_MODE + 3), UINT(T::IDC_MODE + 1));  // side 0
        EXPECT_EQ(d.GetDlgItemText(T::IDC_TRAY_WIDTH), "332");
        EXPECT_EQ(d.GetDlgItemText(T::IDC_TRAY_LENGTH), "192");
        // No pitch is chosen at the start, although the list below offers three.
        EXPECT_EQ(d.GetDlgItemText(T::IDC_PITCH), "0");
        EXPECT_EQ(d.GetDlgItemText(T::IDC_UNIT1), "mm");
        EXPECT_EQ(d.GetDlgItemText(T::IDC_UNIT2), "mm");
        EXPECT_EQ(d.GetDlgItemText(T::IDC_SPEED), "60");  // m/min
        EXPECT_EQ(d.GetDlgItemText(T::IDC_SECOND_SPEED), "30");
        ASSERT_EQ(d.GetItemCount(T::IDC_TRAY_SIZES), 2);
        EXPECT_EQ(d.GetItemText(T::IDC_TRAY_SIZES, 0), "A4 Size (W332xL192) [mm]");
        EXPECT_EQ(d.GetItemText(T::IDC_TRAY_SIZES, 1), "A3 Size (W432xL292) [mm]");
        ASSERT_EQ(d.GetItemCount(T::IDC_PITCHES), 3);
        const char* texts[3] = {"320 [mm]", "420 [mm]", "640 [mm]"};
        const int data[3] = {320, 420, 640};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.GetItemText(T::IDC_PITCHES, i), texts[i]);
            // The item data repeats the pitch as a whole number of millimetres.
            EXPECT_EQ(d.GetItemData(T::IDC_PITCHES, i), data[i]);
        }
        // Choosing A3, then back to A4; choosing a pitch shows it in the display unit.
        d.UserSelect(T::IDC_TRAY_SIZES, 1);
        EXPECT_EQ(d.GetDlgItemText(T::IDC_TRAY_WIDTH), "432");
        EXPECT_EQ(d.GetDlgItemText(T::IDC_TRAY_LENGTH), "292");
        // A4 was already showing at the start, so the test goes through A3 to prove that choosing
        // A4 writes the fields.
        d.UserSelect(T::IDC_TRAY_SIZES, 0);
        EXPECT_EQ(d.GetDlgItemText(T::IDC_TRAY_WIDTH), "332");
        d.UserSelect(T::IDC_PITCHES, 1);
        EXPECT_EQ(d.GetDlgItemText(T::IDC_PITCH), "420");
        d.UserClick(IDCANCEL);
    }));
    // Opening, choosing and cancelling must not generate anything.
    EXPECT_TRUE(sorter->trays.empty());
}

TEST_F(SorterDialogTest, GenerateSpreadsThePitchEvenlyOverTheTrackAndSetsSideAndSpeeds) {
    SelectOnly(sorter);
    struct Case {
        int mode;            // radio choice
        BOOL align;          // what the generation is asked
        int sideAfter;       // the sorter's tray side afterwards
    };
    // Modes 0 and 2 ask for aligned trays and set the side to mode minus 1, giving -1 and 1. Mode
    // 3 asks for no alignment and ends with side 0.
    for (const Case& c : {Case{0, TRUE, -1}, Case{2, TRUE, 1}, Case{3, FALSE, 0}}) {
        SCOPED_TRACE(c.mode);
        // Puts the side back so that the result of the previous case cannot pass for this one's.
        sorter->SetAttachSide(0);
        sorter->trays.clear();
        ASSERT_TRUE(Run(CKorvexDoc::ID_GENERATE_TRAYS, [&](CDialog& d) {
            d.UserSelect(T::IDC_PITCHES, 0);  // "320 [mm]"
            d.UserClick(T::IDC_MODE + UINT(c.mode));
            d.UserSetText(T::IDC_SPEED, "90");
            d.UserSetText(T::IDC_SECOND_SPEED, "48");
            d.UserClick(T::IDC_GENERATE);
            // 10000 mm / 320 mm is 31.25, so 31 whole pitches fit; spread over the track they
            // become 10000 / 31 = 322.581 mm, slightly wider than the one chosen.
            EXPECT_EQ(d.GetDlgItemText(T::IDC_PITCH), "322.581");  // 10 m / 31
            d.UserClick(IDOK);
        }));
        // Exactly one call: clicking OK after Generate must not generate again.
        ASSERT_EQ(sorter->trays.size(), 1u);
        const NotingSorter::Trays& t = sorter->trays[0];
        EXPECT_EQ(t.align, c.align);
        EXPECT_EQ(t.origin, sorter);
        EXPECT_EQ(t.start, 0.0f);
        EXPECT_NEAR(t.pitch, 10.0 / 31.0, 1e-6);
        EXPECT_NEAR(t.width, 0.332, 1e-6);
        EXPECT_NEAR(t.length, 0.192, 1e-6);
        EXPECT_EQ(sorter->GetAttachSide(), c.sideAfter);
        // 90 and 48 m/min divided by 60 are 1.5 and 0.8 m/s.
        EXPECT_NEAR(sorter->GetSpeed(), 1.5, 1e-6);
        EXPECT_NEAR(sorter->GetPuttingSpeed(), 0.8, 1e-6);
    }
}

TEST_F(SorterDialogTest, IncompleteTrayInputIsRefusedAndLeavesTheSorterAlone) {
    SelectOnly(sorter);
    // Side 1 and 1 m/s differ from what the script enters, side -1 and 30 m/min (0.5 m/s), so a
    // refused input that still reached the sorter would show.
    sorter->SetAttachSide(1);
    sorter->SetSpeed(1.0f);
    const CString incomplete = "输入不完整。!!";
    struct Case {
        const char* what;
        float track;  // metres
        std::optional<int> pitchItem;
        const char* typedPitch;  // typed into the pitch box when not null
        const char* width;       // typed into the width field when not null
        const char* named;       // the fields the message names, after its own text
    };
    // A typed "300" without its unit counts as no pitch. List item 2 is 640 mm, which does not fit
    // even once on a 0.5 m track. When width and pitch are both missing the message names both,
    // width first, one per line.
    for (const Case& c : {Case{"typed without unit", 10.0f, std::nullopt, "300", nullptr, "\n间距"},
                          Case{"no pitch at all", 10.0f, std::nullopt, nullptr, nullptr, "\n间距"},
                          Case{"pitch longer than the track", 0.5f, 2, nullptr, nullptr, "\n间距"},
                          Case{"no tray width", 10.0f, 0, nullptr, "0", "\n宽"},
                          Case{"no tray width nor pitch", 10.0f, std::nullopt, nullptr, "0", "\n宽\n间距"}}) {
        SCOPED_TRACE(c.what);
        sorter->SetLength(c.track);
        // Boxes add up over the cases, so the count is taken anew for this one.
        const size_t boxes = Boxes();
        ASSERT_TRUE(Run(CKorvexDoc::ID_GENERATE_TRAYS, [&](CDialog& d) {
            if (c.pitchItem) d.UserSelect(T::IDC_PITCHES, *c.pitchItem);
            if (c.typedPitch) d.UserSetText(T::IDC_PITCHES, c.typedPitch);
            if (c.width) d.UserSetText(T::IDC_TRAY_WIDTH, c.width);
            d.UserClick(T::IDC_MODE);  // side -1, were it taken
            d.UserSetText(T::IDC_SPEED, "30");
            d.UserClick(T::IDC_GENERATE);
            d.UserClick(IDCANCEL);
        }));
        ASSERT_EQ(Boxes(), boxes + 1);
        EXPECT_EQ(LastBox(), incomplete + c.named);
        // The record is not cleared between cases, because none of them may generate.
        EXPECT_TRUE(sorter->trays.empty());
        EXPECT_EQ(sorter->GetAttachSide(), 1);
        // An exact comparison is right here, since the speed must not have been touched at all.
        EXPECT_EQ(sorter->GetSpeed(), 1.0f);
    }
    // A typed pitch with its unit counts.
    sorter->SetLength(10.0f);
    ASSERT_TRUE(Run(CKorvexDoc::ID_GENERATE_TRAYS, [&](CDialog& d) {
        // 500 mm goes into 10 m exactly 20 times, so spreading leaves the pitch at 0.5 m.
        d.UserSetText(T::IDC_PITCHES, "500 [mm]");
        d.UserClick(T::IDC_GENERATE);
        d.UserClick(IDOK);
    }));
    ASSERT_EQ(sorter->trays.size(), 1u);
    EXPECT_NEAR(sorter->trays[0].pitch, 0.5, 1e-6);
}

TEST_F(SorterDialogTest, OutputDialogEnablesItsFieldsBySideAndHandsTheSorterMetres) {
    SelectOnly(sorter);
    // The group size is left out because it also needs the group box checked; it is tested
    // separately below.
    const UINT fields[] = {O::IDC_ANGLE, O::IDC_COUNT, O::IDC_SIZE, O::IDC_DEPTH, O::IDC_GAP, O::IDC_OFFSET, O::IDC_GROUP};
    ASSERT_TRUE(Run(CKorvexDoc::ID_GENERATE_OUTPUTS, [&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), UINT(O::IDD));
        EXPECT_EQ(d.IsDlgButtonChecked(O::IDC_SIDE1), 0);
        EXPECT_EQ(d.IsDlgButtonChecked(O::IDC_SIDE2), 0);
        EXPECT_EQ(d.GetDlgItemText(O::IDC_COUNT), "10");
        for (UINT id : {UINT(O::IDC_UNIT1), UINT(O::IDC_UNIT2), UINT(O::IDC_UNIT3)}) EXPECT_EQ(d.GetDlgItemText(id), "mm");
        for (UINT id : fields) EXPECT_FALSE(d.IsControlEnabled(id)) << id;
        EXPECT_FALSE(d.IsControlEnabled(O::IDC_GROUP_SIZE));
        d.UserClick(O::IDC_SIDE1);
        for (UINT id : fields) EXPECT_TRUE(d.IsControlEnabled(id)) << id;
        // Grouping is switched on and off again, so the generation below is asked without groups.
        d.UserClick(O::IDC_GROUP);
        EXPECT_TRUE(d.IsControlEnabled(O::IDC_GROUP_SIZE));
        d.UserClick(O::IDC_GROUP);
        EXPECT_FALSE(d.IsControlEnabled(O::IDC_GROUP_SIZE));
        // Lengths are typed in millimetres and reach the sorter in metres: 1000 becomes 1.0. The
        // angle is passed on in degrees, unchanged.
        d.UserSetText(O::IDC_OFFSET, "1000");
        d.UserSetText(O::IDC_SIZE, "400");
        d.UserSetText(O::IDC_DEPTH, "500");
        d.UserSetText(O::IDC_ANGLE, "45");
        d.UserClick(O::IDC_GENERATE);
        // Turning both sides off again disables the fields.
        d.UserClick(O::IDC_SIDE1);
        for (UINT id : fields) EXPECT_FALSE(d.IsControlEnabled(id)) << id;
        d.UserClick(IDOK);
    }));
    ASSERT_EQ(sorter->outputs.size(), 1u);
    const NotingSorter::Outputs& o = sorter->outputs[0];
    EXPECT_EQ(o.side1, 1);
    EXPECT_EQ(o.side2, 0);
    EXPECT_NEAR(o.offset, 1.0, 1e-6);
    // The gap was never typed and goes out as 0.
    EXPECT_EQ(o.gap, 0.0f);
    EXPECT_NEAR(o.size, 0.4, 1e-6);
    EXPECT_NEAR(o.depth, 0.5, 1e-6);
    EXPECT_EQ(o.angle, 45.0f);
    EXPECT_EQ(o.group, 0);
    // The count is the 10 the dialog opened with, not something the script entered.
    EXPECT_EQ(o.count, 10);
    EXPECT_EQ(o.groupSize, 0);
}

TEST_F(SorterDialogTest, OutputDialogRefusesIncompleteInputAndReportsAFailedGeneration) {
    SelectOnly(sorter);
    // Separates two kinds of failure: refused input shows a message and never reaches the sorter
    // (asked is 0), while a failed generation was asked once and reports the sorter's answer.
    struct Case {
        const char* what;
        bool side;
        const char* gap;
        const char* count;
        int answer;         // the sorter's answer
        const char* told;   // the message, null for none
        size_t asked;       // generations asked
        const char* perGroup = nullptr;  // grouped with this many per group
    };
    // A gap of 0 is accepted and -1 is not; a count of 0 and a group size of 0 are both refused.
    // Cases without a last value leave the group box unchecked.
    for (const Case& c : {Case{"no side", false, "0", "10", 1, "输入不完整。!!", 0},
                          Case{"negative gap", true, "-1", "10", 1, "输入不完整。!!", 0},
                          Case{"no outputs", true, "0", "0", 1, "输入不完整。!!", 0},
                          Case{"generation fails", true, "0", "10", 0, "制作输出口失败。", 1},
                          Case{"generation succeeds", true, "0", "10", 1, nullptr, 1},
                          Case{"grouped by none", true, "0", "10", 1, "输入不完整。!!", 0, "0"},
                          Case{"grouped by two", true, "0", "10", 1, nullptr, 1, "2"}}) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so asked counts the calls of this case alone.
        sorter->outputs.clear();
        sorter->outputAnswer = c.answer;
        const size_t boxes = Boxes();
        ASSERT_TRUE(Run(CKorvexDoc::ID_GENERATE_OUTPUTS, [&](CDialog& d) {
            // A side is chosen first in every case because the fields are disabled without one.
            // The case without a side clicks it a second time further down, which turns it off
            // again.
            d.UserClick(O::IDC_SIDE2);
            d.UserSetText(O::IDC_SIZE, "400");
            d.UserSetText(O::IDC_DEPTH, "500");
            d.UserSetText(O::IDC_GAP, c.gap);
            d.UserSetText(O::IDC_COUNT, c.count);
            // The group size is enabled by the group box, so the box is clicked before the text is
            // typed.
            if (c.perGroup) {
                d.UserClick(O::IDC_GROUP);
                d.UserSetText(O::IDC_GROUP_SIZE, c.perGroup);
            }
            if (!c.side) d.UserClick(O::IDC_SIDE2);  // the fields keep their text
            d.UserClick(O::IDC_GENERATE);
            d.UserClick(IDCANCEL);
        }));
        EXPECT_EQ(sorter->outputs.size(), c.asked);
        // A successful generation is silent, so a null told expects no new box.
        ASSERT_EQ(Boxes(), boxes + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_EQ(LastBox(), c.told);
        }
    }
}

// Choosing a tray size, a pitch or a side shows what the choice changed; what the planner typed
// into the other fields before stays, and is what the generation gets.
TEST_F(SorterDialogTest, ChoicesKeepWhatWasTypedIntoTheOtherFields) {
    SelectOnly(sorter);
    sorter->SetSpeed(1.0f);
    sorter->SetPuttingSpeed(0.5);
    ASSERT_TRUE(Run(CKorvexDoc::ID_GENERATE_TRAYS, [&](CDialog& d) {
        // The speeds and the width are typed before any choice is made, so each later choice has a
        // chance to overwrite them.
        d.UserSetText(T::IDC_SPEED, "90");
        d.UserSetText(T::IDC_SECOND_SPEED, "48");
        d.UserSetText(T::IDC_TRAY_WIDTH, "350");
        d.UserClick(T::IDC_MODE + 2);
        d.UserSelect(T::IDC_PITCHES, 0);  // "320 [mm]"
        // The pitch shows as chosen; it is spread over the track only when Generate is clicked.
        EXPECT_EQ(d.GetDlgItemText(T::IDC_PITCH), "320");
        EXPECT_EQ(d.GetDlgItemText(T::IDC_TRAY_WIDTH), "350");
        // Typed over the chosen 320, this value must survive the tray size choice that follows.
        d.UserSetText(T::IDC_PITCH, "333");
        d.UserSelect(T::IDC_TRAY_SIZES, 1);  // A3
        // Width belongs to the tray size, so here the typed 350 gives way to A3's 432 while the
        // pitch stays.
        EXPECT_EQ(d.GetDlgItemText(T::IDC_TRAY_WIDTH), "432");
        EXPECT_EQ(d.GetDlgItemText(T::IDC_PITCH), "333");
        // The first pair is spelled out to give the list its element type; the braces after it
        // convert to that type.
        for (auto [id, text] : {std::pair{UINT(T::IDC_SPEED), "90"}, {UINT(T::IDC_SECOND_SPEED), "48"}})
            EXPECT_EQ(d.GetDlgItemText(id), text) << id;
        EXPECT_EQ(d.GetCheckedRadioButton(T::IDC_MODE, T::IDC_MODE + 3), UINT(T::IDC_MODE + 2));
        d.UserClick(T::IDC_GENERATE);
        d.UserClick(IDOK);
    }));
    ASSERT_EQ(sorter->trays.size(), 1u);
    EXPECT_NEAR(sorter->trays[0].width, 0.432, 1e-6);
    EXPECT_NEAR(sorter->trays[0].length, 0.292, 1e-6);
    // The third radio button was clicked before the other choices and still decides the side: 1.
    EXPECT_EQ(sorter->GetAttachSide(), 1);
    EXPECT_NEAR(sorter->GetSpeed(), 1.5, 1e-6);
    EXPECT_NEAR(sorter->GetPuttingSpeed(), 0.8, 1e-6);

    // A side clicked while a field does not read: the fields follow the side and keep their text.
    const size_t boxes = Boxes();
    ASSERT_TRUE(Run(CKorvexDoc::ID_GENERATE_OUTPUTS, [&](CDialog& d) {
        d.UserClick(O::IDC_SIDE1);
        // The middle character is the letter O, so the text does not read as a number.
        d.UserSetText(O::IDC_GAP, "1O0");
        d.UserSetText(O::IDC_SIZE, "400");
        d.UserSetText(O::IDC_DEPTH, "500");
        // The click changes the side even though the gap cannot be read. The bad text costs one
        // message box, but neither undoes the click nor clears the other fields.
        d.UserClick(O::IDC_SIDE2);
        EXPECT_EQ(d.IsDlgButtonChecked(O::IDC_SIDE2), 1);
        EXPECT_TRUE(d.IsControlEnabled(O::IDC_SIZE));
        for (auto [id, text] : {std::pair{UINT(O::IDC_GAP), "1O0"}, {UINT(O::IDC_SIZE), "400"}, {UINT(O::IDC_DEPTH), "500"}})
            EXPECT_EQ(d.GetDlgItemText(id), text) << id;
        // Corrected before Generate, so the generation goes through; 100 mm reaches the sorter as
        // 0.1 m.
        d.UserSetText(O::IDC_GAP, "100");
        d.UserClick(O::IDC_GENERATE);
        d.UserClick(IDOK);
    }));
    EXPECT_EQ(Boxes(), boxes + 1);  // the field that did not read, once
    ASSERT_EQ(sorter->outputs.size(), 1u);
    // Side 2 was added to side 1, not put in its place: the two are independent check boxes.
    EXPECT_EQ(sorter->outputs[0].side1, 1);
    EXPECT_EQ(sorter->outputs[0].side2, 1);
    EXPECT_NEAR(sorter->outputs[0].gap, 0.1, 1e-6);
    EXPECT_NEAR(sorter->outputs[0].size, 0.4, 1e-6);
    EXPECT_NEAR(sorter->outputs[0].depth, 0.5, 1e-6);
}

TEST_F(SorterDialogTest, CommandsOpenNothingUnlessOneStraightCompactSorterIsSelected) {
    auto* other = new NotingSorter;
    doc.AddElement(other, TRUE);
    auto* element = new CGLElement;
    doc.AddElement(element, TRUE);
    for (UINT id : {UINT(CKorvexDoc::ID_GENERATE_TRAYS), UINT(CKorvexDoc::ID_GENERATE_OUTPUTS)}) {
        SCOPED_TRACE(id);
        doc.ClearSelection();
        EXPECT_FALSE(OpensDialog(id));  // nothing selected
        doc.SelectElement(sorter);
        // Selected without clearing in between, so two sorters are selected at once.
        doc.SelectElement(other);
        EXPECT_FALSE(OpensDialog(id));  // two
        SelectOnly(element);
        EXPECT_FALSE(OpensDialog(id));  // not a sorter
    }
    // A wrong selection is ignored silently, in contrast to the unsupported shape below, which
    // gets a message.
    EXPECT_EQ(Boxes(), 0u);

    // A curved or vertical piece gets its trays but no output dialog.
    sorter->shape = 2;
    // The loop left the plain element selected, so the sorter has to be selected again.
    SelectOnly(sorter);
    EXPECT_FALSE(OpensDialog(CKorvexDoc::ID_GENERATE_OUTPUTS));
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastBox(), "此功能只支持直线(垂直以外)的合成分选。");
    // The same piece that was just refused outputs must still open the tray dialog; cancelling
    // keeps it from generating.
    EXPECT_TRUE(Run(CKorvexDoc::ID_GENERATE_TRAYS, [](CDialog& d) { d.UserClick(IDCANCEL); }));
}

TEST_F(SorterDialogTest, TheSortersContextMenuLeadsToTheDocumentsCommands) {
    SelectOnly(sorter);
    // The menu finds the commands through this frame-wide pointer. It is set before the menu opens
    // and reset to null afterwards, because the table belongs to the fixture and goes away with
    // it.
    SetFrameCommandTable(&commands);
    CHeadlessContextMenuHost& menus = GetHeadlessContextMenuHost();
    // The menu host is reached through a global accessor, so it is cleared here and at the end to
    // keep menus of other tests out of the count.
    menus.Clear();
    // Both the menu's answer and the dialog script are prepared before the menu opens, since
    // GetContextMenu runs the whole chain from menu to command to dialog.
    menus.AnswerPopupMenu(CKorvexDoc::ID_GENERATE_TRAYS);
    bool opened = false;
    ui.ScriptModal([&](CDialog& d) {
        // Compares the template, so opening some other dialog would not pass.
        opened = d.GetTemplateId() == T::IDD;
        d.UserClick(IDCANCEL);
    });
    sorter->GetContextMenu(nullptr, 0, 0);
    SetFrameCommandTable(nullptr);
    EXPECT_TRUE(opened);
    // Guards the index below, and shows that one request opened one menu.
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    const auto& shown = menus.PopupMenus()[0];
    EXPECT_EQ(shown.title, "Out Track Operation(70)");
    // Checks that both commands are offered, whatever their position or the other entries.
    for (UINT id : {UINT(CKorvexDoc::ID_GENERATE_TRAYS), UINT(CKorvexDoc::ID_GENERATE_OUTPUTS)})
        EXPECT_NE(std::find(shown.ids.begin(), shown.ids.end(), id), shown.ids.end()) << id;
    menus.Clear();
}

}  // namespace
