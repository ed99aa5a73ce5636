// A model window's notification box in the desktop program: its OK button closes its window
// through the view that keeps it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "QtModelWindow.h"
#include "fw/ui/Dialog.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

TEST(QtViewNotifyBox, OkClosesTheBoxWindowThroughItsView) {
    QtModelWindow m;
    ASSERT_TRUE(m.Open());
    CDialog* box = m.windows->GetViews().at(0)->GetModelessDialog();
    ASSERT_NE(box, nullptr);
    box->AddControl(IDOK, ControlKind::Button, "OK");
    ASSERT_TRUE(box->Create());
    QtDialogWindow* window = m.ui.WindowOf(*box);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto* ok = window->findChild<QPushButton*>(QString("IDC_%1").arg(IDOK));
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_TRUE(box->IsOpen());  // the view hears of it from the event loop
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(m.ui.WindowOf(*box), nullptr);
}

}  // namespace
