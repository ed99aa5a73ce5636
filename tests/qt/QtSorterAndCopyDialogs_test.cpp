// The multiple-copy dialog and the compact sorter's tray dialog in the desktop program: typed and
// chosen values reach the dialog models and what they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/SorterTrayDlg.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"
#include "view/DeviceCopyDlg.h"

namespace {

// Dialog controls are found by object name, "IDC_" followed by the numeric id. The result is null
// when no descendant of the window has both that name and type W.
template <class W>
W* Find(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

// DoModal and the tray command block until their dialog closes, so the steps that drive it must be
// queued beforehand; the timer then fires inside the dialog's own event loop.
void Later(std::function<void()> fn) { QTimer::singleShot(50, &App(), std::move(fn)); }

// Replaces the field's text by typing over it key by key.
void TypeOver(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // With the old text selected, the first key replaces it: "1" becomes "3" rather than a
    // two-digit number.
    edit->selectAll();
    for (QChar ch : text) {
        // Key code 0 is enough because QLineEdit inserts the event's text, not its key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

TEST(QtSmallDialogs, TheCopyCountTypedIntoTheDialogReachesItsCaller) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope(host);
    CKorvexDoc doc;
    auto* sorter = new CGLCompactSorter;
    doc.AddElement(sorter, TRUE);
    doc.SelectElement(sorter);
    CDeviceCopyDlg dlg(&doc);
    Later([&] {
        QtDialogWindow* w = host.WindowOf(dlg);
        ASSERT_NE(w, nullptr);
        auto* count = Find<QLineEdit>(w, CDeviceCopyDlg::IDC_COUNT);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->text(), "1");
        TypeOver(count, "3");
        // Clicking OK ends the modal loop, so DoModal below returns and the count can be read.
        Find<QPushButton>(w, IDOK)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 3);
    doc.OnCloseDocument();
}

TEST(QtSmallDialogs, ChoosingATrayPitchShowsItInThePitchField) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope(host);
    CKorvexDoc doc;
    auto* sorter = new CGLCompactSorter;
    sorter->SetLength(10.0f);
    doc.AddElement(sorter, TRUE);
    doc.SelectElement(sorter);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    bool shown = false;
    Later([&] {
        // The command creates this dialog itself, so the test has no dialog object to look up and
        // takes the active modal window.
        auto* w = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        auto* pitches = Find<QComboBox>(w, CSorterTrayDlg::IDC_PITCHES);
        auto* pitch = Find<QLineEdit>(w, CSorterTrayDlg::IDC_PITCH);
        ASSERT_TRUE(pitches && pitch);
        ASSERT_EQ(pitches->count(), 3);
        EXPECT_EQ(pitches->itemText(0), "320 [mm]");
        EXPECT_EQ(pitches->itemText(1), "420 [mm]");
        EXPECT_EQ(pitches->itemText(2), "640 [mm]");
        EXPECT_EQ(pitch->text(), "0");
        pitches->setCurrentIndex(2);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand.
        emit pitches->activated(2);
        EXPECT_EQ(pitch->text(), "640");
        // A failed ASSERT leaves only this lambda; the flag tells the test body that the steps got
        // this far.
        shown = true;
        Find<QPushButton>(w, IDCANCEL)->click();
    });
    ASSERT_TRUE(commands.Execute(CKorvexDoc::ID_GENERATE_TRAYS));
    EXPECT_TRUE(shown);
    doc.OnCloseDocument();
}

}  // namespace
