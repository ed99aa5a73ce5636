/*
 * Shows a CDialog's control table as Qt widgets and keeps the two in step. BuildAddedControls
 * makes a widget for each table entry; user actions travel from the widget's signal through
 * Forward to the dialog, and ControlChanged then brings the widget back in line with the table
 * through Refresh. The dialog is the master: a widget shows what the dialog holds, even where Qt
 * has already changed the widget itself. Calls that the dialog makes from another thread are
 * handed to the desktop thread before they touch a widget.
 */
#include "qt/QtControlPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "fw/ui/ControlDrag.h"
#include "fw/ui/DateTimePicker.h"
#include "fw/ui/SelectOnFocus.h"
#include "qt/QtDesktopThread.h"

namespace {

// Selects the whole text of its line edit whenever the edit gets the focus, by a click as by Tab
// (after the click has placed the cursor).
class SelectAllOnFocus : public QObject {
public:
    // The filter is a child of the edit it watches, so it is deleted together with it.
    explicit SelectAllOnFocus(QLineEdit* edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // At FocusIn the mouse press has not yet been handled and would clear a selection made
        // now. The zero timer runs after it, and is dropped if the edit is gone by then.
        if (watched == m_edit && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->selectAll(); });
        return false;
    }

private:
    QLineEdit* m_edit;
};

// The rectangle of the control table (dialog units) that a widget was last placed from.
constexpr const char* kTableRectProperty = "korvexTableRect";

QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }
CString C(const QString& s) { return CString(s.toUtf8().toStdString()); }

QStringList Items(const DialogControl& c) {
    QStringList list;
    for (const CString& s : c.items) list << Q(s);
    return list;
}

// Sends the mouse of a list or tree whose model drags its items to that model (the control's own
// click handling is skipped while the model takes the mouse).
class DragFilter : public QObject {
public:
    DragFilter(QtControlPanel* panel, UINT id, QAbstractItemView* view)
        : QObject(view), m_panel(panel), m_id(id), m_view(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the mouse of the viewport: other events also come while the panel is torn down.
        QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        CDialog* dlg = m_panel->Dialog();
        // Looked up again for each event, so the dialog can supply or withdraw its handler while
        // the panel is open.
        IControlDragHandler* handler = dlg ? dlg->GetDragHandler(m_id) : nullptr;
        if (!handler || watched != m_view->viewport()) return false;
        QPoint pos = mouse->position().toPoint();
        switch (type) {
        case QEvent::MouseButtonPress:
            // The left button starts a drag in both kinds of view, the right button only in a
            // tree. Other presses keep Qt's own handling.
            if (mouse->button() != Qt::LeftButton &&
                !(mouse->button() == Qt::RightButton && qobject_cast<QTreeWidget*>(m_view)))
                return false;
            handler->OnDragButtonDown(ItemAt(pos), pos.x(), pos.y());
            break;
        case QEvent::MouseMove:
            // Without a drag under way the move goes on to Qt. During a drag it is consumed
            // without a refresh, so the widget is not filled again at every mouse step.
            if (!handler->IsDragging()) return false;
            handler->OnDragMove(ItemAt(pos));
            return true;
        case QEvent::MouseButtonRelease:
            if (!handler->IsDragging()) return false;
            handler->OnDragButtonUp();
            break;
        default:
            return false;
        }
        // The handler may have closed the dialog, so it is asked for again. Returning true keeps
        // the press or release from Qt, so any change of selection has to come from the handler by
        // way of this refresh.
        if (m_panel->Dialog()) m_panel->ControlChanged(m_id);
        return true;
    }

private:
    // The model's index of the item under the point (-1 none).
    int ItemAt(const QPoint& pos) const {
        // Tree items carry their index in the control's item table under UserRole, put there by
        // Refresh, because a row in a tree counts only within its parent. In a list the row is
        // already the index.
        if (auto* tree = qobject_cast<QTreeWidget*>(m_view)) {
            QTreeWidgetItem* item = tree->itemAt(pos);
            return item ? item->data(0, Qt::UserRole).toInt() : -1;
        }
        QModelIndex index = m_view->indexAt(pos);
        return index.isValid() ? index.row() : -1;
    }

