// Connecting devices in the 3D view: the connection commands through the view's real command
// table, clicks on rendered devices, the range connection over a rubber band, the automatic
// connection of a dropped conveyor and the alignment of a target on designation.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/TestViewHost.h"
#include "common/TestViewWindow.h"
#include "core/ConnectElements.h"
#include "core/ElementContextMenus.h"
#include "core/GLCube.h"
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/general/GLDXFTranslater.h"
#include "devices/general/GLPowerControler.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sinks/GLCart.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/loads/sinks/GLPartStore.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "view/GLColumn.h"
#include "view/GLCone.h"
#include "view/GLPrism.h"
#include "view/GLSphere.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/merges/GLInsertBelt.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/conveyors/turns/GLRightTurnConveyer.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLTurnTable.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "view/ConnectPickedPair.h"
#include "view/ConnectionDirections.h"
#include "view/KorvexView.h"

namespace {

// A box that takes no named-port connection.
class PortlessCube : public CGLCube {
public:
    using CGLCube::CGLCube;
    // Everything but this answer is that of an ordinary box, and the inherited constructors let
    // Box<PortlessCube> build it. With 0 here a click in named-port mode passes the box over.
    BOOL QueryFlag86() override { return 0; }
};

// Gives the tests a rendered view seen from straight above, with its commands in a real command
// table, so that connections are made by command and mouse event as in the program. The hosts are
// declared before doc and view and are therefore destroyed after them.
class ViewConnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Leaves SetUp early when there is no GL context. A derived fixture has to ask IsSkipped
        // itself, because this return ends only the function it stands in.
        KX_REQUIRE_GL();
        GlTestContext::Get()->Reset();
        SetUiHost(&ui);
        OpenTestView(view, doc, host);
        view.AddViewCommands(commands);
        // Elevation 90 looks straight down on the floor, so devices spread out in x and z do not
        // hide one another and a click can be aimed by floor coordinates alone.
        view.m_fElevation = 90.0f;
        view.m_fAzimuth = 0.0f;
        view.m_fDistance = 20.0f;
        // Drawn once before any test runs, so that the view has the matrices by which At turns
        // world points into pixels.
        view.Render(1);
    }
    // The user interface host is global and points to a member of this fixture. It is taken out
    // again before that member is destroyed.
    void TearDown() override { SetUiHost(nullptr); }

    // The number n makes both the name, such as CONVEYER_00001, and the element number, so it
    // should differ within a test: links by name are looked up under it. The document takes the
    // device over.
    CGLConveyer* Conveyor(int n, float x, float z = 0.0f, float rotation = 0.0f) {
        auto* c = new CGLConveyer(x, 0.0f, z, FormatString("CONVEYER_%05d", n), n, &doc);
        c->SetYRotation(rotation);
        doc.AddElement(c, TRUE);
        return c;
    }
    template <class Cube = CGLCube>
    Cube* Box(int n, float x, float z) {
        // Sides of 1 are what AtBox relies on to find the middle of the top face. A different size
        // here would need a different offset there.
        auto* c = new Cube(x, 0.0f, z, FormatString("CUBE_%05d", n), "", n, 1.0f, 1.0f, 1.0f, 1, 1, 1, nullptr, &doc);
        doc.AddElement(c, TRUE);
        return c;
    }
    // Projects a world point to window coordinates and rounds to the nearest pixel. A click made
    // from it can thus lie up to half a pixel beside the exact point.
    std::pair<int, int> At(float x, float y, float z) {
        double wx = 0, wy = 0;
        EXPECT_TRUE(view.ProjectWorldPoint(x, y, z, wx, wy));
        return {int(std::lround(wx)), int(std::lround(wy))};
    }
    // For a straight conveyor GetCenterPosition gives the entry end of the carrying surface, not
    // the middle of its length. The click lands there, which still picks the conveyor.
    std::pair<int, int> AtCentre(CGLElement* e) {
        float x, y, z;
        e->GetCenterPosition(&x, &y, &z);
        return At(x, y, z);
    }
    // A box stands with its corner at its position, so half a side further in x and z and 1.0 up
    // is the middle of its top, the face seen from above.
    std::pair<int, int> AtBox(CGLElement* e) { return At(e->GetX() + 0.5f, 1.0f, e->GetZ() + 0.5f); }
    // Sends the events in the order a real mouse does: the pointer arrives first, then the button
    // goes down and up at the same pixel, which makes it a click and not a drag.
    void Click(std::pair<int, int> p, UINT flags = 0) {
        view.OnMouseMove(flags, p.first, p.second);
        view.OnLButtonDown(flags, p.first, p.second);
        view.OnLButtonUp(flags, p.first, p.second);
    }
    // Selects the sources, runs the command and clicks the target.
    void ConnectByClick(std::vector<CGLElement*> sources, UINT command, std::pair<int, int> target, UINT flags = 0) {
        // Sources left selected by an earlier step would take part in the connection as well, so
        // the selection is built afresh.
        doc.ClearSelection();
        for (CGLElement* s : sources) doc.SelectElement(s);
        // An ASSERT leaves only this helper, not the test that called it. If the command fails no
        // click is made, and the checks of the caller still run.
        ASSERT_TRUE(commands.Execute(command));
        Click(target, flags);
    }
    int UndoCount() { return doc.GetUndoManager()->GetUndoCount(); }
    // The source's exit and the target's entry end meet in x and z.
    static void ExpectExitMeetsEntry(CGLElement* source, CGLElement* target, double tolerance) {
        float ax, ay, az, bx, by, bz;
        // Only x and z are compared. The two ends may differ in height, as in the designation
        // test, where the target stays at 0.5.
        source->GetExitPosition(&ax, &ay, &az);
        ASSERT_TRUE(target->GetConnectionPoint(0, &bx, &by, &bz));
        EXPECT_NEAR(ax, bx, tolerance);
        EXPECT_NEAR(az, bz, tolerance);
    }
    // True while any connection command is still waiting for a target. A flag left set after a
    // connection would turn the next plain click into another connection, so the tests check that
    // all ten are clear.
    bool AnyKindArmed() {
        return view.m_bConnectMode || view.m_bConnectFromBranch || view.m_bConnectSecond || view.m_bConnectThird ||
               view.m_bKindMessageDevice || view.m_bKindReference || view.m_bKindJobTarget || view.m_bKindSorter ||
               view.m_bKindConveyor || view.m_bKindNamedPort;
    }

    ScratchDir dir;
    CHeadlessUiHost ui;
    TestViewHost host;
    CKorvexDoc doc;
    CKorvexView view;
    CCommandTable commands;
};

