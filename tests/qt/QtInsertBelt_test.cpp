// The insert belt in the desktop program: a right click on a straight conveyor opens its pop-up,
// which offers "插放传送带" right after "通过传送带相连(&L)"; choosing it puts one insert belt on
// that conveyor, and the item does nothing more on a conveyor that already holds one.
#include <gtest/gtest.h>

#include <QApplication>
// Mouse input goes to the window as the window system would deliver it, whatever other window
// happens to lie under the X pointer.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <cmath>
#include <vector>

#include "QtModelWindow.h"
#include "QtPopupChooser.h"
#include "devices/conveyors/merges/GLInsertBelt.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/ui/ContextMenuHost.h"
#include "qt/QtContextMenuHost.h"
#include "view/KorvexView.h"

namespace {

int BeltsOf(CKorvexDoc& doc, CGLConveyer* conveyor) {
    int n = 0;
    for (CObject* o : doc.GetModelList())
        if (auto* belt = DynamicDownCast<CGLInsertBelt>(o)) n += belt->GetParent() == conveyor ? 1 : 0;
    return n;
}

}  // namespace

TEST(QtInsertBeltTest, TheStraightConveyorsPopupPutsOneInsertBeltOnIt) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    QtContextMenuHost menus;
    menus.SetOwner(w.frameHost.MainWindow());
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CKorvexDoc& doc = w.Document();
    CKorvexView* view = w.child->GetActiveView();
    view->m_fElevation = 90.0f;
    view->m_fAzimuth = 0.0f;
    view->m_fDistance = 12.0f;
    auto* conveyor = new CGLConveyer(0.0f, 0.0f, 0.0f, "STRAIGHT_CONVEYER_00001", 1, &doc);
    conveyor->SetLength(3.0f);
    doc.AddElement(conveyor, TRUE);

    // Each pop-up that comes up is answered with the insert-belt item; the rows shown are kept.
    QtPopupChooser chooser("插放传送带");
    std::vector<QStringList>& shown = chooser.shown;

    w.gl->repaint();
    QCoreApplication::processEvents();
    double wx = 0, wy = 0;
    ASSERT_TRUE(view->ProjectWorldPoint(conveyor->GetX(), conveyor->GetHeight(), conveyor->GetZ(), wx, wy));
    const QPoint p(int(std::lround(wx)), int(std::lround(wy)));
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        shown.clear();
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, p);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty() && !QApplication::activePopupWidget(); }, 20000));
        ASSERT_EQ(shown.size(), 1u);
        const QStringList& rows = shown[0];
        const auto at = rows.indexOf(QString::fromUtf8("插放传送带"));
        ASSERT_GT(at, 0) << rows.join(" | ").toStdString();
        EXPECT_EQ(rows[at - 1], QString::fromUtf8("通过传送带相连(&L)"));
        QApplication::processEvents();
        EXPECT_EQ(BeltsOf(doc, conveyor), 1);
    }
    ASSERT_EQ(conveyor->GetChildList2()->GetCount(), 1);
    EXPECT_NE(DynamicDownCast<CGLInsertBelt>(static_cast<CObject*>(conveyor->GetChildList2()->GetHead())), nullptr);
    chooser.Stop();
    SetContextMenuHost(previous);
}
