// What the desktop program shows a planner of three devices: the temporary-placement area's pop-up
// with and without a shipping manager on its port, a device error in a message box, and a picking
// station controller whose mode is changed on its sheet while it sleeps.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "QtMessageBoxes.h"
#include "QtModelWindow.h"
#include "QtSheetTabs.h"
#include "core/TextHelpers.h"
#include "core/UserMessageSink.h"
#include "custom/qelvorin/GLCraneControllerForQelvorin.h"
#include "custom/qelvorin/GLPickingControlerForQelvorin.h"
#include "custom/qelvorin/GLShippingControlerForQelvorin.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/ui/ContextMenuHost.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtContextMenuHost.h"
#include "qt/QtDialogWindow.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

namespace {

template <class T>
T* AddTo(CKorvexDoc& doc, T* element, const char* name) {
    element->SetDeviceNameEx(name, FALSE);
    element->SetDocument(&doc);
    doc.AddElement(element, TRUE);
    return element;
}

// The rows of the next pop-up menu; the menu is closed unanswered.
QStringList NextPopupRows(const std::function<void()>& open) {
    QStringList rows;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) rows << a->text();
        poll.stop();
        menu->close();
    });
    poll.start();
    open();
    poll.stop();
    return rows;
}

}  // namespace

TEST(QtDeviceNotices, TheAreasPopUpGainsTheRouteLinkOnceAShippingManagerLinksIt) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    QtContextMenuHost menus;
    menus.SetOwner(w.frameHost.MainWindow());
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    auto* area = AddTo(doc, new CGLKarioki, "KARIOKI_00001");
    const CRuntimeClass* managerClass = CRuntimeClass::FromName("CGLShippingMgr");
    ASSERT_NE(managerClass, nullptr);
    auto* manager = AddTo(doc, static_cast<CGLElement*>(managerClass->CreateObject()), "SHIPPING_MGR_00001");
    const QString route = QString::fromUtf8("ルート情報表示のための接続");

    const QStringList plain = NextPopupRows([&] { area->GetContextMenu(nullptr, 0, 0); });
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_FALSE(plain.contains(route));
    // The manager's "ControlConnect2" port command links it to the area.
    manager->AddControlLink1("ControlConnect2", area);
    area->AddControlLink2("ControlConnect2", manager);
    const QStringList full = NextPopupRows([&] { area->GetContextMenu(nullptr, 0, 0); });
    ASSERT_FALSE(full.isEmpty());
    EXPECT_EQ(full.last(), route);
    EXPECT_GT(full.size(), plain.size());
    SetContextMenuHost(previous);
}

TEST(QtDeviceNotices, ADeviceErrorIsShownInAMessageBox) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    const UserMessageSink previous = SetUserMessageSink(nullptr);
    auto* element = AddTo(w.Document(), new CGLElement, "CRANE_00001");
    QString text;
    AnswerNextMessageBox(QMessageBox::Ok, &text);
    ReportDeviceError(element, "no location %d", 5);
    SetUserMessageSink(previous);
    EXPECT_EQ(text, QString::fromUtf8("DEVICE ERROR:CRANE_00001\n下列原因停止模拟。\n\nno location 5"));
    EXPECT_EQ(element->IsSelected(), 1);
}

TEST(QtDeviceNotices, AModeChosenOnTheSheetOfASleepingControllerActsAtTheNextStep) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    // The crane controller finds no stock for the picked records and says so in a box.
    AnswerEveryMessageBox shortage(QMessageBox::Ok);
    CKorvexDoc& doc = w.Document();
    auto* shipping = AddTo(doc, new CGLShippingControlerForQelvorin, "CRANE_SHIPPING_MGR_00001");
    auto* picker = DynamicDownCast<CGLPickingControlerForQelvorin>(shipping->CreatePickingController());
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(shipping->CreateCraneController(), nullptr);
    shipping->SetFreeUpperLimit(10);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.5);
    if (!doc.IsRunning()) doc.OnStartStop();
    // Free-mode work only: the station in preparation mode has nothing to do and sleeps.
    auto* order = new COrderInfo("o1.xml", "shipment", "", "01");
    auto* section = new COrderSection("", "", "CRANE_SHIPPING_MGR_00001", "", "01");
    auto* lines = new CObList;
    auto* line = new COrderData;
    line->SetQuantity(3);
    lines->AddTail(line);
    auto* attr = new COrderListAttr("L1", "", "");
    attr->SetGroup("F1");
    section->AddOrderList("L1", lines, attr);
    order->m_listAWH.AddTail(section);
    ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo("o1.xml", order));
    ASSERT_EQ(shipping->ReadDataFile("o1.xml"), 1);
    for (int i = 0; i < 3; ++i) doc.Tick(0.0);
    ASSERT_TRUE(picker->IsAsleep());
    ASSERT_TRUE(picker->GetRecords().IsEmpty());

    ASSERT_EQ(picker->EditProperties(), 1);
    CGeneralDialog* sheet = picker->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    QtSheetWindow* window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    // The second choice of the mode group: free mode.
    auto* freeMode = OnPage<QAbstractButton>(window, sheet, &sheet->m_parameterPage, 1254);
    ASSERT_NE(freeMode, nullptr);
    freeMode->click();
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
    QApplication::processEvents();
    EXPECT_EQ(picker->GetMode(), 1);
    EXPECT_FALSE(picker->IsAsleep());
    doc.Tick(0.0);
    ASSERT_EQ(picker->GetRecords().GetCount(), 1);
    picker->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (doc.IsRunning()) doc.OnStartStop();
}