TEST_F(ViewConnectTest, ClickConnectsTheExitOrTheBranchAndDisconnectsAsSingleUndoSteps) {
    CGLConveyer* a = Conveyor(1, -3.0f);
    CGLConveyer* b = Conveyor(2, 1.0f, 3.0f);
    // Taken after the devices are placed, so that whatever placing them added to the undo list
    // does not enter the count.
    const int undo = UndoCount();
    ConnectByClick({a}, CKorvexView::ID_CONNECT_TO_NEXT, AtCentre(b));
    EXPECT_EQ(a->GetNextDevice(), b);
    EXPECT_EQ(b->GetPreviousDevice(), a);
    EXPECT_EQ(UndoCount(), undo + 1);
    // One undo has to clear both directions, the source's next device and the target's previous
    // one. A half-restored link would leave the two devices disagreeing.
    doc.Undo();
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    EXPECT_EQ(b->GetPreviousDevice(), nullptr);

    ConnectByClick({a}, CKorvexView::ID_CONNECT_FROM_BRANCH, AtCentre(b));
    // The branch has a slot of its own: connecting from it fills the branch's next device and
    // leaves the main exit free.
    EXPECT_EQ(a->GetBranchNextDevice(), b);
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    EXPECT_FALSE(AnyKindArmed());

    const int beforeDisconnect = UndoCount();
    // The same command removes the link although it hangs on the branch and not on the main exit,
    // and it counts as a single undo step.
    ConnectByClick({a}, CKorvexView::ID_DISCONNECT, AtCentre(b));
    EXPECT_EQ(a->GetBranchNextDevice(), nullptr);
    EXPECT_EQ(UndoCount(), beforeDisconnect + 1);
    // Nothing left to remove: no undo step.
    ConnectByClick({a}, CKorvexView::ID_DISCONNECT, AtCentre(b));
    EXPECT_EQ(UndoCount(), beforeDisconnect + 1);
    // A device onto itself: nothing.
    ConnectByClick({a}, CKorvexView::ID_CONNECT_TO_NEXT, AtCentre(a));
    // A click on the source itself is ignored without adding an undo step, so the count stays
    // where the one real disconnection left it.
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    EXPECT_EQ(UndoCount(), beforeDisconnect + 1);
}

TEST_F(ViewConnectTest, WithShiftOnlySourcesWhoseJobTextsFitTheTargetsConnectAndTheModeStays) {
    CGLConveyer* s1 = Conveyor(1, -4.0f, -3.0f);
    CGLConveyer* s2 = Conveyor(2, -4.0f, 0.0f);
    CGLConveyer* s3 = Conveyor(3, -4.0f, 3.0f);
    CGLConveyer* t = Conveyor(4, 3.0f, 0.0f);
    // The target's text works as a pattern. "A1" fits "A.*" and connects, "B1" does not, and the
    // third source has no text set and connects too.
    s1->SetJobRequestGroup("A1");
    s2->SetJobRequestGroup("B1");
    t->SetJobRequestGroup("A.*");
    // Shift is set in the user interface host as well as in the mouse flags, so the answer is the
    // same whichever of the two is asked.
    ui.SetKeyHeld(UiKey::Shift, true);
    ConnectByClick({s1, s2, s3}, CKorvexView::ID_CONNECT_TO_NEXT, AtCentre(t), MK_SHIFT);
    ui.SetKeyHeld(UiKey::Shift, false);
    EXPECT_EQ(s1->GetNextDevice(), t);
    EXPECT_EQ(s2->GetNextDevice(), nullptr);
    EXPECT_EQ(s3->GetNextDevice(), t);
    // Without Shift a finished connection disarms the view. With it the mode stays on, ready for a
    // click on a further target.
    EXPECT_EQ(view.m_bConnectMode, 1);
}

TEST_F(ViewConnectTest, NamedPortsLinkOnlyElementsThatTakeThemUnderThePortOfTheCommand) {
    CGLConveyer* a = Conveyor(1, -3.0f);
    CGLConveyer* b = Conveyor(2, 3.0f);
    PortlessCube* cube = Box<PortlessCube>(3, 0.0f, 4.0f);
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x2);
    // The command number decides the port name. 33136 stands for "ControlConnect1", as the link
    // made by the second click shows.
    ConnectByClick({a}, 33136, AtBox(cube));
    EXPECT_TRUE(a->GetControlLinks1().IsEmpty());
    EXPECT_EQ(view.m_bKindNamedPort, 1);  // the click was ignored, the mode waits

    // The mode is still armed from the first command, so this click needs no new command to
    // complete the connection.
    Click(AtCentre(b));
    // A port connection is stored at both ends under the same port name: the source keeps the
    // target in its first list, the target keeps the source in its second.
    ASSERT_EQ(a->GetControlLinks1().GetCount(), 1);
    auto* link = static_cast<CLinkInfo*>(a->GetControlLinks1().GetHead());
    EXPECT_EQ(link->m_strConnectionName, CString("ControlConnect1"));
    EXPECT_EQ(link->m_pElement, b);
    ASSERT_EQ(b->GetControlLinks2().GetCount(), 1);
    EXPECT_EQ(static_cast<CLinkInfo*>(b->GetControlLinks2().GetHead())->m_pElement, a);
    EXPECT_EQ(static_cast<CLinkInfo*>(b->GetControlLinks2().GetHead())->m_strConnectionName, CString("ControlConnect1"));

    // Every port command arms its own port; the control-port numbers reach the same commands.
    EXPECT_EQ(CKorvexView::GetNamedPortName(33618), CString("RecorderTargetDeviceConnect"));
    EXPECT_EQ(CKorvexView::GetNamedPortName(33132), CString("IDManagerConnect"));
    view.SelectControlPortCommand(7);
    EXPECT_EQ(view.m_strConnectName, CString("ControlConnect7"));
    // Escape disarms the port chosen just before. Without it the check after the next call would
    // see the flags of port 7 and say nothing about number 9.
    view.OnKeyDown(VK_ESCAPE);
    // There is no port command for 9, so nothing is armed and the call passes without effect.
    view.SelectControlPortCommand(9);
    EXPECT_FALSE(AnyKindArmed());
}

TEST_F(ViewConnectTest, ViaConveyorLinksTwoConveyorsThroughANewStraightConveyorAsOneUndoStep) {
    CGLConveyer* a = Conveyor(1, -4.0f);
    CGLConveyer* c = Conveyor(2, -4.0f, 4.0f);
    CGLConveyer* b = Conveyor(3, 3.0f, -2.0f);
    CGLCube* cube = Box(4, 3.0f, 4.0f);
    // A speed set on the source alone shows whether the new conveyor takes it over: 0.8 is
    // expected on the bridge.
    a->SetSpeed(0.8f);
    // The source starts out connected to another conveyor, so the test also covers giving up an
    // existing link, and its return on undo.
    ConnectElements(a, c, 0, 0, 0);
    float ex, ey, ez;
    a->GetExitPosition(&ex, &ey, &ez);
    const int count = doc.GetModelList().GetCount();
    const int undo = UndoCount();

    // A box is not a valid target here. The refusal must leave everything alone: no conveyor is
    // added and the old link from a to c remains.
    ConnectByClick({a}, CKorvexView::ID_CONNECT_VIA_CONVEYOR, AtBox(cube));
    EXPECT_EQ(doc.GetModelList().GetCount(), count);
    EXPECT_EQ(a->GetNextDevice(), c);

    ConnectByClick({a}, CKorvexView::ID_CONNECT_VIA_CONVEYOR, AtCentre(b));
    ASSERT_EQ(doc.GetModelList().GetCount(), count + 1);
    auto* bridge = DynamicDownCast<CGLConveyer>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->GetName().Find("STRAIGHT_CONVEYER_") == 0) << bridge->GetName().c_str();
    EXPECT_FLOAT_EQ(bridge->GetSpeed(), 0.8f);
    float sx, sy, sz;
    bridge->GetCenterPosition(&sx, &sy, &sz);  // the entry end of its carrying surface
    EXPECT_NEAR(sx, ex, 1e-3);
    EXPECT_NEAR(sz, ez, 1e-3);
    // The bridge is tied in on both sides and in both directions, giving the chain a, bridge, b.
    // The old follower c must no longer name a as its previous device.
    EXPECT_EQ(a->GetNextDevice(), bridge);
    EXPECT_EQ(bridge->GetPreviousDevice(), a);
    EXPECT_EQ(bridge->GetNextDevice(), b);
    EXPECT_EQ(b->GetPreviousDevice(), bridge);
    EXPECT_NE(c->GetPreviousDevice(), a);
    EXPECT_EQ(UndoCount(), undo + 1);

    // A single undo takes out the new conveyor and brings back the link to c, so no half-built
    // chain can remain.
    doc.Undo();
    EXPECT_EQ(doc.GetModelList().GetCount(), count);
    EXPECT_EQ(a->GetNextDevice(), c);
}

