/*
 * Shows the properties of the selected elements in one bar and writes edited values back.
 * SetElementList picks a kind from the element classes, merges the elements' values field by field
 * and fills the controls; a field whose values disagree is left blank or mixed. ApplyToElements
 * reads the controls, CollectChanges compares them with the merged values, and ApplyChanges writes
 * the differences before layers and status flags are set. Both directions share the merged values
 * and their states. The selection is held by pointer, so the list must live until another one is
 * attached or Clear runs.
 */
#include "app/DeviceCommDlg.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/ElementParamCache.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/cranes/GLCrane.h"
#include "devices/stations/GLPalletizingStation.h"
#include "devices/stations/GLPalletizingStation2.h"
#include "devices/storage/racks/GLRack.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

// Texts for the labels and units of the three kind-dependent fields, loaded by id in
// SetUpKindFields.
enum : UINT {
    IDS_BANK_2 = 688, IDS_BAY_2 = 687, IDS_LEVEL = 689, IDS_METER_PER_MINUTE = 119, IDS_UNIT = 381,
    IDS_SPEED = 11529, IDS_BANK_ID2 = 686, IDS_COUNT_FULL = 326, IDS_FULL_SURFACE2 = 690, IDS_FULL_VOLUME = 691,
    IDS_SQUARE_M = 692, IDS_CUBE_M = 693, IDS_FULL_CHECK_CNT = 694, IDS_PALLETIZE_NO = 11536,
};

const StringTableEntry kPropertyBarStrings[] = {
    {IDS_BANK_2, nullptr, "排数"},          {IDS_BAY_2, nullptr, "列数"},
    {IDS_LEVEL, nullptr, "层数"},           {IDS_UNIT, nullptr, "单位"},
    {IDS_SPEED, nullptr, "速度"},           {IDS_BANK_ID2, nullptr, "排ID"},
    {IDS_COUNT_FULL, nullptr, "满载个数"},  {IDS_FULL_SURFACE2, nullptr, "满载面积"},
    {IDS_FULL_VOLUME, nullptr, "满载体积"}, {IDS_SQUARE_M, nullptr, "平方米"},
    {IDS_CUBE_M, nullptr, "立方米"},        {IDS_FULL_CHECK_CNT, nullptr, "满载检查数"},
    {IDS_PALLETIZE_NO, nullptr, "装货数"},
    {CDeviceCommDlg::IDS_NO_LAYER_ON, nullptr, "所有的图层属性处于关闭状态。\n设备上没有设定。"},
};
// The table is handed over during static initialisation, so the bar needs no call of its own
// before it loads a text.
const StringTableRegistrar kRegisterPropertyBarStrings(kPropertyBarStrings, std::size(kPropertyBarStrings));

// The plain class is in this list too, so a plain conveyor passes both tests below and
// DetermineKind has to ask for the plain kind first.
const char* const kConveyorFamily[] = {
    "CGLConveyer",        "CGLConveyer2",         "CGLDecisionPointConveyer", "CGLLeftDecisionPointConveyer",
    "CGLDecisionPointConveyer3", "CGLLRMergeConveyer", "CGLLeftTurnConveyer", "CGLMergeConveyer",
    "CGLRightTurnConveyer", "CGLShootConveyer",
};

bool IsConveyorFamily(CGLElement* e) {
    for (const char* name : kConveyorFamily)
        if (IsKindOfClassNamed(e, name)) return true;
    return false;
}
// A kind-of test also accepts derived classes, so a special conveyor could pass the first test by
// inheritance; the loop rules out each of the other family names.
bool IsPlainConveyor(CGLElement* e) {
    if (!IsKindOfClassNamed(e, "CGLConveyer")) return false;
    for (const char* name : kConveyorFamily)
        if (std::strcmp(name, "CGLConveyer") != 0 && IsKindOfClassNamed(e, name)) return false;
    return true;
}
bool IsWorker(CGLElement* e) {
    return IsKindOfClassNamed(e, "CGLAnimateMan") || IsKindOfClassNamed(e, "CGLAnimateMan2") ||
           IsKindOfClassNamed(e, "CGLAnimateMan3");
}
bool IsGroup(CGLElement* e) { return e->IsKindOf(RUNTIME_CLASS(CGLGroup)); }
bool IsStock(CGLElement* e) { return IsKindOfClassNamed(e, "CGLStock"); }

