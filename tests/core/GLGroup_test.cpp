/*
 * Exercises CGLGroup: taking in and releasing members, layers, selection, the moving device, the
 * stored record and drawing. An element arrives with a world position, AcceptLoad makes it
 * relative to the group, and ReleaseMembers writes the world placement back, worked out through
 * the chain of groups. Joining takes two steps, listing by AcceptLoad and linking by SetGroup and
 * SetGrouped; the Group helper does both in that order. The drawing tests compare the frames kept
 * while drawing with the computed ones.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/doc/KorvexDoc.h"
#include "common/GlTestContext.h"
#include "core/CoordinateFrame.h"
#include "core/GLGroup.h"
#include "core/PlacementMatrix.h"
#include "fw/Archive.h"
#include "tests/core/PlacementDevices.h"
#include "view/KorvexView.h"

namespace {

// An element that can be the moving device because it answers yes to IsWorker; a plain CGLElement
// member is refused below with 12163.
class CTestWorker : public CGLElement {
public:
    BOOL IsWorker() override { return 1; }
};

// Puts an element (given with its world position) into the group as the grouping command does.
void Group(CGLGroup& group, CGLElement& e) {
    // Goes first, while the element still holds its world position. ASSERT_TRUE returns only from
    // this helper, so after a refusal the element stays unlinked and the calling test runs on.
    ASSERT_TRUE(group.AcceptLoad(&e));
    e.SetGroup(&group);
    e.SetGrouped(1);
}

CVect3f WorldOf(CGLElement& e) {
    float x, y, z;
    e.GetWorldPosition(&x, &y, &z);
    return CVect3f(x, y, z);
}

void ExpectNear(const CVect3f& a, const CVect3f& b, double tol = 1e-5) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectSameRotation(const CVect3f& a, const CMatrix3f& m) {
    // Matrices are compared instead of angles because different angle triples can describe the
    // same rotation.
    const CMatrix3f r = PlacementRotation(a);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(r.Get(i, j), m.Get(i, j), 1e-5);
}

CVect3f RotationOf(CGLElement& e) { return CVect3f(e.GetXRotation(), e.GetYRotation(), e.GetZRotation()); }

} // namespace

TEST(Group, InitialValues) {
    CGLGroup g(1, 2, 3, "GROUP_00001", nullptr);
    EXPECT_EQ(g.GetName(), CString("GROUP_00001"));
    EXPECT_EQ(g.GetLayerMask(), 255);
    EXPECT_EQ(g.GetCarrierIndex(), -1);
    EXPECT_FLOAT_EQ(g.GetColor1Red(), 0.1f);
    EXPECT_FLOAT_EQ(g.GetColor1Green(), 0.8f);
    EXPECT_EQ(g.GetLength(), 0.2f);
    EXPECT_TRUE(g.IsGroup());
    EXPECT_EQ(g.GetX(), 1);
}

TEST(Group, AddingAMemberTwiceIsRefused) {
    CGLGroup g(2, 0, 1, "G", nullptr);
    CGLElement e;
    e.SetPosition(5, 1, 1);
    EXPECT_TRUE(g.AcceptLoad(&e));
    // The group's position is subtracted: (5, 1, 1) - (2, 0, 1) = (3, 1, 0).
    EXPECT_EQ(e.GetX(), 3);
    EXPECT_EQ(e.GetY(), 1);
    EXPECT_EQ(e.GetZ(), 0);
    EXPECT_FALSE(g.AcceptLoad(&e));
    EXPECT_EQ(e.GetX(), 3);
    EXPECT_EQ(g.GetMembers().GetCount(), 1);
    EXPECT_FALSE(e.IsGrouped());  // linking is the caller's part
    g.ReleaseMembers();
}

TEST(Group, LayerMaskIsTheUnionAndMixedLayersTheDisagreement) {
    CGLGroup g;
    EXPECT_EQ(g.UpdateLayerMask(), 255);
    EXPECT_EQ(g.GetLayerMask(), 0);

    CGLElement a, b;
    a.SetLayerMask(1);
    b.SetLayerMask(3);
    Group(g, a);
    Group(g, b);
    EXPECT_EQ(g.UpdateLayerMask(), 2);
    EXPECT_EQ(g.GetLayerMask(), 3);

    // Bits outside the mask are set from the bits; bits inside keep each member's own.
    g.ApplyLayerBits(4, 1);
    // With bits 4 and mask 1, a becomes (1 & 1) | 4 = 5 and b (3 & 1) | 4 = 5. So b loses its
    // value 2 and the two agree again.
    EXPECT_EQ(a.GetLayerMask(), 5);
    EXPECT_EQ(b.GetLayerMask(), 5);
    EXPECT_EQ(g.GetMixedLayers(), 0);
    g.ReleaseMembers();
}

TEST(Group, ReleaseGivesMembersTheirWorldPlacement) {
    CGLGroup g(4, 0, 2, "G", nullptr);
    g.SetRotation(0, 90, 0);
    CGLElement m;
    m.SetPosition(5, 0, 2);  // relative (1, 0, 0)
    Group(g, m);
    m.SetRotation(0, 10, 0);
    // The group's 90 degrees about y turn (1, 0, 0) into (0, 0, -1), and adding (4, 0, 2) gives
    // (4, 0, 1). AcceptLoad subtracted the position only and did not undo the rotation, so joining
    // a turned group moves the element in the world.
    ExpectNear(WorldOf(m), CVect3f(4, 0, 1));

    g.ReleaseMembers();
    EXPECT_FALSE(m.IsGrouped());
    EXPECT_EQ(m.GetGroup(), nullptr);
    EXPECT_TRUE(g.IsReleased());
    EXPECT_EQ(m.GetYRotation(), 100);
    ExpectNear(CVect3f(m.GetX(), m.GetY(), m.GetZ()), CVect3f(4, 0, 1));

    // Attaching again makes the positions relative; a release brings them back.
    g.AttachMembers();
    EXPECT_TRUE(m.IsGrouped());
    // Again only the position is taken off, z 1 - 2 = -1. If the group's rotation were undone as
    // well, z would be 0.
    EXPECT_NEAR(m.GetZ(), -1, 1e-6);
    g.ReleaseMembers();
}

TEST(Group, ReleaseComposesTiltedAndNestedGroups) {
    CGLGroup outer(0, 0, 0, "OUTER", nullptr);
    outer.SetRotation(0, 90, 0);
    CGLGroup inner(1, 0, 0, "INNER", nullptr);
    inner.SetRotation(30, 0, 0);
    Group(outer, inner);
    CGLElement m;
    m.SetPosition(1, 1, 0);
    Group(inner, m);
    m.SetRotation(0, 10, 20);
    const CVect3f world = WorldOf(m);
    // The outermost rotation stands on the left because it acts last: the member's own comes
    // first, then the inner group's, then the outer's. Turns about different axes do not add up
    // angle by angle, so the product is needed.
    const CMatrix3f expected = PlacementRotation(CVect3f(0, 90, 0))
                                   .Multiply(PlacementRotation(CVect3f(30, 0, 0)))
                                   .Multiply(PlacementRotation(CVect3f(0, 10, 20)));
    // Only the inner group is released, yet the member receives its world placement and not one
    // relative to the outer group.
    inner.ReleaseMembers();
    ExpectNear(CVect3f(m.GetX(), m.GetY(), m.GetZ()), world);
    ExpectSameRotation(RotationOf(m), expected);

    // A member of a group nested in a turned group, both turned about y only.
    CGLGroup inner2(0, 0, 0, "INNER2", nullptr);
    inner2.SetRotation(0, 30, 0);
    Group(outer, inner2);
    CGLElement n;
    Group(inner2, n);
    n.SetRotation(0, 10, 0);
    inner2.ReleaseMembers();
    EXPECT_NEAR(n.GetYRotation(), 130, 1e-4);
    outer.ReleaseMembers();
}

TEST(Group, DestroyingAnUnreleasedGroupReleasesItsMembers) {
    // Declared outside the block, so the member outlives the group. Inside the block its x is 4 -
    // 3 = 1, and the group's destructor has to turn that back into 4.
    CGLElement m;
    {
        CGLGroup g(3, 0, 0, "G", nullptr);
        m.SetPosition(4, 0, 0);
        Group(g, m);
    }
    EXPECT_FALSE(m.IsGrouped());
    EXPECT_EQ(m.GetX(), 4);
}

TEST(Group, ClosingDocumentDeletesGroupsBeforeTheirMembersSafely) {
    auto doc = std::make_unique<CKorvexDoc>();
    auto* g = new CGLGroup(0, 0, 0, "G", nullptr);
    doc->AddElement(g, TRUE);
    auto* m = new CGLElement;
    doc->AddElement(m, TRUE);
    Group(*g, *m);
    doc.reset();  // the group goes first; its member must not call back into it
}

TEST(Group, DeletedMemberLeavesTheGroup) {
    CGLGroup g;
    auto* m = new CGLElement;
    m->SetLayerMask(2);
    Group(g, *m);
    g.SetActiveMember(m);
    // Deleting a linked member must take it out of the list, clear the active member that points
    // to it and leave the mask at 0, the union over no members.
    delete m;
    EXPECT_TRUE(g.GetMembers().IsEmpty());
    EXPECT_EQ(g.GetActiveMember(), nullptr);
    EXPECT_EQ(g.GetLayerMask(), 0);
}

TEST(Group, SelectionSpreadsToMembersAndActiveMemberGoesUp) {
    CKorvexDoc doc;
    auto* outer = new CGLGroup;
    auto* inner = new CGLGroup;
    auto* m = new CGLElement;
    for (CGLElement* e : {static_cast<CGLElement*>(outer), static_cast<CGLElement*>(inner), m}) doc.AddElement(e, TRUE);
    Group(*outer, *inner);
    Group(*inner, *m);

    // A member picked in the view tells its group.
    m->OnGroupEvent(1, nullptr);
    EXPECT_TRUE(inner->IsSelected());
    EXPECT_TRUE(outer->IsSelected());
    EXPECT_TRUE(m->IsSelected());
    EXPECT_EQ(inner->GetActiveMember(), m);
    EXPECT_EQ(outer->GetActiveMember(), m);
    EXPECT_EQ(inner->GetTopGroup(), outer);

    outer->SetSelected(0);
    EXPECT_FALSE(inner->IsSelected());
    EXPECT_EQ(outer->GetActiveMember(), nullptr);
    EXPECT_FALSE(outer->HasLockedMember());
    m->SetLocked(1);
    EXPECT_TRUE(inner->HasLockedMember());
    m->SetLocked(0);
}

TEST(Group, TransparencyGoesToTheMembers) {
    CGLGroup g;
    CGLGroup inner;
    CGLElement plain;
    Group(g, inner);
    Group(g, plain);
    g.SetTransparency(TRUE, 0.5f);
    EXPECT_EQ(g.GetFlags() & CGLElement::FLAG_TRANSPARENT, 0);
    EXPECT_EQ(g.GetAlpha(), 0.5f);
    EXPECT_NE(plain.GetFlags() & CGLElement::FLAG_TRANSPARENT, 0);

    g.SetTransparency(TRUE, 1.0f);
    EXPECT_EQ(plain.GetFlags() & CGLElement::FLAG_TRANSPARENT, 0);
    EXPECT_EQ(plain.GetAlpha(), 1.0f);
    g.SetTransparency(FALSE, 0.3f);  // switching off changes nothing
    EXPECT_EQ(g.GetAlpha(), 1.0f);
    g.ReleaseMembers();
}

TEST(Group, MoveByMovesTheGroupOnly) {
    CGLGroup g(1, 0, 0, "G", nullptr);
    CGLElement m;
    Group(g, m);
    EXPECT_EQ(g.MoveBy(0, 0, 0), 0);
    EXPECT_EQ(g.MoveBy(2, 0, 1), 0);
    EXPECT_EQ(g.GetX(), 3);
    EXPECT_EQ(m.GetX(), -1);
    // A grouped member refuses to be moved by itself and answers nonzero. Its world x stays 3 - 1
    // = 2; a move by 1 would have made it 3.
    EXPECT_NE(m.MoveBy(1, 0, 0), 0);
    ExpectNear(WorldOf(m), CVect3f(2, 0, 1));
    g.ReleaseMembers();
}

TEST(Group, MovingDeviceEntryIsChecked) {
    CGLGroup g(0, 0, 0, "G", nullptr);
    CGLElement box;
    box.SetDeviceNameEx("BOX", FALSE);
    box.SetPosition(1, 0, 0);
    CTestWorker worker;
    worker.SetDeviceNameEx("WORKER", FALSE);
    worker.SetPosition(3, 0, 2);
    worker.SetYRotation(90);
    Group(g, box);
    Group(g, worker);
    EXPECT_EQ(g.FindMovingDeviceCandidate(), 1);
    EXPECT_EQ(g.GetMovingDeviceName(), CString("WORKER"));

    g.SetUseMovingDevice(1);
    g.SetMovingDeviceName("BOX");
    // BOX is a member but no worker, while NOBODY is no member at all; the two cases have separate
    // codes.
    EXPECT_EQ(g.CheckMovingDeviceEntry(), 12163);
    g.SetMovingDeviceName("NOBODY");
    EXPECT_EQ(g.CheckMovingDeviceEntry(), 12164);

    // The worker becomes the moving device: the group takes its place, members keep theirs.
    const CVect3f boxWorld = WorldOf(box);
    g.SetMovingDeviceName("WORKER");
    // A valid entry does more than pass the check: it moves the group to the worker's position and
    // rotation and rewrites the members' relative placements.
    EXPECT_EQ(g.CheckMovingDeviceEntry(), 0);
    EXPECT_TRUE(g.IsMovingDevice(&worker));
    EXPECT_FALSE(g.IsMovingDevice(&box));
    EXPECT_EQ(g.GetX(), 3);
    EXPECT_EQ(g.GetYRotation(), 90);
    ExpectNear(CVect3f(worker.GetX(), worker.GetY(), worker.GetZ()), CVect3f(0, 0, 0));
    // In the new group frame, at (3, 0, 2) and turned by 90, the box sits at (2, 0, -2). Turned,
    // that is (-2, 0, -2), and adding the group's position gives the old (1, 0, 0). Its rotation
    // becomes -90 to cancel the group's.
    ExpectNear(WorldOf(box), boxWorld);
    EXPECT_TRUE(box.IsGrouped());
    ExpectSameRotation(RotationOf(box), PlacementRotation(CVect3f(0, -90, 0)));

    g.SetUseMovingDevice(0);
    EXPECT_EQ(g.CheckMovingDeviceEntry(), 0);
    EXPECT_EQ(g.GetMovingDeviceName(), CString());
    g.ReleaseMembers();
}

// ---- Record --------------------------------------------------------------------------------------

TEST(GroupRecord, CurrentRecordLayout) {
    CGLGroup g;
    g.SetScaleCenter(1.5f, -2, 0.25f);
    g.SetShowAxes(1);
    g.SetCarrierIndex(4);
    g.SetUseMovingDevice(1);
    // The record is compared byte by byte, because a round trip alone would not notice a writer
    // and a reader changed in the same way.
    CArchive out;
    g.Serialize(out);

    CArchive base;
    g.CGLElement::Serialize(base);
    std::vector<uint8_t> expected = base.GetBuffer();
    auto put = [&](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        expected.insert(expected.end(), b, b + n);
    };
    const int32_t version = 6, axes = 1, index = 4, use = 1;
    const float centre[3] = {1.5f, -2, 0.25f};
    // After the element's part come 30 bytes: the version (4), the null reference (2), the centre
    // (12) and three integers (4 each).
    put(&version, 4);
    expected.push_back(0);  // no active member: the null object reference
    expected.push_back(0);
    put(centre, 12);
    put(&axes, 4);
    put(&index, 4);
    put(&use, 4);
    EXPECT_EQ(out.GetBuffer(), expected);
}

TEST(GroupRecord, FilesWithoutTheVersionHeaderHoldTheElementRecordOnly) {
    CGLGroup g;
    g.SetScaleCenter(1.5f, -2, 0.25f);
    g.SetShowAxes(1);
    g.SetCarrierIndex(4);
    CArchive out;
    // The flag has to be the same for writing and reading, as it decides whether the group's own
    // part is there at all.
    out.m_bVersionHeader = false;
    g.Serialize(out);
    CArchive base;
    base.m_bVersionHeader = false;
    g.CGLElement::Serialize(base);
    EXPECT_EQ(out.GetBuffer(), base.GetBuffer());

    // Read over a changed group: it starts again from its initial values.
    CArchive in(out.GetBuffer());
    in.m_bVersionHeader = false;
    CGLGroup back;
    back.SetScaleCenter(7, 7, 7);
    back.SetShowAxes(1);
    back.SetCarrierIndex(9);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetScaleCenterX(), 0);
    EXPECT_EQ(back.GetShowAxes(), 0);
    EXPECT_EQ(back.GetCarrierIndex(), -1);
    EXPECT_EQ(back.GetLayerMask(), g.GetLayerMask());
}

TEST(GroupRecord, RoundTripAndOlderVersions) {
    CGLGroup g;
    g.SetScaleCenter(1, 2, 3);
    g.SetCarrierIndex(2);
    auto* active = new CGLElement;
    g.SetActiveMember(active);
    CArchive out;
    out.WriteObject(&g);
    delete active;

    CArchive in(out.GetBuffer());
    std::unique_ptr<CGLGroup> back(in.ReadObjectOf<CGLGroup>());
    ASSERT_TRUE(back);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back->GetScaleCenterZ(), 3);
    EXPECT_EQ(back->GetCarrierIndex(), 2);
    ASSERT_NE(back->GetActiveMember(), nullptr);
    // Reading creates a new object for the active member, which the test takes over here. The
    // group's pointer is cleared next, because readActive is destroyed before back.
    std::unique_ptr<CGLElement> readActive(back->GetActiveMember());
    back->SetActiveMember(nullptr);

    // Version 2: the active member, no scale centre (after the element's base record).
    CArchive v2;
    CGLGroup blank;
    blank.CGLElement::Serialize(v2);
    v2 << int32_t(2);
    v2.WriteObject(nullptr);
    v2 << 9.0f;  // what follows is not the group's
    CArchive in2(v2.GetBuffer());
    CGLGroup old;
    old.Serialize(in2);
    EXPECT_EQ(old.GetScaleCenterX(), 0);
    EXPECT_EQ(old.GetActiveMember(), nullptr);
    EXPECT_EQ(old.GetCarrierIndex(), -1);
}

TEST(GroupRecord, VersionThreeAdoptsMembersAfterLoading) {
    CKorvexDoc doc;
    auto* other = new CGLGroup;
    auto* kept = new CGLGroup;
    auto* taken = new CGLGroup;
    auto* a = new CGLElement;
    auto* b = new CGLElement;
    for (CGLElement* e : {static_cast<CGLElement*>(other), static_cast<CGLElement*>(kept),
                          static_cast<CGLElement*>(taken), a, b})
        doc.AddElement(e, TRUE);
    Group(*other, *a);
    kept->AcceptLoad(b);  // listed, not linked yet
    taken->AcceptLoad(a);  // listed, but a belongs to another group

    // The element's base record of a blank group (no links, no loads), then group version 3.
    CArchive v3;
    CGLGroup blank;
    blank.CGLElement::Serialize(v3);
    v3 << int32_t(3);
    v3.WriteObject(nullptr);
    v3 << 0.0f << 0.0f << 0.0f << int32_t(0);
    for (CGLGroup* g : {kept, taken}) {
        // Both groups read the same bytes from the start, so each gets its own archive. The
        // archive also carries the document, since members are linked only after loading, in
        // RunPostLoadFixups.
        CArchive in(v3.GetBuffer());
        in.m_pDocument = &doc;
        g->Serialize(in);
    }
    doc.RunPostLoadFixups();
    EXPECT_EQ(b->GetGroup(), kept);
    EXPECT_TRUE(b->IsGrouped());
    // Removed and deleted (none of its members was its own): four elements are left.
    EXPECT_EQ(doc.GetModelList().GetCount(), 4);
    EXPECT_EQ(a->GetGroup(), other);
    EXPECT_TRUE(doc.GetModelList().Find(kept));
}

// ---- Drawing -------------------------------------------------------------------------------------

namespace {

// A group at (2, 0, -3) turned about y holding a carrier turned in all axes that carries a box.
struct DrawnScene {
    DrawnScene() {
        group.SetRotation(0, 60, 0);
        carrier.SetPosition(2.5f, 0, -2.5f);  // relative (0.5, 0, 0.5)
        carrier.SetDimensions(0.6f, 0.2f, 0.6f);
        carrier.SetColor1(0, 1, 0);
        Group(group, carrier);
        carrier.SetRotation(10, 20, 5);
        load.SetDimensions(0.1f, 0.1f, 0.1f);
        load.SetPosition(0.1f, 0, 0);
        carrier.Put(&load);
    }
    // The body runs before the data members are destroyed, so the carrier is still alive when the
    // group releases it.
    ~DrawnScene() { group.ReleaseMembers(); }
    CGLGroup group{2, 0, -3, "G", nullptr};
    CStackCarrier carrier;
    CStackCarrier load;
};

// A camera looking down the -z axis from (0, 1, 6) with a perspective projection.
void SetUpCamera(CKorvexView& view) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, -1, -6);
    double camera[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, camera);
    view.SetModelViewMatrix(camera);
}

} // namespace

TEST(GroupDrawGL, DrawnAndComputedWorldPositionsAgree) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    DrawnScene s;
    CKorvexView view;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();  // identity camera: the kept matrices are world placements
    s.group.Draw(&view, 0, 1);

    float x, y, z;
    s.load.GetWorldPosition(&x, &y, &z);
    double kept[16];
    // LoadModelMatrix puts the matrix kept from the last Draw into GL. Entries 12 to 14 of a
    // column-major matrix are its translation, here the load's origin in world coordinates.
    ASSERT_EQ(s.load.LoadModelMatrix(), 1);
    glGetDoublev(GL_MODELVIEW_MATRIX, kept);
    EXPECT_NEAR(kept[12], x, 1e-5);
    EXPECT_NEAR(kept[13], y, 1e-5);
    EXPECT_NEAR(kept[14], z, 1e-5);

    // Every point of the load, not only its origin.
    CVect3f p(0.05, 0.1, -0.05);
    s.load.PointToWorld(p);
    EXPECT_NEAR(kept[0] * 0.05 + kept[4] * 0.1 + kept[8] * -0.05 + kept[12], p.x, 1e-5);
    EXPECT_NEAR(kept[2] * 0.05 + kept[6] * 0.1 + kept[10] * -0.05 + kept[14], p.z, 1e-5);

    // The group's frame kept while drawing is the one its placement chain gives.
    float gx, gy, gz;
    // The three results are world coordinates: (1, 0, 0) turned by 60 degrees about y is about
    // (0.5, 0, -0.87), and adding (2, 0, -3) gives about (2.5, 0, -3.87).
    s.group.ProjectToScreen(nullptr, nullptr, 1, 0, 0, &gx, &gy, &gz);
    CVect3f q(1, 0, 0);
    s.group.PointToWorld(q);
    EXPECT_NEAR(gx, q.x, 1e-6);
    EXPECT_NEAR(gz, q.z, 1e-6);

    // Under a camera the kept frame is read as GL builds it.
    SetUpCamera(view);
    s.group.Draw(&view, 0, 1);
    glLoadMatrixd(view.GetModelViewMatrix());
    // The frame is built by hand as camera, move, turn, so a local point is turned first and moved
    // afterwards. With the last two swapped, the group's position would be turned as well.
    glTranslated(2, 0, -3);
    glRotated(60, 0, 1, 0);
    CLocalMatrixCalculator drawn;
    drawn.Capture(view.GetCameraMatrices());
    double dx, dy, dz;
    drawn.LocalToWorld(0.3, 0.2, 0.1, dx, dy, dz);
    s.group.ProjectToScreen(nullptr, nullptr, 0.3f, 0.2f, 0.1f, &gx, &gy, &gz);
    EXPECT_NEAR(gx, dx, 1e-5);
    EXPECT_NEAR(gy, dy, 1e-5);
    EXPECT_NEAR(gz, dz, 1e-5);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GroupDrawGL, SelectedGroupDrawsItsMembersInItsTransform) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    gl->Reset();
    DrawnScene s;
    s.group.SetSelected(1);  // selected alone, without a document: the members are tinted
    CKorvexView view;
    SetUpCamera(view);
    s.group.Draw(&view, 0, 1);

    // The carrier's centre, projected from its world position.
    CVect3f centre(0, 0.1, 0);
    s.carrier.PointToWorld(centre);
    glLoadMatrixd(view.GetModelViewMatrix());
    const auto w = gl->Project(centre.x, centre.y, centre.z);
    const auto px = gl->ReadPixel(int(w[0]), int(w[1]));
    // Green tinted: (0, 1, 0) * 0.55 + 0.36.
    EXPECT_NEAR(px[0], 0.36 * 255, 3);
    EXPECT_NEAR(px[1], 0.91 * 255, 3);
    EXPECT_NEAR(px[2], 0.36 * 255, 3);

    // A member on a layer the document does not show is not drawn.
    gl->Reset();
    CKorvexDoc doc;
    s.group.SetDocument(&doc);
    doc.SetVisibleLayers(2);
    SetUpCamera(view);
    s.group.Draw(&view, 0, 1);
    const auto empty = gl->ReadPixel(int(w[0]), int(w[1]));
    EXPECT_EQ(empty[1], 0);
    // The document is declared after the scene and so is destroyed first; the group must let go of
    // it before that.
    s.group.SetDocument(nullptr);
}
