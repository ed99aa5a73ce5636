// The message text form: six length-prefixed header strings, the parameter block and the
// condition block, each part preceded by its length in bytes of the system code page ("%6d").
#include "core/Message.h"
#include "core/MessageTextFields.h"

using namespace msgtext;

namespace {

constexpr size_t kMaxWide = MaxLength(kWideField);

} // namespace

// --- writing -------------------------------------------------------------------------------

bool CMessage::AppendParameters(std::string& out) const {
    if (size_t(m_mapParameters.GetCount()) > kMaxWide) return false;
    AppendNumber(out, size_t(m_mapParameters.GetCount()), kWideField);
    bool ok = true;
    ForEachMapEntry(m_mapParameters, [&](const CString& name, CMessageValue* value) {
        if (!ok) return;
        ok = AppendPiece(out, name.view(), kWideField) && AppendObjectPiece(out, *value, kWideField);
    });
    return ok;
}

// The count written is the number of conditions that follow, so that the block always reads
// back whole (the running count of added conditions can differ from it after CopyFrom onto a
// message with conditions, or after loading an older record).
bool CMessage::AppendConditions(std::string& out) const {
    int count = CountConditions();
    if (size_t(count) > kMaxWide) return false;
    AppendNumber(out, size_t(count), kWideField);
    bool ok = true;
    ForEachCondition([&](const CString&, const CMessageReportCondition& condition) {
        ok = ok && AppendObjectPiece(out, condition, kWideField);
    });
    return ok;
}

bool CMessage::AppendText(std::string& out) const {
    for (const CString* header : {&m_strGateway, &m_strSender, &m_strDestination, &m_strCommand,
                                  &m_strReportEvent, &m_strUpdateEvent})
        if (!AppendPiece(out, header->view(), kWideField)) return false;
    size_t at = OpenField(out, kWideField);
    if (!AppendParameters(out) || !CloseField(out, at, kWideField)) return false;
    at = OpenField(out, kWideField);
    return AppendConditions(out) && CloseField(out, at, kWideField);
}

BOOL CMessage::ToText(CString& out) const { return WriteText(*this, out) ? TRUE : FALSE; }

CString CMessage::ToText() const {
    CString text;
    ToText(text);
    return text;
}

CString CMessage::ParametersToText() const {
    std::string text;
    return AppendParameters(text) ? CString(std::move(text)) : CString();
}

CString CMessage::ConditionsToText() const {
    std::string text;
    return AppendConditions(text) ? CString(std::move(text)) : CString();
}

// --- reading -------------------------------------------------------------------------------

bool CMessage::ReadParameters(std::string_view block) {
    if (block.size() < size_t(kWideField)) return false;
    int count = ParseNumber(block.substr(0, kWideField));
    size_t pos = kWideField;
    for (int i = 0; i < count; ++i) {
        std::string_view name, text;
        if (!ReadPiece(block, pos, kWideField, name) || !ReadPiece(block, pos, kWideField, text)) return false;
        // A value text that does not read leaves that value as it was (an untyped value writes an
        // empty text); the block goes on with the next parameter.
        ParameterForSetting(FromSystemBytes(name))->FromBytes(text);
    }
    return true;
}

bool CMessage::ReadConditions(std::string_view block) {
    if (block.size() < size_t(kWideField)) return false;
    int count = ParseNumber(block.substr(0, kWideField));
    size_t pos = kWideField;
    for (int i = 0; i < count; ++i) {
        std::string_view text;
        if (!ReadPiece(block, pos, kWideField, text)) return false;
        // A condition text that does not read whole is filed with what it held.
        auto condition = std::make_unique<CMessageReportCondition>();
        condition->FromBytes(text);
        CString variable = condition->GetVariableName();
        if (!GetReportVariable(variable)) {
            auto value = std::make_unique<CMessageValue>();
            value->SetTypeName(condition->GetTypeName());
            PutReportVariable(variable, value.release());
        }
        AppendCondition(variable, condition.release());
    }
    return true;
}

BOOL CMessage::ParseParameterText(const CString& text) { return ReadParameters(text.view()) ? TRUE : FALSE; }

BOOL CMessage::ParseConditionText(const CString& text) { return ReadConditions(text.view()) ? TRUE : FALSE; }

BOOL CMessage::FromText(const CString& text) { return FromBytes(text.view()); }

BOOL CMessage::FromBytes(std::string_view frame) {
    size_t pos = 0;
    for (CString* header : {&m_strGateway, &m_strSender, &m_strDestination, &m_strCommand, &m_strReportEvent,
                            &m_strUpdateEvent}) {
        std::string_view piece;
        if (!ReadPiece(frame, pos, kWideField, piece)) return FALSE;
        *header = FromSystemBytes(piece);
    }
    // The frame is read once both blocks are: a block that fails part way leaves what it read in
    // the message, and the frame still counts as read.
    std::string_view parameters, conditions;
    if (!ReadPiece(frame, pos, kWideField, parameters)) return FALSE;
    ReadParameters(parameters);
    if (!ReadPiece(frame, pos, kWideField, conditions)) return FALSE;
    ReadConditions(conditions);
    return TRUE;
}
