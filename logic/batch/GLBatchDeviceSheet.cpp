// The batch device's property sheet: the device map the rule editor offers, opening the sheet on
// copies of the rules, the schedule and the variables, and taking them back.
#include <iterator>
#include <set>
#include <vector>

#include "fw/ui/StringTable.h"
#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/batch/GLBatchDevice.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The scale row and the shape list of the general page.
const StringTableEntry kBatchDeviceSheetStrings[] = {
    {11539, "IDS_SCALE", "尺度比例"}, {11844, "IDS_CUBE", "立方体"}, {180, "IDS_SPHERE", "球"},
    {181, "IDS_CONE", "圆锥"},        {11845, "IDS_COLUMN", "圆柱"},
};
const StringTableRegistrar kRegisterBatchDeviceSheetStrings(kBatchDeviceSheetStrings,
                                                            std::size(kBatchDeviceSheetStrings));

}  // namespace

// Finds every device reachable through named links, however many steps away, and links it directly
// to this one in both directions. If A links to B and B to C, calling this on A maps B and C, and
// A and C become direct neighbours. Opening the sheet can therefore add links.
void CGLBatchDevice::RebuildDeviceMap() {
    m_DeviceMap.RemoveAll();
    // Starting with this device keeps it out of its own map, and the set ends the walk when links
    // form a circle.
    std::set<CGLElement*> seen{this};
    std::vector<CGLElement*> found;
    std::vector<CGLElement*> pending{this};
    while (!pending.empty()) {
        CGLElement* at = pending.back();
        pending.pop_back();
        CString key;
        void* value = nullptr;
        for (POSITION pos = at->GetNamedLinks2().GetStartPosition(); pos;) {
            at->GetNamedLinks2().GetNextAssoc(pos, key, value);
            auto* device = static_cast<CGLElement*>(value);
            if (!device || !seen.insert(device).second) continue;
            found.push_back(device);
            pending.push_back(device);
        }
    }
    // Links are added only after the walk, so no link map changes while it is being iterated. The
    // map is keyed by name: of two devices sharing one, the later replaces the earlier.
    for (CGLElement* device : found) {
        m_DeviceMap.SetAt(device->GetName(), device);
        void* value = nullptr;
        if (m_mapNamed2.Lookup(device->GetName(), value) && value == device) continue;
        AddNamedLink2(device);
        device->AddNamedLink2(this);
    }
}

// Returns null when a sheet is already open, after bringing it forward; the caller must then leave
// it as it is. Otherwise the caller still has to fill the pages and call CreateModeless.
CBatchDeviceGeneralDialog* CGLBatchDevice::OpenNewSheet(const char* title, const char* generalPage) {
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return nullptr;
    }
    // Done before the pages are filled, since FillRulePages gives them pointers to this map.
    RebuildDeviceMap();
    auto* sheet = new CBatchDeviceGeneralDialog(title);
    m_pPropertySheet = sheet;
    m_pSheetBuilder = new CParameterSheetBuilder(sheet, this);
    m_pSheetBuilder->SetGeneralPage(generalPage, "OK");
    return sheet;
}

void CGLBatchDevice::AddShapeRows(CParameterSheetBuilder& b) {
    b.SetForm1(&m_nForm);
    b.AddForm1Item1(11844, "IDS_CUBE");
    b.AddForm1Item2(180, "IDS_SPHERE");
    b.AddForm1Item3(181, "IDS_CONE");
    b.AddForm1Item4(11845, "IDS_COLUMN");
}

void CGLBatchDevice::FillRulePages(CBatchDeviceGeneralDialog& sheet) {
    sheet.m_nNextRuleNumber = m_nNextRuleNumber;
    sheet.m_strCurrentRule = m_strCurrentRule;
    // The rules are copied, so edits stay in the sheet until ApplyProperties takes them back. The
    // maps below go in as pointers, so the pages see the device's own maps and these must outlive
    // the sheet.
    CopyRuleList(m_Rules, sheet.m_Rules);
    sheet.m_IfPage.m_pSourceMap = &m_PreviousDeviceMap;
    sheet.m_IfPage.m_pDeviceMap = &m_DeviceMap;
    sheet.m_IfPage.m_pOwnDevice = this;
    for (CBatchDeviceThenPage* page : {&sheet.m_ThenPage, &sheet.m_ElsePage}) {
        page->m_pNextMap = &m_NextDeviceMap;
        page->m_pTargetMap = &m_mapNamed2;
        page->m_pDeviceMap = &m_DeviceMap;
        page->m_pOwnDevice = this;
    }
}

int CGLBatchDevice::EditProperties() {
    auto* sheet = OpenNewSheet("IP2 Parameters", "IntelligentPoint2");
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
    b.SetDimension4(11539, "IDS_SCALE", &m_fUniformScale, 0, 0);
    b.SetParameter1(0, "Division", &m_nDivision);
    // The shape, with the IP device's items; the drawing keeps its two cones.
    AddShapeRows(b);
    FillRulePages(*sheet);
    // The schedule goes in by address, and ApplyProperties has the page store its state through
    // WriteBack.
    sheet->m_SchedulePage.SetData(&m_Schedule, &m_bStartStopFlag, &m_nStartStopCounter);
    CBatchDeviceParameterDlg& variables = sheet->m_VariablePage;
    for (int i = 0; i < kItemCount; ++i) {
        variables.m_Float[i] = m_Float[i];
        variables.m_Flag[i] = m_Flag[i];
        variables.m_CountUpEnabled[i] = m_CountUpEnabled[i];
        // The page counts in whole numbers, so the cast drops any fraction: 2.7 goes in as 2 and
        // comes back as 2.0.
        variables.m_Counter[i] = int(m_Counter[i]);
        variables.m_Str[i] = m_Str[i];
    }
    sheet->CreateModeless(nullptr);
    return 1;
}

int CGLBatchDevice::ApplyProperties() {
    // Without an open sheet of this type the cast gives null, the device keeps its values and only
    // the base class's work is done.
    if (auto* sheet = dynamic_cast<CBatchDeviceGeneralDialog*>(m_pPropertySheet)) {
        // The source comes first here, the reverse of CopyStringArrayList, which takes the target
        // first.
        CopyRuleList(sheet->m_Rules, m_Rules);
        m_nNextRuleNumber = sheet->m_nNextRuleNumber;
        m_strCurrentRule = sheet->m_strCurrentRule;
        sheet->m_SchedulePage.WriteBack();
        const CBatchDeviceParameterDlg& variables = sheet->m_VariablePage;
        for (int i = 0; i < kItemCount; ++i) {
            m_Float[i] = variables.m_Float[i];
            m_Flag[i] = variables.m_Flag[i];
            m_CountUpEnabled[i] = variables.m_CountUpEnabled[i];
            m_Counter[i] = float(variables.m_Counter[i]);
            m_Str[i] = variables.m_Str[i];
        }
        // Must follow the loop, so that it runs with the flags and counters just taken over.
        NoteCountingUp();
    }
    return CGLElement::ApplyProperties();
}
