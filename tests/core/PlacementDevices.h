#pragma once
// Test doubles for placement and drawing: a box that carries elements on its deck (its children
// stand at its height and are turned 45 degrees about z there), recording the hooks it is given.
#include <GL/gl.h>

#include "core/AxisRotation.h"
#include "core/GLElement.h"
#include "core/Vect3f.h"

class CStackCarrier : public CGLElement {
public:
    int m_nLastArg = -1;
    int m_nLastPart = -1;
    static constexpr double kDeckTurn = 45.0;

    void Put(CGLElement* load) {
        m_lstChildren.AddTail(load);
        load->SetParent(this);
        load->SetDrawable(0);
    }
    const float* Segment0() const { return m_aSegment0; }

    int ChildPointToWorld(CVect3f& p, CGLElement*) override {
        ToDeck(p);
        PointToWorld(p);
        return 1;
    }
    int ChildPointFromParent(CVect3f& p, CGLElement*) override {
        PointFromParent(p);
        FromDeck(p);
        return 1;
    }
    int ChildPointFromParent2(CVect3f& p, int arg) override {
        m_nLastArg = arg;
        PointFromParent(p);
        return 1;
    }
    void AddChildRotationToWorld(CAxisRotationList* list, CGLElement*) override {
        AppendXYZRotations(*list, 0, 0, kDeckTurn);
    }
    void AddChildRotationFromWorld(CAxisRotationList* list, CGLElement*) override {
        AppendZYXRotations(*list, 0, 0, -kDeckTurn);
    }
    void AddPartRotation(CAxisRotationList*, int part) override { m_nLastPart = part; }

    // Draws a floor box of its size in colour 1 and its children on its deck; keeps its matrix.
    void Draw(DrawingView* view, int showAll, int solid) override {
        glPushMatrix();
        glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
        glRotatef(m_fRotationX, 1, 0, 0);
        glRotatef(m_fRotationY, 0, 1, 0);
        glRotatef(m_fRotationZ, 0, 0, 1);
        SaveModelMatrix();
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawFloorBox(GetLength(), GetHeight(), GetWidth(), solid);
        glTranslatef(0, GetHeight(), 0);
        glRotatef(float(kDeckTurn), 0, 0, 1);
        for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
        glPopMatrix();
    }

private:
    void ToDeck(CVect3f& p) {
        CVect3f q = p;
        const double c = 0.7071067811865476, s = 0.7071067811865476;
        p = CVect3f(c * q.x - s * q.y, s * q.x + c * q.y + GetHeight(), q.z);
    }
    void FromDeck(CVect3f& p) {
        const double c = 0.7071067811865476, s = 0.7071067811865476;
        const double x = p.x, y = p.y - GetHeight();
        p = CVect3f(c * x + s * y, -s * x + c * y, p.z);
    }
};