// A whole number or decimal as typed (blanks around it allowed); false for anything else.
bool ReadNumber(const CString& text, double& value) {
    const char* s = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would refuse a
    // good number.
    errno = 0;
    value = std::strtod(s, &end);
    // end equal to s means that nothing was read, as for an empty field. Behind the number only
    // blanks may follow: "12.5 " gives 12.5, while "12 mm" stops at the m and is refused.
    if (end == s || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0';
}
// Decides by value and not by spelling: "3.0" gives 3, "3.5" is refused. value keeps its old
// content on failure.
bool ReadWhole(const CString& text, int& value) {
    double d = 0;
    if (!ReadNumber(text, d) || d != double(int(d))) return false;
    value = int(d);
    return true;
}

// The number of decimals must match RoundShown. CollectChanges reads this text back and compares
// it with the rounded value: 12.34567 is kept as 12.346 and shown as "12.346", so an untouched
// field is no change. Unrounded, the two would differ.
CString Format3(float v) { return FormatString("%.3f", double(v)); }
// Rounds to three decimals the way the field shows the value.
float RoundShown(double v) { return float(std::atof(FormatString("%.3f", v).c_str())); }

// The value of a parameter by name as a float; false when the class has no such parameter.
bool QueryParameter(CGLElement* e, const char* name, float& value) {
    CMessageValue v;
    // value is left alone when there is no such parameter, so the 0 a caller starts with stands
    // for it.
    if (!CElementParamCache::Instance().GetValueByName(e, name, v)) return false;
    value = float(std::atof(v.GetText().c_str()));
    return true;
}
void ApplyParameter(CGLElement* e, const char* name, float value) {
    CMessageValue v;
    v.SetFloat(value);
    CElementParamCache::Instance().SetValueByName(e, name, v);
}

// This order is the index order of m_fSize, m_nStateSize and the size arrays of a ChangeSet, and
// the string pointers in ShowFields and CollectChanges follow it. Changing it in one place would
// write one dimension into another.
const char* const kSizeNames[3] = {"Height", "Length", "Width"};
// First index the colour, second its red, green and blue channel.
const char* const kColorNames[3][3] = {{"Color1R", "Color1G", "Color1B"},
                                       {"Color2R", "Color2G", "Color2B"},
                                       {"Color3R", "Color3G", "Color3B"}};

// Takes one more element's value into a field. The first value is adopted, an equal one changes
// nothing, and the first different one puts reset in place and makes the state final. The values
// 5, 5, 7 go from unseen to same with 5 and then to differ with reset; a later 5 does not bring
// the field back.
template <class T>
void MergeInto(int& state, T& merged, const T& value, const T& reset) {
    if (state == CDeviceCommDlg::StateUnseen) {
        state = CDeviceCommDlg::StateSame;
        merged = value;
    } else if (state == CDeviceCommDlg::StateSame && !(merged == value)) {
        state = CDeviceCommDlg::StateDiffer;
        merged = reset;
    }
}

// ---- what the kinds read and write of their devices ----
// Whole-number values of a kind, and those among them that are counts (1 or more).
bool KindValueIsWhole(int kind, int index) {
    switch (kind) {
    case CDeviceCommDlg::KindCrane: case CDeviceCommDlg::KindRack: return true;
    case CDeviceCommDlg::KindTerminal: return index == 0;
    // Index 0 of a plain conveyor is its speed, which may have decimals; index 1 is the full check
    // count.
    case CDeviceCommDlg::KindPlainConveyor: return index == 1;
    case CDeviceCommDlg::KindPalletizing: return index == 0;
    default: return false;
    }
}
// A count below 1 is refused when typed. Index 0 of a rack is its bank, so 0 is accepted there but
// not for bays or levels.
bool KindValueIsCount(int kind, int index) {
    return kind == CDeviceCommDlg::KindCrane || (kind == CDeviceCommDlg::KindRack && index > 0);
}

// The casts give null for an element of another class, and the readers below turn that into 0, so
// they can be called for any element that is not null.
CGLCrane* AsCrane(CGLElement* e) { return dynamic_cast<CGLCrane*>(e); }
CGLRack* AsRack(CGLElement* e) { return dynamic_cast<CGLRack*>(e); }
CGLKVTTerminal* AsTerminal(CGLElement* e) { return dynamic_cast<CGLKVTTerminal*>(e); }
int CraneBankCount(CGLElement* e) { return AsCrane(e) ? AsCrane(e)->GetBankCount() : 0; }
int CraneBayCount(CGLElement* e) { return AsCrane(e) ? AsCrane(e)->GetBayCount() : 0; }
int CraneLevelCount(CGLElement* e) { return AsCrane(e) ? AsCrane(e)->GetLevelCount() : 0; }
int RackBayCount(CGLElement* e) { return AsRack(e) ? AsRack(e)->GetBayCount() : 0; }
int RackLevelCount(CGLElement* e) { return AsRack(e) ? AsRack(e)->GetLevelCount() : 0; }
float TerminalFullArea(CGLElement* e) { return AsTerminal(e) ? AsTerminal(e)->GetFullArea() : 0; }
float TerminalFullVolume(CGLElement* e) { return AsTerminal(e) ? AsTerminal(e)->GetFullVolume() : 0; }
// Both station classes have a count of their own, so each is tried in turn.
int PalletizeCount(CGLElement* e) {
    if (auto* p = dynamic_cast<CGLPalletizingStation*>(e)) return p->GetPalletizeCount();
    if (auto* p = dynamic_cast<CGLPalletizingStation2*>(e)) return p->GetPalletizeCount();
    return 0;
}
int ConveyorFullCheckCount(CGLElement* e) {
    auto* c = dynamic_cast<CGLConveyer*>(e);
    return c ? c->GetFullCount() : 0;
}

struct KindValues {
    bool changed[3] = {};
    double number[3] = {};  // speeds in m/s, lengths in metres, counts as typed
};

// Writes the changed values of the kind to one element, then lets it rebuild what depends on them.
void ApplyKindValues(CGLElement* e, int kind, const KindValues& v) {
    switch (kind) {
    case CDeviceCommDlg::KindCrane:
        // The counts are set first and the layout is rebuilt once after them, so it is not built
        // from a mix of old and new counts.
        if (CGLCrane* crane = AsCrane(e)) {
            if (v.changed[0]) crane->SetBankCount(int(v.number[0]));
            if (v.changed[1]) crane->SetBayCount(int(v.number[1]));
            if (v.changed[2]) crane->SetLevelCount(int(v.number[2]));
            crane->UpdateRackLayout();
        }
        break;
    case CDeviceCommDlg::KindWorker:
        // The order follows the labels Speed, Scale and Path: the scale is kept in user value 2
        // and the path in the element's length.
        if (v.changed[0]) e->SetSpeed(float(v.number[0]));
        if (v.changed[1]) e->SetUserValue2(float(v.number[1]));
        if (v.changed[2]) e->SetLength(float(v.number[2]));
        break;
    case CDeviceCommDlg::KindConveyorFamily:
        if (v.changed[0]) e->ChangeSpeed(float(v.number[0]));
        break;
    case CDeviceCommDlg::KindPlainConveyor:
        if (v.changed[0]) e->ChangeSpeed(float(v.number[0]));
        if (v.changed[1])
            if (auto* c = dynamic_cast<CGLConveyer*>(e)) c->SetFullCount(int(v.number[1]));
        break;
    case CDeviceCommDlg::KindRack:
        // A selection of racks may include one CGLStock, which lets the rack fields appear; the
        // rack values are not written to it.
        if (IsKindOfClassNamed(e, "CGLStock")) break;
        if (v.changed[0]) e->SetBank(int(v.number[0]));
        // The bank is set on any element of this kind, but bays and levels need the rack class.
        // ApplyProperties comes last so that it sees all three values.
        if (CGLRack* rack = AsRack(e)) {
            if (v.changed[1]) rack->SetBayCount(int(v.number[1]));
            if (v.changed[2]) rack->SetLevelCount(int(v.number[2]));
            rack->ApplyProperties();
        }
        break;
    case CDeviceCommDlg::KindTerminal:
        if (v.changed[0]) e->SetLimit(int(v.number[0]));
        if (CGLKVTTerminal* terminal = AsTerminal(e)) {
            if (v.changed[1]) terminal->SetFullArea(float(v.number[1]));
            if (v.changed[2]) terminal->SetFullVolume(float(v.number[2]));
        }
        break;
    case CDeviceCommDlg::KindPalletizing:
        if (!v.changed[0]) break;
        if (auto* p = dynamic_cast<CGLPalletizingStation*>(e)) p->SetPalletizeCount(int(v.number[0]));
        if (auto* p = dynamic_cast<CGLPalletizingStation2*>(e)) p->SetPalletizeCount(int(v.number[0]));
        break;
    default: break;
    }
}

}  // namespace

