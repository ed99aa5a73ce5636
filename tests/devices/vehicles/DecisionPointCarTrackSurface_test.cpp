// What a planner reaches of the decision-point car tracks: the record laid out field by field, the
// parameter lists, the sheet with its branch page and what confirming it does, the type defaults,
// the pop-ups, placing and resizing through the exits, the add rows and the plan view.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ParameterList.h"
#include "core/GLElementParamProperty.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLDecisionPointCarTrack.h"
#include "devices/vehicles/GLDecisionPointCarTrack3.h"
#include "devices/vehicles/GLLeftDecisionPointCarTrack.h"
#include "devices/vehicles/GLRightDecisionPointCarTrack.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/UiHost.h"
#include "propsheet/BunkiPropertyPage.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Track = CGLDecisionPointCarTrack;

// Shared by the decision-point tests. With Control held, tracks start from built-in values and not
// from stored type defaults; the defaults test releases the key itself. The member order matters,
// as scopedUi takes a reference to ui.
class DecisionPointSurfaceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    void SetUp() override { ui.SetKeyHeld(UiKey::Control, true); }
};

// ---- Record --------------------------------------------------------------------------------------

// The track's own record after the element base's, assembled from the record's table.
struct OwnRecord {
    // Only the values that a test wants to vary are members; the rest are fixed in Bytes.
    int mainState = 1, branchState = 6;
    int endFrom = 2, endTo = 7;
    // The order and width of these writes are the file format itself. Moving or resizing one
    // shifts every later field, which the byte comparison and the check for the end of the archive
    // then catch.
    std::vector<uint8_t> Bytes() const {
        CArchive ar;
        ar << int32_t(1);                                     // 1 version
        ar.WriteObject(nullptr);                              // 2 input section
        ar.WriteObject(nullptr);                              // 3 output section
        ar << int32_t(1) << int32_t(0);                       // 4, 5 car counts
        ar << int32_t(mainState) << int32_t(branchState);     // 6, 7 states
        ar << int32_t(1);                                     // 8 obey track speed
        ar << 30.0f << 2.0f << 45.0f << 1.5f << 0.75f << 0.8f;  // 9-14
        ar << int32_t(3);                                     // 15 form
        ar.WriteCount(2);                                     // 16 destination queue
        ar << CString("Q1") << CString("Q2");
        ar << int32_t(1) << int32_t(0) << int32_t(4) << int32_t(0) << int32_t(0);  // 17-21
        ar << int32_t(1) << 3.0f << 2.0f << 1.0f;             // 22-25 ratios
        ar << int32_t(endFrom) << int32_t(endTo);             // 26, 27
        ar << CString("B1") << int32_t(4) << int32_t(1) << CString("D1") << int32_t(0);   // 28-32
        ar << CString("B2") << int32_t(6) << int32_t(0) << CString("D2") << int32_t(1);   // 33-37
        ar << int32_t(1) << int32_t(5);                       // 38, 39 section type
        ar << 1.25f << 2.5f;                                  // 40, 41 arc lengths as stored
        return ar.TakeBuffer();
    }
};

// The qualified call writes only the element base's part, so the tests can put it in front of
// their own bytes without spelling out its layout.
std::vector<uint8_t> BaseRecord(Track& t) {
    CArchive ar;
    t.CGLElement::Serialize(ar);
    return ar.TakeBuffer();
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The record is built by hand, read into a track and written again. Equal bytes at the end show
// that reading and writing agree on every field, including those that no getter here looks at.
TEST_F(DecisionPointSurfaceTest, TheRecordReadsAndWritesEveryFieldInItsPlace) {
    CGLDecisionPointCarTrack3 three;
    const std::vector<uint8_t> base = BaseRecord(three);
    OwnRecord own;
    // The three-way form adds one more int after the common record, written out here as four bytes
    // with the lowest first.
    std::vector<uint8_t> bytes = Concat(Concat(base, own.Bytes()), {1, 0, 0, 0});  // the variant's int 1
    {
        // Being at the end after reading matters as much as the values: a field too few or too
        // many would spoil the next object in a model file.
        CArchive in(bytes);
        three.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
    }
    EXPECT_EQ(three.GetBarcode2(), CString("B2"));      // field 33
    EXPECT_EQ(three.GetDestination2(), CString("D2"));  // field 36
    EXPECT_EQ(three.GetStation2(), 6);
    // The text is put together from the two numbers of fields 26 and 27; the record does not hold
    // it as a string.
    EXPECT_EQ(three.GetEndBitsText(), CString("2-7"));
    EXPECT_EQ(three.GetBranchMode(), 4);
    EXPECT_FLOAT_EQ(three.GetRatio(0), 3.0f);
    // Neither angle and radius pair in the record gives 1.25: 30 degrees at 2 would be 1.047 and
    // 45 degrees at 1.5 would be 1.178. The value can therefore only be the stored one.
    EXPECT_FLOAT_EQ(three.GetBranchArcLength(), 1.25f);  // stored, not recomputed
    EXPECT_EQ(three.GetDestinationQueue().GetCount(), 2);
    CArchive out;
    three.Serialize(out);
    EXPECT_EQ(out.TakeBuffer(), bytes);

    // A main state outside 0-5 leaves the state Init set; no range text without both ends.
    CGLDecisionPointCarTrack y;
    // A state of 9 and a range starting at 0 are both readable but not valid. Reading still has to
    // consume the whole record and must not fail on them.
    own.mainState = 9;
    own.endFrom = 0;
    CArchive in(Concat(BaseRecord(y), own.Bytes()));
    y.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd()) << "the Y form appends nothing";
    EXPECT_EQ(y.GetMainStateId(), 0);
    EXPECT_EQ(y.GetEndBitsText(), CString(""));
}

