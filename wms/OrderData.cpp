/*
 * Fills an order line in one of three ways: as a copy of another line, from an archive, or from
 * the attributes of an Order element. The links to the order info, section and list attributes are
 * plain pointers, yet reading an archive can create those records through the line, so Serialize
 * notes them and FreeUnheldLinks settles them by the archive's claims. Colour and timer value
 * share one array of raw float bits, which grows on demand and whose size decides what their
 * getters report.
 */
#include "wms/OrderData.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/doc/XmlHelpers.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

KX_IMPLEMENT_SERIAL(COrderData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
const char* const kBadStyleText = "%s 是无效的Style。 ";

// Whether the next object reference of the loading archive brings a new object (its record
// follows) rather than naming one read before or none. The archive stays where it was.
bool NextReferenceIsNew(CArchive& ar) {
    // The tag can only be judged by reading it, so the position is kept here and restored at the
    // end; ReadObjectOf then meets the same tag again.
    const size_t at = ar.GetPosition();
    uint16_t tag = 0;
    ar >> tag;
    bool isNew = false;
    if (tag == 0xFFFF) {
        isNew = true;  // a new class and an object of it
    } else if (tag == 0x7FFF) {
        // 0x7FFF announces a 32-bit tag, whose top bit plays the part that 0x8000 plays in the
        // short form.
        uint32_t big = 0;
        ar >> big;
        isNew = (big & 0x80000000u) != 0;
    } else {
        // For example, 0x8003 brings a new object, while 0x0005 names one read before and 0 stands
        // for none.
        isNew = (tag & 0x8000) != 0;  // an object of a class read before
    }
    ar.Seek(at);
    return isNew;
}
} // namespace

// m_pMadeByLink is not copied and stays null, so a copy never claims or frees records that the
// source line brought out of an archive.
COrderData::COrderData(const COrderData& other)
    : CObject(),
      m_pListAttr(other.m_pListAttr),
      m_pOrderInfo(other.m_pOrderInfo),
      m_pSection(other.m_pSection),
      m_strFrom(other.m_strFrom),
      m_strTo(other.m_strTo),
      m_strProductID(other.m_strProductID),
      m_strProductIDExt(other.m_strProductIDExt),
      m_nQuantity(other.m_nQuantity),
      m_strLocation(other.m_strLocation),
      m_strLocation2(other.m_strLocation2),
      m_strOutput(other.m_strOutput),
      m_nStyle(other.m_nStyle),
      m_strBranchIn(other.m_strBranchIn),
      m_strBranchOut(other.m_strBranchOut),
      m_strOption(other.m_strOption),
      m_strGroup(other.m_strGroup),
      m_strTraceCode(other.m_strTraceCode),
      m_strBarCode(other.m_strBarCode),
      m_strDestination(other.m_strDestination),
      m_strRoute(other.m_strRoute),
      m_strAssortCode(other.m_strAssortCode),
      m_strShippingBarCode(other.m_strShippingBarCode),
      m_nQuantity2(other.m_nQuantity2),
      m_nVersion(1) {
    m_values.Copy(other.m_values);
}

// Resets the numbers and the links only; the texts and the value array keep what they hold.
void COrderData::Init() {
    m_nVersion = 1;
    m_nQuantity = 0;
    m_nQuantity2 = 0;
    m_nStyle = 0;
    m_pOrderInfo = nullptr;
    m_pSection = nullptr;
    m_pListAttr = nullptr;
}

void COrderData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // This order is the file format. The loading branch repeats it term by term, so a change
        // to one branch needs the same change at the same place in the other.
        ar << int32_t(m_nVersion) << m_strProductID << int32_t(m_nQuantity) << m_strLocation << m_strOutput
           << int32_t(m_nStyle) << m_strBranchIn << m_strBranchOut << m_strFrom << m_strTo << m_strOption
           << m_strGroup << m_strTraceCode << m_strBarCode << m_strDestination << m_strAssortCode
           << m_strShippingBarCode << int32_t(m_nQuantity2);
        SerializeValueArray(ar, m_values);
        ar.WriteObject(m_pOrderInfo);
        ar.WriteObject(m_pSection);
        ar.WriteObject(m_pListAttr);
        ar << m_strLocation2 << m_strProductIDExt << m_strRoute;
        return;
    }
    int32_t version, quantity, style, quantity2;
    ar >> version >> m_strProductID >> quantity >> m_strLocation >> m_strOutput >> style >> m_strBranchIn >>
        m_strBranchOut >> m_strFrom >> m_strTo >> m_strOption >> m_strGroup >> m_strTraceCode >> m_strBarCode >>
        m_strDestination >> m_strAssortCode >> m_strShippingBarCode >> quantity2;
    m_nQuantity = quantity;
    m_nStyle = style;
    m_nQuantity2 = quantity2;
    SerializeValueArray(ar, m_values);
    // A link that brings its record along is noted: the record's owner must take it by the time
    // the read ends. A line whose read fails frees what its links brought.
    try {
        auto link = [&](int slot, auto*& member) {
            // This has to be asked before ReadObjectOf moves past the tag; afterwards a new record
            // could not be told from one read before.
            const bool isNew = NextReferenceIsNew(ar);
            member = ar.ReadObjectOf<std::remove_pointer_t<std::remove_reference_t<decltype(member)>>>();
            if (isNew) m_pMadeByLink[slot] = member;
        };
        link(0, m_pOrderInfo);
        link(1, m_pSection);
        link(2, m_pListAttr);
        ar >> m_strLocation2 >> m_strProductIDExt >> m_strRoute;
    } catch (...) {
        FreeUnheldLinks(ar);
        throw;
    }
}

