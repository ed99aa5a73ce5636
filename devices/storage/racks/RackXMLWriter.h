#pragma once
// RackXMLWriter: writes one rack-combination file (the rack creation wizard's parameters: layout,
// counts, spacings, rack size, every rack's bank and first bay, the level heights). It lives for
// one write; failures are shown to the user as "Exception occurred".
#include "fw/Array.h"
#include "fw/String.h"

class RackXMLWriter {
public:
    explicit RackXMLWriter(const CString& path);
    virtual ~RackXMLWriter();

    // bankIds and startBays hold xcount x ycount entries in the wizard's grid order (rows of xcount
    // cells), heights the levelnum - 1 level heights; entries an array lacks are written as 0.
    void Write(int type, int xcount, int ycount, float xspace, float yspace, float between, float edge, int order,
               int rackturn, const CIntArray& bankIds, const CIntArray& startBays, int baynum, int levelnum,
               float cellwidth, float celllength, const CFloatArray& heights);

private:
    CString m_strPath;
    int m_nRows = 0;     // rack rows written (xcount)
    int m_nColumns = 0;  // rack columns written (ycount)
};