// What one press of the button writes. For colours, barcode, destination and kind values it holds
// only flags: CollectChanges stores the new values in the merged members and ApplyChanges takes
// them from there.
struct CDeviceCommDlg::ChangeSet {
    bool pos[3] = {};
    float posValue[3] = {};  // metres
    bool size[3] = {};
    float sizeValue[3] = {};  // metres
    bool color[3] = {};
    bool barcode = false, destination = false, floor = false;
    int floorValue = 0;
    bool type[3] = {};
    bool AnySize() const { return size[0] || size[1] || size[2]; }
    bool AnyPos() const { return pos[0] || pos[1] || pos[2]; }
};

CDeviceCommDlg::CDeviceCommDlg() : CInitDialogBar(IDD) {
    SetWindowText("属性栏");
    // Group boxes and captions get id 0, since no code here addresses them.
    AddControl(0, ControlKind::GroupBox, "设备名");
    AddControl(IDC_NAME, ControlKind::Edit, "", {}, StyleReadOnly);
    AddControl(0, ControlKind::GroupBox, "位置");
    // The labels cross over: the field of the element's z is labelled Y and that of its y is
    // labelled Z. The ids and members keep the element's own axes, so only the label and the order
    // on screen differ.
    const struct { UINT edit; const char* label; UINT unit; } positions[] = {
        {IDC_POS_X, "X", IDC_UNIT_POS_X}, {IDC_POS_Z, "Y", IDC_UNIT_POS_Z}, {IDC_POS_Y, "Z", IDC_UNIT_POS_Y}};
    for (const auto& p : positions) {
        AddControl(0, ControlKind::Static, p.label);
        AddControl(p.edit, ControlKind::Edit);
        AddControl(p.unit, ControlKind::Static, "mm");
    }
    AddControl(0, ControlKind::GroupBox, "尺寸");
    const struct { UINT edit; const char* label; UINT unit; } sizes[] = {
        {IDC_LENGTH, "长度", IDC_UNIT_LENGTH}, {IDC_HEIGHT, "高度", IDC_UNIT_HEIGHT}, {IDC_WIDTH, "宽度", IDC_UNIT_WIDTH}};
    for (const auto& s : sizes) {
        AddControl(0, ControlKind::Static, s.label);
        AddControl(s.edit, ControlKind::Edit);
        AddControl(s.unit, ControlKind::Static, "mm");
    }
    for (int i = 0; i < 3; ++i) {
        AddControl(0, ControlKind::GroupBox, FormatString("颜色%d", i + 1));
        // The three swatches have consecutive ids, which ChooseColor and DrawControl rely on to
        // get from a number to a control and back.
        AddControl(IDC_COLOR1 + UINT(i), ControlKind::Static);
        AddControl(IDC_COLOR1_BUTTON + UINT(i), ControlKind::Button, "...");
    }
    AddControl(0, ControlKind::GroupBox, "条形码");
    AddControl(IDC_BARCODE, ControlKind::Edit);
    AddControl(0, ControlKind::GroupBox, "目的地");
    AddControl(IDC_DESTINATION, ControlKind::Edit);
    AddControl(0, ControlKind::GroupBox, "层");
    AddControl(IDC_FLOOR, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(0, ControlKind::GroupBox, "图层");
    for (int i = 0; i < 8; ++i) AddControl(kLayerIds[i], ControlKind::Check, FormatString("图层%d", i + 1));
    AddControl(0, ControlKind::GroupBox, "状态");
    AddControl(IDC_LOCK, ControlKind::Check, "锁定");
    AddControl(IDC_VISIBLE, ControlKind::Check, "可视");
    AddControl(IDC_POWER, ControlKind::Check, "开关");
    AddControl(0, ControlKind::GroupBox, "通用参数");
    const UINT values[3] = {IDC_TYPE_VALUE1, IDC_TYPE_VALUE2, IDC_TYPE_VALUE3};
    for (int i = 0; i < 3; ++i) {
        AddControl(IDC_TYPE_LABEL1 + UINT(i), ControlKind::Static);
        // Disabled until SetUpKindFields finds a kind that uses the field.
        AddControl(values[i], ControlKind::Edit).enabled = false;
        AddControl(IDC_TYPE_UNIT1 + UINT(i), ControlKind::Static);
    }
    AddControl(IDC_APPLY, ControlKind::Button, "设定");
    for (CString& unit : m_strUnit) unit = "mm";
    // Brings each state to unseen, so that the bar can be painted before a selection is attached.
    ResetMerge();
}

void CDeviceCommDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_POS_X, m_strPosX);
    DDX_Text(pDX, IDC_POS_Y, m_strPosY);
    DDX_Text(pDX, IDC_POS_Z, m_strPosZ);
    DDX_Text(pDX, IDC_HEIGHT, m_strHeight);
    DDX_Text(pDX, IDC_LENGTH, m_strLength);
    DDX_Text(pDX, IDC_WIDTH, m_strWidth);
    DDX_Text(pDX, IDC_BARCODE, m_strBarcode);
    DDX_Text(pDX, IDC_DESTINATION, m_strDestination);
    // The units are listed in the order of m_strUnit, which is not the order on screen. All six
    // carry the same text, set by RefreshUnitLabels or Clear.
    const UINT units[6] = {IDC_UNIT_HEIGHT, IDC_UNIT_LENGTH, IDC_UNIT_WIDTH, IDC_UNIT_POS_Z, IDC_UNIT_POS_Y, IDC_UNIT_POS_X};
    for (int i = 0; i < 6; ++i) DDX_Text(pDX, units[i], m_strUnit[i]);
    const UINT values[3] = {IDC_TYPE_VALUE1, IDC_TYPE_VALUE2, IDC_TYPE_VALUE3};
    for (int i = 0; i < 3; ++i) {
        DDX_Text(pDX, IDC_TYPE_LABEL1 + UINT(i), m_strTypeLabel[i]);
        DDX_Text(pDX, IDC_TYPE_UNIT1 + UINT(i), m_strTypeUnit[i]);
        DDX_Text(pDX, values[i], m_strTypeValue[i]);
    }
}

// ---- merge state ------------------------------------------------------------------------------

