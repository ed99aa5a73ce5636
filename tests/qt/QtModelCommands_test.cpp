// Commands of the desktop program that act on the model as a whole or on an element: the log
// options chosen from the environment menu decide where the next model writes its logs, and the
// camera item of an element's pop-up mounts a camera on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "QtModelWindow.h"
#include "app/LogOptionsDlg.h"
#include "core/log/LogOutputSettings.h"
#include "devices/loads/boxes/GLBox.h"
#include "qt/QtDialogWindow.h"
#include "view/GLCamera.h"

namespace {

using Dlg = CLogOptionsDlg;

template <class T>
T* Control(QWidget* window, UINT id) {
    return window->findChild<T*>(QString("IDC_%1").arg(id));
}

bool InEnvironmentMenu(QtMainWindow& window, QAction* action) {
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() && top->text() == "环境(&R)" && top->menu()->actions().contains(action)) return true;
    return false;
}

// Chosen from the environment menu, the log options dialog takes a folder of the planner's choice;
// the next model made writes its event log there.
TEST(QtModelCommands, TheLogOptionsOfTheEnvironmentMenuSendTheNextModelsLogsToTheChosenFolder) {
    QtModelWindow program;
    ASSERT_TRUE(program.Open());
    const std::filesystem::path folder = program.scratch.path() / "chosen-logs";
    std::filesystem::create_directories(folder);
    const QString folderText = QString::fromStdString(folder.string());

    QtMainWindow& window = *program.frameHost.MainWindow();
    window.UpdateCommands();
    QAction* action = window.Action(Dlg::ID_LOG_OPTIONS);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "设置日志选项");
    EXPECT_TRUE(InEnvironmentMenu(window, action));
    EXPECT_TRUE(action->isEnabled());

    bool shown = false, browsed = false;
    QTimer::singleShot(100, &App(), [&] {
        auto* dialog = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "日志输出设置");
        auto* specified = Control<QRadioButton>(dialog, Dlg::IDC_FOLDER_SPECIFIED);
        auto* browse = Control<QPushButton>(dialog, Dlg::IDC_BROWSE_SPECIFIED);
        auto* ok = Control<QPushButton>(dialog, IDOK);
        ASSERT_TRUE(specified && browse && ok);
        specified->click();
        QTimer::singleShot(100, &App(), [&] {
            auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            picker->setDirectory(folderText);
            if (auto* name = picker->findChild<QLineEdit*>("fileNameEdit")) name->setText(folderText);
            browsed = true;
            static_cast<QDialog*>(picker)->accept();
        });
        browse->click();
        auto* edit = Control<QLineEdit>(dialog, Dlg::IDC_SPECIFIED_FOLDER);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(std::filesystem::path(edit->text().toStdString()), folder);
        shown = true;
        ok->click();
    });
    action->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(browsed);
    const CLogOutputSettings& settings = program.korvex.GetLogSettings();
    EXPECT_EQ(settings.m_nLogFolderChoice, CLogOutputSettings::LOG_FOLDER_SPECIFIED);

    ASSERT_NE(program.korvex.OnFileNew(), nullptr);
    int eventLogs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        eventLogs += name.size() > 4 && name.compare(name.size() - 4, 4, ".LOG") == 0;
    }
    EXPECT_EQ(eventLogs, 1);
}

// A right-click on a box offers the camera item; chosen, it mounts one camera on the box.
TEST(QtModelCommands, TheCameraItemOfABoxsPopUpMountsACameraOnIt) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    auto* box = new CGLBox(0.0f, 0.0f, 0.0f, "BOX_00001", "", 1, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, nullptr);
    box->SetDocument(&doc);
    doc.AddElement(box, TRUE);
    doc.SetRunningNumber(1);
    doc.SelectElement(box);

    const auto popups = w.RightClickAnswering(32902);
    ASSERT_EQ(popups.size(), 1u);
    const std::vector<UINT>& ids = popups[0].ids;
    EXPECT_NE(std::find(ids.begin(), ids.end(), 32902u), ids.end());
    auto* camera = DynamicDownCast<CGLCamera>(box->GetAttachedChild());
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->GetName().Left(7) == "CAMERA_");
    EXPECT_TRUE(doc.GetModelList().Find(camera));
}

}  // namespace
