// The connection commands of a 3D view: which kind of connection the next click makes, the named
// ports, the range connection of many sources with many targets, the automatic-connection switches
// and the connection menus of the group menu.
#include <vector>

#include "core/ElementContextMenus.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/StringTable.h"
#include "view/ConnectPickedPair.h"
#include "view/KorvexView.h"

namespace {

// Turns the connection commands into mode flags that a later click reads, and runs range
// connections directly on the document's lists. A kind command raises its own flag and then enters
// connect mode through OnConnectToNext, so several flags can stand together. A range run takes the
// highlight list as sources and the selection as targets, while m_nPickMode holds the step it has
// reached. Both a finished and an abandoned run end in OnRangeCancel, which clears the lists, the
// flags and the pick mode. The table of port ids and names serves the name lookup as well as the
// command registration.
struct NamedPort {
    UINT id;
    const char* name;
};

const NamedPort kNamedPorts[] = {
#include "view/NamedPortCommands.inc"
};

// The connection commands' texts: the status-bar prompt, then after a line break the tool tip.
using V = CKorvexView;
const StringTableEntry kConnectionCommandStrings[] = {
    {V::ID_CONNECT_TO_NEXT, nullptr, "输出口与其他设备的输入口相连\n输出口的连接"},
    {V::ID_CONNECT_TO_NEXT2, nullptr, "输出口与其他设备的输入口相连\n输出口的连接"},
    {V::ID_CONNECT_FROM_BRANCH, nullptr, "分流输出口与其他设备的输入口相连\n分流输出口的连接"},
    {V::ID_CONNECT_FROM_BRANCH2, nullptr, "分流输出口与其他设备的输入口相连\n分流输出口的连接"},
    {V::ID_DISCONNECT, nullptr, "取消与下一个设备的连接\n取消连接"},
    {V::ID_CONNECT_MESSAGE_DEVICE, nullptr, "与消息设备相连\n与消息设备相连"},
    {V::ID_CONNECT_REFERENCE, nullptr, "与要参照的设备相连\n与参照/更新设备相连"},
    {V::ID_CONNECT_VIA_CONVEYOR, nullptr, "两个传送带通过直线传送带相连\n通过传送带相连"},
    {V::ID_CONNECT_VIA_SORTER, nullptr, "通过高速分类装置相连\nコ通过高速分类装置相连"},
    {V::ID_PUT_ONTO, nullptr, "作为组合添加到下一个设备\n添加到设备"},
    {V::ID_RUBBER_BAND, nullptr, "汇总选择设备\n选择"},
    {V::ID_RANGE_EXECUTE, nullptr, "范围选择连接/切断的执行\n范围选择连接/切断的执行"},
    {V::ID_RANGE_RESELECT, nullptr, "调整范围选择\n调整范围选择"},
    {V::ID_RANGE_ADD_REMOVE, nullptr, "选择的添加/删除\n选择的添加/删除"},
    {V::ID_RANGE_CANCEL, nullptr, "范围选择连接/切断的取消\n范围选择连接/切断的取消"},
    {V::ID_RANGE_TURN_VIEW, nullptr, "视图旋转/移动全景\n视图旋转/移动全景"},
    {V::ID_AUTO_CONNECT_ON_DROP, nullptr,
     "在自动连接范围内设备（传送带、轨道等）自动连接\n自动连接距离内自动连接"},
    {V::ID_AUTO_CONNECT_ON_DESIGNATION, nullptr, "指定下一个设备后会自动建立连接\n指定设备的自动连接"},
};
const StringTableRegistrar kRegisterConnectionCommandStrings(
    kConnectionCommandStrings, sizeof(kConnectionCommandStrings) / sizeof(kConnectionCommandStrings[0]));

// The commands of ports "ControlConnect1" to "ControlConnect8".
constexpr UINT kControlPortCommands[8] = {33136, 33137, 33159, 33160, 33161, 33162, 33646, 33601};

// Copies the pointers, so a loop over the result may change the list itself. The cast is
// unchecked: the list must hold nothing but CGLElement objects.
std::vector<CGLElement*> Elements(const CObList& list) {
    std::vector<CGLElement*> out;
    for (CObject* o : list) out.push_back(static_cast<CGLElement*>(o));
    return out;
}

}  // namespace

