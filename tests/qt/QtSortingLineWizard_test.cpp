// The sorting-line command in the desktop program: chosen from the Device menu's conveyor pop-up it
// opens the wizard "多个传送带" whose preview follows the branch type and segment count and whose
// branch fields move beside the matching arrows; OK leaves the next click in the view the line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include "QtModelWindow.h"
#include "devices/conveyors/sorters/CombinationConveyorWizard.h"
#include "devices/conveyors/sorters/SortingLineCommand.h"
#include "qt/QtDialogWindow.h"

namespace {

using W = CombinationConveyorWizard;

template <class T>
T* Find(QWidget* window, UINT id) {
    return window->findChild<T*>(QString("IDC_%1").arg(id));
}

// Pixels of the branch lines' green in the rows [top, bottom) of the widget.
int GreenPixels(QWidget* widget, int top, int bottom) {
    const QImage image = widget->grab().toImage();
    int green = 0;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qGreen(c) > 100 && qRed(c) < 60 && qBlue(c) < 60) ++green;
        }
    return green;
}

TEST(QtSortingLineWizard, TheConveyorMenuOpensTheWizardAndItsLineFollowsTheNextClick) {
    QtModelWindow model;
    ASSERT_TRUE(model.Open());
    QtMainWindow& window = *model.frameHost.MainWindow();
    window.UpdateCommands();
    QAction* command = window.Action(ID_MAKE_SORTING_CONVEYORS);
    ASSERT_NE(command, nullptr);
    QMenu* conveyors = nullptr;
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() && top->text() == "设备(&D)")
            for (QAction* sub : top->menu()->actions())
                if (sub->menu() && sub->text() == "传送带(&C)") conveyors = sub->menu();
    ASSERT_NE(conveyors, nullptr);
    EXPECT_TRUE(conveyors->actions().contains(command));
    EXPECT_TRUE(command->isEnabled());

    bool seen = false;
    QTimer::singleShot(50, &App(), [&] {
        auto* dialog = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "多个传送带");
        auto* preview = Find<QLabel>(dialog, W::IDC_PREVIEW);
        ASSERT_NE(preview, nullptr);
        // Both sides: branch lines above and below the main line.
        EXPECT_GT(GreenPixels(preview, 0, 138), 0);
        EXPECT_GT(GreenPixels(preview, 163, 300), 0);
        // Left side, one segment (picture 377): branch lines above the line only.
        Find<QRadioButton>(dialog, W::IDC_LEFT_SIDE)->click();
        Find<QRadioButton>(dialog, W::IDC_ONE_SEGMENT)->click();
        EXPECT_EQ(W::PreviewBitmap(2, 1), 377u);
        EXPECT_GT(GreenPixels(preview, 0, 138), 0);
        EXPECT_EQ(GreenPixels(preview, 163, 300), 0);
        EXPECT_FALSE(Find<QWidget>(dialog, W::IDC_SECOND_SEGMENT_LENGTH)->isVisible());
        // Right side: the branch-length label moves below the line.
        Find<QRadioButton>(dialog, W::IDC_RIGHT_SIDE)->click();
        EXPECT_NEAR(Find<QWidget>(dialog, W::IDC_BRANCH_LENGTH_LABEL)->y(), 174, 1);
        EXPECT_EQ(GreenPixels(preview, 0, 138), 0);
        seen = true;
        Find<QPushButton>(dialog, IDOK)->click();
    });
    command->trigger();
    ASSERT_TRUE(seen);

    CKorvexDoc& doc = model.Document();
    ASSERT_TRUE(doc.IsPlacementPending());
    const QPoint p(model.gl->width() / 2, model.gl->height() / 2);
    QTest::mouseMove(model.gl, p);
    QTest::mouseClick(model.gl, Qt::LeftButton, Qt::NoModifier, p);
    // Infeed, point, right segment, interval, point, right segment, outfeed.
    EXPECT_EQ(doc.GetModelList().GetCount(), 7);
    EXPECT_FALSE(doc.IsPlacementPending());
}

}  // namespace
