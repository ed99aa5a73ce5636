#include "devices/conveyors/sorters/GLSorterInputSection.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolCarTrackController.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/SorterSectionCommands.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan2.h"
#include "worker/figures/GLAnimateMan3.h"
#include "worker/figures/GLMan.h"

KX_IMPLEMENT_SERIAL(CGLSorterInputSection, CGLInputSection, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr double kDegToRad = 3.141592653589793 / 180.0;
enum : int { kNoUnit = 0, kLengthUnit = 1 };

// Command 33219: an input section on the current compact sorter piece; a section the piece does
// not take leaves the model again.
const AddDeviceImmediateCommand kAddSorterInput(
    33219,
    [](CKorvexDoc& doc) {
        AddSectionToCurrentSorter<CGLSorterInputSection>(doc, &CGLElement::AddInputSection);
    },
    IsCompactSorterCurrent);
}  // namespace

CGLSorterInputSection::CGLSorterInputSection() { SetSorterInputDefaults(); }

CGLSorterInputSection::CGLSorterInputSection(float x, float y, float z, CString name, int number,
                                             CKorvexDoc* document, CGLElement* parent)
    : CGLInputSection(x, y, z + 0.6f, name, number, document, parent) {
    SetSorterInputDefaults();
}

CGLElement* CGLSorterInputSection::CreateInstance() {
    auto* section = new CGLSorterInputSection;
    NameNewElementInstanceOneOn(section, "CMPTCT_INPUT_SECTION_");
    return section;
}

int CGLSorterInputSection::Init() {
    CGLInputSection::Init();
    SetSorterInputDefaults();
    return 0;
}

void CGLSorterInputSection::SetSorterInputDefaults() {
    ResetSorterSectionBody(0.4f, 0.4f, 0.9f);
    m_nInputMode = m_nSheetMode = kWorkerInput;
    m_fInputAngle = 30.0f;
    m_pInputTarget = nullptr;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLSorterInputSection::Serialize(CArchive& ar) {
    auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument);
    if (doc && !doc->UsesCurrentMessageLayout()) {
        // Older files: the section's own part comes first.
        if (ar.IsStoring()) {
            ar << int32_t(m_nInputMode);
            ar.WriteObject(m_pInputTarget);
            CGLInputSection::Serialize(ar);
            return;
        }
        Init();
        const int mode = ReadRecordInt(ar);
        CGLElement* target = ar.ReadObjectOf<CGLElement>();
        SetDocument(RecordDocument(ar));
        // The input section's short part starts with Init again; what was read stays.
        const float angle = m_fInputAngle;
        CGLInputSection::Serialize(ar);
        m_nInputMode = m_nSheetMode = mode;
        m_pInputTarget = target;
        m_fInputAngle = angle;
        return;
    }
    CGLInputSection::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nSorterInputVersion) << int32_t(m_nInputMode);
        ar.WriteObject(m_pInputTarget);
        ar << m_fInputAngle;
    } else {
        ReadRecordInt(ar);  // the version
        m_nInputMode = m_nSheetMode = ReadRecordInt(ar);
        m_pInputTarget = ar.ReadObjectOf<CGLElement>();
        m_fInputAngle = ReadRecordFloat(ar);
        SetDocument(RecordDocument(ar));
    }
}

void CGLSorterInputSection::BuildParameterList(CPtrList* list) {
    using C = CGLSorterInputSection;
    CGLInputSection::BuildParameterList(list);
    AddIntParameter(list, "InputMode", &C::GetInputMode, &C::SetInputMode);
    AddFloatParameter(list, "InputAngle", &C::GetInputAngle, &C::SetInputAngle);
}

// ---- Loads ---------------------------------------------------------------------------------------

bool CGLSorterInputSection::IsWorker(CGLElement* sender) {
    return DynamicDownCast<CGLMan>(sender) || DynamicDownCast<CGLAnimateMan>(sender) ||
           DynamicDownCast<CGLAnimateMan2>(sender) || DynamicDownCast<CGLAnimateMan3>(sender);
}

float CGLSorterInputSection::RefuseSender(CGLElement* sender) {
    // A device that can never put a load here is told of once in the log, not at every offer.
    if (sender != m_pRefusedSender) {
        m_pRefusedSender = sender;
        if (CKorvexDoc* doc = GetDocument())
            doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_DEVICE_DATA, this,
                                 FormatString(" %s can not put loads here: the %s input takes them from a %s",
                                              sender->GetName().c_str(),
                                              m_nInputMode == kConveyorInput ? "conveyor" : "worker",
                                              m_nInputMode == kConveyorInput ? "conveyor" : "worker"));
    }
    return 0.0f;
}

