// The compact sorter pieces through the real classes and document: the chain's blocking and
// hand-over, tray generation, loading and unloading, the output builder, the joining piece, the
// curve pieces, the records and the add rows.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/GLDownCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLLeftCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLRightCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLSorterInputSection.h"
#include "devices/conveyors/sorters/GLSorterOutputSection.h"
#include "devices/conveyors/sorters/GLVerticalCompactSorter.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/stations/GLCageInput.h"
#include "devices/stations/GLCageOutput.h"
#include "devices/stations/GLCageStation2.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// Shared set-up for the document-based tests. Piece, TrayOn and Load make the elements and Link
// chains the pieces. The members are built in the order written and destroyed in reverse, so the
// document and the command table go before the UI host they were made under.
class CompactSorterTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    CCommandTable commands;
    // Last element number given out by the fixture. Piece increments it, and the tests that build
    // sections and stations by hand take their numbers from it with ++number so they do not
    // collide with the pieces.
    int number = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.AddDocumentCommands(commands);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    // Puts a ready piece of class T into the document's model. The length is set after Init, and
    // the number is written to the piece before it is added. The tests never delete the returned
    // pointer; the piece stays with the document.
    template <class T = CGLCompactSorter>
    T* Piece(const char* name, float length, float x = 0.0f, float z = 0.0f) {
        auto* p = new T;
        p->Init();
        p->SetLength(length);
        p->SetDeviceNameEx(name, FALSE);
        p->SetElementNumberOnly(++number);
        p->SetPosition(x, 0.0f, z);
        p->SetDocument(&doc);
        doc.AddElement(p, TRUE);
        // The document's running number is brought up to the piece just added, so numbering inside
        // the document goes on from there.
        doc.SetRunningNumber(number);
        return p;
    }
    // Sets both directions of one connection. A test that wants a one-sided connection, such as a
    // spur running into a loop, calls SetNextDevice alone.
    static void Link(CGLCompactSorter* a, CGLCompactSorter* b) {
        a->SetNextDevice(b);
        b->SetPreviousDevice(a);
    }
    // Creates a tray under a unique name, adds it to the document and then hands it to the piece
    // at x, measured along the piece. AcceptTray has to answer true, so a test never goes on with
    // a tray that no piece holds.
    CGLTray* TrayOn(CGLCompactSorter* p, float x) {
        CString name;
        const int n = doc.MakeUniqueName("Tray_", name);
        auto* tray = new CGLTray(0.0f, 0.0f, 0.0f, name, n, &doc, p);
        doc.AddNewElement(tray);
        EXPECT_TRUE(p->AcceptTray(tray, x));
        return tray;
    }
    // Positions in child-list order, which is not ascending after tray generation: the tray
    // farthest along the piece comes first there.
    static std::vector<float> TrayXs(CGLCompactSorter* p) {
        std::vector<float> xs;
        for (CObject* o : *p->GetChildList()) xs.push_back(static_cast<CGLElement*>(o)->GetX());
        return xs;
    }
    // The box gets the document pointer but is not added to the model, so the test that asks for
    // it has to delete it.
    CGLElement* Load(float w, float l, const char* destination) {
        auto* box = new CGLBox;
        box->SetWidth(w);
        box->SetLength(l);
        box->SetDestination(destination);
        box->SetDocument(&doc);
        return box;
    }
};

// ---- Blocking and hand-over ----------------------------------------------------------------------

TEST_F(CompactSorterTest, AnOpenChainStopsWhenATrayReachesItsEndAndClosingItRestartsBoth) {
    auto* a = Piece("A", 4.0f);
    auto* b = Piece("B", 3.0f);
    Link(a, b);
    EXPECT_FLOAT_EQ(a->GetEntrySpace(nullptr, nullptr), 4.0f);  // empty: its length
    TrayOn(a, 1.0f);
    TrayOn(b, 2.5f);
    // At the default speed of 2 m/s one step moves a tray 0.125 m, so B's tray needs four steps
    // from 2.5 to its end at 3.0.
    const float dt = 0.0625f;
    int steps = 0;
    // The limit of 100 steps ends the loop if B never blocks; the assertion after it then fails
    // instead of the test hanging.
    while (!b->IsBlocked() && steps < 100) {
        // B, the piece farther along the chain, is stepped before A. Both have stepped when the
        // loop condition is read again, so the two blocked flags are compared at the same moment.
        b->UpdateStep(dt, FALSE, nullptr);
        a->UpdateStep(dt, FALSE, nullptr);
        ++steps;
    }
    ASSERT_TRUE(b->IsBlocked());
    EXPECT_TRUE(a->IsBlocked());
    // Snapshot taken at the stop. Five further steps would carry a free tray 0.625 m, so equal
    // positions afterwards show that nothing crept.
    const std::vector<float> onA = TrayXs(a), onB = TrayXs(b);
    for (int i = 0; i < 5; ++i) {
        b->UpdateStep(dt, FALSE, nullptr);
        a->UpdateStep(dt, FALSE, nullptr);
    }
    EXPECT_EQ(TrayXs(a), onA);
    EXPECT_EQ(TrayXs(b), onB);
    EXPECT_LE(onB.front(), 3.0f);
    // Together with the check before it this pins the stop to the last position that still fits:
    // at most 3.0, and one more step of 2 * dt = 0.125 would pass the end.
    EXPECT_GT(onB.front() + 2.0f * dt, 3.0f);
    EXPECT_FLOAT_EQ(a->GetEntrySpace(nullptr, nullptr), 0.0f);

    // Connecting B back to A removes the open end. The connection itself must release both pieces
    // and the holds on their trays, as no step runs before the checks.
    Link(b, a);
    EXPECT_FALSE(a->IsBlocked());
    EXPECT_FALSE(b->IsBlocked());
    for (CGLCompactSorter* p : {a, b})
        for (CObject* o : *p->GetChildList()) EXPECT_FALSE(static_cast<CGLTray*>(o)->IsPositionHeld());
    b->UpdateStep(dt, FALSE, nullptr);
    a->UpdateStep(dt, FALSE, nullptr);
    EXPECT_NE(TrayXs(a), onA);
}

