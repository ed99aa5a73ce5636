#pragma once
// CPradolDummyPallet: the product record made from a customer box or pallet, which a customer
// pallet carries in place of the goods themselves. This is its least form: the identifying texts
// and the quantity; its stock records and drawing come with the customer's stock.
#include "fw/Object.h"
#include "fw/String.h"

class CKorvexDoc;
class CGLElement;

class CPradolDummyPallet : public CObject {
public:
    CString m_strGoodsCode;
    CString m_strGoodsName;
    CString m_strShipDestination;
    CString m_strCustomerCode;
    CString m_strShipDate;
    CString m_strTicketNumber;
    CString m_strBarcode;
    int m_nQuantity = 1;

    int GetQuantity() const { return m_nQuantity; }
};

// The customer product converter: a record from a CPradolBox or a CPradolPallet for the document;
// null for any other element (the caller owns the record).
CPradolDummyPallet* MakePradolProductRecord(CGLElement* load, CKorvexDoc* document);
