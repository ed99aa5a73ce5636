// The decision-point car track's sheet in the desktop program: each form's weight rows, a typed
// weight taken back on apply, and the branch page as a tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <vector>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLDecisionPointCarTrack.h"
#include "devices/vehicles/GLDecisionPointCarTrack3.h"
#include "devices/vehicles/GLLeftDecisionPointCarTrack.h"
#include "devices/vehicles/GLRightDecisionPointCarTrack.h"
#include "fw/ui/UiHost.h"
#include "propsheet/BunkiPropertyPage.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Runs four track forms through one loop in a shared document: each is added, its sheet opened,
// its row labels compared, a weight typed and applied, and the sheet closed before the next form's
// turn. A table pairs each track with the labels expected for it, in row order. A failed ASSERT
// ends the whole test, so later forms then go unchecked.
TEST(QtDecisionPointCarTrackSheet, EachFormShowsItsWeightRowsAndTheBranchPage) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    struct Form {
        CGLDecisionPointCarTrack* track;
        std::vector<QString> rows;
    };
    auto* three = new CGLDecisionPointCarTrack3;
    auto* y = new CGLDecisionPointCarTrack;
    auto* right = new CGLRightDecisionPointCarTrack;
    auto* left = new CGLLeftDecisionPointCarTrack;
    // The second form is the one without a main line row, so the same row index means different
    // weights from form to form.
    const Form forms[] = {{three, {"主线的比率", "右折比率", "左折比率"}},
                          {y, {"右折比率", "左折比率"}},
                          {right, {"主线的比率", "支线比率"}},
                          {left, {"主线的比率", "支线比率"}}};
    int number = 0;
    for (const Form& f : forms) {
        SCOPED_TRACE(f.track->GetForm());
        // The names run from D1 to D4. The temporary byte array lives until the call returns,
        // which keeps the pointer valid for it.
        f.track->SetDeviceNameEx(QString("D%1").arg(++number).toUtf8().constData(), FALSE);
        f.track->SetDocument(&doc);
        doc.AddElement(f.track, TRUE);
        ASSERT_EQ(f.track->EditProperties(), 1);
        CGeneralDialog* sheet = f.track->GetPropertySheet();
        QtSheetWindow* w = host.WindowOf(*sheet);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Decision Point Car Track");
        for (size_t i = 0; i < f.rows.size(); ++i) {
            // Weight rows start at label index 1: three rows use indexes 1 to 3, two rows 1 and 2.
            // Index 0 is not checked.
            QWidget* label = OnPage<QWidget>(w, sheet, &sheet->m_parameterPage, CGeneralDialogPage4::kParamLabelIds[i + 1]);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(TextOf(label), f.rows[i]);
        }
        // Edit index 2 is the second weight row, read back below as ratio 1 because ratios count
        // from 0. That is the right turn for the first form, the left turn for the second and the
        // branch for the last two.
        auto* weight = OnPage<QLineEdit>(w, sheet, &sheet->m_parameterPage, CGeneralDialogPage4::kParamEditIds[2]);
        ASSERT_NE(weight, nullptr);
        ClearAndType(weight, "3");
        bool branchTab = false;
        // The tab is found by its title, so its position may differ between forms.
        for (int i = 0; i < w->Tabs()->count(); ++i) branchTab = branchTab || w->Tabs()->tabText(i) == "分流";
        EXPECT_TRUE(branchTab);
        w->ApplyButton()->click();
        EXPECT_FLOAT_EQ(f.track->GetRatio(1), 3.0f);
        f.track->DestroyProperties();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    doc.OnCloseDocument();
}
