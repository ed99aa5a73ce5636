#pragma once
// The desktop thread: the one the application's event loop runs on, the only one Qt's widgets,
// timers and socket notifiers work on. Work asked on another thread (a model being read, while the
// desktop thread waits for it) is carried over to it.
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

// True on the desktop thread (and where no application runs yet).
inline bool OnDesktopThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Runs fn on the desktop thread once its event loop is back, in the order asked; dropped when the
// context object goes first.
template <class Fn>
void LaterOnDesktopThread(QObject* context, Fn&& fn) {
    QMetaObject::invokeMethod(context, std::forward<Fn>(fn), Qt::QueuedConnection);
}
