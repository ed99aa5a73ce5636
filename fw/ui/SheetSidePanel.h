#pragma once
// A property sheet that shows a panel of controls of its own beside its pages (a list and buttons
// that act on the whole sheet). The sheet derives from this interface as well as from
// CPropertySheet; a host that shows sheets in windows builds the panel's controls right of the
// pages and hands its view over before the sheet opens. A host without windows hands over none.
class CDialog;
class IDialogView;

class ISheetSidePanel {
public:
    virtual ~ISheetSidePanel() = default;
    // The panel's dialog model; its controls exist from the sheet's construction on.
    virtual CDialog& GetSidePanel() = 0;
    // The view the host shows the panel on (null: none); set before the sheet opens.
    virtual void SetSidePanelView(IDialogView* view) = 0;
};
