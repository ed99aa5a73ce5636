#pragma once
// CInitDialogBar: a dialog bar of the main frame with an initialisation step of its own. Create
// takes the bar's template, style and bar id and then runs OnInitBar once; the host docks the bar
// and shows its controls from then on. The time, location, layer and property bars derive from it.
#include "fw/ui/Dialog.h"

class CInitDialogBar : public CDialog {
public:
    // Where a bar docks (its style); the frame's host places it there.
    enum : DWORD { DockLeft = 0x1, DockRight = 0x2, DockTop = 0x4, DockBottom = 0x8 };

    explicit CInitDialogBar(UINT templateId = 0, CDialog* parent = nullptr) : CDialog(templateId, parent) {}

    using CDialog::Create;
    // Makes the bar from its template and runs OnInitBar; TRUE only when both succeed. A bar
    // without a template, or one made already, is refused.
    BOOL Create(CDialog* parent, UINT templateId, DWORD style, UINT barId);
    // Called once after the bar exists. The base moves the member data to the controls.
    virtual BOOL OnInitBar();

    UINT GetBarId() const { return m_nBarId; }
    DWORD GetBarStyle() const { return m_dwBarStyle; }
    bool IsBarCreated() const { return m_bBarCreated; }

    // A host opening the bar's window: a bar not yet initialised is initialised now.
    BOOL OnInitDialog() override;

private:
    UINT m_nBarId = 0;
    DWORD m_dwBarStyle = 0;
    bool m_bBarCreated = false;
    bool m_bInitialised = false;
};
