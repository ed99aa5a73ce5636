#pragma once
// CGLInsertBelt: lets a feeding device put its loads onto a straight conveyor (the belt's target and
// parent) anywhere along its length. The feeder is the belt's previous device; a load it offers goes
// into the target's load list where the feeder's centre line crosses the target's centre line in
// plan view (or at the foot of the perpendicular from a feeder that is a point), when the target
// has room there. The belt has no step and moves nothing; the views do not draw it.
//
// Files: GLInsertBelt.cpp (construction, record, parameters, sheet, menu, drawing, the add
// command), GLInsertBeltGeometry.cpp (plan-view arithmetic, the insertion point, hand-over and the
// points the belt answers).
#include "core/GLElement.h"

class CGLConveyer;

class CGLInsertBelt : public CGLElement {
    KX_DECLARE_SERIAL(CGLInsertBelt)
public:
    static constexpr const char* kNamePrefix = "INSERT_";
    // Pop-up of the element context menus.
    static constexpr int kContextMenuPopup = 46;

    CGLInsertBelt();
    // A belt on the target conveyor (a CGLConveyer or a subclass for the belt to do anything).
    CGLInsertBelt(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* target);
    ~CGLInsertBelt() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    BOOL IsPowerOff() override { return 0; }
    // The target's points with x and z replaced by the insertion point (see ComputeInsertPoint,
    // mode 0); without a target the belt's own position.
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    int Init() override;
    BOOL RemovePreviousDevice(CGLElement* element) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void SetPreviousDevice(CGLElement* element) override;
    CGLElement* CreateInstance() override;
    // The target's name; the belt's own without a target.
    CString GetName() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    // The belt does its work as loads are handed to it; its step has nothing to do and sleeps.
    BOOL UpdateStep(float, BOOL, CGLElement* source) override {
        if (!source) FallAsleep();
        return 0;
    }
    int EditProperties() override;
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
    // The connection display: the feeders of the second named map in colour code 3, the first
    // named map and both link lists in code 4; all of them 0 when switched off.
    void HighlightLinkedElements(BOOL on) override;

    // ---- The belt's own operations ------------------------------------------------------------
    // The target conveyor, or null when the parent is missing or no straight conveyor.
    CGLConveyer* GetTargetConveyor();
    // Where the feeder's line meets the target's in plan view: the target-frame x (distance from
    // its entry point along it) and y, and the world X and Z. False without a feeder or a straight
    // conveyor target, and for lines that do not cross.
    bool ComputeCrossing(CGLElement* feeder, float* localX, float* localY, float* worldX, float* worldZ);
    // 0 when there is no crossing (p and q untouched); else 1, or 2 for a crossing beyond an end
    // with no device connected there. Mode 1: p is the position along the target (clamped to
    // 0..length), q the local y. Mode 0: (p, q) is the plan-view point, the target's entry or exit
    // point beyond its ends.
    int ComputeInsertPoint(CGLElement* feeder, float* p, float* q, int mode);

    // ---- Plan-view arithmetic on x and z ------------------------------------------------------
    // The line a·z + b·x = c.
    struct PlanLine {
        double a = 0.0, b = 0.0, c = 0.0;
    };
    static PlanLine LineThrough(double x1, double z1, double x2, double z2);
    // False for lines that do not cross.
    static bool IntersectLines(const PlanLine& l1, const PlanLine& l2, double* x, double* z);
    // The foot of the perpendicular from (px, pz) onto the line through the two points.
    static void PerpendicularFoot(double px, double pz, double x1, double z1, double x2, double z2, double* x,
                                  double* z);

    // The world points the last drawing of the body computed: entry (−l/2, h, 0), exit (l/2, h, 0)
    // and the entry reference (0, 0, 0) of the belt's frame.
    const float* GetDrawnEntryPoint() const { return m_aSegment0; }
    const float* GetDrawnExitPoint() const { return m_aSegment0 + 3; }
    void GetDrawnReferencePoint(float* x, float* y, float* z) const {
        *x = m_fRefPointX, *y = m_fRefPointY, *z = m_fRefPointZ;
    }

private:
    // Replaces x and z by the mode-0 insertion point; answers ComputeInsertPoint's answer (0 when
    // there is no previous device).
    int ReplaceByInsertPoint(float* x, float* z);
    // Length, width and height from the target.
    void CopyTargetSize();
};