// Saves a loaded track to disk, opens the file in a second document and saves that too. Comparing
// the two results covers the links between objects as well as the plain fields.
TEST_F(DecisionPointSurfaceTest, AThreeWayTrackWithACarRoundTripsThroughTheModelFile) {
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    auto* t = new CGLDecisionPointCarTrack3;
    t->SetDeviceNameEx("D3", FALSE);
    // The name is what the track is looked up by after loading, since the second document holds
    // different objects.
    t->SetElementNumberOnly(1);
    t->SetDocument(&doc);
    t->SetLength(4.0f);
    doc.AddElement(t, TRUE);
    t->SetBarcode1("A.*", 1);
    t->SetBarcode2("L9", 0);
    t->SetDestination1("OUT1", 0);
    t->SetDestination2("OUT2", 1);
    t->SetStationNumber(3);
    t->SetStation2(7);
    t->SetRatios(1, 2.0f, 1.0f, 1.0f);
    t->SetEndBits(2, 7);
    t->GetDestinationQueue().AddTail("Q");
    auto* car = new CGLCar(0.0f, 0.0f, 0.0f, "C", 2, &doc, nullptr);
    // The car is added to the document before the track accepts it, so the model holds it as an
    // element and not only through the track's car list.
    doc.AddElement(car, TRUE);
    ASSERT_TRUE(t->AcceptLoad(car));
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    ASSERT_TRUE(fw::WriteFileBytes(scratch.file("d3.emu"), bytes));
    CKorvexDoc again;
    ASSERT_TRUE(again.OnOpenDocument(CString(scratch.file("d3.emu").c_str())));
    EXPECT_EQ(again.SaveToBytes(), bytes);
    auto* back = DynamicDownCast<CGLDecisionPointCarTrack3>(again.FindElementByName("D3"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetBarcode2(), CString("L9"));
    EXPECT_EQ(back->GetDestination2(), CString("OUT2"));
    EXPECT_EQ(back->GetEndBitsText(), CString("2-7"));
    // The car is back on the first of the track's car lists, so the load was restored along with
    // the track.
    EXPECT_EQ(back->CarList(0).GetCount(), 1);
    again.OnCloseDocument();
    doc.OnCloseDocument();
}

// ---- Parameter lists -----------------------------------------------------------------------------

std::vector<std::string> Names(const CPtrList& list) {
    // The list holds untyped pointers, and the cast is valid only for lists filled by the
    // parameter builders.
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    return names;
}

bool Has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The flat list leaves out the main curve for the three-way form, although that form has one. The
// flat names also contain a space, "Main Angle", unlike the "MainAngle" of the grouped list, so a
// lookup must use the spelling of its own list.
TEST_F(DecisionPointSurfaceTest, TheFlatListHasTheMainCurveOnlyForTheYForm) {
    CGLDecisionPointCarTrack y;
    CGLDecisionPointCarTrack3 three;
    for (Track* t : {static_cast<Track*>(&y), static_cast<Track*>(&three)}) {
        CPtrList list;
        t->BuildParameterList(&list);
        const auto names = Names(list);
        const bool isY = t == &y;
        EXPECT_EQ(Has(names, "Main Angle"), isY);
        EXPECT_EQ(Has(names, "Main Radius"), isY);
        for (const char* n : {"Arrow", "TrackVisible", "ObeyTrackSpeed", "Angle", "Radius", "Right_Left",
                              "StationNumber", "BranchFlag", "BunkiKan"})
            EXPECT_TRUE(Has(names, n)) << n;
        for (const char* n : {"TrackSpeed", "Form", "Color2R", "Color3R"}) EXPECT_FALSE(Has(names, n)) << n;
        // The station is the stored, 0-based number.
        t->SetStationNumber(4);
        // The list gives 4 for a stored 4, while the branch page of the sheet shows station
        // numbers one higher.
        EXPECT_EQ(FindParameter(&list, "StationNumber")->GetValueText(t, 0), CString("4"));
        DeleteParameterList(&list);
    }
    // Whether TrackSpeed is listed is decided while the list is built, so the flag is set first
    // and a new list is made.
    y.SetObeyTrackSpeed(1);
    CPtrList list;
    y.BuildParameterList(&list);
    EXPECT_TRUE(Has(Names(list), "TrackSpeed"));
    DeleteParameterList(&list);
}

// The grouped list keeps the main curve for the three-way form too, unlike the flat one. Only the
// plain left and right forms have no main curve to offer.
TEST_F(DecisionPointSurfaceTest, TheGroupedListStartsWithBothDimensionGroupsAndEndsWithTheFlags) {
    struct Case {
        Track* track;
        std::vector<std::string> second;
    };
    CGLDecisionPointCarTrack y;
    CGLDecisionPointCarTrack3 three;
    CGLRightDecisionPointCarTrack right;
    // The start value differs from the 1.5 typed in later, so the last check cannot pass by
    // accident.
    y.SetBranchPointDistance(0.75f);
    for (const Case& c : {Case{&y, {"MainAngle", "MainRadius", "Angle", "Radius"}},
                          Case{&three, {"MainAngle", "MainRadius", "Angle", "Radius"}},
                          Case{&right, {"Angle", "Radius"}}}) {
        CPtrList list;
        c.track->BuildGroupedParameterList(&list);
        const auto names = Names(list);
        // Guards the indexing below, which reads the first two and the last two names.
        ASSERT_GE(names.size(), 4u);
        EXPECT_EQ(names[0], "Dimention");
        EXPECT_EQ(names[1], "Dimention-2");
        EXPECT_EQ(names[names.size() - 2], "Arrow");
        EXPECT_EQ(names.back(), "TrackVisible");
        for (const char* n : {"Color2", "Color3", "Speed", "BarCode", "Form"}) EXPECT_FALSE(Has(names, n)) << n;
        EXPECT_EQ(Names(*GetGroupMembers(FindParameter(&list, "Dimention"))),
                  (std::vector<std::string>{"Length", "Height", "Width"}));
        EXPECT_EQ(Names(*GetGroupMembers(FindParameter(&list, "Dimention-2"))), c.second);
        DeleteParameterList(&list);
    }
    CPtrList list;
    y.BuildGroupedParameterList(&list);
    auto* length = FindParameter(GetGroupMembers(FindParameter(&list, "Dimention")), "Length");
    // Length is one entry name with two meanings: on the Y form it writes the distance to the
    // branch point.
    length->SetValueFromText(&y, "1.5", "");
    EXPECT_FLOAT_EQ(y.GetBranchPointDistance(), 1.5f) << "the Y form's length is the branch-point distance";
    DeleteParameterList(&list);
}

// ---- Confirming the sheet ------------------------------------------------------------------------

TEST_F(DecisionPointSurfaceTest, ConfirmingLimitsTheCurvesReadsTheBitRangeAndSettlesTheWeights) {
    // One value of each pair lies beyond its limit: angles are held to 5 to 180 degrees and radii
    // to at least 0.1. A main radius of exactly 0.1 is allowed and stays.
    CGLDecisionPointCarTrack3 t;
    t.SetCurveAngle(0.0f);
    t.SetMainAngle(200.0f);
    t.SetRadius(0.05f);
    t.SetMainRadius(0.1f);
    EXPECT_EQ(t.ApplyProperties(), 1);
    EXPECT_FLOAT_EQ(t.GetCurveAngle(), 5.0f);
    EXPECT_FLOAT_EQ(t.GetMainAngle(), 180.0f);
    EXPECT_FLOAT_EQ(t.GetRadius(), 0.1f);
    EXPECT_FLOAT_EQ(t.GetMainRadius(), 0.1f);
    // The arcs are derived after the limits: 0.1 * pi * 5 / 180 is about 0.0087 for the branch,
    // and 0.1 * pi about 0.314 for the main curve.
    EXPECT_NEAR(t.GetBranchArcLength(), 3.14159265 * 0.1 * 5.0 / 180.0, 1e-6);
    EXPECT_NEAR(t.GetMainArcLength(), 3.14159265 * 0.1, 1e-6);

    struct Bits {
        const char* text;
        int from, to;
        bool shown;
    };
    // A range needs two numbers, with the first at least 1 and not above the second. Anything else
    // that is typed gives 0 and 0 and one message, while an empty text is no error and leaves the
    // old range standing.
    for (const Bits& b : {Bits{"6-2", 0, 0, true}, Bits{"0-3", 0, 0, true}, Bits{"4", 0, 0, true},
                          Bits{"2-x", 0, 0, true}, Bits{"", 3, 5, false}, Bits{"2-7", 2, 7, false}}) {
        // The host collects messages over the whole test, so each round compares with the count
        // before it.
        const size_t boxes = ui.MessageBoxes().size();
        // The range is put back to 3 to 5 each time. A rejected text then shows as 0 and 0, and an
        // ignored empty one as 3 and 5.
        t.SetEndBits(3, 5);
        t.SetEndBitsText(b.text);
        t.ApplyProperties();
        EXPECT_EQ(t.GetEndBitFrom(), b.from) << b.text;
        EXPECT_EQ(t.GetEndBitTo(), b.to) << b.text;
        EXPECT_EQ(t.GetEndBitsText(), CString(b.text)) << "the text stays as typed";
        ASSERT_EQ(ui.MessageBoxes().size(), boxes + (b.shown ? 1 : 0)) << b.text;
        if (b.shown) {
            EXPECT_EQ(ui.MessageBoxes().back().text, "分流结束判断比特的指定不正确。设定格式为如1-16。");
        }
    }
    // Clears the text so that confirming this track again with the weights below does not read a
    // range.
    t.SetEndBitsText("");

    // A pattern flag on a barcode or destination switches distribution by ratio off, but only for
    // branches that the form has. Negative weights become 0, and if no weight in use is left the
    // main line gets 1.
    struct Weights {
        Track* track;
        int barcodePattern1, destinationPattern2;
        float main, branch, second;
        int useRatios;
        float mainAfter, branchAfter, secondAfter;
    };
    CGLRightDecisionPointCarTrack right;
    // In the fifth row the second branch's 3 does not rescue the weights, because a two-way track
    // has no second branch; main is raised to 1 and the 3 stays stored. In the last row the main
    // weight of 2 is enough, so only the negative ones change.
    const Weights cases[] = {
        {&right, 1, 0, 1.0f, 1.0f, 1.0f, 0, 1.0f, 1.0f, 1.0f},    // branch-1 pattern: ratios off
        {&right, 0, 1, 1.0f, 1.0f, 1.0f, 1, 1.0f, 1.0f, 1.0f},    // two ways: branch 2 patterns do not count
        {&t, 0, 0, 0.0f, 0.0f, 0.0f, 1, 1.0f, 0.0f, 0.0f},        // three ways all 0: main 1
        {&t, 0, 1, 1.0f, 1.0f, 1.0f, 0, 1.0f, 1.0f, 1.0f},        // any pattern of three ways: ratios off
        {&right, 0, 0, 0.0f, 0.0f, 3.0f, 1, 1.0f, 0.0f, 3.0f},    // main and branch 0: main 1
        {&right, 0, 0, 2.0f, -1.0f, -2.0f, 1, 2.0f, 0.0f, 0.0f},  // negative: 0
    };
    for (const Weights& w : cases) {
        // The second argument says whether the text is a pattern. Both flags and all weights are
        // set in each round, since the tracks are used again and confirming may have changed them.
        w.track->SetBarcode1("B", w.barcodePattern1);
        w.track->SetDestination2("D", w.destinationPattern2);
        w.track->SetRatios(1, w.main, w.branch, w.second);
        w.track->ApplyProperties();
        SCOPED_TRACE(w.track->GetForm());
        EXPECT_EQ(w.track->GetUseRatios(), w.useRatios);
        EXPECT_FLOAT_EQ(w.track->GetRatio(0), w.mainAfter);
        EXPECT_FLOAT_EQ(w.track->GetRatio(1), w.branchAfter);
        EXPECT_FLOAT_EQ(w.track->GetRatio(2), w.secondAfter);
    }
}

// All four forms share one sheet, and the form decides the labels, the rows in use and the side of
// the branch page each branch appears on. The loop opens the sheet, checks what was filled in,
// types new values and confirms.
TEST_F(DecisionPointSurfaceTest, TheSheetShowsEachFormsRowsAndTheBranchPageFillsAndReadsBack) {
    struct Form {
        Track* track;
        std::vector<CString> ratioRows;
        bool left, right;
        const char* firstDimension;
    };
    CGLDecisionPointCarTrack y;
    CGLDecisionPointCarTrack3 three;
    CGLRightDecisionPointCarTrack right;
    CGLLeftDecisionPointCarTrack left;
    // The label strings are compared as they stand. For the Y form the first dimension is the
    // distance to the branch point, and its two ratio rows are the right and the left turn.
    const Form forms[] = {
        {&three, {"主线的比率", "右折比率", "左折比率"}, true, true, "长度"},
        {&y, {"右折比率", "左折比率"}, false, true, "到分流点的距离"},
        {&right, {"主线的比率", "支线比率"}, false, true, "长度"},
        {&left, {"主线的比率", "支线比率"}, true, false, "长度"},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.track->GetForm());
        Track& t = *f.track;
        // The track counts stations from 0 and the page from 1, so 98 is shown as 99 and 10 as 11.
        t.SetStationNumber(98);
        t.SetStation2(10);
        ASSERT_EQ(t.EditProperties(), 1);
        CGeneralDialog* sheet = t.GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetTitle(), CString("Decision Point Car Track"));
        EXPECT_EQ(sheet->m_generalPage.m_strClass, "CarTrackBase");
        EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], f.firstDimension);
        // Ratio labels start at row 1, hence the shift by one against the table.
        for (size_t i = 0; i < f.ratioRows.size(); ++i)
            EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[i + 1], f.ratioRows[i]);
        if (f.ratioRows.size() == 2) {
            EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[3], CString(""));
        }
        EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[9], "分流结束判断比特");
        EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "分流完成");
        auto* page = FindSheetPage<CBunkiPropertyPage>(sheet);
        ASSERT_NE(page, nullptr);
        // Branch 1 in the right group (the left one for the left form); branch 2 on the left of three ways.
        if (f.right) {
            EXPECT_EQ(page->m_nRightStation, 99);
        }
        if (f.left) {
            // On the three-way form the left group belongs to branch 2 and shows 10 + 1 = 11. On
            // the left form the same group belongs to branch 1 and shows 98 + 1 = 99.
            EXPECT_EQ(page->m_nLeftStation, f.right ? 11 : 99);
        }
        // 99 is typed where this form keeps branch 1, and has to come back as 98 on the track.
        if (f.right) page->m_nRightStation = 99;
        else page->m_nLeftStation = 99;
        if (f.right) page->m_strRightBarcode = "R1";
        if (f.left && f.right) page->m_strLeftDest = "L2";
        page->m_nBranchRule = 2;
        // A first ratio of 0 survives confirming because the second one is 4; with both at 0 the
        // first would be raised to 1.
        sheet->m_parameterPage.m_nParam[1] = 0;
        sheet->m_parameterPage.m_nParam[2] = 4;
        sheet->m_parameterPage.m_strParam[9] = "1-16";
        ASSERT_TRUE(sheet->PressOK());
        EXPECT_EQ(t.GetStationNumber(), 98);
        EXPECT_EQ(t.GetBranchMode(), 2);
        EXPECT_FLOAT_EQ(t.GetRatio(0), 0.0f);
        EXPECT_FLOAT_EQ(t.GetRatio(1), 4.0f);
        EXPECT_EQ(t.GetEndBitFrom(), 1);
        EXPECT_EQ(t.GetEndBitTo(), 16);
        if (f.left && f.right) {
            EXPECT_EQ(t.GetDestination2(), CString("L2"));
        }
        // It also shows that the range 1-16 was accepted, as a bad one would have raised a
        // message.
        EXPECT_TRUE(ui.MessageBoxes().empty()) << "every label was found";
        // Confirming leaves the sheet object in place; this call is what removes it and resets the
        // track's pointer.
        t.DestroyProperties();
        EXPECT_EQ(t.GetPropertySheet(), nullptr);
    }
}

