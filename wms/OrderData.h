#pragma once
// COrderData: one order line of an order file, held in an order list of a section. It names a
// product, a quantity and its pack unit and carries the routing texts that devices need, and
// optionally a colour.
// Least form: the texts and numbers that the sources read; reading the Order element and the
// archive form come with the order file reader.
#include <vector>

#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class COrderInfo;
class COrderListAttr;
class COrderSection;

class COrderData : public CObject {
    KX_DECLARE_DYNAMIC(COrderData)
public:
    COrderData() { Init(); }
    // Every field, the colour and the owners (which stay not owned).
    COrderData(const COrderData& other) = default;
    COrderData& operator=(const COrderData&) = delete;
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
    virtual int GetQuantity2() const { return m_nQuantity2; }
    virtual void SetQuantity2(int v) { m_nQuantity2 = v; }
    virtual CString GetLocation() const { return m_strLocation; }
    virtual void SetLocation(const CString& v) { m_strLocation = v; }
    virtual CString GetTo() const { return m_strTo; }
    virtual void SetTo(const CString& v) { m_strTo = v; }
    virtual CString GetGroup() const { return m_strGroup; }
    virtual void SetGroup(const CString& v) { m_strGroup = v; }
    virtual CString GetFrom() const { return m_strFrom; }
    virtual void SetFrom(const CString& v) { m_strFrom = v; }
    virtual CString GetLocation2() const { return m_strLocation2; }
    virtual void SetLocation2(const CString& v) { m_strLocation2 = v; }
    virtual CString GetOutput() const { return m_strOutput; }
    virtual void SetOutput(const CString& v) { m_strOutput = v; }
    virtual CString GetShippingBarCode() const { return m_strShippingBarCode; }
    virtual void SetShippingBarCode(const CString& v) { m_strShippingBarCode = v; }

    // The line's colour: a component that is not between 0 and 1 becomes 1.
    void SetColor(float red, float green, float blue);
    // FALSE when the line has no colour.
    BOOL GetColor(float& red, float& green, float& blue) const;

    // The records the line belongs to; not owned.
    COrderInfo* m_pOrderInfo = nullptr;
    COrderSection* m_pSection = nullptr;
    COrderListAttr* m_pListAttr = nullptr;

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
    int m_nQuantity2 = 0;
    CString m_strLocation;
    CString m_strTo;
    CString m_strGroup;
    CString m_strFrom;
    CString m_strLocation2;
    CString m_strOutput;
    CString m_strShippingBarCode;
    // Red, green and blue when the line has a colour.
    std::vector<float> m_values;
    int m_nVersion = 1;
};
