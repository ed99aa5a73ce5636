// The desktop program's frame in daily use: model windows open maximised, the device-library
// pop-up in the menu bar merges a library into the model.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>

#include "QtTestApp.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ProfileFile.h"
#include "qt/QtFrameHost.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"
#include "view/KorvexView.h"

namespace fs = std::filesystem;

namespace {

class QtDesktopFrameTest : public ::testing::Test {
protected:
    QtDesktopFrameTest() : scope(ui) {
        App();
        korvex.SetViewClass(RUNTIME_CLASS(CKorvexView));
    }
    ~QtDesktopFrameTest() override {
        korvex.ExitInstance();
        ui.SetMainWindow(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Start() {
        ASSERT_TRUE(korvex.InitInstance(frameHost, {}));
        ui.SetMainWindow(frameHost.MainWindow());
        frameHost.MainWindow()->show();
        doc = korvex.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu");
        ASSERT_NE(doc, nullptr);
    }
    CChildFrame& Child() { return *korvex.GetMainFrame()->GetChildren()[0]; }
    QMenuBar* MenuBar() { return frameHost.MainWindow()->menuBar(); }
    // The menu bar's pop-up of that title (null when there is none).
    QMenu* TopMenu(const QString& title) {
        for (QAction* a : MenuBar()->actions())
            if (a->menu() && a->text() == title) return a->menu();
        return nullptr;
    }
    static QAction* Item(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        return nullptr;
    }

    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope;
    QtFrameHost frameHost;
    CKorvexApp korvex;
    CDocumentWindows* doc = nullptr;
};

TEST_F(QtDesktopFrameTest, AModelOpensMaximisedAndItsLibraryPopupMergesALibrary) {
    // A library of two conveyors of the first flow in a subfolder of the library folder.
    fs::create_directories("lib/s");
    ASSERT_TRUE(fw::WriteFileBytes("lib/s/d.prt", FirstFlowLibraryBytes()));
    ASSERT_TRUE(fw::WriteFileBytes("lib/a.prt", {}));
    Start();
    doc->GetDocument().SetDeviceLibraryFolder((scratch.path() / "lib").string().c_str() + CString("\\"));
    EXPECT_TRUE(frameHost.SubWindowOf(Child())->isMaximized());

    QMenu* view = TopMenu("表示(&V)");
    ASSERT_NE(view, nullptr);
    QAction* toggle = Item(view, "设备库文件(&F)");
    ASSERT_NE(toggle, nullptr);
    frameHost.MainWindow()->UpdateCommands();
    EXPECT_FALSE(toggle->isChecked());
    toggle->trigger();
    EXPECT_TRUE(toggle->isChecked());

    QMenu* library = TopMenu("设备库文件(&L)");
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->actions().size(), 4);  // folder choice, separator, a.prt, pop-up s
    EXPECT_EQ(library->actions()[0]->text(), "指定文件夹(&F)");
    EXPECT_TRUE(library->actions()[1]->isSeparator());
    EXPECT_EQ(library->actions()[2]->text(), "a.prt");
    QMenu* sub = library->actions()[3]->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(library->actions()[3]->text(), "s");
    QAction* d = Item(sub, "d.prt");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isEnabled());
    d->trigger();
    EXPECT_EQ(doc->GetDocument().GetModelList().GetCount(), 2);
    EXPECT_NE(doc->GetDocument().FindElementByName("CONVEYER_00002"), nullptr);

    // The switch takes the pop-up away again.
    toggle->trigger();
    EXPECT_EQ(TopMenu("设备库文件(&L)"), nullptr);
    EXPECT_FALSE(toggle->isChecked());
}

}  // namespace
