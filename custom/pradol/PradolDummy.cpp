/*
 * Lays a flat box on the floor and turns its four world corners into input for walking routes.
 * AddStreet hands a barrier's corners, street type and access limit to a network passed in by the
 * caller, while DrawOutline registers a barrier that is not on a rack with its floor's planner.
 * Both go through GetWorldCorners, which refreshes m_Frame, the frame that Draw also updates and
 * Serialize stores. The one-way setting is edited in m_nOnewayWork and reaches m_bOneway only
 * through ApplyProperties, so EditProperties has to fill the copy first.
 */
#include "custom/pradol/PradolDummy.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/GLRack.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/motion/RoutePlanner.h"

// Serialize tests this schema: a record of schema 0 or 1 ends after the cube part, one of schema 2
// goes on with the barrier's own fields.
KX_IMPLEMENT_SERIAL(CPradolDummy, CGLCube, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr int kBarrierPopup = 146;
constexpr UINT kBarrierExistsMessage = 11870;
// Degrees to radians as the barrier's move has always turned it (3.141592654 / 180).
constexpr double kDegreesToRadians = 0.017453292522222223;
// Bounds handed out by GetDimensionForKind for kinds 1 and 2.
constexpr float kMinimumSize = 0.05f, kMaximumSize = 100.0f;

const StringTableEntry kBarrierStrings[] = {
    {kBarrierExistsMessage, "IDS_BARRIER_EXISTS", "障碍物已存在。\n您要重做码？"},
};
const StringTableRegistrar kBarrierStringsRegistrar(kBarrierStrings, sizeof(kBarrierStrings) / sizeof(kBarrierStrings[0]));

// Command 33070: a free barrier at the clicked floor point.
const AddDeviceOperation kAddBarrier(33070, [](const AddDevicePlacement& p) -> CGLElement* {
    // Starting values only: length 3, height 0.05, width 2 and a grey. Init, run by the
    // constructor, may replace them from the settings section.
    return new CPradolDummy(p.x, p.y, p.z, p.name, "", p.number, 3.0f, 0.05f, 2.0f, 0.4f, 0.4f, 0.4f, nullptr,
                            p.document);
});

// Command 33728: the aisle barrier of the current rack, fitted beside it; a barrier the rack holds
// already is replaced only when the planner says so.
const AddDeviceImmediateCommand kAddRackBarrier(33728, [](CKorvexDoc& doc) {
    auto* rack = DynamicDownCast<CGLRack>(doc.GetCurrentElement());
    if (!rack) return;
    // The question appears only when the rack reports a linked element, and only Cancel stops the
    // command; for a free rack the first test fails and no box is shown.
    if (rack->HasLinkedElement() && UiMessageBox(kBarrierExistsMessage, MB_OKCANCEL) == IDCANCEL) return;
    CString name;
    const int number = doc.MakeUniqueName(CPradolDummy::kNamePrefix, name);
    auto* barrier =
        new CPradolDummy(0.0f, 0.0f, 0.0f, name, "", number, 1.0f, 0.2f, 0.5f, 0.5f, 1.0f, 0.5f, nullptr, &doc);
    barrier->SetDrawable(0);
    // The barrier and the rack are tied to each other before the document receives the element, so
    // the document never holds a rack barrier without its parent.
    barrier->SetParent(rack);
    rack->SetBarrierElement(barrier);
    doc.AddNewElement(barrier);
    doc.RecordCreation(barrier);
});

}  // namespace

// ---- Life cycle ---------------------------------------------------------------------------------

CPradolDummy::CPradolDummy() {
    // A barrier read from a file takes what the file holds: no settings file.
    m_nBarrierVersion = kRecordVersion;
    // Colour 2 is what Draw uses while access is limited. It is set here as well as in Init
    // because this constructor does not call Init.
    SetColor2(0.5f, 0.0f, 0.5f);
}

CPradolDummy::CPradolDummy(float x, float y, float z, CString name, CString barcode, int number, float length,
                           float height, float width, float red, float green, float blue, CGLElement* carrier,
                           CKorvexDoc* document)
    : CGLCube(x, y, z, std::move(name), std::move(barcode), number, length, height, width, red, green, blue, carrier,
              document) {
    // Inside a constructor the call can only reach this class's Init, so a derived class has to
    // run its own additions itself.
    CPradolDummy::Init();
}

CPradolDummy::~CPradolDummy() = default;