bool CGLSorterInputSection::IsWorkerPuttingDown(CGLElement* sender) {
    if (auto* man = DynamicDownCast<CGLMan>(sender)) return man->GetManState() == CGLMan::kWaiting;
    if (auto* man = DynamicDownCast<CGLAnimateMan>(sender))
        return man->GetMotionState() == CGLAnimateMan::kHandingOver;
    if (auto* man = DynamicDownCast<CGLAnimateMan2>(sender))
        return man->GetMotionState() == CGLAnimateMan2::kHandingOver;
    if (auto* man = DynamicDownCast<CGLAnimateMan3>(sender))
        return man->GetMotionState() == CGLAnimateMan3::kHandingOver;
    return false;
}

float CGLSorterInputSection::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    m_pInputTarget = nullptr;
    if (!sender || !load) return 0.0f;
    if (m_nInputMode == kConveyorInput) {
        // The conveyor's head load is taken once it has come within its own length of the end.
        if (!IsKindOfClassNamed(sender, "CGLConveyer")) return RefuseSender(sender);
        if (load->GetLength() < sender->GetLoadPosition(load)) return 0.0f;
    } else if (m_nInputMode == kWorkerInput) {
        if (!IsWorker(sender)) return RefuseSender(sender);
        if (!IsWorkerPuttingDown(sender)) return 0.0f;
    } else {
        return 0.0f;
    }
    auto* sorter = DynamicDownCast<CGLCompactSorter>(m_pParent);
    if (!sorter) return 0.0f;
    if (sorter->IsBlocked()) return RefuseLoad(kChainStopped, sender, sorter);
    if (!sorter->HasTrayUpstream()) return RefuseLoad(kNoTray, sender, sorter);
    // From here on a load only waits for an empty tray to come by.
    m_nToldRefusal = 0;
    m_pInputTarget = sorter->FindTrayFor(this, load);
    return m_pInputTarget ? load->GetLength() + 1.0f : 0.0f;
}

float CGLSorterInputSection::RefuseLoad(int reason, CGLElement* sender, CGLCompactSorter* sorter) {
    // Told once while the reason lasts, not at every offer.
    if (reason == m_nToldRefusal) return 0.0f;
    m_nToldRefusal = reason;
    CKorvexDoc* doc = GetDocument();
    if (!doc) return 0.0f;
    CString why;
    if (reason == kChainStopped) {
        CGLCompactSorter* end = sorter->FindOpenEnd();
        why = FormatString("the chain of trays of %s is stopped%s%s", sorter->GetName().c_str(),
                           end ? " at the open end of " : "", end ? end->GetName().c_str() : "");
    } else {
        why = FormatString("no tray passes here (%s and the pieces before it carry no tray)", sorter->GetName().c_str());
    }
    doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_DEVICE_DATA, this,
                         FormatString(" %s can not put loads here: %s", sender->GetName().c_str(), why.c_str()));
    return 0.0f;
}

BOOL CGLSorterInputSection::AcceptLoad(CGLElement* load) {
    if (!load || !m_pInputTarget) return 0;
    // The chosen car may have moved on to the next piece since it was chosen.
    auto* sorter = DynamicDownCast<CGLCompactSorter>(m_pParent);
    if (!sorter || !sorter->GetChildList()->Find(m_pInputTarget)) {
        m_pInputTarget = nullptr;
        return 0;
    }
    // A customer pallet is told its output section (and so its warehouse) as it arrives.
    if (auto* pallet = DynamicDownCast<CPradolPallet>(load))
        if (CPradolCarTrackController* controller = CPradolCarTrackController::FindLinkedTo(this))
            pallet->SetDestinationName(controller->GetOutputSectionFor(pallet));
    return m_pInputTarget->AcceptLoad(load);
}

BOOL CGLSorterInputSection::Reset() {
    const BOOL done = CGLInputSection::Reset();
    m_pRefusedSender = nullptr;
    m_nToldRefusal = 0;
    return done;
}

void CGLSorterInputSection::RemoveReference(CGLElement* element) {
    ForgetInputTarget(element);
    if (element == m_pRefusedSender) m_pRefusedSender = nullptr;
    CGLInputSection::RemoveReference(element);
}

// ---- Properties ----------------------------------------------------------------------------------

