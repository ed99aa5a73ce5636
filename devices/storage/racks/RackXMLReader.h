#pragma once
// RackXMLReader: reads one rack-combination file written by RackXMLWriter and offers its values.
// After Read the loaded flag tells whether the values are valid; a file that cannot be read shows
// "Exception occurred" and leaves the flag 0.
#include "fw/Array.h"
#include "fw/String.h"
#include "fw/Types.h"

class RackXMLReader {
public:
    explicit RackXMLReader(const CString& path);
    virtual ~RackXMLReader();

    void Read();

    int GetType() const { return m_nType; }
    int GetXCount() const { return m_nXCount; }
    int GetYCount() const { return m_nYCount; }
    float GetXSpace() const { return m_fXSpace; }
    float GetYSpace() const { return m_fYSpace; }
    float GetBetween() const { return m_fBetween; }
    float GetEdge() const { return m_fEdge; }
    int GetOrder() const { return m_nOrder; }
    int GetRackTurn() const { return m_nRackTurn; }
    float GetCellWidth() const { return m_fCellWidth; }
    float GetCellLength() const { return m_fCellLength; }
    int GetBayNum() const { return m_nBayNum; }
    int GetLevelNum() const { return m_nLevelNum; }
    // One entry per rack element of the file.
    const CIntArray& GetBankIds() const { return m_anBankIds; }
    const CIntArray& GetStartBays() const { return m_anStartBays; }
    // levelnum entries; those the file does not give are 0.
    const CFloatArray& GetHeights() const { return m_afHeights; }
    BYTE IsLoaded() const { return m_bLoaded; }

    // The largest rack and level counts a file may give (the wizard's own bounds).
    static constexpr int kMaxCount = 256;

private:
    // Fills the members from the file; false when it cannot be taken.
    bool ReadFile();

    CString m_strPath;
    CIntArray m_anBankIds;
    CIntArray m_anStartBays;
    int m_nType = 0;
    int m_nXCount = 0;
    int m_nYCount = 0;
    int m_nBayNum = 0;
    int m_nLevelNum = 0;
    float m_fXSpace = 0.0f;
    float m_fYSpace = 0.0f;
    float m_fBetween = 0.0f;
    float m_fEdge = 0.0f;
    float m_fCellWidth = 0.0f;
    CFloatArray m_afHeights;
    float m_fCellLength = 0.0f;
    int m_nOrder = 0;
    int m_nRackTurn = 0;
    BYTE m_bLoaded = 0;
};
