/*
 * Turns fifteen wizard values into pairs of attribute name and text, joins them into one XML
 * string in memory and sends that string to the file in a single insertion. The path is kept from
 * construction and resolved only when the file is opened, so nothing touches the disk before Write
 * runs.
 */
#include "devices/conveyors/sorters/CombinationConveyerXmlWriter.h"

#include <fstream>
#include <string>

#include "fw/Path.h"
#include "fw/ui/UiHost.h"

CCombinationConveyerXmlWriter::CCombinationConveyerXmlWriter(const CString& path) : m_strPath(path) {}

CCombinationConveyerXmlWriter::~CCombinationConveyerXmlWriter() = default;

void CCombinationConveyerXmlWriter::Write(double width, double speed, double firstLength, double lastLength,
                                          double branchInterval, int branchCount, double branchLength,
                                          double firstAngle, double firstLength1, double secondAngle,
                                          double secondLength, double thirdAngle, double thirdLength, int branchType,
                                          int connectionCount) {
    auto real = [](double value) { return FormatString("%lf", value).str(); };
    auto integer = [](int value) { return FormatString("%d", value).str(); };
    // The array order is the order of the attributes in the file. Finite numbers format to digits,
    // sign and point only, so they need no XML escaping between the quotes: 1.5 becomes 1.500000.
    const std::pair<const char*, std::string> attributes[] = {
        {"check", "ConveyerWiz"},
        {"allWidth", real(width)},
        {"allSpeed", real(speed)},
        {"firstLength", real(firstLength)},
        {"lastLength", real(lastLength)},
        {"branchInterval", real(branchInterval)},
        {"branchCount", integer(branchCount)},
        {"branchLength", real(branchLength)},
        {"firstBranchAngle", real(firstAngle)},
        {"firstBranchLength", real(firstLength1)},
        {"secondBranchAngle", real(secondAngle)},
        {"secondBranchLength", real(secondLength)},
        {"thirdBranchAngle", real(thirdAngle)},
        {"thirdBranchLength", real(thirdLength)},
        {"type", integer(branchType)},
        {"branchNum", integer(connectionCount)},
    };
    std::string text = "<?xml version=\"1.0\" ?>\r\n<combinationConveyer ";
    for (size_t i = 0; i < std::size(attributes); ++i) {
        text += std::string(attributes[i].first) + "=\"" + attributes[i].second + "\"";
        text += i + 1 < std::size(attributes) ? " " : " >";
    }
    text += "</combinationConveyer>\r\n";
    // Binary mode keeps the CR LF pairs as built; text mode on Windows would write CR CR LF.
    std::ofstream file(fw::ResolvePath(m_strPath).str(), std::ios::binary | std::ios::trunc);
    if (file) file << text;
    // Tested after the insertion, so one message covers both a failed open and an insertion that
    // failed.
    if (!file) UiMessageBox("Exception occurred", MB_OK, "Error");
}
