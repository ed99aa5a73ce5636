#pragma once
// CPradolDummyPallet: a light record of a whole pallet, with its own box records (the last one
// placed is the top box) and its stacking state, which stocks and multi-product pallets hold in
// place of a pallet element. Its owner stores and draws it.
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolStackState.h"
#include "fw/List.h"

class CKorvexDoc;
class CGLElement;

class CPradolDummyPallet : public CPradolDummyBox {
    KX_DECLARE_SERIAL(CPradolDummyPallet)
public:
    CPradolDummyPallet() = default;
    CPradolDummyPallet(float x, float y, float z, CString name, float length, float height, float width, float red,
                       float green, float blue);
    ~CPradolDummyPallet() override;
    CPradolDummyPallet(const CPradolDummyPallet&) = delete;
    CPradolDummyPallet& operator=(const CPradolDummyPallet&) = delete;

    // The box record, then int version (1), the twelve floats, the limit and label flags, the
    // warehouse name and the box list (each box with its class, so boxes and pallets mix).
    void Serialize(CArchive& ar) override;
    // The pallet's own members back to their defaults (the box part stays); the boxes are deleted.
    void SetDefaults() override;
    // The boxes of the current layer one by one, the full layers below as one block, then the
    // pallet body.
    void Draw(int force, int solid, int useOwnColour) override;
    // Copies the stacking state, the two flags and the warehouse name only.
    void CopyTo(CGLDummyElement* other) override;
    CGLDummyElement* Clone() override;

    int IsPalletRecord() override { return 1; }
    // Deletes every box record and empties the list.
    virtual void DeleteBoxes();
    // Get and Set of the stacking state, and the whole state at once for a pallet turned into its
    // record and back.
    const PradolStackState& GetStackState() const { return m_stack; }
    void SetStackState(const PradolStackState& s) { m_stack = s; }
    virtual void SetLayerHeight(float v) { m_stack.layerHeight = v; }
    virtual void SetRowDepth(float v) { m_stack.rowDepth = v; }
    virtual void SetRemainX(float v) { m_stack.remainX = v; }
    virtual void SetRemainY(float v) { m_stack.remainY = v; }
    virtual void SetRemainZ(float v) { m_stack.remainZ = v; }
    virtual void SetCursorX(float v) { m_stack.cursorX = v; }
    virtual void SetLayerBaseY(float v) { m_stack.layerBaseY = v; }
    virtual void SetCursorZ(float v) { m_stack.cursorZ = v; }
    virtual float GetLayerHeight() { return m_stack.layerHeight; }
    virtual float GetRowDepth() { return m_stack.rowDepth; }
    virtual float GetRemainX() { return m_stack.remainX; }
    virtual float GetRemainY() { return m_stack.remainY; }
    virtual float GetRemainZ() { return m_stack.remainZ; }
    virtual float GetCursorX() { return m_stack.cursorX; }
    virtual float GetLayerBaseY() { return m_stack.layerBaseY; }
    virtual float GetCursorZ() { return m_stack.cursorZ; }
    virtual void SetXGap(float v) { m_fXGap = v; }
    virtual void SetZGap(float v) { m_fZGap = v; }
    virtual void SetXEdgeGap(float v) { m_fXEdgeGap = v; }
    virtual void SetZEdgeGap(float v) { m_fZEdgeGap = v; }
    virtual void SetLimit(int limit) { m_bLimit = limit; }
    virtual void SetLabelShown(int shown) { m_bShowLabel = shown; }
    virtual void SetWarehouseName(CString name) { m_strWarehouseName = name; }
    virtual float GetXGap() { return m_fXGap; }
    virtual float GetZGap() { return m_fZGap; }
    virtual float GetXEdgeGap() { return m_fXEdgeGap; }
    virtual float GetZEdgeGap() { return m_fZEdgeGap; }
    virtual int GetLimit() { return m_bLimit; }
    virtual int IsLabelShown() { return m_bShowLabel; }
    virtual CString GetWarehouseName() { return m_strWarehouseName; }

    // The box records (owned), in the order they were placed.
    CObList& GetBoxList() { return m_BoxList; }

private:
    CObList m_BoxList;
    int m_nVersion = 1;
    PradolStackState m_stack;
    float m_fXGap = 0, m_fZGap = 0, m_fXEdgeGap = 0, m_fZEdgeGap = 0;
    int m_bLimit = 0;
    int m_bShowLabel = 0;
    CString m_strWarehouseName = "UNKNOWN";
};

class CPradolBox;
// Barcode, destination, product, counts and order texts of a box element into a record, in that
// order (not the per-cage count).
void CopyPradolBoxToRecord(CPradolBox* box, CPradolDummyBox* record);

// The product record a cage takes over from a CPradolBox or a CPradolPallet; null for any other
// element (the caller owns the record).
CPradolDummyPallet* MakePradolProductRecord(CGLElement* load, CKorvexDoc* document);