    QtControlPanel* m_panel;
    UINT m_id;
    QAbstractItemView* m_view;
};

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void PaintFills(QPainter& painter, const std::vector<ControlFill>& fills) {
    for (const ControlFill& f : fills)
        painter.fillRect(QRect(f.rect.left, f.rect.top, f.rect.Width(), f.rect.Height()), ToQColor(f.color));
}

// Scroll-bar actions as the dialog models know them (-1: none).
int ScrollCode(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return -1;
    }
}

// A label whose dialog may draw it itself (a colour swatch, a preview, a chart). A control with
// StyleVScroll has a scroll bar at its right edge: the dialog hears of its use, and the picture
// says where the bar stands and which part of the drawing shows.
class DrawnLabel : public QLabel {
public:
    DrawnLabel(QtControlPanel* panel, UINT id, bool scrolls) : QLabel(panel), m_panel(panel), m_id(id) {
        if (!scrolls) return;
        m_scrollBar = new QScrollBar(Qt::Vertical, this);
        m_scrollBar->setObjectName(QString("IDC_%1_SCROLL").arg(id));
        // Nothing can be scrolled until the first paint sets the range from the dialog's picture.
        m_scrollBar->setRange(0, 0);
        connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
            const int code = ScrollCode(action);
            if (code < 0) return;
            // While actionTriggered is being sent, the slider position already holds the place Qt
            // proposes but the value is still the old one, so this is the new thumb position.
            const int thumb = m_scrollBar->sliderPosition();
            if (CDialog* dlg = m_panel->Dialog()) dlg->UserVScroll(m_id, code, thumb);
            // The handler may have closed the dialog; otherwise the bar stands where the dialog put
            // it, not where Qt moved it.
            CDialog* dlg = m_panel->Dialog();
            if (!dlg) return;
            m_panel->ControlChanged(m_id);
            ControlPicture picture;
            // Drawn here only to learn where the dialog has put the bar; the widths must match
            // those of paintEvent for the two to agree.
            if (!dlg->DrawControl(m_id, ClientWidth(), height(), picture)) return;
            QSignalBlocker block(m_scrollBar);
            // Qt takes the slider position as the bar's value once this signal returns, so setting
            // it here decides where the bar lands. It is held within the range: with scrollMax 10,
            // a scrollPos of 12 becomes 10.
            m_scrollBar->setSliderPosition(std::clamp(picture.scrollPos, 0, std::max(0, picture.scrollMax)));
        });
    }

protected:
    // The width left for the drawing: a label 200 pixels wide with a bar of 16 gives 184. Never
    // negative, even when the label is narrower than its bar.
    int ClientWidth() const { return m_scrollBar ? std::max(0, width() - m_scrollBar->width()) : width(); }

    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (m_scrollBar) {
            const int w = m_scrollBar->sizeHint().width();
            m_scrollBar->setGeometry(width() - w, 0, w, height());
        }
    }

    void paintEvent(QPaintEvent* event) override {
        ControlPicture picture;
        CDialog* dlg = m_panel->Dialog();
        const int clientWidth = ClientWidth();
        // A dialog that does not draw this control answers false, and the label then shows its
        // plain text.
        if (!dlg || !dlg->DrawControl(m_id, clientWidth, height(), picture)) {
            QLabel::paintEvent(event);
            return;
        }
        if (m_scrollBar) {
            // Setting the bar from the picture must not look like a use of the bar by the user.
            QSignalBlocker block(m_scrollBar);
            m_scrollBar->setRange(0, std::max(0, picture.scrollMax));
            m_scrollBar->setPageStep(2);
            m_scrollBar->setValue(picture.scrollPos);
        }
        QPainter painter(this);
        // Set before the translation, so this clip is in label coordinates and keeps the drawing
        // off the scroll bar.
        painter.setClipRect(0, 0, clientWidth, height());
        // The picture is in coordinates of the whole drawing. With scrollY 30, a fill at y 40
        // appears 10 pixels below the top of the label.
        painter.translate(0, -picture.scrollY);
        PaintFills(painter, picture.fills);
        for (const ControlPicture::Line& line : picture.lines) {
            painter.setPen(QPen(ToQColor(line.color), 1, line.dotted ? Qt::DotLine : Qt::SolidLine));
            painter.drawLine(line.x1, line.y1, line.x2, line.y2);
        }
        for (const ControlPicture::Text& text : picture.texts) {
            QFont font(Q(text.face));
            // Qt accepts only pixel sizes above zero.
            font.setPixelSize(std::max(1, text.height));
            painter.setFont(font);
            painter.setPen(ToQColor(text.color));
            painter.save();
            // The largest int means that the text has no right limit of its own. The clip is set
            // after the translation, so it starts at scrollY to cover the part in view, and save
            // and restore end it with this text.
            if (text.clipRight < 0x7fffffff)
                painter.setClipRect(QRect(0, picture.scrollY, std::max(0, std::min(text.clipRight, clientWidth)),
                                          height()),
                                    Qt::IntersectClip);
            const QFontMetrics metrics(font);
            // The picture gives the top of the text while drawText wants its baseline, hence the
            // ascent.
            painter.drawText(text.x, text.y + metrics.ascent(), Q(text.text));
            painter.restore();
        }
    }

