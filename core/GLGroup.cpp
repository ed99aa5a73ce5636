/*
 * Makes a set of elements move, turn, draw and be selected as one. While attached, the members in
 * m_lstChildren keep positions and angles in the group's own frame; ReleaseMembers turns them back
 * into world terms, or into a carrier's terms, and ReattachMembers and AttachOnCarrier convert
 * them the other way. The destructor releases the members of an open document unless m_bReleased
 * is set. Choosing a moving device runs through a release, a new placement of the group at that
 * member and a new attachment. Selection and the active member travel both down into inner groups
 * and up to outer ones.
 */
#include "core/GLGroup.h"

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/ElementDrawHelpers.h"
#include "core/PlacementMatrix.h"
#include "fw/Archive.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/DrawingView.h"

KX_IMPLEMENT_SERIAL(CGLGroup, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }

CGLGroup* AsGroup(CGLElement* e) { return e && e->IsGroup() ? DynamicDownCast<CGLGroup>(e) : nullptr; }

// The members in list order, copied so that the list may change while they are visited.
std::vector<CGLElement*> MemberSnapshot(CObList& list) {
    std::vector<CGLElement*> members;
    for (CObject* o : list) members.push_back(AsElement(o));
    return members;
}

// A 3D text standing upright (form 1) keeps its own orientation when it changes holder.
bool IsUprightText(CGLElement* e) {
    for (const CRuntimeClass* c = e->GetRuntimeClass(); c; c = c->m_pBaseClass)
        if (std::strcmp(c->m_lpszClassName, "CGL3DText") == 0) return e->GetForm() == 1;
    return false;
}

// Only the member's side changes; the group's list is the caller's task.
void Unlink(CGLElement* e) {
    e->SetGroup(nullptr);
    e->SetGrouped(0);
}

void LinkTo(CGLElement* e, CGLElement* group) {
    e->SetGroup(group);
    e->SetGrouped(1);
}

// The solution of a composed rotation that the element base picks.
void Choose(const double s[6], double& x, double& y, double& z) {
    ChooseRotationSolution(s[0], s[1], s[2], s[3], s[4], s[5], x, y, z);
}

CCameraMatrices IdentityCamera() {
    CCameraMatrices c;
    SetIdentityMatrix4(c.m_dModelview);
    for (int i = 0; i < 9; i += 4) c.m_dInverseRotation[i] = 1.0;
    return c;
}

} // namespace

CGLGroup::CGLGroup() { CGLGroup::Init(); }

CGLGroup::CGLGroup(float x, float y, float z, const CString& name, CKorvexDoc* document) {
    CGLGroup::Init();
    SetPosition(x, y, z);
    m_strName = name;
    SetDocument(document);
    SetDimensions(0.2f, 0.2f, 0.2f);
}

CGLGroup::~CGLGroup() {
    // Released members are on their own already (and may be gone).
    if (!m_bReleased) {
        if (!(m_pDocument && m_pDocument->IsClosing())) {
            ReleaseMembers();
        } else {
            // A closing document deletes in list order: members that outlive the group must not
            // call back into it.
            for (CGLElement* e : MemberSnapshot(m_lstChildren))
                if (e->GetGroup() == this) Unlink(e);
        }
    }
    m_lstChildren.RemoveAll();
}

