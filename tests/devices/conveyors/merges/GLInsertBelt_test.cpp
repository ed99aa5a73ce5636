// The insert belt: where a feeder's loads join the target conveyor, the room asked for there, the
// points the belt answers, the add command through the document's command table, the record, the
// parameter rows and sheet, copying, and a belt that has lost its target.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/FrontViewTest.h"
#include "common/TopDownGlView.h"
#include "core/ConnectElements.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/merges/GLInsertBelt.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A straight conveyor that answers a set room at any position and keeps what it was asked.
class RoomConveyor : public CGLConveyer {
public:
    RoomConveyor(CKorvexDoc* doc) : CGLConveyer(5.0f, 0.0f, 0.0f, "ROOM", 90, doc) { SetLength(10.0f); }
    float GetHandOverOffset(CGLElement* requester, CGLElement*, float position) override {
        askedBy = requester;
        askedAt = position;
        return room;
    }
    float room = 10.0f;
    CGLElement* askedBy = nullptr;
    float askedAt = -1.0f;
};

class InsertBeltTest : public ConveyorTest {
protected:
    // A 10 m target from (0, 0) to (10, 0) in plan view (entry to exit).
    CGLConveyer* Target() {
        CGLConveyer* c = AddConveyor("TARGET", 10.0f, 0.5f);
        c->SetPosition(5.0f, 0.0f, 0.0f);
        return c;
    }
    CGLInsertBelt* Belt(CGLElement* target) {
        auto* belt = new CGLInsertBelt(0, 0, 0, "INSERT_1", ++m_number, &m_doc, target);
        if (auto* c = DynamicDownCast<CGLConveyer>(target)) c->HoldLoad(belt);
        m_doc.AddElement(belt, TRUE);
        return belt;
    }
    // A feeder conveyor from (x1, z1) to (x2, z2) in plan view.
    CGLConveyer* Feeder(float x1, float z1, float x2, float z2) {
        auto* c = new CGLConveyer(nullptr, x1, 0.0f, z1, x2, 0.0f, z2, "FEEDER", ++m_number, &m_doc);
        m_doc.AddElement(c, TRUE);
        return c;
    }
    // A feeder that is a point.
    TestLoad* PointFeeder(float x, float z) {
        auto* p = new TestLoad("POINT", 0.5f);
        p->SetPosition(x, 0.0f, z);
        m_doc.AddElement(p, TRUE);
        return p;
    }
    // A load standing on the feeder.
    TestLoad* LoadOn(CGLElement* feeder, float length = 0.4f) {
        TestLoad* load = AddLoad("LOAD", length);
        load->SetParent(feeder);
        return load;
    }
};

