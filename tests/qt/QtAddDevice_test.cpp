// Adding a device in the desktop program: the straight conveyor chosen in the Device menu or on
// the device tool bar turns the view's pointer into a cross-hair; a click puts the conveyor where
// it was clicked, where its colour then shows, and the pointer is the arrow again. The items and
// buttons show their commands' prompts in the status bar and their tips as tool tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <cstdlib>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QTimer>
#include <QToolTip>
// Mouse input goes to the window as the window system would deliver it, whatever other window
// happens to lie under the X pointer.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>
#include <QToolBar>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/Vect3f.h"
#include "core/ElementContextMenus.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/ui/ContextMenuHost.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/UiHost.h"
#include "fw/ui/StringTable.h"
#include "custom/ksv/GLKSVMachine.h"
#include "custom/ksv/GLKSVSocketDevice.h"
#include "QtTestApp.h"
#include "qt/QtContextMenuHost.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"
#include "view/KorvexView.h"
#include "QtMessageBoxes.h"
#include "QtSheetTabs.h"
#include "QtTyping.h"
#include "devices/loads/sources/GLSpecialPartSource.h"
#include "devices/loads/sources/GLStockProductSource.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Rests the pointer on a point of a widget until the status bar shows the text: the pointer is
// moved again now and then, as a busy machine may deliver the first moves before the widget's
// place settled.
bool HoverUntilStatus(QStatusBar* bar, QWidget* target, QPoint at, const QString& text) {
    QElapsedTimer clock;
    clock.start();
    for (int step = 0; clock.elapsed() < 15000; ++step) {
        QTest::mouseMove(target, at - QPoint(step % 2 ? 2 : 0, 2));
        QTest::mouseMove(target, at);
        if (QTest::qWaitFor([&] { return bar->currentMessage() == text; }, 500)) return true;
    }
    return false;
}

constexpr UINT kStraightConveyor = 32780;

// The action of a command in a menu of the menu bar (searched through its pop-ups).
QAction* FindInMenu(QMenu* menu, UINT id) {
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindInMenu(sub, id)) return found;
        } else if (action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

QMenu* MenuTitled(QtMainWindow& window, const QString& title) {
    for (QAction* action : window.menuBar()->actions())
        if (action->menu() && action->text() == title) return action->menu();
    return nullptr;
}

// The menu's item for the action, chosen with the mouse as a planner chooses it: the menu pops up
// at the point, the pointer moves onto the item and clicks.
void ChooseWithTheMouse(QMenu* menu, QAction* action, QPoint at) {
    menu->popup(at);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QPoint centre = menu->actionGeometry(action).center();
    QTest::mouseMove(menu, centre);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
    QCoreApplication::processEvents();
}

// A command's string split at its line break: its prompt and its tip (empty without one).
std::pair<QString, QString> PromptAndTip(UINT id) {
    CString text;
    if (!CStringTable::Instance().Lookup(id, text)) return {};
    const QString s = QString::fromUtf8(text.c_str());
    const qsizetype lineBreak = s.indexOf('\n');
    if (lineBreak < 0) return {s, QString()};
    return {s.left(lineBreak), s.mid(lineBreak + 1)};
}

void CollectActions(QMenu* menu, std::vector<QAction*>& actions) {
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) CollectActions(sub, actions);
        else if (!action->isSeparator()) actions.push_back(action);
    }
}

// How many pixels of the rectangle are not the black background.
int DrawnPixels(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return n;
}

// Whether the pixel shows the conveyor's belt as seen from above: its colour 2 (0.4, 0.4, 0.9),
// lit, is blue well above red and green; the background is black.
bool IsBeltColour(QRgb c) { return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60; }

