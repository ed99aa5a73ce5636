#include "core/MessageValue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/Message.h"
#include "core/MessageTextFields.h"
#include "fw/Archive.h"

namespace {

// Type names with their codes in the text form (code = index + 1).
const char* const kTypeNames[] = {"BOOL", "INTEGER", "FLOAT", "DOUBLE", "STRING", "VARIABLE", "LIST", "SUBMESSAGE"};
constexpr int kTypeCount = 8;
constexpr int kCodeVariable = 6;
constexpr int kCodeList = 7;
// Lists read from a text or an archive nest at most this deep, so that a hostile input cannot
// exhaust the stack.
constexpr int kMaxListDepth = 64;

int TypeCode(const CString& type) {
    for (int i = 0; i < kTypeCount; ++i)
        if (type == kTypeNames[i]) return i + 1;
    return 0;
}

void ReadInt(CArchive& ar, int& v) {
    int32_t x;
    ar >> x;
    v = x;
}

} // namespace

CMessageValue::CMessageValue() { Reset(); }

CMessageValue::~CMessageValue() { RemoveItems(); }

void CMessageValue::RemoveItems() {
    for (CMessageValue* item : m_items) delete item;
    m_items.RemoveAll();
}

void CMessageValue::Reset() { m_nRecordMark = 1; }

int CMessageValue::GetInt() const { return std::atoi(m_strText.c_str()); }

double CMessageValue::GetFloat() const { return std::atof(m_strText.c_str()); }

BOOL CMessageValue::GetBool() const { return m_strText == "TRUE" ? TRUE : FALSE; }

void CMessageValue::SetTyped(const char* type, CString text) {
    m_strType = type;
    m_bChanged = text != m_strText ? TRUE : FALSE;
    m_strText = std::move(text);
}

void CMessageValue::SetInt(int value) { SetTyped("INTEGER", FormatString("%d", value)); }

void CMessageValue::SetFloat(float value) { SetTyped("FLOAT", FormatString("%f", double(value))); }

void CMessageValue::SetDouble(double value) { SetTyped("DOUBLE", FormatString("%f", value)); }

void CMessageValue::SetString(const CString& text) { SetTyped("STRING", text); }

void CMessageValue::SetBool(BOOL value) {
    m_strType = "BOOL";
    m_strText = value ? "TRUE" : "FALSE";
}

void CMessageValue::SetVariable() { m_strType = "VARIABLE"; }

BOOL CMessageValue::SetTypeName(const CString& name) {
    if (!TypeCode(name)) return FALSE;
    m_strType = name;
    return TRUE;
}

BOOL CMessageValue::AddListItem(const CString& itemName, std::unique_ptr<CMessageValue> item) {
    m_strType = "LIST";
    if (item) {
        item->SetItemName(itemName);
        m_items.AddTail(item.release());
    }
    return TRUE;
}

void CMessageValue::SetSubMessage(const CMessage* message) {
    m_strType = "SUBMESSAGE";
    CString text;
    // The value holds the message text as UTF-8 like every other text of the program; the text
    // form converts it back to the very bytes that the inner message's lengths count.
    if (message && message->ToText(text)) m_strText = msgtext::FromSystemBytes(text.view());
}

std::unique_ptr<CMessage> CMessageValue::GetSubMessage() const {
    if (m_strType != "SUBMESSAGE") return nullptr;
    auto message = std::make_unique<CMessage>();
    std::string bytes;
    if (msgtext::AppendSystem(bytes, m_strText.view())) message->FromText(CString(std::move(bytes)));
    return message;
}

void CMessageValue::CopyFrom(const CMessageValue& other) {
    if (&other == this) return;
    m_strText = other.m_strText;
    m_strItemName = other.m_strItemName;
    m_strType = other.m_strType;
    for (const CMessageValue* item : other.m_items) {
        auto copy = std::make_unique<CMessageValue>();
        copy->CopyFrom(*item);
        m_items.AddTail(copy.release());
    }
}

// --- text form -----------------------------------------------------------------------------