// Crossings on an unrotated target, and on one turned 90 degrees about y.
TEST_F(InsertBeltTest, LoadsJoinWhereTheFeederLineCrossesTheTarget) {
    struct Case {
        const char* what;
        float x1, z1, x2, z2;  // equal ends make a point feeder
        bool previousOnTarget;
        int answer;
        float position;
    };
    const Case cases[] = {
        {"perpendicular feeder", 4.0f, -3.0f, 4.0f, -0.5f, false, 1, 4.0f},
        {"slanted feeder", 2.0f, -3.0f, 3.0f, -1.0f, false, 1, 3.5f},
        {"slanted the other way", 3.0f, -3.0f, 5.0f, -1.0f, false, 1, 6.0f},
        {"point feeder", 6.5f, 2.0f, 6.5f, 2.0f, false, 1, 6.5f},
        {"beyond the exit, nothing next", 13.0f, -3.0f, 13.0f, -1.0f, false, 2, 10.0f},
        {"before the entry, a previous device", -2.0f, -3.0f, -2.0f, -1.0f, true, 1, 0.0f},
        {"before the entry, nothing before", -2.0f, -3.0f, -2.0f, -1.0f, false, 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGLConveyer* target = Target();
        if (c.previousOnTarget) target->SetPreviousDevice(AddLoad("BEFORE"));
        CGLInsertBelt* belt = Belt(target);
        CGLElement* feeder = c.x1 == c.x2 && c.z1 == c.z2 ? static_cast<CGLElement*>(PointFeeder(c.x1, c.z1))
                                                          : Feeder(c.x1, c.z1, c.x2, c.z2);
        ConnectElements(feeder, belt, 0, 0, 0);
        ASSERT_EQ(belt->GetPreviousDevice(), feeder);

        float p = -1.0f, q = -1.0f;
        EXPECT_EQ(belt->ComputeInsertPoint(feeder, &p, &q, 1), c.answer);
        EXPECT_NEAR(p, c.position, 1e-4);
        // The load still goes in at the end when nothing is connected there.
        TestLoad* load = LoadOn(feeder);
        EXPECT_GT(belt->GetEntrySpace(feeder, load), 0.0f);
        ASSERT_EQ(belt->AcceptLoad(load), 1);
        EXPECT_EQ(load->GetParent(), target);
        EXPECT_NEAR(load->GetX(), c.position, 1e-4);
        ASSERT_EQ(Loads(target).size(), 1u);
    }

    // 10 m centred at the origin turned 90 degrees about y: the entry point is at (0, 5).
    CGLConveyer* turned = AddConveyor("TURNED", 10.0f, 0.5f);
    turned->SetYRotation(90.0f);
    float ex = 0, ey = 0, ez = 0;
    turned->GetCenterPosition(&ex, &ey, &ez);
    ASSERT_NEAR(ex, 0.0f, 1e-4);
    ASSERT_NEAR(ez, 5.0f, 1e-4);
    CGLInsertBelt* belt = Belt(turned);
    CGLConveyer* feeder = Feeder(-3.0f, 2.0f, -1.0f, 2.0f);
    ConnectElements(feeder, belt, 0, 0, 0);
    TestLoad* load = LoadOn(feeder);
    ASSERT_EQ(belt->AcceptLoad(load), 1);
    EXPECT_NEAR(load->GetX(), 3.0f, 1e-4);
}

// A feeder parallel to the target and a belt without a feeder take nothing.
TEST_F(InsertBeltTest, NoCrossingMeansNoRoomAndNoLoad) {
    CGLConveyer* target = Target();
    CGLInsertBelt* belt = Belt(target);
    CGLConveyer* parallel = Feeder(0.0f, 1.5f, 10.0f, 1.5f);
    TestLoad* load = LoadOn(parallel);
    float p = -7.0f, q = -7.0f;
    EXPECT_EQ(belt->ComputeInsertPoint(parallel, &p, &q, 1), 0);
    EXPECT_EQ(p, -7.0f);
    EXPECT_EQ(belt->GetEntrySpace(parallel, load), 0.0f);
    EXPECT_EQ(belt->AcceptLoad(load), 0);
    EXPECT_TRUE(Loads(target).empty());

    TestLoad* loose = AddLoad("LOOSE");
    EXPECT_EQ(belt->GetEntrySpace(parallel, loose), 0.0f);
    EXPECT_EQ(belt->AcceptLoad(loose), 0);
    EXPECT_EQ(belt->GetEntrySpace(nullptr, load), 0.0f);
    EXPECT_EQ(belt->GetEntrySpace(parallel, nullptr), 0.0f);
}

// The room the target has at the insertion point must exceed 1.1 times the load's length.
TEST_F(InsertBeltTest, EntrySpaceIsTheTargetsRoomWhenTheLoadFits) {
    auto* target = new RoomConveyor(&m_doc);
    m_doc.AddElement(target, TRUE);
    CGLInsertBelt* belt = Belt(target);
    CGLConveyer* feeder = Feeder(4.0f, -3.0f, 4.0f, -0.5f);
    ConnectElements(feeder, belt, 0, 0, 0);
    TestLoad* load = LoadOn(feeder, 0.8f);
    target->room = 0.85f;
    EXPECT_EQ(belt->GetEntrySpace(feeder, load), 0.0f);
    EXPECT_EQ(target->askedBy, belt);
    EXPECT_NEAR(target->askedAt, 4.0f, 1e-4);
    target->room = 0.9f;
    EXPECT_FLOAT_EQ(belt->GetEntrySpace(feeder, load), 0.9f);
}

// The points a belt answers: the target's, with x and z moved to the insertion point.
TEST_F(InsertBeltTest, PointsFollowTheInsertionPoint) {
    CGLConveyer* target = Target();
    CGLInsertBelt* belt = Belt(target);
    float tx = 0, ty = 0, tz = 0, x = 0, y = 0, z = 0;
    // Without a feeder: the target's points.
    target->GetExitPosition(&tx, &ty, &tz);
    belt->GetExitPosition(&x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({tx, ty, tz}));

    CGLConveyer* feeder = Feeder(4.0f, -3.0f, 4.0f, -0.5f);
    ConnectElements(feeder, belt, 0, 0, 0);
    belt->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 4.0f, 1e-4);
    EXPECT_NEAR(z, 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(y, ty);
    // The centre point lies half the target's width towards the feeder's position.
    float cx = 0, cy = 0, cz = 0;
    target->GetCenterPosition(&cx, &cy, &cz);
    belt->GetCenterPosition(&x, &y, &z);
    const CVect3f from(4.0, cy, 0.0), to(feeder->GetX(), feeder->GetY(), feeder->GetZ());
    const CVect3f expected = from.Add(to.Subtract(from).Normalized().Scale(double(target->GetWidth()) / 2.0));
    EXPECT_NEAR(x, expected.x, 1e-4);
    EXPECT_NEAR(y, expected.y, 1e-4);
    EXPECT_NEAR(z, expected.z, 1e-4);

    // Beyond the exit with nothing next: the exit point (mode 0), and the target's own position.
    CGLConveyer* beyond = Feeder(13.0f, -3.0f, 13.0f, -1.0f);
    DisconnectBothWays(feeder, belt);
    ConnectElements(beyond, belt, 0, 0, 0);
    ASSERT_EQ(belt->GetPreviousDevice(), beyond);
    float px = 0, py = 0, pz = 0;
    target->GetPosition(&px, &py, &pz);
    belt->GetPosition(&x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({px, py, pz}));
    belt->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, tx, 1e-4);
    EXPECT_NEAR(z, tz, 1e-4);
    EXPECT_EQ(belt->GetName(), target->GetName());
}