TEST_F(CompactSorterTest, ATrayPassingTheEndGoesOnWithItsHoldSetAndIsNotMovedTwice) {
    auto* a = Piece("A", 4.0f);
    auto* b = Piece("B", 3.0f);
    Link(a, b);
    Link(b, a);
    // 3.95 plus one step of 0.125 is 4.075, which is 0.075 beyond A's 4 m, so the tray enters B at
    // 0.075.
    CGLTray* tray = TrayOn(a, 3.95f);
    a->UpdateStep(0.0625f, FALSE, nullptr);
    ASSERT_EQ(tray->GetParent(), b);
    EXPECT_TRUE(a->GetChildList()->IsEmpty());
    EXPECT_NEAR(tray->GetX(), 0.075f, 1e-5);
    EXPECT_TRUE(tray->IsPositionHeld());
    // B is stepped in the same tick as A. The hold keeps the tray at 0.075 for this one update and
    // is cleared by it; without it the tray would travel two steps in one tick. The next update
    // moves it to 0.2.
    b->UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_NEAR(tray->GetX(), 0.075f, 1e-5);
    EXPECT_FALSE(tray->IsPositionHeld());
    b->UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_NEAR(tray->GetX(), 0.2f, 1e-5);
    // An over-travel longer than the next piece goes on to the piece after it.
    EXPECT_EQ(b->AcceptTray(tray, 3.5), 1);
    // 3.5 is 0.5 beyond B's 3 m, and B leads to A, so the tray ends on A although B was asked to
    // take it.
    EXPECT_EQ(tray->GetParent(), a);
}

// ---- Tray generation and chain walks -------------------------------------------------------------

TEST_F(CompactSorterTest, TrayGenerationFillsTheLoopAtTheRoundedPitch) {
    auto* a = Piece("A", 4.0f);
    auto* b = Piece("B", 3.0f);
    Link(a, b);
    Link(b, a);
    EXPECT_FLOAT_EQ(a->GetLoopLength(), 7.0f);
    const float loop = a->GetLoopLength();
    // Trays are wanted about 2 m apart: 7 / 2 = 3.5 is cut to 3 trays, and the pitch is stretched
    // to 7 / 3 = 2.3333 so that the gap closing the loop equals the others.
    const int count = int(loop / 2.0f);
    ASSERT_EQ(count, 3);
    // The first centre lies half a tray length in, 0.192 / 2 = 0.096. Adding the pitch gives
    // 2.4293 on A and then 4.7627, which is 0.7627 on B after A's 4 m.
    EXPECT_EQ(a->GenerateTrays(1, a, 0.0f, loop / float(count), 0.332f, 0.192f), 1);
    const std::vector<float> onA = TrayXs(a), onB = TrayXs(b);
    ASSERT_EQ(onA.size(), 2u);
    ASSERT_EQ(onB.size(), 1u);
    EXPECT_NEAR(onA[0], 2.4293f, 1e-4);
    EXPECT_NEAR(onA[1], 0.0960f, 1e-4);
    EXPECT_NEAR(onB[0], 0.7627f, 1e-4);
    EXPECT_EQ(a->GetCarCount(), 2);
    EXPECT_EQ(b->GetCarCount(), 1);
}

// A piece too short to hold a tray centre gets no tray: the loop's last short piece would
// otherwise put one onto the first tray of the next lap.
TEST_F(CompactSorterTest, APieceShorterThanTheFirstTrayCentreGetsNoTray) {
    auto* a = Piece("A", 10.0f);
    auto* b = Piece("B", 0.1f);
    Link(a, b);
    Link(b, a);
    // With a tray length of 0.6 the centres on A are 0.3, 1.3 and so on up to 9.3, ten in all. The
    // next, 10.3, would be 0.3 on B, past its 0.1 m. On this 10.1 m loop that point is 0.2 on A,
    // just 0.1 from the first tray.
    a->GenerateTrays(1, a, 0.0f, 1.0f, 0.332f, 0.6f);
    const std::vector<float> onA = TrayXs(a);
    EXPECT_EQ(onA.size(), 10u);
    EXPECT_TRUE(TrayXs(b).empty());
    ASSERT_FALSE(onA.empty());
    EXPECT_NEAR(onA.front(), 9.3f, 1e-4);
    EXPECT_NEAR(onA.back(), 0.3f, 1e-4);
}

// A walk begun on the spur never comes back to its starting piece, because the loop returns to A.
// A walk that stopped only on meeting its start again would run for ever, so each chain operation
// is started from the spur here.
TEST_F(CompactSorterTest, ASpurFeedingALoopEndsEveryChainWalk) {
    auto* a = Piece("A", 4.0f);
    auto* b = Piece("B", 3.0f);
    auto* spur = Piece("S", 2.0f);
    Link(a, b);
    Link(b, a);
    spur->SetNextDevice(a);  // A keeps B as its previous device
    // 2 + 4 + 3: the spur and both loop pieces are counted once.
    EXPECT_FLOAT_EQ(spur->GetLoopLength(), 9.0f);
    EXPECT_GE(spur->GenerateTrays(0, spur, 0.0f, 1.0f, 0.332f, 0.192f), 0);
    // Trays on A show that generation went past the spur into the loop, so the deletion that
    // follows has something to clear beyond its starting piece.
    EXPECT_FALSE(a->GetChildList()->IsEmpty());
    spur->DeleteAllTrays(spur);
    for (CGLCompactSorter* p : {a, b, spur}) EXPECT_TRUE(p->GetChildList()->IsEmpty());
    spur->StopChain(spur, 1);
    spur->ResumeLoop(spur);
    EXPECT_FALSE(spur->IsBlocked());
}

// Tray generation and the output builder each let the piece's oldest undo entry go; the document's
// history lets go of it too, so undoing afterwards reaches no deleted command.
TEST_F(CompactSorterTest, BulkLayoutChangesDropThePiecesOldestUndoEntryFromTheHistory) {
    // The limit is far above the three entries made here, so an entry can disappear only through
    // the layout changes being tested.
    doc.SetUndoLimit(100);
    auto* a = Piece("A", 8.0f);
    auto* other = Piece("B", 2.0f, 0.0f, 5.0f);
    doc.RecordCreation(a);
    for (float x : {1.0f, 2.0f}) {
        // A moved together with another piece: the action keeps the other piece's part.
        doc.BeginUndo();
        doc.RecordUndo(a, CUndoCommand::kMove);
        doc.RecordUndo(other, CUndoCommand::kMove);
        a->SetX(x);
        other->SetX(x);
        doc.EndUndo();
    }
    // The creation and the two moves. Each move holds two commands, one for either piece, and
    // counts as one entry.
    ASSERT_EQ(doc.GetUndoManager()->GetUndoCount(), 3);

    EXPECT_GE(a->GenerateTrays(0, a, 0.0f, 2.0f, 0.332f, 0.192f), 0);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 2);  // the creation, its only command, is gone
    // The oldest command left for A is its half of the first move. It is dropped, but the entry
    // stays because B's half is still in it.
    ASSERT_EQ(a->BuildOutputs(1, 0, 0.5, 1.0, 0.8, 1.2, 0.0, 0, 6, 1), 1);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 2);  // the first move keeps the other piece

    // The second move is complete, so undoing it takes both pieces from 2 back to 1.
    ASSERT_TRUE(doc.Undo());
    EXPECT_FLOAT_EQ(a->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(other->GetX(), 1.0f);
    ASSERT_TRUE(doc.Undo());
    EXPECT_FLOAT_EQ(a->GetX(), 1.0f);  // its part of that move went with the output builder
    EXPECT_FLOAT_EQ(other->GetX(), 0.0f);
    EXPECT_FALSE(doc.Undo());
}

