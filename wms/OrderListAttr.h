#pragma once
// COrderListAttr: the attributes of one order list of an order file section: its ID, the device it
// goes to ("To") and comes from ("From"), its group and its option. The section owns it.
// Least form: the texts that the devices read; reading the OrderList element and the archive form
// come with the order file reader.
#include "fw/Object.h"
#include "fw/String.h"

class COrderListAttr : public CObject {
    KX_DECLARE_DYNAMIC(COrderListAttr)
public:
    COrderListAttr() { Init(); }
    COrderListAttr(const CString& id, const CString& to, const CString& from)
        : m_strID(id), m_strTo(to), m_strFrom(from) { Init(); }

    virtual CString GetID() const { return m_strID; }
    virtual void SetID(const CString& v) { m_strID = v; }
    virtual CString GetTo() const { return m_strTo; }
    virtual void SetTo(const CString& v) { m_strTo = v; }
    virtual CString GetFrom() const { return m_strFrom; }
    virtual void SetFrom(const CString& v) { m_strFrom = v; }
    virtual CString GetGroup() const { return m_strGroup; }
    virtual void SetGroup(const CString& v) { m_strGroup = v; }
    virtual CString GetOption() const { return m_strOption; }
    virtual void SetOption(const CString& v) { m_strOption = v; }
    virtual void Init() { m_nVersion = 1; }

private:
    CString m_strID;
    CString m_strTo;
    CString m_strFrom;
    CString m_strGroup;
    CString m_strOption;
    int m_nVersion = 1;
};
