// The folding-container source's sheet in the desktop program: the interval in the time unit, the
// batch-operation check and the six forms; OK while a container waits drops it and the source takes
// what was typed and chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage3List.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

// A next device with room that refuses every container, so the container stays pending.
class Refuser : public CGLElement {
public:
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 100.0f; }
    BOOL AcceptLoad(CGLElement*) override { return 0; }
};

} // namespace

TEST(QtOriconSourceSheet, OkTakesTheTypedIntervalTheBatchCheckAndThePickingCartForm) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 1, 0);  // millimetres and minutes
    auto* source = new CGLOriconSource;
    doc.AddElement(source, TRUE);
    auto* next = new Refuser;
    doc.AddElement(next, TRUE);
    source->SetNextDevice(next);
    source->SetPartInterval(90.0f);
    source->UpdateStep(100.0f, FALSE, nullptr);
    ASSERT_NE(source->GetPendingOricon(), nullptr);

    ASSERT_EQ(source->EditProperties(), 1);
    QtSheetWindow* w = host.WindowOf(*source->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Oricon Source Parameters");
    auto* interval = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED1);
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->text(), "1.5");
    ClearAndType(interval, "2");
    auto* batch = FindOnTabs<QCheckBox>(w, CGeneralDialogPage1::IDC_OPTION);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->text(), "分批处理");
    EXPECT_FALSE(batch->isChecked());
    batch->click();

    auto* forms = FindOnTabs<QListWidget>(w, CGeneralDialogPage3List::IDC_FORM1);
    ASSERT_NE(forms, nullptr);
    ASSERT_EQ(forms->count(), 6);
    EXPECT_EQ(forms->item(0)->text(), "周转箱");
    EXPECT_EQ(forms->item(5)->text(), "拣货车");
    EXPECT_EQ(forms->currentRow(), 0);
    forms->setCurrentRow(5);

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(source->GetPropertySheet(), nullptr);
    EXPECT_EQ(source->GetPendingOricon(), nullptr);
    EXPECT_FLOAT_EQ(source->GetPartInterval(), 120.0f);
    EXPECT_EQ(source->GetBatchOperation(), 1);
    EXPECT_EQ(source->GetForm(), CGLOriconSource::FORM_PICKING_CART);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
