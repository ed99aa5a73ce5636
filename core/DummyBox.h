#pragma once
// A placeholder that carriers keep in their load lists to reserve or fill a slot. Never drawn.
#include "core/GLElement.h"

class CDummyBox : public CGLElement {
    KX_DECLARE_SERIAL(CDummyBox)
public:
    CDummyBox();

    // After the base record: int version (2), reservation flag, reservation value, gap flag.
    // A version-1 part holds only the reservation flag.
    void Serialize(CArchive& ar) override;
    bool IsPlaceholder() override { return true; }
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override {}

    // Operations appended after the element's table.
    virtual void SetLinkedBox(CDummyBox* box) { m_pLinkedBox = box; }
    virtual CDummyBox* GetLinkedBox() { return m_pLinkedBox; }

    int GetMarkFlag() const { return m_nMarkFlag; }
    void SetMarkFlag(int flag) { m_nMarkFlag = flag; }
    int GetMarkValue() const { return m_nMarkValue; }
    void SetMarkValue(int value) { m_nMarkValue = value; }
    int GetGapFlag() const { return m_nGapFlag; }
    void SetGapFlag(int flag) { m_nGapFlag = flag; }

private:
    int m_nBoxVersion = 2;
    int m_nMarkFlag = 0;    // reserves a place for an expected load
    int m_nMarkValue = 0;   // a number the carrier keeps with the reservation
    int m_nGapFlag = 0;     // fills a gap
    CDummyBox* m_pLinkedBox = nullptr;  // not stored
};