private:
    QtControlPanel* m_panel;
    UINT m_id;
    QScrollBar* m_scrollBar = nullptr;
};

}  // namespace

// Integer division rounds down: a control of 50 by 14 units becomes 75 by 22 pixels (14 * 13 / 8 =
// 22.75). Position and size are converted separately.
QRect QtControlPanel::ToPixels(const UiRect& r) {
    // Dialog units of the dialogs' 9-point font: 4 per average character width (6 px), 8 per
    // character height (13 px).
    auto x = [](int v) { return v * 6 / 4; };
    auto y = [](int v) { return v * 13 / 8; };
    return QRect(x(r.left), y(r.top), x(r.Width()), y(r.Height()));
}

QtControlPanel::QtControlPanel(CDialog& dlg, QWidget* parent) : QWidget(parent), m_dlg(&dlg) {
    const auto& controls = dlg.Controls();
    // Rectangles are used only if every control has one. A single control with an empty rectangle,
    // or an empty table, puts the whole panel into a vertical layout in table order.
    bool placed = !controls.empty();
    for (const DialogControl& c : controls) placed = placed && !c.rect.IsEmpty();
    m_pLayout = placed ? nullptr : new QVBoxLayout(this);
    // Reads m_pLayout, so the kind of placement has to be settled before.
    BuildAddedControls();
}

// Builds the controls from m_nBuilt to the end of the table. A later call therefore adds only
// entries appended since then and keeps the widgets already made; the table may grow at its end
// but must not be reordered.
void QtControlPanel::BuildAddedControls() {
    if (!m_dlg) return;
    const auto& controls = m_dlg->Controls();
    QVBoxLayout* layout = m_pLayout;
    int right = minimumWidth(), bottom = minimumHeight();
    for (; m_nBuilt < controls.size(); ++m_nBuilt) {
        const DialogControl& c = controls[m_nBuilt];
        QWidget* w = Build(c);
        w->setObjectName(QString("IDC_%1").arg(c.id));
        w->setProperty("controlId", c.id);
        // A control with id 0 gets no entry, so Widget and ControlChanged cannot find it and it
        // keeps what the Refresh below shows. When an id occurs twice, the later widget takes the
        // entry.
        if (c.id != 0) m_widgets[c.id] = w;
        if (layout) {
            layout->addWidget(w);
        } else {
            QRect r = ToPixels(c.rect);
            // A combo box's rectangle holds its dropped list too; the box is one line high.
            if (c.kind == ControlKind::Combo) r.setHeight(std::min(r.height(), w->sizeHint().height()));
            w->setGeometry(r);
            w->setProperty(kTableRectProperty, QRect(c.rect.left, c.rect.top, c.rect.Width(), c.rect.Height()));
            // Leaves a margin beside and below the outermost controls. The running values start at
            // the present minimum size, so adding controls can only enlarge the panel.
            right = std::max(right, r.right() + 8);
            bottom = std::max(bottom, r.bottom() + 8);
        }
        Refresh(c, w);
    }
    if (!layout) setMinimumSize(right, bottom);
}

