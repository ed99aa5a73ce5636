// The IP device's property sheet (the rule device's sheet with the device's own page and the
// model list page) and its connection rules.
#include <algorithm>
#include <vector>

#include "core/ConnectElements.h"
#include "core/doc/ModelFolder.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/rules/GLIntelligentDevice2.h"
#include "logic/rules/IntelligentDevice2PropertyPage.h"
#include "logic/rules/ThreeDDetailInfo.h"
#include "logic/rules/ThreeDFileListPage.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/DialogSupport.h"

namespace {

// Moves the device's settings to a modeless property sheet and back, and decides which links the
// device may have. EditProperties builds the sheet and puts in two pages of its own, which stay in
// members until DestroyProperties takes them out and frees them. ApplyProperties takes the pages'
// values, corrects bad conversion factors, cuts links that a switch or divide device may not have,
// and only then sets the working values and discards the waiting load. ConnectionAllowed applies
// the matching link rules when a new link is asked for.
constexpr int kLengthRow = 1;
// The barcode file's format texts: the fixed part and the seven optional items.
constexpr UINT kFormatBaseText = 12129;
// FillDevicePage indexes this by format column, so the order must follow the column numbers and
// there must be at least kFormatColumnCount texts.
constexpr UINT kFormatItemTexts[7] = {11657, 12110, 12112, 12113, 12114, 12115, 12116};

// Deletes every entry of the list that the device does not hold in either of its lists.
void DeleteEntriesNotIn(const CObList& list, const CObList& held1, const CObList& held2) {
    for (CObject* e : list)
        if (!held1.Find(e) && !held2.Find(e)) delete e;
}

// Puts the page at the index, the later pages after it in their order.
void InsertPageAt(CPropertySheet& sheet, int index, CPropertyPage* page) {
    // Removing the page at the index moves the next one into its place, so the loop keeps asking
    // for the same index. With pages A, B, C, D and index 2, C and D come out and the result is A,
    // B, the new page, C, D.
    std::vector<CPropertyPage*> later;
    while (sheet.GetPageCount() > index) {
        later.push_back(sheet.GetPage(index));
        sheet.RemovePage(later.back());
    }
    sheet.AddPage(page);
    for (CPropertyPage* p : later) sheet.AddPage(p);
}

// A message box with the text, or only the missing-text box when the table has no such text.
void ShowTextOnly(UINT id, const char* key) {
    CString text;
    if (LoadStringOrError(text, id, key)) UiMessageBox(text.c_str(), MB_OK);
}

// The missing-text box first when there is no text, then the message.
void ShowText(UINT id, const char* key) {
    CString text;
    LoadStringOrError(text, id, key);
    UiMessageBox(text.c_str(), MB_OK);
}

CString TableText(UINT id) {
    CString text;
    CStringTable::Instance().Lookup(id, text);
    return text;
}

} // namespace

// ---- The sheet -----------------------------------------------------------------------------------