// How many pixels of the image match.
int CountPixels(const QImage& image, bool (*match)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += match(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The cranes' rack blue (0.2, 0.4, 0.8), lit.
bool IsRackBlue(QRgb c) { return qBlue(c) > qGreen(c) + 30 && qGreen(c) > qRed(c) + 15; }

class QtAddDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ui.SetMainWindow(nullptr);
        ASSERT_TRUE(korvex.InitInstance(frameHost, {}));
        ui.SetMainWindow(frameHost.MainWindow());
        windows = korvex.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu");
        ASSERT_NE(windows, nullptr);
        CChildFrame& child = *korvex.GetMainFrame()->GetChildren()[0];
        gl = frameHost.GLViewOf(child);
        ASSERT_NE(gl, nullptr);
        QElapsedTimer shown;
        shown.start();
        while (!gl->HasGLContext() && shown.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(gl->HasGLContext());
        CKorvexDoc& doc = windows->GetDocument();
        // Seen from straight above, no floor plates or grid around.
        for (int i = 0; i < doc.GetFloorCount(); ++i) {
            CKorvexDoc::FloorPlate plate = doc.GetFloorPlate(i);
            plate.shown = 0;
            doc.SetFloorPlate(i, plate);
        }
        doc.SetDisplayValueB((doc.GetDisplayValueB() | 0x3) & ~0x100);
        view = child.GetActiveView();
        view->m_fElevation = 90.0f;
        view->m_fAzimuth = 0.0f;
        view->m_fDistance = 30.0f;
        Frame();
    }
    void TearDown() override {
        korvex.ExitInstance();
        ui.SetMainWindow(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QImage Frame() {
        gl->repaint();
        QCoreApplication::processEvents();
        return gl->grabFramebuffer();
    }
    // The Device menu's action of the command, enabled; null when the menu lacks it.
    QAction* EnabledDeviceMenuAction(UINT id) {
        QtMainWindow& window = *frameHost.MainWindow();
        QMenu* devices = MenuTitled(window, "设备(&D)");
        QAction* action = devices ? FindInMenu(devices, id) : nullptr;
        window.UpdateCommands();
        EXPECT_TRUE(action && action->isEnabled()) << id;
        return action;
    }
    // The pointer moves to p over the view, then clicks there: the element placed by the click (the
    // first of the `added` elements the click adds to the model).
    CGLElement* MoveAndClick(QPoint p, int added = 1) {
        QTest::mouseMove(gl, p - QPoint(5, 5));
        QTest::mouseMove(gl, p);
        EXPECT_TRUE(QTest::qWaitFor([&] { return gl->cursor().shape() == Qt::CrossCursor; }, 20000));
        CKorvexDoc& doc = windows->GetDocument();
        const int before = doc.GetModelList().GetCount();
        QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, p);
        EXPECT_EQ(gl->cursor().shape(), Qt::ArrowCursor);
        EXPECT_FALSE(doc.IsPlacementPending());
        if (doc.GetModelList().GetCount() != before + added) return nullptr;
        return static_cast<CGLElement*>(doc.GetModelList().GetAt(doc.GetModelList().FindIndex(before)));
    }
    // The click also picked the new conveyor (drawn in the selection colour): Escape lets it go,
    // and its own colour shows.
    void ExpectConveyorColourAt(QPoint p) {
        QTest::keyClick(gl, Qt::Key_Escape);
        ASSERT_EQ(windows->GetDocument().GetSelectedCount(), 0);
        const QRgb c = Frame().pixel(p);
        EXPECT_TRUE(IsBeltColour(c)) << "at " << p.x() << "," << p.y() << ": " << qRed(c) << " " << qGreen(c) << " "
                                     << qBlue(c);
    }

    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope{ui};
    QtFrameHost frameHost;
    CKorvexApp korvex;
    CDocumentWindows* windows = nullptr;
    QtGLView* gl = nullptr;
    CKorvexView* view = nullptr;
};

TEST_F(QtAddDeviceTest, TheDeviceMenuArmsTheConveyorAndAClickPlacesItUnderThePointer) {
    QtMainWindow& window = *frameHost.MainWindow();
    QMenu* devices = MenuTitled(window, "设备(&D)");
    ASSERT_NE(devices, nullptr);
    ASSERT_NE(MenuTitled(window, "特殊设备(&T)"), nullptr);
    QAction* conveyor = FindInMenu(devices, kStraightConveyor);
    ASSERT_NE(conveyor, nullptr);
    window.UpdateCommands();
    EXPECT_TRUE(conveyor->isEnabled());
    // A row whose class is not built stays in the menu, disabled (the first such row of the table).
    size_t rowCount = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(rowCount);
    const AddDeviceRow* unbuiltRow = nullptr;
    for (size_t i = 0; i < rowCount && !unbuiltRow; ++i)
        if (rows[i].kind == AddDeviceKind::Class && !IsAddDeviceRowEnabled(rows[i])) unbuiltRow = &rows[i];
    if (unbuiltRow) {
        QAction* unbuilt = FindInMenu(devices, unbuiltRow->id);
        if (!unbuilt) unbuilt = FindInMenu(MenuTitled(window, "特殊设备(&T)"), unbuiltRow->id);
        ASSERT_NE(unbuilt, nullptr) << unbuiltRow->id;
        EXPECT_FALSE(unbuilt->isEnabled()) << unbuiltRow->id;
    }

    const QPoint p(gl->width() / 2 + 40, gl->height() / 2 + 30);
    EXPECT_FALSE(IsBeltColour(Frame().pixel(p)));
    QTest::mouseMove(gl, p);
    EXPECT_NE(gl->cursor().shape(), Qt::CrossCursor);  // nothing armed yet
    conveyor->trigger();
    CGLElement* placed = MoveAndClick(p);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName(), "STRAIGHT_CONVEYER_00001");
    EXPECT_TRUE(placed->IsKindOf(RUNTIME_CLASS(CGLConveyer)));
    ExpectConveyorColourAt(p);
    // The pointer stays the arrow while nothing is armed.
    QTest::mouseMove(gl, p + QPoint(3, 3));
    EXPECT_EQ(gl->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(QtAddDeviceTest, TheDeviceToolBarButtonDoesTheSame) {
    QtMainWindow& window = *frameHost.MainWindow();
    QToolBar* bar = window.findChild<QToolBar*>(QString("ToolBar%1").arg(UINT(CMainFrame::IDR_DEVICEBAR)));
    ASSERT_NE(bar, nullptr);
    QAction* conveyor = window.Action(kStraightConveyor);
    ASSERT_NE(conveyor, nullptr);
    QWidget* button = bar->widgetForAction(conveyor);
    ASSERT_NE(button, nullptr);
    window.UpdateCommands();
    ASSERT_TRUE(button->isEnabled());
    QWidget* crane = bar->widgetForAction(window.Action(32832));
    ASSERT_NE(crane, nullptr);
    EXPECT_TRUE(crane->isEnabled());

    const QPoint p(gl->width() / 2 - 50, gl->height() / 2 - 20);
    QTest::mouseClick(button, Qt::LeftButton);
    CGLElement* placed = MoveAndClick(p);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName(), "STRAIGHT_CONVEYER_00001");
    ExpectConveyorColourAt(p);
}

// The Device menu's right and left curves: the click becomes the centre of either.
TEST_F(QtAddDeviceTest, TheCurveConveyorsArePlacedFromTheDeviceMenuWithTheirCentreAtTheClick) {
    const QPoint p(gl->width() / 2 + 10, gl->height() / 2 - 10);
    const struct {
        UINT id;
        const char* name;
        bool right;
    } cases[] = {{32825, "RIGHT_CURVE_CONVEYER_00001", true}, {32826, "LEFT_CURVE_CONVEYER_00002", false}};
    std::vector<CGLElement*> placed;
    for (const auto& k : cases) {
        QAction* command = EnabledDeviceMenuAction(k.id);
        ASSERT_NE(command, nullptr);
        command->trigger();
        CGLElement* curve = MoveAndClick(p);
        ASSERT_NE(curve, nullptr) << k.id;
        EXPECT_EQ(curve->GetName(), k.name);
        auto* turn = DynamicDownCast<CGLTurnCurveConveyer>(curve);
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(turn->IsRightTurn(), k.right);
        placed.push_back(curve);
    }
    EXPECT_FLOAT_EQ(placed[0]->GetX(), placed[1]->GetX());
    EXPECT_FLOAT_EQ(placed[0]->GetZ(), placed[1]->GetZ());
    float right[3], left[3];
    placed[0]->GetCenterPosition(&right[0], &right[1], &right[2]);
    placed[1]->GetCenterPosition(&left[0], &left[1], &left[2]);
    EXPECT_NEAR(left[0] - right[0], 3.6f, 1e-4) << "the entries lie either side of the centre";
}

// Both curves and the T decision-point conveyor have their buttons on the device tool bar too.
TEST_F(QtAddDeviceTest, TheCurvesAndTheTDecisionPointArePlacedFromTheDeviceToolBar) {
    QtMainWindow& window = *frameHost.MainWindow();
    QToolBar* bar = window.findChild<QToolBar*>(QString("ToolBar%1").arg(UINT(CMainFrame::IDR_DEVICEBAR)));
    ASSERT_NE(bar, nullptr);
    window.UpdateCommands();
    const struct {
        UINT id;
        const char* name;
    } cases[] = {{32825, "RIGHT_CURVE_CONVEYER_00001"},
                 {32826, "LEFT_CURVE_CONVEYER_00002"},
                 {33628, "DECISION_POINT_CONVEYER_00003"}};
    int x = -120;
    for (const auto& k : cases) {
        // The bar's button for the command (in the bar's overflow when the window is narrow).
        QAction* action = window.Action(k.id);
        ASSERT_NE(action, nullptr) << k.id;
        ASSERT_TRUE(bar->actions().contains(action)) << k.id;
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << k.id;
        ASSERT_TRUE(button->isEnabled()) << k.id;
        action->trigger();
        CGLElement* placed = MoveAndClick(QPoint(gl->width() / 2 + x, gl->height() / 2));
        x += 120;
        ASSERT_NE(placed, nullptr) << k.id;
        EXPECT_EQ(placed->GetName(), k.name);
        EXPECT_STREQ(placed->GetRuntimeClass()->m_lpszClassName, FindAddDeviceRow(k.id)->className) << k.id;
        if (auto* curve = DynamicDownCast<CGLTurnCurveConveyer>(placed)) {
            EXPECT_EQ(curve->IsRightTurn(), k.id == 32825);
        }
    }
}

TEST_F(QtAddDeviceTest, TheCraneIsPlacedFromTheDeviceMenuAndShowsItsRacksAndLocationMarkers) {
    QAction* crane = EnabledDeviceMenuAction(32832);
    ASSERT_NE(crane, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    const int undo = doc.GetUndoManager()->GetUndoCount();

    const QPoint p(gl->width() / 2, gl->height() / 2);
    crane->trigger();
    CGLElement* placed = MoveAndClick(p);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName(), "CRANE_00001");
    auto* real = DynamicDownCast<CGLCrane>(placed);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo + 1);
    QTest::keyClick(gl, Qt::Key_Escape);

    // Rack blue (0.2, 0.4, 0.8) shows; the location markers' red (0.8, 0.1, 0.1) only once the
    // crane's pop-up switched location editing on.
    auto markerRed = [](QRgb c) { return qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 60; };
    const QImage before = Frame();
    EXPECT_GT(CountPixels(before, IsRackBlue), 50);
    EXPECT_EQ(CountPixels(before, markerRed), 0);

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    doc.SelectElement(placed);
    menus.AnswerPopupMenu(CGLCrane::ID_TOGGLE_LOCATION_EDITING);
    placed->GetContextMenu(view, p.x(), p.y());
    SetContextMenuHost(previous);
    ASSERT_EQ(real->GetMarkersShown(), 1);
    doc.ClearSelection();
    EXPECT_GT(CountPixels(Frame(), markerRed), 50);
}

TEST_F(QtAddDeviceTest, TheMultiCraneIsPlacedFromTheDeviceMenuInOneStepAndShowsItsRacks) {
    QAction* multi = EnabledDeviceMenuAction(33702);
    ASSERT_NE(multi, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    const int undo = doc.GetUndoManager()->GetUndoCount();
    EXPECT_EQ(CountPixels(Frame(), IsRackBlue), 0);

    const QPoint p(gl->width() / 2, gl->height() / 2);
    multi->trigger();
    CGLElement* placed = MoveAndClick(p);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName(), "MULTI_CRANE_00001");
    auto* crane = DynamicDownCast<CGLMultiCrane>(placed);
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo + 1);
    QTest::keyClick(gl, Qt::Key_Escape);
    ASSERT_EQ(doc.GetSelectedCount(), 0);
    const int twoSides = CountPixels(Frame(), IsRackBlue);
    EXPECT_GT(twoSides, 50);

    // Double rack mode: the back rack sides are drawn too, so more of the rack colour shows.
    crane->SetDoubleRackMode(1);
    crane->UpdateRackLayout();
    EXPECT_GT(CountPixels(Frame(), IsRackBlue), twoSides + 50);
}