QWidget* QtControlPanel::Widget(UINT id) const {
    auto it = m_widgets.find(id);
    return it == m_widgets.end() ? nullptr : it->second;
}

// The way of the widgets' signals into the dialog. The action changes the dialog first and the
// widget is then refreshed from it, so a value that the dialog refused or altered is replaced on
// screen. Refresh blocks the widget's signals, which keeps this from calling itself in a circle.
void QtControlPanel::Forward(UINT id, const std::function<void(CDialog&)>& action) {
    if (!m_dlg) return;
    action(*m_dlg);
    // The handler may have closed the dialog; otherwise show the control as the model has it.
    if (m_dlg) ControlChanged(id);
}

// Makes and connects the widget but does not fill it; the texts, ranges and states come from
// Refresh. Each handler captures the id and not the table entry, so it does not depend on where
// the entry lies in memory.
QWidget* QtControlPanel::Build(const DialogControl& c) {
    UINT id = c.id;
    switch (c.kind) {
    case ControlKind::Static: {
        auto* label = new DrawnLabel(this, id, c.Has(StyleVScroll));
        // Static text starts at the top left and breaks into lines within its rectangle, so a label
        // laid out for two lines shows both instead of being cut at the right.
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A drawn control placed in control order (no rectangle) still needs room to show.
        ControlPicture probe;
        // The picture is thrown away; only the answer counts, which tells whether the dialog draws
        // this control.
        if (c.rect.IsEmpty() && m_dlg && m_dlg->DrawControl(id, 1, 1, probe)) label->setMinimumSize(24, 14);
        return label;
    }
    case ControlKind::Picture: {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::Box);
        label->setMinimumSize(120, 80);
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(this);
    case ControlKind::Edit:
        if (IsDateTimePicker(c)) {
            // A date picker shows the date in the long form of the user's language, a time picker
            // hours, minutes and seconds; the model keeps the whole date-time.
            auto* picker = new QDateTimeEdit(this);
            if (c.Has(StyleDatePicker)) {
                picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
                picker->setCalendarPopup(true);
            } else {
                picker->setDisplayFormat("HH:mm:ss");
            }
            // The text form here has to match the one that Refresh parses, or the dialog's value
            // would not get back into the picker.
            connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this, id](const QDateTime& value) {
                const QString text = value.toString("yyyy-MM-dd HH:mm:ss");
                Forward(id, [&](CDialog& d) { d.UserSetText(id, C(text)); });
            });
            return picker;
        } else if (c.Has(StyleMultiLine)) {
            auto* edit = new QPlainTextEdit(this);
            // Unlike textEdited below, textChanged is also sent when the program sets the text, so
            // this relies on Refresh blocking signals.
            connect(edit, &QPlainTextEdit::textChanged, this, [this, id, edit] {
                Forward(id, [&](CDialog& d) { d.UserSetText(id, C(edit->toPlainText())); });
            });
            return edit;
        } else {
            auto* edit = new QLineEdit(this);
            if (c.Has(StylePassword)) edit->setEchoMode(QLineEdit::Password);
            if (c.Has(StyleSelectOnFocus)) edit->installEventFilter(new SelectAllOnFocus(edit));
            connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                Forward(id, [&](CDialog& d) { d.UserSetText(id, C(text)); });
            });
            // Sent on Return and when the edit loses the focus. The refresh that follows shows the
            // text as the dialog left it after UserLeaveControl.
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, id] { Forward(id, [&](CDialog& d) { d.UserLeaveControl(id); }); });
            return edit;
        }
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Button: {
        QAbstractButton* button;
        if (c.kind == ControlKind::Check) {
            auto* box = new QCheckBox(this);
            box->setTristate(c.Has(StyleThreeState));
            button = box;
        } else if (c.kind == ControlKind::Radio) {
            button = new QRadioButton(this);
            button->setAutoExclusive(false);  // the model keeps the group
        } else {
            auto* push = new QPushButton(this);
            push->setDefault(c.Has(StyleDefault));
            push->setAutoDefault(c.Has(StyleDefault));
            button = push;
        }
        // Qt has already toggled a check box when this arrives. The dialog decides the new state
        // and the refresh sets the box to it.
        connect(button, &QAbstractButton::clicked, this,
                [this, id] { Forward(id, [&](CDialog& d) { d.UserClick(id); }); });
        return button;
    }
    case ControlKind::Combo: {
        auto* combo = new QComboBox(this);
        combo->setEditable(!c.Has(StyleDropList));
        // Sent only for a choice by the user, and also when the same item is chosen again.
        connect(combo, &QComboBox::activated, this,
                [this, id](int index) { Forward(id, [&](CDialog& d) { d.UserSelect(id, index); }); });
        // Only an editable combo box has a line edit to connect to.
        if (combo->isEditable())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, id](const QString& text) {
                Forward(id, [&](CDialog& d) { d.UserSetText(id, C(text)); });
            });
        return combo;
    }
    case ControlKind::List: {
        auto* list = new QListWidget(this);
        list->viewport()->installEventFilter(new DragFilter(this, id, list));
        connect(list, &QListWidget::currentRowChanged, this,
                [this, id](int row) { Forward(id, [&](CDialog& d) { d.UserSelect(id, row); }); });
        // A check list: a click on an item's tick box or the space bar toggles its tick.
        if (c.Has(StyleCheckList))
            connect(list, &QListWidget::itemChanged, this, [this, id, list](QListWidgetItem* item) {
                const int row = list->row(item);
                const bool ticked = item->checkState() == Qt::Checked;
                Forward(id, [&](CDialog& d) {
                    // itemChanged also comes for changes other than the tick, so the dialog is
                    // asked to toggle only if its own state differs. After a click that ticks a
                    // row whose state is 0, the two differ and it toggles once.
                    if (ticked != (d.GetItemCheck(id, row) != 0)) d.UserToggleCheck(id, row);
                });
            });
        return list;
    }
    case ControlKind::Slider:
    case ControlKind::Spin: {
        QAbstractSlider* slider = nullptr;
        if (c.kind == ControlKind::Slider) {
            slider = new QSlider(Qt::Horizontal, this);
            connect(slider, &QAbstractSlider::valueChanged, this,
                    [this, id](int v) { Forward(id, [&](CDialog& d) { d.UserSetPos(id, v); }); });
            return slider;
        }
        auto* spin = new QSpinBox(this);
        connect(spin, &QSpinBox::valueChanged, this,
                [this, id](int v) { Forward(id, [&](CDialog& d) { d.UserSetPos(id, v); }); });
        return spin;
    }
    case ControlKind::Tab: {
        auto* tabs = new QTabBar(this);
        connect(tabs, &QTabBar::currentChanged, this,
                [this, id](int index) { Forward(id, [&](CDialog& d) { d.UserSelect(id, index); }); });
        return tabs;
    }
    case ControlKind::Tree: {
        auto* tree = new QTreeWidget(this);
        tree->setHeaderHidden(true);
        tree->viewport()->installEventFilter(new DragFilter(this, id, tree));
        connect(tree, &QTreeWidget::currentItemChanged, this, [this, id](QTreeWidgetItem* item) {
            int index = item ? item->data(0, Qt::UserRole).toInt() : -1;
            Forward(id, [&](CDialog& d) { d.UserSelect(id, index); });
        });
        return tree;
    }
    case ControlKind::Progress:
        return new QProgressBar(this);
    }
    // A kind without a case gets a bare widget, so the result is never null; BuildAddedControls
    // uses it without a check.
    return new QWidget(this);
}

