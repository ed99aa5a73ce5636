#pragma once
// Helpers every XML reader of the system shares: loading with the read-error message, name and
// attribute tests, and the messages for a missing element or attribute.
#include "fw/String.h"
#include "fw/XmlDocument.h"

// False at once for an empty path. When the file cannot be read or parsed, shows
// "XML Read Error!\n\nFileName: <name><ext>\nLine: <line>" and answers false.
bool XmlLoadDocument(const CString& path, CXmlDocument& document);
// True when the node's name without namespace prefix is exactly the text.
bool XmlNodeNameIs(const CXmlNode& node, const char* name);
// False (out unchanged) when the element has no such attribute; else its text.
bool XmlGetAttributeText(const CXmlNode& element, const char* name, CString& out);
// Message "没有定义要素标签的[<name>]。"; answers false.
bool XmlReportMissingElement(const CString& name);
// Message "没有定义属性值[<name>]。"; answers false.
bool XmlReportMissingAttribute(const CString& name);
// The open dialog of the order scheduler's simulation master file; "" when cancelled.
CString ChooseSimulationMasterFile();
