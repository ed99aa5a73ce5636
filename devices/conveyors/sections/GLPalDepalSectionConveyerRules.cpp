// The multi-function station's exit rules: one row against the load at the station or a device on
// "ControlConnect1", the two rule sets, the exit by section kind and the turn test.
#include <cstdlib>

#include "core/ElementUtil.h"
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"

namespace {

// Turns the rule rows into an exit for the load at the station. DecideRoute asks set 1 first and
// set 2 after it, and translates the winner into m_nExit according to the section's form. Each set
// joins its rows by OR or AND, and each row goes through EvaluateRule, which tests a linked device
// if the row names one and the carried load otherwise. Anything that cannot be evaluated, such as
// an unknown item or a missing device, counts as not fulfilled. TurnDelayApplies reads m_nExit, so
// it is meaningful after a successful DecideRoute.
const CString& Text(const CStringArray& row, int i) {
    // Static because a reference to it is returned; a row with too few texts thus reads as empty
    // texts.
    static const CString empty;
    return i < row.GetSize() ? row[i] : empty;
}

// Text that does not start with a number gives 0, so an empty value compares as 0.
int RuleValue(const CStringArray& row) { return std::atoi(Text(row, 4).c_str()); }

template <class Pred>
bool AnyRow(const CObList& rules, Pred holds) {
    for (CObject* o : rules)
        if (holds(static_cast<CStringArrayObject*>(o)->m_texts)) return true;
    // An empty list fulfils no OR set.
    return false;
}

template <class Pred>
bool EveryRow(const CObList& rules, Pred holds) {
    for (CObject* o : rules)
        if (!holds(static_cast<CStringArrayObject*>(o)->m_texts)) return false;
    // An empty list fulfils an AND set, so an enabled set without rows then holds.
    return true;
}

} // namespace

CStringArrayObject* CGLPalDepalSectionConveyer::MakeRuleRow(const CString& name, const CString& device,
                                                            const CString& item, const CString& column3,
                                                            const CString& value) {
    auto* row = new CStringArrayObject;
    // The order fixes the indexes used by the evaluation: 1 device, 2 item, 3 operator or
    // attribute, 4 value.
    for (const CString* t : {&name, &device, &item, &column3, &value}) row->m_texts.Add(*t);
    return row;
}

void CGLPalDepalSectionConveyer::DeleteRules(CObList& rules) {
    // The list stores bare pointers, so RemoveAll alone would leak the rows.
    for (CObject* o : rules) delete o;
    rules.RemoveAll();
}

void CGLPalDepalSectionConveyer::CopyRules(const CObList& from, CObList& to) {
    // Appends new row objects; the target is not emptied first, and its owner must delete them.
    for (CObject* o : from) to.AddTail(new CStringArrayObject(static_cast<CStringArrayObject*>(o)->m_texts));
}

CGLElement* CGLPalDepalSectionConveyer::FindControlDevice(const CString& name) {
    const CString port = kControlPort;
    for (POSITION pos = FindControlLink1(port); pos;) {
        CGLElement* e = GetNextControlLinkElement(port, pos);
        // Names are compared exactly, and the first of several devices with the same name wins.
        if (e && e->GetName() == name) return e;
    }
    return nullptr;
}

bool CGLPalDepalSectionConveyer::CompareRuleValue(int value, int fact, const CString& op) {
    CString o = op;
    o.Trim();
    // The fact stands on the left: value 5, fact 3 and "<" test 3 < 5, which holds.
    if (o == "<") return fact < value;
    if (o == "<=") return fact <= value;
    if (o == ">") return fact > value;
    if (o == ">=") return fact >= value;
    if (o == "==") return fact == value;
    if (o == "!=") return fact != value;
    return false;
}

bool CGLPalDepalSectionConveyer::MatchLoadAttribute(const CStringArray& row) {
    CGLElement* load = GetCarriedLoad();
    if (!load) return false;
    const CString& attribute = Text(row, 3);
    CString text;
    if (attribute == kAttrBarcode) text = load->GetBarcode();
    else if (attribute == kAttrDestination) text = load->GetDestination();
    else if (attribute == kAttrSortCode) text = load->GetShiwakeCode();
    else return false;
    // The row's value is used as a name pattern, not compared as plain text.
    return MatchNamePattern(text, Text(row, 4)) != 0;
}

