#pragma once
// CCombinationConveyerXmlWriter: writes a combination-conveyor parameter file: the XML declaration
// and one empty root element that carries the values as attributes, two lines ending CR LF.
#include "fw/String.h"

class CCombinationConveyerXmlWriter {
public:
    explicit CCombinationConveyerXmlWriter(const CString& path);
    virtual ~CCombinationConveyerXmlWriter();

    // A file that cannot be written is reported in a message box.
    void Write(double width, double speed, double firstLength, double lastLength, double branchInterval,
               int branchCount, double branchLength, double firstAngle, double firstLength1, double secondAngle,
               double secondLength, double thirdAngle, double thirdLength, int branchType, int connectionCount);

private:
    CString m_strPath;
};