void CGLIntelligentDevice2::FillDevicePage(CIntelligentDevice2PropertyPage& page) {
    // Serves both the opening and the refreshing of the sheet. Running values such as m_dHold,
    // m_dNetHold and m_dSum go one way: ApplyDevicePage does not take them back, so an old page
    // cannot overwrite them.
    page.m_nDeviceType = m_nDeviceType;
    page.m_nSwitchType = m_nSwitchType;
    page.m_nDivision = m_nDivision;
    page.m_strBarcodeFile = m_strBarcodeFile;
    page.m_strFileFolder = ModelFolder(GetDocument());
    page.m_dOut = m_dOut;
    page.m_dCapacity = m_dCapacity;
    page.m_dHold = m_dHold;
    page.m_dHoldH = m_dHoldH;
    page.m_dHoldL = m_dHoldL;
    page.m_dNetHold = m_dNetHold;
    page.m_dSum = m_dSum;
    page.m_dConvertIn = m_dConvertIn;
    page.m_dConvertOut = m_dConvertOut;
    page.m_nPriorityIn = m_nPriorityIn;
    page.m_nPriorityOut = m_nPriorityOut;
    page.m_nUngenSum = m_nUngenSum;
    page.m_bInFlag = m_bInFlag;
    page.m_bOutFlag = m_bOutFlag;
    page.m_bSumFlag = m_bSumFlag;
    page.m_bUngenFlag = m_bUngenFlag;
    page.m_bSink = m_bSink;
    page.m_dPropCapacity = m_dPropCapacity;
    page.m_dPropConvertIn = m_dPropConvertIn;
    page.m_dPropConvertOut = m_dPropConvertOut;
    page.m_strBarCode = GetBarcode();
    page.m_strPropBarCode = m_strPropBarCode;
    page.m_bUseBarcodeFile = m_bUseBarcodeFile;
    page.m_bHoldIncludesInput = m_bHoldIncludesInput;
    page.m_bHoldIncludesUngen = m_bHoldIncludesUngen;
    page.m_nUngenMax = m_nUngenMax;
    page.m_dUngenWork = m_dUngenWork;
    page.m_nInMax = m_nInMax;
    page.m_dInWork = m_dInWork;
    for (int i = 0; i < kFormatColumnCount; ++i) {
        page.m_FormatFlags[i] = m_FormatFlags[i];
        page.m_FormatEnabled[i] = 1;
        page.m_strFormatTexts[i] = TableText(kFormatItemTexts[i]);
    }
    page.m_strFormatBase = TableText(kFormatBaseText);
}

int CGLIntelligentDevice2::EditProperties() {
    auto* sheet = OpenNewSheet("IP Device Parameters", "IP Device");
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetDataFile1(12123, "IDS_PROPERTY_READ", &m_strPropReadFile);
    b.SetDataFile2(12124, "IDS_PROPERTY_WRITE", &m_strPropWriteFile);
    sheet->m_generalPage.m_strDataFileExt = "csv";
    sheet->m_generalPage.m_strCode = GetBarcode();
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthRow, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthRow, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthRow, 0);
    b.SetDimension4(12120, "IDS_WORK_LENGTH", &m_fWorkLength, kLengthRow, 0);
    b.SetDimension5(12121, "IDS_WORK_HEIGHT", &m_fWorkHeight, kLengthRow, 0);
    b.SetDimension6(12122, "IDS_WORK_WIDTH", &m_fWorkWidth, kLengthRow, 0);
    AddShapeRows(b);
    // The order of the items has to match the numbers in m_nLoadForm: the five fixed forms as 0 to
    // 4, then the 3DS files, then the DXF files. ConfigureLoad decodes the number in this order,
    // so both must change together.
    b.SetForm2(&m_nLoadForm);
    b.AddForm2Item1(11822, "IDS_ORICON");
    b.AddForm2Item2(11455, "IDS_SIMPLE");
    b.AddForm2Item3(11823, "IDS_CAGO");
    b.AddForm2Item4(11845, "IDS_COLUMN");
    b.AddForm2Item5(11898, "IDS_BOXCART");
    for (CObject* o : m_lst3DSEntries) b.AddFormItem(0, static_cast<CThreeDDetailInfo*>(o)->m_strFileName.c_str());
    for (CObject* o : m_lstDXFEntries) b.AddFormItem(0, static_cast<CThreeDDetailInfo*>(o)->m_strFileName.c_str());
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    b.SetColor2(12125, "IDS_HOLD_COLOR");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck2(12126, "IDS_ENABLE_HOLD_HEIGHT_COLOR", &m_bShowHoldColor);
    b.SetFormCheck3(295, "IDS_COORDINATE_CHANGE", &m_nSpare5);
    b.SetAlpha(12246, "IDS_LABEL_ALPHA2", &m_fLoadAlpha);

    // The device page in place of the third page, the model list as the fourth.
    m_pDevicePage = new CIntelligentDevice2PropertyPage;
    FillDevicePage(*m_pDevicePage);
    // Pages count from 0. The old third page must go first, or InsertPageAt would put it back
    // behind the new one.
    if (CPropertyPage* third = sheet->GetPage(2)) sheet->RemovePage(third);
    InsertPageAt(*sheet, 2, m_pDevicePage);
    m_pFileListPage = std::make_unique<CThreeDFileListPage>();
    m_pFileListPage->SetData(this, m_lst3DSEntries, m_lstDXFEntries, m_nSelected3DS, m_nSelectedDXF);
    InsertPageAt(*sheet, 3, m_pFileListPage.get());

    // The rule pages as the rule device fills them, without its trigger and outcome rows.
    FillRulePages(*sheet);
    sheet->m_IfPage.m_bShowTrigger = 0;
    for (CBatchDeviceThenPage* page : {&sheet->m_ThenPage, &sheet->m_ElsePage}) page->m_bShowOutcome = 0;
    // Returns while the sheet is still open; applying and destroying follow later, which is why
    // the pages are kept in members.
    sheet->CreateModeless(nullptr);
    return 1;
}

