// The worker's sheet in the desktop program: its form list shows the fifteen forms in table order,
// and choosing the three-way forklift makes it the worker's form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage3List.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"
#include "worker/GLInstructionListMan.h"

// Drives the worker's property sheet through its real window: the host maps the sheet to that
// window, a row is picked in the form list, OK is clicked, and the result is read back from the
// worker.
TEST(QtWorkerFormSheet, TheFormListShowsTheFifteenFormsAndOkAppliesTheThreeWayForklift) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* worker = new CGLInstructionListMan(0, 0, 0, "W1", 1, &doc);
    doc.AddElement(worker, TRUE);
    worker->SetForm(101);

    // The call returns with the sheet still open, so the test can work its controls directly.
    ASSERT_EQ(worker->EditProperties(), 1);
    QtSheetWindow* w = host.WindowOf(*worker->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    auto* forms = FindOnTabs<QListWidget>(w, CGeneralDialogPage3List::IDC_FORM1);
    ASSERT_NE(forms, nullptr);
    ASSERT_EQ(forms->count(), 15);
    // The eleventh text ends in a space; the comparison is exact, so the space must stay.
    const char* texts[15] = {"简易", "叉车", "厂内叉车", "高位叉车", "拣货叉车", "手动叉车", "托盘卡车", "三向叉车",
                             "无人叉车", "AGV", "(Hexlan)厂内叉车 ", "(Hexlan)高位叉车", "(Hexlan)拣货叉车(前面)",
                             "(Hexlan)拣货叉车(后面)", "(Hexlan)叉车"};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(forms->item(i)->text(), QString::fromUtf8(texts[i])) << i;
    // Form numbers are not always row numbers: 101 sits in row 11, while row 7 gives form 7 below.
    EXPECT_EQ(forms->currentRow(), 11);  // form 101
    forms->setCurrentRow(7);

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(worker->GetPropertySheet(), nullptr);
    EXPECT_EQ(worker->GetForm(), 7);
    // Deletions queued with deleteLater wait for an event loop; this carries them out while host
    // and doc still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
