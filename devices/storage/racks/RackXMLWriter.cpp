/*
 * Writes the file in two passes: first a text skeleton holding the root element and its
 * attributes, then the same file loaded as XML, filled with rack and height elements and saved
 * over itself. A file step that fails shows a message and ends the write. RackXMLReader takes the
 * children by position, so the racks must come before the heights.
 */
#include "devices/storage/racks/RackXMLWriter.h"

#include <fstream>
#include <string>

#include "fw/Path.h"
#include "fw/XmlDocument.h"
#include "fw/ui/UiHost.h"

namespace {

CString Real(float value) { return FormatString("%f", double(value)); }
CString Int(int value) { return FormatString("%d", value); }

template <class Array>
auto EntryOr0(const Array& array, int k) -> typename std::remove_cvref_t<decltype(array[0])> {
    return k >= 0 && k < array.GetSize() ? array[k] : 0;
}

}  // namespace

RackXMLWriter::RackXMLWriter(const CString& path) : m_strPath(path) {}

RackXMLWriter::~RackXMLWriter() = default;

void RackXMLWriter::Write(int type, int xcount, int ycount, float xspace, float yspace, float between, float edge,
                          int order, int rackturn, const CIntArray& bankIds, const CIntArray& startBays, int baynum,
                          int levelnum, float cellwidth, float celllength, const CFloatArray& heights) {
    if (type < 1 || type > 3) UiMessageBox("xmax:ymax ERROR", MB_OK, "RackXMLWriter class");
    m_nRows = xcount;
    m_nColumns = ycount;

    const std::pair<const char*, CString> attributes[] = {
        {"type", Int(type)},          {"xcount", Int(xcount)},     {"ycount", Int(ycount)},
        {"xspace", Real(xspace)},     {"yspace", Real(yspace)},    {"between", Real(between)},
        {"edge", Real(edge)},         {"order", order ? "1" : "0"}, {"rackturn", rackturn ? "1" : "0"},
        {"baynum", Int(baynum)},      {"levelnum", Int(levelnum)}, {"cellwidth", Real(cellwidth)},
        {"celllength", Real(celllength)},
    };
    auto fail = [] { UiMessageBox("Exception occurred", MB_OK, "Error"); };

    // The skeleton: the declaration and the empty root with its attributes.
    std::string skeleton = "<?xml version=\"1.0\" ?>\n<combinationRack ";
    for (const auto& [name, value] : attributes) skeleton += std::string(name) + "=\"" + value.str() + "\" ";
    skeleton += "></combinationRack>\n";
    {
        // The block closes the stream, and so flushes it, before Load opens the same path.
        std::ofstream file(fw::ResolvePath(m_strPath).str(), std::ios::binary | std::ios::trunc);
        if (file) file << skeleton;
        if (!file) return fail();
    }

    // The racks and the level heights, added to the skeleton read back.
    CXmlDocument document;
    XmlParseError error;
    if (!document.Load(m_strPath, error)) return fail();
    CXmlNode root = document.GetDocumentElement();
    if (!root) return fail();
    for (int a = 0; a < m_nRows; ++a) {
        for (int u = 0; u < m_nColumns; ++u) {
            // k rises by one per rack, so the arrays go out in their stored order: with xcount 2
            // and ycount 3, row 2 column 1 gets k = 1 * 3 + 0 = 3.
            const int k = a * m_nColumns + u;
            CXmlNode rack = root.AppendElement("rack");
            rack.SetAttribute("row", Int(a + 1));
            rack.SetAttribute("column", Int(u + 1));
            // BankID must stay ahead of BayStart, since the reader takes a rack's first two child
            // elements by position, not by tag.
            rack.AppendElement("BankID").AppendText(Int(EntryOr0(bankIds, k)));
            rack.AppendElement("BayStart").AppendText(Int(EntryOr0(startBays, k)));
        }
    }
    // Three levels give i = 0 and 1, so two heights; with levelnum 1 or less the loop writes none.
    for (int i = 0; i <= levelnum - 2; ++i) root.AppendElement("CellHeight").AppendText(Real(EntryOr0(heights, i)));
    document.SetDeclaration("version=\"1.0\"");
    CString reason;
    if (!document.Save(m_strPath, reason)) fail();
}