void CGLIntelligentDevice2::RefreshOpenSheet() {
    // The page's members are refreshed whenever the page exists, its controls only while it is
    // open; UpdateData(FALSE) copies the members into the controls.
    if (m_pDevicePage) {
        FillDevicePage(*m_pDevicePage);
        if (m_pDevicePage->IsOpen()) m_pDevicePage->UpdateData(FALSE);
    }
    if (m_pPropertySheet) {
        m_pPropertySheet->m_generalPage.m_strCode = GetBarcode();
        if (m_pPropertySheet->m_generalPage.IsOpen()) m_pPropertySheet->m_generalPage.SetDlgItemText(
                                                          CGeneralDialogPage1::IDC_CODE, GetBarcode());
    }
}

// Working capacity, conversion factors and barcode are not set here: ApplyProperties derives them
// from the m_dProp and m_strProp members once the factors are checked.
void CGLIntelligentDevice2::ApplyDevicePage(CIntelligentDevice2PropertyPage& page) {
    m_nDeviceType = page.m_nDeviceType;
    m_nSwitchType = page.m_nSwitchType;
    m_nDivision = page.m_nDivision;
    m_strBarcodeFile = page.m_strBarcodeFile;
    m_dHoldH = page.m_dHoldH;
    m_dHoldL = page.m_dHoldL;
    // Stored directly: the neighbours' lists are not rebuilt here.
    m_nPriorityIn = page.m_nPriorityIn;
    m_nPriorityOut = page.m_nPriorityOut;
    m_nUngenSum = page.m_nUngenSum;
    m_bInFlag = page.m_bInFlag;
    m_bOutFlag = page.m_bOutFlag;
    m_bSumFlag = page.m_bSumFlag;
    m_bUngenFlag = page.m_bUngenFlag;
    m_bSink = page.m_bSink;
    m_dPropCapacity = page.m_dPropCapacity;
    m_dPropConvertIn = page.m_dPropConvertIn;
    m_dPropConvertOut = page.m_dPropConvertOut;
    m_strPropBarCode = page.m_strPropBarCode;
    m_bUseBarcodeFile = page.m_bUseBarcodeFile;
    for (int i = 0; i < kFormatColumnCount; ++i) m_FormatFlags[i] = page.m_FormatFlags[i];
    // Zero or less is refused with a message, and the former value stays.
    if (page.m_nUngenMax > 0) m_nUngenMax = page.m_nUngenMax;
    else ShowText(12143, "IDS_UNGEN_MAX_MUST_BE_POSITIVE");
    // Capped at the limit that Serialize checks on reading, so the saved value passes that check.
    if (page.m_nInMax > 0) m_nInMax = std::min(page.m_nInMax, kMaxInMax);
    else ShowText(12144, "IDS_IN_MAX_MUST_BE_POSITIVE");
    // Every input queue holds In_max slots; the amounts of the slots a shorter queue cuts off are
    // added into its first slot, so nothing waiting is lost.
    for (CDoubleArray& queue : m_InQueues) {
        std::vector<double>& slots = queue.vec();
        const size_t keep = size_t(m_nInMax);
        // Going from 4 slots to 2, a queue of 5, 0, 3, 2 keeps 5 and 0; cut is 5 and the first
        // slot becomes 10. Writing slots[0] needs at least one slot, so In_max must be positive.
        if (slots.size() > keep) {
            double cut = 0.0;
            for (size_t i = keep; i < slots.size(); ++i) cut += slots[i];
            slots.resize(keep);
            slots[0] += cut;
        } else {
            slots.resize(keep, 0.0);
        }
    }
    m_bHoldIncludesInput = page.m_bHoldIncludesInput;
    m_bHoldIncludesUngen = page.m_bHoldIncludesUngen;
}

