/*
 * Sets up the older right curve and hands its drawing, record and property sheet to the shared arc
 * code with the Older body style and this class's version number. Init does the common setup for
 * both constructors, and the placing constructor stores its arguments afterwards.
 */
#include "devices/conveyors/turns/GLRightTurnCurveConveyer.h"

#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "fw/Archive.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLRightTurnCurveConveyer, CGLConveyer, VERSIONABLE_SCHEMA | 1)

CGLRightTurnCurveConveyer::CGLRightTurnCurveConveyer() { CGLRightTurnCurveConveyer::Init(); }

CGLRightTurnCurveConveyer::CGLRightTurnCurveConveyer(float x, float y, float z, CString name, int number,
                                                     CKorvexDoc* document) {
    // Init comes first so that the position, name, number and document given here are the last
    // values written.
    CGLRightTurnCurveConveyer::Init();
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
}

CGLElement* CGLRightTurnCurveConveyer::CreateInstance() {
    auto* curve = new CGLRightTurnCurveConveyer;
    // The plain constructor gives the curve its defaults; only the name is added here, and the
    // caller owns the result.
    NameNewElementInstance(curve, "RIGHT_CONVEYER_");
    return curve;
}

// Over the straight conveyor's defaults (its form, arrow and legs stay).
int CGLRightTurnCurveConveyer::Init() {
    WakeUp();
    m_nClassVersion = kCurveVersion;
    SetCurveDefaults();
    return 0;
}

void CGLRightTurnCurveConveyer::Draw(DrawingView* view, int showAll, int solid) {
    DrawArc(view, showAll, solid, BodyStyle::Older, true);
}

void CGLRightTurnCurveConveyer::Serialize(CArchive& ar) { SerializeOlderCurve(ar, m_nClassVersion, kCurveVersion); }

void CGLRightTurnCurveConveyer::BuildParameterList(CPtrList* list) {
    // The conveyor's rows go in before the curve rows, which are split into two calls shared with
    // the newer curve.
    CGLConveyer::BuildParameterList(list);
    AddCurveParameters(list);
    AddCurveFormParameters(list);
}

int CGLRightTurnCurveConveyer::EditProperties() {
    return OpenCurveSheet("Conveyer Parameters", [](CParameterSheetBuilder& b) { b.SetGeneralPage("RightCurve Conveyer", "OK"); });
}
