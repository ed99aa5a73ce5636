// A job manager's command parameters in the desktop program: the page's tab carries its title, ">"
// turns to the next ten parameters, a value typed there reaches the manager with OK, and the tab
// follows a job file read again while the sheet is shown.
#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/CommandParaProperty1Page.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

using P1 = CCommandParaProperty1Page;

template <class W>
W* Control(QWidget* page, UINT id) {
    return page->findChild<W*>(QString("IDC_%1").arg(id));
}

} // namespace

TEST(QtCommandPage, TheTitledTabPagesAndATypedValueReachesTheJobManager) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* jm = new CGLJobManager;
    doc.AddElement(jm, TRUE);
    jm->SetDeviceNameEx("GENERAL_TM_00001", FALSE);
    for (int j = 0; j <= 24; ++j) {
        jm->m_nParam1Used[j] = 1;
        jm->m_strParam1Name[j] = QString("P%1").arg(j).toUtf8().constData();
    }

    ASSERT_EQ(jm->EditProperties(), 1);
    CGeneralDialog* sheet = jm->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    int index = sheet->GetPageIndex(&sheet->m_commandPage1);
    ASSERT_GE(index, 0);
    EXPECT_EQ(w->Tabs()->tabText(index), "命令参数1");
    w->Tabs()->setCurrentIndex(index);
    QWidget* page = w->Tabs()->widget(index);

    auto* label = Control<QLabel>(page, P1::IDC_PAGE_LABEL);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "1/3ﾍﾟｰｼﾞ");
    auto* next = Control<QPushButton>(page, P1::IDC_NEXT);
    ASSERT_NE(next, nullptr);
    next->click();
    EXPECT_EQ(label->text(), "2/3ﾍﾟｰｼﾞ");
    next->click();
    EXPECT_EQ(label->text(), "3/3ﾍﾟｰｼﾞ");
    EXPECT_EQ(Control<QLabel>(page, P1::kNameIds[4])->text(), "P24");
    auto* edit = Control<QLineEdit>(page, P1::kValueIds[4]);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(page, P1::kValueIds[5])->isEnabled());
    ClearAndType(edit, "42");

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(jm->GetPropertySheet(), nullptr);
    EXPECT_EQ(jm->m_strParam1Value[24], "42");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reloading the job files while the sheet is shown adds the command-parameter tab when the file
// defines a parameter and takes it away when the file no longer does.
TEST(QtCommandPage, AReloadedJobFileAddsAndRemovesTheTabOfTheShownSheet) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetPathName(scratch.file("model.emu").c_str());  // the job file lies beside the model
    auto* jm = new CGLJobManager;
    doc.AddElement(jm, TRUE);
    jm->SetDeviceNameEx("GENERAL_TM_00001", FALSE);
    auto writeJob = [&scratch](const char* text) {
        std::ofstream f(scratch.file("Job1.dat"), std::ios::binary);
        f << text;
    };
    writeJob("WAIT,1\r\n");
    ASSERT_EQ(jm->EditProperties(), 1);
    CGeneralDialog* sheet = jm->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    const int tabs = w->Tabs()->count();
    ASSERT_EQ(tabs, sheet->GetPageCount());
    // "重新加载命令" on the manager.
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    doc.SelectElement(jm);
    auto reload = [&] { ASSERT_TRUE(commands.Execute(33753)); };

    writeJob("DEFINE_PARAMETER_PROPERTY1,@Speed,Speed,2\r\nWAIT,1\r\n");
    reload();
    ASSERT_EQ(w->Tabs()->count(), tabs + 1);
    EXPECT_EQ(w->Tabs()->tabText(tabs), "命令参数1");
    w->Tabs()->setCurrentIndex(tabs);
    QApplication::processEvents();
    EXPECT_EQ(sheet->GetActivePage(), &sheet->m_commandPage1);
    auto* name = Control<QLabel>(w->Tabs()->widget(tabs), CCommandParaProperty1Page::kNameIds[0]);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "@Speed");

    writeJob("WAIT,1\r\n");
    reload();
    EXPECT_EQ(w->Tabs()->count(), tabs);
    EXPECT_EQ(w->Tabs()->currentIndex(), sheet->GetActiveIndex());
    w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(jm->GetPropertySheet(), nullptr);
}
