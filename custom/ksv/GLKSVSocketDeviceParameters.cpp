// The KSV device parameter file: the line's timings by device, read into the named elements.
//
//   <KSVMivra-ParameterFile>
//     <GeneralInfo Version="..."/>
//     <ParameterSection>
//       <Deviceinfo Name="M1" Class="CGLKSVMachine"> <Param LoadTime="3"/> ... </Deviceinfo>
//     </ParameterSection>
//   </KSVMivra-ParameterFile>
#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "core/doc/XmlHelpers.h"
#include "custom/ksv/GLKSVMachine.h"
#include "custom/ksv/GLKSVSocketDevice.h"
#include "fw/XmlDocument.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

constexpr UINT kUnknownDeviceString = 448;
constexpr UINT kFormatDiffersString = 12106;

// The %s of the first text is filled with the device name in ReadParameterSection; a changed text
// must keep exactly this one placeholder.
const StringTableEntry kParameterFileStrings[] = {
    {kUnknownDeviceString, nullptr, "指定的设备%s不存在。"},
    {kFormatDiffersString, nullptr, "文件格式不一样。"},
};
const StringTableRegistrar kParameterFileStringsRegistrar(kParameterFileStrings,
                                                          sizeof(kParameterFileStrings) / sizeof(kParameterFileStrings[0]));

// An attribute's value as a number; a missing or unreadable text counts as 0.
float Number(const CXmlNode& param, const char* name) {
    CString text;
    XmlGetAttributeText(param, name, text);
    // atof reads the leading number and ignores the rest, so "12.5s" gives 12.5.
    return float(std::atof(text.c_str()));
}

CString Text(const CXmlNode& param, const char* name) {
    CString text;
    XmlGetAttributeText(param, name, text);
    return text;
}

// One machine setting: the first of load time, unload time, process time and change-over time
// that the element carries.
void ApplyMachineParam(CGLKSVMachine& machine, const CXmlNode& param) {
    // One setting per Param: with both LoadTime and UnloadTime present, just the load time is set.
    // A ProcessName without a ProcessTime sets that process to 0, because Number turns the missing
    // value into 0.
    if (param.HasAttribute("LoadTime")) machine.SetLoadTime(Number(param, "LoadTime"));
    else if (param.HasAttribute("UnloadTime")) machine.SetUnloadTime(Number(param, "UnloadTime"));
    else if (param.HasAttribute("ProcessName"))
        machine.SetProcessTime(Text(param, "ProcessName"), Number(param, "ProcessTime"));
    else if (param.HasAttribute("NewProcessName"))
        machine.SetChangeTime(Text(param, "OldProcessName"), Text(param, "NewProcessName"), Number(param, "SetupTime"));
}

// A speed in metres per minute, set in metres per second.
void ApplySpeed(CGLElement& element, const CXmlNode& param, const char* name) {
    // 30 in the file becomes 0.5. The attribute test matters: without it a Param lacking the speed
    // would set it to 0.
    if (param.HasAttribute(name)) element.SetSpeed(Number(param, name) / 60.0f);
}

} // namespace

// Values are applied while the file is being read and nothing is rolled back: after a false
// result, devices ahead of the failing one keep their new settings.
bool CGLKSVSocketDevice::LoadParameterFile(const CString& path) {
    CXmlDocument document;
    if (!XmlLoadDocument(path, document)) return false;
    const CXmlNode root = document.GetDocumentElement();
    if (!root || !XmlNodeNameIs(root, "KSVMivra-ParameterFile")) return false;

    const std::vector<CXmlNode> general = root.GetElementsByTagName("GeneralInfo");
    // A missing GeneralInfo or Version is reported, but reading goes on; neither changes the
    // result.
    if (general.empty()) {
        XmlReportMissingElement("GeneralInfo");
    } else {
        bool versioned = false;
        CString version;
        for (const CXmlNode& g : general)
            if (XmlGetAttributeText(g, "Version", version)) {
                versioned = true;
                break;
            }
        if (!versioned) XmlReportMissingAttribute("Version");
    }

    // The first section that fails ends the load and later ones are not read. A file without any
    // section counts as read.
    for (const CXmlNode& section : root.GetElementsByTagName("ParameterSection")) {
        if (!ReadParameterSection(section)) {
            // Follows the more specific message that ReadParameterSection has already shown for an
            // unknown device.
            UiMessageBox(kFormatDiffersString);
            return false;
        }
    }
    return true;
}

bool CGLKSVSocketDevice::ReadParameterSection(const CXmlNode& section) {
    const std::vector<CXmlNode> devices = section.GetElementsByTagName("Deviceinfo");
    // Here and for a missing Name or Class, the reporting function's own result is passed on as
    // the result of the section.
    if (devices.empty()) return XmlReportMissingElement("Deviceinfo");
    for (const CXmlNode& device : devices) {
        CString name, className;
        if (!XmlGetAttributeText(device, "Name", name)) return XmlReportMissingAttribute("Name");
        if (!XmlGetAttributeText(device, "Class", className)) return XmlReportMissingAttribute("Class");
        // Without a document no element can be found, so the device is treated as unknown and the
        // section fails.
        CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(name) : nullptr;
        if (!element) {
            UiMessageBox(FormatString(LoadUiString(kUnknownDeviceString).c_str(), name.c_str()));
            return false;
        }
        // Returns nothing: a device without any Param is reported there, yet the section continues
        // with the next device.
        ReadDeviceParameters(device, element, className);
    }
    return true;
}

void CGLKSVSocketDevice::ReadDeviceParameters(const CXmlNode& device, CGLElement* element, const CString& className) {
    const std::vector<CXmlNode> params = device.GetElementsByTagName("Param");
    if (params.empty()) {
        XmlReportMissingElement("Param");
        return;
    }
    // The class value chooses the reader; the machine's settings need a machine.
    auto* machine = dynamic_cast<CGLKSVMachine*>(element);
    for (const CXmlNode& param : params) {
        // The choice rests on the class name in the file, not on the element's real type; the
        // other branches use setters of the base class. An unlisted class name changes nothing.
        if (className == "CGLKSVMachine") {
            if (machine) ApplyMachineParam(*machine, param);
        } else if (className == "CGLRobot3") {
            // The cycle time goes into the base class's general float member, the same one that
            // the socket device uses for its report interval; its meaning depends on the element.
            if (param.HasAttribute("CycleTime")) element->SetFloatMember(Number(param, "CycleTime"));
        } else if (className == "CGLTurnTable" || className == "CGLConveyer") {
            ApplySpeed(*element, param, "ConveyerSpeed");
        } else if (className == "CGLMultiTraverser") {
            ApplySpeed(*element, param, "TraversSpeed");
        }
    }
}
