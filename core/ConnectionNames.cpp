/*
 * Turns the port name of a control link into the label shown beside the linked element, and maps
 * job variables to port names. MakeConnectionLabelText chooses a case by the port's prefix,
 * prefers a name defined in an element's attributes, and otherwise builds the text from the id
 * table. The connection name chosen for display is a single string that its getter and setter
 * share.
 */
#include "core/ConnectionNames.h"

#include "core/ElementUtil.h"
#include "core/GLElement.h"

namespace {
struct LabelString {
    int id;
    const char* text;
};
const LabelString kLabelStrings[] = {
#include "core/ConnectionLabelStrings.inc"
};
const char* const kTaskMaster = "タスクマスター";

// Built on the first call, so it can be used before other static objects are ready; the reference
// lets the setter write the same string the getter reads.
CString& DisplayedConnectionName() {
    static CString name;
    return name;
}
}  // namespace

// Scans in table order, so the first of two rows with the same id would win.
CString GetConnectionLabelString(int id) {
    for (const LabelString& s : kLabelStrings)
        if (s.id == id) return s.text;
    return CString();
}

CString GetDisplayedConnectionName() { return DisplayedConnectionName(); }

void SetDisplayedConnectionName(const CString& name) { DisplayedConnectionName() = name; }

int GetConnectionNameForJobVariable(const CString& variable, CString& port) {
    // For example, @@TargetDeviceName3 gives TargetDeviceConnect3, while @@TargetDeviceName9
    // matches nothing and leaves port as it was.
    for (int n = 1; n <= 8; ++n)
        if (variable == FormatString("@@TargetDeviceName%d", n)) {
            port = FormatString("%s%d", kTargetDeviceConnect, n);
            return 1;
        }
    if (variable == "@@JobRequestDeviceName") {
        port = kJobRequestConnect;
        return 1;
    }
    return 0;
}

// The name the element's definitions gave the port (its attribute of that key), or empty.
static CString DisplayName(CGLElement* element, const CString& key) {
    CString value;
    if (element && element->LookupAttribute(key, value)) return value;
    return CString();
}

static CString S(int id) { return GetConnectionLabelString(id); }

static CString Bracketed(const CString& text) { return "(" + text + ")"; }

// The control-port text of a batch operator or a sorter controller; empty for another class.
static CString ControllerText(CGLElement* controller, const CString& number) {
    // The number is compared as text. 1 and 2 have bracketed texts of their own; another value,
    // such as 3, is appended to text 695 as it stands.
    if (IsKindOfClassNamed(controller, "CGLBatchOperator")) {
        if (number == "1") return S(695) + Bracketed(kTaskMaster);
        if (number == "2") return S(695) + Bracketed(S(700));
        return S(695) + number;
    }
    if (IsKindOfClassNamed(controller, "CGLKVTSorterController")) {
        // With taskMaster set, kTaskMaster follows inside the same brackets: number 4 gives text
        // 701, then text 704 and kTaskMaster in brackets.
        static const struct { const char* number; int id; bool taskMaster; } parts[] = {
            {"1", 702, false}, {"2", 703, false}, {"3", 705, false}, {"4", 704, true},
            {"5", 706, true},  {"6", 709, true},  {"7", 707, false}};
        for (const auto& p : parts)
            if (number == p.number) return S(701) + Bracketed(S(p.id) + (p.taskMaster ? kTaskMaster : ""));
        return S(701) + number;
    }
    return CString();
}

void MakeConnectionLabelText(CGLElement* element, const CString& port, int ownSide, CGLElement* linked, CString& text) {
    text.Empty();
    // Decides whether text 12247 is appended for own-side 0. The reserve, job-request and control
    // cases clear it when a defined name is used; the target case leaves it set even then.
    bool origin = true;
    const CString target = kTargetDeviceConnect, reserve = kReserveTargetConnect;
    const CString jobRequest = kJobRequestConnect, control = kControlConnect;

    if (port.Left(target.GetLength()) == target) {
        CString own = ownSide == 1 ? DisplayName(element, port) : CString();
        CString other = DisplayName(linked, port);
        if (!own.IsEmpty()) text = own;
        else if (!other.IsEmpty()) text = other;
        else if (IsKindOfClassNamed(element, "CGLBatchOperator") ||
                 (ownSide == 0 && IsKindOfClassNamed(linked, "CGLBatchOperator")))
            text = S(695) + Bracketed(S(696));
        else text = S(697) + port.Mid(target.GetLength());
    } else if (port.Left(reserve.GetLength()) == reserve) {
        text = DisplayName(linked, port);
        origin = text.IsEmpty();
        if (origin) text = S(698);
    } else if (port.Left(jobRequest.GetLength()) == jobRequest) {
        // The look-up uses the family name without the number, so the numbered job-request ports
        // share one defined name.
        CString other = ownSide == 1 ? DisplayName(linked, jobRequest) : CString();
        CString own = DisplayName(element, jobRequest);
        origin = false;
        if (!other.IsEmpty()) text = S(699) + other + ")";
        else if (!own.IsEmpty()) text = own;
        else {
            text = S(708) + port.Mid(jobRequest.GetLength());
            origin = true;
        }
    } else if (port.Left(control.GetLength()) == control) {
        const CString number = port.Mid(control.GetLength());
        text = DisplayName(linked, port);
        origin = text.IsEmpty();
        if (origin) {
            text = ControllerText(element, number);
            // With own-side 0 the port belongs to the linked element, so its class is asked once
            // the element's own class gave no text.
            if (text.IsEmpty() && ownSide == 0) text = ControllerText(linked, number);
            if (text.IsEmpty()) {
                if (ownSide == 0 && IsKindOfClassNamed(linked, "CGLKVTTerminal"))
                    text = number == "1" ? Bracketed(S(710)) : CString();
                else text = S(711) + number;
            }
        }
    } else if (port == kTakeJobConnect) {
        text = S(712);
    } else if (port == kHelpConnect) {
        text = S(12248);
    }

    // Without this return, an unknown port would get a label made of just the colon and the name.
    // Past this point linked must not be null, although DisplayName accepts null.
    if (text.IsEmpty()) return;
    if (origin && ownSide == 0) text += S(12247);
    text += ":" + linked->GetName();
}
