/*
 * Stores and loads the attributes of an order list in one fixed order, and fills them from an XML
 * element that must have an ID.
 */
#include "wms/OrderListAttr.h"

#include "core/doc/XmlHelpers.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(COrderListAttr, CObject, VERSIONABLE_SCHEMA | 1)

void COrderListAttr::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strFrom << m_strGroup << m_strID << m_strTo << m_strOption;
        return;
    }
    int32_t version;
    ar >> version >> m_strFrom >> m_strGroup >> m_strID >> m_strTo >> m_strOption;
}

BOOL COrderListAttr::ReadAttributes(const CXmlNode& element) {
    // Checked first: without an ID the other four fields keep what they held.
    if (!XmlGetAttributeText(element, "ID", m_strID)) return XmlReportMissingAttribute("ID") ? TRUE : FALSE;
    // Each text from its own spelling, else from the upper-case one.
    auto read = [&](const char* name, const char* upper, CString& field) {
        // The upper-case name is tried only if the first cannot be read, so To wins over TO.
        if (!XmlGetAttributeText(element, name, field)) XmlGetAttributeText(element, upper, field);
    };
    read("To", "TO", m_strTo);
    read("From", "FROM", m_strFrom);
    read("Group", "GROUP", m_strGroup);
    read("Option", "OPTION", m_strOption);
    return TRUE;
}