void CKorvexView::OnConnectFromBranch() {
    m_bConnectFromBranch = 1;
    OnConnectToNext();
    RedrawByRule();
}

// Leaves both m_bConnectSecond and m_bConnectFromBranch set, since it goes on through the plain
// branch command.
void CKorvexView::OnConnectFromBranch2() {
    m_bConnectSecond = 1;
    OnConnectFromBranch();
}

// Uses the same connect mode and click as a connection; m_bConnectThird alone marks the
// difference, and it also switches off name matching in OnRangeExecute.
void CKorvexView::OnDisconnect() {
    m_bConnectThird = 1;
    OnConnectToNext();
}

// The flag is passed by reference to one of the view's m_bKind members and stays up until
// EndConnectModes clears it.
void CKorvexView::OnConnectKind(int& kindFlag, bool redraw) {
    kindFlag = 1;
    OnConnectToNext();
    if (redraw) RedrawByRule();
}

// An id outside the table gives an empty name.
CString CKorvexView::GetNamedPortName(UINT id) {
    for (const NamedPort& port : kNamedPorts)
        if (port.id == id) return port.name;
    return CString();
}

void CKorvexView::OnConnectNamedPort(UINT id) {
    m_strConnectName = GetNamedPortName(id);
    OnConnectKind(m_bKindNamedPort, true);
}

// Ports count from 1 and the table from 0, so n = 3 sends command 33159; numbers outside 1 to 8
// are ignored.
void CKorvexView::SelectControlPortCommand(int n) {
    if (n < 1 || n > 8) return;
    OnConnectNamedPort(kControlPortCommands[n - 1]);
}

// ---- Range connection ---------------------------------------------------------------------------

void CKorvexView::OnRangeExecute() {
    CKorvexDoc* doc = m_pDocument;
    if (!doc) return;
    const std::vector<CGLElement*> targets = Elements(doc->GetSelection());
    const std::vector<CGLElement*> sources = Elements(doc->GetHighlightList());
    // Names are matched only between several sources and several targets: 3 sources with 2 targets
    // give 1, while 1 source with 5 targets gives 0.
    const int matchNames = targets.size() >= 2 && sources.size() >= 2 && !m_bConnectThird ? 1 : 0;
    // One undo step spans all pairs, so 3 sources and 2 accepted targets, six calls in all, are
    // undone together.
    doc->BeginUndo();
    for (CGLElement* t : targets) {
        if (!IsConnectionCandidate(this, t)) continue;
        for (CGLElement* s : sources) ConnectPickedPair(this, s, t, 0, matchNames);
    }
    doc->EndUndo();
    // Has to come last, because it clears both lists and the connect flags the pairs depend on.
    OnRangeCancel();
}

void CKorvexView::OnRangeReselect() {
    CKorvexDoc* doc = m_pDocument;
    if (!doc) return;
    // The old targets are dropped and the sources become the selection again. Mode 1 below then
    // makes the next press without Shift move them back to the highlight list, ready for a new
    // band.
    doc->ClearSelection();
    CObList& sources = doc->GetHighlightList();
    for (CGLElement* e : Elements(sources)) doc->SelectElement(e);
    sources.RemoveAll();
    for (int& c : m_rcRubberBand) c = 0;
    m_bRubberBand = 1;
    m_nPickMode = 1;
}

// In mode 3 a click toggles a device in the selection without Shift, and the button's release
// brings the range menu back.
void CKorvexView::OnRangeAddRemove() { m_nPickMode = 3; }

void CKorvexView::OnRangeCancel() {
    if (m_pDocument) {
        m_pDocument->ClearSelection();
        m_pDocument->ClearHighlights();
    }
    EndConnectModes();
    m_nPickMode = 0;
    RedrawByRule();
}

