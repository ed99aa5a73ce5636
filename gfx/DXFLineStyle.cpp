/*
 * Reads and writes the line style tail shared by several entities, translating older records to
 * today's colour code and line type.
 */
#include "gfx/DXFLineStyle.h"

#include "fw/Archive.h"
#include "gfx/DXFTables.h"

int16_t ReadDXFColorFloats(CArchive& ar) {
    float red, green, blue;
    ar >> red >> green >> blue;
    return ColorIndexFromRGB(red, green, blue);
}

int32_t ReadDXFEntityVersion(CArchive& ar, int16_t& colour) {
    int32_t version;
    ar >> version;
    // The floats must be taken here, because the geometry follows them in the archive.
    if (version < 4) colour = ReadDXFColorFloats(ar);
    return version;
}

void SerializeDXFLineStyle(CArchive& ar, int32_t version, CString& lineTypeName, int& lineType,
                           int16_t& colour) {
    if (ar.IsStoring()) {
        ar << lineTypeName << int32_t(lineType) << colour;
        return;
    }
    if (version >= 2) {
        ar >> lineTypeName;
        lineType = GetDXFLineType(lineTypeName);
        lineTypeName.Empty();
    }
    if (version >= 3) {
        int32_t type;
        ar >> type;
        // The stored number replaces the type just derived from the name.
        lineType = type;
    }
    if (version >= 4) ar >> colour;
}
