// The print preview of the desktop program: opened from the File menu, its "设定(&S)" button runs
// the page set-up dialog, and a change of quality alone draws the same preview again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "QtTestApp.h"
#include "app/KorvexApp.h"
#include "app/KorvexPageSetupDlg.h"
#include "app/KorvexPreviewView.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtFrameHost.h"
#include "qt/QtMainWindow.h"
#include "qt/QtPreviewWindow.h"
#include "qt/QtUiHost.h"
#include "view/KorvexView.h"
#include "view/PageSettings.h"
#include "view/PersistentDialog.h"

namespace {

using D = CKorvexPageSetupDlg;

// Drives the real main window while a timer answers the modal dialogs. The fixture points the
// dialog defaults at a scratch file and resets the shared page settings, and Start opens the frame
// with one document. The set-up command returns only after its dialog has ended, so each answer is
// queued before the command is triggered and runs inside the dialog's own event loop. Draw counts
// and window pointers then tell a redrawn preview from a replaced one.
class QtPrintPreviewTest : public ::testing::Test {
protected:
    QtPrintPreviewTest() : scope(ui) {
        App();
        SetDialogDefaultsPath(scratch.file("DialogDefaults.ini").c_str());
        // The page settings are reached by reference and outlive the fixture, so they are reset
        // here and again in the destructor to keep tests independent of each other.
        GetPageSettings() = CPageSettings();
        korvex.SetViewClass(RUNTIME_CLASS(CKorvexView));
    }
    ~QtPrintPreviewTest() override {
        korvex.ExitInstance();
        ui.SetMainWindow(nullptr);
        // deleteLater takes effect in an event loop, and none runs after this point, so the
        // pending deletions are carried out here while the hosts still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDialogDefaultsPath("");
        GetPageSettings() = CPageSettings();
    }
    void Start() {
        ASSERT_TRUE(korvex.InitInstance(frameHost, {}));
        ui.SetMainWindow(frameHost.MainWindow());
        frameHost.MainWindow()->show();
        ASSERT_NE(korvex.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu"), nullptr);
    }
    // Runs the event loop until the condition holds or 30 seconds have passed. The condition is
    // asked once more at the end, so one met during the last pass still counts.
    static bool SpinUntil(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    // The item is matched by its beginning, so anything after the given text, such as a shortcut,
    // does not matter. Gives null when nothing matches.
    QAction* FileItem(const QString& text) {
        for (QAction* a : frameHost.MainWindow()->menuBar()->actions())
            if (a->menu() && a->text() == "文件(&F)")
                for (QAction* item : a->menu()->actions())
                    if (item->text().startsWith(text)) return item;
        return nullptr;
    }
    // Hidden windows are left out, so a preview that was closed but not yet deleted does not count
    // as open.
    static std::vector<QtPreviewWindow*> Previews() {
        std::vector<QtPreviewWindow*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QtPreviewWindow*>(w); p && p->isVisible()) open.push_back(p);
        return open;
    }
    // Once the page set-up dialog is up: checks it, chooses a quality and a paper (-1: none) and
    // confirms or cancels it.
    static void AnswerPageSetupLater(int quality, bool ok, CString* shownQuality, int paper = -1) {
        // The arguments are captured by copy because this function returns before the timer fires.
        // The string behind shownQuality must live until the dialog has closed.
        QTimer::singleShot(50, &App(), [=] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            auto* combo = window->findChild<QComboBox*>(QString("IDC_%1").arg(D::IDC_PRINT_QUALITY));
            ASSERT_NE(combo, nullptr);
            // Read before any choice is made, so it is the quality the dialog opened with.
            if (shownQuality) *shownQuality = combo->currentText().toUtf8().constData();
            // The sample shows a drawing.
            auto* sample = window->findChild<QLabel*>(QString("IDC_%1").arg(D::IDC_SAMPLE));
            ASSERT_NE(sample, nullptr);
            EXPECT_FALSE(sample->pixmap().isNull());
            if (quality >= 0) {
                combo->setCurrentIndex(quality);
                // Setting the index from code does not emit activated, which Qt sends only for a
                // user's choice, so it is emitted by hand.
                emit combo->activated(quality);
            }
            if (paper >= 0) {
                auto* papers = window->findChild<QComboBox*>(QString("IDC_%1").arg(D::IDC_PAPER_SIZE));
                ASSERT_NE(papers, nullptr);
                ASSERT_GT(papers->count(), paper);
                papers->setCurrentIndex(paper);
                emit papers->activated(paper);
            }
            auto* button = window->findChild<QPushButton*>(QString("IDC_%1").arg(ok ? IDOK : IDCANCEL));
            ASSERT_NE(button, nullptr);
            button->click();
        });
    }

    // Members are destroyed in reverse order: the program goes first, then the frame host it was
    // started with, then the scope, and last the host that the scope refers to.
    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope;
    QtFrameHost frameHost;
    CKorvexApp korvex;
};

TEST_F(QtPrintPreviewTest, SetUpWithAnotherQualityRedrawsTheSamePreviewAndTheNextDialogOpensOnIt) {
    Start();
    QAction* preview = FileItem("打印预览(&V)");
    ASSERT_NE(preview, nullptr);
    frameHost.MainWindow()->UpdateCommands();
    ASSERT_TRUE(preview->isEnabled());
    preview->trigger();
    ASSERT_TRUE(SpinUntil([] { return Previews().size() == 1 && Previews()[0]->DrawCount() > 0; }));
    QtPreviewWindow* window = Previews()[0];
    QAction* setUp = window->ActionOf(CKorvexPreviewView::ID_PREVIEW_PAGE_SETUP);
    ASSERT_NE(setUp, nullptr);
    EXPECT_EQ(setUp->text(), "设定(&S)");

    // Taken before the set-up, so only a higher count proves a new drawing.
    const int draws = window->DrawCount();
    CString shown;
    AnswerPageSetupLater(2, true, &shown);
    setUp->trigger();
    EXPECT_EQ(shown, "通常");
    ASSERT_TRUE(SpinUntil([&] { return window->DrawCount() > draws; }));
    ASSERT_EQ(Previews().size(), 1u);
    EXPECT_EQ(Previews()[0], window);
    EXPECT_EQ(D::GetPrintQuality(), 2);

    // The next page set-up opens on "精細".
    shown.Empty();
    AnswerPageSetupLater(-1, false, &shown);
    setUp->trigger();
    EXPECT_EQ(shown, "精細");
    ASSERT_EQ(Previews().size(), 1u);

    // Another paper: this preview closes and a fresh one opens.
    const int paper = korvex.GetPrinterSettings().paper;
    // Picks an index that differs from the current one: 0 gives 1, and 3 gives 0.
    AnswerPageSetupLater(-1, true, nullptr, paper == 0 ? 1 : 0);
    setUp->trigger();
    ASSERT_TRUE(SpinUntil([&] { return Previews().size() == 1 && Previews()[0] != window; }));
    EXPECT_NE(korvex.GetPrinterSettings().paper, paper);
    // The old pointer belongs to the closed preview, so the new window is fetched before its bar
    // is used.
    window = Previews()[0];

    // The bar's close button closes the window.
    window->ActionOf(CPreviewView::ID_PREVIEW_CLOSE)->trigger();
    EXPECT_TRUE(SpinUntil([] { return Previews().empty(); }));
}

}  // namespace