int CGLGroup::Init() {
    CGLElement::Init();
    m_nGroupVersion = kRecordVersion;
    m_pActiveMember = nullptr;
    m_fScaleCenterX = m_fScaleCenterY = m_fScaleCenterZ = 0.0f;
    m_bShowAxes = 0;
    m_bReleased = 0;
    SetColor1(0.1f, 0.8f, 0.4f);
    m_nCarrierIndex = -1;
    m_strMovingDevice = "";
    m_bUseMovingDevice = 0;
    m_bUseMovingDeviceBefore = 0;
    m_nLayerMask = 255;
    return 0;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLGroup::Serialize(CArchive& ar) {
    auto* document = DynamicDownCast<CKorvexDoc>(ar.m_pDocument);
    const bool current = document ? document->UsesCurrentMessageLayout() != 0 : ar.m_bVersionHeader;
    if (!current) {
        // Files without the version header hold the element's record only: the group starts
        // from its initial values.
        if (ar.IsLoading()) {
            Init();
            SetDocument(document);
        }
        CGLElement::Serialize(ar);
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nGroupVersion = kRecordVersion;
        ar << int32_t(m_nGroupVersion);
        ar.WriteObject(m_pActiveMember);
        ar << m_fScaleCenterX << m_fScaleCenterY << m_fScaleCenterZ;
        ar << int32_t(m_bShowAxes) << int32_t(m_nCarrierIndex) << int32_t(m_bUseMovingDevice);
        return;
    }
    int32_t version = 0;
    // Each test guards fields that records with a lower number do not hold, in the order they are
    // written above. A version 4 record gives the active member, the scale centre and the axes,
    // while the carrier index and the use of a moving device keep the values they had.
    ar >> version;
    if (version >= 2) m_pActiveMember = static_cast<CGLElement*>(ar.ReadObject(RUNTIME_CLASS(CGLElement)));
    if (version >= 3) {
        int32_t axes = 0;
        ar >> m_fScaleCenterX >> m_fScaleCenterY >> m_fScaleCenterZ >> axes;
        m_bShowAxes = axes;
    }
    SetDocument(DynamicDownCast<CKorvexDoc>(ar.m_pDocument));
    // Needs the document, so it follows SetDocument. Only version 3 records are queued.
    if (version == 3 && m_pDocument) m_pDocument->AddPostLoadFixup(this);
    if (version >= 5) {
        int32_t index = 0;
        ar >> index;
        m_nCarrierIndex = index;
    }
    if (version >= 6) {
        int32_t use = 0;
        ar >> use;
        m_bUseMovingDevice = use;
    }
    UpdateLayerMask();
}

void CGLGroup::OnModelLoaded() { AdoptMembers(); }

// Makes list and back pointers agree after loading: a member without a group is linked to this
// one, a member that names another group is struck from this list. Positions are not touched. An
// inner group left empty asks the document to remove it, which is why the loop runs over a copy
// and looks each member up again.
void CGLGroup::AdoptMembers() {
    for (CGLElement* e : MemberSnapshot(m_lstChildren)) {
        if (!m_lstChildren.Find(e)) continue;  // gone while an inner group was adopted
        if (!e->GetGroup()) {
            LinkTo(e, this);
        } else if (e->GetGroup() != this) {
            m_lstChildren.RemoveValue(e);
            continue;
        }
        if (CGLGroup* inner = AsGroup(e)) inner->AdoptMembers();
    }
    // The document deletes this group here; nothing may touch it afterwards.
    if (m_lstChildren.IsEmpty() && m_pDocument) m_pDocument->RemoveElement(this, 1);
}

// ---- Selection -----------------------------------------------------------------------------------

int CGLGroup::OnGroupEvent(int selected, CGLElement* member) {
    if (selected && m_pDocument) m_pDocument->SelectElement(this);
    SetSelected(selected);
    if (IsGrouped() && GetGroup()) GetGroup()->OnGroupEvent(selected, nullptr);
    if (member) SetActiveMemberUp(selected ? member : nullptr);
    return 1;
}

int CGLGroup::SetSelected(int state) {
    for (CGLElement* e : MemberSnapshot(m_lstChildren)) {
        if (!state)
            e->SetSelected(0);
        else if (m_pDocument)
            m_pDocument->SelectElement(e);
        else
            e->SetSelected(1);
    }
    if (!state) m_pActiveMember = nullptr;
    return CGLElement::SetSelected(state);
}

// Hands the member to the inner groups, then to the outer group, whose pass downwards comes back
// to this one. The test for an equal pointer ends that return.
void CGLGroup::SetActiveMemberUp(CGLElement* member) {
    if (member == m_pActiveMember) return;
    SetActiveMember(member);
    if (IsGrouped())
        if (CGLGroup* outer = AsGroup(GetGroup())) outer->SetActiveMemberUp(member);
}

void CGLGroup::SetActiveMember(CGLElement* member) {
    if (member == m_pActiveMember) return;
    m_pActiveMember = member;
    for (CObject* o : m_lstChildren)
        if (CGLGroup* inner = AsGroup(AsElement(o))) inner->SetActiveMember(member);
}

CGLGroup* CGLGroup::GetTopGroup() {
    CGLGroup* top = this;
    // The limit of 1000 steps and the test for this keep a chain of groups that loops from running
    // forever.
    for (int guard = 0; top->IsGrouped() && guard < 1000; ++guard) {
        CGLGroup* outer = AsGroup(top->GetGroup());
        if (!outer || outer == this) break;
        top = outer;
    }
    return top;
}

// ---- Members -------------------------------------------------------------------------------------

BOOL CGLGroup::AcceptLoad(CGLElement* element) {
    if (!element || m_lstChildren.Find(element)) return 0;
    // Subtracts the group's position only and leaves rotation aside: with the group at x 10, an
    // element at 12 is stored at 2. The caller sets the group link.
    element->SetPosition(element->GetX() - m_fPositionX, element->GetY() - m_fPositionY,
                         element->GetZ() - m_fPositionZ);
    m_lstChildren.AddTail(element);
    return 1;
}

void CGLGroup::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    while (m_lstChildren.RemoveValue(element)) {}
    if (m_pActiveMember == element) m_pActiveMember = nullptr;
    UpdateLayerMask();
}