void QtControlPanel::TitleChanged() {
    // Widgets belong to the desktop thread, so a call from another thread hands itself over and
    // does nothing more here. The other calls below that begin with this check work the same way.
    if (!OnDesktopThread()) return LaterOnDesktopThread(this, [this] { TitleChanged(); });
    if (onTitle) onTitle();
}

void QtControlPanel::WindowRectChanged() {
    if (!OnDesktopThread()) return LaterOnDesktopThread(this, [this] { WindowRectChanged(); });
    if (onRect) onRect();
}

void QtControlPanel::Close(int result) {
    if (!OnDesktopThread()) return LaterOnDesktopThread(this, [this, result] { Close(result); });
    // The panel closes nothing itself; the owner's callback, if set, receives the result.
    if (onClose) onClose(result);
}

void QtControlPanel::Invalidated() {
    if (!OnDesktopThread()) return LaterOnDesktopThread(this, [this] { Invalidated(); });
    // Gathers requests: three calls before the event loop runs again lead to one HostPaint.
    if (m_paintPending) return;
    m_paintPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before painting, so that a request made during HostPaint schedules another round
        // and is not lost.
        m_paintPending = false;
        if (m_dlg && isVisible()) m_dlg->HostPaint();
    });
}

void QtControlPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A paint that came due while the panel was hidden was skipped, so one is asked for whenever
    // the panel is shown.
    Invalidated();
}

