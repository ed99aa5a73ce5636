// The stock input/output point's sheet in the desktop program: its type row offers the three
// types, and choosing one and pressing Apply sets the point's type.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "devices/storage/stocks/GLStockIOpoint.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Opens the point's property sheet through a Qt host, reads the sheet's widgets back by control
// id, then clicks a choice and Apply and asks the point itself which type it now holds. The scope
// object installs the host for the length of the test, so it has to stand before EditProperties
// opens the sheet. The point works here without a document.
TEST(QtStockIOPointSheet, TheTypeRowOffersTheThreeTypesAndApplySetsTheChosenOne) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CGLStockIOpoint point;

    ASSERT_EQ(point.EditProperties(), 1);
    CGeneralDialog* sheet = point.GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Stock IO Point");
    const CPropertyPage* params = &sheet->m_parameterPage;
    const char* texts[] = {"进出口", "入口", "出口"};
    // The id arrays are used from index 1 and the texts from 0: i = 3 pairs kRadioIds[3] with
    // texts[2]. A new point starts with choice 1 checked.
    for (int i = 1; i <= 3; ++i) {
        auto* label = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kChoiceLabelIds[i]);
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->text(), QString::fromUtf8(texts[i - 1])) << i;
        auto* radio = OnPage<QRadioButton>(w, sheet, params, CGeneralDialogPage4::kRadioIds[i]);
        ASSERT_NE(radio, nullptr) << i;
        EXPECT_TRUE(radio->isEnabled()) << i;
        EXPECT_EQ(radio->isChecked(), i == 1) << i;
    }
    OnPage<QRadioButton>(w, sheet, params, CGeneralDialogPage4::kRadioIds[3])->click();
    w->ApplyButton()->click();
    // The stored type is the choice's index less one: radio 3 gives 2, and radio 2 below gives 1.
    EXPECT_EQ(point.GetIOPointType(), 2);
    OnPage<QRadioButton>(w, sheet, params, CGeneralDialogPage4::kRadioIds[2])->click();
    w->ApplyButton()->click();
    EXPECT_EQ(point.GetIOPointType(), 1);
    point.DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