BOOL CGLGroup::HasLockedMember() {
    for (CObject* o : m_lstChildren)
        if (AsElement(o)->IsLocked()) return TRUE;
    return FALSE;
}

// The moving device is by convention the head of the list, where SetMovingDevice puts it.
BOOL CGLGroup::IsMovingDevice(CGLElement* element) {
    return m_bUseMovingDevice && !m_lstChildren.IsEmpty() && m_lstChildren.GetHead() == element;
}

// ---- Layers and transparency ---------------------------------------------------------------------

int CGLGroup::UpdateLayerMask() {
    if (m_lstChildren.IsEmpty()) {
        m_nLayerMask = 0;
        m_nMixedLayers = 255;
        return m_nMixedLayers;
    }
    int any = 0, all = ~0;
    for (CObject* o : m_lstChildren) {
        CGLElement* e = AsElement(o);
        if (CGLGroup* inner = AsGroup(e)) inner->UpdateLayerMask();
        any |= e->GetLayerMask();
        all &= e->GetLayerMask();
    }
    m_nLayerMask = any;
    // Leaves the bits on which members differ. Masks 3 and 1 give any 3 and all 1, so 2 is mixed.
    m_nMixedLayers = any ^ all;
    return m_nMixedLayers;
}

// The mask marks the bits a member keeps, and bits supplies the rest: bits 6 and mask 1 on a
// member with 3 give 6 | 1 = 7. Inner groups pass the call on, since their own mask follows from
// their members.
void CGLGroup::ApplyLayerBits(int bits, int mask) {
    for (CObject* o : m_lstChildren) {
        CGLElement* e = AsElement(o);
        if (CGLGroup* inner = AsGroup(e))
            inner->ApplyLayerBits(bits, mask);
        else
            e->SetLayerMask((bits & ~mask) | (mask & e->GetLayerMask()));
    }
    UpdateLayerMask();
}

void CGLGroup::SetTransparency(BOOL on, float alpha) {
    if (!on) return;
    SetAlpha(alpha);
    for (CObject* o : m_lstChildren) {
        CGLElement* e = AsElement(o);
        // Alpha 1 switches the transparency of plain members off. An inner group still gets on,
        // because it ignores a call with off and would leave its members as they were.
        if (e->IsGroup() || alpha != 1.0f)
            e->SetTransparency(on, alpha);
        else
            e->SetTransparency(0, 1.0f);
    }
    m_nFlags &= ~FLAG_TRANSPARENT;
}

// ---- Placement -----------------------------------------------------------------------------------

int CGLGroup::MoveBy(float dx, float dy, float dz) {
    if (dx == 0.0f && dy == 0.0f && dz == 0.0f) return 0;
    // Here the offset can be added to the stored position as it is. On a carrier the stored
    // position is in the carrier's terms, which may be turned against the world, so the move goes
    // through world coordinates.
    if (IsDrawable() || !GetParent()) {
        m_fPositionX += dx;
        m_fPositionY += dy;
        m_fPositionZ += dz;
        return 0;
    }
    // On a carrier: the moved world position in the carrier's terms at the group's place on it.
    float x, y, z;
    GetWorldPosition(&x, &y, &z);
    CVect3f p(x + dx, y + dy, z + dz);
    GetParent()->WorldPointToLocal2(p, m_nCarrierIndex);
    SetPosition(float(p.x), float(p.y), float(p.z));
    return 0;
}

// Converts by subtraction alone, so it fits a group without rotation; ReattachMembers handles a
// turned one. Members must not yet be in the group's terms on entry, as a second call in a row
// would subtract the position twice.
void CGLGroup::AttachMembers() {
    for (POSITION pos = m_lstChildren.GetTailPosition(); pos;) {
        CGLElement* e = AsElement(m_lstChildren.GetPrev(pos));
        LinkTo(e, this);
        e->SetPosition(e->GetX() - m_fPositionX, e->GetY() - m_fPositionY, e->GetZ() - m_fPositionZ);
    }
    m_bReleased = 0;
}

