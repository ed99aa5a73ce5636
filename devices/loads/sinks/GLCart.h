#pragma once
// CGLCart: the folding-container cart. A part store that workers load with empty folding
// containers in three places: the child list (containers handed over), the held list (containers
// put on) and the single held load. Containers on the cart keep their own carrier. Everything else
// (record, stepping, drawing, defaults, positions, reset) is the store's.
#include "devices/loads/sinks/GLPartStore.h"

class CGLCart : public CGLPartStore {
    KX_DECLARE_SERIAL(CGLCart)
public:
    static constexpr const char* kNamePrefix = "ORICON_CART_";

    CGLCart() = default;
    CGLCart(float x, float y, float z, CString name, int number, CKorvexDoc* document);

    // ---- Element operations -------------------------------------------------------------------
    // Takes an empty folding container into the child list; refuses everything else.
    BOOL AcceptLoad(CGLElement* load) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    void BuildParameterList(CPtrList* list) override;

    // ---- The cart's own operations ------------------------------------------------------------
    // A folding container appended to the held list: 1; anything else: 0.
    virtual int AddHeldOricon(CGLElement* load);
    // A folding container becomes the single held load when none is held: 1; otherwise 0.
    virtual int SetSingleOricon(CGLElement* load);
    // The last container of the held list, taken out; null when the list is empty.
    virtual CGLElement* TakeLastHeldOricon();
    // The single held load, which the cart then no longer holds.
    virtual CGLElement* TakeSingleOricon();
    // The last container of the child list, taken out; null when the list is empty.
    virtual CGLElement* TakeLastChildOricon();
};