// ---- Type defaults -------------------------------------------------------------------------------

CString Key(const char* section, const char* key) { return fw::ReadProfileString(SettingsFile(), section, key, "<none>"); }

// Each form has a section of its own in the settings file, filled in when a track of that form is
// built. The left and right forms take over the Y form's values where their own section has none.
TEST_F(DecisionPointSurfaceTest, EachFormKeepsItsDefaultsInItsOwnSection) {
    // With Control held, as the fixture leaves it, the stored defaults would not be used.
    ui.SetKeyHeld(UiKey::Control, false);
    {
        CGLDecisionPointCarTrack y;
    }
    const char* Y = "DecisionPointCarTrack";
    for (auto [key, value] : {std::pair{"BaseLength", "0.500000"}, {"MainAngle", "90"}, {"MainRadius", "1.000000"},
                              {"Angle", "90"}, {"Radius", "1.000000"}, {"Length", "<none>"}})
        EXPECT_EQ(Key(Y, key), CString(value)) << key;
    for (const char* key : {"Height", "Width", "Color_1_Red", "Arrow", "TrackVisible"})
        EXPECT_NE(Key(Y, key), CString("<none>")) << key;
    {
        CGLDecisionPointCarTrack3 three;
    }
    EXPECT_EQ(Key("DecisionPointCarTrack3", "MainAngle"), CString("90"));
    EXPECT_EQ(Key("DecisionPointCarTrack3", "BaseLength"), CString("<none>"));

    // A right track reads the Y form's section first, then its own.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), Y, "Width", "0.700000"));
    // Angle is given in both sections, 30 here and 60 in the right form's own, so the 60 read
    // later shows which section wins.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), Y, "Angle", "30"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "RightDecisionPointCarTrack", "Angle", "60"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "RightDecisionPointCarTrack", "Radius", "2.5"));
    // The track has to be built after the entries are written, since the defaults are taken during
    // construction.
    CGLRightDecisionPointCarTrack right;
    EXPECT_FLOAT_EQ(right.GetWidth(), 0.7f);       // from the Y form's section (its own one copied it)
    EXPECT_FLOAT_EQ(right.GetCurveAngle(), 60.0f);
    EXPECT_FLOAT_EQ(right.GetRadius(), 2.5f);
    // The branch arc is worked out from the values just read, 2.5 * pi / 3, about 2.618. It is not
    // stored like the length of a plain curve track.
    EXPECT_NEAR(right.GetBranchArcLength(), 3.14159265 * 2.5 * 60.0 / 180.0, 1e-5) << "the arc follows";

    // The make-default command rewrites the section of the element's form.
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    auto* left = new CGLLeftDecisionPointCarTrack;
    left->SetDeviceNameEx("L", FALSE);
    left->SetDocument(&doc);
    doc.AddElement(left, TRUE);
    left->SetRadius(3.0f);
    // The command works on the selected element, so the track has to be in the document and
    // selected before it runs.
    doc.SelectElement(left);
    commands.Execute(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS);
    EXPECT_EQ(Key("LeftDecisionPointCarTrack", "Radius"), CString("3.000000"));
    // The text is still "2.5" as typed above. A rewrite would have turned it into six decimals, so
    // the other form's section was left alone.
    EXPECT_EQ(Key("RightDecisionPointCarTrack", "Radius"), CString("2.5"));
    doc.OnCloseDocument();
}

