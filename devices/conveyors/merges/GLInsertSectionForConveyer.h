#pragma once
// CGLInsertSectionForConveyer: a marker beside a tray conveyor (CGLConveyer2, its parent) through
// which a feeding device puts loads onto the empty trays passing by. The conveyor creates it, draws
// it inside its own frame (the views do not draw it) and answers its entry-space question; the
// section remembers the product code of the last load it put on a tray.
#include "core/GLElement.h"

class CGLInsertSectionForConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLInsertSectionForConveyer)
public:
    static constexpr const char* kNamePrefix = "INSERT_SECTION_";
    // Pop-up of the element context menus.
    static constexpr int kContextMenuPopup = 140;

    CGLInsertSectionForConveyer();
    // A section at (x, y, z) in its conveyor's local frame.
    CGLInsertSectionForConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLInsertSectionForConveyer() override;

    // ---- Element operations -------------------------------------------------------------------
    // The views let the user drag it although they do not draw it.
    BOOL IsHighlighted() override { return 1; }
    void BuildParameterList(CPtrList* list) override;
    // The points of the marker's corner (length/2, 0, width/2) in the world, as the last drawing or
    // query computed them.
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Puts the load onto the tray the conveyor found at the last entry-space question.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // A drag given in world axes moves the section in its conveyor's frame.
    int MoveBy(float dx, float dy, float dz) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    int EditProperties() override;

    // ---- The section's own operations ---------------------------------------------------------
    virtual CString GetLastProductCode() { return m_strLastProductCode; }
    virtual CString GetLastProductCode2() { return GetLastProductCode(); }
    // A carton leaves its product code, a folding container the first code it carries.
    virtual void RecordLastProductCode(CGLElement* load);

private:
    // Recomputes the three points from the placement chain while the geometry mark is set.
    void RefreshPoints();
    void DrawMarker(int solid);

    CString m_strLastProductCode;
};
