// The pallet-of-loose-goods source's sheet in the desktop program: the interval row in the time
// unit, and OK while a pallet waits drops it, so the next pallet is made with the typed interval.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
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
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

// A next device with room that refuses every pallet, so the pallet stays pending.
class Refuser : public CGLElement {
public:
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 100.0f; }
    BOOL AcceptLoad(CGLElement*) override { return 0; }
};

} // namespace

TEST(QtPalletOfBaraSourceSheet, OkWithAPalletWaitingDropsItAndTakesTheTypedInterval) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 1, 0);  // millimetres and minutes
    auto* source = new CGLPalletOfBaraSource;
    doc.AddElement(source, TRUE);
    auto* next = new Refuser;
    doc.AddElement(next, TRUE);
    source->SetNextDevice(next);
    source->SetPartInterval(90.0f);
    source->UpdateStep(100.0f, FALSE, nullptr);
    ASSERT_NE(source->GetPendingLoad(), nullptr);

    ASSERT_EQ(source->EditProperties(), 1);
    QtSheetWindow* w = host.WindowOf(*source->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Pallet Of Bara Source");
    auto* label = FindOnTabs<QLabel>(w, CGeneralDialogPage1::IDC_SPEED1_LABEL);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "时间间隔");
    auto* interval = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED1);
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->text(), "1.5");
    ClearAndType(interval, "2");

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(source->GetPropertySheet(), nullptr);
    EXPECT_EQ(source->GetPendingLoad(), nullptr);
    EXPECT_FLOAT_EQ(source->GetPartInterval(), 120.0f);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
