#pragma once
// A light, serialisable placeholder record (not an element): name, box size, colour, position,
// rotation, barcode and destination. A customer's placeholder box derives from it and draws it as a
// plain box.
#include "fw/Object.h"
#include "fw/String.h"

class CGLDummyElement : public CObject {
    KX_DECLARE_SERIAL(CGLDummyElement)
public:
    CGLDummyElement() { CGLDummyElement::SetDefaults(); }

    // int version (1), visible flag, name, red, blue, green, height, length, width, then position
    // and rotation pairs for x, y and z. The barcode and the destination are not stored.
    void Serialize(CArchive& ar) override;

    // The defaults of the members (barcode and destination are left as they are).
    virtual void SetDefaults();
    // Draws the record in the current frame; the base draws nothing. Unless force is set, an
    // invisible record draws nothing either; useOwnColour makes the record's colour current.
    virtual void Draw(int force, int solid, int useOwnColour) {}
    virtual void SetPositionX(float v) { m_fPositionX = v; }
    virtual void SetPositionY(float v) { m_fPositionY = v; }
    virtual void SetPositionZ(float v) { m_fPositionZ = v; }
    virtual void SetRotationX(float v) { m_fRotationX = v; }
    virtual void SetRotationY(float v) { m_fRotationY = v; }
    virtual void SetRotationZ(float v) { m_fRotationZ = v; }
    virtual void SetName(CString name) { m_strName = name; }
    virtual void SetBarcode(CString text) { m_strBarcode = text; }
    virtual void SetDestination(CString text) { m_strDestination = text; }
    virtual void SetLength(float v) { m_fLength = v; }
    virtual void SetHeight(float v) { m_fHeight = v; }
    virtual void SetWidth(float v) { m_fWidth = v; }
    virtual void SetRed(float v) { m_fRed = v; }
    virtual void SetGreen(float v) { m_fGreen = v; }
    virtual void SetBlue(float v) { m_fBlue = v; }
    virtual void SetVisible(int visible) { m_bVisible = visible; }
    virtual int GetVisible() { return m_bVisible; }
    virtual CString GetName() { return m_strName; }
    virtual CString GetBarcode() { return m_strBarcode; }
    virtual CString GetDestination() { return m_strDestination; }
    virtual float GetWidth() { return m_fWidth; }
    virtual float GetHeight() { return m_fHeight; }
    virtual float GetLength() { return m_fLength; }
    virtual float GetRed() { return m_fRed; }
    virtual float GetGreen() { return m_fGreen; }
    virtual float GetBlue() { return m_fBlue; }
    virtual float GetPositionX() { return m_fPositionX; }
    virtual float GetPositionY() { return m_fPositionY; }
    virtual float GetPositionZ() { return m_fPositionZ; }
    virtual float GetRotationX() { return m_fRotationX; }
    virtual float GetRotationY() { return m_fRotationY; }
    virtual float GetRotationZ() { return m_fRotationZ; }
    // Copies sizes, colour, position and rotation through the other's setters (not the name,
    // the barcode, the destination or the visible flag).
    virtual void CopyTo(CGLDummyElement* other);
    // A new record of the same class with this one's name, size and colour (the caller owns it);
    // the base makes none.
    virtual CGLDummyElement* Clone() { return nullptr; }

private:
    float m_fPositionX = 0, m_fPositionY = 0, m_fPositionZ = 0;
    float m_fRotationX = 0, m_fRotationY = 0, m_fRotationZ = 0;
    float m_fLength = 1, m_fWidth = 1, m_fHeight = 1;
    float m_fRed = 1, m_fGreen = 1, m_fBlue = 0;
    int m_bVisible = 1;
    CString m_strName = "UNKNOWN";
    CString m_strBarcode;
    CString m_strDestination;
    int m_nVersion = 1;
};

// A box of these sizes standing on its base, centred on the current origin (the floor-box
// primitive).
void DrawPlaceholderBox(float length, float height, float width, int solid);
