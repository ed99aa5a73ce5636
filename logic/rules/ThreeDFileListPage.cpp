/*
 * Lets the planner add, remove and adjust the 3DS and DXF models of a device. The device hands its
 * entries over with SetData, OnInitDialog shows them, the buttons change the page's own lists, and
 * GetData hands the lists back. The lists hold pointers, not copies, so edits in the details
 * dialog reach the entries at once. Each list box must keep the order of its entry list, because
 * the row number is the only link between them. Removed entries are set aside and given to the
 * device for deletion in GetData.
 */
#include "logic/rules/ThreeDFileListPage.h"

#include "core/GL3DSGraphic.h"
#include "core/GLDXFElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/DXFReader.h"
#include "logic/rules/GLIntelligentDevice2.h"
#include "logic/rules/ThreeDDetailDlg.h"
#include "logic/rules/ThreeDDetailInfo.h"

KX_IMPLEMENT_DYNCREATE(CThreeDFileListPage, CObject)

namespace {

// The width of an item text in the list box's font, in pixels: its characters at the font's
// average width.
constexpr int kAverageCharWidth = 7;

// The list box reports no selection as a negative index, which gives null here just as a position
// past the end does.
CThreeDDetailInfo* EntryAt(CObList& list, int index) {
    if (index < 0) return nullptr;
    POSITION pos = list.FindIndex(index);
    return pos ? static_cast<CThreeDDetailInfo*>(list.GetAt(pos)) : nullptr;
}

// The 3DS model's scale and rotation follow the entry (the entry's Y is the model's z).
void PlaceModelFromEntry(CGL3DSGraphic* model, const CThreeDDetailInfo& e) {
    // Second and third arguments are swapped against the entry's numbering, and the factor 0.001
    // is applied on top: scales 1, 2 and 3 arrive as 0.001, 0.003 and 0.002.
    model->SetScale(e.m_fScale1 * 0.001f, e.m_fScale3 * 0.001f, e.m_fScale2 * 0.001f);
    model->SetRotation(e.m_fRotation1, e.m_fRotation3, e.m_fRotation2);
}

}  // namespace

CThreeDFileListPage::CThreeDFileListPage() : CPropertyPage(IDD, "3D文件") {
    AddControl(0, ControlKind::GroupBox, "3ds 文件");
    AddControl(0, ControlKind::Static, "形状编号　　100～199");
    AddControl(IDC_3DS_LIST, ControlKind::List);
    AddControl(IDC_READ_3DS, ControlKind::Button, "读取文件");
    AddControl(IDC_REMOVE_3DS, ControlKind::Button, "删除");
    AddControl(IDC_DETAILS_3DS, ControlKind::Button, "详细设定");
    AddControl(0, ControlKind::GroupBox, "DXF文件");
    AddControl(0, ControlKind::Static, "形状编号　　200～299");
    AddControl(IDC_DXF_LIST, ControlKind::List);
    AddControl(IDC_READ_DXF, ControlKind::Button, "读取文件");
    AddControl(IDC_REMOVE_DXF, ControlKind::Button, "删除");
    AddControl(IDC_DETAILS_DXF, ControlKind::Button, "详细设定");
    // The handlers take no arguments and work on the current selection or a chosen file, so the
    // two halves of the page differ only in list and control id.
    OnCommandId(IDC_READ_3DS, [this] { OnRead3DS(); });
    OnCommandId(IDC_REMOVE_3DS, [this] { OnRemove3DS(); });
    OnCommandId(IDC_READ_DXF, [this] { OnReadDXF(); });
    OnCommandId(IDC_REMOVE_DXF, [this] { OnRemoveDXF(); });
    OnCommandId(IDC_DETAILS_3DS, [this] { OnDetails3DS(); });
    OnCommandId(IDC_DETAILS_DXF, [this] { OnDetailsDXF(); });
}

// ---- filled and read by the device ----

void CThreeDFileListPage::SetData(CGLElement* device, const CObList& entries3DS, const CObList& entriesDXF,
                                  int selected3DS, int selectedDXF) {
    // Only members are filled here; the list boxes get their rows in OnInitDialog, so this has to
    // run before the page is shown.
    m_pDevice = device;
    m_lst3DS.RemoveAll();
    m_lstDXF.RemoveAll();
    for (CObject* e : entries3DS) m_lst3DS.AddTail(e);
    for (CObject* e : entriesDXF) m_lstDXF.AddTail(e);
    m_nSelected3DS = selected3DS;
    m_nSelectedDXF = selectedDXF;
}