// Two sources on the left, three targets on the right, and the range selection of the targets
// after the connection command.
class ViewRangeTest : public ViewConnectTest {
protected:
    // Runs a range connection up to the moment before it is carried out: two sources selected, the
    // command given, the rubber band drawn round three targets. On return the targets are the
    // selection and the sources wait in the highlight list.
    void SelectRange(UINT command) {
        s1 = Conveyor(1, -6.0f, -2.0f);
        s2 = Conveyor(2, -6.0f, 2.0f);
        targets = {Conveyor(3, 2.0f, -3.0f), Conveyor(4, 2.0f, 0.0f), Conveyor(5, 2.0f, 3.0f)};
        doc.SelectElement(s1);
        doc.SelectElement(s2);
        ASSERT_TRUE(commands.Execute(command));
        ASSERT_TRUE(commands.Execute(CKorvexView::ID_RUBBER_BAND));
        EXPECT_EQ(view.m_nPickMode, 1);
        // The rubber band command takes over from the click mode, so the press that starts the
        // band is not taken for a click on a target.
        EXPECT_EQ(view.m_bConnectMode, 0);
        // The band runs from x -0.5 to 4.5 and z -5 to 5. The targets at x 2 are caught by it,
        // while the sources at x -6 stay well outside.
        auto from = At(-0.5f, 0.0f, -5.0f), to = At(4.5f, 0.0f, 5.0f);
        view.OnLButtonDown(0, from.first, from.second);
        // The selection is about to be replaced by the targets, so the sources are kept in the
        // highlight list from the press on.
        EXPECT_TRUE(doc.GetHighlightList().Find(s1) && doc.GetHighlightList().Find(s2));
        EXPECT_EQ(s1->GetHighlightCode(), 5);
        view.OnMouseMove(MK_LBUTTON, to.first, to.second);
        // Releasing the button completes the selection and opens the range menu, whose items then
        // execute or cancel the connection.
        view.OnLButtonUp(0, to.first, to.second);
        ASSERT_FALSE(host.menus.empty());
        EXPECT_EQ(host.menus.back().subMenu, 132);
        EXPECT_EQ(doc.GetSelectedCount(), 3);
    }
    // Null until SelectRange has placed the devices. The document owns them; the fixture just
    // keeps the pointers for the checks.
    CGLConveyer* s1 = nullptr;
    CGLConveyer* s2 = nullptr;
    std::vector<CGLConveyer*> targets;
};

TEST_F(ViewRangeTest, APlainRangeConnectionLeavesEverySourceOnTheLastTargetAsOneUndoStep) {
    SelectRange(CKorvexView::ID_CONNECT_TO_NEXT);
    const int undo = UndoCount();
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_RANGE_EXECUTE));
    // Every source is connected to each target in turn; a next device is one, so the last stays.
    CGLConveyer* last = targets.back();
    EXPECT_EQ(s1->GetNextDevice(), last);
    EXPECT_EQ(s2->GetNextDevice(), last);
    // Two sources lead into the same target, which has two places for previous devices. They are
    // filled in the order of the sources: s1 in the first, s2 in the second.
    EXPECT_EQ(last->GetPreviousDevice(), s1);
    EXPECT_EQ(last->GetPreviousDevice2(), s2);
    // The earlier targets must be released when a source moves on. Otherwise the first one would
    // still name a previous device that no longer leads to it.
    EXPECT_EQ(targets[0]->GetPreviousDevice(), nullptr);
    EXPECT_EQ(UndoCount(), undo + 1);
    doc.Undo();
    EXPECT_EQ(s1->GetNextDevice(), nullptr);
    EXPECT_EQ(last->GetPreviousDevice(), nullptr);
}

// Reference links are kept by name in a map, so a device can hold many of them and nothing is
// displaced. Two sources and three targets make six pairs, all of which are checked from both
// ends.
TEST_F(ViewRangeTest, RangeConnectionConnectsEverySourceWithEveryTargetAndCancelDisarmsEveryKind) {
    SelectRange(CKorvexView::ID_CONNECT_REFERENCE);
    const int undo = UndoCount();
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_RANGE_EXECUTE));
    for (CGLConveyer* s : {s1, s2})
        for (CGLConveyer* t : targets) {
            // Set to null for each pair, so that a result of the pair before cannot pass for a
            // hit.
            void* linked = nullptr;
            EXPECT_TRUE(s->GetNamedLinks2().Lookup(t->GetName(), linked) && linked == t);
            EXPECT_TRUE(t->GetNamedLinks2().Lookup(s->GetName(), linked) && linked == s);
        }
    EXPECT_EQ(UndoCount(), undo + 1);
    // Carrying out the range connection ends it completely: no kind stays armed, the pick mode is
    // back to 0 and the sources are no longer highlighted.
    EXPECT_FALSE(AnyKindArmed());
    EXPECT_EQ(view.m_nPickMode, 0);
    EXPECT_TRUE(doc.GetHighlightList().IsEmpty());
    doc.Undo();
    EXPECT_TRUE(s1->GetNamedLinks2().IsEmpty());

    // A via-conveyor range given up: nothing stays armed, the next connection is a plain one.
    doc.SelectElement(s1);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_CONNECT_VIA_CONVEYOR));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_RUBBER_BAND));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_RANGE_CANCEL));
    EXPECT_FALSE(AnyKindArmed());
    EXPECT_EQ(view.m_nPickMode, 0);
    // If the given-up via-conveyor kind were still in force, the next connection would insert a
    // conveyor. An unchanged count proves that it was a plain one.
    const int count = doc.GetModelList().GetCount();
    ConnectByClick({s1}, CKorvexView::ID_CONNECT_TO_NEXT, AtCentre(targets[1]));
    EXPECT_EQ(s1->GetNextDevice(), targets[1]);
    EXPECT_EQ(doc.GetModelList().GetCount(), count);
}

TEST_F(ViewConnectTest, DesignationMovesTheTargetsEntryOntoTheSourcesExitKeepingItsHeight) {
    CGLConveyer* a = Conveyor(1, -4.0f);
    CGLConveyer* b = Conveyor(2, 2.0f, 3.0f, 40.0f);
    b->SetY(0.5f);
    b->SetModified(1);
    // The command toggles the option. Clearing it first makes the first run switch it on and the
    // last one switch it off, whatever the document's default is.
    doc.SetDisplayValueB(doc.GetDisplayValueB() & ~kOptionAlignOnConnect);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_AUTO_CONNECT_ON_DESIGNATION));
    EXPECT_EQ(commands.Update(CKorvexView::ID_AUTO_CONNECT_ON_DESIGNATION).m_nCheck, 1);
    ConnectByClick({a}, CKorvexView::ID_CONNECT_TO_NEXT, AtCentre(b));
    ASSERT_EQ(a->GetNextDevice(), b);
    ExpectExitMeetsEntry(a, b, 1e-4);
    // Alignment works in the floor plane. The target was raised to 0.5 before the connection and
    // has to stay at that height.
    EXPECT_FLOAT_EQ(b->GetY(), 0.5f);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_AUTO_CONNECT_ON_DESIGNATION));
    EXPECT_EQ(commands.Update(CKorvexView::ID_AUTO_CONNECT_ON_DESIGNATION).m_nCheck, 0);
}