// ---- Loading and unloading -----------------------------------------------------------------------

TEST_F(CompactSorterTest, AnEmptyTrayIsTakenInsideTheInputWindowByMode) {
    // The same empty tray serves all the cases. FindTrayFor only looks for a tray and does not put
    // the load on it, so the tray is still empty for the next position.
    auto* a = Piece("A", 4.0f);
    a->SetPuttingSpeed(0.58f);
    auto* input = new CGLSorterInputSection(1.0f, 0.0f, 0.0f, "IN", ++number, &doc, a);
    input->SetPosition(1.0f, 0.0f, 0.0f);
    input->SetLength(1.2f);
    doc.AddNewElement(input);
    ASSERT_EQ(a->AddInputSection(input), 1);
    CGLElement* load = Load(0.3f, 0.3f, "D");
    CGLTray* tray = TrayOn(a, 0.0f);
    struct Case {
        int mode;
        float speed, x;
        bool taken;
    };
    // Mode 0 takes the tray within 0.3768 of the section's centre at x = 1, from 0.6232 to 1.3768.
    // In mode 1 the upper end comes earlier by the distance travelled while the load crosses: 0.3
    // m at 0.58 m/s takes 0.517 s, so at 1 m/s the limit is 1.3768 - 0.5172 = 0.8596. At 2 m/s the
    // shift of 1.034 exceeds the window's 0.7536, so no position is left.
    const Case cases[] = {
        {0, 2.0f, 0.6232f + 1e-3f, true}, {0, 2.0f, 1.3768f - 1e-3f, true}, {0, 2.0f, 0.62f, false},
        {0, 2.0f, 1.38f, false},          {1, 1.0f, 0.63f, true},            {1, 1.0f, 0.8596f - 1e-3f, true},
        {1, 1.0f, 0.87f, false},          {1, 1.0f, 0.62f, false},           {1, 2.0f, 0.7f, false},
        // A standing sorter: the whole window.
        {1, 0.0f, 1.3768f - 1e-3f, true}, {1, 0.0f, 0.62f, false},          {1, 0.0f, 1.38f, false},
    };
    for (const Case& c : cases) {
        input->SetInputMode(c.mode);
        a->SetSpeed(c.speed);
        tray->SetXZ(c.x, 0.0f);
        EXPECT_EQ(a->FindTrayFor(input, load) == tray, c.taken) << c.mode << " " << c.speed << " " << c.x;
    }
    EXPECT_EQ(a->FindTrayFor(nullptr, load), nullptr);
    // The load was never added to the document or put on a tray, so the test frees it.
    delete load;
}

// The tray keeps moving at 2 m/s while the load slides off at 0.58 m/s, so the output has to be
// chosen ahead of its section. At 1.5 the load goes into the opening, at 1.4 it is too early, and
// at 2.0, level with the section, it is too late.
TEST_F(CompactSorterTest, TheOutputIsFoundWhereTheLoadSlidesIntoTheCageInput) {
    auto* a = Piece("A", 8.0f);
    a->SetSpeed(2.0f);
    a->SetPuttingSpeed(0.58f);
    CGLTray* tray = TrayOn(a, 0.0f);
    // Builds one output named D at x = 2 with a cage station behind it. The section's next device
    // is the station's input part, not the station, and that part's width is the opening the load
    // has to meet.
    auto output = [&](float cageWidth) {
        auto* o = new CGLSorterOutputSection(0.0f, 0.0f, 0.0f, "D", ++number, &doc, a);
        o->SetPosition(2.0f, 0.0f, -0.7f);
        auto* station = new CGLCageStation2(2.0f, 0.0f, -1.0f, "CAGE", ++number, &doc);
        station->GetInputPart()->SetWidth(cageWidth);
        o->SetNextDevice(station->GetInputPart());
        doc.AddNewElement(station);
        doc.AddNewElement(o);
        a->AddOutputSection(o);
        return o;
    };
    CGLSorterOutputSection* wide = output(0.8f);
    CGLElement* load = Load(0.3f, 0.3f, "D");
    // There must be room for the 0.3 m load first; otherwise a null result below could come from a
    // full output instead of the tray's position.
    ASSERT_GE(wide->GetEntrySpace(tray, load), 0.3f);
    for (auto [x, found] : {std::pair{1.50f, true}, {1.40f, false}, {2.00f, false}}) {
        tray->SetXZ(x, 0.0f);
        EXPECT_EQ(a->FindOutputFor(0.0625f, tray, load) == wide, found) << x;
    }
    // The tray stands at 1.5, where the output was found a moment ago, so only the load's
    // destination, which does not match the section's name D, can cause the refusal.
    CGLElement* elsewhere = Load(0.3f, 0.3f, "NOWHERE");
    tray->SetXZ(1.5f, 0.0f);
    EXPECT_EQ(a->FindOutputFor(0.0625f, tray, elsewhere), nullptr);
    // Removes the wide output, so the pointer to it must not be used from here on. The narrow one
    // takes the same name and place, which leaves the opening width as the only difference.
    a->DeleteAllOutputs();
    output(0.5f);
    // Sweeps the tray along the piece in 0.05 m steps: with a 0.5 m opening there must be no
    // position from which the load gets in.
    for (float x = 0.0f; x < 8.0f; x += 0.05f) {
        tray->SetXZ(x, 0.0f);
        EXPECT_EQ(a->FindOutputFor(0.0625f, tray, load), nullptr) << x;
    }
    delete load;
    delete elsewhere;
}

