// The chute controller's sheet "Sorter" in the desktop program: its size rows, applied unchanged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLShooter.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage2.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Opens the chute controller's sheet, counts the size rows a user can see, and applies without
// typing anything. The size read back must equal the one the controller started with.
TEST(QtShooterSheet, TheSheetShowsTheSizeRowsAndAppliesThem) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* shooter = new CGLShooter;
    shooter->SetDeviceNameEx("SORTER_00001", FALSE);
    doc.AddElement(shooter, TRUE);

    ASSERT_EQ(shooter->EditProperties(), 1);
    CGeneralDialog* sheet = shooter->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Sorter");
    // The dimension rows show the controller's size; applying keeps it.
    int rows = 0;
    // FindOnTabs makes the tab of the found edit current, which matters because Qt reports widgets
    // on a background tab as not visible. What remains uncounted are rows the page itself hides.
    for (int i = 0; i <= CGeneralDialogPage2::kRows; ++i)
        if (auto* edit = FindOnTabs<QLineEdit>(w, CGeneralDialogPage2::kEditIds[i]); edit && edit->isVisible()) ++rows;
    EXPECT_GE(rows, 3);
    w->ApplyButton()->click();
    // The sizes must survive the trip into the edits and back, up to float rounding.
    EXPECT_FLOAT_EQ(shooter->GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(shooter->GetHeight(), 0.2f);

    shooter->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