int CGLIntelligentDevice2::ApplyProperties() {
    WakeWithNeighbours();
    // Read before the base class and the page can change the type, because the rebuild below
    // depends on the former one.
    const bool wasPrioritySwitch = m_nDeviceType == 1 && m_nSwitchType == 0;
    CGLBatchDevice::ApplyProperties();
    if (wasPrioritySwitch) {
        RebuildPreviousPriorityList();
        RebuildNextPriorityList();
    }
    if (m_pDevicePage) ApplyDevicePage(*m_pDevicePage);
    if (m_pFileListPage) m_pFileListPage->GetData(m_lst3DSEntries, m_lstDXFEntries, m_nSelected3DS, m_nSelectedDXF);
    // MakeLoads divides by this factor and makes nothing at zero or below, so such an entry falls
    // back to 1.
    if (m_dPropConvertOut <= 0.0) {
        ShowText(12127, "IDS_CONVERT_OUT_MUST_BE_POSITIVE");
        m_dPropConvertOut = 1.0;
    }
    if (m_dPropConvertIn <= 0.0) {
        ShowText(12128, "IDS_CONVERT_IN_MUST_BE_POSITIVE");
        m_dPropConvertIn = 1.0;
    }
    if (m_nDeviceType == 1 || m_nDeviceType == 2) {
        // Switch and divide devices link IP devices only.
        bool told = false;
        // Collected first and cut afterwards, so that disconnecting does not change a link list
        // while it is being walked.
        std::vector<CGLElement*> others;
        for (const Links* links : {&NextLinks(), &PreviousLinks()})
            for (const Linked& linked : links->all)
                if (linked.device && !linked.ip) others.push_back(linked.device);
        for (CGLElement* other : others) {
            if (!told) {
                ShowText(12136, "IDS_DISCONNECT_OTHER_DEVICE_AT_DIVIDE_SWITCH_DEVICE");
                told = true;
            }
            DisconnectBothWays(this, other);
        }
        // The links are asked for again after the cuts above. With two IP devices before and three
        // behind, all three behind are disconnected and the two before stay.
        if (PreviousLinks().ip.size() > 1 && NextLinks().ip.size() > 1) {
            ShowText(12135, "IDS_MULTI_INPUT_MULTI_OUTPUT_AND_RESET_OUTPUT_CONNECTION_AT_DIVIDE_SWITCH_DEVICE");
            std::vector<CGLElement*> next;
            for (const Linked& linked : NextLinks().all) next.push_back(linked.device);
            for (CGLElement* device : next) DisconnectBothWays(this, device);
        }
    }
    m_dCapacity = m_dPropCapacity;
    m_dConvertIn = m_dPropConvertIn;
    m_dConvertOut = m_dPropConvertOut;
    SetBarcode(m_strPropBarCode);
    // The highest valid number is 4 plus the number of entries: with two 3DS and one DXF entry it
    // is 7, and 8 falls back to 0. The page's lists must have been taken over before this test.
    if (m_nLoadForm > 4 + int(m_lst3DSEntries.GetCount() + m_lstDXFEntries.GetCount())) m_nLoadForm = 0;
    // The waiting container was made with the old settings, and PreparePendingLoad would refresh
    // it only for a changed barcode. Deleting it makes the next load start from the new settings.
    DeletePendingLoad();
    Check3dsModels();
    return 1;
}