void CThreeDFileListPage::GetData(CObList& entries3DS, CObList& entriesDXF, int& selected3DS, int& selectedDXF) {
    // The caller's lists are rebuilt from the page's, which no longer contain the removed entries,
    // before those are deleted. The caller is thus not left with pointers to deleted entries.
    entries3DS.RemoveAll();
    entriesDXF.RemoveAll();
    for (CObject* e : m_lst3DS) entries3DS.AddTail(e);
    for (CObject* e : m_lstDXF) entriesDXF.AddTail(e);
    // Removed entries are handed over only when the device is of this class; the cast gives null
    // for another kind or for no device.
    if (auto* device = DynamicDownCast<CGLIntelligentDevice2>(m_pDevice)) {
        device->Delete3DSEntries(&m_lstRemoved3DS);
        device->DeleteDXFEntries(&m_lstRemovedDXF);
    }
    // The selection is read from the list boxes, so the page's controls must still exist at this
    // point.
    selected3DS = GetCurSel(IDC_3DS_LIST);
    selectedDXF = GetCurSel(IDC_DXF_LIST);
}

BOOL CThreeDFileListPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Emptying the boxes first keeps rows and entries in step if the page is initialised again.
    ResetContent(IDC_3DS_LIST);
    ResetContent(IDC_DXF_LIST);
    for (CObject* e : m_lst3DS) AddItem(IDC_3DS_LIST, static_cast<CThreeDDetailInfo*>(e)->m_strFileName);
    for (CObject* e : m_lstDXF) AddItem(IDC_DXF_LIST, static_cast<CThreeDDetailInfo*>(e)->m_strFileName);
    UpdateHorizontalExtent(IDC_3DS_LIST);
    UpdateHorizontalExtent(IDC_DXF_LIST);
    // The selection comes last because an index can only name a row that is already there.
    SetCurSel(IDC_3DS_LIST, m_nSelected3DS);
    SetCurSel(IDC_DXF_LIST, m_nSelectedDXF);
    return TRUE;
}

void CThreeDFileListPage::UpdateHorizontalExtent(UINT listId) {
    // The width is estimated, not measured: a longest name of 20 characters gives 20 * 7 + 5 =
    // 145, an empty list just 5. It is worked out afresh each time, so it also shrinks when the
    // longest name goes.
    int widest = 0;
    for (int i = 0; i < GetItemCount(listId); ++i) {
        const int width = GetItemText(listId, i).GetLength() * kAverageCharWidth;
        if (width > widest) widest = width;
    }
    (listId == IDC_3DS_LIST ? m_nExtent3DS : m_nExtentDXF) = widest + 5;
}

int CThreeDFileListPage::GetHorizontalExtent(UINT listId) const {
    return listId == IDC_3DS_LIST ? m_nExtent3DS : m_nExtentDXF;
}

// ---- reading files ----

CString CThreeDFileListPage::ChooseFile(const char* extension) {
    FileDialogRequest request;
    request.open = true;
    request.defaultExt = extension;
    // For "3ds" this reads "data files(*.3ds)|*.3ds|All Files (*.*)|*.*||". Starting from a
    // CString is what makes the pluses join text.
    request.filter = CString("data files(*.") + extension + ")|*." + extension + "|All Files (*.*)|*.*||";
    // The start folder follows the device's document; without a device the folder is asked for
    // with null.
    request.initialDir = ModelFolder(m_pDevice ? m_pDevice->GetDocument() : nullptr);
    return GetUiHost().PickFile(request) ? request.path : CString();
}

CString CThreeDFileListPage::ChooseModelFile(const char* extension) {
    // The "All Files" filter lets the planner pick any name, hence the check. Cancelling and a
    // refused name both come back as an empty path, which the callers take as nothing to do.
    const CString path = ChooseFile(extension);
    // The extension is compared exactly: "3DS" or "DXF" is refused.
    if (!path.IsEmpty() && fw::GetPathExtension(path) != CString(".") + extension) {
        MessageBox("Invalid file name.", nullptr, MB_OK);
        return CString();
    }
    return path;
}

void CThreeDFileListPage::OnRead3DS() {
    const CString path = ChooseModelFile("3ds");
    if (!path.IsEmpty()) Add3DSFile(path);
}

void CThreeDFileListPage::OnReadDXF() {
    const CString path = ChooseModelFile("dxf");
    if (!path.IsEmpty()) AddDXFFile(path);
}

