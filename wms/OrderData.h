#pragma once
// COrderData: one order line of an order file, held in an order list of a section. It names a
// product, a quantity and its pack unit and carries the routing texts that devices need.
// Least form: the texts and numbers that the sources read; reading the Order element and the
// archive form come with the order file reader.
#include "fw/Object.h"
#include "fw/String.h"

class COrderInfo;
class COrderSection;

class COrderData : public CObject {
    KX_DECLARE_DYNAMIC(COrderData)
public:
    COrderData() { Init(); }
    // Version 1; quantities and pack unit 0; no owners.
    void Init();

    virtual CString GetProductID() const { return m_strProductID; }
    virtual void SetProductID(const CString& v) { m_strProductID = v; }
    virtual CString GetProductIDExt() const { return m_strProductIDExt; }
    virtual void SetProductIDExt(const CString& v) { m_strProductIDExt = v; }
    virtual int GetQuantity() const { return m_nQuantity; }
    virtual void SetQuantity(int v) { m_nQuantity = v; }
    virtual int GetStyle() const { return m_nStyle; }  // 0 bara, 1 inner, 2 outer
    virtual void SetStyle(int v) { m_nStyle = v; }
    virtual CString GetOption() const { return m_strOption; }
    virtual void SetOption(const CString& v) { m_strOption = v; }
    virtual CString GetTraceCode() const { return m_strTraceCode; }
    virtual void SetTraceCode(const CString& v) { m_strTraceCode = v; }
    virtual CString GetBarCode() const { return m_strBarCode; }
    virtual void SetBarCode(const CString& v) { m_strBarCode = v; }
    virtual CString GetDestination() const { return m_strDestination; }
    virtual void SetDestination(const CString& v) { m_strDestination = v; }
    virtual CString GetAssortCode() const { return m_strAssortCode; }
    virtual void SetAssortCode(const CString& v) { m_strAssortCode = v; }
    virtual CString GetRoute() const { return m_strRoute; }
    virtual void SetRoute(const CString& v) { m_strRoute = v; }

    // The records the line belongs to; not owned.
    COrderInfo* m_pOrderInfo = nullptr;
    COrderSection* m_pSection = nullptr;

private:
    CString m_strProductID;
    CString m_strProductIDExt;
    int m_nQuantity = 0;
    int m_nStyle = 0;
    CString m_strOption;
    CString m_strTraceCode;
    CString m_strBarCode;
    CString m_strDestination;
    CString m_strRoute;
    CString m_strAssortCode;
    int m_nVersion = 1;
};
