// The chute sorting controller's element operations: defaults, record, parameters, sheet,
// drawing, the links it resolves and forgets.
#include "devices/conveyors/sorters/GLShootShiwake.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/GLBmfGraphicDevice.h"
#include "core/Message.h"
#include "core/NamedElementMapRecord.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolMan.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/stations/GLCageStation.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLShootShiwake, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr UINT kStrPhasePerBatch = 12211;
// The id is shared with the row in EditProperties, which finds its text by it.
const StringTableEntry kShiwakeStrings[] = {{kStrPhasePerBatch, "IDS_PHASE_PER_BATCH", "每批次的阶段数"}};
const StringTableRegistrar kRegisterShiwakeStrings(kShiwakeStrings, sizeof(kShiwakeStrings) / sizeof(kShiwakeStrings[0]));
}  // namespace

CGLShootShiwake::CGLShootShiwake() { CGLShootShiwake::Init(); }

// Deletes the messages still pending, which this object owns. A cage is released only if its
// controller is still this one, so a cage that another controller has taken over keeps its link.
CGLShootShiwake::~CGLShootShiwake() {
    while (!m_listPending.IsEmpty()) delete static_cast<CMessage*>(m_listPending.RemoveHead());
    // The cage stations it owns are told that it is gone (a closing document deletes them all).
    if (!m_pDocument || !m_pDocument->IsClosing())
        for (CGLCageStation* cage : LinkedCages(0))
            if (cage->GetController() == this) cage->SetController(nullptr);
}

// Resets the run's counters, batches and clocks. The chute numbers, stage style, phases per batch
// and preparation cage count are not touched, so these settings keep their values.
int CGLShootShiwake::Init() {
    // The element's own defaults come from its constructor.
    SetDimensions(0.4f, 0.4f, 0.2f);
    SetColor1(0.6f, 0.8f, 0.2f);
    SetRotation(0.0f, 0.0f, 0.0f);
    m_strCurrentBatch.Empty();
    m_strLastPlannedBatch = CString("0");
    m_nPlanTarget = m_bPlanPending = m_nPhaseCounter = m_nMoveSerial = 0;
    m_nCagesLeft = m_nSortCageCount = m_nKvtRemaining = m_nKvtPending = m_bKvtDone = 0;
    m_fBoardClock = 0.0f;
    m_fBoardHoldTime = 30.0f;
    m_fSinceCount = 0.0f;
    return 1;
}

// ---- Record -------------------------------------------------------------------------------------

void CGLShootShiwake::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kRecordVersion) << int32_t(m_nShootNo);
        // The link map sits between the chute number and the stage style, and reading has to
        // follow the same sequence.
        WriteNamedElementMap(ar, m_mapNamed2);
        ar << int32_t(m_nStageStyle) << int32_t(m_nKvtShootNo1) << int32_t(m_nKvtShootNo2) << int32_t(m_nPhasePerBatch)
           << int32_t(m_nPrepCageCount);
        return;
    }
    // Set first, so that the document is in place when the link map is read for this element.
    SetDocument(DynamicDownCast<CKorvexDoc>(ar.m_pDocument));
    int32_t version = 0, shootNo = 0;
    ar >> version >> shootNo;
    m_nShootNo = shootNo;
    ReadNamedElementMap(ar, this);
    int32_t value = 0;
    // Version 1 ends with the link map, version 2 adds the stage style, version 3 the two KVT
    // numbers and version 4 the phases per batch and the preparation cage count. Fields missing
    // from an older record keep their present values.
    if (version > 1) {
        ar >> value;
        m_nStageStyle = value;
    }
    if (version > 2) {
        ar >> value;
        m_nKvtShootNo1 = value;
        ar >> value;
        m_nKvtShootNo2 = value;
    }
    if (version > 3) {
        ar >> value;
        m_nPhasePerBatch = value;
        ar >> value;
        m_nPrepCageCount = value;
    }
}

// ---- Parameters and sheet -----------------------------------------------------------------------