// The feeder goes into the second named map and leaves it again.
TEST_F(InsertBeltTest, TheFeederIsKeptUnderItsName) {
    CGLInsertBelt* belt = Belt(Target());
    CGLConveyer* feeder = Feeder(4.0f, -3.0f, 4.0f, -0.5f);
    belt->SetPreviousDevice(feeder);
    void* linked = nullptr;
    ASSERT_TRUE(belt->GetNamedLinks2().Lookup(feeder->GetName(), linked));
    EXPECT_EQ(linked, feeder);
    EXPECT_TRUE(belt->RemovePreviousDevice(feeder));
    EXPECT_EQ(belt->GetNamedLinks2().GetCount(), 0);
    EXPECT_EQ(belt->GetPreviousDevice(), nullptr);
}

// The connection display marks the feeders in code 3 and the other links in code 4; the menu is
// pop-up 46.
TEST_F(InsertBeltTest, ConnectionDisplayAndMenu) {
    CGLInsertBelt* belt = Belt(Target());
    CGLConveyer* feeder = Feeder(4.0f, -3.0f, 4.0f, -0.5f);
    belt->SetPreviousDevice(feeder);
    TestLoad* linked = AddLoad("LINKED");
    TestLoad* named = AddLoad("NAMED");
    belt->AddToLinkList1(linked);
    belt->GetNamedLinks1().SetAt("NAMED", named);
    belt->HighlightLinkedElements(TRUE);
    EXPECT_EQ(feeder->GetHighlightCode(), 3);
    EXPECT_EQ(linked->GetHighlightCode(), 4);
    EXPECT_EQ(named->GetHighlightCode(), 4);
    belt->HighlightLinkedElements(FALSE);
    for (CGLElement* e : std::vector<CGLElement*>{feeder, linked, named}) EXPECT_EQ(e->GetHighlightCode(), 0);

    const MenuItem menu = LoadElementPopup(CGLInsertBelt::kContextMenuPopup);
    std::vector<UINT> ids;
    for (const MenuItem& item : menu.items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32778, 32793, 32794, 32830, 32781, 32837, 32777}));
}