void CDeviceCommDlg::ResetMerge() {
    // Nothing has been seen yet for any field. MergeInto adopts a value only in this state, so
    // this must run before a new selection is merged, or values of the old one would take part.
    for (int i = 0; i < 3; ++i) {
        m_fPos[i] = m_fSize[i] = 0;
        m_nStatePos[i] = m_nStateSize[i] = m_nStateColor[i] = m_nStateType[i] = StateUnseen;
        m_crMerged[i] = m_crShown[i] = RGB(255, 255, 255);
        m_strMergedTypeValue[i].Empty();
    }
    // Item 0 is the blank line of the floor list and stands for no common floor.
    m_nFloorItem = 0;
    m_nStateFloor = m_nStateBarcode = m_nStateDestination = StateUnseen;
    m_strMergedBarcode.Empty();
    m_strMergedDestination.Empty();
    // The same values are used as reset when elements disagree: lock off, visible and power on.
    m_bMergedLock = 0;
    m_bMergedVisible = m_bMergedPower = 1;
    m_nStateLock = m_nStateVisible = m_nStatePower = StateUnseen;
    for (int& s : m_nLayerState) s = StateUnseen;
    m_layers.ClearAll();
}

void CDeviceCommDlg::RefreshUnitLabels() {
    // Without a document there is no unit setting to ask, so millimetres stand in.
    const CString unit = m_pDocument ? m_pDocument->GetLengthUnitName() : CString("mm");
    for (CString& u : m_strUnit) u = unit;
}

// State 2 is the mixed state and needs the three-state style. The style is taken off again for a
// known value, so a box left mixed by one selection becomes an ordinary one for the next.
void CDeviceCommDlg::SetCheckState(UINT id, int state) {
    DialogControl* box = GetControl(id);
    if (state == 2) box->style |= StyleThreeState;
    else box->style &= ~StyleThreeState;
    CheckDlgButton(id, state);
}

void CDeviceCommDlg::FillFloorList() {
    const int floors = m_pDocument->GetFloorCount();
    // The list has a blank line and one line for each floor, so 3 floors give 4 items: blank, 1F,
    // 2F, 3F. An equal count means the list still fits and is kept.
    if (GetItemCount(IDC_FLOOR) == floors + 1) return;
    ResetContent(IDC_FLOOR);
    AddItem(IDC_FLOOR, "");
    for (int f = 1; f <= floors; ++f) AddItem(IDC_FLOOR, FormatString("%dF", f));
}

// ---- attaching a selection --------------------------------------------------------------------

BOOL CDeviceCommDlg::SetElementList(const CObList* elements, CKorvexDoc* document) {
    if (!elements || !document) {
        // Logged to the document of the bar, or the one handed over when none is attached yet.
        CKorvexDoc* attached = m_pDocument;
        // ReportError writes nothing without a document, so the one handed over is attached for
        // this call only. When both are null the report is dropped.
        if (!m_pDocument) m_pDocument = document;
        ReportError(elements ? "Document Class is not." : "Device Element List is not.", __FILE__, __LINE__);
        m_pDocument = attached;
        return FALSE;
    }
    // An empty selection is valid and blanks the bar; only a null argument is an error.
    if (elements->IsEmpty()) {
        Clear();
        return TRUE;
    }
    m_pElements = elements;
    m_pDocument = document;
    // The list must hold its floors before ShowFields selects one of them.
    FillFloorList();
    // The kind comes before merging, because MergeValues sets up the three kind fields from
    // m_nType.
    DetermineKind();
    CGLElement* single = elements->GetCount() == 1 ? static_cast<CGLElement*>(elements->GetHead()) : nullptr;
    // The kind's fields are set up (single's values) and merged with the other values.
    if (!MergeValues() || !MergeLayers()) return FALSE;
    ShowFields();
    // Several elements have no common name, so the field is blank. It is set after ShowFields,
    // which has already sent the other fields to the controls; hence the second UpdateData.
    m_strName = single ? single->GetName() : CString();
    UpdateData(FALSE);
    return TRUE;
}

// Puts the bar into its state without a selection. Both pointers are dropped first, so a later
// press of the button finds nothing to write to.
void CDeviceCommDlg::Clear() {
    m_pElements = nullptr;
    m_pDocument = nullptr;
    ResetMerge();
    m_nType = KindNone;
    m_bStockCounted = FALSE;
    for (CString& u : m_strUnit) u = "mm";
    for (UINT id : kLayerIds) SetCheckState(id, 2);
    for (UINT id : {UINT(IDC_LOCK), UINT(IDC_VISIBLE), UINT(IDC_POWER)}) SetCheckState(id, 2);
    for (CString* s : {&m_strBarcode, &m_strDestination, &m_strPosX, &m_strPosY, &m_strPosZ, &m_strHeight,
                       &m_strLength, &m_strWidth, &m_strName})
        s->Empty();
    const UINT values[3] = {IDC_TYPE_VALUE1, IDC_TYPE_VALUE2, IDC_TYPE_VALUE3};
    for (int i = 0; i < 3; ++i) {
        m_strTypeLabel[i].Empty();
        m_strTypeUnit[i].Empty();
        m_strTypeValue[i].Empty();
        EnableControl(values[i], false);
    }
    SetCurSel(IDC_FLOOR, 0);
    UpdateData(FALSE);
    // The swatches are painted from the merge state and not through UpdateData, so each has to be
    // told to draw itself again.
    for (int i = 0; i < 3; ++i) Changed(IDC_COLOR1 + UINT(i));
}

// The first element that is not a group sets the kind, and each later one must fit it, or the kind
// falls back to none and the three fields stay blank. Groups and null entries are passed over.
void CDeviceCommDlg::DetermineKind() {
    m_nType = KindNone;
    m_bStockCounted = FALSE;
    const bool several = m_pElements->GetCount() > 1;
    bool first = true;
    for (CObject* o : *m_pElements) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e || IsGroup(e)) continue;
        // A CGLStock that is not itself a rack counts as one only beside other elements, and only
        // once: a rack and a stock give the rack kind, a second stock gives none. The flag is read
        // here before this element can set it.
        const bool stockFits = IsStock(e) && several && !m_bStockCounted;
        const bool rackFits = IsKindOfClassNamed(e, "CGLRack") || stockFits;
        if (first) {
            first = false;
            if (IsKindOfClassNamed(e, "CGLCrane")) m_nType = KindCrane;
            else if (IsWorker(e)) m_nType = KindWorker;
            else if (IsPlainConveyor(e)) m_nType = KindPlainConveyor;
            else if (IsConveyorFamily(e)) m_nType = KindConveyorFamily;
            else if (rackFits) m_nType = KindRack;
            else if (IsKindOfClassNamed(e, "CGLKVTTerminal")) m_nType = KindTerminal;
            else if (e->IsPalletizingStation()) m_nType = KindPalletizing;
            else return;
            if (m_nType == KindRack && IsStock(e)) m_bStockCounted = TRUE;
            continue;
        }
        bool fits = false;
        switch (m_nType) {
        case KindCrane: fits = IsKindOfClassNamed(e, "CGLCrane"); break;
        case KindWorker: fits = IsWorker(e); break;
        case KindPlainConveyor:
            fits = IsPlainConveyor(e);
            // The one case in which the kind widens: a plain conveyor followed by another family
            // member keeps the shared speed field but loses the full check count.
            if (!fits && IsConveyorFamily(e)) m_nType = KindConveyorFamily, fits = true;
            break;
        case KindConveyorFamily: fits = IsConveyorFamily(e); break;
        case KindRack:
            fits = rackFits;
            if (fits && IsStock(e)) m_bStockCounted = TRUE;
            break;
        case KindTerminal: fits = IsKindOfClassNamed(e, "CGLKVTTerminal"); break;
        case KindPalletizing: fits = e->IsPalletizingStation(); break;
        default: break;
        }
        if (!fits) {
            m_nType = KindNone;
            return;
        }
    }
}