TEST_F(QtAddDeviceTest, TheWizardArmedStockCommandGeneratesARackGridThatShowsItsRacks) {
    QAction* stockCommand = EnabledDeviceMenuAction(33124);
    ASSERT_NE(stockCommand, nullptr);
    CKorvexDoc& doc = windows->GetDocument();
    // The wizard's parameters: 2 banks x 2 racks along z of layout type 1, racks of 4 bays of 1 m and
    // two levels; bank numbers 1 to 4, first bays 1, 1, 5, 5.
    CDoubleArray& p = doc.GetRackWizardParameters();
    const double values[13] = {2, 2, 1.0, 1.0, 0.2, 0.4, 1, 1, 1, 1.0, 1.0, 4, 2};
    for (int i = 0; i < 13; ++i) p[i] = values[i];
    for (int k = 0; k < 4; ++k) {
        doc.GetRackWizardBankNumbers().Add(1 + k);
        doc.GetRackWizardFirstBays().Add(k < 2 ? 1 : 5);
    }
    doc.GetRackWizardLevelHeights().Add(1.5f);
    doc.SetRackWizardFlag(1);
    const int undo = doc.GetUndoManager()->GetUndoCount();

    const QPoint at(gl->width() / 2, gl->height() / 2);
    stockCommand->trigger();
    auto* stock = DynamicDownCast<CGLStock>(MoveAndClick(at, 5));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo + 1);
    EXPECT_EQ(doc.GetRackWizardFlag(), 0);
    QTest::keyClick(gl, Qt::Key_Escape);
    ASSERT_EQ(doc.GetSelectedCount(), 0);
    std::vector<CGLRack*> racks;
    for (CObject* o : stock->GetRackList()) racks.push_back(DynamicDownCast<CGLRack>(o));
    ASSERT_EQ(racks.size(), 4u);

    // Each rack shows the rack colour (0.2, 0.4, 0.8) inside its own footprint on the screen.
    const QImage image = Frame();
    for (CGLRack* rack : racks) {
        ASSERT_NE(rack, nullptr);
        double x[2], y[2];
        const float corners[2][2] = {{0.0f, 0.0f}, {rack->GetWidth(), rack->GetRackLength()}};
        for (int c = 0; c < 2; ++c) {
            CVect3f corner(corners[c][0], 0.0f, corners[c][1]);
            rack->PointToWorld(corner);
            ASSERT_TRUE(view->ProjectWorldPoint(corner.x, corner.y, corner.z, x[c], y[c]));
        }
        const QRect footprint =
            QRect(QPoint(int(std::min(x[0], x[1])), int(std::min(y[0], y[1]))),
                  QPoint(int(std::max(x[0], x[1])), int(std::max(y[0], y[1]))))
                .adjusted(-2, -2, 2, 2);
        ASSERT_GT(footprint.width() * footprint.height(), 100) << rack->GetName().str();
        // Seen from above, the shelving covers most of the footprint.
        EXPECT_GT(CountPixels(image.copy(footprint), IsRackBlue), footprint.width() * footprint.height() / 2)
            << rack->GetName().str();
    }

    // Saved and read back: the same racks with their banks and first bays.
    CKorvexDoc reread;
    ASSERT_TRUE(reread.LoadFromBytes(doc.SaveToBytes()));
    for (CGLRack* rack : racks) {
        auto* copy = DynamicDownCast<CGLRack>(reread.FindElementByName(rack->GetName()));
        ASSERT_NE(copy, nullptr) << rack->GetName().str();
        EXPECT_EQ(copy->GetParent(), reread.FindElementByName(stock->GetName()));
        EXPECT_EQ(copy->GetBank(), rack->GetBank());
        EXPECT_EQ(copy->GetStartBayNumber(), rack->GetStartBayNumber());
    }
    std::vector<int> banks, firstBays;
    for (CGLRack* rack : racks) banks.push_back(rack->GetBank()), firstBays.push_back(rack->GetStartBayNumber());
    std::sort(banks.begin(), banks.end());
    std::sort(firstBays.begin(), firstBays.end());
    EXPECT_EQ(banks, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(firstBays, (std::vector<int>{1, 1, 5, 5}));
    reread.OnCloseDocument();
}