// ---- Pop-ups, rows, placement and resizing --------------------------------------------------------

TEST_F(DecisionPointSurfaceTest, TheRowsPlaceEachFormAndEachFormShowsItsPopup) {
    // The four forms are placed one after another in the same document, so their names and the
    // recorded pop-ups both count up from 1.
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    // Each row holds the command id, the form number expected of the new track and the ids its
    // pop-up starts with. The three-way menu has one entry more than that of the Y form, and the
    // two plain forms share a shorter one.
    const struct {
        UINT row;
        int form;
        std::vector<UINT> firstIds;
    } rows[] = {{33806, 5, {32847, 32841, 32842, 32783, 32824, 33000}},
                {33807, 3, {32847, 32841, 32842, 32783, 32824, 32994, 33000}},
                {33808, 1, {32783, 32824, 33000}},
                {33809, 2, {32783, 32824, 33000}}};
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_TRUE(commands.Update(r.row).m_bEnabled);
        commands.Execute(r.row);
        // The command only begins the placement; the click adds the track, which is then the tail
        // of the model list.
        doc.OnPlacementClick();
        auto* t = DynamicDownCast<Track>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
        ASSERT_NE(t, nullptr);
        // The counter is raised here and used again below as the number of pop-ups shown so far,
        // so the name has to be checked before the menu count.
        EXPECT_EQ(t->GetName(), FormatString("DECISION_POINT_CARTRACK_%05d", ++n));
        EXPECT_EQ(t->GetForm(), r.form);
        t->GetContextMenu(nullptr, 0, 0);
        ASSERT_EQ(menus.PopupMenus().size(), size_t(n));
        const std::vector<UINT>& ids = menus.PopupMenus().back().ids;
        // The menu must be at least as long as the expected start, or the range built from it next
        // would run past its end.
        ASSERT_GE(ids.size(), r.firstIds.size());
        EXPECT_EQ(std::vector<UINT>(ids.begin(), ids.begin() + r.firstIds.size()), r.firstIds);
        EXPECT_EQ(ids.back(), 32777u);
    }
    // The recording host is a local, so the previous one goes back before it is destroyed.
    SetContextMenuHost(previous);
    doc.OnCloseDocument();
}