// With several elements single is null: the labels and units appear but the values stay blank, and
// whatever is then typed goes to the whole selection.
void CDeviceCommDlg::SetUpKindFields(CGLElement* single) {
    for (int i = 0; i < 3; ++i) {
        m_strTypeLabel[i].Empty();
        m_strTypeUnit[i].Empty();
        m_strTypeValue[i].Empty();
    }
    CKorvexDoc* doc = m_pDocument;
    // Elements hold speeds in metres per second and the field shows the document's unit;
    // ApplyChanges converts back.
    auto speed = [doc](float metresPerSecond) { return FormatString("%-f", doc->SpeedToDisplayUnit(metresPerSecond)); };
    auto whole = [](int v) { return FormatString("%d", v); };
    auto fraction = [](double v) { return FormatString("%-f", v); };
    int used = 0;
    switch (m_nType) {
    case KindCrane:
        used = 3;
        m_strTypeLabel[0] = LoadUiStringOrTell(IDS_BANK_2, "Error Loading String:IDS_BANK_2");
        m_strTypeLabel[1] = LoadUiStringOrTell(IDS_BAY_2, "Error Loading String:IDS_BAY_2");
        m_strTypeLabel[2] = LoadUiStringOrTell(IDS_LEVEL, "Error Loading String:IDS_LEVEL");
        if (single) {
            m_strTypeValue[0] = whole(CraneBankCount(single));
            m_strTypeValue[1] = whole(CraneBayCount(single));
            m_strTypeValue[2] = whole(CraneLevelCount(single));
        }
        break;
    case KindWorker:
        used = 3;
        m_strTypeLabel[0] = "Speed";
        m_strTypeLabel[1] = "Scale";
        m_strTypeLabel[2] = "Path";
        m_strTypeUnit[0] = LoadUiStringOrTell(IDS_METER_PER_MINUTE, MissingStringText("IDS_METER_PER_MINUTE"));
        m_strTypeUnit[1] = LoadUiStringOrTell(IDS_UNIT, MissingStringText("IDS_UNIT"));
        m_strTypeUnit[2] = CString("m");
        if (single) {
            m_strTypeValue[0] = speed(single->GetSpeed());
            m_strTypeValue[1] = fraction(single->GetUserValue2());
            m_strTypeValue[2] = fraction(single->GetLength());
        }
        break;
    case KindConveyorFamily:
    case KindPlainConveyor:
        used = m_nType == KindPlainConveyor ? 2 : 1;
        m_strTypeLabel[0] = LoadUiStringOrTell(IDS_SPEED, "Error Loading String:IDS_SPEED");
        m_strTypeUnit[0] = LoadUiStringOrTell(IDS_METER_PER_MINUTE, MissingStringText("IDS_METER_PER_MINUTE"));
        if (single) m_strTypeValue[0] = speed(single->GetCurrentSpeed());
        if (m_nType == KindPlainConveyor) {
            m_strTypeLabel[1] = LoadUiStringOrTell(IDS_FULL_CHECK_CNT, "Error Loading String:IDS_FULL_CHECK_CNT");
            if (single) m_strTypeValue[1] = whole(ConveyorFullCheckCount(single));
        }
        break;
    case KindRack:
        used = 3;
        m_strTypeLabel[0] = LoadUiStringOrTell(IDS_BANK_ID2, "Error Loading String:IDS_BANK_ID2");
        m_strTypeLabel[1] = LoadUiStringOrTell(IDS_BAY_2, "Error LoadingString:IDS_BAY_2");
        m_strTypeLabel[2] = LoadUiStringOrTell(IDS_LEVEL, "Error Loading String:IDS_LEVEL");
        if (single) {
            m_strTypeValue[0] = whole(single->GetBank());
            m_strTypeValue[1] = whole(RackBayCount(single));
            m_strTypeValue[2] = whole(RackLevelCount(single));
        }
        break;
    case KindTerminal: {
        used = 3;
        m_strTypeLabel[0] = LoadUiStringOrTell(IDS_COUNT_FULL, "Error Loading String:IDS_COUOTN_FULL");
        m_strTypeLabel[1] = LoadUiStringOrTell(IDS_FULL_SURFACE2, "Error Loading String:IDS_FULL_SURFACE2");
        m_strTypeUnit[1] = LoadUiStringOrTell(IDS_SQUARE_M, MissingStringText("IDS_SQUARE_M"));
        m_strTypeLabel[2] = LoadUiStringOrTell(IDS_FULL_VOLUME, MissingStringText(IDS_FULL_VOLUME));
        m_strTypeUnit[2] = LoadUiStringOrTell(IDS_CUBE_M, "Error Loading String:IDS_CUBE_M");
        if (single) {
            m_strTypeValue[0] = whole(single->GetLimit());
            m_strTypeValue[1] = fraction(TerminalFullArea(single));
            m_strTypeValue[2] = fraction(TerminalFullVolume(single));
        }
        break;
    }
    case KindPalletizing:
        used = 1;
        m_strTypeLabel[0] = LoadUiStringOrTell(IDS_PALLETIZE_NO, "Error Loading String:IDS_PALLETIZE_NO");
        if (single) m_strTypeValue[0] = whole(PalletizeCount(single));
        break;
    default: break;
    }
    const UINT values[3] = {IDC_TYPE_VALUE1, IDC_TYPE_VALUE2, IDC_TYPE_VALUE3};
    for (int i = 0; i < 3; ++i) {
        // used counts the kind's fields from the front; the rest are disabled, all three when
        // there is no kind.
        EnableControl(values[i], i < used);
        EnableControl(IDC_TYPE_LABEL1 + UINT(i), i < used);
        EnableControl(IDC_TYPE_UNIT1 + UINT(i), i < used);
        // Each state is unseen at this point, so the shown text simply becomes the merged text.
        // CollectChanges later compares the field with it as text: typing 5.0 over 5.000000 counts
        // as a change.
        MergeInto(m_nStateType[i], m_strMergedTypeValue[i], m_strTypeValue[i], CString());
    }
}