bool CGLPalDepalSectionConveyer::EvaluateRule(const CStringArray& row) {
    const CString& item = Text(row, 2);
    const CString& column3 = Text(row, 3);
    if (!Text(row, 1).IsEmpty()) {
        CGLElement* device = FindControlDevice(Text(row, 1));
        // An unlinked device fails its row, and with it a whole AND set.
        if (!device) return false;
        if (item == kItemSwitch) {
            if (column3 == kSwitchOn) return device->GetPower() != 0;
            if (column3 == kSwitchOff) return device->GetPower() == 0;
            return false;
        }
        if (item == kItemDeviceCount) return CompareRuleValue(RuleValue(row), device->GetLoadCount(), column3);
        return false;
    }
    if (item == kItemLoadInfo) return MatchLoadAttribute(row);
    CGLElement* load = GetCarriedLoad();
    if (!load) return false;
    if (item == kItemRemaining) return CompareRuleValue(RuleValue(row), load->GetLoadCount(), column3);
    if (item == kItemBank) return CompareRuleValue(RuleValue(row), load->GetBank(), column3);
    if (item == kItemBay) return CompareRuleValue(RuleValue(row), load->GetBay(), column3);
    if (item == kItemLevel) return CompareRuleValue(RuleValue(row), load->GetLevel(), column3);
    return false;
}

bool CGLPalDepalSectionConveyer::EvaluateRuleSet1() {
    if (!m_bRule1Enabled) return false;
    auto holds = [this](const CStringArray& row) { return EvaluateRule(row); };
    // The OR bit alone decides; without it the rows are joined by AND.
    return (m_nRuleLogic & kRules1Or) ? AnyRow(m_RuleList1, holds) : EveryRow(m_RuleList1, holds);
}

bool CGLPalDepalSectionConveyer::EvaluateRuleSet2() {
    auto holds = [this](const CStringArray& row) { return EvaluateRule(row); };
    if (m_nRuleLogic & kRules2Or) return m_bRule2Enabled && AnyRow(m_RuleList2, holds);
    // Unlike set 1, a disabled set 2 holds when its OR bit is clear, so the second exit is then
    // taken whenever set 1 fails.
    return !m_bRule2Enabled || EveryRow(m_RuleList2, holds);
}

bool CGLPalDepalSectionConveyer::DecideRoute() {
    int first = 0, second = 0;
    switch (m_nForm) {
    case kCross1: first = 1, second = 3; break;
    case kCross2: first = 2, second = 3; break;
    case kRightMerge:
    case kLeftMerge:
    case kLeftRightMerge:
        // These merges have a single exit, so set 1 merely releases the load; set 2 and the
        // unconditional bit are not asked.
        if (!EvaluateRuleSet1()) return false;
        m_nExit = 0;
        return true;
    case kTripleMerge:
    case kLeftBranch:
    case kRightBranch:
    case kTBranch: first = 1, second = 2; break;
    default: return false;
    }
    // Set 1 has priority when both sets hold. On kCross1 it gives exit 1; if it fails and
    // kUnconditional is set, the exit is 3.
    if (EvaluateRuleSet1()) {
        m_nExit = first;
        return true;
    }
    if ((m_nRuleLogic & kUnconditional) || EvaluateRuleSet2()) {
        m_nExit = second;
        return true;
    }
    return false;
}

bool CGLPalDepalSectionConveyer::TurnDelayApplies() const {
    const int d = m_nExit;
    switch (m_nEntrySide) {
    case kEntryMain:
    // A load from the main entry of a kTBranch is delayed for exit 2 but not for exit 1.
    case kEntryPlusX: return m_nForm == kLeftRightMerge ? d == 0 : (d == 2 || d == 3);
    case kEntryPlusZ:
    // A side entry is the reverse: exit 1 of kCross1 means a turn, exit 3 does not.
    case kEntryMinusZ: return d == 0 || d == 1;
    default: return false;
    }
}

void CGLPalDepalSectionConveyer::PruneRules(CObList& rules) {
    for (POSITION pos = rules.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        // GetNext moves pos on before the row at the old position is removed, so the loop stays
        // valid.
        auto* row = static_cast<CStringArrayObject*>(rules.GetNext(pos));
        const CString& device = Text(row->m_texts, 1);
        if (device.IsEmpty() || FindControlDevice(device)) continue;
        rules.RemoveAt(at);
        delete row;
    }
}
