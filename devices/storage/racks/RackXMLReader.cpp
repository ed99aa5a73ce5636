#include "devices/storage/racks/RackXMLReader.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "fw/XmlDocument.h"
#include "fw/ui/ParameterFileWizard.h"
#include "fw/ui/UiHost.h"

namespace {

// A text node that holds only blanks: a reader does not see it.
bool IsBlankText(const CXmlNode& node) {
    if (node.IsElement()) return false;
    const CString text = node.GetText();
    for (char ch : text.str())
        if (!std::isspace(static_cast<unsigned char>(ch))) return false;
    // Comments and other nodes with blank content are still seen.
    return node.GetTagName() == CString("text");
}

}  // namespace

RackXMLReader::RackXMLReader(const CString& path) : m_strPath(path) {}

RackXMLReader::~RackXMLReader() = default;

void RackXMLReader::Read() {
    m_bLoaded = 0;
    if (ReadFile()) {
        m_bLoaded = 1;
        return;
    }
    UiMessageBox("Exception occurred", MB_OK, "Error");
}

bool RackXMLReader::ReadFile() {
    CXmlDocument document;
    CXmlNode root;
    if (!LoadXmlRoot(m_strPath, document, root)) return false;

    CString text;
    auto integer = [&](const char* name, int& out) { return ReadIntAttribute(root, name, out); };
    auto real = [&](const char* name, float& out) {
        if (!root.GetAttribute(name, text)) return false;
        out = float(std::atof(text.c_str()));
        return true;
    };
    int type = 0, xcount = 0, ycount = 0, baynum = 0, levelnum = 0, order = 0, rackturn = 0;
    float xspace = 0, yspace = 0, between = 0, edge = 0, cellwidth = 0, celllength = 0;
    if (!integer("type", type) || !integer("xcount", xcount) || !integer("ycount", ycount) ||
        !real("xspace", xspace) || !real("yspace", yspace) || !real("between", between) || !real("edge", edge) ||
        !integer("order", order) || !integer("rackturn", rackturn) || !integer("baynum", baynum) ||
        !integer("levelnum", levelnum) || !real("cellwidth", cellwidth) || !real("celllength", celllength))
        return false;
    // The counts stay within what the wizard takes; a type it cannot build is still read (the
    // wizard keeps its own type then).
    for (int count : {xcount, ycount, levelnum})
        if (count < 0 || count > kMaxCount) return false;

    // The racks first (whatever their tags), then the level heights; a node that is not an element
    // (a comment, say) ends the walk. Heights beyond levelnum are not kept.
    size_t racks = 0;
    for (const CXmlNode& node : root.GetElementsByTagName("rack")) racks += node ? 1 : 0;
    CIntArray bankIds, startBays;
    CFloatArray heights;
    bankIds.SetSize(int(racks));
    startBays.SetSize(int(racks));
    heights.SetSize(levelnum);
    int rack = 0, level = 0;
    for (const CXmlNode& child : root.GetChildNodes()) {
        if (IsBlankText(child)) continue;
        if (!child.IsElement()) break;
        if (rack < int(racks)) {
            const std::vector<CXmlNode> values = child.GetChildElements();
            if (values.size() < 2) return false;
            bankIds[rack] = std::atoi(values[0].GetText().c_str());
            startBays[rack] = std::atoi(values[1].GetText().c_str());
            ++rack;
        } else if (level < levelnum) {
            double height = 0.0;
            if (!ParseWholeNumber(child.GetText(), height)) return false;
            heights[level++] = float(height);
        }
    }

    m_anBankIds = std::move(bankIds);
    m_anStartBays = std::move(startBays);
    m_afHeights = std::move(heights);
    m_nType = type;
    m_nXCount = xcount;
    m_nYCount = ycount;
    m_nBayNum = baynum;
    m_nLevelNum = levelnum;
    m_fXSpace = xspace;
    m_fYSpace = yspace;
    m_fBetween = between;
    m_fEdge = edge;
    m_fCellWidth = cellwidth;
    m_fCellLength = celllength;
    m_nOrder = order ? 1 : 0;
    m_nRackTurn = rackturn ? 1 : 0;
    return true;
}