bool CMessageValue::AppendText(std::string& out) const {
    int code = TypeCode(m_strType);
    if (!code) return true;  // untyped: empty value text
    msgtext::AppendNumber(out, size_t(code), 2);
    if (code != kCodeList) return msgtext::AppendSystem(out, m_strText.view());
    if (size_t(m_items.GetCount()) > msgtext::MaxLength(msgtext::kWideField)) return false;
    msgtext::AppendNumber(out, size_t(m_items.GetCount()), msgtext::kWideField);
    for (const CMessageValue* item : m_items) {
        if (!msgtext::AppendPiece(out, item->m_strItemName.view(), msgtext::kWideField) ||
            !msgtext::AppendObjectPiece(out, *item, msgtext::kWideField))
            return false;
    }
    return true;
}

BOOL CMessageValue::ToText(CString& out) const { return msgtext::WriteText(*this, out) ? TRUE : FALSE; }

CString CMessageValue::ToText() const {
    CString text;
    ToText(text);
    return text;
}

bool CMessageValue::FromBytes(std::string_view text) { return ReadText(text, 0); }

bool CMessageValue::ReadText(std::string_view text, int depth) {
    if (text.size() < 2) return false;
    int code = msgtext::ParseNumber(text.substr(0, 2));
    if (code < 1 || code > kTypeCount) return false;
    m_strType = kTypeNames[code - 1];
    if (code == kCodeVariable) return true;  // a variable keeps what the value held
    // Any other type replaces what the value held (a parameter read over an earlier one of the
    // same name but another type); a LIST read appends its items to those the value holds.
    m_strText.Empty();
    if (code != kCodeList) {
        RemoveItems();
        m_strText = msgtext::FromSystemBytes(text.substr(2));
        return true;
    }
    // LIST: a count and the named items. Lengths are not checked against the text: a cut text
    // gives short or empty pieces. Items end with the text, so a damaged count adds no more items
    // than the text has bytes.
    if (depth >= kMaxListDepth) return false;
    size_t pos = 2;
    const int count = msgtext::ParseNumber(text.substr(pos, msgtext::kWideField));
    pos = std::min(text.size(), pos + size_t(msgtext::kWideField));
    for (int i = 0; i < count && pos < text.size(); ++i) {
        const std::string_view name = msgtext::ReadClippedPiece(text, pos, msgtext::kWideField);
        const std::string_view itemText = msgtext::ReadClippedPiece(text, pos, msgtext::kWideField);
        auto item = std::make_unique<CMessageValue>();
        item->m_strItemName = msgtext::FromSystemBytes(name);
        item->ReadText(itemText, depth + 1);
        m_items.AddTail(item.release());
    }
    return true;
}

// --- archive form --------------------------------------------------------------------------

void CMessageValue::Serialize(CArchive& ar) { SerializeRecord(ar, false, 0); }

void CMessageValue::SerializeOldLayout(CArchive& ar) { SerializeRecord(ar, false, 0); }

void CMessageValue::SerializeWithItemNames(CArchive& ar) { SerializeRecord(ar, true, 0); }

void CMessageValue::SerializeRecord(CArchive& ar, bool withItemNames, int depth) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nRecordMark) << m_strText << m_strType << int32_t(m_bChanged) << int32_t(m_items.GetCount());
        for (CMessageValue* item : m_items) {
            if (withItemNames) ar << item->m_strItemName;
            item->SerializeRecord(ar, withItemNames, depth + 1);
        }
        return;
    }
    int mark, count;
    ReadInt(ar, mark);
    ar >> m_strText >> m_strType;
    ReadInt(ar, m_bChanged);
    ReadInt(ar, count);
    if (count < 0) CArchive::Throw(CArchiveException::badCount, "negative item count");
    if (count > 0 && depth >= kMaxListDepth) CArchive::Throw(CArchiveException::badCount, "lists nested too deeply");
    // Each item record holds at least its mark, two text lengths, flag and count.
    ar.CheckCount(uint64_t(count), 14);
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<CMessageValue>();
        if (withItemNames) ar >> item->m_strItemName;
        item->SerializeRecord(ar, withItemNames, depth + 1);
        m_items.AddTail(item.release());
    }
}
