#pragma once
// A small DOM over the XML library: build a tree, write it in the encoding its declaration names,
// and read files back into a tree. Every XML file of the system goes through it.
//
// Encoding: texts inside are UTF-8. A document whose declaration names a code page the framework
// knows (Shift-JIS -> CP932, GB18030/GBK ...) is written in that code page; a character of a text
// or attribute value that the code page cannot carry is written as a character reference
// ("&#26102;"), so it reads back unchanged. A name that the code page cannot carry is refused.
// Reading converts the declared code page with the framework's tables before parsing.
#include <string>
#include <vector>

#include "fw/String.h"

struct _xmlDoc;
struct _xmlNode;

// Where and why a file could not be read.
struct XmlParseError {
    int code = 0;    // the parser's error code (0 when the file could not be opened)
    long line = 0;   // 1-based line, 0 when unknown
    CString message;
};

// A node of a document (a handle: the document owns the node). A null handle answers empty.
class CXmlNode {
public:
    CXmlNode() = default;
    explicit CXmlNode(_xmlNode* node) : m_node(node) {}

    explicit operator bool() const { return m_node != nullptr; }
    bool IsElement() const;
    // The name as written (with any prefix) and the name without its namespace prefix.
    CString GetTagName() const;
    CString GetBaseName() const;
    // The text content of the node and everything below it.
    CString GetText() const;
    // False (out unchanged) when the element has no such attribute.
    bool GetAttribute(const char* name, CString& out) const;
    bool HasAttribute(const char* name) const;
    void SetAttribute(const char* name, const CString& value);

    // A new child element at the end of the children; its handle.
    CXmlNode AppendElement(const CString& name);
    // A text node at the end of the children (also when the text is empty).
    void AppendText(const CString& text);

    // Child nodes of every kind, child elements only, and every element below this node with
    // that tag name, in document order.
    std::vector<CXmlNode> GetChildNodes() const;
    std::vector<CXmlNode> GetChildElements() const;
    std::vector<CXmlNode> GetElementsByTagName(const CString& name) const;

    _xmlNode* Raw() const { return m_node; }

private:
    _xmlNode* m_node = nullptr;
};

class CXmlDocument {
public:
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Empties the document.
    void Clear();
    // The data of the "xml" declaration written at the top, exactly as given
    // ("version = \"1.0\" encoding=\"Shift-JIS\""); its encoding names the file's code page.
    void SetDeclaration(const CString& data) { m_strDeclaration = data; }
    CString GetDeclaration() const { return m_strDeclaration; }
    // Makes a new root element (replacing any root).
    CXmlNode CreateRoot(const CString& name);
    CXmlNode GetDocumentElement() const;

    // The file's bytes: the declaration, a line break, the root element without indentation and
    // a final line break. False with a reason when a name cannot be written in the code page.
    bool ToBytes(std::string& out, CString& error) const;
    // Writes the file through a temporary beside it and replaces the target only when the whole
    // file was written; false with a reason otherwise (no file is left behind).
    bool Save(const CString& path, CString& error) const;

    // Parses bytes or a file (the path goes through fw::ResolvePath). On failure the document is
    // empty and the error says why.
    bool LoadBytes(const std::string& bytes, XmlParseError& error);
    bool Load(const CString& path, XmlParseError& error);

private:
    _xmlDoc* m_doc = nullptr;
    CString m_strDeclaration;
};

// The encoding named in an XML declaration's data or in a document's first line ("" when none).
CString XmlDeclaredEncoding(const std::string& text);
