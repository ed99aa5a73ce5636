/*
 * Parses XML into a libxml2 tree, gives access to it through node handles and writes it back with
 * a serialiser of its own. Bytes whose declaration names a code page the framework converts are
 * turned into UTF-8 before parsing. For output, ToBytes takes the code page from m_strDeclaration,
 * and Writer escapes and encodes names and texts as it walks the elements. CXmlDocument frees the
 * tree while a CXmlNode only points into it, so handles must not be used after Clear, a load or
 * the end of the document.
 */
#include "fw/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "fw/CodePage.h"
#include "fw/Path.h"

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
CString S(const xmlChar* s) { return CString(s ? reinterpret_cast<const char*>(s) : ""); }

// Takes over a string the library allocated.
CString TakeLibraryString(xmlChar* s) {
    CString text = S(s);
    if (s) xmlFree(s);
    return text;
}

// Line breaks and tabs need references where a parser would change them: it turns a bare carriage
// return into a newline anywhere, and newlines and tabs into spaces inside an attribute value. In
// element text a quote, newline or tab survives as it is.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) out += "&quot;";
            else out += c;
            break;
        case '\r': out += "&#13;"; break;
        case '\n':
            if (attribute) out += "&#10;";
            else out += c;
            break;
        case '\t':
            if (attribute) out += "&#9;";
            else out += c;
            break;
        default: out += c;
        }
    }
}

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
size_t Utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// Expects one whole sequence as cut out by Utf8Length. The bytes E2 82 AC give 0x2000 | 0x80 |
// 0x2C = 0x20AC. Any other size answers the first byte, so s must not be empty.
unsigned DecodeUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    switch (s.size()) {
    case 2: return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    case 3: return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    case 4: return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    default: return p[0];
    }
}

// Escaped markup (UTF-8, only ASCII markup characters) into the code page: a character the code
// page cannot carry becomes a character reference.
std::string EncodeWithReferences(std::string_view utf8, fw::CodePage cp) {
    std::string out;
    // The whole text is tried first; only when that fails is it taken character by character,
    // after dropping whatever the attempt left in out.
    if (fw::TryToCodePage(utf8, cp, out)) return out;
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        // The length is cut to what remains, so a lead byte at the very end of the text is not
        // read past. With n at least 1 the loop always advances.
        const size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view ch = utf8.substr(i, n);
        std::string bytes;
        if (fw::TryToCodePage(ch, cp, bytes)) out += bytes;
        else out += "&#" + std::to_string(DecodeUtf8(ch)) + ";";
        i += n;
    }
    return out;
}

// Writes the markup of one element; false when a name cannot be carried by the code page.
class Writer {
public:
    Writer(bool convert, fw::CodePage cp) : m_convert(convert), m_cp(cp) {}

    bool Name(std::string& out, const char* name, CString& error) const {
        // The library answers 0 for a valid name. Names are checked here because a tree built
        // through AppendElement or SetAttribute takes them unchecked.
        if (xmlValidateName(X(name), 0) != 0) {
            error = FormatString("\"%s\" is not an XML name.", name);
            return false;
        }
        if (!m_convert) {
            out += name;
            return true;
        }
        std::string bytes;
        // Unlike text, a name cannot hold character references, so one that does not fit the code
        // page fails the whole write.
        if (!fw::TryToCodePage(name, m_cp, bytes)) {
            error = FormatString("The name \"%s\" cannot be written in %s.", name, fw::CodePageName(m_cp));
            return false;
        }
        out += bytes;
        return true;
    }

    void Text(std::string& out, std::string_view text, bool attribute) const {
        std::string escaped;
        // Escaping has to come before encoding: the other way round, the '&' of the references
        // that EncodeWithReferences adds would itself be escaped.
        AppendEscaped(escaped, text, attribute);
        out += m_convert ? EncodeWithReferences(escaped, m_cp) : escaped;
    }

