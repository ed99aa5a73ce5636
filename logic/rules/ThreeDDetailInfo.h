#pragma once
// CThreeDDetailInfo: one entry of a rule device's model lists. A 3DS entry gives loads of form
// 100 + k the shape of its 3DS model, a DXF entry gives loads of form 200 + k its drawing. The
// entry names the file it was read from, the load size the model stands for, the model's placement
// on the load (offsets and rotations along the model's x, z and y axes, that is the user's X, Y and
// Z), the measured size of a drawing, the scales of a 3DS model, and owns the element that holds
// the model.
#include "fw/Object.h"
#include "fw/String.h"

class CGLElement;

class CThreeDDetailInfo : public CObject {
    KX_DECLARE_SERIAL(CThreeDDetailInfo)
public:
    static constexpr int kCurrentVersion = 2;

    CThreeDDetailInfo() = default;
    ~CThreeDDetailInfo() override;
    CThreeDDetailInfo(const CThreeDDetailInfo&) = delete;
    CThreeDDetailInfo& operator=(const CThreeDDetailInfo&) = delete;

    // int version (2), the file name, the twelve floats from the model length to the DXF width,
    // the model as an object, then the three scales (read only from version 2 on).
    void Serialize(CArchive& ar) override;

    CString m_strFileName;
    float m_fModelLength = 0.0f, m_fModelHeight = 0.0f, m_fModelWidth = 0.0f;
    float m_fOffset1 = 0.0f, m_fOffset2 = 0.0f, m_fOffset3 = 0.0f;
    float m_fRotation1 = 0.0f, m_fRotation2 = 0.0f, m_fRotation3 = 0.0f;
    float m_fDXFLength = 0.0f, m_fDXFHeight = 0.0f, m_fDXFWidth = 0.0f;
    float m_fScale1 = 1.0f, m_fScale2 = 1.0f, m_fScale3 = 1.0f;
    CGLElement* m_pModel = nullptr;  // owned: a CGL3DSGraphic or a CGLDXFElement
    int m_nVersion = kCurrentVersion;
};
