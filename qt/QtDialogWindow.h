#pragma once
// The window of one dialog model: a QDialog holding the model's control panel. Escape and the
// close box go to the model as Cancel; the model decides when the window closes.
#include <QDialog>

#include "qt/QtControlPanel.h"

class QtDialogWindow : public QDialog {
public:
    QtDialogWindow(CDialog& dlg, QWidget* parent);
    QtControlPanel* Panel() const { return m_panel; }
    bool CloseRequested() const { return m_closeRequested; }
    // Title and geometry as the model has them.
    void ApplyModel();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void OfferClick(QMouseEvent* event, bool doubleClick);

    QtControlPanel* m_panel;
    bool m_closeRequested = false;
};

// The window of a property sheet: its pages under tabs, with OK, Cancel and Apply.
class CPropertyPage;
class CPropertySheet;
class ISheetView;
class QTabWidget;
class QPushButton;
class UiHost;

class QtSheetWindow : public QDialog {
public:
    QtSheetWindow(CPropertySheet& sheet, QWidget* parent);
    ~QtSheetWindow() override;
    ISheetView* View() const;
    void Detach();
    bool CloseRequested() const { return m_closeRequested; }
    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* ApplyButton() const { return m_apply; }
    void reject() override;  // Cancel
    // Shown the first time: sized to its pages, at most to the screen's free area (the pages
    // scroll then, and OK, Cancel and Apply stay in view).
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FitToScreen();
    // A panel for the page under a new tab at the index.
    QtControlPanel* AddPagePanel(CPropertyPage& page, int index);
    class SheetView;
    CPropertySheet* m_sheet;
    QTabWidget* m_tabs;
    QPushButton* m_apply;
    std::vector<QtControlPanel*> m_panels;
    SheetView* m_view;
    bool m_closeRequested = false;
    bool m_fitted = false;

    // ---- The sheet's own strip of controls right of the pages ----
public:
    // The strip's panel (null when the sheet has none); it is opened before the sheet and closed
    // before it.
    QtControlPanel* StripPanel() const { return m_strip; }
    void OpenStrip(UiHost* host);
    void CloseStrip();

private:
    QtControlPanel* m_strip = nullptr;
};
