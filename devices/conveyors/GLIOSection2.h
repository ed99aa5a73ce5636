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

protected:
    BOOL m_bReversed = 0;
};
