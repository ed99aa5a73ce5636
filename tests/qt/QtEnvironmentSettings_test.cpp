// The environment settings in the desktop program: the menu command opens the sheet on the
// model's values in its units, the grid preview is painted into its control, and a click on the
// grid swatch picks a colour that OK gives to the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "QtModelWindow.h"
#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "app/MainFrame.h"
#include "core/doc/KorvexDoc.h"
#include "propsheet/FloorPropertyPage1.h"
#include "qt/QtDialogWindow.h"

namespace {

void Later(std::function<void()> fn) { QTimer::singleShot(100, &App(), std::move(fn)); }

QColor PixelOf(QWidget* w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }

TEST(QtEnvironmentSettings, TheSheetShowsTheGridInTheModelsUnitPaintsThePreviewAndPicksAColour) {
    QtModelWindow program;
    ASSERT_TRUE(program.Open());
    CKorvexDoc& doc = program.Document();
    doc.SetUnitCodes(0, doc.GetTimeUnitCode(), 0);  // millimetres

    bool checked = false;
    Later([&] {
        auto* w = dynamic_cast<QtSheetWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        auto* interval = FindOnTabs<QLineEdit>(w, CFloorPropertyPage1::IDC_GRID_INTERVAL);
        ASSERT_NE(interval, nullptr);
        EXPECT_EQ(interval->text(), "1000");
        QApplication::processEvents();
        auto* preview = FindOnTabs<QLabel>(w, CFloorPropertyPage1::IDC_PREVIEW);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(PixelOf(preview, 2, 10), QColor(51, 76, 51));  // a grid line
        EXPECT_EQ(PixelOf(preview, 14, 14), QColor(0, 0, 0));   // the background

        // A click on the grid swatch opens the colour dialog; red is chosen.
        auto* swatch = FindOnTabs<QLabel>(w, CFloorPropertyPage1::IDC_GRID_SWATCH);
        ASSERT_NE(swatch, nullptr);
        bool picked = false;
        Later([&] {
            auto* colors = dynamic_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(colors, nullptr);
            colors->setCurrentColor(QColor(255, 0, 0));
            colors->accept();
            picked = true;
        });
        QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(picked);
        QApplication::processEvents();
        EXPECT_EQ(PixelOf(swatch, 5, 5), QColor(255, 0, 0));
        checked = true;
        w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(program.korvex.GetMainFrame()->GetModel().commands.Execute(CKorvexDoc::ID_ENVIRONMENT_SETTINGS));
    EXPECT_TRUE(checked);
    EXPECT_EQ(doc.GetGridColor()[0], 1.0f);
    EXPECT_EQ(doc.GetGridColor()[1], 0.0f);
    EXPECT_DOUBLE_EQ(doc.GetGridInterval(), 1.0);
}

}  // namespace