BOOL CDeviceCommDlg::MergeValues() {
    // The reset must come before SetUpKindFields, which already records the first state of the
    // kind fields; the other way round would wipe them out.
    ResetMerge();
    SetUpKindFields(m_pElements->GetCount() == 1 ? static_cast<CGLElement*>(m_pElements->GetHead()) : nullptr);
    RefreshUnitLabels();
    for (CObject* o : *m_pElements) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e) {
            ReportError("Device Element is not.( SetParameter )", __FILE__, __LINE__);
            return FALSE;
        }
        // A member of a group takes no part in the position, as ApplyChanges does not move it
        // either. The group itself does, and this is the one thing merged for it.
        if (!e->GetGroup()) {
            const float pos[3] = {RoundShown(m_pDocument->LengthToDisplayUnit(e->GetX())),
                                  RoundShown(m_pDocument->LengthToDisplayUnit(e->GetY())),
                                  RoundShown(m_pDocument->LengthToDisplayUnit(e->GetZ()))};
            for (int i = 0; i < 3; ++i) MergeInto(m_nStatePos[i], m_fPos[i], pos[i], 0.0f);
        }
        if (IsGroup(e)) continue;
        float size[3] = {};
        bool anySize = false;
        // One known size is enough for all three to take part, and a missing one then counts as 0.
        // An element with none of them is left out, so it does not turn the fields mixed.
        for (int i = 0; i < 3; ++i) anySize |= QueryParameter(e, kSizeNames[i], size[i]);
        if (anySize)
            for (int i = 0; i < 3; ++i)
                MergeInto(m_nStateSize[i], m_fSize[i], RoundShown(m_pDocument->LengthToDisplayUnit(size[i])), 0.0f);
        for (int c = 0; c < 3; ++c) {
            float rgb[3] = {};
            bool any = false;
            for (int k = 0; k < 3; ++k) any |= QueryParameter(e, kColorNames[c][k], rgb[k]);
            if (!any) continue;
            // Channels run from 0 to 1 and the cast cuts off the fraction: 0.5 becomes 127.
            const COLORREF colour = RGB(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255));
            MergeInto(m_nStateColor[c], m_crMerged[c], colour, RGB(255, 255, 255));
            // The shown colour follows the merged one, because a difference between them is how
            // CollectChanges recognises a newly picked colour.
            m_crShown[c] = m_crMerged[c];
        }
        // Elements with an empty destination or barcode do not count as a different value: "A",
        // empty, "A" still shows A.
        if (const CString d = e->GetDestination(); !d.IsEmpty())
            MergeInto(m_nStateDestination, m_strMergedDestination, d, CString());
        if (const CString b = e->GetBarcode(); !b.IsEmpty())
            MergeInto(m_nStateBarcode, m_strMergedBarcode, b, CString());
        // Floors count from 0 and list items from 1 because of the blank line, so floor 1 is item
        // 2, shown as 2F.
        MergeInto(m_nStateFloor, m_nFloorItem, e->GetFloor() + 1, 0);
        if (m_nStateFloor == StateDiffer) SetCurSel(IDC_FLOOR, 0);
        MergeInto(m_nStateLock, m_bMergedLock, int(e->IsLocked() ? 1 : 0), 0);
        MergeInto(m_nStatePower, m_bMergedPower, int(e->GetPower() ? 1 : 0), 1);
        MergeInto(m_nStateVisible, m_bMergedVisible, int(e->IsVisible2() ? 1 : 0), 1);
    }
    return TRUE;
}

// Merges the eight layers bit by bit, bit i of the mask being layer i. It does its own reset, so
// it does not depend on MergeValues having run.
BOOL CDeviceCommDlg::MergeLayers() {
    for (int& s : m_nLayerState) s = StateUnseen;
    m_layers.ClearAll();
    for (CObject* o : *m_pElements) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e) {
            ReportError("Device Element is not.( SetParameter )", __FILE__, __LINE__);
            return FALSE;
        }
        if (IsGroup(e)) continue;
        const int mask = e->GetLayerMask();
        for (int i = 0; i < 8; ++i) {
            const int bit = (mask >> i) & 1;
            if (m_nLayerState[i] == StateUnseen) {
                m_nLayerState[i] = StateSame;
                m_layers.SetLayer(i, bit);
            } else if (m_nLayerState[i] == StateSame && bit != m_layers.IsLayerOn(i)) {
                // Only the state records the disagreement. m_layers keeps the first element's bit,
                // so readers have to look at the state before they use it.
                m_nLayerState[i] = StateDiffer;
            }
        }
    }
    return TRUE;
}

// Turns the merge state into what the controls show. Text appears only in state same, so both
// unseen and differing values give a blank, which CollectChanges reads as leave alone; the check
// boxes show their mixed state instead.
void CDeviceCommDlg::ShowFields() {
    CString* pos[3] = {&m_strPosX, &m_strPosY, &m_strPosZ};
    CString* size[3] = {&m_strHeight, &m_strLength, &m_strWidth};
    for (int i = 0; i < 3; ++i) {
        *pos[i] = m_nStatePos[i] == StateSame ? Format3(m_fPos[i]) : CString();
        *size[i] = m_nStateSize[i] == StateSame ? Format3(m_fSize[i]) : CString();
        if (m_nStateColor[i] == StateSame) m_crShown[i] = m_crMerged[i];
    }
    m_strDestination = m_nStateDestination == StateSame ? m_strMergedDestination : CString();
    m_strBarcode = m_nStateBarcode == StateSame ? m_strMergedBarcode : CString();
    SetCheckState(IDC_LOCK, m_nStateLock == StateSame ? m_bMergedLock : 2);
    SetCheckState(IDC_POWER, m_nStatePower == StateSame ? m_bMergedPower : 2);
    SetCheckState(IDC_VISIBLE, m_nStateVisible == StateSame ? m_bMergedVisible : 2);
    SetCurSel(IDC_FLOOR, m_nStateFloor == StateSame ? m_nFloorItem : 0);
    for (int i = 0; i < 8; ++i) SetCheckState(kLayerIds[i], m_nLayerState[i] == StateSame ? m_layers.IsLayerOn(i) : 2);
    UpdateData(FALSE);
    for (int i = 0; i < 3; ++i) Changed(IDC_COLOR1 + UINT(i));
}

// ---- colours ----------------------------------------------------------------------------------