int CGLSorterInputSection::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "SorterInputSection Parameters", "SorterInputSection");
    if (!builder) return 1;
    m_nSheetMode = m_nInputMode;
    CParameterSheetBuilder& b = *builder;
    b.ShowDoubleMode();
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension4(11470, "IDS_ANGLE", &m_fInputAngle, kNoUnit, 0);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetForm1(&m_nSheetMode);
    b.AddForm1Item1(0, "IDS_WORKER_INVEST");
    b.AddForm1Item2(0, "IDS_CONVEYER_INVEST");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11459, "IDS_ARROW", &m_bDisplayFlag2);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLSorterInputSection::ApplyProperties() {
    if (m_fInputAngle == 0.0f) m_fInputAngle = 1.0f;
    else if (m_fInputAngle > 360.0f) m_fInputAngle = 360.0f;
    else if (m_fInputAngle < -360.0f) m_fInputAngle = -360.0f;
    if (m_nSheetMode != m_nInputMode) {
        if (m_nSheetMode == kWorkerInput) {
            m_fLength = m_fHeight = m_fWidth = 0.2f;
        } else if (m_nSheetMode == kConveyorInput) {
            m_fLength = 0.8f;
            m_fHeight = m_pParent ? m_pParent->GetHeight() : 0.5f;
            m_fWidth = 0.4f;
        }
    }
    m_nInputMode = m_nSheetMode;
    if (m_nInputMode == kConveyorInput) m_fRotationY = m_fInputAngle;
    m_bModified = 1;
    WakeUp();
    return 1;
}

// ---- Geometry and drawing ------------------------------------------------------------------------

float CGLSorterInputSection::UpdateFeederGeometry() {
    if (m_nInputMode != kConveyorInput) return m_fLength / 2.0f;
    const double a = m_fInputAngle * kDegToRad;
    // Near 0 and +/-180 degrees the sine vanishes: keep it at least 0.0001 in size, with its sign.
    double sine = std::sin(a);
    if (std::fabs(sine) < 0.0001) sine = sine < 0.0 ? -0.0001 : 0.0001;
    m_fLength = float(m_fWidth / sine);
    return float(std::cos(a) * m_fLength / 2.0);
}

void CGLSorterInputSection::UpdateReferencePoints(DrawingView* view) {
    const float s = UpdateFeederGeometry(), H = m_fHeight, W = m_fWidth;
    const float local[3][3] = {{-s, H, 0.0f}, {s, H, 0.0f}, {s / 2.0f, 0.0f, W / 2.0f}};
    m_ReferencePoints.Update(this, view, m_MatrixCalculator, local);
}

void CGLSorterInputSection::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    if (m_nForm == 4 || !m_pParent) return;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if (drawBody) {
        const float s = UpdateFeederGeometry();
        UpdateReferencePoints(view);
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        if (m_nInputMode == kConveyorInput) {
            DrawFeederPlate(s, solid);
        } else {
            // The worker's put-down place stands on the floor below the track.
            glPushMatrix();
            glTranslatef(0.0f, -m_pParent->GetHeight(), 0.0f);
            DrawFloorBox(2.0f * s, m_fHeight, m_fWidth, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();
}

void CGLSorterInputSection::DrawFeederPlate(float s, int solid) {
    // A right triangle (-s, -W/2), (s, W/2), (-s, W/2) of the x-z plane, 0.04 thick.
    const float h = 0.04f, z = m_fWidth / 2.0f;
    const float a0[3] = {-s, 0.0f, -z}, b0[3] = {s, 0.0f, z}, c0[3] = {-s, 0.0f, z};
    const float a1[3] = {-s, h, -z}, b1[3] = {s, h, z}, c1[3] = {-s, h, z};
    const double n = std::sqrt(double(m_fWidth) * m_fWidth + 4.0 * double(s) * s);
    const float slope[3] = {n > 0.0 ? float(m_fWidth / n) : 0.0f, 0.0f, n > 0.0 ? float(-2.0 * s / n) : 0.0f};
    struct Face {
        float normal[3];
        const float* corners[4];
        int count;
    };
    const Face faces[] = {
        {{0.0f, 1.0f, 0.0f}, {a1, c1, b1, nullptr}, 3},                          // top
        {{slope[0], 0.0f, slope[2]}, {a0, a1, b1, b0}, 4},                       // sloped side
        {{0.0f, 0.0f, 1.0f}, {c0, b0, b1, c1}, 4},                               // back
        {{-1.0f, 0.0f, 0.0f}, {a0, c0, c1, a1}, 4},                              // left
        {{0.0f, -1.0f, 0.0f}, {a0, b0, c0, nullptr}, 3},                         // bottom
    };
    for (const Face& f : faces) {
        glBegin(solid ? GL_POLYGON : GL_LINE_LOOP);
        glNormal3fv(f.normal);
        for (int i = 0; i < f.count; ++i) glVertex3fv(f.corners[i]);
        glEnd();
    }
}