void CThreeDFileListPage::SetNewEntrySize(CThreeDDetailInfo* entry) {
    // The entry starts at the device's work size, stored in metres as ShowDetails expects. The
    // fixed default serves when the page has no device of this class.
    if (auto* device = DynamicDownCast<CGLIntelligentDevice2>(m_pDevice)) {
        entry->m_fModelLength = device->GetWorkLength();
        entry->m_fModelWidth = device->GetWorkWidth();
        entry->m_fModelHeight = device->GetWorkHeight();
    } else {
        entry->m_fModelLength = entry->m_fModelWidth = entry->m_fModelHeight = kDefaultModelSize;
    }
}

void CThreeDFileListPage::AppendEntry(CObList& list, UINT listId, CThreeDDetailInfo* entry) {
    // Entry and row are both appended at the end, which keeps their indexes equal. The extent is
    // taken after the row exists, so the new name counts.
    list.AddTail(entry);
    AddItem(listId, entry->m_strFileName);
    UpdateHorizontalExtent(listId);
    UpdateData(FALSE);
}

bool CThreeDFileListPage::Add3DSFile(const CString& path) {
    CString name;
    int number = 0;
    CKorvexDoc* document = nullptr;
    // Without a device the model is made with an empty name, number 0 and no document.
    if (m_pDevice) name = m_pDevice->GetName(), number = m_pDevice->GetElementNumber(), document = m_pDevice->GetDocument();
    auto* model = new CGL3DSGraphic(0.0f, 0.0f, 0.0f, name, number, document);
    model->SetParent(m_pDevice);
    // The loader tells the planner why a file cannot be read.
    if (model->LoadFile(path) != 0) {
        // The entry is not created until the file has loaded, so on failure the model is the only
        // thing to free and the list stays as it was.
        delete model;
        return false;
    }
    auto* entry = new CThreeDDetailInfo;
    entry->m_strFileName = path;
    SetNewEntrySize(entry);
    // From here the entry owns the model and deletes it in its destructor.
    entry->m_pModel = model;
    // A new entry has scales of 1 and no rotation, so the model starts at 0.001 of its file size,
    // unturned.
    PlaceModelFromEntry(model, *entry);
    AppendEntry(m_lst3DS, IDC_3DS_LIST, entry);
    return true;
}

bool CThreeDFileListPage::AddDXFFile(const CString& path) {
    auto* element = new CGLDXFElement;
    CDXFDataEntry* data = element->GetDxfData();
    data->m_bShow = 1;
    element->SetDisplayList(1);
    // The data entry carries the path only during the reading; afterwards the path lives in the
    // list entry alone.
    data->m_strFileName = path;
    ReadDXFFile(path, data->m_listGroups, *element->GetDxfDrawing());
    data->m_strFileName.Empty();
    // This comes after the reading, so the document's users of the drawing are refreshed with its
    // new content.
    if (CKorvexDoc* document = m_pDevice ? m_pDevice->GetDocument() : nullptr)
        document->RefreshDxfUsers(element->GetDxfDrawing());

    auto* entry = new CThreeDDetailInfo;
    entry->m_strFileName = path;
    SetNewEntrySize(entry);
    // The extents are taken from the groups just read, so this cannot move ahead of the reading.
    // The results are passed as length, width, height, while the entry's fields are declared as
    // length, height, width.
    CGLElement::ComputeDXFExtents(data, &entry->m_fDXFLength, &entry->m_fDXFWidth, &entry->m_fDXFHeight);
    // The element's three draw values repeat the measured length, width and height, in that order.
    element->SetDrawValue1(entry->m_fDXFLength);
    element->SetDrawValue2(entry->m_fDXFWidth);
    element->SetDrawValue3(entry->m_fDXFHeight);
    entry->m_pModel = element;
    AppendEntry(m_lstDXF, IDC_DXF_LIST, entry);
    return true;
}

// ---- removing ----

void CThreeDFileListPage::RemoveSelected(CObList& list, CObList& removed, UINT listId) {
    const int index = GetCurSel(listId);
    // With nothing selected the position is null and the call ends without any change.
    POSITION pos = index >= 0 ? list.FindIndex(index) : nullptr;
    if (!pos) return;
    // The entry is moved, not deleted, because the device's own list may still point to it until
    // GetData has run.
    removed.AddTail(list.GetAt(pos));
    list.RemoveAt(pos);
    DeleteItem(listId, index);
    UpdateHorizontalExtent(listId);
}

void CThreeDFileListPage::OnRemove3DS() { RemoveSelected(m_lst3DS, m_lstRemoved3DS, IDC_3DS_LIST); }