// Converts and unlinks the members but leaves them in m_lstChildren, so that SetMovingDevice can
// attach the same members again.
void CGLGroup::ReleaseMembers() {
    for (CGLElement* e : [this] {
             std::vector<CGLElement*> m = MemberSnapshot(m_lstChildren);
             return std::vector<CGLElement*>(m.rbegin(), m.rend());
         }()) {
        const bool carried = e->GetParent() && !e->IsDrawable();
        int index = 0;
        if (carried) e->GetParent()->FindInElementList(e, &index);

        CVect3f p(e->GetX(), e->GetY(), e->GetZ());
        PointToWorld(p);
        if (carried) e->GetParent()->WorldPointToLocal2(p, index);
        e->SetPosition(float(p.x), float(p.y), float(p.z));

        if (IsUprightText(e)) {
            Unlink(e);
            continue;
        }
        // A turn about y alone of a top-level group adds to the member's y angle. (A nested group
        // composes the whole chain below, so the angles agree with the world position.)
        if (IsDrawable() && !IsGrouped() && m_fRotationX == 0.0f && m_fRotationZ == 0.0f &&
            e->GetXRotation() == 0.0f && e->GetZRotation() == 0.0f) {
            Unlink(e);  // RotateBy refuses grouped elements
            // A group at 30 degrees and a member at 45 give 75.
            e->RotateBy(0.0f, m_fRotationY, 0.0f);
            continue;
        }
        // The general case composes the full rotation into world terms and, for a carried member,
        // from there into the carrier's terms. Each conversion yields six values, from which
        // Choose picks three angles.
        double s[6], x, y, z;
        LocalToWorldRotation(e->GetXRotation(), e->GetYRotation(), e->GetZRotation(), &s[0], &s[1],
                             &s[2], &s[3], &s[4], &s[5]);
        Choose(s, x, y, z);
        if (carried) {
            e->GetParent()->WorldToLocalRotation(x, y, z, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]);
            Choose(s, x, y, z);
        }
        e->SetRotation(float(x), float(y), float(z));
        Unlink(e);
    }
    m_strMovingDevice = "";
    m_bReleased = 1;
}

void CGLGroup::SetRotationRelativeToGroup(CGLElement* member, double ax, double ay, double az) {
    double s[6], x, y, z;
    WorldToLocalRotation(ax, ay, az, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]);
    Choose(s, x, y, z);
    member->SetRotation(float(x), float(y), float(z));
}

// ---- Moving device -------------------------------------------------------------------------------

int CGLGroup::FindMovingDeviceCandidate() {
    // Takes the first worker in list order. A group that is not drawable, or holds no worker, ends
    // with an empty name and 0.
    if (IsDrawable()) {
        for (CObject* o : m_lstChildren) {
            CGLElement* e = AsElement(o);
            if (e->IsWorker()) {
                m_strMovingDevice = e->GetName();
                return 1;
            }
        }
    }
    m_strMovingDevice = "";
    return 0;
}

// More than a check: a name that fits a worker can make SetMovingDevice rearrange the group. The
// answer is 0 when there is nothing to report, 12163 when the named member is no worker and 12164
// when no member has the name.
int CGLGroup::CheckMovingDeviceEntry() {
    if (!m_bUseMovingDevice) {
        m_strMovingDevice = "";
        return 0;
    }
    if (m_bUseMovingDeviceBefore && !m_lstChildren.IsEmpty() &&
        AsElement(m_lstChildren.GetHead())->GetName() == m_strMovingDevice)
        return 0;
    for (CObject* o : m_lstChildren) {
        CGLElement* e = AsElement(o);
        if (e->GetName() != m_strMovingDevice) continue;
        if (!e->IsWorker()) return 12163;
        SetMovingDevice(e);
        return 0;
    }
    return 12164;
}

void CGLGroup::SetMovingDevice(CGLElement* member) {
    // ReleaseMembers empties m_strMovingDevice, so the name is put back after it.
    const CString name = m_strMovingDevice;
    ReleaseMembers();
    m_strMovingDevice = name;
    m_lstChildren.RemoveValue(member);
    m_lstChildren.AddHead(member);
    SetPosition(member->GetX(), member->GetY(), member->GetZ());
    SetRotation(member->GetXRotation(), member->GetYRotation(), member->GetZRotation());
    if (IsDrawable()) {
        ReattachMembers();
        return;
    }
    CObList own{10}, carried{10};
    for (CObject* o : m_lstChildren) (AsElement(o)->IsDrawable() ? own : carried).AddTail(o);
    AttachOnCarrier(m_nCarrierIndex, &own, &carried);
}

