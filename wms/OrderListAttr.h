#pragma once
// COrderListAttr: the attributes of one order list of an order file section: its ID, the device it
// goes to ("To") and comes from ("From"), its group and its option. The section owns it.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CXmlNode;

class COrderListAttr : public CObject {
    KX_DECLARE_SERIAL(COrderListAttr)
public:
    COrderListAttr() { Init(); }
    COrderListAttr(const CString& id, const CString& to, const CString& from)
        : m_strID(id), m_strTo(to), m_strFrom(from) { Init(); }

    // Version, From, Group, ID, To, Option. Reading ignores the version.
    void Serialize(CArchive& ar) override;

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

    // Reads an OrderList element: ID is required (else its message and FALSE); To, From, Group
    // and Option come from their own spelling, else from the upper-case one, else stay empty.
    BOOL ReadAttributes(const CXmlNode& element);

private:
    CString m_strID;
    CString m_strTo;
    CString m_strFrom;
    CString m_strGroup;
    CString m_strOption;
    int m_nVersion = 1;
};