// Command 33236 through the document's command table.
TEST_F(InsertBeltTest, TheAddCommandPutsOneBeltOnTheCurrentConveyor) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    CGLConveyer* target = Target();
    EXPECT_TRUE(commands.Update(33236).m_bEnabled);

    // Another element current: nothing happens.
    TestLoad* other = AddLoad("OTHER");
    m_doc.SelectElement(other);
    const int before = m_doc.GetModelList().GetCount();
    commands.Execute(33236);
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before);

    m_doc.ClearSelection();
    m_doc.SelectElement(target);
    commands.Execute(33236);
    ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1);
    auto* belt = DynamicDownCast<CGLInsertBelt>(static_cast<CObject*>(m_doc.GetModelList().GetTail()));
    ASSERT_NE(belt, nullptr);
    EXPECT_EQ(belt->GetParent(), target);
    EXPECT_EQ(target->GetChildList2()->GetCount(), 1);
    EXPECT_EQ(target->GetChildList2()->GetHead(), belt);
    EXPECT_EQ(belt->GetDocument(), &m_doc);
    EXPECT_EQ(std::vector<float>({belt->GetX(), belt->GetY(), belt->GetZ()}), std::vector<float>({0, 0, 0}));
    EXPECT_EQ(belt->GetElementNumber(), m_doc.GetRunningNumber());
    EXPECT_EQ(belt->IsDrawable(), 0);

    // A second belt on the same conveyor is refused and never registered.
    m_doc.ClearSelection();
    m_doc.SelectElement(target);
    commands.Execute(33236);
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before + 1);
    EXPECT_EQ(target->GetChildList2()->GetCount(), 1);

    // The belt answers its conveyor's name, but the model knows each of them by its own.
    const CString beltName = belt->CGLElement::GetName();
    EXPECT_EQ(belt->GetName(), target->GetName());
    EXPECT_EQ(m_doc.FindElementByName(target->GetName()), target);
    EXPECT_EQ(m_doc.FindElementByName(beltName), belt);
    EXPECT_FALSE(m_doc.IsDuplicateElement(belt));

    // One undo step takes the belt off its conveyor again; redo puts it back on.
    m_doc.Undo();
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before);
    EXPECT_TRUE(target->GetChildList2()->IsEmpty());
    EXPECT_EQ(m_doc.FindElementByName(beltName), nullptr);
    EXPECT_EQ(m_doc.FindElementByName(target->GetName()), target);
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before + 1);
    EXPECT_NE(m_doc.GetModelList().Find(belt), nullptr);
    ASSERT_EQ(target->GetChildList2()->GetCount(), 1);
    EXPECT_EQ(target->GetChildList2()->GetHead(), belt);
    EXPECT_EQ(m_doc.FindElementByName(beltName), belt);
    EXPECT_EQ(m_doc.FindElementByName(target->GetName()), target);
}

