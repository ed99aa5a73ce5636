#pragma once
// CGLSphere: the placeable sphere (24 slices, 10 stacks), a plain solid of the layout. Placed with
// the name prefix "SPHERE_"; keeps per-device defaults in the section "Sphere". Spheres of files
// whose geometry version is below 2 stood on their origin and are drawn 0.3 higher.
#include "core/ShapeElement.h"

class CParameterSheetBuilder;

class CGLSphere : public CShapeElement {
    KX_DECLARE_SERIAL(CGLSphere)
public:
    static constexpr const char* kTypeText = "Sphere";
    static constexpr const char* kNamePrefix = "SPHERE_";

    CGLSphere();

    // After the base record: int data version (3), int geometry version. Reading: schema 1 holds
    // nothing; else the first int is the geometry version, and from data version 3 a second int
    // replaces it.
    void Serialize(CArchive& ar) override;
    BOOL GetArrowState() override { return 0; }
    int IsNonShapeElement() override { return 0; }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Not available: shows "Create() not implemented!" and makes nothing.
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
    float GetDimensionForKind(int kind, int which) override;
    int HasDefaultParameters() override { return 1; }

    int GetGeometryVersion() const { return m_nGeometryVersion; }
    void SetGeometryVersion(int version) { m_nGeometryVersion = version; }

protected:
    const char* GetDefaultsSection() const override { return kTypeText; }
    void SyncDefaultKeys(const ProfileTarget& target) override;
    void DrawBody(DrawingView* view, int solid) override;

    int m_nSphereVersion = 3;
    int m_nGeometryVersion = 3;
};