void CGLIntelligentDevice2::DestroyProperties() {
    // Has to run before the page is reset below, since the lists walked here are the page's own.
    if (m_pFileListPage) {
        // Entries read on the page and never taken, and those it took out but never gave back,
        // are deleted unless the device still holds them.
        CThreeDFileListPage& page = *m_pFileListPage;
        for (CObList* list : {&page.Get3DSEntries(), &page.GetDXFEntries(), &page.GetRemoved3DSEntries(),
                              &page.GetRemovedDXFEntries()})
            DeleteEntriesNotIn(*list, m_lst3DSEntries, m_lstDXFEntries);
    }
    // The sheet lets go of both pages before they are deleted, so it is not left with pointers to
    // freed pages.
    if (m_pPropertySheet) {
        if (m_pDevicePage) m_pPropertySheet->RemovePage(m_pDevicePage);
        if (m_pFileListPage) m_pPropertySheet->RemovePage(m_pFileListPage.get());
    }
    delete m_pDevicePage;
    m_pDevicePage = nullptr;
    m_pFileListPage.reset();
    CGLElement::DestroyProperties();
}

// ---- Connection rules ----------------------------------------------------------------------------

namespace {

// Accepts null, which ConnectionAllowed passes for an element that is no IP device.
bool IsSwitchOrDivide(CGLIntelligentDevice2* d) { return d && (d->GetDeviceType() == 1 || d->GetDeviceType() == 2); }

// The refusal of a device that may not have several IP devices on both sides.
void ShowManySidesRefusal(CGLIntelligentDevice2* d) {
    if (d->GetDeviceType() == 1) ShowTextOnly(12134, "IDS_CANNOT_CONNECT_FUKUSUU_PREVIOUS_FUKUSUU_NEXT_AT_SWITCH_DEVICE");
    else ShowTextOnly(12133, "IDS_CANNOT_CONNECT_FUKUSUU_PREVIOUS_FUKUSUU_NEXT_AT_DIVIDE_DEVICE");
}

} // namespace

int CGLIntelligentDevice2::CountIpDevices(bool previousSide) {
    return int((previousSide ? PreviousLinks() : NextLinks()).ip.size());
}

// Judges a link before it exists. A switch or divide device may have several IP devices on one
// side only, and the new link adds one. A sender with 2 before and 1 behind would come to 2 and 2
// and is refused; with 2 and 0 it is allowed. The receiver is tested the other way round. Such a
// device links to IP devices alone; other pairs are allowed.
BOOL CGLIntelligentDevice2::ConnectionAllowed(CGLElement* from, CGLElement* to) {
    auto* f = DynamicDownCast<CGLIntelligentDevice2>(static_cast<CObject*>(from));
    auto* t = DynamicDownCast<CGLIntelligentDevice2>(static_cast<CObject*>(to));
    if (f && t) {
        if (IsSwitchOrDivide(f) && f->CountIpDevices(true) > 1 && f->CountIpDevices(false) >= 1) {
            ShowManySidesRefusal(f);
            return 0;
        }
        if (IsSwitchOrDivide(t) && t->CountIpDevices(true) >= 1 && t->CountIpDevices(false) > 1) {
            ShowManySidesRefusal(t);
            return 0;
        }
        return 1;
    }
    if (IsSwitchOrDivide(f) || IsSwitchOrDivide(t)) {
        ShowText(12132, "IDS_CANNOT_CONNECT_EXCEPT_INTELL_DEVICE2");
        return 0;
    }
    return 1;
}

BOOL CGLIntelligentDevice2::CanConnectTo(CGLElement* element) { return ConnectionAllowed(this, element); }

// The argument order carries the direction: here the other element is the sender and this device
// the receiver.
BOOL CGLIntelligentDevice2::CanConnectFrom(CGLElement* element) { return ConnectionAllowed(element, this); }
