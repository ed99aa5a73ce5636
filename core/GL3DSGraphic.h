#pragma once
// CGL3DSGraphic: a model read from a 3D Studio file, shown as an element of the layout or carried
// by a device as its figure. It keeps one vertex array and a list of materials with their triangles
// and stores them in its record after the element part.
//
// This is the form the carrying devices need so far: the figure is created, placed, scaled, turned,
// written to and read from an archive with its whole stored form, and copied through an archive.
// Reading a ".3ds" file only checks that the file opens; the chunk reader, the normal generation
// and the drawing come with the model-import work.
#include <vector>

#include "core/GLElement.h"

class CGL3DSGraphic : public CGLElement {
    KX_DECLARE_SERIAL(CGL3DSGraphic)
public:
    static constexpr int kCurrentVersion = 3;

    // Interleaved vertex record: texture coordinates, normal, position.
    struct Vertex {
        float u = 0, v = 0, nx = 0, ny = 0, nz = 0, x = 0, y = 0, z = 0;
    };
    struct Triangle {
        int32_t index[3] = {};
        float normal[3] = {};
    };
    struct Material {
        CString name;
        float ambient[4] = {}, diffuse[4] = {}, specular[4] = {};
        int twoSided = 0;
        std::vector<Triangle> triangles;
        std::vector<int32_t> indices;  // three per triangle, in triangle order, for drawing
        CString textureName;
    };

    CGL3DSGraphic();
    CGL3DSGraphic(float x, float y, float z, CString name, int number, CKorvexDoc* document);

    // After the element part (files with the version header only): int version (3), int vertex
    // count, int material count, the vertices, then per material its name, 12 colour floats, the
    // two-sided flag, the triangle count, the triangles and the texture name. A version-2 record
    // has the three scales after the materials. An index outside the vertices is an archive error.
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL AcceptLoad(CGLElement*) override { return 0; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 0.0f; }
    void RemoveReference(CGLElement*) override {}
    void Draw(DrawingView* view, int showAll, int solid) override;

    // 0 when the file was read, 1 after a message when it cannot be opened.
    int LoadFile(const CString& path);
    virtual int HasModel() { return m_materials.empty() ? 0 : 1; }
    virtual void SetScale(float x, float y, float z);

    const std::vector<Vertex>& GetVertices() const { return m_vertices; }
    std::vector<Vertex>& GetVertices() { return m_vertices; }
    const std::vector<Material>& GetMaterials() const { return m_materials; }
    std::vector<Material>& GetMaterials() { return m_materials; }

private:
    int m_nVersion = kCurrentVersion;
    std::vector<Vertex> m_vertices;
    std::vector<Material> m_materials;
};
