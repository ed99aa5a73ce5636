// The desktop program opens the first-flow example given on its command line, and while the model
// runs the pallets move along the conveyors in the 3D view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdlib>
#include <functional>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "core/doc/KorvexDoc.h"
#include "app/MainFrame.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "QtTestApp.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"

namespace {

// Pixels whose green stands well above red and blue: the pallets' colour (and the source's).
bool IsPalletGreen(QRgb p) { return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40; }

struct GreenDifference {
    int onlyInFirst = 0, onlyInSecond = 0, inBoth = 0;
};

GreenDifference CompareGreen(const QImage& a, const QImage& b) {
    GreenDifference d;
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x) {
            const bool ga = IsPalletGreen(a.pixel(x, y)), gb = IsPalletGreen(b.pixel(x, y));
            if (ga && gb) ++d.inBoth;
            else if (ga) ++d.onlyInFirst;
            else if (gb) ++d.onlyInSecond;
        }
    return d;
}

// Pixels unlike the background (the top-left corner) in the middle third of the frame, between
// the source on the left and the sink on the right.
int CountSceneInMiddle(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 3; x < 2 * image.width() / 3; ++x)
            if (image.pixel(x, y) != background) ++count;
    return count;
}

} // namespace

TEST(FirstFlowView, PalletsMoveAlongTheConveyorsInTheView) {
    App();
    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope(ui);
    QtFrameHost frameHost;
    CKorvexApp korvex;
    ASSERT_TRUE(fw::WriteFileBytes(scratch.file("first-flow.emu"), FirstFlowModelBytes()));
    ASSERT_TRUE(korvex.InitInstance(frameHost, {CString(scratch.file("first-flow.emu").c_str())}));
    ui.SetMainWindow(frameHost.MainWindow());
    ASSERT_EQ(korvex.GetDocuments().size(), 1u);
    ASSERT_EQ(korvex.GetMainFrame()->GetChildren().size(), 1u);
    CChildFrame& child = *korvex.GetMainFrame()->GetChildren()[0];
    QtGLView* gl = frameHost.GLViewOf(child);
    ASSERT_NE(gl, nullptr);
    CKorvexDoc& doc = korvex.GetDocuments()[0]->GetDocument();
    EXPECT_EQ(doc.GetModelList().GetCount(), 5);

    QElapsedTimer shown;
    shown.start();
    while (!gl->HasGLContext() && shown.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(gl->HasGLContext());

    // The run goes on in fixed steps driven here, not by the frame's timer. Starting the run takes
    // the step from the frame's timing bar, so the step of this run is set once it has started.
    doc.OnFixedInterval();
    doc.OnStartStop();
    doc.SetFixedStep(0.1);
    auto run = [&](double seconds) {
        for (int i = 0; i < int(seconds / 0.1 + 0.5); ++i) doc.Tick(0.0);
    };
    auto frame = [&] {
        gl->repaint();
        QCoreApplication::processEvents();
        return gl->grabFramebuffer();
    };
    run(14.0);  // the first pallet is on the first conveyor
    const QImage first = frame();
    run(3.0);   // and a little over two metres further
    const QImage second = frame();
    doc.OnStartStop();
    // KORVEX_KEEP_FRAMES=<folder> keeps the two frames there for a look.
    if (const char* keep = std::getenv("KORVEX_KEEP_FRAMES")) {
        first.save(QString::fromUtf8(keep) + "/first-flow-1.png");
        second.save(QString::fromUtf8(keep) + "/first-flow-2.png");
    }
    // The conveyors stand between the source and the sink, and draw the loads they carry.
    EXPECT_GT(CountSceneInMiddle(first), 0);
    EXPECT_GT(CountSceneInMiddle(second), 0);

    const GreenDifference d = CompareGreen(first, second);
    // The source's stack stays where it is; the pallet leaves pixels and takes new ones.
    EXPECT_GT(d.inBoth, 0);
    EXPECT_GT(d.onlyInFirst, 20);
    EXPECT_GT(d.onlyInSecond, 20);

    korvex.ExitInstance();
    ui.SetMainWindow(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
