// The two-arm crane's sheet in the desktop program: its own rows on their tabs, no rack-side
// checks and no logic tab, and double rack mode ticked with a typed bank count giving four banks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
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
#include "devices/cranes/GLMultiCrane.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage3List.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtMultiCraneSheet, TheTwoArmRowsShowAndDoubleRackModeGivesFourBanks) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
    auto* crane = new CGLMultiCrane;
    crane->SetDeviceNameEx("MULTI_CRANE_00001", FALSE);
    doc.AddElement(crane, TRUE);

    ASSERT_EQ(crane->EditProperties(), 1);
    CGeneralDialog* sheet = crane->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "MultiCrane Parameters");
    for (int i = 0; i < w->Tabs()->count(); ++i) EXPECT_NE(w->Tabs()->tabText(i), QString::fromUtf8("入出库逻辑")) << i;

    using P3 = CGeneralDialogPage3List;
    using P4 = CGeneralDialogPage4;
    const CPropertyPage* general = &sheet->m_generalPage;
    const CPropertyPage* forms = &sheet->m_colorFormPage;
    const CPropertyPage* params = &sheet->m_parameterPage;
    const struct {
        const CPropertyPage* page;
        UINT id;
        const char* text;
    } shown[] = {
        {general, CGeneralDialogPage1::IDC_OPTION, "出库优先"},
        {forms, P3::kFormCheckLabelIds[1], "双货架模式"},
        {params, P4::kCheckLabelIds[1], "整合 Circle Time Out"},
        {params, P4::kGroupBoxIds[2], "再分配位置"},
        {params, P4::kGroupBoxIds[3], "自动入库逻辑"},
        {params, P4::kChoiceLabelIds[7], "列→层→排的顺序"},
        {params, P4::kChoiceLabelIds[8], "排→列→层的顺序"},
        {params, P4::kChoiceLabelIds[9], "层→列→排的顺序"},
        {params, P4::kChoiceLabelIds[10], "排→层→列的顺序"},
        {params, P4::kChoiceLabelIds[11], "随机"},
    };
    for (const auto& s : shown) {
        auto* widget = OnPage<QWidget>(w, sheet, s.page, s.id);
        ASSERT_NE(widget, nullptr) << s.text;
        EXPECT_EQ(TextOf(widget), QString::fromUtf8(s.text));
        EXPECT_TRUE(widget->isEnabled()) << s.text;
    }
    // The two rack-side checks of the single crane are not offered.
    for (int k : {4, 5}) {
        auto* side = OnPage<QCheckBox>(w, sheet, forms, P3::kFormCheckIds[k]);
        ASSERT_NE(side, nullptr) << k;
        EXPECT_FALSE(side->isEnabled()) << k;
    }

    // Double rack mode ticked: four banks, whatever bank count was typed; the cycle wait becomes the
    // cycle timer's limit.
    auto* doubleRack = OnPage<QCheckBox>(w, sheet, forms, P3::kFormCheckIds[1]);
    ASSERT_NE(doubleRack, nullptr);
    ASSERT_FALSE(doubleRack->isChecked());
    doubleRack->click();
    auto* banks = OnPage<QLineEdit>(w, sheet, params, P4::kParamEditIds[1]);
    ASSERT_NE(banks, nullptr);
    ClearAndType(banks, "7");
    auto* cycle = OnPage<QCheckBox>(w, sheet, params, P4::kCheckBoxIds[1]);
    ASSERT_NE(cycle, nullptr);
    if (!cycle->isChecked()) cycle->click();
    auto* wait = OnPage<QLineEdit>(w, sheet, params, P4::kCheckEditIds[1]);
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isEnabled());  // the time row opens with its check
    ClearAndType(wait, "10");
    w->ApplyButton()->click();
    EXPECT_EQ(crane->GetDoubleRackMode(), 1);
    EXPECT_EQ(crane->GetBankCount(), 4);
    EXPECT_EQ(crane->GetCycleMode(), 1);
    EXPECT_FLOAT_EQ(crane->GetCycleTimer().m_fLimit, 10.0f);
    EXPECT_EQ(crane->GetCellStatus(3, 1, 1), CGLMultiCrane::kCellRelocation);

    crane->DestroyProperties();
    EXPECT_EQ(crane->GetPropertySheet(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
