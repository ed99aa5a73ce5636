#pragma once
// A record class that model files may name; it holds and stores nothing.
#include "fw/Object.h"

class CDXFGraphics : public CObject {
    KX_DECLARE_SERIAL(CDXFGraphics)
public:
    void Serialize(CArchive& /*ar*/) override {}
};
