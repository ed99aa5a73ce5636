/*
 * Turns the parameters of a list of elements into an XML tree and applies such a tree back to
 * elements. Both directions go through GetParameterList, which describes an element's parameters
 * by class and pattern, so tag names written by a save are found again by a load. Saving builds
 * the whole tree in m_document before the file is written; loading fills the same member, checks
 * root and version, then looks up each device by name. The description lists stay cached until the
 * object is destroyed.
 */
#include "core/doc/DeviceParameterXml.h"

#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "core/doc/XmlHelpers.h"
#include "core/GLElement.h"
#include "core/ParameterList.h"
#include "core/UnitConversion.h"
#include "fw/ui/UiHost.h"

namespace {

const char* const kDeclaration = "version = \"1.0\" encoding=\"Shift-JIS\"";
const char* const kRootName = "Vemo_Device_Parameter";

// The unit code the document shows a kind in (-1: no conversion) and the "Unit" text.
int UnitCodeFor(int kind, CKorvexDoc* document) {
    switch (kind) {
    case UNIT_KIND_SPEED: return document->GetDisplaySpeedUnitCode();
    case UNIT_KIND_LENGTH: return document->GetLengthUnitCode();
    case UNIT_KIND_TIME: return document->GetTimeUnitCode();
    default: return -1;
    }
}

// Every kind other than speed and length gets a time unit's name, so the caller has to rule out
// UNIT_KIND_NONE first, as AppendValue does.
CString UnitNameFor(int kind, int code) {
    switch (kind) {
    case UNIT_KIND_SPEED: return GetSpeedUnitName(code);
    case UNIT_KIND_LENGTH: return GetLengthUnitName(code);
    default: return GetTimeUnitName(code);
    }
}

} // namespace

CDeviceParameterXml::~CDeviceParameterXml() {
    // The map owns the lists GetParameterList made. GetNextAssoc moves pos on and sets it to null
    // after the last entry, which is why the loop has no step of its own.
    for (POSITION pos = m_lists.GetStartPosition(); pos;) {
        CString key;
        CPtrList* list = nullptr;
        m_lists.GetNextAssoc(pos, key, list);
        DeleteParameterList(list);
        delete list;
    }
    m_lists.RemoveAll();
}

CPtrList* CDeviceParameterXml::GetParameterList(CGLElement* element) {
    CString key = element->GetRuntimeClass()->m_lpszClassName;
    // Pattern 0 keeps the bare class name and pattern 1 gets the suffix "-Pattern2". Without the
    // suffix, elements of one class with different patterns would share whichever list was built
    // first.
    if (const int pattern = element->GetParameterPattern()) key = FormatString("%s-Pattern%d", key.c_str(), pattern + 1);
    CPtrList* list = nullptr;
    // Elements with the same key share the list built from the first of them. A property therefore
    // stands for no particular element, and reading or setting a value takes the element as an
    // argument.
    if (m_lists.Lookup(key, list)) return list;
    list = new CPtrList(10);
    m_lists.SetAt(key, list);
    element->BuildGroupedParameterList(list);
    return list;
}

CString CDeviceParameterXml::ChooseParameterFile(BOOL open) {
    FileDialogRequest request;
    request.open = open != FALSE;
    request.defaultExt = "xml";
    request.fileName = "DeviceParameter.xml";
    request.filter = "DeviceParameter Files (*.xml)|*.xml|All Files (*.*)|*.*||";
    request.overwritePrompt = true;
    return GetUiHost().PickFile(request) ? request.path : CString();
}

// ---- Writing ------------------------------------------------------------------------------------------

void CDeviceParameterXml::AppendValue(CXmlNode& parent, CGLElementParamProperty* property, CGLElement* element,
                                      CKorvexDoc* document) {
    // The same code selects both the unit name and the value text, so the number in the file
    // always agrees with its Unit attribute.
    const int kind = property->GetUnitKind();
    const int code = UnitCodeFor(kind, document);
    CXmlNode node = parent.AppendElement(property->GetName());
    if (kind != UNIT_KIND_NONE) node.SetAttribute("Unit", UnitNameFor(kind, code));
    node.AppendText(property->GetValueText(element, code));
}

