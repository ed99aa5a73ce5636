// The turn and curve conveyors' sheets in the desktop program: opened from the conveyor's context
// menu, a section length or the radius typed in and confirmed with OK reshapes the conveyor, the
// curve's derived length cannot be typed into, and Edit > Undo puts back the placement the sheet
// changed with it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>

#include "QtModelWindow.h"
#include "QtSheetTabs.h"
#include "QtTyping.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLRightTurnConveyer.h"
#include "fw/ui/ContextMenuHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage2.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

struct SheetCase {
    const char* what;
    std::function<CGLConveyer*(CKorvexDoc&)> make;
    const char* caption;
    int row;            // the dimension row typed into
    const char* typed;  // in the model's display unit, millimetres
    std::function<void(CGLConveyer*)> check;
};

CGLConveyer* NewTurn(CTurnConveyerBase* c, CKorvexDoc& doc) {
    c->SetWidth(0.6f);
    c->SetLength1(2.0f);
    c->SetLength2(1.0f);
    doc.AddElement(c, TRUE);
    return c;
}

TEST(QtTurnConveyerSheet, TheContextMenusSheetReshapesTheConveyorAndUndoPutsThePlacementBack) {
    const SheetCase cases[] = {
        {"left turn",
         [](CKorvexDoc& doc) { return NewTurn(new CGLLeftTurnConveyer(0, 0, 0, "LEFT_CONVEYER_00001", 1, &doc), doc); },
         "LeftTurn Conveyer Parameters", 1, "2500",
         [](CGLConveyer* c) {
             auto* turn = static_cast<CTurnConveyerBase*>(c);
             EXPECT_FLOAT_EQ(turn->GetLength1(), 2.5f);
             EXPECT_FLOAT_EQ(turn->GetLength(), 3.5f);
             EXPECT_FLOAT_EQ(turn->GetTurnPointPosition(), 2.5f);
         }},
        {"right turn",
         [](CKorvexDoc& doc) { return NewTurn(new CGLRightTurnConveyer(0, 0, 0, "RIGHT_CONVEYER_00001", 1, &doc), doc); },
         "RightTurn Conveyer Parameters", 2, "1500",
         [](CGLConveyer* c) {
             auto* turn = static_cast<CTurnConveyerBase*>(c);
             EXPECT_FLOAT_EQ(turn->GetLength2(), 1.5f);
             EXPECT_FLOAT_EQ(turn->GetLength(), 3.5f);
             EXPECT_FLOAT_EQ(turn->GetTurnPointPosition(), 2.0f);
         }},
        {"left curve",
         [](CKorvexDoc& doc) {
             auto* c = new CGLLeftTurnCurveConveyer;
             c->SetDocument(&doc);
             c->SetDeviceNameEx("CURVE_CONVEYER_00001", FALSE);
             c->SetCurveAngle(60.0f);
             c->SetRadius(2.0f);
             doc.AddElement(c, TRUE);
             return c;
         },
         "Conveyer Parameters", 6, "2400",
         [](CGLConveyer* c) {
             EXPECT_FLOAT_EQ(static_cast<CGLLeftTurnCurveConveyer*>(c)->GetRadius(), 2.4f);
             EXPECT_FLOAT_EQ(c->GetLength(), 2.5132741f);
         }},
    };
    for (const SheetCase& k : cases) {
        SCOPED_TRACE(k.what);
        QtModelWindow w;
        ASSERT_TRUE(w.Open());
        CKorvexDoc& doc = w.Document();
        CGLConveyer* c = k.make(doc);
        doc.SelectElement(c);

        // Right-clicked, the conveyor's pop-up offers the sheet as "属性(&P)".
        CHeadlessContextMenuHost menus;
        ContextMenuHost* previous = SetContextMenuHost(&menus);
        menus.AnswerPopupMenu(CKorvexView::ID_EDIT_PROPERTIES);
        QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, w.gl->rect().center());
        SetContextMenuHost(previous);
        ASSERT_EQ(menus.PopupMenus().size(), 1u);
        const auto& shown = menus.PopupMenus()[0];
        const auto item = std::find(shown.ids.begin(), shown.ids.end(), UINT(CKorvexView::ID_EDIT_PROPERTIES));
        ASSERT_NE(item, shown.ids.end());
        EXPECT_EQ(shown.texts[size_t(item - shown.ids.begin())], "属性(&P)");

        CGeneralDialog* sheet = c->GetPropertySheet();
        ASSERT_NE(sheet, nullptr) << "no sheet opened";
        QtSheetWindow* window = w.ui.WindowOf(*sheet);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), k.caption);

        // Edit ids repeat from page to page: the row is looked up on the dimension tab.
        const CPropertyPage* dimensions = &sheet->m_dimensionPage;
        auto* dimension = OnPage<QLineEdit>(window, sheet, dimensions, CGeneralDialogPage2::kEditIds[k.row]);
        ASSERT_NE(dimension, nullptr);
        EXPECT_TRUE(dimension->isEnabled());
        if (k.row == 6) {
            // The curve's length follows from the radius and the angle: shown, not typed.
            auto* length = OnPage<QLineEdit>(window, sheet, dimensions, CGeneralDialogPage2::kEditIds[1]);
            ASSERT_NE(length, nullptr);
            EXPECT_FALSE(length->isEnabled());
        }
        ClearAndType(dimension, k.typed);
        auto* x = OnPage<QLineEdit>(window, sheet, &sheet->m_generalPage, CGeneralDialogPage1::IDC_POS_X);
        ASSERT_NE(x, nullptr);
        ClearAndType(x, "5000");
        window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QApplication::processEvents();
        EXPECT_EQ(c->GetPropertySheet(), nullptr);
        k.check(c);
        EXPECT_FLOAT_EQ(c->GetX(), 5.0f);

        // Edit > Undo: the conveyor stands where it stood before the sheet moved it.
        QAction* undo = w.frameHost.MainWindow()->Action(CKorvexView::ID_EDIT_UNDO);
        ASSERT_NE(undo, nullptr);
        w.frameHost.MainWindow()->UpdateCommands();
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
        EXPECT_FLOAT_EQ(c->GetX(), 0.0f);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
