// The device property bar in the desktop program: 33283 docks it, a selected conveyor shows its
// name and paints colour 1 in its swatch, and a length typed in and set reaches the conveyor.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "QtModelWindow.h"
#include "app/DeviceCommDlg.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "qt/QtControlPanel.h"

// Docks the property bar through its command and checks both directions: the selected conveyor's
// values appear in the panel's widgets, and a typed length goes back to the conveyor on apply. The
// conveyor keeps its length in metres while the bar works in the document's unit, so 2.0 is shown
// as 2000.000 and a typed 3000 becomes 3.0.
TEST(QtPropertyBar, TheDockedBarShowsTheSelectedConveyorAndSetsItsLength) {
    QtModelWindow program;
    ASSERT_TRUE(program.Open());
    CKorvexDoc& doc = program.Document();
    doc.SetUnitCodes(0, doc.GetTimeUnitCode(), 0);  // millimetres
    auto* conveyor = new CGLConveyer;
    conveyor->SetDeviceNameEx("CONVEYER_00001", FALSE);
    conveyor->SetLength(2.0f);
    conveyor->SetColor1(1.0f, 0.0f, 0.0f);
    doc.AddElement(conveyor, TRUE);

    CMainFrame& frame = *program.korvex.GetMainFrame();
    ASSERT_TRUE(frame.GetModel().commands.Execute(CMainFrame::ID_PROPERTY_BAR));
    QDockWidget* dock = program.frameHost.DockOf(CMainFrame::ID_PROPERTY_BAR);
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    auto* panel = dynamic_cast<QtControlPanel*>(dock->widget());
    ASSERT_NE(panel, nullptr);

    doc.SelectElement(conveyor);
    // Selecting in the document is followed by an explicit push to the bars, and the events are
    // then processed before the widgets are read.
    program.child->ShowSelectionInBars();
    QApplication::processEvents();
    auto* name = qobject_cast<QLineEdit*>(panel->Widget(CDeviceCommDlg::IDC_NAME));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "CONVEYER_00001");
    QWidget* swatch = panel->Widget(CDeviceCommDlg::IDC_COLOR1);
    ASSERT_NE(swatch, nullptr);
    ASSERT_GT(swatch->width(), 4);
    ASSERT_GT(swatch->height(), 4);
    const QImage image = swatch->grab().toImage();
    // The middle pixel is sampled, away from any border. The colour parts 1, 0, 0 become 255, 0,
    // 0.
    EXPECT_EQ(image.pixelColor(swatch->width() / 2, swatch->height() / 2), QColor(255, 0, 0));

    auto* length = qobject_cast<QLineEdit*>(panel->Widget(CDeviceCommDlg::IDC_LENGTH));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->text(), "2000.000");
    // keyClicks inserts at the cursor, so the old text is cleared first.
    length->setText("");
    QTest::keyClicks(length, "3000");
    // Building the model may already have marked the document, so the flag is cleared to let the
    // last check speak for the apply button alone.
    doc.SetModifiedFlag(FALSE);
    auto* apply = qobject_cast<QPushButton*>(panel->Widget(CDeviceCommDlg::IDC_APPLY));
    ASSERT_NE(apply, nullptr);
    apply->click();
    EXPECT_FLOAT_EQ(conveyor->GetLength(), 3.0f);
    EXPECT_TRUE(doc.IsModified());
}