// ---- Output builder ------------------------------------------------------------------------------

TEST_F(CompactSorterTest, TheOutputBuilderLinesBothSidesInGroupsWithCageStations) {
    auto* a = Piece("A", 8.0f);
    // The first two arguments switch on the left and the right side. Then come the 0.5 lead before
    // the first output, the 1.0 gap, and the station's 0.8 width and 1.2 length. The last three
    // say grouped, six as the depallet count and two outputs to a group.
    ASSERT_EQ(a->BuildOutputs(1, 1, 0.5, 1.0, 0.8, 1.2, 0.0, 1, 6, 2), 1);
    std::vector<float> left, right;
    CGLSorterOutputSection* firstLeft = nullptr;
    // The list keeps its own reading position: MoveFirst rewinds it, and GetNextCargo returns null
    // after the last section.
    a->GetOutputSections().MoveFirst();
    while (CGLElement* e = a->GetOutputSections().GetNextCargo()) {
        auto* o = DynamicDownCast<CGLSorterOutputSection>(e);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->GetName().Left(14), CString("CMPTCT_OUTPUT_"));
        EXPECT_EQ(o->GetParent(), a);
        (o->GetZ() < 0.0f ? left : right).push_back(o->GetX());
        if (!firstLeft && o->GetZ() < 0.0f) firstLeft = o;
        auto* in = DynamicDownCast<CGLCageInput>(o->GetNextDevice());
        ASSERT_TRUE(in);
        EXPECT_EQ(in->GetPreviousDevice(), o);
        auto* station = DynamicDownCast<CGLCageStation2>(in->GetParent());
        ASSERT_TRUE(station);
        EXPECT_EQ(station->GetName().Left(14), CString("CAGE_STATION2_"));
        EXPECT_FLOAT_EQ(station->GetWidth(), 0.8f);
        EXPECT_FLOAT_EQ(station->GetLength(), 1.2f);
        EXPECT_EQ(station->GetDePalletCount(), 6);
        EXPECT_FLOAT_EQ(in->GetWidth(), 0.8f);
    }
    // The first centre is 0.5 + 0.8 / 2 = 0.9, and its group partner follows one width on at 1.7.
    // The next group starts a width and a gap later, 1.7 + 0.8 + 1.0 = 3.5. After 6.9 the next
    // centre would be 8.7, beyond the 8 m piece.
    const std::vector<float> expected = {0.9f, 1.7f, 3.5f, 4.3f, 6.1f, 6.9f};
    ASSERT_EQ(left.size(), 6u);
    ASSERT_EQ(right.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(left[i], expected[i], 1e-5);
        EXPECT_NEAR(right[i], expected[i], 1e-5);
    }
    // The station is reached through its input part, which is what the section is connected to;
    // the part's parent is the station.
    auto* station = static_cast<CGLCageStation2*>(firstLeft->GetNextDevice()->GetParent());
    EXPECT_NEAR(station->GetX(), 0.9f, 1e-5);
    EXPECT_NEAR(station->GetY(), 0.4f, 1e-5);
    EXPECT_NEAR(station->GetZ(), -1.0f, 1e-5);
    EXPECT_FLOAT_EQ(station->GetYRotation(), 90.0f);

    // 33226 removes every output and its station.
    doc.SelectElement(a);
    ASSERT_TRUE(commands.Update(33226).m_bEnabled);
    commands.Execute(33226);
    EXPECT_TRUE(a->GetOutputSections().IsEmpty());
    EXPECT_EQ(doc.GetModelList().GetCount(), 1);  // the piece alone: sections, stations and their parts went

    // Ungrouped: every output followed by the gap; trays centred push the stations out.
    TrayOn(a, 1.0f);
    // With grouping off the last argument may be 0, which is refused below when grouping is on.
    // The centres are one width plus one gap apart, 0.8 + 1.0 = 1.8, so four fit: 0.9, 2.7, 4.5
    // and 6.3.
    ASSERT_EQ(a->BuildOutputs(1, 0, 0.5, 1.0, 0.8, 1.2, 0.0, 0, 6, 0), 1);
    std::vector<float> xs;
    float z = 0.0f;
    a->GetOutputSections().MoveFirst();
    while (CGLElement* e = a->GetOutputSections().GetNextCargo()) {
        xs.push_back(e->GetX());
        z = e->GetNextDevice()->GetParent()->GetZ();
    }
    ASSERT_EQ(xs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(xs[i], 0.9f + 1.8f * float(i), 1e-5);
    // The tray put on the piece moves the stations 0.066 farther out than the -1.0 they had on the
    // empty piece.
    EXPECT_NEAR(z, -1.066f, 1e-5);
    // Refused: no side, a group of none, a curve.
    EXPECT_EQ(a->BuildOutputs(0, 0, 0.5, 1.0, 0.8, 1.2, 0.0, 0, 6, 1), 0);
    EXPECT_EQ(a->BuildOutputs(1, 0, 0.5, 1.0, 0.8, 1.2, 0.0, 1, 6, 0), 0);
    auto* curve = Piece<CGLLeftCurveCompactSorter>("C", 1.0f);
    EXPECT_EQ(curve->BuildOutputs(1, 1, 0.5, 1.0, 0.8, 1.2, 0.0, 0, 6, 1), 0);
}