void CDeviceParameterXml::BuildDocument(const CObList& elements, CKorvexDoc* document) {
    // m_document also serves loading, so whatever an earlier save or load left in it is dropped
    // first.
    m_document.Clear();
    m_document.SetDeclaration(kDeclaration);
    CXmlNode root = m_document.CreateRoot(kRootName);
    root.SetAttribute("Format_Version", "1.0");
    for (CObject* o : elements) {
        auto* element = static_cast<CGLElement*>(o);
        CPtrList* list = GetParameterList(element);
        // An element without parameters gets no Device node at all.
        if (list->IsEmpty()) continue;
        CXmlNode device = root.AppendElement("Device");
        device.SetAttribute("Name", element->GetName());
        for (void* p : *list) {
            auto* property = static_cast<CGLElementParamProperty*>(p);
            if (!property->IsGroup()) {
                AppendValue(device, property, element, document);
                continue;
            }
            // A group becomes a nested node that carries no value itself; its members go one level
            // down, as Length does inside Dimention.
            CXmlNode group = device.AppendElement(property->GetName());
            for (void* m : *GetGroupMembers(property))
                AppendValue(group, static_cast<CGLElementParamProperty*>(m), element, document);
        }
    }
}

bool CDeviceParameterXml::SaveParametersTo(const CString& path, const CObList& elements, CKorvexDoc* document,
                                           CString& error) {
    BuildDocument(elements, document);
    return m_document.Save(path, error);
}

bool CDeviceParameterXml::SaveParameters(const CObList& elements, CKorvexDoc* document) {
    const CString path = ChooseParameterFile(FALSE);
    // A cancelled dialog ends the save quietly with false; only a failed write shows a message.
    if (path.IsEmpty()) return false;
    CString error;
    if (SaveParametersTo(path, elements, document, error)) return true;
    UiMessageBox(error, MB_OK | MB_ICONERROR);
    return false;
}

// ---- Reading ------------------------------------------------------------------------------------------

void CDeviceParameterXml::ApplyNode(const CXmlNode& node, CGLElementParamProperty* property, CGLElement* element) {
    if (property->IsGroup()) {
        const CPtrList* members = GetGroupMembers(property);
        // Child tags are looked up among this group's members only, so equal names in different
        // groups do not mix. Tags without a matching member are skipped.
        for (const CXmlNode& child : node.GetChildElements())
            if (CGLElementParamProperty* member = FindParameter(members, child.GetTagName())) ApplyNode(child, member, element);
        return;
    }
    // The unit named in the file goes along with the text, so the value is not taken to be in the
    // document's current unit.
    CString unit;
    node.GetAttribute("Unit", unit);
    property->SetValueFromText(element, node.GetText(), unit);
}

bool CDeviceParameterXml::LoadParametersFrom(const CString& path, const CObList& elements) {
    if (!XmlLoadDocument(path, m_document)) return false;
    const CXmlNode root = m_document.GetDocumentElement();
    CString version;
    // The version is compared as a number: "1.0" and "1" both pass, while "1.1", or text without a
    // leading number (atof gives 0), is refused before an element is touched.
    if (!XmlNodeNameIs(root, kRootName) || !XmlGetAttributeText(root, "Format_Version", version) ||
        std::atof(version) != 1.0)
        return false;
    for (const CXmlNode& device : root.GetElementsByTagName("Device")) {
        CString name;
        // Devices are applied one by one, so a node without a name ends the read while the devices
        // before it keep their new values.
        if (!XmlGetAttributeText(device, "Name", name)) return XmlReportMissingAttribute("Name");
        CGLElement* element = nullptr;
        // The first element with the name is taken, should several share it.
        for (CObject* o : elements)
            if (static_cast<CGLElement*>(o)->GetName() == name) {
                element = static_cast<CGLElement*>(o);
                break;
            }
        // A device that the model does not have is passed over, and the read goes on with the next
        // one.
        if (!element) continue;
        CPtrList* list = GetParameterList(element);
        for (const CXmlNode& child : device.GetChildElements())
            if (CGLElementParamProperty* property = FindParameter(list, child.GetTagName())) ApplyNode(child, property, element);
    }
    return true;
}

bool CDeviceParameterXml::LoadParameters(const CObList& elements, CKorvexDoc*) {
    return LoadParametersFrom(ChooseParameterFile(TRUE), elements);
}

void SaveDeviceParameterFile(CKorvexDoc* document) {
    CDeviceParameterXml xml;
    xml.SaveParameters(document->GetModelList(), document);
}

void LoadDeviceParameterFile(CKorvexDoc* document) {
    {
        // The inner block destroys the reader and its cached lists before the elements are told.
        CDeviceParameterXml xml;
        xml.LoadParameters(document->GetModelList(), document);
    }
    for (CObject* o : document->GetModelList()) static_cast<CGLElement*>(o)->OnParametersLoaded();
}