// A left click on a control the dialog draws itself goes to the dialog, at its point in dialog
// units (the colour swatches take clicks); other clicks go on to the window.
void QtControlPanel::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (m_dlg && event->button() == Qt::LeftButton) {
        for (const DialogControl& c : m_dlg->Controls()) {
            QWidget* w = c.kind == ControlKind::Static ? Widget(c.id) : nullptr;
            ControlPicture picture;
            // Takes the first visible static control in table order that lies under the point and
            // that the dialog says it draws.
            if (!w || c.rect.IsEmpty() || !w->isVisible() || !w->geometry().contains(p) ||
                !m_dlg->DrawControl(c.id, w->width(), w->height(), picture))
                continue;
            const QRect g = w->geometry();
            DialogInput input;
            input.kind = DialogInput::LeftButtonDown;
            // Scales the point back by the ratio of table rectangle to widget. For a table
            // rectangle at left 20, 40 wide, shown at 30 with 60 pixels, a click at 60 gives 20 +
            // 30 * 40 / 60 = 40, its middle. The lower bound of 1 avoids dividing by zero.
            input.x = c.rect.left + (p.x() - g.left()) * c.rect.Width() / std::max(1, g.width());
            input.y = c.rect.top + (p.y() - g.top()) * c.rect.Height() / std::max(1, g.height());
            m_dlg->UserInput(input);
            event->accept();
            return;
        }
    }
    event->ignore();
}

void QtControlPanel::ControlChanged(UINT id) {
    if (!OnDesktopThread()) return LaterOnDesktopThread(this, [this, id] { ControlChanged(id); });
    if (!m_dlg) return;
    const DialogControl* c = m_dlg->GetControl(id);
    QWidget* w = Widget(id);
    // The control may have left the table, or have no widget yet because BuildAddedControls has
    // not run since it was added.
    if (!c || !w) return;
    // On a panel placed by rectangles a control that the dialog gave a new place moves there; a
    // control whose place in the table stays is left where the host put it.
    const QRect placed(c->rect.left, c->rect.top, c->rect.Width(), c->rect.Height());
    if (!layout() && !c->rect.IsEmpty() && w->property(kTableRectProperty).toRect() != placed) {
        QRect r = ToPixels(c->rect);
        if (c->kind == ControlKind::Combo) r.setHeight(std::min(r.height(), w->sizeHint().height()));
        w->setGeometry(r);
        // Remembers the new place, so the next change of text or state does not move the widget
        // again.
        w->setProperty(kTableRectProperty, placed);
    }
    Refresh(*c, w);
}