// The reverse of ReleaseMembers for a group whose new position and rotation are already set, since
// the conversions use them. Upright texts keep their angles here as well.
void CGLGroup::ReattachMembers() {
    for (POSITION pos = m_lstChildren.GetTailPosition(); pos;) {
        CGLElement* e = AsElement(m_lstChildren.GetPrev(pos));
        LinkTo(e, this);
        CVect3f p(e->GetX(), e->GetY(), e->GetZ());
        WorldPointToLocal(p);
        e->SetPosition(float(p.x), float(p.y), float(p.z));
        if (!IsUprightText(e))
            SetRotationRelativeToGroup(e, e->GetXRotation(), e->GetYRotation(), e->GetZRotation());
    }
    m_bReleased = 0;
}

void CGLGroup::ClearMovingDevice() {
    m_bUseMovingDevice = 0;
    m_strMovingDevice = "";
}

void CGLGroup::AttachOnCarrier(int carrierIndex, CObList* first, CObList* second) {
    CGLElement* carrier = GetParent();
    if (!carrier) return;
    for (CGLElement* e : MemberSnapshot(m_lstChildren)) {
        if (CGLGroup* inner = AsGroup(e)) inner->ClearMovingDevice();
        CVect3f p(e->GetX(), e->GetY(), e->GetZ());
        WorldPointToLocal(p);
        e->SetPosition(float(p.x), float(p.y), float(p.z));
        if (e->IsDrawable()) {
            SetRotationRelativeToGroup(e, e->GetXRotation(), e->GetYRotation(), e->GetZRotation());
        } else {
            // Zero angles in the group's frame, taken to world terms and back: the member ends up
            // aligned with the group and its former angles are dropped.
            double s[6], x, y, z;
            LocalToWorldRotation(0.0, 0.0, 0.0, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]);
            Choose(s, x, y, z);
            SetRotationRelativeToGroup(e, x, y, z);
        }
    }
    // The carrier gives up the elements at the group's place; the group holds them instead.
    auto adopt = [this](CObList* list) {
        if (!list) return;
        for (CObject* o : *list) {
            CGLElement* e = AsElement(o);
            LinkTo(e, this);
            // Members already listed were converted in the loop above; only newcomers get their
            // position from AcceptLoad.
            if (!m_lstChildren.Find(e)) AcceptLoad(e);
            e->SetDrawable(0);
        }
    };
    m_nCarrierIndex = carrierIndex;
    carrier->RemoveStockObjects(first);
    adopt(first);
    carrier->RemoveStockObjects(second);
    adopt(second);
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLGroup::ProjectToScreen(const double*, const double*, float x, float y, float z, float* sx,
                               float* sy, float* sz) {
    // Uses the frame kept by the last Draw, not the two matrices passed in, so the answer is only
    // as current as that drawing run.
    m_localMatrix.LocalToWorldF(x, y, z, *sx, *sy, *sz);
}

void CGLGroup::Draw(DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    // OpenGL multiplies each turn from the right, so a point is turned about z first, then y, then
    // x.
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();

    // The group's frame from its placement chain, so a drawn run and a headless run agree.
    CaptureElementMatrix(m_localMatrix, this, view ? view->GetCameraMatrices() : IdentityCamera());

    // Scales about the centre rather than the origin: with centre 2 and scale 3, a point at x 3
    // lands at 2 + 3 * (3 - 2) = 5.
    glTranslatef(m_fScaleCenterX, m_fScaleCenterY, m_fScaleCenterZ);
    glScalef(GetScaleX(), GetScaleY(), GetScaleZ());
    // Only a group outside any other shows its axes; they are drawn before the shift back, with
    // the origin still at the scale centre.
    if (m_bShowAxes && !IsGrouped()) DrawElementAxes(this, view, solid);
    glTranslatef(-m_fScaleCenterX, -m_fScaleCenterY, -m_fScaleCenterZ);

    const int layers = m_pDocument ? m_pDocument->GetVisibleLayers() : 255;
    for (CObject* o : m_lstChildren) {
        CGLElement* e = AsElement(o);
        // showAll overrides visibility but not the layer test.
        if ((e->GetLayerMask() & layers) && (e->IsVisible() || showAll)) e->Draw(view, showAll, solid);
    }
    glPopMatrix();
}
