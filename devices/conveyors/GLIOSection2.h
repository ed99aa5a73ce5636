#pragma once
// CGLIOSection2: an input/output section that sits on a parent device and may face backwards on
// it. This is its least form: the facing, which decides the direction of its exit; the section's
// transfers, drawing, record and dialogs come with the in/out sections.
#include "core/GLElement.h"

class CGLIOSection2 : public CGLElement {
    KX_DECLARE_SERIAL(CGLIOSection2)
public:
    CGLIOSection2() = default;
    void Serialize(CArchive& ar) override;
    CGLElement* CreateInstance() override { return new CGLIOSection2; }
    // The section faces backwards on its parent.
    BOOL IsReversed() override { return m_bReversed; }
    void SetReversed(BOOL reversed) { m_bReversed = reversed; }
    // A worker may take the section's loads now (the section's own transfers decide it; until
    // they exist the section is ready).
    virtual int IsReadyForWorker() { return m_bReadyForWorker; }
    void SetReadyForWorker(int ready) { m_bReadyForWorker = ready; }
    // The loads standing on the section, first arrived first.
    CObList& GetLoadList() { return m_lstChildren; }
    // Whether the section takes loads in (0) or hands them out (1); an owner that holds sections
    // on two sides places the section by it.
    int GetIOMode() { return m_nIOMode == 1 ? 1 : 0; }
    void SetIOMode(int mode) { m_nIOMode = mode; }

protected:
    BOOL m_bReversed = 0;
    int m_bReadyForWorker = 1;
    int m_nIOMode = 0;
};
