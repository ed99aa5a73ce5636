#pragma once
// CGLDXFElement: a plain element that holds a DXF drawing for others to show (the drawings of a
// rule device's model list, which loads of its forms take). It is not placed in the model and
// adds no behaviour to the element base; it keeps a record version of its own.
#include "core/GLElement.h"

class CGLDXFElement : public CGLElement {
    KX_DECLARE_SERIAL(CGLDXFElement)
public:
    // A new element holds an empty, switched-off drawing.
    CGLDXFElement();

    // After the element part: int version (1; read and not used).
    void Serialize(CArchive& ar) override;
    int Init() override;

protected:
    int m_nDxfVersion = 1;
};
