// The Qt host's tab bar keeps a disabled tab from becoming current (the first page stays on the
// screen) and sends a tree's mouse to its drag model, under Xvfb with real mouse events.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "QtTestApp.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/DragTreeCtrl.h"
#include "fw/ui/ImageTabCtrl.h"
#include "qt/QtControlPanel.h"

namespace {

// Two small dialogs, one with a tab control and one with a tree, are shown in a real Qt panel and
// driven with mouse events. Each control model is attached to its dialog by control id, and the
// panel makes the matching widget, which the tests fetch by the same id. A click or drag goes in
// at the widget; the tests then compare the model's state with what the widget shows. HostOpen
// comes before any widget is fetched, and HostClosed ends each test while the panel still exists.
enum : UINT { kTab = 100, kPage1 = 201, kPage2 = 202, kPage3 = 203, kTree = 300 };

class TabDialog : public CDialog {
public:
    CImageTabCtrl tabs;
    TabDialog() {
        AddControl(kTab, ControlKind::Tab, "", {4, 4, 204, 150});
        // The three pages share one rectangle, so only the tab control decides which of them is
        // seen.
        for (UINT page : {kPage1, kPage2, kPage3}) AddControl(page, ControlKind::GroupBox, "", {0, 0, 190, 110});
        tabs.Attach(this, kTab);
        tabs.AddTab(kPage1, "One");
        tabs.AddTab(kPage2, "Two");
        tabs.AddTab(kPage3, "Three");
        // Tab indexes count from 0, so this disables "Two".
        tabs.EnableTab(1, false);
    }
};

TEST(QtTabs, AClickOnADisabledTabKeepsTheFirstPageOnScreen) {
    App();
    TabDialog dlg;
    QtControlPanel panel(dlg);
    ASSERT_TRUE(dlg.HostOpen(nullptr, &panel, false));
    const QColor colors[] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200)};
    const UINT pages[] = {kPage1, kPage2, kPage3};
    // Each page gets a plain colour of its own, so a single pixel is enough to tell which page is
    // on the screen.
    for (int i = 0; i < 3; ++i) {
        QWidget* page = panel.Widget(pages[i]);
        page->setStyleSheet(QString("background-color: %1; border: none;").arg(colors[i].name()));
        page->setAutoFillBackground(true);
    }
    panel.resize(400, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* bar = qobject_cast<QTabBar*>(panel.Widget(kTab));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isTabEnabled(1));
    // One probe point serves for all the pages because they lie in the same place. It is later
    // used directly as a pixel position, which holds at a device pixel ratio of 1.
    QPoint probe = panel.Widget(kPage1)->geometry().center();

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    QApplication::processEvents();
    EXPECT_EQ(dlg.tabs.GetCurSel(), 0);
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(QColor(panel.grab().toImage().pixel(probe)), colors[0]);

    // The third tab is enabled: its page takes the place.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    QApplication::processEvents();
    EXPECT_EQ(dlg.tabs.GetCurSel(), 2);
    EXPECT_EQ(QColor(panel.grab().toImage().pixel(probe)), colors[2]);
    dlg.HostClosed();
}

// A tree of A with its child A1, and B beside it. The drag rules go by item data, not by index or
// text.
class TreeDialog : public CDialog {
public:
    CDragTreeCtrl tree;
    TreeDialog() {
        AddControl(kTree, ControlKind::Tree, "", {4, 4, 200, 150});
        tree.Attach(this, kTree);
        int a = tree.InsertItem("A");
        tree.InsertItem("A1", a);
        tree.InsertItem("B");
        // Items are indexed in display order, children after their parent: A is 0, A1 is 1 and B
        // is 2, giving them the data 10, 11 and 12.
        for (int i = 0; i < 3; ++i) SetItemData(kTree, i, 10 + i);
        // Only A1 (11) may be dragged, and only A (10) and B (12) accept a drop.
        tree.m_arrDraggable = {11};
        tree.m_arrDropTargets = {10, 12};
    }
};

TEST(QtTree, ADraggedItemMovesUnderTheItemItIsReleasedOn) {
    App();
    TreeDialog dlg;
    QtControlPanel panel(dlg);
    ASSERT_TRUE(dlg.HostOpen(nullptr, &panel, false));
    panel.resize(400, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* tree = qobject_cast<QTreeWidget*>(panel.Widget(kTree));
    ASSERT_NE(tree, nullptr);
    QWidget* viewport = tree->viewport();
    // A child of -1 means the top-level item itself. The points are in viewport coordinates, so
    // the mouse events must go to the viewport, not to the tree widget.
    auto center = [&](int topLevel, int child) {
        QTreeWidgetItem* item = tree->topLevelItem(topLevel);
        if (child >= 0) item = item->child(child);
        return tree->visualItemRect(item).center();
    };
    QPoint from = center(0, 0), to = center(1, -1);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    // The press alone starts the drag; no minimum movement is needed.
    EXPECT_TRUE(dlg.tree.IsDragging());
    QTest::mouseMove(viewport, to);
    // B is still item 2 here. Once A1 has left its place before B, B becomes item 1, which is why
    // the parent checked below is 1.
    EXPECT_EQ(dlg.tree.GetDropTarget(), 2);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(dlg.tree.IsDragging());
    // Still three items: A1 was moved, not copied.
    ASSERT_EQ(dlg.GetItemCount(kTree), 3);
    EXPECT_EQ(dlg.GetItemText(kTree, 2), "A1");
    EXPECT_EQ(dlg.tree.GetParentItem(2), 1);
    // The widget shows the new shape.
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "A1");
    dlg.HostClosed();
}

}  // namespace
