#pragma once
// CDialog: a dialog as data plus handlers. The control table holds every control by id; handlers
// (initialisation, OK, Cancel, commands and changes by control id, timers) are virtual operations
// or functions entered in the dialog's handler maps. A host (UiHost) shows the model: it calls the
// Host* and User* operations and is told of every change through IDialogView.
#include <functional>
#include <map>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/DialogControl.h"
#include "fw/ui/UiTypes.h"

class CDataExchange;
class CDialog;
class IControlDragHandler;
class UiHost;

// What a host shows of a dialog; the model tells it of every change it makes itself.
class IDialogView {
public:
    virtual ~IDialogView() = default;
    virtual void ControlChanged(UINT id) = 0;  // state, value or items of one control
    virtual void TitleChanged() = 0;
    virtual void WindowRectChanged() = 0;
    virtual void FocusControl(UINT id) = 0;
    virtual void Close(int result) = 0;        // the dialog ended or was destroyed
    // The model asked for its window to be painted again: the host calls HostPaint soon.
    virtual void Invalidated() {}
};

// A key or click as a host hands it to a dialog (UserInput): first to PreTranslateMessage, then,
// unless that used it, to the dialog's own handler.
struct DialogInput {
    enum Kind { KeyDown, LeftButtonDown, LeftButtonDblClk, RightButtonDown, Other };
    Kind kind = Other;
    UINT key = 0;  // KeyDown: the key code ('A'..'Z' for letters)
    int x = 0, y = 0;
};

class CDialog {
public:
    explicit CDialog(UINT templateId = 0, CDialog* parent = nullptr);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    UINT GetTemplateId() const { return m_nTemplateId; }
    CDialog* GetParent() const { return m_pParent; }
    // Where a child dialog is shown: a control of its parent named here (the frame a tab control
    // shows as one of its pages) holds it instead of a window of its own (0: its own window). Set
    // before the dialog is created; hosts without windows have nothing to place and ignore it.
    void SetParentControl(UINT id) { m_nParentControl = id; }
    UINT GetParentControl() const { return m_nParentControl; }

    // ---- the control table ----
    DialogControl& AddControl(UINT id, ControlKind kind, const char* text = "", UiRect rect = {},
                              DWORD style = 0);
    DialogControl* GetControl(UINT id);
    const DialogControl* GetControl(UINT id) const;
    const std::vector<DialogControl>& Controls() const { return m_controls; }
    // Ids of the radio group that contains the control, in control order.
    std::vector<UINT> RadioGroupOf(UINT id) const;

    // ---- control access by id (each tells the view) ----
    void SetDlgItemText(UINT id, const char* text);
    CString GetDlgItemText(UINT id) const;
    void SetDlgItemInt(UINT id, int value);
    int GetDlgItemInt(UINT id, BOOL* ok = nullptr) const;
    void CheckDlgButton(UINT id, int state);
    int IsDlgButtonChecked(UINT id) const;
    void CheckRadioButton(UINT first, UINT last, UINT checked);
    UINT GetCheckedRadioButton(UINT first, UINT last) const;  // 0 when none
    void EnableControl(UINT id, bool enable);
    void ShowControl(UINT id, bool show);
    bool IsControlEnabled(UINT id) const;
    bool IsControlVisible(UINT id) const;
    int AddItem(UINT id, const char* text, int level = 0);     // index of the new item
    int InsertItem(UINT id, int index, const char* text, int level = 0);
    void DeleteItem(UINT id, int index);
    void ResetContent(UINT id);
    int GetItemCount(UINT id) const;
    CString GetItemText(UINT id, int index) const;
    void SetItemData(UINT id, int index, intptr_t data);
    intptr_t GetItemData(UINT id, int index) const;
    // The tick of an item of a check list (a list with StyleCheckList): 0 or 1.
    void SetItemCheck(UINT id, int index, int check);
    int GetItemCheck(UINT id, int index) const;
    int FindItemExact(UINT id, const char* text) const;      // -1 when absent
    int FindItemPrefix(UINT id, const char* text) const;     // case-insensitive prefix, -1 when absent
    void SetCurSel(UINT id, int index);                       // -1 clears
    int GetCurSel(UINT id) const;
    void SetPos(UINT id, int pos);
    int GetPos(UINT id) const;
    void SetRange(UINT id, int minimum, int maximum);
    // What the dialog draws on a picture control.
    void SetFills(UINT id, std::vector<ControlFill> fills);

    void SetWindowText(const char* title);
    CString GetWindowText() const { return m_strTitle; }
    void MoveWindow(const UiRect& rect);
    UiRect GetWindowRect() const { return m_rectWindow; }
    // A top-most window stays above all other windows (told to the view as a placement change).
    void SetTopMost(bool topMost);
    bool IsTopMost() const { return m_bTopMost; }
    void GotoDlgCtrl(UINT id);
    UINT GetFocusId() const { return m_nFocusId; }

    // ---- data exchange ----
    virtual void DoDataExchange(CDataExchange* pDX);
    // Moves values between controls and members; a failed validation shows its message, focuses
    // the control and answers FALSE.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Runs the save exchange with validation only: members keep their values.
    BOOL ValidateData();

