#include "custom/pradol/PradolDummyPallet.h"

#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolPallet.h"

CPradolDummyPallet* MakePradolProductRecord(CGLElement* load, CKorvexDoc* /*document*/) {
    if (auto* box = DynamicDownCast<CPradolBox>(load)) {
        auto* record = new CPradolDummyPallet;
        record->m_strGoodsCode = box->GetBarcode();
        record->m_strGoodsName = box->GetGoodsName();
        record->m_strShipDestination = box->GetDestination();
        record->m_strBarcode = box->GetBarcode();
        record->m_nQuantity = box->GetQuantity();
        return record;
    }
    if (auto* pallet = DynamicDownCast<CPradolPallet>(load)) {
        auto* record = new CPradolDummyPallet;
        record->m_strGoodsCode = pallet->GetCode();
        record->m_strGoodsName = pallet->GetGoodsName();
        record->m_strShipDestination = pallet->GetDestination();
        record->m_strCustomerCode = pallet->GetCustomerCode();
        record->m_strShipDate = pallet->GetShipDate();
        record->m_strTicketNumber = pallet->GetTicketNumber();
        record->m_strBarcode = pallet->GetBarcode();
        record->m_nQuantity = pallet->GetQuantityTotal() > 0 ? pallet->GetQuantityTotal() : pallet->GetCount();
        return record;
    }
    return nullptr;
}
