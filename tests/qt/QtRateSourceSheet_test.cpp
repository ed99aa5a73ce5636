// The sheets of the carton source and the file-driven part source in the desktop program: the
// frequency row (and the carton count) shown, typed and applied.
#include <gtest/gtest.h>

#include <QApplication>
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
#include "devices/loads/sources/GLCartonSource.h"
#include "devices/loads/sources/GLFromFilePartSource.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage2.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Each test adds a source to a document, opens its property sheet in a real Qt window, types into
// the edits, clicks Apply and reads the result back from the source. The UI host is put in scope
// before the sheet is opened, because the window is looked up in that host afterwards. Frequency
// and interval are two views of one setting: in both tests the interval comes out as 60 divided by
// the frequency.
TEST(QtRateSourceSheet, TheCartonSourceSheetTakesTheFrequencyAndTheCount) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* source = new CGLCartonSource(0, 0, 0, "CARTONSOURCE_00001", 1, 0, &doc);
    doc.AddElement(source, TRUE);

    ASSERT_EQ(source->EditProperties(), 1);
    QtSheetWindow* w = host.WindowOf(*source->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Part Source");
    auto* label = FindOnTabs<QLabel>(w, CGeneralDialogPage1::IDC_SPEED1_LABEL);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "部件生成周期");
    auto* frequency = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED1);
    ASSERT_NE(frequency, nullptr);
    EXPECT_TRUE(frequency->isEnabled());
    EXPECT_EQ(frequency->text(), "60");
    ClearAndType(frequency, "30");

    // The label and the edit of one row share an index, so index 4 in both id tables means the
    // count row.
    auto* countLabel = FindOnTabs<QLabel>(w, CGeneralDialogPage2::kLabelIds[4]);
    ASSERT_NE(countLabel, nullptr);
    EXPECT_EQ(countLabel->text(), "Count");
    auto* count = FindOnTabs<QLineEdit>(w, CGeneralDialogPage2::kEditIds[4]);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "3");
    ClearAndType(count, "5");
    // One click has to carry both edits, although they were typed on different property pages.
    w->ApplyButton()->click();
    EXPECT_EQ(source->GetFrequency(), 30);
    // 60 / 30 gives 2, so the typed frequency must also have moved the interval.
    EXPECT_EQ(source->GetInterval(), 2.0f);
    EXPECT_EQ(source->GetRemainingCount(), 5);
    source->DestroyProperties();
    // Qt keeps deferred deletions until an event loop delivers them. No loop runs here, so they
    // are delivered by hand while the host still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(QtRateSourceSheet, TheFileDrivenSourceSheetTakesTheFrequency) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* source = new CGLFromFilePartSource(0, 0, 0, "FROM_FILE_PART_SOURCE_00001", 1, 0, &doc);
    doc.AddElement(source, TRUE);

    ASSERT_EQ(source->EditProperties(), 1);
    QtSheetWindow* w = host.WindowOf(*source->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "From File Part Source");
    auto* frequency = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED1);
    ASSERT_NE(frequency, nullptr);
    EXPECT_EQ(frequency->text(), "60");
    ClearAndType(frequency, "15");
    w->ApplyButton()->click();
    EXPECT_EQ(source->GetFrequency(), 15.0f);
    // 60 / 15 gives 4, the same relation as for the carton source.
    EXPECT_EQ(source->GetInterval(), 4.0f);
    source->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
