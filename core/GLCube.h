#pragma once
// A placeable block standing for a wall, a pillar or any box in the layout. Drawn as a box with one
// corner at its origin (form 0) or as a right-triangle wedge (form 1); a .bmp texture can cover its
// +z face. It takes no part in the run. Its property sheet lives with the sheets
// (propsheet/GLCubeProperties.cpp).
#include <memory>

#include "core/ShapeElement.h"

class CDib;

class CGLCube : public CShapeElement {
    KX_DECLARE_SERIAL(CGLCube)
public:
    static constexpr const char* kTypeText = "Cube";
    static constexpr const char* kNamePrefix = "CUBE_";

    // The factory's form (a box read from a model file): no settings-file defaults.
    CGLCube();
    // Built with the box's own defaults (the stored per-device defaults are not read), then the
    // given position, names, number, size, body colour, carrier and document.
    CGLCube(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
            float width, float red, float green, float blue, CGLElement* carrier, CKorvexDoc* document);
    // The same, but size and body colour are set first and, with loadDefaults 1, the "Cube" section
    // of the settings file may replace them (unless Ctrl is held).
    CGLCube(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
            float width, float red, float green, float blue, CGLElement* carrier, CKorvexDoc* document,
            int loadDefaults);
    ~CGLCube() override;

    // After the base record: int version (3); from version 3 the texture name, the draw-texture
    // flag and the texture bitmap as an object (or no object). Files of model version 17 or below
    // hold no part.
    void Serialize(CArchive& ar) override;
    BOOL GetArrowState() override { return 0; }
    int IsNonShapeElement() override { return 0; }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // op 0 releases the texture, op 1 loads the .bmp at *path (the texture row's button).
    void ReleaseMemory(int op, CString* path) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int op, int kind, float value) override;
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;
    void OnParametersLoaded() override;

    // Operations appended after the element's table.
    virtual int GetDrawTexture() { return m_bTexture; }
    virtual void SetDrawTexture(int draw) { m_bTexture = draw; }
    virtual CString GetTextureFile() { return m_strBmpFilePath; }
    virtual void SetTextureFile(CString path) { m_strBmpFilePath = path; }

    int GetCubeVersion() const { return m_nCubeVersion; }
    const CString& GetTextureName() const { return m_strTextureName; }
    void SetTextureName(const CString& name) { m_strTextureName = name; }
    CDib* GetTexture() const { return m_pTexture.get(); }
    // The colour-index maps of an 8-bit texture (256 entries each), or null.
    const float* GetRedMap() const { return m_pRedMap.get(); }
    const float* GetGreenMap() const { return m_pGreenMap.get(); }
    const float* GetBlueMap() const { return m_pBlueMap.get(); }
    // Loads the .bmp as the texture (any old one released first) and builds the maps of an 8-bit
    // bitmap; a bitmap that cannot be read or is not valid leaves none. True when loaded.
    bool LoadTexture(const CString& path);
    // Deletes the texture and the maps.
    void ReleaseTexture();

protected:
    const char* GetDefaultsSection() const override { return kTypeText; }
    void SyncDefaultKeys(const ProfileTarget& target) override;
    void DrawBody(DrawingView* view, int solid) override;
    bool RefreshesOnlyWithBody() const override { return true; }
    void BuildColorMaps();
    void DrawTextureFace();

    std::unique_ptr<float[]> m_pRedMap;
    std::unique_ptr<float[]> m_pGreenMap;
    std::unique_ptr<float[]> m_pBlueMap;
    CString m_strTextureName = "texture";
    int m_bTexture = 0;
    int m_nCubeVersion = 3;
    std::unique_ptr<CDib> m_pTexture;
    CString m_strBmpFilePath;
    int m_bLoadDefaults = 0;
};
