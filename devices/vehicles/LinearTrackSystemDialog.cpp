/*
 * Lays out four equal port panels in code and moves their values between the controls and the
 * per-port arrays. The id tables share one index, 0 to 3, so a port's controls and values are
 * found by the same number. The constructor creates the controls, OnInitDialog greys out locked
 * ports, and DoDataExchange carries the values in both directions.
 */
#include "devices/vehicles/LinearTrackSystemDialog.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"

KX_IMPLEMENT_DYNCREATE(CLinearTrackSystemDialog, CObject)

const UINT CLinearTrackSystemDialog::kCaptionIds[kPorts] = {1400, 1408, 1416, 1424};
// Columns are none, input, output. The ids do not run in sequence (port 1 has 1249 for input and
// 1248 for output), so take them from the table and never compute them from the first.
const UINT CLinearTrackSystemDialog::kKindIds[kPorts][3] = {
    {1247, 1249, 1248}, {1250, 1251, 1252}, {1253, 1254, 1264}, {1328, 1329, 1330}};
const UINT CLinearTrackSystemDialog::kBankIds[kPorts] = {1403, 1411, 1419, 1427};
const UINT CLinearTrackSystemDialog::kSpanIds[kPorts] = {1404, 1412, 1420, 1428};
const UINT CLinearTrackSystemDialog::kSideIds[kPorts][2] = {{1406, 1407}, {1414, 1415}, {1422, 1423}, {1430, 1431}};
const UINT CLinearTrackSystemDialog::kBufferIds[kPorts] = {1433, 1435, 1437, 1439};

namespace {
// Group boxes and labels, indexed by port like the tables above; they carry no value and serve
// creation and enabling.
const UINT kKindGroupIds[] = {1261, 1262, 1263, 1327};
const UINT kBankLabelIds[] = {1401, 1409, 1417, 1425};
const UINT kSpanLabelIds[] = {1402, 1410, 1418, 1426};
const UINT kSideGroupIds[] = {1405, 1413, 1421, 1429};
const UINT kBufferLabelIds[] = {1432, 1434, 1436, 1438};

CString Text(const char* key) { return LoadUiString(key); }
}  // namespace

CLinearTrackSystemDialog::CLinearTrackSystemDialog() : CPropertyPage(IDD, "设定进出库口") {
    for (int p = 0; p < kPorts; ++p) AddPortControls(p);
}

void CLinearTrackSystemDialog::AddPortControls(int p) {
    // Two panels per row: p = 3 gives left 157 and top 127. Panels are 145 by 115, which leaves a
    // gap of 5 both ways.
    const int left = 7 + (p % 2) * 150, top = 7 + (p / 2) * 120;
    AddControl(kCaptionIds[p], ControlKind::GroupBox, Text(FormatString("IDS_INOUT%d", p + 1).c_str()).c_str(),
               {left, top, left + 145, top + 115});
    AddControl(kKindGroupIds[p], ControlKind::GroupBox, "", {left + 4, top + 10, left + 60, top + 52});
    const char* kinds[] = {"IDS_NO", "IDS_INPUT", "IDS_OUTPUT"};
    // Creation order sets the stored kind, 0 to 2. The first radio opens the group.
    for (int k = 0; k < 3; ++k)
        AddControl(kKindIds[p][k], ControlKind::Radio, Text(kinds[k]).c_str(),
                   {left + 8, top + 18 + 11 * k, left + 56, top + 27 + 11 * k}, k == 0 ? StyleGroup : 0);
    AddControl(kBankLabelIds[p], ControlKind::Static, Text("IDS_BANK_JAPANESE").c_str(), {left + 66, top + 14, left + 90, top + 24});
    // The group style here ends the run of kind radios; the buffer edit does the same for the side
    // radios.
    AddControl(kBankIds[p], ControlKind::Edit, "", {left + 92, top + 12, left + 140, top + 24}, StyleGroup);
    AddControl(kSpanLabelIds[p], ControlKind::Static, Text("IDS_SPAN").c_str(), {left + 66, top + 30, left + 90, top + 40});
    AddControl(kSpanIds[p], ControlKind::Edit, "", {left + 92, top + 28, left + 140, top + 40});
    AddControl(kSideGroupIds[p], ControlKind::GroupBox, Text("IDS_SPAN_POSITION").c_str(), {left + 4, top + 56, left + 140, top + 80});
    AddControl(kSideIds[p][0], ControlKind::Radio, Text("IDS_FRONT1").c_str(), {left + 8, top + 66, left + 60, top + 76}, StyleGroup);
    AddControl(kSideIds[p][1], ControlKind::Radio, Text("IDS_BACK1").c_str(), {left + 66, top + 66, left + 120, top + 76});
    AddControl(kBufferLabelIds[p], ControlKind::Static, Text("IDS_BUFFER").c_str(), {left + 8, top + 90, left + 60, top + 100});
    AddControl(kBufferIds[p], ControlKind::Edit, "", {left + 66, top + 88, left + 120, top + 100}, StyleGroup);
}

// The base call comes first, so the controls exist before they are disabled. m_bLocked has to be
// filled before the page opens, as it is read just here.
BOOL CLinearTrackSystemDialog::OnInitDialog() {
    const BOOL result = CPropertyPage::OnInitDialog();
    for (int p = 0; p < kPorts; ++p) EnablePort(p + 1, !m_bLocked[size_t(p)]);
    return result;
}

// Each radio group is exchanged through its first id and yields a zero-based index. Locked ports
// are exchanged too, and no range is checked here.
void CLinearTrackSystemDialog::DoDataExchange(CDataExchange* pDX) {
    for (int p = 0; p < kPorts; ++p) {
        DDX_Radio(pDX, kKindIds[p][0], m_nKind[size_t(p)]);
        DDX_Text(pDX, kBankIds[p], m_nBank[size_t(p)]);
        DDX_Text(pDX, kSpanIds[p], m_nSpan[size_t(p)]);
        DDX_Radio(pDX, kSideIds[p][0], m_nSide[size_t(p)]);
        DDX_Text(pDX, kBufferIds[p], m_nBuffer[size_t(p)]);
    }
}

// Takes the port number from 1, unlike the tables; a number outside 1 to 4 is ignored.
void CLinearTrackSystemDialog::EnablePort(int port, bool enable) {
    if (port < 1 || port > kPorts) return;
    const int p = port - 1;
    // Lists all 14 controls that AddPortControls creates for a port; a control added there must be
    // added here, or it stays enabled on a locked port.
    for (UINT id : {kCaptionIds[p], kKindGroupIds[p], kKindIds[p][0], kKindIds[p][1], kKindIds[p][2], kBankLabelIds[p],
                    kBankIds[p], kSpanLabelIds[p], kSpanIds[p], kSideGroupIds[p], kSideIds[p][0], kSideIds[p][1],
                    kBufferLabelIds[p], kBufferIds[p]})
        EnableControl(id, enable);
}
