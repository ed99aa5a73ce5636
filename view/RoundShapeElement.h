#pragma once
// What the prism family (CGLColumn, CGLPrism) and the pyramid family (CGLCone, CGLPyramid) share:
// a body of radius (length) and height with `division` sides, kept in 3..24, the flat parameter
// list, the context menu and the property sheet of the stored-only classes. The families differ
// in the primitive they draw and in their texts.
#include "core/ShapeElement.h"

class CParameterSheetBuilder;

class CRoundShapeElement : public CShapeElement {
public:
    CRoundShapeElement() = default;

    bool IsSteppable() override { return false; }
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    // Brings a division typed outside 3..24 into range.
    int ApplyProperties() override;

    virtual int GetDivision() { return m_nDivision; }
    virtual void SetDivision(int n);

protected:
    // The type text ("Prism" or "Pyramid"): the sheet's general page and the settings section.
    virtual const char* GetTypeText() const = 0;
    virtual const char* GetSheetCaption() const = 0;
    // The sheet's rows after the general page.
    virtual void AddSheetRows(CParameterSheetBuilder& b);
    const char* GetDefaultsSection() const override { return GetTypeText(); }
    void SyncDefaultKeys(const ProfileTarget& target) override;

    int m_nDivision = 24;
};
