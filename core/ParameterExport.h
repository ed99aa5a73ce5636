#pragma once
// The parameter text export ("_Prop.txt"): every element's flat parameters as two text lines,
// the global line (the parameters every element shares) and the local line (its class's own).
#include <iosfwd>

#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

// The model file's name (after the last '\\' or '/') without its extension, followed by "_Prop.txt" ("hall.emu" gives
// "hall_Prop.txt"; an unsaved model gives "_Prop.txt").
CString DefaultParameterExportName(const CString& modelPath);
// "<name>, GLOBAL, Class_name, <class>" and ", <name>, <value>" for each global parameter.
CString BuildGlobalParameterLine(CGLElement* element);
// "<name>, LOCAL" and the pairs of the other parameters; empty when there are none.
CString BuildLocalParameterLine(CGLElement* element);
// Writes the lines of every element (system code page, CR LF); FALSE when a write fails.
BOOL WriteParameterLines(std::ostream& out, const CObList& elements);
// The document command: asks for the file (save dialog with the default name), then writes it;
// "Open Error!" when the file cannot be created.
void ExportElementParameters(const CString& modelPath, const CObList& elements);