// In mode 4 a drag orbits the camera even though devices are selected, so the range survives a
// change of viewpoint.
void CKorvexView::OnRangeTurnView() { m_nPickMode = 4; }

// ---- Switches and menus -------------------------------------------------------------------------

void CKorvexView::OnToggleDisplayOption(int bit) {
    if (!m_pDocument) return;
    // The exclusive or flips just the given bit: 0x101 with bit 0x100 becomes 0x001, and a second
    // call restores it.
    m_pDocument->SetDisplayValueB(m_pDocument->GetDisplayValueB() ^ bit);
    RedrawByRule();
}

void CKorvexView::OnUpdateDisplayOption(CCmdUI* ui, int bit) {
    ui->SetCheck(m_pDocument && (m_pDocument->GetDisplayValueB() & bit) ? 1 : 0);
}

void CKorvexView::OnConnectionMenu() {
    CGLElement* current = m_pDocument ? m_pDocument->GetCurrentElement() : nullptr;
    if (!current) return;
    const int code = current->GetTypeCodeEx();
    // A negative type code has no menu to show.
    if (code >= 0) ShowElementContextMenu(code);
}

void CKorvexView::OnOwnElementMenu() {
    if (!m_pDocument || m_pDocument->CountSelectedItems() != 1) return;
    if (CGLElement* current = m_pDocument->GetCurrentElement()) current->GetContextMenu(this, m_ptMouse[0], m_ptMouse[1]);
}

void CKorvexView::AddConnectCommands(CCommandTable& table) {
    table.Add(ID_CONNECT_FROM_BRANCH, "", [this] { OnConnectFromBranch(); });
    table.Add(ID_CONNECT_FROM_BRANCH2, "", [this] { OnConnectFromBranch2(); });
    table.Add(ID_DISCONNECT, "", [this] { OnDisconnect(); });
    table.Add(ID_CONNECT_MESSAGE_DEVICE, "", [this] { OnConnectKind(m_bKindMessageDevice, true); });
    table.Add(ID_CONNECT_REFERENCE, "", [this] { OnConnectKind(m_bKindReference, true); });
    table.Add(ID_CONNECT_JOB_TARGET, "", [this] { OnConnectKind(m_bKindJobTarget, true); });
    table.Add(ID_CONNECT_VIA_CONVEYOR, "", [this] { OnConnectKind(m_bKindConveyor, false); });
    table.Add(ID_CONNECT_VIA_SORTER, "", [this] { OnConnectKind(m_bKindSorter, false); });
    for (const NamedPort& port : kNamedPorts) {
        // Each handler keeps its own copy of the id, so one lambda serves the whole table.
        const UINT id = port.id;
        table.Add(id, "", [this, id] { OnConnectNamedPort(id); });
    }
    table.Add(ID_RANGE_EXECUTE, "执行", [this] { OnRangeExecute(); });
    table.Add(ID_RANGE_RESELECT, "重新选择", [this] { OnRangeReselect(); });
    table.Add(ID_RANGE_ADD_REMOVE, "选择的添加/删除", [this] { OnRangeAddRemove(); });
    table.Add(ID_RANGE_CANCEL, "取消", [this] { OnRangeCancel(); });
    table.Add(ID_RANGE_TURN_VIEW, "视图的旋转/全景移动", [this] { OnRangeTurnView(); });
    table.Add(ID_AUTO_CONNECT_ON_DROP, "", [this] { OnToggleDisplayOption(kOptionConnectOnDrop); },
              [this](CCmdUI& ui) { OnUpdateDisplayOption(&ui, kOptionConnectOnDrop); });
    table.Add(ID_AUTO_CONNECT_ON_DESIGNATION, "", [this] { OnToggleDisplayOption(kOptionAlignOnConnect); },
              [this](CCmdUI& ui) { OnUpdateDisplayOption(&ui, kOptionAlignOnConnect); });
    table.Add(ID_CONNECTION_MENU, "", [this] { OnConnectionMenu(); });
    table.Add(ID_OWN_ELEMENT_MENU, "", [this] { OnOwnElementMenu(); });
}