TEST_F(QtAddDeviceTest, TheStockPalletManagerIsPlacedFromTheDeviceMenuAsAYellowBox) {
    QtMainWindow& window = *frameHost.MainWindow();
    QMenu* devices = MenuTitled(window, "设备(&D)");
    ASSERT_NE(devices, nullptr);
    QAction* command = FindInMenu(devices, 33173);
    ASSERT_NE(command, nullptr);
    window.UpdateCommands();
    ASSERT_TRUE(command->isEnabled());

    const QPoint p(gl->width() / 2 + 20, gl->height() / 2 - 10);
    command->trigger();
    CGLElement* placed = MoveAndClick(p);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName(), "STOCK_PALLET_MANAGER_00001");
    EXPECT_TRUE(placed->IsKindOf(RUNTIME_CLASS(CGLStockPalletManager)));
    QTest::keyClick(gl, Qt::Key_Escape);
    // Its body colour (0.8, 0.8, 0.0), lit from above: red and green alike, well above blue.
    const QRgb c = Frame().pixel(p);
    EXPECT_TRUE(qRed(c) > qBlue(c) + 60 && qGreen(c) > qBlue(c) + 60 && std::abs(qRed(c) - qGreen(c)) < 30)
        << qRed(c) << " " << qGreen(c) << " " << qBlue(c);
}

