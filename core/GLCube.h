#pragma once
// A placeable block standing for a wall, a pillar or any box in the layout. Drawn as a box with one
// corner at its origin (form 0) or as a right-triangle wedge (form 1). It takes no part in the run.
#include "core/GLElement.h"

class CGLCube : public CGLElement {
    KX_DECLARE_SERIAL(CGLCube)
public:
    CGLCube();
    // Built with the cube's own defaults (the stored per-device defaults are not read), then the
    // given position, names, number, size, body colour, carrier and document.
    CGLCube(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
            float width, float red, float green, float blue, CGLElement* carrier, CKorvexDoc* document);

    // After the base record: int version (3); from version 3 the texture name, the draw-texture
    // flag and the texture bitmap as an object (always stored as no object here). Files of model
    // version 17 or below hold no part.
    void Serialize(CArchive& ar) override;
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;

    // Operations appended after the element's table.
    virtual int GetDrawTexture() { return m_bTexture; }
    virtual void SetDrawTexture(int draw) { m_bTexture = draw; }
    virtual CString GetTextureFile() { return m_strBmpFilePath; }
    virtual void SetTextureFile(CString path) { m_strBmpFilePath = path; }

    int GetCubeVersion() const { return m_nCubeVersion; }
    const CString& GetTextureName() const { return m_strTextureName; }
    void SetTextureName(const CString& name) { m_strTextureName = name; }

private:
    CString m_strTextureName = "texture";
    int m_bTexture = 0;
    int m_nCubeVersion = 3;
    CString m_strBmpFilePath;
};
