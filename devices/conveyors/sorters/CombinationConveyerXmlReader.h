#pragma once
// CCombinationConveyerXmlReader: reads a combination-conveyor parameter file (the root element's
// attributes; its name and content do not matter). A file that is not one of these files or holds a
// value that is no number is reported in a message box and clears the success flag.
#include "fw/String.h"
#include "fw/Types.h"

class CCombinationConveyerXmlReader {
public:
    explicit CCombinationConveyerXmlReader(const CString& path);
    virtual ~CCombinationConveyerXmlReader();

    void Read();

    int IsSuccess() const { return m_bSuccess; }
    double GetAllWidth() const { return m_dAllWidth; }
    double GetAllSpeed() const { return m_dAllSpeed; }
    double GetFirstLength() const { return m_dFirstLength; }
    double GetLastLength() const { return m_dLastLength; }
    double GetBranchInterval() const { return m_dBranchInterval; }
    int GetBranchCount() const { return m_nBranchCount; }
    double GetBranchLength() const { return m_dBranchLength; }
    double GetFirstBranchAngle() const { return m_dFirstBranchAngle; }
    double GetFirstBranchLength() const { return m_dFirstBranchLength; }
    double GetSecondBranchLength() const { return m_dSecondBranchLength; }
    double GetSecondBranchAngle() const { return m_dSecondBranchAngle; }
    double GetThirdBranchAngle() const { return m_dThirdBranchAngle; }
    double GetThirdBranchLength() const { return m_dThirdBranchLength; }
    int GetType() const { return m_nType; }
    int GetBranchNum() const { return m_nBranchNum; }

    enum : UINT { IDS_CHECK_MISSING = 635, IDS_CHECK_WRONG = 636 };

private:
    // 0 with nothing reported for a file that cannot be loaded or misses a value; 1 otherwise
    // (a refused check is reported here and answers 1).
    bool ReadFile();

    CString m_strPath;
    double m_dAllWidth = 0, m_dAllSpeed = 0, m_dFirstLength = 0, m_dLastLength = 0, m_dBranchInterval = 0;
    int m_nBranchCount = 0;
    double m_dBranchLength = 0, m_dFirstBranchAngle = 0, m_dFirstBranchLength = 0, m_dSecondBranchLength = 0,
           m_dSecondBranchAngle = 0, m_dThirdBranchAngle = 0, m_dThirdBranchLength = 0;
    int m_nType = 0;
    int m_nBranchNum = 0;
    int m_bSuccess = 1;
};