TEST_F(QtAddDeviceTest, TheSpecialPartSourceIsPlacedFromTheDeviceMenuAndBothSourceSheetsApply) {
    QAction* command = EnabledDeviceMenuAction(33113);
    ASSERT_NE(command, nullptr);
    const QPoint p(gl->width() / 2 - 30, gl->height() / 2 + 20);
    command->trigger();
    CGLElement* placed = MoveAndClick(p);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName(), "SP_PART_SOURCE_00001");
    auto* source = DynamicDownCast<CGLSpecialPartSource>(placed);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetBarcode(), "barcode001");
    QTest::keyClick(gl, Qt::Key_Escape);

    // Its sheet: the barcode typed and applied.
    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    QtSheetWindow* w = ui.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Special Part Source");
    auto* code = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_CODE);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text(), "barcode001");
    ClearAndType(code, "TRUCKBAY");
    w->ApplyButton()->click();
    EXPECT_EQ(source->GetBarcode(), "TRUCKBAY");
    source->DestroyProperties();

    // The stock product source's sheet: 7 an hour gives 514 s; 0 is refused and the count stays.
    CKorvexDoc& doc = windows->GetDocument();
    auto* stock = new CGLStockProductSource;
    stock->SetDeviceNameEx("STOCK_PRODUCT_SOURCE", FALSE);
    doc.AddElement(stock, TRUE);
    ASSERT_EQ(stock->EditProperties(), 1);
    CGeneralDialog* stockSheet = stock->GetPropertySheet();
    QtSheetWindow* sw = ui.WindowOf(*stockSheet);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->windowTitle(), "Stock Product Source");
    const CPropertyPage* params = &stockSheet->m_parameterPage;
    auto* count = OnPage<QLineEdit>(sw, stockSheet, params, CGeneralDialogPage4::kParamEditIds[5]);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "300");
    ClearAndType(count, "7");
    auto* medium = OnPage<QRadioButton>(sw, stockSheet, params, CGeneralDialogPage4::kRadioIds[2]);
    ASSERT_NE(medium, nullptr);
    medium->click();
    sw->ApplyButton()->click();
    EXPECT_EQ(stock->GetCountPerHour(), 7);
    EXPECT_EQ(stock->GetInterval(), 514.0f);
    EXPECT_EQ(stock->GetShippingDivision(), 2);
    ClearAndType(count, "0");
    QString refusal;
    AnswerNextMessageBox(QMessageBox::Ok, &refusal);
    sw->ApplyButton()->click();
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(stock->GetCountPerHour(), 7);
    EXPECT_EQ(stock->GetInterval(), 514.0f);
    stock->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The KSV line's gateway and processing machine come from the special-device menu, chosen with the