// Copies one table entry to its widget. The casts follow the kinds that Build made, so a new kind
// or widget class has to be added in both. Many cases write only what differs, to keep the cursor,
// scroll position and items that the user is working with.
void QtControlPanel::Refresh(const DialogControl& c, QWidget* w) {
    // Without this, setting a value would send the same signals as the user does and run back into
    // Forward.
    QSignalBlocker block(w);
    w->setEnabled(c.enabled);
    // isHidden tells the widget's own flag, whatever its parents show. A child made after the
    // panel is on screen starts hidden and appears only through this call.
    if (w->isHidden() == c.visible) w->setVisible(c.visible);
    QString text = Q(c.text);
    switch (c.kind) {
    case ControlKind::Static:
        static_cast<QLabel*>(w)->setText(text);
        w->update();
        break;
    case ControlKind::Picture:
        if (c.fills.empty()) {
            static_cast<QLabel*>(w)->setText(text);
        } else {
            // What the dialog draws, over white, on a picture as large as the drawing.
            int width = 0, height = 0;
            for (const ControlFill& f : c.fills) width = std::max(width, f.rect.right), height = std::max(height, f.rect.bottom);
            // At least 1 by 1, since a pixmap without size cannot be painted on.
            QPixmap pixmap(std::max(width, 1), std::max(height, 1));
            pixmap.fill(Qt::white);
            QPainter painter(&pixmap);
            PaintFills(painter, c.fills);
            // Painting has to be finished before the pixmap is handed to the label.
            painter.end();
            auto* label = static_cast<QLabel*>(w);
            label->setMinimumSize(pixmap.size());
            label->setPixmap(pixmap);
        }
        break;
    case ControlKind::GroupBox:
        static_cast<QGroupBox*>(w)->setTitle(text);
        break;
    case ControlKind::Edit:
        if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
            const QDateTime value = QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
            // A text that is no full date and time leaves the picker at its present value.
            if (value.isValid() && picker->dateTime() != value) picker->setDateTime(value);
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // Setting even the same text would move the cursor to the end while the user types in
            // the middle.
            if (line->text() != text) line->setText(text);
            line->setReadOnly(c.Has(StyleReadOnly));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            if (plain->toPlainText() != text) {
                plain->setPlainText(text);
                // A panel with this property set keeps the end of a new text in view, as a growing
                // output needs; otherwise the view is left where setPlainText puts it.
                if (property(kFollowEndProperty).toBool()) {
                    plain->moveCursor(QTextCursor::End);
                    plain->ensureCursorVisible();
                    plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->maximum());
                }
            }
            plain->setReadOnly(c.Has(StyleReadOnly));
        }
        break;
    case ControlKind::Check:
        static_cast<QCheckBox*>(w)->setText(text);
        // 2 is the third state, any other value but 0 is checked.
        static_cast<QCheckBox*>(w)->setCheckState(c.check == 2 ? Qt::PartiallyChecked
                                                  : c.check ? Qt::Checked : Qt::Unchecked);
        break;
    case ControlKind::Radio:
    case ControlKind::Button: {
        auto* button = static_cast<QAbstractButton*>(w);
        button->setText(text);
        // A push button whose command is checked shows pressed (it toggles only through the model).
        if (c.kind == ControlKind::Button && c.check) button->setCheckable(true);
        // Once made checkable a push button stays so, which lets a later check of 0 release it.
        if (c.kind == ControlKind::Radio || button->isCheckable()) button->setChecked(c.check != 0);
        break;
    }
    case ControlKind::Combo: {
        auto* combo = static_cast<QComboBox*>(w);
        QStringList items = Items(c);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        // Refilled only when the items differ, so an unchanged list is left alone.
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        // Comes after filling, since adding to an empty combo box selects its first item, and
        // before the text, since selecting an item overwrites what stands in an editable box.
        combo->setCurrentIndex(c.selection);
        if (combo->isEditable() && combo->currentText() != text) combo->setEditText(text);
        break;
    }
    case ControlKind::List: {
        auto* list = static_cast<QListWidget*>(w);
        QStringList items = Items(c);
        // A second text is joined to the first with a tab, so "A" and "B" show as one row "A\tB".
        // It is joined before the comparison, so a change in either text refills the list.
        for (size_t i = 0; i < c.itemText2.size() && i < size_t(items.size()); ++i)
            if (!c.itemText2[i].IsEmpty()) items[qsizetype(i)] += "\t" + Q(c.itemText2[i]);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        if (shown != items) {
            list->clear();
            list->addItems(items);
        }
        if (c.Has(StyleCheckList))
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // A row beyond the end of itemCheck counts as not ticked.
                const bool ticked = size_t(i) < c.itemCheck.size() && c.itemCheck[size_t(i)] != 0;
                item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            }
        list->setCurrentRow(c.selection);
        break;
    }
    case ControlKind::Slider:
    case ControlKind::Spin:
        if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
            // The limits may come in either order: rangeMin 100 and rangeMax 0 give 0 to 100. The
            // range is set before the value, which would otherwise be held within the old limits.
            slider->setRange(std::min(c.rangeMin, c.rangeMax), std::max(c.rangeMin, c.rangeMax));
            slider->setValue(c.pos);
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            spin->setRange(std::min(c.rangeMin, c.rangeMax), std::max(c.rangeMin, c.rangeMax));
            spin->setValue(c.pos);
        }
        break;
    case ControlKind::Tab: {
        // The tabs are changed in place: surplus ones go from the end, existing ones get their new
        // text and missing ones are added.
        auto* tabs = static_cast<QTabBar*>(w);
        while (tabs->count() > c.ItemCount()) tabs->removeTab(tabs->count() - 1);
        for (int i = 0; i < c.ItemCount(); ++i) {
            if (i < tabs->count()) tabs->setTabText(i, Q(c.items[size_t(i)]));
            else tabs->addTab(Q(c.items[size_t(i)]));
            // A tab beyond the end of itemEnabled is enabled.
            tabs->setTabEnabled(i, size_t(i) >= c.itemEnabled.size() || c.itemEnabled[size_t(i)] != 0);
        }
        // Comes last, because removing or adding tabs can change the current one.
        tabs->setCurrentIndex(c.selection);
        break;
    }
    case ControlKind::Tree: {
        auto* tree = static_cast<QTreeWidget*>(w);
        // The tree is built anew at each refresh, so its items must not be kept from one refresh
        // to the next.
        tree->clear();
        std::vector<QTreeWidgetItem*> parents;  // by level
        QTreeWidgetItem* current = nullptr;
        for (int i = 0; i < c.ItemCount(); ++i) {
            // itemLevel needs an entry for each item. The level is held to one below the previous
            // item at most: levels 0 and 2 in a row are shown as 0 and 1, as parents holds only
            // one item by then.
            int level = std::max(0, std::min(c.itemLevel[size_t(i)], int(parents.size())));
            // Cuts the path back to the item's ancestors, so that the last entry is its parent.
            // After levels 0, 1, 1 the second child first drops the first child and then hangs
            // under the same root.
            parents.resize(size_t(level));
            auto* item = level == 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.back());
            item->setText(0, Q(c.items[size_t(i)]));
            // The index in the control's table, which the selection handler and DragFilter read
            // back.
            item->setData(0, Qt::UserRole, i);
            parents.push_back(item);
            if (i == c.selection) current = item;
        }
        // The new items start closed, so the whole tree is opened at each refresh.
        tree->expandAll();
        // Null when the selection matches no item, which leaves the tree without a current one.
        tree->setCurrentItem(current);
        break;
    }
    case ControlKind::Progress: {
        auto* bar = static_cast<QProgressBar*>(w);
        bar->setRange(std::min(c.rangeMin, c.rangeMax), std::max(c.rangeMin, c.rangeMax));
        bar->setValue(c.pos);
        break;
    }
    }
}

void QtControlPanel::FocusControl(UINT id) {
    if (!OnDesktopThread()) return LaterOnDesktopThread(this, [this, id] { FocusControl(id); });
    QWidget* w = Widget(id);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    // Only a single-line edit has its text selected, ready to be typed over; other widgets just
    // get the focus.
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
}
