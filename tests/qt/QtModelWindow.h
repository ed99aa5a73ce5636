#pragma once
// The desktop program with one new model window whose GL view has its context: the host, the
// application and the window, closed again at the end of the test.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/UiHost.h"
#include "QtTestApp.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"

class QtModelWindow {
public:
    QtModelWindow() : m_app(App()) {}
    ~QtModelWindow() {
        korvex.ExitInstance();
        ui.SetMainWindow(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Starts the program and opens the model window; false when it or its GL context is missing.
    bool Open() {
        if (!korvex.InitInstance(frameHost, {})) return false;
        ui.SetMainWindow(frameHost.MainWindow());
        windows = korvex.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu");
        return windows && WaitForView();
    }
    // Starts the program with a model file on its command line, as a planner opens one.
    bool OpenModel(const std::string& path) {
        if (!korvex.InitInstance(frameHost, {CString(path.c_str())})) return false;
        ui.SetMainWindow(frameHost.MainWindow());
        if (korvex.GetDocuments().empty()) return false;
        windows = korvex.GetDocuments()[0].get();
        return WaitForView();
    }
    CKorvexDoc& Document() { return windows->GetDocument(); }
    // Right-clicks the middle of the view with its pop-up menus answered by the command; the pop-ups
    // that were shown.
    std::vector<CHeadlessContextMenuHost::ShownPopup> RightClickAnswering(UINT command) {
        CHeadlessContextMenuHost menus;
        ContextMenuHost* previous = SetContextMenuHost(&menus);
        menus.AnswerPopupMenu(command);
        QTest::mouseClick(gl, Qt::RightButton, Qt::NoModifier, gl->rect().center());
        SetContextMenuHost(previous);
        return menus.PopupMenus();
    }

private:
    bool WaitForView() {
        if (korvex.GetMainFrame()->GetChildren().empty()) return false;
        child = korvex.GetMainFrame()->GetChildren()[0].get();
        gl = frameHost.GLViewOf(*child);
        if (!gl) return false;
        QElapsedTimer shown;
        shown.start();
        while (!gl->HasGLContext() && shown.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return gl->HasGLContext();
    }

    QApplication& m_app;

public:
    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope{ui};
    QtFrameHost frameHost;
    CKorvexApp korvex;
    CDocumentWindows* windows = nullptr;
    CChildFrame* child = nullptr;
    QtGLView* gl = nullptr;
};