// On a piece tilted about x or z the stations stand at their point of the tilted frame, raised by
// the piece's height straight up.
TEST_F(CompactSorterTest, OutputStationsOfATiltedPieceStandAtTheTiltedFramePointRaisedByTheHeight) {
    const struct {
        float xTilt, zTilt;
    } cases[] = {{0.0f, 10.0f}, {8.0f, 0.0f}, {-6.0f, -12.0f}};
    // The cases cover a tilt about z alone, about x alone and about both with negative angles, so
    // a wrong sign or a wrong order of the two turns shows up.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xTilt << "/" << c.zTilt);
        auto* a = Piece("T", 8.0f, 2.0f, 3.0f);
        a->SetHeight(0.8f);
        a->SetXRotation(c.xTilt);
        a->SetZRotation(c.zTilt);
        ASSERT_EQ(a->BuildOutputs(1, 0, 0.5, 1.0, 0.8, 1.2, 0.0, 1, 6, 2), 1);
        a->GetOutputSections().MoveFirst();
        auto* section = a->GetOutputSections().GetNextCargo();
        ASSERT_TRUE(section);
        CGLElement* station = section->GetNextDevice()->GetParent();
        // The first left station's point in the piece's frame: (0.9, -W/2, -5/6 of the depth).
        const double deg = 3.14159265358979323846 / 180.0, ys = -a->GetWidth() / 2.0;
        const double cz = std::cos(c.zTilt * deg), sz = std::sin(c.zTilt * deg);
        const double cx = std::cos(c.xTilt * deg), sx = std::sin(c.xTilt * deg);
        // The point is turned about z first and then about x. The z turn leaves the depth at -1.0,
        // which is 5/6 of 1.2, and the x turn leaves x unchanged: with an x tilt of 8 and no z
        // tilt the station's x is simply 2 + 0.9 = 2.9.
        const double x1 = 0.9 * cz - ys * sz, y1 = 0.9 * sz + ys * cz, z1 = -1.0;
        const double y2 = y1 * cx - z1 * sx, z2 = y1 * sx + z1 * cx;
        EXPECT_NEAR(station->GetX(), 2.0 + x1, 1e-4);
        // The 0.8 height is added after both turns. Turned with the frame it would also shift the
        // station sideways.
        EXPECT_NEAR(station->GetY(), 0.8 + y2, 1e-4);
        EXPECT_NEAR(station->GetZ(), 3.0 + z2, 1e-4);
        // Each case places its piece at the same spot, so the piece is taken out of the model
        // before the next one is built.
        doc.RemoveElement(a, TRUE);
    }
}

// ---- Joining piece -------------------------------------------------------------------------------

TEST_F(CompactSorterTest, TheJoiningPieceRunsFromOneEndToTheOtherStart) {
    auto* a = Piece("A", 4.0f);
    auto* b = Piece("B", 3.0f, 4.0f, -3.0f);
    a->SetPuttingSpeed(0.7f);
    a->SetAttachSide(1);
    // A ends at x = 4, z = 0 and B starts at x = 4, z = -3, so the new piece is 3 m long and
    // turned by 90 degrees to run towards negative z.
    CGLCompactSorter* j = CGLCompactSorter::JoinWithNewPiece(a, b);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->GetName().Left(15), CString("COMPACT_SORTER_"));
    EXPECT_NEAR(j->GetX(), 4.0f, 1e-5);
    // The level of A's track goes into the new piece's y position, and its own height is 0.
    // Counting the level in both places would lift the track twice.
    EXPECT_NEAR(j->GetY(), 0.5f, 1e-5);
    EXPECT_NEAR(j->GetZ(), 0.0f, 1e-5);
    EXPECT_NEAR(j->GetLength(), 3.0f, 1e-5);
    EXPECT_FLOAT_EQ(j->GetHeight(), 0.0f);
    EXPECT_NEAR(j->GetYRotation(), 90.0f, 1e-4);
    EXPECT_NEAR(j->GetZRotation(), 0.0f, 1e-4);
    EXPECT_EQ(a->GetNextDevice(), j);
    EXPECT_EQ(j->GetPreviousDevice(), a);
    EXPECT_EQ(j->GetNextDevice(), b);
    EXPECT_EQ(b->GetPreviousDevice(), j);
    // Putting speed and attach side come from the first piece; both were set on A before joining
    // so that a default value would not pass.
    EXPECT_DOUBLE_EQ(j->GetPuttingSpeed(), a->GetPuttingSpeed());
    EXPECT_EQ(j->GetAttachSide(), 1);
    EXPECT_TRUE(doc.IsInModel(j));
    // Coincident points make no piece.
    auto* c = Piece("C", 2.0f, 4.0f, 0.0f);
    // Counted after C has been added, so a change can come only from a joining piece. A's end and
    // C's start are the same point, which would give a piece of no length.
    const int count = doc.GetModelList().GetCount();
    EXPECT_EQ(CGLCompactSorter::JoinWithNewPiece(a, c), nullptr);
    EXPECT_EQ(doc.GetModelList().GetCount(), count);
}

// ---- Curve pieces --------------------------------------------------------------------------------

TEST_F(CompactSorterTest, CurvePiecesRoundTheAngleAndMeasureTheArc) {
    CGLLeftCurveCompactSorter left;
    // The sign is dropped, the angle goes up to the next multiple of 5, and 180 is the upper
    // limit: -7 becomes 7 and then 10, 0.1 becomes 5, and 181 would become 185 but stays at 180.
    for (auto [in, out] : {std::pair{12.0f, 15.0f}, {181.0f, 180.0f}, {-7.0f, 10.0f}, {0.1f, 5.0f}, {47.0f, 50.0f}}) {
        left.SetCurveAngle(in);
        EXPECT_FLOAT_EQ(left.GetCurveAngle(), out) << in;
    }
    EXPECT_FLOAT_EQ(CGLLeftCurveCompactSorter().GetLength(), 3.1415927f);
    CGLDownCurveCompactSorter down;
    // 1.178 is a quarter turn at the radius of 0.75: 0.75 * pi / 2.
    EXPECT_NEAR(down.GetLength(), 1.178f, 1e-3);
    EXPECT_FLOAT_EQ(down.GetArcRadius(), 0.75f);
    EXPECT_EQ(down.GetShapeCode(), 5);

    left.SetCurveAngle(60.0f);
    left.SetArcRadius(1.5f);
    // The value passed in is not used as the length. The call works the arc out again from angle
    // and radius, 1.5 * pi / 3 = 1.5708, so it belongs after both have been set.
    left.SetLength(0.0f);
    EXPECT_FLOAT_EQ(left.GetLength(), 1.5707964f);
    // The end point has to be computed before it is read. For 60 degrees at radius 1.5 it lies at
    // x = 1.5 * sin 60 = 1.299 and at 1.5 * (1 - cos 60) = 0.75 to the side, negative z for the
    // left curve and positive z for the right.
    left.ComputeEndPoints();
    EXPECT_NEAR(left.GetEndPoint()[0], 1.2990381f, 1e-5);
    EXPECT_NEAR(left.GetEndPoint()[2], -0.75f, 1e-5);
    // The turn grows evenly along the arc, so halfway along a tray has turned by half of the 60
    // degrees.
    EXPECT_NEAR(left.GetTrayTurn(left.GetLength() / 2.0f), 30.0f, 1e-4);
    CGLRightCurveCompactSorter right;
    right.SetCurveAngle(60.0f);
    right.SetArcRadius(1.5f);
    right.SetLength(0.0f);
    right.ComputeEndPoints();
    EXPECT_NEAR(right.GetEndPoint()[2], 0.75f, 1e-5);

    // "Radius" through the parameter list leaves the length.
    CPtrList list;
    left.BuildParameterList(&list);
    CGLElementParamProperty* radius = FindParameter(&list, "Radius");
    ASSERT_TRUE(radius);
    radius->SetValueFromText(&left, "3.0", "m");
    EXPECT_FLOAT_EQ(left.GetArcRadius(), 3.0f);
    // Working the length out again would have given 3 * pi / 3 = 3.1416; the old 1.5708 shows that
    // the parameter changes the radius alone.
    EXPECT_FLOAT_EQ(left.GetLength(), 1.5707964f);
    DeleteParameterList(&list);

    // The left sheet keeps putting speed and attach side; the right one rounds the angle.
    left.SetPuttingSpeed(0.9f);
    left.SetAttachSide(-1);
    left.ApplyProperties();
    // The speed was given as a float, so the expected value is 0.9f widened to double; the double
    // literal 0.9 differs from it by more than this comparison allows.
    EXPECT_DOUBLE_EQ(left.GetPuttingSpeed(), double(0.9f));
    EXPECT_EQ(left.GetAttachSide(), -1);
    right.SetArcAngle(47.0f);
    right.ApplyProperties();
    EXPECT_FLOAT_EQ(right.GetCurveAngle(), 50.0f);
}