TEST_F(ViewConnectTest, DesignationLeavesTheTargetWhereItIsWhenItHasNoSuchEntry) {
    CGLConveyer* a = Conveyor(1, -4.0f);
    CGLConveyer* b = Conveyor(2, 2.0f, 3.0f, 40.0f);
    // Entry 0 is the one a straight conveyor has. The numbers 1, -1 and 2 name no entry of it, so
    // the call answers 0 and the target does not move.
    const struct {
        int entry;
        bool moves;
    } cases[] = {{1, false}, {-1, false}, {2, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Put back to the same place for each case, so that the checks for a target that stays can
        // compare with 2.0 and 3.0.
        b->SetPosition(2.0f, 0.0f, 3.0f);
        b->SetModified(1);
        EXPECT_EQ(AlignTargetToSource(&view, a, b, 0, 0, c.entry), c.moves ? 1 : 0);
        if (c.moves) {
            ExpectExitMeetsEntry(a, b, 1e-4);
        } else {
            EXPECT_FLOAT_EQ(b->GetX(), 2.0f);
            EXPECT_FLOAT_EQ(b->GetZ(), 3.0f);
        }
    }
}

// Car tracks join one another by their single entry and exit: a click connection between two of
// them puts the target's start on the source's end, as a drag near one snaps it; a track and a
// conveyor are of different kinds and stay where they are.
TEST_F(ViewConnectTest, DesignationMovesACarTrackOntoTheCarTrackItFollows) {
    // Builds a track by setters, since it is created without arguments. Name, number, document and
    // position are in place before the track joins the model.
    auto track = [this](int n, float x, float z, float rotation) {
        auto* t = new CGLCarTrackBase;
        t->SetDeviceNameEx(FormatString("CAR_TRACK_%05d", n), FALSE);
        t->SetElementNumberOnly(n);
        t->SetDocument(&doc);
        t->SetLength(4.0f);
        t->SetPosition(x, 0.0f, z);
        t->SetYRotation(rotation);
        doc.AddElement(t, TRUE);
        return t;
    };
    CGLCarTrackBase* first = track(11, -4.0f, 1.0f, 30.0f);
    CGLCarTrackBase* second = track(12, 3.0f, -2.0f, 0.0f);
    CGLConveyer* conveyor = Conveyor(13, 6.0f, 5.0f);
    // The cases build on one another: the first moves the second track, which is then the target
    // again in the last. That is why the starting position is read anew in each pass.
    const struct {
        CGLElement* source;
        CGLElement* target;
        bool moves;
    } cases[] = {{first, second, true}, {first, conveyor, false}, {conveyor, second, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target->GetName().str());
        float x0, y0, z0;
        c.target->GetPosition(&x0, &y0, &z0);
        const int undo = UndoCount();
        // AlignTargetToSource is called directly here and not through a click, so the test opens
        // and closes the undo step round it.
        doc.BeginUndo();
        EXPECT_EQ(AlignTargetToSource(&view, c.source, c.target, 0, 0, 0), c.moves ? 1 : 0);
        doc.EndUndo();
        float x, y, z;
        c.target->GetPosition(&x, &y, &z);
        EXPECT_FLOAT_EQ(y, y0);
        if (c.moves) {
            float ex, ey, ez;
            // Point 0 of the source track is its end, and the target's position is its start.
            // Comparing the two shows that the tracks now join without a gap.
            ASSERT_TRUE(c.source->GetPositionFor(0, &ex, &ey, &ez));
            EXPECT_NEAR(x, ex, 1e-4);
            EXPECT_NEAR(z, ez, 1e-4);
            EXPECT_EQ(UndoCount(), undo + 1);
        } else {
            EXPECT_FLOAT_EQ(x, x0);
            EXPECT_FLOAT_EQ(z, z0);
        }
    }
}

// Drags a conveyor by 40 pixels to the right after placing the other, standing on the floor like
// every conveyor, so that the dragged exit lands at the given distance beside its entry end (in x;
// both ends at belt height).
class ViewDropTest : public ViewConnectTest {
protected:
    void SetUp() override {
        ViewConnectTest::SetUp();
        // A skip in the base SetUp returns from that function only. Without this check the lines
        // below would go on with a view that was never opened.
        if (IsSkipped()) return;
        doc.SetDisplayValueB(doc.GetDisplayValueB() | kOptionConnectOnDrop);
        a = Conveyor(1, -4.0f);
        b = Conveyor(2, 3.0f, 2.0f, 30.0f);
        // Read before any drag: DropBeside works out from it where the exit will be afterwards,
        // and x0 and z0 serve to check that undo brings the conveyor back.
        a->GetExitPosition(&exit0[0], &exit0[1], &exit0[2]);
        x0 = a->GetX(), z0 = a->GetZ();
    }
    // Drags a for a fixed 40 pixels and instead moves b to where the wanted gap results. The two
    // window points are turned into world points; their difference is the way the drag covers, and
    // the entry is put at the old exit plus this way plus the gap.
    void DropBeside(float gap, UINT flags = 0) {
        const auto start = AtCentre(a);
        view.OnMouseMove(0, start.first, start.second);
        view.OnLButtonDown(flags, start.first, start.second);
        double p[3], q[3];
        // Both pixels are projected onto the plane at the view's pick height, read after the
        // button went down, so that the measured way is the one the drag makes at that height.
        ASSERT_TRUE(view.WindowPointToPlane(start.first, start.second, view.m_fPickHeight, p));
        ASSERT_TRUE(view.WindowPointToPlane(start.first + 40, start.second, view.m_fPickHeight, q));
        PutEntryEndAt(float(exit0[0] + q[0] - p[0] + gap), float(exit0[2] + q[2] - p[2]));
        view.OnMouseMove(MK_LBUTTON | flags, start.first + 40, start.second);
        view.OnLButtonUp(flags, start.first + 40, start.second);
    }
    // Moves b over the floor so that its entry end (at belt height, as a's exit) lies at x, z.
    void PutEntryEndAt(float x, float z) {
        float entry[3];
        ASSERT_TRUE(b->GetConnectionPoint(0, &entry[0], &entry[1], &entry[2]));
        // The gap is meant as the whole distance between the two ends. That holds only if they lie
        // at the same height, so a difference stops the helper here.
        ASSERT_FLOAT_EQ(entry[1], exit0[1]);
        // The entry's offset from the conveyor's position does not change when it is moved without
        // turning. With the position at 3.0 and the entry at 3.2 the offset is 0.2, so an entry
        // wanted at 5.0 needs the position 4.8.
        b->SetPosition(x - (entry[0] - b->GetX()), 0.0f, z - (entry[2] - b->GetZ()));
        b->SetModified(1);
    }
    CGLConveyer* a = nullptr;
    CGLConveyer* b = nullptr;
    float exit0[3] = {};
    float x0 = 0, z0 = 0;
};

TEST_F(ViewDropTest, AConveyorDroppedWithinReachTurnsIntoLineMeetsAndConnectsAsOneUndoStep) {
    const int undo = UndoCount();
    // 0.15 is within reach and 0.25, used in the next test, is beyond it, so the limit lies
    // somewhere between the two.
    DropBeside(0.15f);
    ASSERT_EQ(a->GetNextDevice(), b);
    EXPECT_EQ(b->GetPreviousDevice(), a);
    ExpectExitMeetsEntry(a, b, 1e-5);
    // Equal positions alone would allow a kink. The dragged conveyor must also have turned to the
    // direction in which the other one is entered.
    EXPECT_FLOAT_EQ(a->GetYRotation(), GetEntryDirection(b, b->GetYRotation()));
    // Moving, turning and connecting belong to one drag and so to one undo step. The undo below
    // has to restore the position and remove the link together.
    EXPECT_EQ(UndoCount(), undo + 1);
    doc.Undo();
    EXPECT_FLOAT_EQ(a->GetX(), x0);
    EXPECT_FLOAT_EQ(a->GetZ(), z0);
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    EXPECT_EQ(b->GetPreviousDevice(), nullptr);
}

TEST_F(ViewDropTest, BeyondReachOrWithCtrlNothingConnects) {
    DropBeside(0.25f);
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    // Out of reach the conveyor is neither connected nor turned, so it simply stays as it was
    // dropped.
    EXPECT_FLOAT_EQ(a->GetYRotation(), 0.0f);
    ui.SetKeyHeld(UiKey::Control, true);
    // Brings a back to its starting place. DropBeside counts from the exit read in SetUp, so a
    // second drag has to begin where the first one did.
    doc.Undo();
    // The same gap connects in the test before. Holding Ctrl is the one difference, so it is what
    // prevents the connection here.
    DropBeside(0.15f, MK_CONTROL);
    ui.SetKeyHeld(UiKey::Control, false);
    EXPECT_EQ(a->GetNextDevice(), nullptr);
}

TEST_F(ViewDropTest, TwoSelectedDevicesOrMembersOfOneGroupNeverConnectAutomatically) {
    // The exit of a lies within reach of b's entry.
    PutEntryEndAt(exit0[0] + 0.1f, exit0[2]);
    CGLConveyer* other = Conveyor(3, -4.0f, 5.0f);
    doc.SelectElement(a);
    doc.SelectElement(other);
    // The flag is set by hand in place of a drag, and AutoConnectDragged is called directly. The
    // exit is within reach, so a refusal can come only from the selection.
    view.m_bAutoSnapPending = 1;
    EXPECT_EQ(AutoConnectDragged(&view), 0);

    doc.ClearSelection();
    doc.SelectElement(a);
    doc.SelectElement(b);
    doc.OnGroup();
    ASSERT_TRUE(a->IsGrouped() && b->IsGrouped());
    doc.ClearSelection();
    // Just one device is selected now, which rules out the refusal for two. What remains is that a
    // and b belong to the same group.
    doc.SelectElement(a);
    view.m_bAutoSnapPending = 1;
    EXPECT_EQ(AutoConnectDragged(&view), 0);
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    view.m_bAutoSnapPending = 0;
}

TEST_F(ViewConnectTest, TheViewsContextMenusRouteTheirChoiceAndTheGroupMenuOpensTheTypesMenu) {
    // The base window host shows the pop-up through the context-menu host and routes the choice
    // to the frame's commands; a greyed item is not run.
    CViewHost& base = static_cast<CViewHost&>(host);
    // This host is shared by the whole program, so it is cleared before use and again at the end.
    // Menus left over from another test would upset the counts.
    CHeadlessContextMenuHost& menus = GetHeadlessContextMenuHost();
    menus.Clear();
    // The global pointer refers to a member of the fixture. It is reset to null in the same test,
    // before that member goes away.
    SetFrameCommandTable(&commands);
    view.m_nPickMode = 3;
    // The answer is prepared before the menu is shown, because the choice is taken while
    // ShowContextMenu runs.
    menus.AnswerPopupMenu(CKorvexView::ID_RANGE_CANCEL);
    // The qualified call goes to the base class directly and not to the override of the test host,
    // so the real way from menu to command is what runs.
    base.CViewHost::ShowContextMenu(132, {}, 0, 0);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].ids, (std::vector<UINT>{33715, 33716, 33717, 33718, 33719}));
    EXPECT_EQ(view.m_nPickMode, 0);
    CCmdUI greyed(CKorvexView::ID_RANGE_TURN_VIEW);
    greyed.Enable(FALSE);
    menus.AnswerPopupMenu(CKorvexView::ID_RANGE_TURN_VIEW);
    base.CViewHost::ShowContextMenu(132, {greyed}, 0, 0);
    // The prepared answer names the greyed item. The pick mode stays at 0, so the command behind
    // it was not carried out.
    EXPECT_EQ(view.m_nPickMode, 0);
    EXPECT_EQ(menus.PopupMenus().back().greyed, (std::vector<UINT>{CKorvexView::ID_RANGE_TURN_VIEW}));

    // 33709: the connection menu of the current element's type, whose choice arms the view; 33303
    // its own menu; a right click on it the same.
    CGLConveyer* a = Conveyor(1, 0.0f);
    doc.SelectElement(a);
    menus.Clear();
    menus.AnswerPopupMenu(CKorvexView::ID_CONNECT_TO_NEXT);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_CONNECTION_MENU));
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].ids, (std::vector<UINT>{32783, 32824, 33000, 33235}));
    EXPECT_EQ(menus.PopupMenus()[0].texts[0], "与下一个设备相连(&N)");
    EXPECT_EQ(view.m_bConnectMode, 1);
    // Escape ends the connection mode and lets the selection go as well, so the conveyor has to be
    // selected again before its own menu is asked for.
    view.OnKeyDown(VK_ESCAPE);
    const std::vector<UINT> conveyorMenu{32782, 32783, 32824, 33000, 32778, 32793, 32794,
                                         32830, 32781, 33235, 33236, 32837, 32777};
    menus.Clear();
    doc.ClearSelection();  // Escape let it go
    doc.SelectElement(a);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_OWN_ELEMENT_MENU));
    const auto at = AtCentre(a);
    view.OnRButtonDown(0, at.first, at.second);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    // The job-manager item of the pop-up is left out.
    EXPECT_EQ(menus.PopupMenus()[0].ids, conveyorMenu);
    // The command and the right click must lead to the same menu, so both are compared with one
    // list. An item added to the conveyor's menu has to be added there.
    EXPECT_EQ(menus.PopupMenus()[1].ids, conveyorMenu);
    menus.Clear();
    SetFrameCommandTable(nullptr);

    // The part source's connection items are the view's commands.
    const MenuItem popup = LoadElementPopup(kPartSourcePopup);
    // Each of the three items has to exist in the view's table and arm the connection mode. Escape
    // after each one keeps the next check from passing on the flag of the item before.
    for (UINT id : {32783u, 33132u, 33000u}) {
        EXPECT_NE(commands.Find(id), nullptr) << id;
        ASSERT_TRUE(commands.Execute(id));
        EXPECT_EQ(view.m_bConnectMode, 1);
        view.OnKeyDown(VK_ESCAPE);
    }
    EXPECT_FALSE(popup.items.empty());
}

