#pragma once
// CGLPickingCart: the trolley a picker pushes through the warehouse. Folding containers and
// pallets are set on its two shelves, boxes are stacked there too, and cartons handed to it go into
// the container whose barcode is the carton's destination (or, before any container has come, are
// kept as loose goods). The lower shelf is one layer and uses the pallet's placement members; the
// upper shelf has rows and layers of its own. The product operations of the pallet are switched
// off: a cart holds containers, not stock.
#include "devices/loads/pallets/GLOricon.h"

class CGLPickingCart : public CGLOricon {
    KX_DECLARE_SERIAL(CGLPickingCart)
public:
    static constexpr const char* kNamePrefix = "PICKING_CART_";
    static constexpr int kRecordVersion = 1;
    // A thirtieth of the length or width, in single precision: where a new row starts.
    static constexpr float kMarginFactor = 0.0333333f;
    // Room between two loads of a row and between two rows.
    static constexpr float kGap = 0.02f;

    CGLPickingCart();
    CGLPickingCart(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CGLPickingCart() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    CGLElement* GetProductQuantity(CString code, CString unit, int count, int& taken) override;
    bool TakeChildByBarcode(CGLElement** out, CString barcode) override;
    CGLElement* FindLoadAt(int depth, CString key, BOOL remove, int kind) override;
    int CanBeSelected() override { return 0; }
    // The loads of both shelves (and loose cartons).
    int GetLoadCount() override;
    int Init() override;
    BOOL Reset() override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;

    // ---- The pallet's operations, for both shelves -------------------------------------------
    // The lower shelf, then the upper shelf.
    CGLElement* FindLoadByBarcode(CString barcode) override;
    int TakeLoadByBarcode(CGLElement** out, CString barcode) override;
    // A cart holds no product stock: these answer 0 and change nothing.
    void CountProduct(CString code, int& total) override;
    bool BreakToPacks(CString code, int count, int& cartons, int& outers, int& inners, int& bara, int& taken) override;
    int GetAvailableQuantity(CString code, int wanted, int& n) override;
    void Repack() override {}

    // ---- The cart's own operations --------------------------------------------------------------
    // The first load of the lower shelf, then of the upper shelf, with that barcode (an empty text
    // matches the first load looked at); null when none.
    virtual CGLElement* FindByBarcode(CString barcode);
    // The lower shelf, and when it refuses, the upper shelf: 1 placed, 0 refused.
    virtual int PutOnShelf(CGLElement* load);
    virtual int PutOnLowerShelf(CGLElement* load);
    virtual int PutOnUpperShelf(CGLElement* load);
    // As PutOnShelf; a placed container makes the cart route cartons to containers.
    virtual int PutContainer(CGLElement* load);
    // Removes the first load of the shelf with that barcode (any for an empty text) and gives it
    // out: 1; none: 0. A shelf left empty starts again from its corner.
    virtual int TakeFromLowerShelf(CGLElement** out, CString barcode);
    virtual int TakeFromUpperShelf(CGLElement** out, CString barcode);
    virtual CGLElement* FindOnLowerShelf(CString barcode);
    virtual CGLElement* FindOnUpperShelf(CString barcode);

    // The placement state of one shelf: where the next load of the current row starts (cursor, x),
    // the current layer's floor (y) and the current row's start across the shelf (z), what is still
    // free, and the widest load of the row and the tallest of the layer.
    struct ShelfState {
        float rowCursor, layerFloor, rowPosition, rowFreeLength, freeHeight, freeWidth, rowWidest, layerTallest;
    };
    ShelfState GetLowerShelfState() const;
    ShelfState GetUpperShelfState() const;
    CObList& GetLowerShelf() { return m_lstChildren; }
    CObList& GetUpperShelf() { return m_lstChildren2; }

protected:
    // A folding container (picking carts included) or a pallet.
    static bool IsContainer(CGLElement* load);
    // The size a load takes on a shelf: a pallet of loose goods (folding containers included)
    // counts a tenth of its height.
    static void ShelfSizeOf(CGLElement* load, float& l, float& w, float& h);
    // Fits the load on the lower or the upper shelf and places it: 1 placed, 0 refused.
    int PutOnShelfList(CGLElement* load, bool upper);
    // Places the load at the shelf state's row cursor, row position and layer floor, appends it to
    // the shelf list and advances the state (a copy, which the caller then keeps).
    void PlaceOnShelf(CGLElement* load, ShelfState& state, CObList& shelf);
    void SetLowerShelfState(const ShelfState& state);
    void SetUpperShelfState(const ShelfState& state);
    int TakeFromShelf(CObList& shelf, CGLElement** out, const CString& barcode, bool upper);
    static CGLElement* FindOnShelf(CObList& shelf, const CString& barcode);
    void DrawShelf(CObList& shelf, DrawingView* view, int forced, int solid);

    float m_fUpperRowFreeLength = 1.0f;
    float m_fUpperFreeHeight = 1.0f;
    float m_fUpperFreeWidth = 1.0f;
    float m_fUpperRowCursor = 0;
    float m_fUpperLayerFloor = 0;
    float m_fUpperRowPosition = 0;
    float m_fUpperLayerTallest = 0;
    float m_fUpperRowWidest = 0;
    int m_nVersion = kRecordVersion;
};
