#pragma once
// CImageTabCtrl: a dialog's tab control whose tabs carry an image index, show a page each and can
// be disabled. A page is a control of the same dialog (a frame holding the page's controls); its
// id is the tab's item data. Only the current tab's page is visible. A click on a disabled tab
// leaves the previous tab current and its page shown. Hosts draw a disabled tab greyed and the
// current and hovered tabs in the colours set here.
#include "fw/Types.h"
#include "fw/ui/UiTypes.h"

class CDialog;

class CImageTabCtrl {
public:
    // Offset of the pages inside the tab control, in dialog units.
    static constexpr int kPageLeft = 4;
    static constexpr int kPageTop = 28;

    CImageTabCtrl() = default;
    // Binds the control to the dialog's tab control id and takes its selection changes.
    void Attach(CDialog* dialog, UINT id);
    CDialog* GetDialog() const { return m_pDialog; }
    UINT GetId() const { return m_nId; }

    // Appends a tab showing the page control pageId: the page is moved to (4, 28) inside the tab
    // control without resizing and shown only for the first tab. The tab starts enabled. Answers
    // the index of the tab (-1 without a dialog).
    int AddTab(UINT pageId, const char* text, int image = -1);
    // Stores the flag; the tab is redrawn only when it changed.
    void EnableTab(int index, bool enable);
    bool IsTabEnabled(int index) const;
    // Shows the tab's page and hides every other page. Without force the current tab answers TRUE
    // at once; a disabled tab answers FALSE.
    BOOL SelectTab(int index, bool force = false);
    int GetCurSel() const;
    int GetTabCount() const;
    UINT GetPage(int index) const;
    int GetImage(int index) const;

    // The selection changed in the control (a click): an enabled tab's page replaces the previous
    // one; a disabled tab gives the selection back to the previous tab.
    void OnSelChange();

    void SetHoverColor(COLORREF color) {
        m_crHover = color;
        m_bHoverTracking = true;
    }
    void SetSelectedColor(COLORREF color) {
        m_crSelected = color;
        m_bSelectedColor = true;
    }
    bool IsHoverTracking() const { return m_bHoverTracking; }
    COLORREF GetHoverColor() const { return m_crHover; }
    bool HasSelectedColor() const { return m_bSelectedColor; }
    COLORREF GetSelectedColor() const { return m_crSelected; }

private:
    void ShowPages(int current);

    CDialog* m_pDialog = nullptr;
    UINT m_nId = 0;
    int m_nPrevious = 0;  // the tab that was current before a selection change
    COLORREF m_crHover = 0;
    COLORREF m_crSelected = 0;
    bool m_bHoverTracking = false;
    bool m_bSelectedColor = false;
};