TEST_F(DecisionPointSurfaceTest, PlacingThroughAnExitAnswersThePointAndTurnsTheTrack) {
    CGLRightDecisionPointCarTrack right;
    right.SetLength(4.0f);
    float x = 9.0f, y = 9.0f, z = 9.0f;
    // Asking for an exit also selects it: the decision value becomes 1, and ComputeCurve then
    // works with that branch. The two calls have to be made in this order.
    ASSERT_TRUE(right.GetPositionFor(1, &x, &y, &z));
    EXPECT_EQ(right.GetDecisionValue(), 1);
    EXPECT_EQ(right.ComputeCurve(1, 0.0f, &x, &z, 0.0f, 0.0f), 1);
    // The right branch turns by 90 degrees, so heading 0 at its exit needs the track itself at 90.
    // From the entry the exit is 3 along and 1 to the side, which at that rotation gives (1, -3).
    EXPECT_NEAR(x, 1.0f, 1e-5);
    EXPECT_NEAR(z, -3.0f, 1e-5);
    EXPECT_NEAR(right.GetX(), 1.0f, 1e-5);
    EXPECT_NEAR(right.GetZ(), -3.0f, 1e-5);
    EXPECT_FLOAT_EQ(right.GetYRotation(), 90.0f);
    EXPECT_FALSE(right.GetPositionFor(2, &x, &y, &z)) << "a form-1 track has no second branch";
    // With flag 0 the track is placed by its entry: the point comes back unchanged and the
    // selected exit is reset to 0.
    right.ComputeCurve(0, 30.0f, &x, &z, 2.0f, 3.0f);
    EXPECT_EQ(right.GetDecisionValue(), 0);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(z, 3.0f);

    CGLDecisionPointCarTrack ytrack;
    // On the Y form exit 0 is the main curve. It bends left, so heading 0 at the exit needs a
    // rotation of -90.
    ASSERT_TRUE(ytrack.GetPositionFor(0, &x, &y, &z));
    ytrack.ComputeCurve(1, 0.0f, &x, &z, 0.0f, 0.0f);
    // The exit lies 0.5 + 1 = 1.5 along the entry heading, the branch distance plus the radius,
    // and 1 to the left. Turned by -90 that becomes x = 1 and z = 1.5.
    EXPECT_NEAR(x, 1.0f, 1e-5);
    EXPECT_NEAR(z, 1.5f, 1e-5);
    EXPECT_FLOAT_EQ(ytrack.GetYRotation(), -90.0f);
    EXPECT_NEAR(ytrack.GetX(), 1.0f, 1e-5);

    // Resize limits and the branch-point distance written through kind 13.
    right.SetWidth(0.5f);
    // The second argument selects the end of the range, 0 for the lower limit and 1 for the upper.
    for (int kind : {1, 9, 13, 15}) {
        EXPECT_FLOAT_EQ(right.GetDimensionForKind(kind, 0), 0.5f) << kind;
        EXPECT_FLOAT_EQ(right.GetDimensionForKind(kind, 1), 50.0f) << kind;
    }
    EXPECT_FLOAT_EQ(right.GetDimensionForKind(2, 0), 0.1f);
    EXPECT_FLOAT_EQ(right.GetDimensionForKind(2, 1), 4.0f);
    // Resizing stops at 10 degrees, while confirming the sheet lets an angle go down to 5.
    for (int kind : {10, 14}) {
        EXPECT_FLOAT_EQ(right.GetDimensionForKind(kind, 0), 10.0f) << kind;
        EXPECT_FLOAT_EQ(right.GetDimensionForKind(kind, 1), 180.0f) << kind;
    }
    // As with the curve tracks, a first argument of 1 writes and answers 0, and a first argument
    // of 0 reads.
    EXPECT_EQ(ytrack.GetDimensionForKind2(1, 13, 1.25f), 0.0f);
    EXPECT_FLOAT_EQ(ytrack.GetBranchPointDistance(), 1.25f);
    EXPECT_FLOAT_EQ(ytrack.GetDimensionForKind2(0, 13, 0.0f), 1.25f);
    ytrack.GetDimensionForKind2(1, 15, 2.0f);
    EXPECT_FLOAT_EQ(ytrack.GetMainRadius(), 2.0f);
}