int CPradolDummy::Init() {
    m_nBarrierVersion = kRecordVersion;
    m_bOneway = 0;
    SetColor2(0.5f, 0.0f, 0.5f);
    m_nStreetType = kStreetNormal;
    m_nAccessValue1 = 0;
    m_nAccessValue2 = 0;
    m_nOnewayWork = 0;
    // Comes last so that stored settings win over the values given to the constructor. Colour 2,
    // the street type and the one-way flag are not among the synced keys and keep what was set
    // above.
    LoadDefaultsUnlessCtrl();
    return 0;
}

// One key list serves whichever direction the target stands for, so a key added here needs both a
// getter and a setter.
void CPradolDummy::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CPradolDummy;
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncColor1(t, this);
}

// ---- Record -------------------------------------------------------------------------------------

void CPradolDummy::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CGLCube::Serialize(ar);
        m_nBarrierVersion = kRecordVersion;
        // Fields are written as 32-bit integers, and in this order; the reading branch below must
        // follow the same sequence.
        ar << int32_t(m_nBarrierVersion) << int32_t(m_bOneway);
        m_Frame.Serialize(ar);
        ar << int32_t(m_nStreetType);
        return;
    }
    // The schema is read before the element part: the objects it holds would set it anew.
    const unsigned schema = ar.GetObjectSchema();
    CGLCube::Serialize(ar);
    if (CKorvexDoc* document = RecordDocument(ar)) SetDocument(document);
    // A record without a schema (copied within the program) is one of today's.
    if (schema != ~0u && schema <= 1) return;
    // Each version added one field: 1 the one-way flag, 2 the frame, 3 the street type. A version
    // 2 record therefore reads the flag and the frame and leaves the street type at the
    // constructor's 0.
    int32_t version = 0;
    ar >> version;
    if (version > 0) {
        int32_t oneWay = 0;
        ar >> oneWay;
        m_bOneway = oneWay;
    }
    if (version > 1) m_Frame.Serialize(ar);
    if (version > 2) {
        int32_t type = 0;
        ar >> type;
        m_nStreetType = type;
    }
    // Whatever was read, the object now counts as current, since the next save writes the full
    // layout.
    m_nBarrierVersion = kRecordVersion;
}

// ---- Parameters ---------------------------------------------------------------------------------

void CPradolDummy::BuildParameterList(CPtrList* list) {
    CGLCube::BuildParameterList(list);
    // The parameter works on the editing copy, so a value set here changes the barrier's behaviour
    // only once ApplyProperties runs.
    AddIntParameter(list, "OnewayWork", &CPradolDummy::GetOnewayWork, &CPradolDummy::SetOnewayWork);
}

void CPradolDummy::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Power", "Speed", "BarCode", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
}

void CPradolDummy::GetPosition(float* x, float* y, float* z) { CGLElement::GetPosition(x, y, z); }