    // ---- running ----
    int DoModal();                        // modal through the current host; the result
    BOOL Create(UINT templateId = 0, CDialog* parent = nullptr);  // modeless
    void EndDialog(int result);
    BOOL DestroyWindow();
    bool IsOpen() const { return m_bOpen; }
    bool IsModal() const { return m_bModal; }
    int GetResult() const { return m_nResult; }
    UINT SetTimer(UINT id, UINT elapseMs);
    BOOL KillTimer(UINT id);
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // ---- handler maps (the message map) ----
    void OnCommandId(UINT id, std::function<void()> handler);
    void OnChangeId(UINT id, std::function<void()> handler);
    // A control that loses the keyboard focus (an edit field the user leaves).
    void OnKillFocusId(UINT id, std::function<void()> handler);
    // The control that drags its items (a list or tree control model); null: none.
    void SetDragHandler(UINT id, IControlDragHandler* handler);
    IControlDragHandler* GetDragHandler(UINT id) const;

    // ---- handlers ----
    virtual BOOL OnInitDialog();          // default: data to the controls; TRUE
    virtual void OnOK();                  // default: UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();              // default: EndDialog(IDCANCEL)
    virtual BOOL OnCommand(UINT id);      // clicks; default: the map, IDOK, IDCANCEL
    virtual BOOL OnChange(UINT id);       // edits and selections; default: the map
    virtual BOOL OnCheckChange(UINT /*id*/, int /*index*/) { return FALSE; }  // a check list's tick
    virtual BOOL OnKillFocus(UINT id);    // a control lost the focus; default: the map
    virtual void OnTimer(UINT id) {}
    virtual BOOL OnKeyDown(UINT key) { return FALSE; }   // TRUE: handled
    virtual void OnLButtonDown(int x, int y) {}
    // The window is painted (after it is shown and after Invalidate).
    virtual void OnPaint() {}
    // A control the dialog draws itself: TRUE with its picture for a control of that size in
    // pixels; FALSE leaves the control to the host.
    virtual BOOL DrawControl(UINT /*id*/, int /*width*/, int /*height*/, ControlPicture& /*picture*/) const {
        return FALSE;
    }
    // Asks the host to paint the window again.
    void Invalidate();
    // Sees every key and click before the handlers above; TRUE: the input was used.
    virtual BOOL PreTranslateMessage(const DialogInput& /*input*/) { return FALSE; }
    virtual void OnDestroy() {}
    // Last call of a closed window; a dialog that owns itself deletes itself here.
    virtual void PostNcDestroy() {}

    // ---- what hosts call ----
    // Opens the model on a view and runs OnInitDialog; FALSE when it ended during initialisation.
    bool HostOpen(UiHost* host, IDialogView* view, bool modal);
    // The window is gone: timers stop, OnDestroy, PostNcDestroy. The object may be deleted.
    void HostClosed();
    IDialogView* GetView() const { return m_pView; }
    UiHost* GetHost() const;
    // User input, as a person gives it. Each answers FALSE when the control is missing, hidden or
    // disabled (the input is refused).
    BOOL UserSetText(UINT id, const char* text);   // edit or editable combo; then OnChange
    BOOL UserClick(UINT id);                       // button, check, radio; then OnCommand
    BOOL UserSelect(UINT id, int index);           // combo, list, tab, tree; then OnChange
    BOOL UserToggleCheck(UINT id, int index);      // an item's tick box of a check list; then OnCheckChange
    BOOL UserSetPos(UINT id, int pos);             // slider, spin; then OnChange
    BOOL UserLeaveControl(UINT id);                // the focus leaves the control; then OnKillFocus
    void UserClose();                              // the window's close box: IDCANCEL
    // A key or click on the dialog's window; TRUE when something used it.
    BOOL UserInput(const DialogInput& input);
    void HostTimer(UINT id) { OnTimer(id); }
    void HostPaint() { OnPaint(); }
    // The user worked the scroll bar of a control with StyleVScroll (a code SB_LINEUP .. SB_BOTTOM;
    // the thumb's position for SB_THUMBTRACK and SB_THUMBPOSITION): OnVScroll. FALSE when the
    // control is missing, hidden, disabled or has no scroll bar.
    BOOL UserVScroll(UINT id, int code, int thumbPos = 0);
    virtual void OnVScroll(UINT /*id*/, int /*code*/, int /*thumbPos*/) {}

protected:
    // Called after user input was taken into a control (property pages mark themselves modified).
    virtual void OnUserInput(UINT id) {}
    void Changed(UINT id);

    UINT m_nTemplateId;
    CDialog* m_pParent;
    UINT m_nParentControl = 0;

private:
    BOOL RunExchange(BOOL save, bool validateOnly);
    bool Accepts(const DialogControl* c) const { return c && c->enabled && c->visible; }

    std::vector<DialogControl> m_controls;
    std::map<UINT, size_t> m_index;
    std::map<UINT, std::function<void()>> m_commandMap;
    std::map<UINT, std::function<void()>> m_changeMap;
    std::map<UINT, std::function<void()>> m_killFocusMap;
    std::map<UINT, IControlDragHandler*> m_dragHandlers;
    CString m_strTitle;
    UiRect m_rectWindow;
    bool m_bTopMost = false;
    UINT m_nFocusId = 0;
    IDialogView* m_pView = nullptr;
    UiHost* m_pHost = nullptr;
    bool m_bOpen = false;
    bool m_bModal = false;
    int m_nResult = 0;
    std::vector<UINT> m_timers;
};