void CGLShootShiwake::BuildParameterList(CPtrList* list) {
    // Starts from CPradolController's list, whereas Serialize and ApplyProperties go straight to
    // CGLElement.
    CPradolController::BuildParameterList(list);
    AddIntParameter(list, "StageStyle", &CGLShootShiwake::GetStageStyle, &CGLShootShiwake::SetStageStyle);
    AddSpeedParameter(list, "Speed", &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    AddBoolParameter(list, "Visible", &CGLElement::IsVisible2, &CGLElement::SetVisible);
}

int CGLShootShiwake::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "Chute Shiwake", "Chute Shiwake", [this](CParameterSheetBuilder& b) {
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        // ResolveLinks reads this choice when it sorts conveyors into roles, so a change affects
        // those links when it next runs.
        b.SetSelect1(&m_nStageStyle, 0, "Stage Style", 0, "For Shooter", 0, "For KVT");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter1(0, "Shoot No", &m_nShootNo);
        b.SetParameter2(0, "Shoot No(KVT1)", &m_nKvtShootNo1);
        b.SetParameter3(0, "Shoot No(KVT2)", &m_nKvtShootNo2);
        b.SetParameter4(kStrPhasePerBatch, "IDS_PHASE_PER_BATCH", &m_nPhasePerBatch);
    });
}

int CGLShootShiwake::ApplyProperties() {
    WakeUp();
    return CGLElement::ApplyProperties();
}

// ---- Drawing ------------------------------------------------------------------------------------

void CGLShootShiwake::Draw(DrawingView* view, int showAll, int solid) {
    // The matrix is pushed whatever the answer, which is why the pop stands outside the condition.
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
        // The second box stands on the first at half its size, so the drawing is one and a half
        // times m_fHeight tall: 0.6 for a height of 0.4.
        glTranslatef(0.0f, m_fHeight, 0.0f);
        DrawFloorBox(m_fLength / 2.0f, m_fHeight / 2.0f, m_fWidth / 2.0f, solid);
    }
    glPopMatrix();
}

// ---- Links --------------------------------------------------------------------------------------

std::vector<CGLCageStation*> CGLShootShiwake::LinkedCages(int type) {
    std::vector<CGLCageStation*> cages;
    CString name;
    void* value = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, value);
        auto* cage = DynamicDownCast<CGLCageStation>(static_cast<CGLElement*>(value));
        if (cage && (type == 0 || cage->GetStationType() == type)) cages.push_back(cage);
    }
    return cages;
}

int CGLShootShiwake::ResolveLinks() {
    WakeUp();
    // Cleared first so that a role whose device is no longer linked ends up null. If two linked
    // devices fit one role, the one met last in the map is kept. The KVT conveyor and the master
    // are not resolved here.
    m_pWorker = m_pFeedConveyer = m_pCageConveyer = m_pBoard = nullptr;
    m_fBoardClock = 0.0f;
    m_fBoardHoldTime = 30.0f;
    m_fSinceCount = 30.0f;
    CString name;
    void* value = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, value);
        auto* element = static_cast<CGLElement*>(value);
        if (!element) continue;
        if (DynamicDownCast<CPradolMan>(element)) {
            m_pWorker = element;
        } else if (DynamicDownCast<CGLConveyer>(element)) {
            // In the KVT style every linked conveyor is a feed conveyor. Otherwise a conveyor that
            // leads to another conveyor is the feed, and one with no next device or a different
            // kind is the cage conveyor. The conveyors must therefore be joined to each other
            // before this runs.
            if (m_nStageStyle == kForKvt || DynamicDownCast<CGLConveyer>(element->GetNextDevice()))
                m_pFeedConveyer = element;
            else m_pCageConveyer = element;
        } else if (auto* cage = DynamicDownCast<CGLCageStation>(element)) {
            // Sets the link back from the cage, which the destructor undoes.
            cage->SetController(this);
        } else if (DynamicDownCast<CGLBmfGraphicDevice>(element)) {
            m_pBoard = element;
            element->SetVisible(0);
        }
    }
    return 1;
}

bool CGLShootShiwake::ForgetDevice(CGLElement* element) {
    // Without this test a null argument would match each empty link below and be reported as held.
    if (!element) return false;
    // Removes the named links; the direct pointers are checked as well, without an early return,
    // because one device can be held in both ways.
    bool held = RemoveLinksTo(element) != 0;
    // Generic because the links have different pointer types; both sides are compared as
    // CGLElement pointers.
    auto forget = [&](auto*& link) {
        if (static_cast<CGLElement*>(link) != element) return;
        link = nullptr;
        held = true;
    };
    for (CGLElement** link : {&m_pWorker, &m_pFeedConveyer, &m_pCageConveyer, &m_pBoard}) forget(*link);
    forget(m_pKvtConveyer);
    forget(m_pMaster);
    return held;
}
