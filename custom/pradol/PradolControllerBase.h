#pragma once
// CPradolControllerBase: a plain controller element drawn as the customer's controllers are (the
// same tower, in its own colour), without data files or a record of its own.
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"

class CPradolControllerBase : public CGLElement {
    KX_DECLARE_SERIAL(CPradolControllerBase)
public:
    CPradolControllerBase();
    ~CPradolControllerBase() override;

    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Puts the active view into its reference-link mode.
    BOOL OpenView() override;
    CGLElement* CreateInstance() override;
    void Copy(CGLElement* target) override;
    bool IsSteppable() override { return false; }

    CLocalMatrixCalculator& GetLocalFrame() { return m_LocalFrame; }

private:
    CLocalMatrixCalculator m_LocalFrame;
};
