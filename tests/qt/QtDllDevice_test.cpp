// The plug-in device in the desktop program: its pop-up's load command opens the chooser of the
// plug-ins beside the program, and the test plug-in chosen there takes over the device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "QtModelWindow.h"
#include "app/AvailableDllDevicesDialog.h"
#include "comm/DLLLoadDevice.h"
#include "comm/DevicePlugin.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

template <class W>
W* Find(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

TEST(QtDllDevice, ThePopupsLoadCommandLoadsThePluginChosen) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    auto* device = new CDLLLoadDevice;
    device->SetDocument(&doc);
    device->SetDeviceNameEx("DLL_DEVICE_00007", FALSE);
    device->SetElementNumberOnly(7);
    device->SetDimensions(1.0f, 1.0f, 1.0f);
    doc.AddElement(device, TRUE);
    doc.SetRunningNumber(7);
    doc.SelectElement(device);

    bool shown = false;
    QTimer::singleShot(50, &App(), [&] {
        auto* window = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), "Available DLL Based Devices");
        auto* list = Find<QListWidget>(window, AvailableDllDevicesDialog::IDC_DLL_LIST);
        auto* ok = Find<QPushButton>(window, IDOK);
        ASSERT_TRUE(list && ok);
        const auto found = list->findItems("TestDevice", Qt::MatchExactly);
        if (found.isEmpty()) {
            ADD_FAILURE() << "the test plug-in is not listed";
            window->close();
            return;
        }
        list->setCurrentItem(found.front());
        shown = true;
        ok->click();
    });
    const auto popups = w.RightClickAnswering(32992);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(shown);
    ASSERT_NE(device->GetPlugin(), nullptr);
    EXPECT_EQ(device->GetName(), "DLL_TestDevice_00007");
    EXPECT_EQ(device->GetPlugin()->GetParent(), device);

    // What the device offers its plug-in of the active view.
    CKorvexView* view = w.child->GetActiveView();
    ASSERT_NE(view, nullptr);
    // The element interface answers them through the element base, as a plug-in reaches its parent.
    CGLElement* parent = device;
    EXPECT_EQ(parent->GetDllValue2(), view->GetModelViewMatrix());
    EXPECT_EQ(parent->GetDllValue1(), view->GetInverseViewRotation());
}

TEST(QtDllDevice, WithoutAnApplicationNoViewMatricesAreOffered) {
    CDLLLoadDevice device;
    EXPECT_EQ(device.GetDllValue2(), nullptr);
    EXPECT_EQ(device.GetDllValue1(), nullptr);
}

}  // namespace