void CDeviceCommDlg::ChooseColor(int n) {
    if (n < 1 || n > 3) return;
    COLORREF colour = m_crShown[n - 1];
    if (!GetUiHost().PickColor(colour)) return;
    // Only the shown colour changes here. The merged one stays, so the button finds the difference
    // later; the state is set so that GetSwatchPaint uses the picked colour even if the elements
    // disagreed before. A cancelled picker changes nothing.
    m_nStateColor[n - 1] = StateSame;
    m_crShown[n - 1] = colour;
    Changed(IDC_COLOR1 + UINT(n - 1));
}

BOOL CDeviceCommDlg::GetSwatchPaint(int n, const UiRect& rect, COLORREF background, UiRect& fill,
                                    COLORREF& colour) const {
    if (n < 1 || n > 3) return FALSE;
    // Without a common colour the inside takes the background, which makes the swatch look empty.
    // With edges of 2, a swatch of 40 x 20 is filled from 2,2 to 38,18.
    colour = m_nStateColor[n - 1] == StateSame ? m_crShown[n - 1] : background;
    fill = {rect.left + m_cxEdge, rect.top + m_cyEdge, rect.right - m_cxEdge, rect.bottom - m_cyEdge};
    return TRUE;
}

BOOL CDeviceCommDlg::DrawControl(UINT id, int width, int height, ControlPicture& picture) const {
    if (id < IDC_COLOR1 || id > IDC_COLOR1 + 2) return FALSE;
    UiRect fill;
    COLORREF colour = kFaceColor;
    if (!GetSwatchPaint(int(id - IDC_COLOR1) + 1, UiRect{0, 0, width, height}, kFaceColor, fill, colour)) return FALSE;
    // The whole area goes in first and the inner rectangle after it, so the edge keeps the face
    // colour.
    picture.fills.push_back({UiRect{0, 0, width, height}, kFaceColor});
    picture.fills.push_back({fill, colour});
    return TRUE;
}

// ---- applying ---------------------------------------------------------------------------------

void CDeviceCommDlg::ReportError(const char* message, const char* file, int line) {
    if (!m_pDocument) return;
    m_pDocument->LogEvent(3, 12, "DOCUMENT_CLASS",
                          FormatString("File = %s , Line = %d , Error = %s\n", file, line, message));
}

// Finds the fields that differ from the merged values and moves those merged values on, so a
// second press with the same text finds nothing. It answers 0 when a field was refused, but the
// set still holds the fields that were accepted and the caller applies those.
int CDeviceCommDlg::CollectChanges(ChangeSet& changes) {
    // Fields that hold no number (or counts below 1) are restored and left out.
    CString refused;
    auto refuse = [&refused](CString& field, const CString& shown) {
        if (!refused.IsEmpty()) refused += ", ";
        // The typed text goes into the message before the field is put back.
        refused += "\"" + field + "\"";
        field = shown;
    };
    CString* pos[3] = {&m_strPosX, &m_strPosY, &m_strPosZ};
    CString* size[3] = {&m_strHeight, &m_strLength, &m_strWidth};
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        if (!pos[i]->IsEmpty()) {
            if (!ReadNumber(*pos[i], v)) {
                refuse(*pos[i], m_nStatePos[i] == StateSame ? Format3(m_fPos[i]) : CString());
            } else {
                // The change set holds metres for the elements, while m_fPos stays in the display
                // unit for the next comparison.
                changes.posValue[i] = float(m_pDocument->LengthFromDisplayUnit(float(v)));
                // For differing elements the merged value is just the reset 0, so a typed 0 would
                // look unchanged; the state makes it count. With x at 100 and 200, typing 0
                // therefore moves both to 0.
                changes.pos[i] = m_nStatePos[i] == StateDiffer || float(v) != m_fPos[i];
                m_fPos[i] = float(v);
                m_nStatePos[i] = StateSame;
            }
        }
        if (!size[i]->IsEmpty()) {
            if (!ReadNumber(*size[i], v)) {
                refuse(*size[i], m_nStateSize[i] == StateSame ? Format3(m_fSize[i]) : CString());
            } else {
                changes.sizeValue[i] = float(m_pDocument->LengthFromDisplayUnit(float(v)));
                changes.size[i] = m_nStateSize[i] == StateDiffer || float(v) != m_fSize[i];
                m_fSize[i] = float(v);
                m_nStateSize[i] = StateSame;
            }
        }
        if (m_crShown[i] != m_crMerged[i]) {
            changes.color[i] = true;
            m_crMerged[i] = m_crShown[i];
            m_nStateColor[i] = StateSame;
        }
    }
    // A blank field means that nothing was typed or that the values differ, so it does not erase
    // the elements' barcodes; the destination follows the same rule.
    if (!m_strBarcode.IsEmpty() && m_strBarcode != m_strMergedBarcode) {
        changes.barcode = true;
        m_strMergedBarcode = m_strBarcode;
        m_nStateBarcode = StateSame;
    }
    if (!m_strDestination.IsEmpty() && m_strDestination != m_strMergedDestination) {
        changes.destination = true;
        m_strMergedDestination = m_strDestination;
        m_nStateDestination = StateSame;
    }
    // The blank line, or no selection at all, leaves the floors alone. Item 2, shown as 2F, gives
    // floor 1.
    if (const int item = GetCurSel(IDC_FLOOR); item > 0) {
        changes.floor = m_nStateFloor == StateDiffer || item != m_nFloorItem;
        changes.floorValue = item - 1;
        m_nFloorItem = item;
        m_nStateFloor = StateSame;
    }
    for (int i = 0; i < 3; ++i) {
        if (m_strTypeValue[i].IsEmpty() || m_strTypeValue[i] == m_strMergedTypeValue[i]) continue;
        double v = 0;
        int n = 0;
        const bool whole = KindValueIsWhole(m_nType, i);
        // v and n only serve the test. The accepted text is kept in the merged member, and
        // ApplyChanges reads the number from it again.
        const bool ok = whole ? ReadWhole(m_strTypeValue[i], n) && (!KindValueIsCount(m_nType, i) || n >= 1)
                              : ReadNumber(m_strTypeValue[i], v);
        if (!ok) {
            refuse(m_strTypeValue[i], m_strMergedTypeValue[i]);
            continue;
        }
        changes.type[i] = true;
        m_strMergedTypeValue[i] = m_strTypeValue[i];
        m_nStateType[i] = StateSame;
    }
    if (refused.IsEmpty()) return 1;
    // Sends the restored texts to the controls before the message appears.
    UpdateData(FALSE);
    UiMessageBox(FormatString("数值无效，未设定: %s", refused.c_str()), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// Writes the collected changes to one element after another. A group only takes the position, and
// a group inside another group is passed over entirely.
BOOL CDeviceCommDlg::ApplyChanges(const ChangeSet& changes) {
    auto isSelected = [this](CGLElement* e) {
        for (CObject* o : *m_pElements)
            if (o == e) return true;
        return false;
    };
    for (CObject* o : *m_pElements) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e) {
            ReportError("Device Element is not.( GetParameter )", __FILE__, __LINE__);
            return FALSE;
        }
        const bool group = IsGroup(e);
        if (group && e->GetGroup()) continue;
        // A group member does not move by itself. An ungrouped element that is not drawable moves
        // only when its parent is not selected as well, so it is not positioned a second time
        // beside the parent.
        const bool mayMove = group || (!e->GetGroup() && (e->IsDrawable() || !isSelected(e->GetParent())));
        if (mayMove && changes.AnyPos()) {
            const float own[3] = {e->GetX(), e->GetY(), e->GetZ()};
            // The undo step is recorded only when at least one coordinate really differs, and
            // before the setters run, while the element is still at its old place.
            bool differs = false;
            for (int i = 0; i < 3; ++i) differs |= changes.pos[i] && changes.posValue[i] != own[i];
            if (differs) m_pDocument->RecordUndo(e, CUndoCommand::kMove);
            if (changes.pos[0]) e->SetX(changes.posValue[0]);
            if (changes.pos[1]) e->SetY(changes.posValue[1]);
            if (changes.pos[2]) e->SetZ(changes.posValue[2]);
        }
        if (group) continue;
        for (int i = 0; i < 3; ++i)
            if (changes.size[i]) ApplyParameter(e, kSizeNames[i], changes.sizeValue[i]);
        if (changes.destination) e->SetDestination(m_strMergedDestination);
        if (changes.barcode) e->SetBarcode(m_strMergedBarcode);
        for (int c = 0; c < 3; ++c) {
            if (!changes.color[c]) continue;
            const COLORREF colour = m_crMerged[c];
            // Back from 0-255 to 0-1, the reverse of the step in MergeValues: 127 gives about
            // 0.498.
            ApplyParameter(e, kColorNames[c][0], float(GetRValue(colour)) / 255.0f);
            ApplyParameter(e, kColorNames[c][1], float(GetGValue(colour)) / 255.0f);
            ApplyParameter(e, kColorNames[c][2], float(GetBValue(colour)) / 255.0f);
        }
        if (changes.floor) e->SetFloor(changes.floorValue);
        if (changes.type[0] || changes.type[1] || changes.type[2]) {
            KindValues values;
            for (int i = 0; i < 3; ++i) {
                values.changed[i] = changes.type[i];
                values.number[i] = std::atof(m_strMergedTypeValue[i].c_str());
                // The first value is a speed for these three kinds and goes back to metres per
                // second. The others are passed on as typed.
                if (i == 0 && (m_nType == KindWorker || m_nType == KindConveyorFamily || m_nType == KindPlainConveyor))
                    values.number[i] = m_pDocument->SpeedFromDisplayUnit(float(values.number[i]));
            }
            ApplyKindValues(e, m_nType, values);
        }
        // Comes after the size parameters have been written, so that the stock takes them over.
        if (changes.AnySize() && IsKindOfClassNamed(e, "CGLMovableStock")) e->ApplyProperties();
    }
    return TRUE;
}