bool COrderData::FreeUnheldLinks(CArchive& ar) {
    bool freed = false;
    for (CObject*& made : m_pMadeByLink) {
        // The claim succeeds only for a record that no owner has taken. After a good read this
        // must therefore run once the owners have made their claims, or it would delete records
        // they still need.
        if (made && ar.ClaimObject(made)) {
            // The matching link is cleared before the delete, so the line keeps no pointer to the
            // freed record.
            if (made == m_pOrderInfo) m_pOrderInfo = nullptr;
            if (made == m_pSection) m_pSection = nullptr;
            if (made == m_pListAttr) m_pListAttr = nullptr;
            delete made;
            freed = true;
        }
        // Forgotten even when an owner holds the record, so a second call finds nothing and
        // answers false.
        made = nullptr;
    }
    return freed;
}

// A refused Style returns at once: the attributes read before it are already stored and those
// after it are not read, so the line is then only partly filled.
BOOL COrderData::ReadOrderElement(const CXmlNode& element) {
    CString text;
    auto read = [&](const char* name, CString& field) { XmlGetAttributeText(element, name, field); };
    auto readInt = [&](const char* name, int& field) {
        // A missing attribute leaves the number as it was. atoi takes the leading digits, so "12x"
        // gives 12 and "abc" gives 0.
        if (XmlGetAttributeText(element, name, text)) field = atoi(text.c_str());
    };
    read("ProductID", m_strProductID);
    read("ProductIDExt", m_strProductIDExt);
    readInt("Quantity", m_nQuantity);
    readInt("Quantity2", m_nQuantity2);
    read("Location", m_strLocation);
    read("Location2", m_strLocation2);
    if (XmlGetAttributeText(element, "Style", text)) {
        CString lower = text;
        lower.MakeLower();
        if (lower.IsEmpty() || lower == "bara") m_nStyle = 0;
        else if (lower == "inner") m_nStyle = 1;
        else if (lower == "outer") m_nStyle = 2;
        else {
            UiMessageBox(FormatString(kBadStyleText, text.c_str()));
            return FALSE;
        }
    }
    read("Output", m_strOutput);
    read("BranchIn", m_strBranchIn);
    read("BranchOut", m_strBranchOut);
    read("From", m_strFrom);
    read("To", m_strTo);
    read("Grp", m_strGroup);
    // Group is consulted only while the field is still empty, so a filled Grp wins over it.
    if (m_strGroup.IsEmpty()) read("Group", m_strGroup);
    read("Option", m_strOption);
    read("TraceCode", m_strTraceCode);
    read("BarCode", m_strBarCode);
    read("Destination", m_strDestination);
    read("AssortCode", m_strAssortCode);
    read("ShippingBarCode", m_strShippingBarCode);
    read("Route", m_strRoute);
    CString red, green, blue;
    // All three components must be present; if one is missing, the values are left alone.
    if (XmlGetAttributeText(element, "ColorR", red) && XmlGetAttributeText(element, "ColorG", green) &&
        XmlGetAttributeText(element, "ColorB", blue))
        SetColor(float(atof(red.c_str())), float(atof(green.c_str())), float(atof(blue.c_str())));
    if (XmlGetAttributeText(element, "TimerCount", text)) SetTimerCount(float(atof(text.c_str())));
    return TRUE;
}

// The array holds 32-bit words, so the bits are copied and not converted: 0.5 is held as
// 0x3F000000. The index is not checked here; the callers make sure of the array's size first.
float COrderData::GetValue(int index) const {
    const uint32_t bits = m_values[index];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void COrderData::SetValue(int index, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    m_values[index] = bits;
}

void COrderData::SetColor(float red, float green, float blue) {
    // The array only ever grows here, because cutting it to three entries would drop a timer value
    // held at index 3.
    if (m_values.GetSize() < 3) m_values.SetSize(3);
    const float rgb[3] = {red, green, blue};
    // A NaN fails both comparisons and becomes 1 as well.
    for (int i = 0; i < 3; ++i) SetValue(i, rgb[i] >= 0.0f && rgb[i] <= 1.0f ? rgb[i] : 1.0f);
}

BOOL COrderData::GetColor(float& red, float& green, float& blue) const {
    if (m_values.GetSize() < 3) return FALSE;
    red = GetValue(0), green = GetValue(1), blue = GetValue(2);
    return TRUE;
}

void COrderData::SetTimerCount(float value) {
    // The timer value sits behind the three colour entries, so its index is 3 whether or not a
    // colour was set.
    if (m_values.GetSize() < 4) m_values.SetSize(4);
    SetValue(3, value);
}

BOOL COrderData::GetTimerCount(float& value) const {
    if (m_values.GetSize() < 4) return FALSE;
    value = GetValue(3);
    return TRUE;
}
