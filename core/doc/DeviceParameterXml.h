#pragma once
// The XML device-parameter file: the parameters of every device of a model with their display
// units, written under one unit system and read back under any other. Devices are matched by
// name, parameters by their names in each class's grouped parameter list.
//
//   <?xml version = "1.0" encoding="Shift-JIS"?>
//   <Vemo_Device_Parameter Format_Version="1.0"><Device Name="CV_00001"><Dimention>
//   <Length Unit="mm">5000</Length>...</Dimention>...</Device>...</Vemo_Device_Parameter>
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"
#include "fw/XmlDocument.h"

class CGLElement;
class CGLElementParamProperty;
class CKorvexDoc;

class CDeviceParameterXml {
public:
    CDeviceParameterXml() = default;
    virtual ~CDeviceParameterXml();
    CDeviceParameterXml(const CDeviceParameterXml&) = delete;
    CDeviceParameterXml& operator=(const CDeviceParameterXml&) = delete;

    // The save command: asks for the file, then writes it; a failed write is shown and answers
    // false (no file is left behind).
    bool SaveParameters(const CObList& elements, CKorvexDoc* document);
    // The read command: asks for the file, then reads it; true when it was read to its end.
    bool LoadParameters(const CObList& elements, CKorvexDoc* document);

    // The same without the file dialogs.
    bool SaveParametersTo(const CString& path, const CObList& elements, CKorvexDoc* document, CString& error);
    bool LoadParametersFrom(const CString& path, const CObList& elements);

    // The file dialog ("DeviceParameter.xml"); "" when cancelled.
    CString ChooseParameterFile(BOOL open);
    // The grouped list of the element's class (and parameter pattern), built on first use.
    CPtrList* GetParameterList(CGLElement* element);

private:
    void BuildDocument(const CObList& elements, CKorvexDoc* document);
    void AppendValue(CXmlNode& parent, CGLElementParamProperty* property, CGLElement* element, CKorvexDoc* document);
    void ApplyNode(const CXmlNode& node, CGLElementParamProperty* property, CGLElement* element);

    CXmlDocument m_document;
    CMapStringT<CPtrList*> m_lists{10};
};

// The document commands: save, and read followed by every element's OnParametersLoaded.
void SaveDeviceParameterFile(CKorvexDoc* document);
void LoadDeviceParameterFile(CKorvexDoc* document);
