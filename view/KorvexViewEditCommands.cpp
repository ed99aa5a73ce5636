// The edit commands of a 3D view around the document's element stream: copy, cut and paste through
// the clipboard's private format, several copies at fixed spacings, loading a device library file,
// turning by 180 degrees, the group commands (properties, show and hide, the parameter changes of
// all selected devices) and undo and redo. A focused edit box of a bar takes copy, cut, paste and
// undo first.
#include <vector>

#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/ElementUtil.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/BarEditCommandRouter.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "view/ChangeVariableDialog.h"
#include "view/DeviceCopyDlg.h"
#include "view/KorvexView.h"

namespace {

constexpr UINT IDS_CANNOT_OPEN_CLIPBOARD = 112;
constexpr UINT IDS_CANNOT_READ_CLIPBOARD = 113;
constexpr UINT IDS_LIBRARY_FOLDER = 11734;
constexpr UINT IDP_FAILED_TO_OPEN_DOC = 61697;
constexpr const char* kClipboardFormatName = "emulater_clip";
constexpr const char* kLibraryFilter = "parts files (*.prt)|*.prt|All Files (*.*)|*.*||";

// The ids 11447, 11546, 11592 and 11593 come back in kParameterCommands, which fetches its dialog
// labels by them. An id changed in one of the two tables alone would part a command from its
// label.
const StringTableEntry kEditCommandStrings[] = {
    {IDS_CANNOT_OPEN_CLIPBOARD, nullptr, "不能打开剪贴板。"},
    {IDS_CANNOT_READ_CLIPBOARD, nullptr, "不能从剪贴板度取数据"},
    {IDS_LIBRARY_FOLDER, nullptr, "数据库"},
    {IDP_FAILED_TO_OPEN_DOC, nullptr, "Failed to open document."},
    {11447, "IDS_CONV_SPEED", "传送带速度"},
    {11546, "IDS_WALK_SPEED", "步行速度"},
    {11592, "IDS_PICKTIME ", "拿取时间"},
    {11593, "IDS_DELIVERTIME", "放置时间"},
    {CKorvexView::ID_EDIT_COPY, nullptr, "复制选中的范围并保存到剪贴板\n复制"},
    {CKorvexView::ID_EDIT_CUT, nullptr, "剪切选中的范围并保存到剪贴板\n剪切"},
    {CKorvexView::ID_EDIT_PASTE, nullptr, "粘贴剪贴搬的内容\n粘贴"},
    {CKorvexView::ID_EDIT_UNDO, nullptr, "取消\n取消"},
    {CKorvexView::ID_EDIT_REDO, nullptr, "再执行\n再执行"},
    {CKorvexView::ID_MULTIPLE_COPY, nullptr, "制成多个与当前选中的设备相同的设备\n多个复制"},
    {CKorvexView::ID_OPEN_DEVICE_LIBRARY, nullptr, "打开已有的设备库\n打开设备库"},
    {CKorvexView::ID_ROTATE_180, nullptr, "180度旋转\n180度旋转"},
    {CKorvexView::ID_GROUP_SHOW, nullptr, "显示\n显示"},
    {CKorvexView::ID_GROUP_HIDE, nullptr, "不显示\n显示"},
    {CKorvexView::ID_CHANGE_CONVEYOR_SPEED, nullptr, "改变传送带的速度\n改变传送带的速度"},
    {CKorvexView::ID_CHANGE_WALKING_SPEED, nullptr, "改变步行速度\n改变步行速度"},
    {CKorvexView::ID_CHANGE_PICK_TIME, nullptr, "改变取的时间\n改变取的时间"},
    {CKorvexView::ID_CHANGE_PLACE_TIME, nullptr, "改变放置时间\n改变放置时间"},
};
// Registered during static initialization, before any view exists. The entry count is worked out
// from the array, so a new row needs no second change here.
const StringTableRegistrar kRegisterEditCommandStrings(kEditCommandStrings,
                                                       sizeof(kEditCommandStrings) / sizeof(kEditCommandStrings[0]));

// The parameter changes: command, label string and the key named when the label is missing.
struct ParameterCommand {
    UINT command;
    // Does two jobs: it selects the label text and is also the number by which the document is
    // asked for the parameter and told its new value. Renumbering a label would therefore address
    // another parameter.
    UINT stringId;
    const char* key;
};
// Searched by command id in OnChangeSelectedParameter. A command wired to that handler but without
// a row here would end without showing a dialog.
const ParameterCommand kParameterCommands[] = {
    {CKorvexView::ID_CHANGE_CONVEYOR_SPEED, 11447, "IDS_CONV_SPEED"},
    {CKorvexView::ID_CHANGE_WALKING_SPEED, 11546, "IDS_WALK_SPEED"},
    {CKorvexView::ID_CHANGE_PICK_TIME, 11592, "IDS_PICKTIME "},
    {CKorvexView::ID_CHANGE_PLACE_TIME, 11593, "IDS_DELIVERTIME"},
};

// The clipboard, open for the length of a scope.
class OpenClipboard {
public:
    // Opening can fail, so the result is kept and callers must ask IsOpen() before they touch the
    // data.
    OpenClipboard() : m_bOpen(GetUiHost().OpenClipboard()) {}
    ~OpenClipboard() {
        // Closes only what this object opened itself; after a failed attempt there is nothing to
        // give back.
        if (m_bOpen) GetUiHost().CloseClipboard();
    }
    // A copy would close the clipboard a second time, so copying is ruled out.
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

// The outermost group that holds the element (the element itself when it is in none).
CGLElement* OutermostGroupOf(CGLElement* e) {
    // A CGLGroup finds its own top group. For a parent of any other class the loop below climbs
    // link by link: an element in A, with A in B, yields B.
    if (auto* group = DynamicDownCast<CGLGroup>(e->GetGroup())) return group->GetTopGroup();
    while (e->GetGroup()) e = e->GetGroup();
    return e;
}

void ReportLibraryLoadError(const CString& path, const char* detail) {
    CString text = LoadUiString(IDP_FAILED_TO_OPEN_DOC) + "\n" + path;
    // The detail is optional: null or empty text leaves a message of two lines, the general text
    // and the path.
    if (detail && *detail) text += CString("\n") + detail;
    UiMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

UINT CKorvexView::GetClipboardFormat() {
    // Registered on first use and then kept; 0 stands for "not registered yet". Writing and
    // reading both get the format here, so they agree on it.
    if (!m_nClipboardFormat) m_nClipboardFormat = GetUiHost().RegisterClipboardFormat(kClipboardFormatName);
    return m_nClipboardFormat;
}

void CKorvexView::EndMouseRotateAndResize() {
    // The turn made so far stays one undo step of its own.
    if (m_bRotateByMouse && m_pDocument) m_pDocument->EndUndoUnlessRunning();
    EndMouseModes();
}

// ---- Copy, cut and paste ------------------------------------------------------------------------

void CKorvexView::CopySelectionToClipboard(bool cut) {
    // With nothing selected the clipboard is not even opened, so what was copied earlier can still
    // be pasted.
    if (!m_pDocument || m_pDocument->GetSelectedCount() <= 0) return;
    // The clipboard is taken before the stream is written: a cut that cannot reach the clipboard
    // removes nothing.
    OpenClipboard clipboard;
    if (!clipboard.IsOpen()) {
        UiMessageBox(IDS_CANNOT_OPEN_CLIPBOARD);
        return;
    }
    CArchive ar;
    ar.m_pDocument = m_pDocument;
    try {
        if (cut) m_pDocument->CutSelection(ar);
        else m_pDocument->CopySelection(ar);
    } catch (const CArchiveException& e) {
        // A device that cannot be written: nothing reaches the clipboard and a cut removes nothing.
        UiMessageBox(e.what(), MB_OK | MB_ICONEXCLAMATION);
        // The guard's destructor closes the clipboard on this way out as well.
        return;
    }
    // Must run while the guard is still in scope, because the data is handed over to the open
    // clipboard.
    if (!GetUiHost().SetClipboardData(GetClipboardFormat(), ar.TakeBuffer())) UiMessageBox(IDS_CANNOT_OPEN_CLIPBOARD);
}

// On FALSE the user has already been told why, so callers add no message of their own. The
// clipboard is open only inside this method; the bytes are merged into the document after it has
// been closed again.
BOOL CKorvexView::ReadClipboardStream(std::vector<BYTE>& bytes) {
    OpenClipboard clipboard;
    if (!clipboard.IsOpen()) {
        UiMessageBox(IDS_CANNOT_OPEN_CLIPBOARD);
        return FALSE;
    }
    if (!GetUiHost().GetClipboardData(GetClipboardFormat(), bytes)) {
        UiMessageBox(IDS_CANNOT_READ_CLIPBOARD);
        return FALSE;
    }
    return TRUE;
}

void CKorvexView::OnEditCopy() {
    // Done before the router is asked, so a turn or resize under way ends even when an edit box
    // takes the command.
    EndMouseRotateAndResize();
    CBarEditCommandRouter router(this);
    // With an edit box as target the command works on its text alone: the elements selected in the
    // view stay untouched and no redraw is needed.
    if (router.HasTarget()) {
        router.Copy();
        return;
    }
    CopySelectionToClipboard(false);
    RedrawByRule();
}

void CKorvexView::OnEditCut() {
    EndMouseRotateAndResize();
    CBarEditCommandRouter router(this);
    if (router.HasTarget()) {
        router.Cut();
        return;
    }
    CopySelectionToClipboard(true);
    RedrawByRule();
}

void CKorvexView::OnEditPaste() {
    EndMouseRotateAndResize();
    CBarEditCommandRouter router(this);
    // Copy and cut ask only for a target, but here the box must also be able to take text. If it
    // can't, the paste goes on to the element stream.
    if (router.CanPaste(CF_TEXT)) {
        router.Paste();
        return;
    }
    if (!m_pDocument) return;
    std::vector<BYTE> bytes;
    if (!ReadClipboardStream(bytes)) return;
    CArchive ar(bytes);
    ar.m_pDocument = m_pDocument;
    try {
        m_pDocument->MergeArchive(ar, FALSE);
        // The drag starts from the present mouse position, so the pasted elements follow from
        // there without a jump left over from an earlier drag. Both steps come after the merge: if
        // it throws, following is not switched on.
        m_ptDrag[0] = m_ptMouse[0], m_ptDrag[1] = m_ptMouse[1];
        m_bFollowMouse = 1;
    } catch (const std::exception&) {
        // Data of the format that is no element stream.
        UiMessageBox(IDS_CANNOT_READ_CLIPBOARD);
    }
    RedrawByRule();
}

// Writes the selection to the clipboard once and pastes it back as often as the dialog asks, which
// replaces what the clipboard held before. Unlike a plain paste, the copies get computed offsets
// and do not follow the mouse.
void CKorvexView::OnMultipleCopy() {
    EndMouseRotateAndResize();
    if (!m_pDocument) return;
    CDeviceCopyDlg dlg(m_pDocument);
    if (dlg.DoModal() != IDOK) return;
    CopySelectionToClipboard(false);
    // The dialog holds the intervals in the unit shown to the user; the offsets need the
    // document's own length unit.
    const float dx = float(m_pDocument->LengthFromDisplayUnit(dlg.m_fIntervalX));
    const float dy = float(m_pDocument->LengthFromDisplayUnit(dlg.m_fIntervalY));
    const float dz = float(m_pDocument->LengthFromDisplayUnit(dlg.m_fIntervalZ));
    // A rack in a stock is copied from the stock's position on.
    float bx = 0.0f, by = 0.0f, bz = 0.0f;
    // May be null; the base then stays at zero and the offsets consist of the intervals alone.
    CGLElement* current = dlg.m_pCurrent;
    if (current && IsKindOfClassNamed(current, "CGLRack") && current->GetParent() &&
        IsKindOfClassNamed(current->GetParent(), "CGLStock")) {
        CGLElement* stock = current->GetParent();
        // The base is the sum of both positions. With the stock at X 100, the rack at 20 and an
        // interval of 50, the base is 120 and the copies get 170, 220 and so on.
        bx = stock->GetX() + current->GetX();
        by = stock->GetY() + current->GetY();
        bz = stock->GetZ() + current->GetZ();
    }
    // Counting starts at 1 because a factor of 0 would add no interval. The count leaves out the
    // original: 3 copies at an interval of 500 get 500, 1000 and 1500 from a zero base. Each
    // offset is multiplied afresh from i, so rounding does not add up and a skipped pass leaves
    // the others in place.
    for (int i = 1; i <= dlg.m_nCount; ++i) {
        std::vector<BYTE> bytes;
        if (!ReadClipboardStream(bytes)) continue;
        CArchive ar(bytes);
        ar.m_pDocument = m_pDocument;
        try {
            m_pDocument->PasteWithOffset(ar, bx + float(i) * dx, by + float(i) * dy, bz + float(i) * dz);
        } catch (const std::exception&) {
            // Every further copy would read the same data.
            UiMessageBox(IDS_CANNOT_READ_CLIPBOARD);
            break;
        }
    }
}

// ---- Device library -----------------------------------------------------------------------------

void CKorvexView::OnOpenDeviceLibrary() {
    if (!m_pDocument) return;
    // The library folder lies in the model's folder; the dialog starts there and the program's
    // working folder stays as it is.
    const CString folder = fw::ResolvePath(fw::JoinPath(ModelFolder(m_pDocument), LoadUiString(IDS_LIBRARY_FOLDER)));
    FileDialogRequest request;
    request.open = true;
    request.defaultExt = "prt";
    // The second entry lets any file be picked, which is why the extension is tested after the
    // dialog.
    request.filter = kLibraryFilter;
    request.initialDir = folder;
    request.overwritePrompt = true;
    if (!GetUiHost().PickFile(request)) return;
    // Only a name ending in ".prt" exactly is a library.
    if (fw::GetPathExtension(request.path) != ".prt") {
        UiMessageBox("Invalid file name.");
        return;
    }
    LoadDeviceLibrary(m_pDocument, request.path);
}

void CKorvexView::LoadDeviceLibrary(CKorvexDoc* document, const CString& path) {
    if (!document) return;
    std::vector<uint8_t> bytes;
    // No exception text exists at this point, so the report names only the path.
    if (!fw::ReadFileBytes(fw::ResolvePath(path).str(), bytes)) {
        ReportLibraryLoadError(path, nullptr);
        return;
    }
    // An empty file ends quietly: nothing is merged, no error is shown and mouse following does
    // not start.
    if (bytes.empty()) return;
    CArchive ar(bytes);
    ar.m_pDocument = document;
    try {
        document->MergeArchive(ar, TRUE);
        // As after a paste, the loaded devices follow the mouse from where it is now, and only
        // once the merge has succeeded.
        m_ptDrag[0] = m_ptMouse[0], m_ptDrag[1] = m_ptMouse[1];
        m_bFollowMouse = 1;
    } catch (const std::exception& e) {
        ReportLibraryLoadError(path, e.what());
    }
}

// ---- Undo and redo ------------------------------------------------------------------------------

void CKorvexView::OnEditUndo() {
    CBarEditCommandRouter router(this);
    // An edit box is served only while it has something to undo itself; otherwise the command
    // reaches the document.
    if (router.CanUndo()) {
        router.Undo();
        return;
    }
    if (!m_pDocument) return;
    m_pDocument->Undo();
    RedrawByRule();
}

void CKorvexView::OnEditRedo() {
    if (m_pDocument) m_pDocument->Redo();
}

void CKorvexView::OnUpdateEditUndo(CCmdUI* ui) {
    // Looks at the same two places OnEditUndo tries, so the command is also enabled when only an
    // edit box has something to undo.
    ui->Enable(CanUndoInBarEdit(this) || (m_pDocument && m_pDocument->CanUndo()));
}

void CKorvexView::OnUpdateEditRedo(CCmdUI* ui) { ui->Enable(m_pDocument && m_pDocument->CanRedo()); }

// ---- Turning and the group commands ---------------------------------------------------------------

void CKorvexView::OnRotate180() {
    if (!m_pDocument) return;
    // The undo record must be made before the turn, while the elements still have their old
    // placement. EndUndoUnlessRunning() comes after it, so that the turn belongs to that step.
    RecordSelectionMoveUndo();
    RotateSelectionBy(180.0f);
    m_pDocument->EndUndoUnlessRunning();
    RedrawByRule();
}

void CKorvexView::OnGroupProperties() {
    if (!m_pDocument) return;
    // With no item or several items selected no sheet opens and the view is merely redrawn.
    if (m_pDocument->CountSelectedItems() == 1) {
        if (CGLElement* current = m_pDocument->GetCurrentElement()) {
            // Climbs to the outermost group, so selecting a member edits the whole group. An
            // element in no group is edited itself.
            CGLElement* top = current;
            while (top->GetGroup()) top = top->GetGroup();
            // The document is marked as modified only when the sheet reports a change; opening and
            // closing it leaves the flag alone.
            if (EditPropertiesChangedModel(top)) m_pDocument->SetModifiedFlag();
        }
    }
    RedrawByRule();
}

void CKorvexView::OnGroupShow(int visible) {
    if (!m_pDocument) return;
    // The loop below runs over its own copy of the list, so a change to the document's selection
    // meanwhile cannot upset it.
    std::vector<CGLElement*> selection;
    for (CObject* o : m_pDocument->GetSelection()) selection.push_back(static_cast<CGLElement*>(o));
    for (CGLElement* e : selection) {
        // A grouped element passes the command to its outermost group, without the drawable test
        // that single elements must pass. Several selected members of one group set the same value
        // again, which changes nothing.
        if (e->IsGrouped()) e = OutermostGroupOf(e);
        else if (!e->IsDrawable()) continue;
        e->SetVisible(visible);
    }
    RedrawByRule();
}

void CKorvexView::OnChangeSelectedParameter(UINT id) {
    if (!m_pDocument) return;
    for (const ParameterCommand& c : kParameterCommands) {
        if (c.command != id) continue;
        CChangeVariableDialog dlg;
        dlg.m_strLabel = LoadUiString(c.stringId, c.key);
        // Runs before the dialog so that it opens with the selection's present value.
        m_pDocument->GetSelectedParameter(int(c.stringId), dlg.m_fValue);
        // Only OK writes the value back; after a cancel the selected devices keep theirs.
        if (dlg.DoModal() == IDOK) m_pDocument->SetSelectedParameter(int(c.stringId), dlg.m_fValue);
        return;
    }
}

void CKorvexView::AddEditCommands(CCommandTable& table) {
    // Shared by copy, cut and multiple copy, which all start from the selection. The lambdas here
    // hold this view's pointer, so the table's entries must not be called once the view is gone.
    auto copyState = [this](CCmdUI& ui) { OnUpdateEditCopy(&ui); };
    table.Add(ID_EDIT_COPY, "复制(&C)\tCtrl+C", [this] { OnEditCopy(); }, copyState);
    table.Add(ID_EDIT_CUT, "剪切(&X)\tCtrl+X", [this] { OnEditCut(); }, copyState);
    table.Add(ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V", [this] { OnEditPaste(); },
              [this](CCmdUI& ui) { OnUpdateEditFromClipboard(&ui); });
    table.Add(ID_MULTIPLE_COPY, "多个复制(&F)...", [this] { OnMultipleCopy(); }, copyState);
    table.Add(ID_EDIT_UNDO, "撤销(&U)\tCtrl+Z", [this] { OnEditUndo(); }, [this](CCmdUI& ui) { OnUpdateEditUndo(&ui); });
    table.Add(ID_EDIT_REDO, "恢复(&R)\tCtrl+Y", [this] { OnEditRedo(); }, [this](CCmdUI& ui) { OnUpdateEditRedo(&ui); });
    // This entry and those below have no state handler; their handlers check for a document
    // themselves.
    table.Add(ID_OPEN_DEVICE_LIBRARY, "打开设备库(&L)...", [this] { OnOpenDeviceLibrary(); });
    table.Add(ID_ROTATE_180, "180度旋转(&T)", [this] { OnRotate180(); });
    table.Add(ID_GROUP_PROPERTIES, "组合属性(&P)", [this] { OnGroupProperties(); });
    table.Add(ID_GROUP_SHOW, "显示(&V)", [this] { OnGroupShow(1); });
    table.Add(ID_GROUP_HIDE, "不显示(&I)", [this] { OnGroupShow(0); });
    // The id is passed on as well, because one handler serves all four parameter commands and
    // finds its row by it.
    table.Add(ID_CHANGE_CONVEYOR_SPEED, "改变传送带的速度(&C)", [this] { OnChangeSelectedParameter(ID_CHANGE_CONVEYOR_SPEED); });
    table.Add(ID_CHANGE_WALKING_SPEED, "改变步行速度(&M)", [this] { OnChangeSelectedParameter(ID_CHANGE_WALKING_SPEED); });
    table.Add(ID_CHANGE_PICK_TIME, "改变拿取时间(&F)", [this] { OnChangeSelectedParameter(ID_CHANGE_PICK_TIME); });
    table.Add(ID_CHANGE_PLACE_TIME, "改变放置时间(&Q)", [this] { OnChangeSelectedParameter(ID_CHANGE_PLACE_TIME); });
}
