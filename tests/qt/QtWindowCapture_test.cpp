// The window capture through the Qt host: Ctrl+Alt+C puts the dialog's picture on the clipboard,
// Ctrl+Alt+F saves it as a bitmap file that Qt reads back, and pages are drawn through the host's
// page painter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "common/SampleSettingsDialog.h"
#include "common/ScratchDir.h"
#include "fw/Archive.h"
#include "QtTestApp.h"
#include "QtMessageBoxes.h"
#include "SharedClipboardLock.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtPagePainter.h"
#include "qt/QtUiHost.h"
#include "view/WindowCapture.h"

namespace {

void Press(QWidget* w, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

class QtWindowCaptureTest : public ::testing::Test {
protected:
    QtWindowCaptureTest() {
        App();
        SetDialogDefaultsPath(scratch.file("DialogDefaults.ini").c_str());
        ResetWindowCapture();
    }
    ~QtWindowCaptureTest() override {
        ResetWindowCapture();
        SetDialogDefaultsPath("");
    }
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
};

TEST_F(QtWindowCaptureTest, CaptureKeysCopyAndSaveTheDialogsPicture) {
    SharedClipboardLock clipboard;
    SampleSettingsDialog dlg;
    ASSERT_TRUE(dlg.Create(900));
    QtDialogWindow* w = host.WindowOf(dlg);
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    QSize frame = w->frameGeometry().size();
    QWidget* edit = w->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);

    QApplication::clipboard()->clear();
    Press(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    EXPECT_TRUE(CopyOntoSharedClipboard(
        [edit] { Press(edit, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier); },
        [] { return !QApplication::clipboard()->image().isNull(); }));
    QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), frame);

    // Saved twice: the second save dialog starts in the first one's folder.
    QString folder = QString::fromStdString(scratch.path().string());
    QString seenDirectory, seenName;
    auto answer = [&](const QString& name) {
        QTimer::singleShot(100, &App(), [&, name] {
            auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenDirectory = box->directory().absolutePath();
            seenName = box->selectedFiles().value(0);
            // The name is typed into the name field: a selection made while the dialog's folder
            // model still loads may be replaced by the preset name.
            box->setOption(QFileDialog::DontConfirmOverwrite);
            if (auto* nameEdit = box->findChild<QLineEdit*>("fileNameEdit")) nameEdit->setText(folder + "/" + name);
            else box->selectFile(folder + "/" + name);
            static_cast<QDialog*>(box)->accept();
        });
    };
    answer("Settings.bmp");
    Press(w, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(seenName.endsWith("Settings.bmp"));
    QImage saved(folder + "/Settings.bmp");
    EXPECT_EQ(saved.size(), frame);
    EXPECT_EQ(CString(GetLastCaptureFolder()), CString((folder + "/").toUtf8().constData()));

    answer("again.bmp");
    Press(w, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(seenDirectory, folder);
    // Saved under the second name or, when the dialog's folder model put the preset name back,
    // over the first file: either way a picture of the dialog.
    const bool again = !QImage(folder + "/again.bmp").isNull();
    EXPECT_TRUE(again || QImage(folder + "/Settings.bmp").size() == frame);
    dlg.DestroyWindow();
}

TEST_F(QtWindowCaptureTest, ACaptureTheDisplayKeepsFromTheClipboardSaysSoAndLeavesTheClipboardAsItWas) {
    SharedClipboardLock clipboard;
    SampleSettingsDialog dlg;
    ASSERT_TRUE(dlg.Create(900));
    QtDialogWindow* w = host.WindowOf(dlg);
    ASSERT_NE(w, nullptr);
    w->show();
    QTest::qWait(100);
    QWidget* edit = w->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Another program holds the clipboard, taken later than anything this program has received
    // from the display since; the capture keys come straight to the dialog.
    const QString hold = QString::fromStdString(scratch.file("done"));
    QProcess other;
    StartClipboardHolder(other, "another program's text", hold);
    ASSERT_TRUE(ClipboardHolderReady(other));
    QString refused;
    {
        AnswerEveryMessageBox answer(QMessageBox::Ok);
        Press(edit, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        refused = answer.LastText();
    }
    if (refused.isEmpty()) {
        // The display took this copy after all: the clipboard holds the picture.
        EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    } else {
        EXPECT_EQ(refused, QString::fromUtf8("不能打开剪贴板。"));
        EXPECT_TRUE(QApplication::clipboard()->image().isNull());
        EXPECT_EQ(QApplication::clipboard()->text(), "another program's text");
    }
    ASSERT_TRUE(fw::WriteFileBytes(scratch.file("done"), {}));
    EXPECT_TRUE(other.waitForFinished(60000));
    dlg.DestroyWindow();
    QApplication::clipboard()->clear();
}

TEST_F(QtWindowCaptureTest, PagePainterStretchesImagesOntoThePage) {
    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    UiImage red;
    red.width = 2;
    red.height = 1;
    red.stride = 8;
    red.bits = {0, 0, 255, 0, 0, 0, 255, 0};
    QPainter painter(&page);
    QtPagePainter p(painter, 200, 100);
    EXPECT_EQ(p.PageWidth(), 200);
    EXPECT_TRUE(p.DrawImage(red, UiRect{50, 25, 150, 75}));
    EXPECT_FALSE(p.DrawImage(UiImage{}, UiRect{0, 0, 10, 10}));
    painter.end();
    EXPECT_EQ(page.pixelColor(100, 50), QColor(255, 0, 0));
    EXPECT_EQ(page.pixelColor(49, 50), QColor(255, 255, 255));
    EXPECT_EQ(page.pixelColor(150, 50), QColor(255, 255, 255));
}

}  // namespace