    // Recurses through the child elements, appending to out as it goes; after a false answer out
    // holds unfinished markup and error tells why.
    bool Element(std::string& out, xmlNode* node, CString& error) const {
        const char* name = reinterpret_cast<const char*>(node->name);
        out += '<';
        if (!Name(out, name, error)) return false;
        for (xmlAttr* a = node->properties; a; a = a->next) {
            out += ' ';
            if (!Name(out, reinterpret_cast<const char*>(a->name), error)) return false;
            out += "=\"";
            // The library allocates the attribute's content, and TakeLibraryString frees it after
            // copying. The temporary CString lives until the call returns, so the view stays valid
            // throughout Text.
            Text(out, TakeLibraryString(xmlNodeGetContent(reinterpret_cast<xmlNode*>(a))).view(), true);
            out += '"';
        }
        if (!node->children) {
            out += "/>";
            return true;
        }
        out += '>';
        for (xmlNode* c = node->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE) {
                if (!Element(out, c, error)) return false;
            } else if (c->type == XML_TEXT_NODE) {
                Text(out, reinterpret_cast<const char*>(c->content ? c->content : X("")), false);
            }
        }
        out += "</";
        // The answer can be ignored, since the same name has already passed for the opening tag.
        Name(out, name, error);
        out += '>';
        return true;
    }

private:
    bool m_convert;
    fw::CodePage m_cp;
};

// Keeps the first error the parser reports (later ones follow from it).
void KeepFirstError(void* userData, xmlErrorPtr error) {
    // A parser context passes itself as the user data of its handlers by default, so the caller's
    // error record is reached through _private, which LoadBytes sets. A code other than 0 marks
    // the record as filled; warnings are passed over.
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    auto* first = static_cast<XmlParseError*>(ctxt->_private);
    if (!first || first->code != 0 || !error || error->level < XML_ERR_ERROR) return;
    first->code = error->code;
    first->line = error->line;
    first->message = CString(error->message ? error->message : "Parse error").TrimRight();
}

// The code page the bytes are converted from before parsing, when the declaration names one the
// framework converts itself.
bool ConvertedCodePage(const std::string& bytes, fw::CodePage& cp) {
    const CString encoding = XmlDeclaredEncoding(bytes);
    return !encoding.IsEmpty() && fw::CodePageFromName(encoding.str(), cp) && cp != fw::CodePage::Utf8;
}

} // namespace

// ---- CXmlNode ---------------------------------------------------------------------------------------

bool CXmlNode::IsElement() const { return m_node && m_node->type == XML_ELEMENT_NODE; }

CString CXmlNode::GetTagName() const {
    if (!m_node) return CString();
    const CString name = S(m_node->name);
    // For a prefix bound to a namespace the parser keeps the prefix apart from the name, so it is
    // put back here. An unbound prefix is already part of the name.
    if (m_node->ns && m_node->ns->prefix) return S(m_node->ns->prefix) + ":" + name;
    return name;
}

CString CXmlNode::GetBaseName() const {
    if (!m_node) return CString();
    const CString name = S(m_node->name);
    const int colon = name.Find(':');
    return colon < 0 ? name : name.Mid(colon + 1);
}

CString CXmlNode::GetText() const {
    // The content of an element includes the text of all its descendants, joined in document
    // order.
    return m_node ? TakeLibraryString(xmlNodeGetContent(m_node)) : CString();
}

bool CXmlNode::GetAttribute(const char* name, CString& out) const {
    if (!IsElement()) return false;
    xmlChar* value = xmlGetProp(m_node, X(name));
    // Null means the attribute is absent, and out is left as it was; an attribute that is present
    // but empty answers true with an empty text.
    if (!value) return false;
    out = TakeLibraryString(value);
    return true;
}

bool CXmlNode::HasAttribute(const char* name) const { return IsElement() && xmlHasProp(m_node, X(name)); }

void CXmlNode::SetAttribute(const char* name, const CString& value) {
    if (IsElement()) xmlSetProp(m_node, X(name), X(value));
}