// Saved and opened again: target, feeder and feeder map come back; the belt still inserts.
TEST_F(InsertBeltTest, AModelKeepsTheBeltsLinks) {
    CGLConveyer* target = Target();
    CGLInsertBelt* belt = Belt(target);
    belt->SetDeviceNameEx("INSERT_7", FALSE);
    CGLConveyer* feeder = Feeder(4.0f, -3.0f, 4.0f, -0.5f);
    ConnectElements(feeder, belt, 0, 0, 0);
    const std::vector<uint8_t> bytes = m_doc.SaveToBytes();

    CKorvexDoc copy;
    ASSERT_TRUE(copy.LoadFromBytes(bytes));
    CGLInsertBelt* read = nullptr;
    CGLConveyer *readTarget = nullptr, *readFeeder = nullptr;
    for (CObject* o : copy.GetModelList()) {
        if (auto* b = DynamicDownCast<CGLInsertBelt>(o)) read = b;
        else if (auto* c = DynamicDownCast<CGLConveyer>(o)) (c->GetNextDevice() ? readFeeder : readTarget) = c;
    }
    ASSERT_NE(read, nullptr);
    ASSERT_NE(readTarget, nullptr);
    ASSERT_NE(readFeeder, nullptr);
    EXPECT_EQ(read->GetParent(), readTarget);
    EXPECT_EQ(read->GetPreviousDevice(), readFeeder);
    EXPECT_EQ(readFeeder->GetNextDevice(), read);
    EXPECT_EQ(readTarget->GetChildList2()->GetCount(), 1);
    void* linked = nullptr;
    ASSERT_TRUE(read->GetNamedLinks2().Lookup("FEEDER", linked));
    EXPECT_EQ(linked, readFeeder);
    EXPECT_EQ(read->GetDocument(), &copy);
    TestLoad* load = new TestLoad("LOAD", 0.4f);
    load->SetParent(readFeeder);
    ASSERT_EQ(read->AcceptLoad(load), 1);
    EXPECT_NEAR(load->GetX(), 4.0f, 1e-4);
    copy.AddElement(load, TRUE);
    copy.OnCloseDocument();
}

// The parameter rows: the base's less colours 2 and 3 and "Form", then "DoubleMode" and "Arrow".
TEST_F(InsertBeltTest, ParameterRowsAndSheet) {
    CGLInsertBelt* belt = Belt(Target());
    CPtrList base, rows;
    CGLElement plain;
    plain.BuildParameterList(&base);
    belt->BuildParameterList(&rows);
    std::vector<std::string> expected, names;
    for (void* p : base) {
        const std::string name = static_cast<CGLElementParamProperty*>(p)->GetName().str();
        if (name.rfind("Color2", 0) == 0 || name.rfind("Color3", 0) == 0 || name == "Form") continue;
        expected.push_back(name);
    }
    expected.push_back("DoubleMode");
    expected.push_back("Arrow");
    for (void* p : rows) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    EXPECT_EQ(names, expected);
    DeleteParameterList(&base);
    DeleteParameterList(&rows);

    belt->SetTrackMember(1);
    ASSERT_EQ(belt->EditProperties(), 1);
    CGeneralDialog* sheet = belt->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), CString("InsertBelt Parameters"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "InsertBelt");
    EXPECT_EQ(sheet->m_generalPage.m_bDoubleMode, 1);
    EXPECT_EQ(belt->EditProperties(), 1);  // brought to the front
    EXPECT_EQ(belt->GetPropertySheet(), sheet);
    // Applying copies the double-mode check back.
    sheet->m_generalPage.CheckDlgButton(CGeneralDialogPage1::IDC_DOUBLE_MODE, 0);
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(belt->GetTrackMember(), 0);
    belt->DestroyProperties();
}

// A copy has no target: it answers its own name and position, takes nothing and draws nothing.
TEST_F(InsertBeltTest, ABeltWithoutTargetStandsAlone) {
    CGLConveyer* target = Target();
    CGLInsertBelt* belt = Belt(target);
    m_doc.SetRunningNumber(40);
    CGLElement* copy = belt->CreateInstance();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), CString("00041"));
    EXPECT_EQ(copy->GetElementNumber(), 41);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetDocument(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetLength(), belt->GetLength());
    copy->SetPosition(1.0f, 2.0f, 3.0f);
    float x = 0, y = 0, z = 0;
    copy->GetCenterPosition(&x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1, 2, 3}));
    copy->GetExitPosition(&x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1, 2, 3}));
    CGLConveyer* feeder = Feeder(4.0f, -3.0f, 4.0f, -0.5f);
    copy->SetPreviousDevice(feeder);
    TestLoad* load = LoadOn(feeder);
    EXPECT_EQ(copy->GetEntrySpace(feeder, load), 0.0f);
    EXPECT_EQ(copy->AcceptLoad(load), 0);
    copy->Draw(nullptr, 1, 1);
    delete copy;

    // The target deleted: the belt forgets it.
    m_doc.RemoveElement(target, 1);
    m_conveyors.clear();
    EXPECT_EQ(belt->GetParent(), nullptr);
    EXPECT_EQ(belt->GetName(), CString("INSERT_1"));
    EXPECT_EQ(belt->GetEntrySpace(feeder, load), 0.0f);
}

}  // namespace

