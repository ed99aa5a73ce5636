#pragma once
// A widget that shows the controls of one dialog model and forwards what the user does to it.
#include <QWidget>
#include <functional>
#include <map>

#include "fw/ui/Dialog.h"

class QVBoxLayout;

class QtControlPanel : public QWidget, public IDialogView {
public:
    explicit QtControlPanel(CDialog& dlg, QWidget* parent = nullptr);

    // The model is gone (closed or deleted): forward nothing more.
    void Detach() { m_dlg = nullptr; }
    CDialog* Dialog() const { return m_dlg; }
    QWidget* Widget(UINT id) const;
    // Builds the widgets of the controls the dialog added since (a grid built when it opens).
    void BuildAddedControls();

    // Hooks of the window the panel lives in.
    std::function<void()> onTitle;
    std::function<void()> onRect;
    std::function<void(int)> onClose;

    // IDialogView. A model changed on another thread (one being read while the desktop thread
    // waits) is shown once the desktop thread's event loop is back: widgets work only there.
    void ControlChanged(UINT id) override;
    void TitleChanged() override;
    void WindowRectChanged() override;
    void FocusControl(UINT id) override;
    void Close(int result) override;
    // Paints the model (HostPaint) once the events waiting now are done.
    void Invalidated() override;

    // A panel with this property set shows the end of its multi-line edits after every change
    // of their text (a message window).
    static constexpr const char* kFollowEndProperty = "korvexFollowEnd";

    // Pixels of a rectangle given in dialog units.
    static QRect ToPixels(const UiRect& r);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* Build(const DialogControl& c);
    void Refresh(const DialogControl& c, QWidget* w);
    // Runs a user action on the model and shows the result of the control.
    void Forward(UINT id, const std::function<void(CDialog&)>& action);

    CDialog* m_dlg;
    std::map<UINT, QWidget*> m_widgets;
    size_t m_nBuilt = 0;  // the controls of the model that have their widget
    QVBoxLayout* m_pLayout = nullptr;  // null when the controls are placed by their rectangles
    bool m_paintPending = false;
};