CXmlNode CXmlNode::AppendElement(const CString& name) {
    if (!m_node) return CXmlNode();
    // Given no namespace, the library lets the child inherit its parent's, so under a prefixed
    // parent GetTagName reports that prefix for the child too.
    return CXmlNode(xmlNewChild(m_node, nullptr, X(name), nullptr));
}

void CXmlNode::AppendText(const CString& text) {
    if (!m_node) return;
    xmlNode* t = xmlNewText(X(text));
    // Appended directly: the library would merge it into a preceding text node.
    t->parent = m_node;
    // All the links are set by hand: the library and GetChildNodes follow children and next, and
    // the next append relies on last. Neighbouring text nodes stay separate in the tree but are
    // written as one run of text.
    t->doc = m_node->doc;
    if (!m_node->children) {
        m_node->children = m_node->last = t;
    } else {
        t->prev = m_node->last;
        m_node->last->next = t;
        m_node->last = t;
    }
}

std::vector<CXmlNode> CXmlNode::GetChildNodes() const {
    std::vector<CXmlNode> nodes;
    if (m_node)
        for (xmlNode* c = m_node->children; c; c = c->next) nodes.emplace_back(c);
    return nodes;
}

std::vector<CXmlNode> CXmlNode::GetChildElements() const {
    std::vector<CXmlNode> nodes;
    if (m_node)
        for (xmlNode* c = m_node->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) nodes.emplace_back(c);
    return nodes;
}

namespace {
// Goes depth first, so matches come in document order; the starting node is not among them. The
// comparison uses the full tag name, prefix included.
void CollectByTagName(xmlNode* node, const CString& name, std::vector<CXmlNode>& out) {
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (CXmlNode(c).GetTagName() == name) out.emplace_back(c);
        CollectByTagName(c, name, out);
    }
}
} // namespace

std::vector<CXmlNode> CXmlNode::GetElementsByTagName(const CString& name) const {
    std::vector<CXmlNode> nodes;
    if (m_node) CollectByTagName(m_node, name, nodes);
    return nodes;
}

// ---- CXmlDocument -----------------------------------------------------------------------------------

CXmlDocument::CXmlDocument() { Clear(); }

CXmlDocument::~CXmlDocument() {
    if (m_doc) xmlFreeDoc(m_doc);
}

void CXmlDocument::Clear() {
    if (m_doc) xmlFreeDoc(m_doc);
    // There is always a document afterwards, though without a root, so CreateRoot can be called at
    // once. The empty declaration makes ToBytes write none and stay with UTF-8.
    m_doc = xmlNewDoc(X("1.0"));
    m_strDeclaration.Empty();
}

CXmlNode CXmlDocument::CreateRoot(const CString& name) {
    xmlNode* root = xmlNewDocNode(m_doc, nullptr, X(name), nullptr);
    // The library unlinks the former root and hands it back, leaving the caller to free it;
    // handles into that old tree end here.
    if (xmlNode* old = xmlDocSetRootElement(m_doc, root)) xmlFreeNode(old);
    return CXmlNode(root);
}

CXmlNode CXmlDocument::GetDocumentElement() const { return CXmlNode(xmlDocGetRootElement(m_doc)); }

bool CXmlDocument::ToBytes(std::string& out, CString& error) const {
    fw::CodePage cp = fw::CodePage::Utf8;
    const CString encoding = XmlDeclaredEncoding(m_strDeclaration.str());
    const bool convert = !encoding.IsEmpty() && fw::CodePageFromName(encoding.str(), cp) && cp != fw::CodePage::Utf8;
    const Writer writer(convert, cp);
    out.clear();
    if (!m_strDeclaration.IsEmpty()) {
        std::string declaration;
        // Without conversion the declaration is merely copied, and the comma expression yields
        // false, so only a failed conversion enters the error branch.
        if (convert ? !fw::TryToCodePage(m_strDeclaration.view(), cp, declaration)
                    : (declaration = m_strDeclaration.str(), false)) {
            error = "The XML declaration cannot be written in its own encoding.";
            return false;
        }
        out += "<?xml " + declaration + "?>\r\n";
    }
    if (xmlNode* root = xmlDocGetRootElement(m_doc)) {
        if (!writer.Element(out, root, error)) return false;
        out += "\r\n";
    }
    return true;
}