TEST_F(CompactSorterTest, TheSheetsShowTheSorterRowsAndApplyByVariant) {
    auto* straight = Piece("S", 4.0f);
    straight->SetAttachSide(5);  // out of range: refused
    // The returned 0 is the side in force before the call, which shows that the 5 was not stored.
    EXPECT_EQ(straight->SetAttachSide(1), 0);
    ASSERT_EQ(straight->EditProperties(), 1);
    ASSERT_TRUE(straight->GetPropertySheet());
    EXPECT_EQ(straight->GetPropertySheet()->GetTitle(), CString("CompactSorter Parameters"));
    // Nothing was edited in the sheet, so applying it has to write back the values it was filled
    // with: attach side, speed and putting speed.
    ASSERT_EQ(straight->GetSheetBuilder()->Apply(1), 1);
    EXPECT_EQ(straight->GetAttachSide(), 1);
    EXPECT_FLOAT_EQ(straight->GetSpeed(), 2.0f);
    EXPECT_NEAR(straight->GetPuttingSpeed(), 0.58, 1e-6);

    auto* right = Piece<CGLRightCurveCompactSorter>("R", 1.0f);
    ASSERT_EQ(right->EditProperties(), 1);
    CGeneralDialogPage2& dims = right->GetPropertySheet()->m_dimensionPage;
    EXPECT_FALSE(dims.m_bDimShown[1]) << "the length follows from angle and radius";
    // The right curve's sheet has its angle in field 4, while the left one's is in field 5.
    // Applying rounds 47 up to 50 and works the length out again for that angle at radius 2.
    dims.m_fDimension[4] = 47.0f;
    ASSERT_EQ(right->GetSheetBuilder()->Apply(1), 1);
    EXPECT_FLOAT_EQ(right->GetCurveAngle(), 50.0f);
    EXPECT_FLOAT_EQ(right->GetLength(), CCurveCompactSorter::ArcLength(50.0f, 2.0f));

    auto* left = Piece<CGLLeftCurveCompactSorter>("L", 1.0f);
    left->SetPuttingSpeed(0.9f);
    ASSERT_EQ(left->EditProperties(), 1);
    // A zero angle does not survive the apply: the piece ends at 5 degrees, the smallest step.
    left->GetPropertySheet()->m_dimensionPage.m_fDimension[5] = 0.0f;
    ASSERT_EQ(left->GetSheetBuilder()->Apply(1), 1);
    EXPECT_FLOAT_EQ(left->GetCurveAngle(), 5.0f);
    EXPECT_NEAR(left->GetPuttingSpeed(), 0.9, 1e-6);
}

// ---- Records -------------------------------------------------------------------------------------

template <class T>
void RoundTrip(CKorvexDoc& doc, T& piece) {
    // Writes the piece, reads it back and writes the copy again. Equal bytes also cover stored
    // fields that have no getter, and the getters then catch a value that is lost on the way in.
    // Each archive needs the document pointer set before use.
    CArchive out;
    out.m_pDocument = &doc;
    out.WriteObject(&piece);
    const std::vector<uint8_t> bytes = out.GetBuffer();
    CArchive in(bytes);
    in.m_pDocument = &doc;
    auto* copy = in.ReadObjectOf<T>();
    ASSERT_TRUE(copy);
    CArchive again;
    again.m_pDocument = &doc;
    again.WriteObject(copy);
    EXPECT_EQ(again.GetBuffer(), bytes);
    EXPECT_EQ(copy->IsBlocked(), piece.IsBlocked());
    EXPECT_EQ(copy->GetAttachSide(), piece.GetAttachSide());
    EXPECT_DOUBLE_EQ(copy->GetPuttingSpeed(), piece.GetPuttingSpeed());
    EXPECT_FLOAT_EQ(copy->GetColor1Red(), 0.7f);
    // The copy was never added to the model, so it is detached from the document and deleted here.
    copy->SetDocument(nullptr);
    delete copy;
}

TEST_F(CompactSorterTest, RecordsOfAllFourClassesRoundTripAndKeepTheBlockedFlag) {
    CGLCompactSorter straight;
    straight.SetAttachSide(1);
    straight.SetPuttingSpeed(0.4f);
    // The flag has to be on for the comparison to mean something; a flag lost from the record
    // would otherwise match the default.
    straight.StopChain(&straight, 1);
    // Highlighted while being written: the shared check still expects the ordinary 0.7 as the
    // first colour in the copy.
    straight.SetHighlight(1);
    RoundTrip(doc, straight);
    CGLLeftCurveCompactSorter left;
    left.SetCurveAngle(60.0f);
    RoundTrip(doc, left);
    CGLRightCurveCompactSorter right;
    right.SetArcRadius(1.25f);
    RoundTrip(doc, right);
    CGLDownCurveCompactSorter down;
    RoundTrip(doc, down);
}

// ---- Add rows and commands -----------------------------------------------------------------------