// mouse; each is placed at the click and drawn there.
TEST_F(QtAddDeviceTest, TheKsvGatewayAndMachineArePlacedFromTheSpecialDeviceMenuAndDrawn) {
    QtMainWindow& window = *frameHost.MainWindow();
    QMenu* special = MenuTitled(window, "特殊设备(&T)");
    ASSERT_NE(special, nullptr);
    const struct {
        UINT id;
        const char* name;
        const CRuntimeClass* cls;
        QPoint at;
    } cases[] = {
        {33819, "KSV_SOCKET_DEVICE_00001", RUNTIME_CLASS(CGLKSVSocketDevice), QPoint(-60, -40)},
        {33821, "KSV_MACHINE_00002", RUNTIME_CLASS(CGLKSVMachine), QPoint(60, 40)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        QAction* item = FindInMenu(special, k.id);
        ASSERT_NE(item, nullptr);
        window.UpdateCommands();
        ASSERT_TRUE(item->isEnabled());
        const QPoint p = QPoint(gl->width() / 2, gl->height() / 2) + k.at;
        const QRect around(p - QPoint(6, 6), QSize(13, 13));
        const int before = DrawnPixels(Frame(), around);
        ChooseWithTheMouse(special, item, window.mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(windows->GetDocument().IsPlacementPending());
        CGLElement* placed = MoveAndClick(p);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->GetName(), k.name);
        EXPECT_EQ(placed->GetRuntimeClass(), k.cls);
        QTest::keyClick(gl, Qt::Key_Escape);
        EXPECT_GT(DrawnPixels(Frame(), around), before);
    }
}

// Every command of the menu bar and the tool bars whose id has a string shows the string's prompt
// in the status bar, and every tool-bar button with a tip shows the tip.
TEST_F(QtAddDeviceTest, EveryMenuItemAndButtonWithAStringShowsItsPromptAndItsTip) {
    QtMainWindow& window = *frameHost.MainWindow();
    std::vector<QAction*> actions;
    for (QAction* top : window.menuBar()->actions())
        if (QMenu* menu = top->menu()) CollectActions(menu, actions);
    int withPrompt = 0;
    for (QAction* action : actions) {
        const UINT id = action->data().toUInt();
        const auto [prompt, tip] = PromptAndTip(id);
        if (prompt.isEmpty()) continue;
        ++withPrompt;
        EXPECT_EQ(action->statusTip(), prompt) << id;
    }
    EXPECT_GT(withPrompt, 30);
    int withTip = 0;
    for (QToolBar* bar : window.ToolBars())
        for (QAction* action : bar->actions()) {
            if (action->isSeparator()) continue;
            const UINT id = action->data().toUInt();
            const auto [prompt, tip] = PromptAndTip(id);
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            ASSERT_NE(button, nullptr) << id;
            if (!prompt.isEmpty()) {
                EXPECT_EQ(button->statusTip(), prompt) << id;
            }
            if (tip.isEmpty()) continue;
            ++withTip;
            EXPECT_EQ(button->toolTip(), tip) << id;
        }
    EXPECT_GT(withTip, 30);
}

// The pointer over an item of the Device menu shows the item's prompt in the status bar; over a
// device button, the button's prompt there and its tip beside it.
TEST_F(QtAddDeviceTest, TheItemOrButtonUnderThePointerShowsItsPromptAndTheButtonItsTip) {
    constexpr UINT kPartTurn = 32979;
    const QString prompt = QString::fromUtf8("配置在传送带之间并使货品在传送带之间旋转90度");
    QtMainWindow& window = *frameHost.MainWindow();
    QMenu* devices = MenuTitled(window, "设备(&D)");
    ASSERT_NE(devices, nullptr);
    QAction* conveyors = devices->actions().value(0);
    ASSERT_TRUE(conveyors && conveyors->menu());
    QMenu* sub = conveyors->menu();
    QAction* turn = FindInMenu(sub, kPartTurn);
    ASSERT_NE(turn, nullptr);
    window.statusBar()->clearMessage();
    sub->popup(window.mapToGlobal(QPoint(60, 60)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    const QPoint onItem = sub->actionGeometry(turn).center();
    EXPECT_TRUE(HoverUntilStatus(window.statusBar(), sub, onItem, prompt))
        << window.statusBar()->currentMessage().toStdString();
    sub->close();
    QCoreApplication::processEvents();

    QToolBar* bar = window.findChild<QToolBar*>(QString("ToolBar%1").arg(UINT(CMainFrame::IDR_DEVICEBAR)));
    ASSERT_NE(bar, nullptr);
    // The device bar on a row of its own, so that the whole bar shows beside the standard bar.
    window.insertToolBarBreak(bar);
    QCoreApplication::processEvents();
    QWidget* button = bar->widgetForAction(window.Action(kPartTurn));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    window.statusBar()->clearMessage();
    const QPoint centre = button->rect().center();
    QTest::mouseMove(gl, gl->rect().center());
    EXPECT_TRUE(HoverUntilStatus(window.statusBar(), button, centre, prompt))
        << window.statusBar()->currentMessage().toStdString();
    // The tool tip the pointer's rest asks for.
    QHelpEvent rest(QEvent::ToolTip, centre, button->mapToGlobal(centre));
    QApplication::sendEvent(button, &rest);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("部件旋转"));

    // The projection switch of the view bar: its prompt, and its tip beside it.
    QToolBar* viewBar = window.findChild<QToolBar*>(QString("ToolBar%1").arg(UINT(CMainFrame::IDR_VIEWBAR)));
    ASSERT_NE(viewBar, nullptr);
    QWidget* ortho = viewBar->widgetForAction(window.Action(CKorvexView::ID_TOGGLE_ORTHO));
    ASSERT_NE(ortho, nullptr);
    ASSERT_TRUE(ortho->isVisible());
    const QPoint orthoCentre = ortho->rect().center();
    QTest::mouseMove(gl, gl->rect().center());
    EXPECT_TRUE(HoverUntilStatus(window.statusBar(), ortho, orthoCentre, QString::fromUtf8("使视点位于直角位置")))
        << window.statusBar()->currentMessage().toStdString();
    QHelpEvent orthoRest(QEvent::ToolTip, orthoCentre, ortho->mapToGlobal(orthoCentre));
    QApplication::sendEvent(ortho, &orthoRest);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == QString::fromUtf8("垂直俯视"); }, 5000))
        << QToolTip::text().toStdString();
    // Away from the buttons the prompt goes.
    QTest::mouseMove(gl, gl->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.statusBar()->currentMessage().isEmpty(); }, 5000))
        << window.statusBar()->currentMessage().toStdString();
    QToolTip::hideText();
}