TEST_F(ViewConnectTest, ThePowerControllersMenuLinksADeviceToEachOfItsChannels) {
    // Channel 3 of the controller's menu, then a click on the conveyor: the conveyor holds the
    // link its power requests are routed by.
    auto* controller = new CGLPowerControler;
    controller->SetDeviceNameEx("POWER_CONTROLER_00001", FALSE);
    controller->SetPosition(0.0f, 0.0f, 4.0f);
    doc.AddElement(controller, TRUE);
    CGLConveyer* conveyor = Conveyor(2, 3.0f);
    doc.ClearSelection();
    doc.SelectElement(controller);
    CHeadlessContextMenuHost& menus = GetHeadlessContextMenuHost();
    menus.Clear();
    SetFrameCommandTable(&commands);
    // 33159 is the item for the third channel. The port name checked after the menu closes shows
    // that the choice arrived as "ControlConnect3".
    menus.AnswerPopupMenu(33159);
    controller->GetContextMenu(&view, 0, 0);
    SetFrameCommandTable(nullptr);
    EXPECT_EQ(view.m_strConnectName, CString("ControlConnect3"));
    Click(AtCentre(conveyor));
    // The conveyor was clicked as the target, so its link lies in the second list and names the
    // controller together with the channel.
    ASSERT_EQ(conveyor->GetControlLinks2().GetCount(), 1);
    auto* link = static_cast<CLinkInfo*>(conveyor->GetControlLinks2().GetHead());
    EXPECT_EQ(link->m_pElement, controller);
    EXPECT_EQ(link->m_strConnectionName, CString("ControlConnect3"));
    menus.Clear();
}