TEST_F(CompactSorterTest, TheRowsPlaceThePiecesAndTheMenuAddsATray) {
    // Command number of each add row with the shape code of the piece it must place.
    const std::pair<UINT, int> rows[] = {{33229, 0}, {33230, 2}, {33231, 3}, {33233, 5}};
    for (auto [id, shape] : rows) {
        auto* piece = DynamicDownCast<CGLCompactSorter>(PlaceThroughAddCommand(doc, id));
        ASSERT_TRUE(piece) << id;
        EXPECT_EQ(piece->GetShapeCode(), shape);
        EXPECT_FLOAT_EQ(piece->GetSpeed(), 2.0f);
    }
    auto* piece = DynamicDownCast<CGLCompactSorter>(PlaceThroughAddCommand(doc, 33229));
    // The commands act on the selected piece. Without this selection there is no target, as the
    // disabled command at the end shows.
    doc.SelectElement(piece);
    commands.Execute(33218);
    ASSERT_EQ(piece->GetChildList()->GetCount(), 1);
    auto* tray = static_cast<CGLTray*>(piece->GetChildList()->GetHead());
    EXPECT_EQ(tray->GetName().Left(5), CString("Tray_"));
    EXPECT_FLOAT_EQ(tray->GetWidth(), 0.332f);
    EXPECT_FLOAT_EQ(tray->GetLength(), 0.192f);
    ASSERT_TRUE(commands.Update(33223).m_bEnabled);
    commands.Execute(33223);
    EXPECT_TRUE(piece->GetChildList()->IsEmpty());
    // 33219 and 33220 attach sections to the selected piece only.
    ASSERT_TRUE(commands.Update(33219).m_bEnabled);
    ASSERT_TRUE(commands.Update(33220).m_bEnabled);
    commands.Execute(33219);
    commands.Execute(33220);
    ASSERT_EQ(piece->GetInputSections().GetCount(), 1);
    ASSERT_EQ(piece->GetOutputSections().GetCount(), 1);
    EXPECT_EQ(piece->GetInputSections().GetHeadCargo()->GetName().Left(12), CString("CMPCT_INPUT_"));
    EXPECT_EQ(piece->GetOutputSections().GetHeadCargo()->GetName().Left(14), CString("CMPTCT_OUTPUT_"));
    doc.ClearSelection();
    EXPECT_FALSE(commands.Update(33219).m_bEnabled);
}

// ---- Drawing -------------------------------------------------------------------------------------

TEST(CompactSorterDrawTest, TheTrackShowsColourOneAndTheArrowRed) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(3.0);
    CGLCompactSorter piece;
    piece.Init();
    piece.SetWidth(0.5f);
    piece.SetLength(2.4f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    piece.Draw(nullptr, 0, 1);
    // Waits for the drawing to finish before pixels are read back.
    glFinish();
    auto at = [gl](double x, double z) {
        const auto w = gl->Project(x, 0.5, z);  // the track surface
        return gl->ReadPixel(int(w[0]), int(w[1]));
    };
    // Taken 0.15 off the centre line, so that it meets the track and not the arrow. The grey is
    // 0.7 * 255 = 178.5, hence the tolerance for rounding.
    const auto track = at(1.8, 0.15);
    EXPECT_NEAR(track[0], 178, 2);
    EXPECT_NEAR(track[1], 178, 2);
    EXPECT_NEAR(track[2], 178, 2);
    const auto arrow = at(0.4, 0.0);
    EXPECT_EQ(arrow[0], 255);
    EXPECT_EQ(arrow[1], 0);
    EXPECT_EQ(arrow[2], 0);
    // Points just outside the piece: beside its 0.25 half width, beyond its 2.4 m end and before
    // its start. They must still show the cleared background.
    for (auto [x, z] : {std::pair{1.0, 0.5}, {2.6, 0.0}, {-0.2, 0.0}}) EXPECT_EQ(at(x, z)[0], 0) << x << " " << z;
    gl->Reset();
}

// Whether a drawing was picked under the name (the whole plan view the pick region).
bool Picked(const std::vector<unsigned>& names, unsigned name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A hidden track and arrow are drawn, and so picked, only when the view draws hidden parts: a
// click where a piece shows nothing does not pick it.
TEST(CompactSorterDrawTest, AHiddenTrackAndArrowArePickedOnlyWhenHiddenPartsAreDrawn) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(3.0);
    // Makers instead of ready pieces, so each kind starts fresh with its own flags.
    const std::function<std::unique_ptr<CGLCompactSorter>()> kinds[] = {
        [] { return std::make_unique<CGLCompactSorter>(); },
        [] { return std::make_unique<CGLLeftCurveCompactSorter>(); },
        [] { return std::make_unique<CGLVerticalCompactSorter>(); },
    };
    struct Case {
        int track, arrow, showAll;
        bool picked;
    };
    // A pick is expected as soon as one of the three values is set; only with track, arrow and
    // showAll all 0 must nothing be picked.
    const Case cases[] = {{0, 0, 0, false}, {0, 0, 1, true}, {1, 0, 0, true}, {0, 1, 0, true}, {1, 1, 0, true}};
    for (const auto& make : kinds) {
        std::unique_ptr<CGLCompactSorter> piece = make();
        piece->Init();
        piece->SetElementNumberOnly(7);
        for (const Case& c : cases) {
            piece->SetDisplayFlag2(c.track);
            piece->SetDisplayFlag3(c.arrow);
            const std::vector<unsigned> names = CapturePickNames([&] { piece->Draw(nullptr, c.showAll, 1); });
            EXPECT_EQ(Picked(names, 7), c.picked)
                << piece->GetRuntimeClass()->m_lpszClassName << " track " << c.track << " arrow " << c.arrow
                << " showAll " << c.showAll;
        }
    }
    gl->Reset();
}