bool CXmlDocument::Save(const CString& path, CString& error) const {
    std::string bytes;
    if (!ToBytes(bytes, error)) return false;
    const CString target = fw::ResolvePath(path);
    // The bytes go to a file beside the target ("a.xml.tmp" for "a.xml") that is then renamed over
    // it, so a failed write leaves the existing file untouched.
    const std::string temp = target.str() + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (f) {
            f.write(bytes.data(), std::streamsize(bytes.size()));
            // Closing flushes the buffer, so a write that fails only then still shows in the test
            // of f below.
            f.close();
        }
        if (!f) {
            error = FormatString("Cannot write the file %s: %s", target.c_str(), std::strerror(errno));
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        // The message is built before the temporary file is removed, because remove may change
        // errno.
        error = FormatString("Cannot write the file %s: %s", target.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool CXmlDocument::LoadBytes(const std::string& bytes, XmlParseError& error) {
    Clear();
    fw::CodePage cp;
    std::string text;
    const char* encoding = nullptr;
    if (ConvertedCodePage(bytes, cp)) {
        text = fw::FromCodePage(bytes, cp);
        // The declaration inside the text still names the old code page; naming UTF-8 here
        // overrides it, as the parser would otherwise decode the converted text a second time.
        encoding = "UTF-8";
    } else {
        text = bytes;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        error = {0, 0, "Out of memory"};
        return false;
    }
    // No network, no external entities or DTD loading, no messages on standard error.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    error = XmlParseError();
    ctxt->_private = &error;
    ctxt->sax->serror = KeepFirstError;
    xmlDoc* doc = xmlCtxtReadMemory(ctxt, text.data(), int(text.size()), nullptr, encoding, options);
    if (!doc || !ctxt->wellFormed) {
        // A failed parse always ends with a code other than 0, with -1 as the last resort. Code 0
        // with a message stands for failures before parsing, such as a file that cannot be opened.
        if (error.code == 0) {
            error.code = ctxt->lastError.code ? ctxt->lastError.code : -1;
            error.line = ctxt->lastError.line;
            error.message = "Parse error";
        }
        if (doc) xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return false;
    }
    xmlFreeParserCtxt(ctxt);
    // The empty document from Clear is replaced only once parsing has succeeded, so after a
    // failure the object holds that empty document.
    xmlFreeDoc(m_doc);
    m_doc = doc;
    return true;
}

bool CXmlDocument::Load(const CString& path, XmlParseError& error) {
    Clear();
    std::ifstream f(fw::ResolvePath(path).str(), std::ios::binary);
    if (!f) {
        error = {0, 0, FormatString("Cannot open the file %s", path.c_str())};
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return LoadBytes(bytes, error);
}

CString XmlDeclaredEncoding(const std::string& text) {
    // Only the declaration (or the first line) is looked at.
    const size_t end = text.find("?>");
    // ToBytes passes a declaration without "?>", in which case the first 200 bytes are searched.
    const std::string head = text.substr(0, end == std::string::npos ? std::min<size_t>(text.size(), 200) : end);
    size_t pos = head.find("encoding");
    if (pos == std::string::npos) return CString();
    pos = head.find_first_of("\"'", pos);
    if (pos == std::string::npos) return CString();
    // The closing quote must be of the same kind as the opening one. In encoding="latin1" the
    // quotes stand at 9 and 16, so the 6 characters from 10 are returned.
    const size_t close = head.find(head[pos], pos + 1);
    if (close == std::string::npos) return CString();
    return CString(head.substr(pos + 1, close - pos - 1).c_str());
}