void CDeviceCommDlg::ReadStatusBoxes() {
    const struct { UINT id; int* merged; int* state; } boxes[] = {
        {IDC_LOCK, &m_bMergedLock, &m_nStateLock},
        {IDC_POWER, &m_bMergedPower, &m_nStatePower},
        {IDC_VISIBLE, &m_bMergedVisible, &m_nStateVisible},
    };
    for (const auto& b : boxes) {
        const int check = IsDlgButtonChecked(b.id);
        // A box still in its mixed state is marked as differing, which makes ApplyToElements leave
        // that property of each element alone.
        if (check == 0 || check == 1) *b.merged = check, *b.state = StateSame;
        else *b.state = StateDiffer;
    }
    for (int i = 0; i < 8; ++i) {
        const int check = IsDlgButtonChecked(kLayerIds[i]);
        if (check == 0 || check == 1) m_layers.SetLayer(i, check), m_nLayerState[i] = StateSame;
        else m_nLayerState[i] = StateDiffer;
    }
}

// Applies the whole bar to the attached selection. The controls are read and everything that can
// refuse the press is tested before BeginUndo, so an early return leaves no open undo step.
BOOL CDeviceCommDlg::ApplyToElements() {
    if (!m_pElements || !m_pDocument) return FALSE;
    // The list is shared with its owner and can have been emptied since it was attached.
    if (m_pElements->IsEmpty()) {
        Clear();
        return FALSE;
    }
    // The last loop uses each element without a test of its own, so a null entry has to stop the
    // press here.
    for (CObject* o : *m_pElements)
        if (!o) {
            ReportError("Device Element is not.( GetParameter )", __FILE__, __LINE__);
            return FALSE;
        }
    if (!UpdateData(TRUE)) return FALSE;
    // The layers are checked before anything changes: a refused press leaves every element as it
    // was.
    ReadStatusBoxes();
    int32_t mask = 0;
    if (m_layers.GetMask(mask) == 0) {
        UiMessageBox(IDS_NO_LAYER_ON);
        return FALSE;
    }
    ChangeSet changes;
    CollectChanges(changes);
    m_pDocument->BeginUndo();
    // Even if this fails, the rest runs on to EndUndo, so the undo pair stays balanced and the
    // result is only passed on.
    BOOL result = ApplyChanges(changes);
    for (CObject* o : *m_pElements) {
        auto* e = static_cast<CGLElement*>(o);
        int layers = e->GetLayerMask();
        // Only layers with a definite box are touched; a mixed one keeps each element's own bit.
        // With mask 5, layer 0 off, layer 1 on and the others mixed, the new mask is 6.
        for (int i = 0; i < 8; ++i)
            if (m_nLayerState[i] == StateSame)
                layers = m_layers.IsLayerOn(i) ? (layers | (1 << i)) : (layers & ~(1 << i));
        e->SetLayerMask(layers);
        // Both sides are 0 or 1, so only a real change of the lock gets an undo step, recorded
        // before the flag is set.
        if (m_nStateLock == StateSame && (e->IsLocked() ? 1 : 0) != m_bMergedLock) {
            m_pDocument->RecordUndo(e, CUndoCommand::kProperty);
            e->SetLocked(m_bMergedLock);
        }
        // Power and visibility are set without comparing first, but only when their box is
        // definite.
        if (m_nStatePower == StateSame) e->RequestPower(m_bMergedPower);
        if (m_nStateVisible == StateSame) e->SetVisible(m_bMergedVisible);
    }
    m_pDocument->EndUndo();
    return result;
}
