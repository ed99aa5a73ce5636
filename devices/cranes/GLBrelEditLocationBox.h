#pragma once
// CGLBrelEditLocationBox: the location-edit box of the double-fork crane. Besides valid and
// invalid it marks its cell as an exchange shelf; with the double rack a shelf mark goes to the
// cell of the other depth too. Its colours: 1 valid (given at creation), 2 invalid, 3 exchange
// shelf.
#include "devices/storage/GLEditLocationBox.h"

class CGLBrelEditLocationBox : public CGLEditLocationBox {
    KX_DECLARE_SERIAL(CGLBrelEditLocationBox)
public:
    static constexpr int kContextPopup = 147;
    // The marks a box shows: invalid and exchange shelf.
    static constexpr int kInvalid = 0x01;
    static constexpr int kExchangeShelf = 0x08;

    CGLBrelEditLocationBox();
    CGLBrelEditLocationBox(float x, float y, float z, CString name, CString barcode, int number, float length,
                           float height, float width, float red, float green, float blue, CGLElement* crane,
                           CKorvexDoc* document);

    // State 0, colours 2 (0.4, 0.1, 0.1) and 3 (0.2, 0.8, 0.2).
    int Init() override;
    // Colour 2 when invalid, else colour 3 when an exchange shelf, else colour 1.
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Request 1 valid, 8 exchange shelf, any other invalid. The box's marks go to its cell on a
    // double-fork crane (only the bits 0x01 and 0x08: a job's reservations stay); with the double
    // rack a shelf mark goes to the paired cell too, and releasing a shelf releases a partner whose
    // marks are exactly the shelf mark.
    void SetLocationState(int request);
};