void CThreeDFileListPage::OnRemoveDXF() { RemoveSelected(m_lstDXF, m_lstRemovedDXF, IDC_DXF_LIST); }

// ---- details ----

void CThreeDFileListPage::ShowDetails(CObList& list, UINT listId, bool dxf) {
    CThreeDDetailInfo* entry = EntryAt(list, GetCurSel(listId));
    if (!entry) return;
    CKorvexDoc* document = m_pDevice ? m_pDevice->GetDocument() : nullptr;
    // The entry keeps metres and the dialog shows the document's unit; in a millimetre document
    // 1.5 would appear as 1500 and return as 1.5. Without a document both conversions pass the
    // number through and the unit text stays blank.
    auto toShown = [document](float metres) { return document ? float(document->LengthToDisplayUnit(metres)) : metres; };
    auto fromShown = [document](float shown) { return document ? float(document->LengthFromDisplayUnit(shown)) : shown; };
    CThreeDDetailDlg dlg;
    dlg.SetEntryKind(dxf);
    if (document) dlg.SetLengthUnit(document->GetLengthUnitName());
    dlg.m_fModelLength = toShown(entry->m_fModelLength);
    dlg.m_fModelHeight = toShown(entry->m_fModelHeight);
    dlg.m_fModelWidth = toShown(entry->m_fModelWidth);
    dlg.m_fOffset1 = toShown(entry->m_fOffset1);
    dlg.m_fOffset2 = toShown(entry->m_fOffset2);
    dlg.m_fOffset3 = toShown(entry->m_fOffset3);
    dlg.m_fRotation1 = entry->m_fRotation1;
    dlg.m_fRotation2 = entry->m_fRotation2;
    dlg.m_fRotation3 = entry->m_fRotation3;
    // A 3DS entry has no drawing size, so the dialog shows its zeros there, and the same test on
    // the way back leaves the entry's fields alone.
    if (dxf) {
        dlg.m_fDXFLength = toShown(entry->m_fDXFLength);
        dlg.m_fDXFHeight = toShown(entry->m_fDXFHeight);
        dlg.m_fDXFWidth = toShown(entry->m_fDXFWidth);
    }
    dlg.m_fScale1 = entry->m_fScale1;
    dlg.m_fScale2 = entry->m_fScale2;
    dlg.m_fScale3 = entry->m_fScale3;
    // Nothing has been written to the entry so far, so leaving the dialog in another way than OK
    // discards the input.
    if (dlg.DoModal() != IDOK) return;
    entry->m_fModelLength = fromShown(dlg.m_fModelLength);
    entry->m_fModelHeight = fromShown(dlg.m_fModelHeight);
    entry->m_fModelWidth = fromShown(dlg.m_fModelWidth);
    entry->m_fOffset1 = fromShown(dlg.m_fOffset1);
    entry->m_fOffset2 = fromShown(dlg.m_fOffset2);
    entry->m_fOffset3 = fromShown(dlg.m_fOffset3);
    entry->m_fRotation1 = dlg.m_fRotation1;
    entry->m_fRotation2 = dlg.m_fRotation2;
    entry->m_fRotation3 = dlg.m_fRotation3;
    if (dxf) {
        entry->m_fDXFLength = fromShown(dlg.m_fDXFLength);
        entry->m_fDXFHeight = fromShown(dlg.m_fDXFHeight);
        entry->m_fDXFWidth = fromShown(dlg.m_fDXFWidth);
    }
    entry->m_fScale1 = dlg.m_fScale1;
    entry->m_fScale2 = dlg.m_fScale2;
    entry->m_fScale3 = dlg.m_fScale3;
    // A 3DS model has to be told about the new numbers, since it holds its own placement. For a
    // drawing the pointer is null and only the entry changes.
    if (auto* model = dxf ? nullptr : DynamicDownCast<CGL3DSGraphic>(entry->m_pModel)) {
        PlaceModelFromEntry(model, *entry);
        // The offsets are swapped like the scales and rotations: the entry's Z goes in as the
        // second coordinate and its Y as the third. The entry's values are used, already back in
        // metres.
        model->SetPosition(entry->m_fOffset1, entry->m_fOffset3, entry->m_fOffset2);
    }
}

void CThreeDFileListPage::OnDetails3DS() { ShowDetails(m_lst3DS, IDC_3DS_LIST, false); }

// The flag has to agree with the list, because it selects both the greyed rows and the fields
// copied.
void CThreeDFileListPage::OnDetailsDXF() { ShowDetails(m_lstDXF, IDC_DXF_LIST, true); }
