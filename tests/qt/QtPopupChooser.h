#pragma once
// Answers every pop-up menu that comes up in the desktop program with the item of a given text
// (closing the menu when it has no such item, or the item is greyed) and keeps the rows each
// pop-up showed, separators left out.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <vector>

class QtPopupChooser {
public:
    explicit QtPopupChooser(const char* choose) : m_choose(choose) {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start();
    }
    void Choose(const char* text) { m_choose = text; }
    void Stop() { m_timer.stop(); }

    std::vector<QStringList> shown;

private:
    void Answer() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QStringList rows;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            rows << a->text();
            if (a->text() == QString::fromUtf8(m_choose) && a->isEnabled()) chosen = a;
        }
        shown.push_back(rows);
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    }

    const char* m_choose;
    QTimer m_timer;
};
