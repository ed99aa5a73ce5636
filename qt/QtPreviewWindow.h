#pragma once
// The print preview window: the preview bar's buttons (the model's commands) over Qt's print
// preview of the model's page on the job's printer. The window owns the model; closing it tells
// the model and deletes both once the event loop is back.
#include <QPrinter>
#include <QWidget>
#include <map>
#include <memory>

#include "fw/ui/PreviewView.h"

class QAction;
class QPrintPreviewWidget;
class QToolBar;

class QtPreviewWindow : public QWidget, public IPreviewWindow {
    Q_OBJECT
public:
    QtPreviewWindow(std::unique_ptr<CPreviewView> preview, QWidget* parent);
    ~QtPreviewWindow() override;

    CPreviewView* Preview() const { return m_preview.get(); }
    // How often the page was drawn.
    int DrawCount() const { return m_nDraws; }
    QAction* ActionOf(UINT id) const;

    // IPreviewWindow
    void Redraw() override;
    void Close() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateButtons();

    std::unique_ptr<CPreviewView> m_preview;
    QPrinter m_printer;
    QToolBar* m_bar = nullptr;
    QPrintPreviewWidget* m_page = nullptr;
    std::map<UINT, QAction*> m_actions;
    int m_nDraws = 0;
    bool m_bClosed = false;
};