TEST_F(ViewConnectTest, TheSelectionMenuOffersTheConnectionMenuOnlyForATypeThatHasOne) {
    // Two conveyors: "各种连接" opens their connection menu; two temporary-placement areas share a
    // type code without one, so the item is greyed.
    auto connectionMenuEnabled = [&] {
        view.OnRButtonDown(0, 10, 10);
        EXPECT_FALSE(host.menus.empty());
        // A lambda with a result cannot use ASSERT, which returns without a value. The failure is
        // recorded by EXPECT and the early return avoids reading from an empty list.
        if (host.menus.empty()) return false;
        EXPECT_EQ(host.menus.back().subMenu, 1);
        for (const CCmdUI& state : host.menus.back().states)
            if (state.m_nID == 33709) return state.m_bEnabled;
        // A missing item would also give false, which the second half of the test expects.
        // Recording a failure here keeps the two apart.
        ADD_FAILURE() << "no state for 33709";
        return false;
    };
    doc.SelectElement(Conveyor(1, 0.0f));
    doc.SelectElement(Conveyor(2, 3.0f));
    EXPECT_TRUE(connectionMenuEnabled());
    doc.ClearSelection();
    for (float x : {6.0f, 9.0f}) {
        auto* area = new CGLKarioki;
        area->SetDeviceNameEx(FormatString("KARIOKI_%05d", int(x)), FALSE);
        area->SetPosition(x, 0.0f, 0.0f);
        doc.AddElement(area, TRUE);
        doc.SelectElement(area);
    }
    ASSERT_EQ(doc.GetSelectedCount(), 2);
    // Makes sure that the areas do share a type. Otherwise the item could be greyed for a mixed
    // selection, and the test would say nothing about a type without a connection menu.
    ASSERT_TRUE(doc.SelectionHasCommonTypeCode());
    EXPECT_FALSE(connectionMenuEnabled());
}

TEST_F(ViewConnectTest, EveryConveyorOfTheStraightFamilyOffersTheConnectionCommandsInItsMenu) {
    CHeadlessContextMenuHost& menus = GetHeadlessContextMenuHost();
    // The four devices live on the stack and are not added to the document: their menus can be
    // asked for without that.
    CGLConveyer straight;
    CGLLeftTurnConveyer left;
    CGLRightTurnConveyer right;
    CGLTurnCurveConveyer curve;
    // Every row runs a command of the view or the document.
    CCommandTable all;
    // Collects the commands of the view and the document in one table. A menu item with no handler
    // in any of these groups is then found by a lookup that fails.
    view.AddViewCommands(all);
    doc.AddEditCommands(all);
    doc.AddDeviceCommands(all);
    doc.AddDocumentCommands(all);
    doc.AddAddDeviceCommands(all);
    for (CGLElement* e : std::initializer_list<CGLElement*>{&straight, &left, &right, &curve}) {
        menus.Clear();
        e->GetContextMenu(&view, 0, 0);
        ASSERT_EQ(menus.PopupMenus().size(), 1u) << e->GetRuntimeClass()->m_lpszClassName;
        const std::vector<UINT>& ids = menus.PopupMenus()[0].ids;
        for (UINT id : {32783u, 33000u, 33235u, 32778u, 32777u})
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << e->GetRuntimeClass()->m_lpszClassName << " " << id;
        // Goes over all the items shown and not just the five required ones, so a new menu row
        // without a command behind it makes this line fail.
        for (UINT id : ids) EXPECT_NE(all.Find(id), nullptr) << id;
    }
    menus.Clear();
}

// The turn table shows the conveyor pop-up: its link item arms the view, and the click on the next
// device links the table to it.
TEST_F(ViewConnectTest, TheTurnTablesPopUpLinksItToTheDeviceClickedNext) {
    CHeadlessContextMenuHost& menus = GetHeadlessContextMenuHost();
    menus.Clear();
    SetFrameCommandTable(&commands);
    auto* table = new CGLTurnTable;
    table->SetDeviceNameEx("TURNTABLE_00001", FALSE);
    table->SetElementNumberOnly(1);
    doc.AddElement(table, TRUE);
    CGLConveyer* after = Conveyor(2, 4.0f);
    view.Render(1);
    doc.SelectElement(table);
    menus.AnswerPopupMenu(CKorvexView::ID_CONNECT_TO_NEXT);
    table->GetContextMenu(&view, 0, 0);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    // The job-manager item of the pop-up is left out.
    EXPECT_EQ(menus.PopupMenus()[0].ids,
              (std::vector<UINT>{32782, 32783, 33000, 32778, 32793, 32794, 32830, 32781, 33235, 32777}));
    // The menu choice has armed the view. Asserted before the click, because without the mode the
    // click would merely select the conveyor.
    ASSERT_EQ(view.m_bConnectMode, 1);
    Click(AtCentre(after));
    // The table's pop-up leads to the same link as two conveyors get, with the next device on one
    // side and the previous device on the other.
    EXPECT_EQ(table->GetNextDevice(), after);
    EXPECT_EQ(after->GetPreviousDevice(), table);
    menus.Clear();
    SetFrameCommandTable(nullptr);
}