// No GL context is used here: exits and branch ends have to be right from the placement alone,
// before anything has been drawn.
TEST_F(DecisionPointSurfaceTest, TheConnectionPointsFollowThePlacementWithoutAView) {
    CGLDecisionPointCarTrack3 three;
    three.SetLength(4.0f);
    three.SetHeight(0.2f);
    three.SetMainAngle(90.0f);
    three.SetMainRadius(1.0f);
    three.SetPosition(10.0f, 0.0f, 5.0f);
    float x, y, z;
    three.GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 14.0f, 1e-5);
    EXPECT_NEAR(y, 0.2f, 1e-5);
    EXPECT_NEAR(z, 5.0f, 1e-5);
    // The curves leave the straight part 2 along, and 90 degrees at radius 1 add 1 more along and
    // 1 to the side. That makes x = 10 + 2 + 1 = 13, with z = 5 + 1 for branch 0 on the right and
    // 5 - 1 for branch 1 on the left.
    EXPECT_NEAR(three.GetOffsetX(0), 13.0f, 1e-5);
    EXPECT_NEAR(three.GetOffsetZ(0), 6.0f, 1e-5);
    EXPECT_NEAR(three.GetOffsetX(1), 13.0f, 1e-5);
    EXPECT_NEAR(three.GetOffsetZ(1), 4.0f, 1e-5);
    // There are two branches, and an index beyond them answers 0, not an offset from the track's
    // position.
    EXPECT_EQ(three.GetOffsetX(2), 0.0f);
    three.GetCenterPosition(&x, &y, &z);
    EXPECT_NEAR(x, 10.0f, 1e-5);
    three.GetPosition(&x, &y, &z);
    // GetPosition answers a point on the edge, half a width away from the centre line that the
    // other queries use.
    EXPECT_NEAR(z, 5.0f + three.GetWidth() / 2.0f, 1e-5);
}

