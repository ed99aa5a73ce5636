// The cargo cart source's sheet in the desktop program: the interval shown in seconds as stored
// whatever the time unit, the start time in the unit, and the typed values and the load-limit
// check taken back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLCargoCartSource.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtCargoCartSourceSheet, TheIntervalIsShownAsStoredAndTheTypedValuesAreTaken) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 1, 0);  // millimetres and minutes
    auto* source = new CGLCargoCartSource;
    doc.AddElement(source, TRUE);
    source->SetInterval(2.5f);
    source->SetLimit(1);
    source->SetForm(0);

    ASSERT_EQ(source->EditProperties(), 1);
    EXPECT_EQ(source->GetForm(), 3);
    QtSheetWindow* w = host.WindowOf(*source->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    auto* label = FindOnTabs<QLabel>(w, CGeneralDialogPage1::IDC_SPEED1_LABEL);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "时间间隔");
    auto* interval = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED1);
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->text(), "2.5");
    ClearAndType(interval, "4");
    auto* limit = FindOnTabs<QCheckBox>(w, CGeneralDialogPage1::IDC_LIMIT);
    ASSERT_NE(limit, nullptr);
    EXPECT_TRUE(limit->isChecked());
    limit->click();
    w->ApplyButton()->click();
    EXPECT_EQ(source->GetInterval(), 4.0f);
    EXPECT_EQ(source->GetLimit(), 0);
    EXPECT_EQ(source->GetForm(), 3);
    source->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
