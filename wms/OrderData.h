#pragma once
// COrderData: one order line of an order file (one Order element), held in an order list of a
// section. It names a product, a quantity and its pack unit and carries the routing texts that
// devices need, and optionally a colour and a timer value.
#include "fw/Array.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CXmlNode;
class COrderInfo;
class COrderListAttr;
class COrderSection;

class COrderData : public CObject {
    KX_DECLARE_SERIAL(COrderData)
public:
    COrderData() { Init(); }
    // Every field, a copy of the values and the owners (which stay not owned); version 1.
    COrderData(const COrderData& other);
    COrderData& operator=(const COrderData&) = delete;
    // Version 1; quantities and pack unit 0; no owners.
    void Init();

    // Version, ProductID, Quantity, Location, Output, Style, BranchIn, BranchOut, From, To,
    // Option, Group, TraceCode, BarCode, Destination, AssortCode, ShippingBarCode, Quantity2, the
    // values, the order info, section and list attributes (references), Location2, ProductIDExt,
    // Route. Reading ignores the version.
    void Serialize(CArchive& ar) override;

    virtual CString GetProductID() const { return m_strProductID; }
    virtual void SetProductID(const CString& v) { m_strProductID = v; }
    virtual CString GetProductIDExt() const { return m_strProductIDExt; }
    virtual void SetProductIDExt(const CString& v) { m_strProductIDExt = v; }
    virtual int GetQuantity() const { return m_nQuantity; }
    virtual void SetQuantity(int v) { m_nQuantity = v; }
    virtual int GetQuantity2() const { return m_nQuantity2; }
    virtual void SetQuantity2(int v) { m_nQuantity2 = v; }
    virtual int GetStyle() const { return m_nStyle; }  // 0 bara, 1 inner, 2 outer
    virtual void SetStyle(int v) { m_nStyle = v; }
    // The style as the unit a pick takes (0 bara, 1 inner, 2 outer; any other style picks bara).
    int GetPickingPattern() const { return m_nStyle < 0 || m_nStyle > 2 ? 0 : m_nStyle; }
    virtual CString GetLocation() const { return m_strLocation; }
    virtual void SetLocation(const CString& v) { m_strLocation = v; }
    virtual CString GetLocation2() const { return m_strLocation2; }
    virtual void SetLocation2(const CString& v) { m_strLocation2 = v; }
    virtual CString GetOutput() const { return m_strOutput; }
    virtual void SetOutput(const CString& v) { m_strOutput = v; }
    virtual CString GetFrom() const { return m_strFrom; }
    virtual void SetFrom(const CString& v) { m_strFrom = v; }
    virtual CString GetTo() const { return m_strTo; }
    virtual void SetTo(const CString& v) { m_strTo = v; }
    virtual CString GetOption() const { return m_strOption; }
    virtual void SetOption(const CString& v) { m_strOption = v; }
    virtual CString GetGroup() const { return m_strGroup; }
    virtual void SetGroup(const CString& v) { m_strGroup = v; }
    virtual CString GetTraceCode() const { return m_strTraceCode; }
    virtual void SetTraceCode(const CString& v) { m_strTraceCode = v; }
    virtual CString GetBarCode() const { return m_strBarCode; }
    virtual void SetBarCode(const CString& v) { m_strBarCode = v; }
    virtual CString GetDestination() const { return m_strDestination; }
    virtual void SetDestination(const CString& v) { m_strDestination = v; }
    virtual CString GetAssortCode() const { return m_strAssortCode; }
    virtual void SetAssortCode(const CString& v) { m_strAssortCode = v; }
    virtual CString GetShippingBarCode() const { return m_strShippingBarCode; }
    virtual void SetShippingBarCode(const CString& v) { m_strShippingBarCode = v; }
    virtual CString GetRoute() const { return m_strRoute; }
    virtual void SetRoute(const CString& v) { m_strRoute = v; }

    CString GetBranchIn() const { return m_strBranchIn; }
    CString GetBranchOut() const { return m_strBranchOut; }

    // Reads an Order element's attributes into the line. FALSE (after its message) only for a
    // Style that is not empty, "bara", "inner" or "outer" in any case.
    BOOL ReadOrderElement(const CXmlNode& element);

    // The line's colour: a component that is not between 0 and 1 becomes 1.
    void SetColor(float red, float green, float blue);
    // FALSE when the line has no colour (the values hold fewer than three entries).
    BOOL GetColor(float& red, float& green, float& blue) const;
    void SetTimerCount(float value);
    // FALSE when the line has no timer value (the values hold fewer than four entries).
    BOOL GetTimerCount(float& value) const;

    // The records the line belongs to; not owned.
    COrderListAttr* m_pListAttr = nullptr;
    COrderInfo* m_pOrderInfo = nullptr;
    COrderSection* m_pSection = nullptr;

    // Reading: the records that first appeared in the archive as this line's links (good files
    // name the list attributes here first; their section takes them later). When the read ends,
    // each must be held by its owner: FreeUnheldLinks frees those no owner of the archive took and
    // answers whether there were any; the line then forgets what it made.
    bool FreeUnheldLinks(CArchive& ar);

private:
    float GetValue(int index) const;
    CObject* m_pMadeByLink[3] = {};  // reading only: see FreeUnheldLinks
    void SetValue(int index, float value);

    CString m_strFrom;
    CString m_strTo;
    CString m_strProductID;
    CString m_strProductIDExt;
    int m_nQuantity = 0;
    CString m_strLocation;
    CString m_strLocation2;
    CString m_strOutput;
    int m_nStyle = 0;
    CString m_strBranchIn;
    CString m_strBranchOut;
    CString m_strOption;
    CString m_strGroup;
    CString m_strTraceCode;
    CString m_strBarCode;
    CString m_strDestination;
    CString m_strRoute;
    CString m_strAssortCode;
    CString m_strShippingBarCode;
    int m_nQuantity2 = 0;
    // The bits of single-precision floats: [0] red, [1] green, [2] blue, [3] the timer value.
    CDWordArray m_values;
    int m_nVersion = 1;
};