// The four forms differ at their exits but share the entry, about which the track turns. The
// rotation of 75 degrees must therefore leave the point where it is.
TEST_F(DecisionPointSurfaceTest, EachFormsOneConnectionPointIsItsEntryCentre) {
    CGLDecisionPointCarTrack y;
    CGLRightDecisionPointCarTrack right;
    CGLLeftDecisionPointCarTrack left;
    CGLDecisionPointCarTrack3 three;
    // The casts give all entries of the braced list one pointer type, without which the loop would
    // not compile.
    for (Track* t : {&y, static_cast<Track*>(&right), static_cast<Track*>(&left), static_cast<Track*>(&three)}) {
        SCOPED_TRACE(t->GetForm());
        t->SetHeight(0.2f);
        t->SetPosition(10.0f, 1.0f, 5.0f);
        t->SetYRotation(75.0f);
        float p[3] = {0.0f, 0.0f, 0.0f};
        ASSERT_TRUE(t->GetConnectionPoint(0, &p[0], &p[1], &p[2]));
        EXPECT_NEAR(p[0], 10.0f, 1e-5);
        // The connection height is the position plus the track's height, 1 + 0.2.
        EXPECT_NEAR(p[1], 1.2f, 1e-5);
        EXPECT_NEAR(p[2], 5.0f, 1e-5);
        // The exits are reached through GetPositionFor; no other index names a point here.
        for (int index : {1, 2, -1}) {
            // The 7s show that a refused index leaves the caller's variables untouched.
            float q[3] = {7.0f, 7.0f, 7.0f};
            EXPECT_FALSE(t->GetConnectionPoint(index, &q[0], &q[1], &q[2])) << index;
            EXPECT_EQ(q[0], 7.0f) << index;
        }
    }
}

