#pragma once
// What the layout wizards that keep their fields in an XML parameter file share: their control
// places given in pixels, the file dialogs for the parameter file, the check of the chosen name and
// the reading of the file's root attributes.
#include "fw/String.h"
#include "fw/XmlDocument.h"
#include "fw/ui/UiHost.h"
#include "fw/ui/UiTypes.h"

// A place given in pixels of the client area, in the dialog units of the control table.
UiRect DialogPixelRect(int x, int y, int w, int h);

// The file dialog for a parameter file (extension "xml"), starting in the folder given (the model's).
FileDialogRequest ParameterFileRequest(bool open, const char* filter, bool overwritePrompt, const CString& folder);

// Whether the name ends in ".xml" exactly (the dot after the last folder separator).
bool HasXmlFileName(const CString& path);

// A number as a whole (blanks around it allowed): a text with anything else is no number.
bool ParseWholeNumber(const CString& text, double& value);

// Loads the file and gives its root element; false when the file does not load or has none.
bool LoadXmlRoot(const CString& path, CXmlDocument& document, CXmlNode& root);

// An attribute of the element read with atoi; false when the element does not have it.
bool ReadIntAttribute(const CXmlNode& element, const char* name, int& out);