int CPradolDummy::EditProperties() {
    // Loads the editing copy from the live flag. On a rack the sheet does not offer this choice,
    // and the copy then simply carries the flag unchanged through ApplyProperties.
    m_nOnewayWork = m_bOneway ? 1 : 0;
    const bool onRack = GetRackParent() != nullptr;
    return OpenElementSheet(this, "Barrier Parameters", "Barrier", [this, onRack](CParameterSheetBuilder& b) {
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        if (onRack) {
            // The four choices stand in the order of StreetType, 0 to 3; keep both lists in step
            // when a type is added.
            b.SetSelect(1, &m_nStreetType, {0, "通路群障碍物类型"},
                        {{0, "通常障碍物"}, {0, "单向通行"}, {0, "单向通行(通路群可逆行)"}, {0, "双向通行"}});
        } else {
            b.SetSelect1(&m_nOnewayWork, 0, "单向通行", 11760, "IDS_DISABLE", 11803, "IDS_ENABLE");
        }
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        if (onRack) b.SetColor2(0, "IDS_ACCESS_LIMIT_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

int CPradolDummy::ApplyProperties() {
    // Only exactly 1 switches one-way on; another number, such as 2 set through the parameter
    // list, switches it off.
    m_bOneway = m_nOnewayWork == 1 ? 1 : 0;
    m_bModified = 1;
    // Makes the next Draw capture the world frame again, even if the barrier is not selected.
    m_bFlag2 = 1;
    return 1;
}

// ---- Menu and street type -------------------------------------------------------------------------

void CPradolDummy::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kBarrierPopup); }

CGLElement* CPradolDummy::GetRackParent() {
    CGLElement* parent = GetParent();
    return DynamicDownCast<CGLRack>(parent) ? parent : nullptr;
}

void CPradolDummy::CycleStreetType() {
    // On a rack the type wraps round, 3 going to 0; elsewhere the flag alternates between 0 and 1
    // and the street type stays as it is.
    if (GetRackParent())
        m_nStreetType = (m_nStreetType + 1) % 4;
    else
        m_bOneway = (m_bOneway + 1) % 2;
    m_bModified = 1;
}

void CPradolDummy::SetAccessLimit(int limited, int value) {
    // Neither value is stored by Serialize, so a barrier read from a file starts unlimited until
    // this is called again.
    m_nAccessValue1 = limited;
    m_nAccessValue2 = value;
}

float CPradolDummy::GetDimensionForKind(int kind, int which) {
    // For these two kinds, which 0 asks for the lower bound and any other number for the upper
    // one.
    if (kind == 1 || kind == 2) return which == 0 ? kMinimumSize : kMaximumSize;
    return CGLCube::GetDimensionForKind(kind, which);
}

void CPradolDummy::HighlightLinkedElements(BOOL on) {
    if (m_pDocument && m_pDocument->IsClosing()) return;
    CGLElement* parent = GetParent();
    // Without a parent nothing happens at all; the base class's highlighting is reached only by a
    // barrier that has one.
    if (!parent) return;
    if (auto* rack = DynamicDownCast<CGLRack>(parent)) {
        CObList racks;
        rack->CollectGroupRacks(racks);
        for (CObject* o : racks) {
            auto* listed = static_cast<CGLElement*>(o);
            listed->SetHighlightColor(on ? (listed == parent ? 4 : 6) : 0);
        }
    }
    CGLElement::HighlightLinkedElements(on);
}

// ---- Moving ---------------------------------------------------------------------------------------

int CPradolDummy::MoveBy(float dx, float dy, float dz) {
    CGLElement* parent = GetParent();
    if (!parent) return CGLElement::MoveBy(dx, dy, dz);
    // Only two levels are added up, the parent's y rotation and the grandparent's; a rotation
    // further up the chain does not count.
    double degrees = double(parent->GetYRotation());
    if (CGLElement* grand = parent->GetParent()) degrees += double(grand->GetYRotation());
    const double angle = degrees * kDegreesToRadians;
    const double c = std::cos(angle), s = std::sin(angle);
    // Turns the step about the y axis and leaves dy alone. With 90 degrees in total, c is 0 and s
    // is 1, so a step of dx 1, dz 0 becomes mx 0, mz 1.
    const float mx = float(double(dx) * c - double(dz) * s);
    const float mz = float(double(dz) * c + double(dx) * s);
    return CGLElement::MoveBy(mx, dy, mz);
}

// ---- Route planning -------------------------------------------------------------------------------

void CPradolDummy::GetWorldCorners(double corners[4][2]) {
    // The frame from the placement chain: what the drawing captures, with or without a view.
    CaptureElementWorldFrame(m_Frame, this);
    // Goes round the base from the origin: along the length, across the width and back. Users of
    // the corners rely on this order, as 0 and 3 form the start edge.
    const double local[4][2] = {{0.0, 0.0}, {GetLength(), 0.0}, {GetLength(), GetWidth()}, {0.0, GetWidth()}};
    for (int i = 0; i < 4; ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        m_Frame.LocalToWorld(local[i][0], 0.0, local[i][1], x, y, z);
        // The height is dropped, because routes are planned in the x and z plane.
        corners[i][0] = x, corners[i][1] = z;
    }
}

void CPradolDummy::AddStreet(RouteObstacle* network) {
    if (!network) return;
    double c[4][2];
    GetWorldCorners(c);
    CGLElement* rack = GetParent();
    // A rack standing in no stock gives its street no stock name.
    const CString stockName = rack && rack->GetParent() ? rack->GetParent()->GetName() : CString();
    // A parent that is not a rack, or no parent, gives an empty group name.
    auto* asRack = DynamicDownCast<CGLRack>(rack);
    const CString group = asRack ? asRack->GetGroupName() : CString();
    // Direction is passed through the street type alone; the one-way flag plays no part in this
    // call.
    network->AddNamedPart(stockName, group, m_nStreetType, m_nAccessValue1, m_nAccessValue2, {c[0][0], c[0][1]},
                          {c[1][0], c[1][1]}, {c[2][0], c[2][1]}, {c[3][0], c[3][1]});
}

void CPradolDummy::DrawOutline(DrawingView* /*view*/) {
    // A rack's barrier leaves here so that it is not also entered as an obstacle of the floor
    // planner.
    if (GetRackParent() || !m_pDocument) return;
    CRoutePlanner* planner = GetFloorPlanner(m_pDocument, GetFloor());
    if (!planner) return;
    double c[4][2];
    GetWorldCorners(c);
    RouteObstacle* obstacle =
        planner->AddObstacle({c[0][0], c[0][1]}, {c[1][0], c[1][1]}, {c[2][0], c[2][1]}, {c[3][0], c[3][1]});
    // Street types 2 and 3 do not make a free barrier one-way; it takes type 1 or the flag. The
    // planner may return no obstacle, hence the first test.
    if (obstacle && (m_nStreetType == kStreetOneWay || m_bOneway)) {
        obstacle->laneFlag = 1;
        obstacle->ComputeLaneAxis();
    }
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CPradolDummy::Draw(DrawingView* view, int showAll, int solid) {
    // The prologue leaves a matrix pushed whether or not the body is to be drawn, so the pop at
    // the end must be reached on every path.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    // A selected barrier may be moving, so its frame is captured at each draw; otherwise only
    // after a change has raised the flag, which is used up here.
    if (IsSelected() || m_bFlag2) {
        m_bFlag2 = 0;
        CaptureElementWorldFrame(m_Frame, this);
    }
    if (drawBody) {
        // The element number becomes the OpenGL selection name, by which a pick finds this
        // barrier.
        glLoadName(GLuint(GetElementNumber()));
        if (m_nAccessValue1)
            SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
        else
            SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        // Follows the normal colour so that a selection colour can replace it.
        ApplySelectionColor();
        DrawCornerBox(GetLength(), GetHeight(), GetWidth(), solid);
    }
    DrawArrows(view, showAll);
    glPopMatrix();
}

void CPradolDummy::DrawArrows(DrawingView* /*view*/, int force) {
    // One-way takes precedence: with the flag set, a street of type 3 still shows the single
    // forward arrow.
    const bool oneWay = m_nStreetType == kStreetOneWay || m_bOneway;
    const bool twoWay = !oneWay && m_nStreetType == kStreetTwoWay;
    const bool reversible = !oneWay && m_nStreetType == kStreetGroupReversible;
    if (!oneWay && !twoWay && !reversible) return;
    const float length = GetLength(), width = GetWidth();
    glColor3f(1.0f, 0.0f, 0.0f);
    glPushMatrix();
    // Moves the origin to the middle of the width and 0.01 above the top face, so the lines do not
    // flicker against it.
    glTranslatef(0.0f, GetHeight() + 0.01f, width / 2.0f);
    glLineWidth(2.0f);
    // Leaving early has to restore the line width and the matrix just as the normal end does.
    if (!m_bDisplayFlag2 && !force) {
        glLineWidth(1.0f);
        glPopMatrix();
        return;
    }
    // With lighting on, the plain red set by glColor3f would normally not be what shows.
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    auto line = [](float x0, float z0, float x1, float z1) {
        glVertex3f(x0, 0.0f, z0);
        glVertex3f(x1, 0.0f, z1);
    };
    auto forward = [&] {
        line(0.0f, 0.0f, length, 0.0f);
        line(length, 0.0f, length - 0.2f, 0.2f);
        line(length, 0.0f, length - 0.2f, -0.2f);
    };
    // Adds a head at x = 0, so together with the forward arrow one shaft points both ways.
    if (twoWay) {
        line(0.2f, 0.2f, 0.0f, 0.0f);
        line(0.2f, -0.2f, 0.0f, 0.0f);
    }
    forward();
    if (reversible) {
        // Two shorter arrows point back, one on each side of the centre line. For length 4 and
        // width 2 they run from x = 3 to x = 1 at z = 0.5 and z = -0.5.
        for (float z0 : {width / 4.0f, -width / 4.0f}) {
            line(length / 4.0f + 0.2f, z0 + 0.2f, length / 4.0f, z0);
            line(length / 4.0f + 0.2f, z0 - 0.2f, length / 4.0f, z0);
            line(length / 4.0f, z0, 3.0f * length / 4.0f, z0);
        }
    }
    glEnd();
    glEnable(GL_LIGHTING);
    glLineWidth(1.0f);
    glPopMatrix();
}
