#pragma once
// What CGLPrism adds to CGLColumn and CGLPyramid to CGLCone (the same additions twice): an own
// data version and the division in the record, the XML parameter tree, per-device defaults under
// the type text, the mouse-resize bounds, creation by CreateInstance and the full sheet.
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "fw/Archive.h"
#include "propsheet/ParameterSheetBuilder.h"

template <class Derived, class Base>
class TPlaceableRoundShape : public Base {
public:
    // After the base record: int version (1; read and not used), int division (kept in 3..24).
    void Serialize(CArchive& ar) override {
        CGLElement::Serialize(ar);
        if (ar.IsStoring()) {
            ar << int32_t(m_nShapeVersion) << int32_t(this->m_nDivision);
            return;
        }
        int32_t version = 0, division = 0;
        ar >> version >> division;
        // A division out of range would make every draw loop without end: it is clamped as
        // everywhere else.
        this->SetDivision(division);
    }

    // The common groups without "Dimention", "Color2", "Color3", "Speed", "BarCode", "Power" and
    // "Form"; a "Dimention" group first with "Length" (the radius) and "Height"; last the group
    // "Scale" with "X", "Y", "Z". The division is not in the tree.
    void BuildGroupedParameterList(CPtrList* list) override {
        using S = TPlaceableRoundShape;
        AddCommonParameters(list);
        for (const char* name : {"Dimention", "Color2", "Color3", "Speed", "BarCode", "Power", "Form"})
            RemoveParameter(list, name);
        CPtrList* size = InsertGroupParameter(list, "Dimention", "")->GetMembers();
        AddLengthParameter(size, "Length", &S::GetLength, &S::SetLength);
        AddLengthParameter(size, "Height", &S::GetHeight, &S::SetHeight);
        AddScaleGroupParameter(list);
    }

    int Init() override {
        Base::Init();
        this->SetColor2(0.5f, 0.8f, 0.5f);
        m_nShapeVersion = 1;
        this->LoadDefaultsUnlessCtrl();
        return 0;
    }

    // Radius, height and the three scales stop at 0.1 and 10.
    float GetDimensionForKind(int kind, int which) override {
        float bound = 0.0f;
        if (ShapeResizeBound(kind, which, {1, 3, 4, 5, 6}, 0.1f, 10.0f, bound)) return bound;
        return CGLElement::GetDimensionForKind(kind, which);
    }

    int HasDefaultParameters() override { return 1; }

    // A new element named with the shared instance counter, at the origin, with 3 sides.
    CGLElement* CreateInstance() override {
        auto* shape = new Derived;
        NameNewElementInstance(shape, Derived::kNamePrefix);
        shape->SetDivision(3);
        return shape;
    }

protected:
    // Radius and height in the length unit; the rows labelled Y and Z edit the scales along the
    // model's z and y axes.
    void AddSheetRows(CParameterSheetBuilder& b) override {
        b.SetDimension1(11800, "IDS_RADIUS", &this->m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &this->m_fHeight, 1, 0);
        b.SetDimension3(291, "IDS_SCALE_X", &this->m_fScaleX, 0, 0);
        b.SetDimension4(292, "IDS_SCALE_Y", &this->m_fScaleZ, 0, 0);
        b.SetDimension5(293, "IDS_SCALE_Z", &this->m_fScaleY, 0, 0);
        b.SetFormCheck4(295, "IDS_COORDINATE_CHANGE", this->GetAxesVisibleVariable());
        b.SetParameter1(11735, "IDS_DIVISION", &this->m_nDivision);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &this->m_bVisible);
    }

    int m_nShapeVersion = 1;
};
