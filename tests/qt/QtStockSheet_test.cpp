// The stock's sheet in the desktop program: its rows carry the stock's texts, and a negative street
// access limit typed by the user is refused with its message and stored as 0; its pattern tab
// switches virtual-stock management.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "QtMessageBoxes.h"
#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage4.h"
#include "propsheet/PatternSelectPage1.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Opens a stock's sheet and works through three of its pages in one sitting: captions on the
// dimension page, a refused number on the parameter page and a switch on the pattern page. Each
// change goes through Apply, which keeps the window open, so the same widget pointers serve both
// before and after it. Values are checked in the stock as well as on the screen, since a refused
// entry has to change both.
TEST(QtStockSheet, ANegativeStreetLimitIsRefusedWithItsMessage) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    // A limit other than 0 lets the test tell the value shown at opening, 4, from the 0 stored
    // after the refusal.
    stock->SetStreetAccessLimit(4);

    ASSERT_EQ(stock->EditProperties(), 1);
    CGeneralDialog* sheet = stock->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    const CPropertyPage* dims = &sheet->m_dimensionPage;
    const CPropertyPage* params = &sheet->m_parameterPage;
    EXPECT_EQ(w->windowTitle(), "stock parameters");
    auto* width = OnPage<QLabel>(w, sheet, dims, CGeneralDialogPage2::kLabelIds[1]);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->text(), "仓库的宽度");
    auto* diameter = OnPage<QLabel>(w, sheet, dims, CGeneralDialogPage2::kLabelIds[7]);
    ASSERT_NE(diameter, nullptr);
    EXPECT_EQ(diameter->text(), "柱子的直径");
    auto* label = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kParamLabelIds[11]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "通路群访问限制");
    auto* limit = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[11]);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->text(), "4");
    // The text goes in as key events, not through setText, so the line edit treats it as user
    // input and a validator, if set, would see each character.
    ClearAndType(limit, "-3");

    QString shown;
    // The answer has to be arranged before Apply: the message box is modal and would otherwise
    // hold up the click.
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    w->ApplyButton()->click();
    EXPECT_EQ(shown, "使用通路群限制的值是0以上的整数。\n设为0。");
    EXPECT_EQ(stock->GetStreetAccessLimit(), 0);
    EXPECT_EQ(limit->text(), "0");  // the sheet shows what was stored

    // The pattern tab: virtual-stock management switched on by its "有" choice.
    const CPropertyPage* pattern = &sheet->m_patternSelectPage;
    // The page's index in the sheet is also its index in the tab widget, which lets the caption be
    // read from the tab below.
    const int tab = sheet->GetPageIndex(pattern);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(w->Tabs()->tabText(tab), "选择样式");
    // A row's radio ids run on from its first one, so the first id plus 1 is the second choice of
    // row 0.
    auto* have = OnPage<QRadioButton>(w, sheet, pattern, CPatternSelectPage1::kFirstRadioIds[0] + 1);
    ASSERT_NE(have, nullptr);
    EXPECT_EQ(have->text(), "有");
    EXPECT_TRUE(have->isEnabled());
    // Row 2 is not offered by a stock: its radio exists on the page but is disabled.
    auto* unused = OnPage<QRadioButton>(w, sheet, pattern, CPatternSelectPage1::kFirstRadioIds[2]);
    ASSERT_NE(unused, nullptr);
    EXPECT_FALSE(unused->isEnabled());
    have->click();
    // The limit row now holds 0, which is accepted, so no message box answer is arranged for this
    // second Apply.
    w->ApplyButton()->click();
    EXPECT_TRUE(stock->IsVirtualStock());
    stock->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
