/*
 * Sets the defaults of the left curve and connects it to the drawing, record, rows and sheet that
 * CArcConveyer holds. Init and loading both set the entry space to the whole belt length, each
 * only after that length is known.
 */
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"

#include "core/ParameterList.h"
#include "fw/Archive.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLLeftTurnCurveConveyer, CGLConveyer, 1)

CGLLeftTurnCurveConveyer::CGLLeftTurnCurveConveyer() { CGLLeftTurnCurveConveyer::Init(); }

int CGLLeftTurnCurveConveyer::Init() {
    WakeUp();
    m_fAngle = 90.0f;
    m_fRadius = 2.0f;
    m_fClimb = 0.0f;
    m_nCurveVersion = kCurveVersion;
    m_fWidth = 0.4f;
    m_fHeight = 0.7f;
    m_fSpeed = 0.8f;
    m_bLegs = 1;
    SetColor1(0.8f, 0.6f, 0.3f);
    SetColor2(0.4f, 0.4f, 0.9f);
    // Needs the angle and radius set above: 2.0 times pi / 2 gives a length of about 3.14, which
    // the entry space then takes.
    RederiveLength();
    m_fEntrySpace = m_fLength;
    return 0;
}

void CGLLeftTurnCurveConveyer::Draw(DrawingView* view, int showAll, int solid) {
    // With false, DrawArc leaves the loads to their own flag instead of tying them to the pass
    // that draws the body.
    DrawArc(view, showAll, solid, BodyStyle::Older, false);
}

void CGLLeftTurnCurveConveyer::Serialize(CArchive& ar) {
    SerializeOlderCurve(ar, m_nCurveVersion, kCurveVersion);
    if (ar.IsLoading()) m_fEntrySpace = m_fLength;
}

// ---- Parameter list and sheet ---------------------------------------------------------------------

void CGLLeftTurnCurveConveyer::BuildParameterList(CPtrList* list) {
    CGLConveyer::BuildParameterList(list);
    AddCurveParameters(list);
    AddIntParameter(list, "ConveyerForm", &CGLConveyer::GetAuxFlag, &CGLConveyer::SetAuxFlag);
    AddSpeedParameter(list, "ConveyerSpeed", &CGLElement::GetCurrentSpeed, &CGLElement::ChangeSpeed);
    AddBoolParameter(list, "InputRotation", &CGLConveyer::GetInputRotation, &CGLConveyer::SetInputRotation);
    AddBoolParameter(list, "Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "LogChildElementCount", &CGLConveyer::GetBoxCountLogFlag, &CGLConveyer::SetBoxCountLogFlag);
}

int CGLLeftTurnCurveConveyer::EditProperties() {
    // The lambda must stay without captures, because OpenCurveSheet takes a plain function
    // pointer.
    return OpenCurveSheet("Conveyer Parameters", [](CParameterSheetBuilder& b) { b.SetGeneralPage("LeftCurve Conveyer", "OK"); });
}
