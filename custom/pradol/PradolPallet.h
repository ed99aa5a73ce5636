#pragma once
// CPradolPallet: the customer's load carrier, a pallet that holds pieces of one product in boxes.
// This is its least form: the product code, the piece count, the box count, and the move of pieces onto
// another pallet; the boxes, their stacking, drawing, instructions and record come with the pallet.
#include <memory>
#include <vector>

#include "core/GLElement.h"

class CPradolDummyPallet;

class CPradolPallet : public CGLElement {
    KX_DECLARE_SERIAL(CPradolPallet)
public:
    static constexpr const char* kNamePrefix = "PALLET2_";
    CPradolPallet();

    bool IsSteppable() override { return false; }
    // Moves up to n pieces onto the target pallet; the number of pieces moved (0 without target).
    virtual int TransferPieces(CPradolPallet* target, int n);
    virtual CString GetCode() { return m_strCode; }
    virtual void SetCode(const CString& code) { m_strCode = code; }
    virtual int GetCount() { return m_nCount; }
    virtual void SetCount(int count) { m_nCount = count; }
    // The pallet's code text, which the stocks and the workers ask about.
    virtual CString GetPalletCode() { return m_strCode; }
    // The checked mark a handy-terminal worker sets on the pallet.
    virtual void SetMarked(int marked) { m_bMarked = marked; }
    int IsMarked() const { return m_bMarked; }
    // The number of boxes on the pallet (0: an empty pallet).
    virtual int GetBoxCount() { return m_nBoxCount; }
    void SetBoxCount(int count) { m_nBoxCount = count; }
    // The order texts: batch number, area code (the chute sorter's shooter) and store code (its
    // cage); the destination name is the element's destination.
    void SetShiwakeCode2(CString text) override { m_strBatchNo = text; }
    CString GetBatchText() override { return m_strBatchNo; }
    virtual CString GetAreaCode() { return m_strAreaCode; }
    virtual CString GetStoreCode() { return m_strStoreCode; }
    virtual void SetAreaCode(CString text) { m_strAreaCode = text; }
    virtual void SetStoreCode(CString text) { m_strStoreCode = text; }
    virtual void SetDestinationName(CString text) { SetDestination(text); }

private:
    CString m_strBatchNo, m_strAreaCode, m_strStoreCode;
    CString m_strCode = "UNKNOWN";
    int m_nCount = 0;
    int m_bMarked = 0;
    int m_nBoxCount = 0;

public:
    // ---- The pallet as a cage: its product records and the texts taken over from them ----------
    // A customer pallet used as a cage, placed in its parent's frame.
    CPradolPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CPradolPallet() override;
    CPradolPallet(const CPradolPallet&) = delete;
    CPradolPallet& operator=(const CPradolPallet&) = delete;
    // The sum of the quantities of its product records.
    virtual int GetQuantityTotal() { return m_nQuantityTotal; }
    virtual int GetRecordCount() { return int(m_Records.size()); }
    // Takes the record over; non-zero when added (the quantity total grows by its quantity).
    virtual int AddProductRecord(CPradolDummyPallet* record);
    CPradolDummyPallet* GetProductRecord(int index) { return m_Records.at(size_t(index)).get(); }
    // The identifying texts the cage stations fill from a record before adding it.
    virtual void SetGoodsName(const CString& text) { m_strGoodsName = text; }
    virtual void SetShipDestination(const CString& text) { m_strShipDestination = text; }
    virtual void SetCustomerCode(const CString& text) { m_strCustomerCode = text; }
    virtual void SetShipDate(const CString& text) { m_strShipDate = text; }
    virtual void SetTicketNumber(const CString& text) { m_strTicketNumber = text; }
    virtual void SetRecordBarcode(const CString& text) { m_strRecordBarcode = text; }
    CString GetGoodsName() const { return m_strGoodsName; }
    CString GetShipDestination() const { return m_strShipDestination; }
    CString GetCustomerCode() const { return m_strCustomerCode; }
    CString GetShipDate() const { return m_strShipDate; }
    CString GetTicketNumber() const { return m_strTicketNumber; }
    CString GetRecordBarcode() const { return m_strRecordBarcode; }

private:
    std::vector<std::unique_ptr<CPradolDummyPallet>> m_Records;
    int m_nQuantityTotal = 0;
    CString m_strGoodsName, m_strShipDestination, m_strCustomerCode, m_strShipDate, m_strTicketNumber;
    CString m_strRecordBarcode;

public:
    // ---- The pallet in a warehouse: product, quantity, pick list and storage place -----------
    CString GetProductCode() { return GetCode(); }
    int GetQuantity() { return GetCount(); }
    // A pick job for the pallet: kept in arrival order.
    void AddJob(std::unique_ptr<CMessage> message) override;
    int GetPickJobCount() const { return int(m_PickList.size()); }
    CMessage* GetPickJob(int index) { return m_PickList.at(size_t(index)).get(); }
    void ClearPickList();
    // The name of the warehouse that stores the pallet.
    void SetStoragePlace(const CString& name) { m_strStoragePlace = name; }
    CString GetStoragePlace() const { return m_strStoragePlace; }

private:
    std::vector<std::unique_ptr<CMessage>> m_PickList;
    CString m_strStoragePlace;
};
