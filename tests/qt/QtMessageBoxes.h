#pragma once
// Answering a message box that an action opens: the box is modal, so a timer looks for it while
// the action runs.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

// Answers the next message box with the button when it appears; its text goes to text.
inline void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* text) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (text) *text = box->text();
        poll->stop();
        poll->deleteLater();
        box->button(button)->click();
    });
    poll->start(20);
}

// Answers every message box that appears while it lives with the button (a run whose devices
// report what they meet, each in a box of its own); counts the boxes answered.
class AnswerEveryMessageBox {
public:
    explicit AnswerEveryMessageBox(QMessageBox::StandardButton button) {
        QObject::connect(&m_poll, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->button(button)) return;
            ++m_answered;
            m_lastText = box->text();
            box->button(button)->click();
        });
        m_poll.start(20);
    }
    int Answered() const { return m_answered; }
    // The text of the last box answered; empty when none came.
    const QString& LastText() const { return m_lastText; }

private:
    QTimer m_poll;
    int m_answered = 0;
    QString m_lastText;
};
