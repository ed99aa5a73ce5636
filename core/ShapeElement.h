#pragma once
// What the plain solids of a layout share (the prism and pyramid families, the sphere, the
// textured box): no part in the run, a kept world position that the position queries answer,
// one drawing order (placement, prologue, picking name, scale, axes in colour 2, body in colour 1)
// and per-device defaults in the settings file under the class's section.
#include <initializer_list>

#include "core/GLElement.h"

struct ProfileTarget;

class CShapeElement : public CGLElement {
public:
    CShapeElement() = default;
    ~CShapeElement() override;

    // The three position queries answer the world position of the origin (kept up to date from the
    // frame chain, so a run without a view answers what a drawn one does).
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void SyncDefaultParameters(int write) override;

    // Keeps the world position of the element's origin (its frame chain, as drawn).
    virtual void UpdateWorldPosition(DrawingView* view);

    // ---- Per-device defaults: "%-f" texts, written and read key by key ----------------------------
    virtual float ParseDefaultValue(CString text);
    virtual CString FormatDefaultValue(float value);
    virtual void WriteDefaults(CString section, CString path);
    virtual void ReadDefaults(CString section, CString path);

    const float* GetWorldPosition() const { return m_fWorldPosition; }

protected:
    // The section of the settings file (the class's type text).
    virtual const char* GetDefaultsSection() const = 0;
    // The class's keys, in order, in the direction of the target.
    virtual void SyncDefaultKeys(const ProfileTarget& target) = 0;
    // The body in the current colour, in the element's scaled frame.
    virtual void DrawBody(DrawingView* view, int solid) = 0;
    // True when the world position is refreshed only while the body is drawn.
    virtual bool RefreshesOnlyWithBody() const { return false; }
    // The defaults unless the Ctrl key is held.
    void LoadDefaultsUnlessCtrl();

    float m_fWorldPosition[3] = {};
};

// The bounds of the mouse resize for the kinds in `kinds` (1 length .. 6 scale z): lower with
// which 0, upper otherwise; answers false for other kinds.
bool ShapeResizeBound(int kind, int which, std::initializer_list<int> kinds, float lower, float upper, float& bound);