// What is drawn after a piece is not picked as the last section the piece drew: the piece leaves
// its own name loaded. A hidden cage part is picked only when hidden parts are drawn.
TEST_F(CompactSorterTest, APieceLeavesItsOwnPickNameAfterItsSectionsAndHiddenCagePartsAreNotPicked) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(3.0);
    auto* a = Piece("A", 2.0f, -1.0f);
    // The sections and the station get 100 to 102, well above the numbers the cage parts receive,
    // so a picked name tells which element it came from.
    auto* input = new CGLSorterInputSection(0.0f, 0.0f, 0.0f, "IN", 100, &doc, a);
    input->SetPosition(0.0f, 0.0f, 0.6f);
    doc.AddNewElement(input);
    ASSERT_EQ(a->AddInputSection(input), 1);
    auto* output = new CGLSorterOutputSection(0.0f, 0.0f, 0.0f, "OUT", 101, &doc, a);
    output->SetPosition(1.0f, 0.0f, -0.7f);
    doc.AddNewElement(output);
    a->AddOutputSection(output);
    auto* station = new CGLCageStation2(0.0f, 0.0f, -1.5f, "CAGE", 102, &doc);
    doc.AddNewElement(station);
    // A point drawn after the piece, with no name of its own.
    auto afterwards = [] {
        glBegin(GL_POINTS);
        glVertex3f(2.0f, 0.0f, 2.0f);
        glEnd();
    };
    const std::vector<unsigned> names = CapturePickNames([&] {
        a->Draw(nullptr, 0, 1);
        afterwards();
    });
    ASSERT_GE(names.size(), 2u);
    // The output section must have been picked itself; otherwise its name might never have been
    // loaded, and the check on the last name would prove nothing.
    EXPECT_TRUE(Picked(names, 101));
    EXPECT_EQ(names.back(), unsigned(a->GetElementNumber()));

    CGLElement* parts[] = {station->GetInputPart(), station->GetOutputPart()};
    for (CGLElement* part : parts) {
        ASSERT_NE(part, nullptr);
        const unsigned name = unsigned(part->GetElementNumber());
        // The part's name must differ from an unset 0, from the piece's 1 and from the numbers
        // given by hand, or a pick could belong to another element.
        ASSERT_TRUE(name != 0 && name != 1 && name < 100) << name;
        EXPECT_TRUE(Picked(CapturePickNames([&] { station->Draw(nullptr, 0, 1); }), name)) << part->GetName();
        // Hidden, the part is picked only when the second Draw argument asks for hidden parts. It
        // is shown again afterwards so that the other part is tested in the same state.
        part->SetVisible(0);
        EXPECT_FALSE(Picked(CapturePickNames([&] { station->Draw(nullptr, 0, 1); }), name)) << part->GetName();
        EXPECT_TRUE(Picked(CapturePickNames([&] { station->Draw(nullptr, 1, 1); }), name)) << part->GetName();
        part->SetVisible(1);
    }
    gl->Reset();
}

// A piece 2 m long with its track 0.6 m up, sloped by 20 degrees about z.
void MakeSlopedPiece(CGLCompactSorter& piece) {
    piece.Init();
    piece.SetLength(2.0f);
    piece.SetHeight(0.6f);
    piece.SetZRotation(20.0f);
}

// On a sloped, highlighted piece the two highlight lines stand upright from both ends of the track
// down to the floor under the piece's start.
TEST(CompactSorterDrawTest, TheHighlightLinesStandUprightFromBothEndsOfASlopedTrack) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(3.0);
    CGLCompactSorter piece;
    MakeSlopedPiece(piece);
    piece.SetHighlight(1);
    piece.SetDisplayFlag3(0);  // no arrow lines
    const float L = 2.0f, H = 0.6f, rz = 20.0f * float(M_PI) / 180.0f;
    // The far end of the 2 m track lies at x = 2 * cos 20 = 1.879 and at a height of 0.6 + 2 * sin
    // 20 = 1.284.
    const float endX = L * std::cos(rz), endY = H + L * std::sin(rz);
    const std::vector<FeedbackPrimitive> drawn = CaptureFeedback([&piece] { piece.Draw(nullptr, 0, 1); });
    struct Segment {
        const char* what;
        float from[3], to[3];
    };
    const Segment wanted[] = {{"start", {0.0f, H, 0.0f}, {0.0f, 0.0f, 0.0f}},
                              {"far end", {endX, endY, 0.0f}, {endX, 0.0f, 0.0f}}};
    // Feedback vertices are in window coordinates, so the expected point is projected first. Seen
    // from above, both ends of an upright line fall on the same pixel, and only the depth tells
    // them apart; hence the much tighter limit on the third value.
    auto near = [gl](const std::array<float, 3>& v, const float p[3]) {
        const auto w = gl->Project(p[0], p[1], p[2]);
        return std::fabs(v[0] - w[0]) < 0.5 && std::fabs(v[1] - w[1]) < 0.5 && std::fabs(v[2] - w[2]) < 1e-3;
    };
    for (const Segment& s : wanted) {
        int found = 0;
        for (const FeedbackPrimitive& f : drawn) {
            if (f.kind != FeedbackPrimitive::Line || f.vertices.size() != 2) continue;
            // The order in which a line's two ends are drawn does not matter, so both directions
            // count.
            if ((near(f.vertices[0], s.from) && near(f.vertices[1], s.to)) ||
                (near(f.vertices[1], s.from) && near(f.vertices[0], s.to)))
                ++found;
        }
        // Exactly one line: a missing line and one drawn twice both fail.
        EXPECT_EQ(found, 1) << s.what;
    }
    gl->Reset();
}

// On a sloped piece the track bar's end faces stand plumb: seen from above no corner of the bar
// lies beyond the ends of its top line.
TEST(CompactSorterDrawTest, TheTrackBarOfASlopedPieceEndsInPlumbFaces) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(3.0);
    CGLCompactSorter piece;
    MakeSlopedPiece(piece);
    piece.SetDisplayFlag3(0);  // no arrow lines
    const float L = 2.0f, H = 0.6f, rz = 20.0f * float(M_PI) / 180.0f;
    // Only the horizontal window coordinate is needed. End faces square to the slope instead of
    // plumb would push the bar's lower corners past one of these two limits.
    const float startX = gl->Project(0.0f, H, 0.0f)[0], endX = gl->Project(L * std::cos(rz), H + L * std::sin(rz), 0.0f)[0];
    const std::vector<FeedbackPrimitive> drawn = CaptureFeedback([&piece] { piece.Draw(nullptr, 0, 1); });
    float lowest = 1e9f, highest = -1e9f;
    int polygons = 0;
    for (const FeedbackPrimitive& f : drawn) {
        if (f.kind != FeedbackPrimitive::Polygon) continue;
        ++polygons;
        for (const auto& v : f.vertices) lowest = std::min(lowest, v[0]), highest = std::max(highest, v[0]);
    }
    // Without a polygon the two limits would still hold their starting values, so the comparison
    // needs at least one.
    ASSERT_GT(polygons, 0);
    // The smaller and the larger of the two ends are used, so the check does not depend on which
    // way x runs on the screen.
    EXPECT_NEAR(lowest, std::min(startX, endX), 0.5f);
    EXPECT_NEAR(highest, std::max(startX, endX), 0.5f);
    gl->Reset();
}

}  // namespace
