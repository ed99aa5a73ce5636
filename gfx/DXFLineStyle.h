#pragma once
// The stored tail that lines, arcs, ellipses and polylines share (line type name, line type,
// colour code) and the older forms of it: records before version 4 hold their colour as three
// floats right after the version, version 1 ends after the geometry, version 2 has only the line
// type name, version 3 no colour code.
#include <cstdint>

#include "fw/String.h"

class CArchive;

// Reading: the colour code of three colour floats (older records).
int16_t ReadDXFColorFloats(CArchive& ar);
// Reading: the version; below 4, the three colour floats that follow it give the colour code.
int32_t ReadDXFEntityVersion(CArchive& ar, int16_t& colour);
// Storing: name, line type, colour. Reading by the version read first: from 2 the name (turned
// into the line type and emptied), from 3 the line type, from 4 the colour.
void SerializeDXFLineStyle(CArchive& ar, int32_t version, CString& lineTypeName, int& lineType,
                           int16_t& colour);
