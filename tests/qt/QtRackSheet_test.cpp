// The rack's sheet in the desktop program: a bay count typed by the user rebuilds the rack with
// consistent spans, a span count of 0 divides nothing, and a negative aisle limit is refused with
// its message and stored as 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "QtMessageBoxes.h"
#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/racks/GLRack.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtRackSheet, TypedCountsKeepTheSpansConsistentAndANegativeAisleLimitIsRefused) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("RACK_00001", FALSE);
    doc.AddElement(rack, TRUE);
    rack->SetBayCount(10);
    rack->ApplyProperties();

    ASSERT_EQ(rack->EditProperties(), 1);
    CGeneralDialog* sheet = rack->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Rack parameters");
    const CPropertyPage* params = &sheet->m_parameterPage;
    auto* label = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kParamLabelIds[4]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "列数");
    auto* spans = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[1]);
    auto* bays = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[4]);
    auto* limit = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[10]);
    ASSERT_TRUE(spans && bays && limit);
    EXPECT_EQ(bays->text(), "10");

    // Fewer bays: two spans of four and no cells left over.
    ClearAndType(bays, "6");
    w->ApplyButton()->click();
    EXPECT_EQ(rack->GetBayCount(), 6);
    EXPECT_EQ(rack->GetSpanCount(), 2);
    EXPECT_EQ(rack->GetLampTableSize(), 18);

    // A span count of 0 is taken as one span of every bay.
    ClearAndType(spans, "0");
    w->ApplyButton()->click();
    EXPECT_EQ(rack->GetSpanCount(), 1);
    EXPECT_EQ(rack->GetSpanCellCount(), 6);

    ClearAndType(limit, "-2");
    QString shown;
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    w->ApplyButton()->click();
    EXPECT_EQ(shown, "使用通路群限制的值是0以上的整数。\n设为0。");
    EXPECT_EQ(rack->GetStreetAccessLimit(), 0);
    EXPECT_EQ(limit->text(), "0");
    rack->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
