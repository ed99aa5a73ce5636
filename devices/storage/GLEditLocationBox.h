#pragma once
// CGLEditLocationBox: a box standing in one cell of a stacker crane's rack while the crane's
// location markers are shown. It shows whether its location is enabled (colour 1) or disabled
// (colour 2) and switches it from its context menu; the crane keeps the state as the cell's status.
#include "core/GLCube.h"

class CGLEditLocationBox : public CGLCube {
    KX_DECLARE_SERIAL(CGLEditLocationBox)
public:
    static constexpr int kBoxVersion = 1;
    static constexpr int kContextPopup = 92;
    static constexpr UINT ID_LOCATION_VALID = 33594;
    static constexpr UINT ID_LOCATION_INVALID = 33595;

    CGLEditLocationBox();
    CGLEditLocationBox(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
                       float width, float red, float green, float blue, CGLElement* parent, CKorvexDoc* document);
    // Unless the document is closing, the parent forgets the box.
    ~CGLEditLocationBox() override;

    // State 0, version 1, colour 2 (0.4, 0.1, 0.1).
    int Init() override;
    // The cube's record, then int version (1) and int state (read from version 1 on).
    void Serialize(CArchive& ar) override;
    // A floor box in colour 2 while bit 0 of the state is set, else colour 1.
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // Bit 0 of the state cleared (enable) or set; the other bits stay. A crane parent stores the
    // whole state as the status of the box's cell.
    void SetLocationEnabled(bool enable);
    int GetLocationState() const { return m_nLocationState; }
    void SetLocationState(int state) { m_nLocationState = state; }

protected:
    int m_nLocationState = 0;
    int m_nBoxVersion = kBoxVersion;
};
