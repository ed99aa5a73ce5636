#pragma once
// CPradolProductMaster: the customer's product master, which packs pieces of a product onto
// pallets. This is its least form: every product is known and one pallet takes any count; the
// product records, their sizes and the packing by case come with the master itself.
#include "fw/List.h"
#include "fw/String.h"

class CKorvexDoc;

class CPradolProductMaster {
public:
    // New CPradolPallets of the document holding count pieces of the product, appended to the
    // list (the document owns them); the number made.
    static int CreatePallets(CKorvexDoc* document, const CString& code, int count, CObList& made);
};