// ---- Plan view -----------------------------------------------------------------------------------

class DecisionPointDrawTest : public DecisionPointSurfaceTest {
protected:
    // The base SetUp is not called; its one step is repeated here, so anything added there has to
    // be added here as well.
    void SetUp() override {
        KX_REQUIRE_GL();
        ui.SetKeyHeld(UiKey::Control, true);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that stopped early, when there may be no context to
        // reset.
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    // Returns the colour at a point of the plan, read from the pixel that the projected position
    // is cut down to.
    std::array<int, 3> At(double x, double z) {
        GlTestContext* gl = GlTestContext::Get();
        const auto w = gl->Project(x, 1.0, z);
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return {p[0], p[1], p[2]};
    }
};

TEST_F(DecisionPointDrawTest, ThePlanShowsTheStraightPartAndTheBranchBand) {
    CGLRightDecisionPointCarTrack t;
    t.SetLength(4.0f);
    t.SetWidth(0.5f);
    t.SetHeight(0.1f);
    t.SetColor1(0.0f, 1.0f, 0.0f);
    // On these tracks this flag governs the arrows; on the curve tracks the same setter governs
    // the track body. The arrows are off here because they would cover the colour being sampled.
    t.SetDisplayFlag2(0);
    GlTestContext::Get()->ResetToPlanView(8.0);
    t.Draw(nullptr, 1, 1);
    glFinish();
    const std::array<int, 3> colour{0, 255, 0};
    EXPECT_EQ(At(1.0, 0.0), colour) << "the straight part";
    // The right curve leaves at x = 2 with radius 1, so its middle at 45 degrees is at 2 + 0.7071
    // and 1 - 0.7071 = 0.2929. That is outside the straight part, which reaches only 0.25 to each
    // side, so the colour has to come from the branch.
    EXPECT_EQ(At(2.7071, 0.2929), colour) << "the branch band";
    // The point is about 1.51 from the curve's centre at (2, 1), beyond the band's outer edge at
    // 1.25.
    EXPECT_EQ(At(3.5, 0.8), (std::array<int, 3>{0, 0, 0})) << "outside both";
    EXPECT_EQ(At(2.7071, -0.2929), (std::array<int, 3>{0, 0, 0})) << "no left curve on a right track";

    // With the arrows on, the straight arrow lies along the middle of the track.
    t.SetDisplayFlag2(1);
    // The picture is set up afresh, so nothing of the first drawing remains under the second.
    GlTestContext::Get()->ResetToPlanView(8.0);
    t.Draw(nullptr, 1, 1);
    glFinish();
    EXPECT_EQ(At(1.0, 0.0), (std::array<int, 3>{255, 0, 0}));
}

// The connection points can be filled in two ways, by calculation and by the drawing, and both
// write to the same storage. The test keeps a copy of the first result and compares the second
// with it, point by point.
TEST_F(DecisionPointDrawTest, AfterConfirmingTheDrawingRecordsThePointsTheCpuComputes) {
    CGLDecisionPointCarTrack3 t;
    t.SetLength(4.0f);
    t.SetPosition(2.0f, 0.5f, -1.0f);
    // A turned, shifted and raised track with uneven curves is used so that a swapped axis or a
    // missing offset would show in the numbers.
    t.SetYRotation(30.0f);
    t.SetCurveAngle(60.0f);
    t.SetMainRadius(1.5f);
    // Confirming derives the arc lengths from the new angle and radius, so it comes before either
    // way of computing the points.
    t.ApplyProperties();
    float cpu[Track::kPointCount][3];
    t.UpdateConnectionPoints();
    for (int i = 0; i < Track::kPointCount; ++i)
        for (int a = 0; a < 3; ++a) cpu[i][a] = t.ConnectionPointOf(i)[a];
    // Moving the stored points 100 away makes them plainly wrong. Had Draw left them alone, the
    // old results would otherwise still match the copy.
    t.ShiftBoundingBox(100.0f, 0.0f, 0.0f);  // overwritten by the drawing
    GlTestContext::Get()->Reset();
    t.Draw(nullptr, 1, 1);
    for (int i = 0; i < Track::kPointCount; ++i)
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(t.ConnectionPointOf(i)[a], cpu[i][a], 1e-4) << i << " " << a;
}

}  // namespace
