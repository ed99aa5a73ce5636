#pragma once
// CGL3DSGraphic: a model read from a 3D Studio ".3ds" file, shown as an element of the layout or
// carried by a device as its figure. Reading turns the file's meshes into one vertex array and a
// list of materials with their triangles, generates vertex normals that keep sharp edges, and
// centres the model on the mean of its vertices. It stores the model in its record after the
// element part.
#include <cstdint>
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
    // The base list without colours 2 and 3, "Form", "Power" and the sizes.
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    BOOL AcceptLoad(CGLElement*) override { return 0; }
    // The model at the position, turned about x, y, z and scaled, one material after the other:
    // solid as triangles, otherwise as one closed line through each material's corners.
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 0.0f; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    void RemoveReference(CGLElement*) override {}

    virtual int HasModel() { return m_materials.empty() ? 0 : 1; }
    virtual void SetScale(float x, float y, float z);
    // Draws as the element numbered `number`, so that a carried figure is picked as its carrier.
    virtual void DrawWithNumber(DrawingView* view, int showAll, int solid, int number);

    // Reads a ".3ds" file into the element: 0 when it was read, 1 after the message box that
    // tells why not (the element then keeps no newly read model).
    int LoadFile(const CString& path);
    // Asks for a ".3ds" file and reads it: 1 when a model was read, 0 otherwise.
    int ChooseAndLoadFile();

    // Gives every vertex the weighted mean of the normals of the triangles that use it; with edge
    // preservation a triangle turned away from the vertex's first triangle by more than the
    // smoothing threshold moves to a copy of the vertex. Answers the number of vertices added.
    int GenerateNormals();

    const std::vector<Vertex>& GetVertices() const { return m_vertices; }
    std::vector<Vertex>& GetVertices() { return m_vertices; }
    const std::vector<Material>& GetMaterials() const { return m_materials; }
    std::vector<Material>& GetMaterials() { return m_materials; }
    // The mean of the vertex positions as read, subtracted from every vertex.
    const float* GetCentre() const { return m_fCentre; }
    // Set while another element owns the graphic as its figure (read from a model file): the
    // document does not take it as an element of the model.
    void SetHeldAsFigure(int held) { m_bHeldAsFigure = held; }
    int IsHeldAsFigure() const { return m_bHeldAsFigure; }
    void SetEdgePreservation(int on) { m_bEdgePreservation = on; }
    void SetSmoothingThreshold(float cosine) { m_fSmoothingThreshold = cosine; }

    // What the chunk walk of a file gives, before the model is built from it.
    struct ParsedModel;

private:
    void BuildModel(const ParsedModel& parsed);
    void BuildIndexArrays();

    int m_nVersion = kCurrentVersion;
    std::vector<Vertex> m_vertices;
    std::vector<Material> m_materials;
    float m_fCentre[3] = {};
    int m_bEdgePreservation = 1;
    float m_fSmoothingThreshold = 0.0f;
    int m_bHeldAsFigure = 0;
};
