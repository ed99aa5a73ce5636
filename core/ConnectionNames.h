#pragma once
// The port names of control links, the job variables that name them, and the label texts a view
// shows next to the elements linked to the selected one.
#include "fw/String.h"

class CGLElement;

// Port-name families (followed by a number where the family has several ports).
inline constexpr const char* kTargetDeviceConnect = "TargetDeviceConnect";    // 1 to 8
inline constexpr const char* kJobRequestConnect = "JobRequestConnect";        // 1 to 6
inline constexpr const char* kControlConnect = "ControlConnect";              // 1 to 8
inline constexpr const char* kReserveTargetConnect = "ReserveTargetConnect";  // 1
inline constexpr const char* kTakeJobConnect = "TakeJobConnect";
inline constexpr const char* kHelpConnect = "HelpConnect";

// 1 and the port name for an instruction-list job variable of the table (exact comparison);
// otherwise 0 and the port name unchanged.
int GetConnectionNameForJobVariable(const CString& variable, CString& port);

// The label text of one link: own-side 1 when the link is in the element's first control-link
// list (the element's own port), 0 when in its second (the element is on the linked one's port).
// Empty when the port gives no label.
void MakeConnectionLabelText(CGLElement* element, const CString& port, int ownSide, CGLElement* linked, CString& text);

// The label texts by string id; empty for an id outside the table.
CString GetConnectionLabelString(int id);

// The connection name chosen for display: control links under it are highlighted with the other
// links of a selected element. Program-wide; empty at start.
CString GetDisplayedConnectionName();
void SetDisplayedConnectionName(const CString& name);
