#pragma once
// CGLKenpinKonpouJM: the inspection and packing job manager. This is its least form: the unpack
// time table that worker scripts ask for the time of unpacking a load type. Its preset values,
// time file, record and sheet come with the manager itself.
#include <vector>

#include "fw/String.h"
#include "logic/GLJobManager.h"

class CGLKenpinKonpouJM : public CGLJobManager {
    KX_DECLARE_SERIAL(CGLKenpinKonpouJM)
public:
    CGLKenpinKonpouJM() = default;
    CGLElement* CreateInstance() override { return new CGLKenpinKonpouJM; }

    // A line of the time file: comma-separated fields, field 0 the work type it is filed under.
    void AddUnpackRow(const CString& line);
    // The time of the first row of the type: field 3 in seconds, multiplied by the count when
    // field 4 is the text "0", else taken once. No row, or a row without both fields: 0.
    virtual float QueryJobTime(const CString& type, int count);

private:
    std::vector<std::vector<CString>> m_unpackRows;
};
