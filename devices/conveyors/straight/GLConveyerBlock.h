#pragma once
// CGLConveyerBlock: one tray of a tray conveyor's circulating chain (CGLConveyer2). The conveyor owns
// it, steps it and draws it; the tray is not an element of the document. Its position along the
// conveyor is measured from the entry end to its rear edge; it carries at most one load, whose
// carrier it is.
#include "core/GLElement.h"

class CGLConveyerBlock : public CGLElement {
    KX_DECLARE_SERIAL(CGLConveyerBlock)
public:
    CGLConveyerBlock();
    CGLConveyerBlock(float x, float y, float z, float length, float height, float width, float red, float green,
                     float blue, CGLElement* conveyor);
    ~CGLConveyerBlock() override;

    // The element base record, then the load as an object.
    void Serialize(CArchive& ar) override;
    // The load lying on the tray is the tray's placement 1 (index 0).
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    // Light grey while the conveyor is selected, else the conveyor's highlight colour; 0 (nothing
    // set) when the conveyor is neither selected nor highlighted.
    int ApplySelectionColor() override;
    // Takes the load when the tray is empty: 1; else 0.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The conveyor's property sheet.
    int EditProperties() override;
    void RemoveReference(CGLElement* element) override;
    bool IsSteppable() override { return false; }

    CGLElement* GetBlockLoad() const { return m_pBlockLoad; }
    // Forgets the load without touching it.
    void ForgetLoad() { m_pBlockLoad = nullptr; }
    // Reads the tray's record once more (the older conveyor records repeat it): the drawing records
    // it names again are the ones the first reading gave it.
    void ReadRecordAgain(CArchive& ar);

private:
    void DrawTray();

    // The load on the tray (the element base keeps a load of its own in its record; the tray's is
    // written after that record).
    CGLElement* m_pBlockLoad = nullptr;
};