// Every item of the devices' context menus whose id has a string shows the string's prompt in the
// status bar while the pointer is on it, and the prompt goes with the menu.
TEST_F(QtAddDeviceTest, EveryContextMenuItemWithAStringShowsItsPrompt) {
    QtMainWindow& window = *frameHost.MainWindow();
    QtContextMenuHost menus;
    menus.SetOwner(&window);
    int withPrompt = 0;
    for (int index = 0; index < 256; ++index) {
        const MenuItem popup = LoadElementPopup(index);
        if (popup.items.empty()) continue;
        std::vector<std::pair<UINT, QString>> shown;  // an item's id, the status bar's text on it
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            opened = true;
            std::vector<QAction*> actions;
            CollectActions(menu, actions);
            for (QAction* action : actions) {
                action->hover();
                shown.emplace_back(action->data().toUInt(), window.statusBar()->currentMessage());
            }
            menu->close();
        });
        menus.TrackPopupMenu(popup, 100, 100, {});
        ASSERT_TRUE(opened) << index;
        for (const auto& [id, text] : shown) {
            const QString prompt = PromptAndTip(id).first;
            EXPECT_EQ(text, prompt) << index << " " << id;
            withPrompt += prompt.isEmpty() ? 0 : 1;
        }
        EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty()) << index;
    }
    EXPECT_GT(withPrompt, 100);
}

}  // namespace