// Dragged within reach, the table and a conveyor link as two conveyors do: the dragged one turns
// into line and its end meets the other's. A conveyor after the table runs away from the table's
// exit, which lies a quarter turn from its entry to the side the table turns to.
TEST_F(ViewConnectTest, ATurnTableAndAConveyorDraggedWithinReachLinkInLine) {
    doc.SetDisplayValueB(doc.GetDisplayValueB() | kOptionConnectOnDrop);
    struct Case {
        int direction;
        bool dragTable;  // the table dragged to the conveyor before it, else the conveyor after it
        float conveyorRotation;
    };
    for (const Case c : {Case{CGLTurnTable::kAnticlockwise, false, 0.0f}, Case{CGLTurnTable::kClockwise, false, 0.0f},
                         Case{CGLTurnTable::kAnticlockwise, true, 30.0f}, Case{CGLTurnTable::kClockwise, true, -45.0f}}) {
        SCOPED_TRACE(FormatString("direction %d, table dragged %d", c.direction, int(c.dragTable)).str());
        // Both devices carry the same names in each pass. This works because they are removed from
        // the model at the end of the pass.
        auto* table = new CGLTurnTable;
        table->SetDeviceNameEx("TURNTABLE_00001", FALSE);
        table->SetElementNumberOnly(1);
        table->SetHeight(0.7f);  // level with the conveyors
        table->SetRotateDirection(c.direction);
        // A rotation other than 0 shows that the result is counted from the table's own direction
        // and not from the world axes.
        table->SetYRotation(20.0f);
        doc.AddElement(table, TRUE);
        CGLConveyer* conveyor = Conveyor(2, 0.0f, 0.0f, c.conveyorRotation);
        float point[3];
        if (c.dragTable) {
            // The table's entry 0.1 m from the conveyor's exit.
            float entry[3];
            conveyor->GetExitPosition(&point[0], &point[1], &point[2]);
            ASSERT_TRUE(table->GetConnectionPoint(0, &entry[0], &entry[1], &entry[2]));
            table->SetPosition(table->GetX() + point[0] - entry[0] + 0.1f, 0.0f, table->GetZ() + point[2] - entry[2]);
        } else {
            float entry[3];
            table->GetExitPosition(&point[0], &point[1], &point[2]);
            ASSERT_TRUE(conveyor->GetConnectionPoint(0, &entry[0], &entry[1], &entry[2]));
            // Puts the entry 0.1 in x and 0.05 in z from the table's exit, a distance of about
            // 0.11, which is within the reach the drop tests show.
            conveyor->SetPosition(point[0] - entry[0] + 0.1f, 0.0f, point[2] - entry[2] + 0.05f);
            conveyor->SetModified(1);
        }
        doc.ClearSelection();
        // The dragged device is the one selected. The cast gives the two branches a common type,
        // which the conditional operator needs.
        doc.SelectElement(c.dragTable ? static_cast<CGLElement*>(table) : conveyor);
        view.m_bAutoSnapPending = 1;
        ASSERT_EQ(AutoConnectDragged(&view), 1);
        view.m_bAutoSnapPending = 0;
        if (c.dragTable) {
            EXPECT_EQ(conveyor->GetNextDevice(), table);
            ExpectExitMeetsEntry(conveyor, table, 1e-4);
            // The dragged table takes over the direction of the conveyor before it: 30 or -45
            // degrees instead of its own 20.
            EXPECT_NEAR(table->GetYRotation(), c.conveyorRotation, 1e-4);
        } else {
            EXPECT_EQ(table->GetNextDevice(), conveyor);
            ExpectExitMeetsEntry(table, conveyor, 1e-4);
            // The exit is a quarter turn from the entry. From 20 degrees the conveyor ends at 110
            // after an anticlockwise table and at -70 after a clockwise one.
            EXPECT_NEAR(conveyor->GetYRotation(), 20.0f + (c.direction == CGLTurnTable::kClockwise ? -90.0f : 90.0f), 1e-4);
        }
        doc.ClearSelection();
        doc.RemoveElement(conveyor, FALSE);
        doc.RemoveElement(table, FALSE);
    }
}

TEST_F(ViewConnectTest, ARightClickOnAnElementWithoutAMenuOfItsOwnOpensThePlainElementMenu) {
    CHeadlessContextMenuHost& menus = GetHeadlessContextMenuHost();
    auto* box = new CGLBox;
    box->SetDeviceNameEx("BOX_00001", FALSE);
    box->SetPosition(0.0f, 0.0f, 0.0f);
    doc.AddElement(box, TRUE);
    CGLConveyer* a = Conveyor(2, -4.0f);
    struct Case {
        CGLElement* element;
        std::vector<UINT> ids;
    };
    // The box shows the plain element menu and the conveyor its own. Having both in one table also
    // proves that the plain menu does not replace a menu the element has.
    const Case cases[] = {
        {box, {32778, 32793, 32794, 32830, 32781, 32837, 32777, 32902}},
        {a, {32782, 32783, 32824, 33000, 32778, 32793, 32794, 32830, 32781, 33235, 33236, 32837, 32777}},
    };
    for (const Case& c : cases) {
        doc.ClearSelection();
        doc.SelectElement(c.element);
        menus.Clear();
        view.OnRButtonDown(0, 10, 10);
        ASSERT_EQ(menus.PopupMenus().size(), 1u) << c.element->GetName();
        EXPECT_EQ(menus.PopupMenus()[0].ids, c.ids) << c.element->GetName();
    }
    // The element's own menu operation shows the same, whoever asks for it.
    menus.Clear();
    // Asks the element directly, without the view's mouse handling. The same list as above shows
    // that the fallback belongs to the element's menu operation itself.
    box->GetContextMenu(&view, 0, 0);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].ids, cases[0].ids);
    menus.Clear();
}

TEST_F(ViewConnectTest, ADoubleClickOpensTheSelectedDevicesSheetButNotAShapes) {
    CGLConveyer* a = Conveyor(1, -3.0f);
    CGLCube* cube = Box(2, 3.0f, 0.0f);
    // Here the device is selected by a real click, so the double click that follows acts on the
    // element the mouse has made current.
    Click(AtCentre(a));
    ASSERT_EQ(doc.GetCurrentElement(), a);
    view.OnLButtonDblClk(0, AtCentre(a).first, AtCentre(a).second);
    EXPECT_NE(a->GetPropertySheet(), nullptr);
    // Closes the sheet again. The last check of the test expects none for this conveyor and would
    // otherwise find the one opened here.
    a->DestroyProperties();
    doc.ClearSelection();
    doc.SelectElement(cube);
    view.OnLButtonDblClk(0, AtBox(cube).first, AtBox(cube).second);
    EXPECT_EQ(cube->GetPropertySheet(), nullptr);
    // Two selected: nothing opens.
    doc.SelectElement(a);
    // The double click hits a conveyor that opened its sheet when it was selected alone. Now the
    // second selected element is what keeps it closed.
    view.OnLButtonDblClk(0, AtCentre(a).first, AtCentre(a).second);
    EXPECT_EQ(a->GetPropertySheet(), nullptr);
}

// The shapes, the single loads, the part sink and store, the insert belt and the stock (and the
// classes built on them) open no window on a double click; other devices open their sheet.
TEST_F(ViewConnectTest, ADoubleClickOpensNoWindowOfShapesSingleLoadsSinksStoresBeltsAndStocks) {
    struct Case {
        const CRuntimeClass* cls;
        bool opens;
    } cases[] = {
        {RUNTIME_CLASS(CGLConveyer), true},     {RUNTIME_CLASS(CGLPartSource), true},
        {RUNTIME_CLASS(CGLDXFTranslater), true}, {RUNTIME_CLASS(CGLCube), false},
        {RUNTIME_CLASS(CGLSphere), false},      {RUNTIME_CLASS(CGLColumn), false},
        {RUNTIME_CLASS(CGLPrism), false},       {RUNTIME_CLASS(CGLCone), false},
        {RUNTIME_CLASS(CGLBox), false},         {RUNTIME_CLASS(CGLBoxOfCarton), false},
        {RUNTIME_CLASS(CGLPalletOfBara), false}, {RUNTIME_CLASS(CGLOricon), false},
        {RUNTIME_CLASS(CGLPartSink), false},    {RUNTIME_CLASS(CGLPartStore), false},
        {RUNTIME_CLASS(CGLCart), false},        {RUNTIME_CLASS(CGLInsertBelt), false},
        {RUNTIME_CLASS(CGLStock), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls->m_lpszClassName);
        // Builds the device from its class record, so a further class can be added to the table
        // without any code of its own.
        auto* e = static_cast<CGLElement*>(c.cls->CreateObject());
        ASSERT_NE(e, nullptr);
        e->SetDeviceNameEx(FormatString("ELEMENT_%05d", ++n), FALSE);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.ClearSelection();
        doc.SelectElement(e);
        // The pixel is the same for all cases and is not aimed at the device. The selected element
        // decides what opens.
        view.OnLButtonDblClk(0, 10, 10);
        EXPECT_EQ(e->GetPropertySheet() != nullptr, c.opens);
        // Called for the classes without a sheet too, so each pass ends in the same state.
        e->DestroyProperties();
    }
}

