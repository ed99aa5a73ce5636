#include "custom/pradol/PradolProductMaster.h"

#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPallet.h"

int CPradolProductMaster::CreatePallets(CKorvexDoc* document, const CString& code, int count, CObList& made) {
    if (!document || count <= 0) return 0;
    CString name;
    const int number = document->MakeUniqueName(CPradolPallet::kNamePrefix, name);
    auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, document, nullptr);
    pallet->SetDimensions(0.9f, 0.9f, 0.15f);
    pallet->SetCode(code);
    pallet->SetCount(count);
    document->AddElement(pallet, 0);
    made.AddTail(pallet);
    return 1;
}
