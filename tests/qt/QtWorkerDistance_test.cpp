// The worker distance window in the desktop program: chosen from the environment menu it charts the
// workers' walked distances on silver with their bars, and its scroll bar moves the chart by pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

#include "QtModelWindow.h"
#include "qt/QtDialogWindow.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerDistanceDlg.h"

namespace {

using Dlg = CWorkerDistanceDlg;

int PixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++count;
    return count;
}

TEST(QtWorkerDistance, TheEnvironmentMenuOpensTheChartWhoseScrollBarMovesIt) {
    QtModelWindow model;
    ASSERT_TRUE(model.Open());
    CKorvexDoc& doc = model.Document();
    // Fifteen rows, more than the chart's window holds; the longest walk is the first worker's, in
    // the rows shown first.
    const char* workers[] = {"W1", "W2", "W3"};
    const char* managers[] = {"JM1", "JM2", "JM3", "JM4", "JM5"};
    for (int n = 0; n < 3; ++n) {
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, workers[n], n + 1, &doc);
        doc.AddElement(worker, TRUE);
        for (int m = 0; m < 5; ++m) worker->GetGotoAction().AddDistance(managers[m], (n == 0 ? 100.0 : 10.0) + m);
    }

    QtMainWindow& window = *model.frameHost.MainWindow();
    window.UpdateCommands();
    QAction* action = window.Action(Dlg::ID_WORKER_DISTANCE);
    ASSERT_NE(action, nullptr);
    bool inEnvironmentMenu = false;
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() && top->text() == "环境(&R)") inEnvironmentMenu = top->menu()->actions().contains(action);
    EXPECT_TRUE(inEnvironmentMenu);
    EXPECT_TRUE(action->isEnabled());

    bool seen = false;
    QTimer::singleShot(50, &App(), [&] {
        auto* dialog = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "WorkerDistance");
        auto* dlg = dynamic_cast<Dlg*>(dialog->Panel()->Dialog());
        ASSERT_NE(dlg, nullptr);
        auto* chart = dialog->findChild<QLabel*>(QString("IDC_%1").arg(Dlg::IDC_CHART));
        auto* bar = dialog->findChild<QScrollBar*>(QString("IDC_%1_SCROLL").arg(Dlg::IDC_CHART));
        ASSERT_TRUE(chart && bar);
        const QImage top = chart->grab().toImage();
        // Only whole rows show: the window is no whole number of rows high, and below its last
        // whole row nothing of the chart is drawn.
        const int whole = chart->height() / 30 * 30;
        ASSERT_LT(whole, chart->height());
        int silverBelow = 0;
        for (int y = whole; y < top.height(); ++y)
            for (int x = 0; x < top.width() - bar->width(); ++x)
                silverBelow += (top.pixel(x, y) & 0xffffff) == (qRgb(192, 192, 192) & 0xffffff);
        EXPECT_EQ(silverBelow, 0);
        // Silver ground, the longest bar dark red, the others red.
        EXPECT_GT(PixelsOf(top, qRgb(192, 192, 192)), 1000);
        EXPECT_GT(PixelsOf(top, qRgb(150, 0, 0)), 20);
        EXPECT_GT(PixelsOf(top, qRgb(220, 0, 0)), 20);
        const int range = dlg->m_wndChart.GetScrollRange();
        ASSERT_GT(range, 0);
        EXPECT_EQ(bar->maximum(), range);
        EXPECT_EQ(bar->value(), 0);

        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        const int offset = std::min(60, range * 30);
        EXPECT_EQ(dlg->m_wndChart.GetScrollOffset(), offset);
        EXPECT_EQ(bar->value(), offset / 30);
        const QImage scrolled = chart->grab().toImage();
        EXPECT_NE(scrolled, top);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(dlg->m_wndChart.GetScrollOffset(), offset - 30);
        EXPECT_EQ(bar->value(), offset / 30 - 1);
        seen = true;
        dialog->close();
    });
    action->trigger();
    EXPECT_TRUE(seen);
}

}  // namespace