// ---- Drawing ---------------------------------------------------------------------------------------

namespace {

class InsertBeltDrawTest : public InsertBeltTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
};

bool IsRailColour(const std::array<int, 3>& c) {
    return c[0] == 153 && c[1] == 204 && (c[2] == 127 || c[2] == 128);
}

// Two rails in colour 1 along both sides of a surface of the target's size; the points come from
// the drawn transform.
TEST_F(InsertBeltDrawTest, RailsAlongBothSidesOfTheTargetsSurface) {
    CGLConveyer* target = AddConveyor("TARGET");  // length 2, height 0.7
    target->SetWidth(1.5f);                       // the rails 0.1 wide at z = ±0.8
    CGLInsertBelt* belt = Belt(target);
    top_down_gl::Clear();
    belt->Draw(nullptr, 0, 1);
    EXPECT_FLOAT_EQ(belt->GetWidth(), 1.5f);
    for (float z : {-0.8f, 0.8f}) {
        EXPECT_TRUE(IsRailColour(top_down_gl::ColourAt(0.0f, z))) << z;
        EXPECT_TRUE(IsRailColour(top_down_gl::ColourAt(-0.9f, z))) << z;
        EXPECT_EQ(top_down_gl::ColourAt(1.2f, z), (std::array<int, 3>{0, 0, 0})) << z;  // beyond the length
    }
    EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.0f), (std::array<int, 3>{0, 0, 0}));  // nothing between them

    // Hidden: nothing unless every element is drawn.
    belt->SetVisible(0);
    top_down_gl::Clear();
    belt->Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.8f), (std::array<int, 3>{0, 0, 0}));

    // The points under an identity camera: the world points of the belt's frame.
    GlTestContext::Get()->Reset();
    belt->SetVisible(1);
    belt->SetPosition(3.0f, 0.0f, 1.0f);
    belt->Draw(nullptr, 0, 1);
    const float* entry = belt->GetDrawnEntryPoint();
    const float* exit = belt->GetDrawnExitPoint();
    EXPECT_EQ(std::vector<float>(entry, entry + 3), std::vector<float>({2.0f, 0.7f, 1.0f}));
    EXPECT_EQ(std::vector<float>(exit, exit + 3), std::vector<float>({4.0f, 0.7f, 1.0f}));
    float x = 0, y = 0, z = 0;
    belt->GetDrawnReferencePoint(&x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({3.0f, 0.0f, 1.0f}));
}

class InsertBeltViewTest : public FrontViewTest {};

// The view leaves the belt out: where its rails would stand the picture keeps the background.
TEST_F(InsertBeltViewTest, TheViewDoesNotDrawTheBelt) {
    auto* target = new CGLConveyer(40.0f, 0.0f, 0.0f, "TARGET", 1, &doc);  // far out of the picture
    target->SetDimensions(2.0f, 1.5f, 1.0f);  // rails 0.1 high and 0.1 wide
    doc.AddElement(target, TRUE);
    view.Render(1);
    const auto background = ColourAt(0.0, 0.95, 0.8);
    auto* belt = new CGLInsertBelt(0, 0, 0, "INSERT_2", 2, &doc, target);
    target->HoldLoad(belt);
    doc.AddElement(belt, TRUE);
    ASSERT_EQ(belt->IsDrawable(), 0);
    view.Render(1);
    EXPECT_EQ(ColourAt(0.0, 0.95, 0.8), background);
    // Were it drawn, its front rail would show there.
    belt->SetDrawable(1);
    view.Render(1);
    EXPECT_NE(ColourAt(0.0, 0.95, 0.8), background);
}

}  // namespace
