#include "fw/ui/TextDragItem.h"

#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/UiHost.h"

std::vector<char> CTextDragItem::GetData() const {
    if (m_strText.IsEmpty()) return {};
    const char* text = m_strText.c_str();
    return std::vector<char>(text, text + m_strText.GetLength() + 1);
}

UINT CTextDragItem::DoDragDrop(CDialog& dialog, int x, int y, UINT allowedEffects) const {
    if (GetData().empty()) return DROPEFFECT_NONE;
    TextDragRequest request;
    request.text = m_strText;
    request.allowedEffects = allowedEffects;
    // The host measures the text; the rectangle starts at the click, which lies at its corner.
    request.rect = {x, y, x, y};
    return dialog.GetHost()->DoTextDrag(request);
}

void CTextDragItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        std::string bytes = fw::ToSystem(m_strText.str());
        ar.Write(bytes.c_str(), bytes.size() + 1);
        return;
    }
    std::string line;
    char c;
    while (ar.Read(&c, 1) == 1 && c != '\n') line += c;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    m_strText = CString(fw::FromSystem(line).c_str());
}