TEST_F(ViewConnectTest, EachKindLinksBothWaysInItsOwnListsAsOneUndoStepAndRefusesItsWrongTargets) {
    CGLConveyer* a = Conveyor(1, -3.0f);
    CGLConveyer* b = Conveyor(2, 3.0f);
    CGLCube* cube = Box(3, 0.0f, 4.0f);
    struct Case {
        UINT command;
        bool cubeTakesPart;
        // A plain function pointer is enough because the lambdas capture nothing. Each one looks
        // in the lists that belong to its kind, and so would miss a link stored in the wrong
        // place.
        bool (*linked)(CGLElement* from, CGLElement* to);
    };
    const Case cases[] = {
        {CKorvexView::ID_CONNECT_MESSAGE_DEVICE, false,
         [](CGLElement* from, CGLElement* to) {
             void* e = nullptr;
             return from->GetNamedLinks1().Lookup(to->GetName(), e) && e == to;
         }},
        {CKorvexView::ID_CONNECT_REFERENCE, true,
         [](CGLElement* from, CGLElement* to) {
             void* e = nullptr;
             return from->GetNamedLinks2().Lookup(to->GetName(), e) && e == to;
         }},
        {CKorvexView::ID_CONNECT_JOB_TARGET, false,
         [](CGLElement* from, CGLElement* to) {
             // A job target has a direction: the source notes the target in its first list, the
             // target notes the source in its second. The other two kinds are the same seen from
             // either end.
             return from->GetLinkList1().Find(to) != nullptr && to->GetLinkList2().Find(from) != nullptr;
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(commands.Execute(c.command));
        EXPECT_EQ(IsConnectionCandidate(&view, cube), c.cubeTakesPart) << c.command;
        const int undo = UndoCount();
        // ConnectPickedPair is called directly, so the test brackets it as one undo step. The
        // refused pair of a with itself is inside the bracket and must not add anything.
        doc.BeginUndo();
        EXPECT_EQ(ConnectPickedPair(&view, a, b, 0, 0), 1);
        EXPECT_EQ(ConnectPickedPair(&view, a, a, 0, 0), 0);
        doc.EndUndo();
        EXPECT_TRUE(c.linked(a, b)) << c.command;
        // The reverse check holds only for the symmetric kinds. For a job target, asking from b to
        // a would look in the wrong lists.
        if (c.command != CKorvexView::ID_CONNECT_JOB_TARGET) {
            EXPECT_TRUE(c.linked(b, a)) << c.command;
        }
        EXPECT_EQ(UndoCount(), undo + 1);
        doc.Undo();
        EXPECT_FALSE(c.linked(a, b)) << c.command;
        // Disarms the kind just tested, so that the next command starts from a view in which
        // nothing is armed.
        view.OnKeyDown(VK_ESCAPE);
    }
    // A plain connection takes only elements that show connection arrows.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_CONNECT_TO_NEXT));
    EXPECT_TRUE(IsConnectionCandidate(&view, b));
    view.OnKeyDown(VK_ESCAPE);
}

TEST_F(ViewConnectTest, SorterModeJoinsOnlyTwoCompactSorters) {
    auto* first = new CGLCompactSorter;
    auto* second = new CGLCompactSorter;
    doc.AddElement(first, TRUE);
    doc.AddElement(second, TRUE);
    CGLConveyer* conveyor = Conveyor(3, 0.0f);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_CONNECT_VIA_SORTER));
    EXPECT_FALSE(IsConnectionCandidate(&view, conveyor));
    EXPECT_TRUE(IsConnectionCandidate(&view, second));
    const int count = doc.GetModelList().GetCount();
    // A sorter and a conveyor are refused even when the pair is passed in directly, and the count
    // shows that no piece was created on the way.
    EXPECT_EQ(ConnectPickedPair(&view, first, conveyor, 0, 0), 0);
    EXPECT_EQ(doc.GetModelList().GetCount(), count);
    EXPECT_EQ(ConnectPickedPair(&view, first, second, 0, 0), 1);
    // The one new element is the piece put between the sorters. Followed from the first sorter,
    // the chain runs over it to the second.
    EXPECT_EQ(doc.GetModelList().GetCount(), count + 1);
    ASSERT_NE(first->GetNextDevice(), nullptr);
    EXPECT_EQ(first->GetNextDevice()->GetNextDevice(), second);
}

// Checks the joining itself, without a view or GL context: where the new piece starts and ends,
// what it takes over and how it is linked.
TEST(CompactSorterJoinTest, JoiningTwoSortersPutsANewPieceBetweenThemFromEndToStart) {
    ScratchDir dir;
    CKorvexDoc doc;
    auto* first = new CGLCompactSorter;
    auto* second = new CGLCompactSorter;
    for (CGLCompactSorter* s : {first, second}) {
        s->SetLength(2.0f);
        doc.AddElement(s, TRUE);
    }
    first->SetPosition(0.0f, 0.0f, 0.0f);
    // The second sorter is offset in x and z. The new piece therefore has to run at an angle, from
    // (2, 0) to (5, -3), and a piece laid merely along x would miss the start.
    second->SetPosition(5.0f, 0.0f, -3.0f);
    first->SetSpeed(1.5f);
    CGLCompactSorter* piece = CGLCompactSorter::JoinWithNewPiece(first, second);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->GetName().Find("COMPACT_SORTER_") == 0);
    EXPECT_EQ(first->GetNextDevice(), piece);
    EXPECT_EQ(piece->GetNextDevice(), second);
    // The piece takes its speed from the first sorter, which was set to 1.5 before the joining.
    EXPECT_FLOAT_EQ(piece->GetSpeed(), 1.5f);
    float x, y, z;
    piece->GetEntryPosition(0, &x, &y, &z);
    // The first sorter starts at 0 and is 2 long, so its end and the entry of the piece lie at x
    // 2.
    EXPECT_NEAR(x, 2.0f, 1e-5);  // the first one's end
    EXPECT_NEAR(z, 0.0f, 1e-5);
    piece->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 5.0f, 1e-5);  // the second one's start
    EXPECT_NEAR(z, -3.0f, 1e-5);
    EXPECT_TRUE(doc.IsInModel(piece));
    // Without a second sorter there is nothing to join, and the answer is null.
    EXPECT_EQ(CGLCompactSorter::JoinWithNewPiece(first, nullptr), nullptr);
}

}  // namespace
