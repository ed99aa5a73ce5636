// The picking pattern registration dialog in the desktop program, opened from the catalogue's
// pop-up: the rows show the patterns, a typed ID reaches the catalogue on OK, and "类型定义" opens
// the definition sheet with both pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "QtTestApp.h"
#include "QtTyping.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/UiHost.h"
#include "logic/picking/GLPickingPatternCatalogue.h"
#include "logic/picking/PickingPatternInfo.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

// Finds an open window by its exact title. Qt lists hidden top-level widgets too, so the
// visibility test keeps out a window that exists but is not on screen; with no match the caller
// gets null.
QWidget* VisibleWindow(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == title) return top;
    return nullptr;
}

TEST(QtPickingPatternRegistration, ThePopUpOpensTheDialogAndATypedIdReachesTheCatalogue) {
    App();
    QtUiHost host;
    ScopedUiHost scope(host);
    CKorvexDoc doc;
    auto* catalogue = new CGLPickingPatternCatalogue;
    doc.AddElement(catalogue, TRUE);
    catalogue->SetDeviceNameEx("CAT", FALSE);
    for (const char* id : {"01", "02"}) {
        auto* p = new CPickingPatternInfo;
        p->m_strPatternID = id;
        catalogue->AddPattern(p);
    }
    doc.SelectElement(catalogue);
    CCommandTable frame;
    doc.AddDocumentCommands(frame);
    // The command table and the menu host are locals installed globally, so the previous ones are
    // kept and put back before the test ends.
    const CCommandTable* previousTable = GetFrameCommandTable();
    SetFrameCommandTable(&frame);
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previousMenus = SetContextMenuHost(&menus);
    // The answer is set before the pop-up is asked for, since no user is there to choose.
    menus.AnswerPopupMenu(CGLPickingPatternCatalogue::ID_EDIT_PATTERNS);

    bool shown = false, sheetShown = false;
    // Armed before GetContextMenu, because the checks after that call expect the dialog to have
    // come and gone within it. A failed ASSERT leaves only the lambda, so the flags, set after the
    // asserts, tell whether it got through.
    QTimer::singleShot(50, &App(), [&] {
        QWidget* window = VisibleWindow("登录拣选类型");
        ASSERT_NE(window, nullptr);
        auto* id1 = window->findChild<QLineEdit*>("IDC_1918");
        auto* id3 = window->findChild<QLineEdit*>("IDC_1922");
        ASSERT_NE(id1, nullptr);
        ASSERT_NE(id3, nullptr);
        EXPECT_EQ(id1->text(), "01");
        EXPECT_TRUE(id1->isEnabled());
        // Two patterns fill two rows, so the third ID field has nothing to edit.
        EXPECT_FALSE(id3->isEnabled());
        auto* label = window->findChild<QLabel*>("IDC_1523");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "1/1");
        shown = true;
        ClearAndType(id1, "05");
        // Armed before the click that opens the sheet, so it can fire while the sheet is up even
        // if the click has not returned.
        QTimer::singleShot(50, &App(), [&] {
            // The cast gives null both for a missing window and for one of another type, so one
            // check covers both.
            auto* sheet = dynamic_cast<QtSheetWindow*>(VisibleWindow("02 パターン定義"));
            ASSERT_NE(sheet, nullptr);
            ASSERT_EQ(sheet->Tabs()->count(), 2);
            EXPECT_EQ(sheet->Tabs()->tabText(0), "基本定义");
            EXPECT_EQ(sheet->Tabs()->tabText(1), "Section 的定义");
            sheetShown = true;
            sheet->reject();
        });
        window->findChild<QPushButton*>("IDC_1152")->click();  // "类型定义" of row 2
        // The button's name is built from the command number: IDOK is 1, giving "IDC_1".
        window->findChild<QPushButton*>(QString("IDC_%1").arg(IDOK))->click();
    });
    catalogue->GetContextMenu(nullptr, 0, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(sheetShown);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].ids.front(), 33704u);
    // The head is the pattern added first: "01" has become "05".
    EXPECT_EQ(static_cast<CPickingPatternInfo*>(catalogue->GetPatterns().GetHead())->m_strPatternID, "05");
    SetContextMenuHost(previousMenus);
    SetFrameCommandTable(previousTable);
    doc.OnCloseDocument();
}

}  // namespace
