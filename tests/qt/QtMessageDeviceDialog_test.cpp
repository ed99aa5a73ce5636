// The message device's dialog in the desktop program: opened from the device's pop-up, it shows the
// device type and layers, keeps itself open on OK without a layer, and its Connect button connects
// the device at once with the values typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "QtMessageBoxes.h"
#include "QtModelWindow.h"
#include "QtTyping.h"
#include "comm/GLMessageDevice.h"
#include "comm/MessageDeviceDialog.h"
#include "comm/ThreadSocketCom.h"
#include "common/LoopbackPeer.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

using Dlg = CMessageDeviceDialog;

template <class W>
W* Find(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

TEST(QtMessageDeviceDialog, OpensFromThePopupAndConnectsWithTheValuesTyped) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    auto* device = new CGLMessageDevice;
    device->SetDocument(&doc);
    device->SetDeviceNameEx("MD1", FALSE);
    device->SetLength(1.0f);
    device->SetDeviceType("FILE");
    device->SetLayerMask(2);  // the third layer alone
    doc.AddElement(device, TRUE);
    doc.SelectElement(device);
    loopback_peer::PeerListener receiveListener, sendListener;

    bool shown = false;
    QTimer::singleShot(50, &App(), [&] {
        auto* window = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), "Message  Device");
        auto* server = Find<QRadioButton>(window, Dlg::IDC_SERVER_SOCKET);
        auto* client = Find<QRadioButton>(window, Dlg::IDC_CLIENT_SOCKET);
        auto* serverName = Find<QLineEdit>(window, Dlg::IDC_SERVER_NAME);
        ASSERT_TRUE(server && client && serverName);
        EXPECT_FALSE(server->isChecked());
        EXPECT_FALSE(client->isChecked());
        EXPECT_FALSE(serverName->isEnabled());
        for (int i = 0; i < 8; ++i) {
            auto* layer = Find<QCheckBox>(window, Dlg::IDC_LAYER1 + UINT(i));
            ASSERT_NE(layer, nullptr) << i;
            EXPECT_EQ(layer->isChecked(), i == 2) << i;
        }

        // No layer left: OK shows why and the dialog stays.
        Find<QCheckBox>(window, Dlg::IDC_LAYER1 + 2)->click();
        QString refused;
        AnswerNextMessageBox(QMessageBox::Ok, &refused);
        Find<QPushButton>(window, IDOK)->click();
        EXPECT_NE(refused.toStdString().find("最少选择一个"), std::string::npos) << refused.toStdString();
        EXPECT_TRUE(window->isVisible());

        // Client socket: the server name can be typed; Connect acts before the dialog closes.
        client->click();
        EXPECT_TRUE(serverName->isEnabled());
        ClearAndType(Find<QLineEdit>(window, Dlg::IDC_SEND_PORT), QString::number(sendListener.Port()));
        ClearAndType(Find<QLineEdit>(window, Dlg::IDC_RECEIVE_PORT), QString::number(receiveListener.Port()));
        ClearAndType(serverName, "127.0.0.1");
        Find<QPushButton>(window, Dlg::IDC_CONNECT)->click();
        shown = true;
        Find<QPushButton>(window, IDCANCEL)->click();
    });
    const auto popups = w.RightClickAnswering(CKorvexView::ID_EDIT_PROPERTIES);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(shown);

    // Cancelled after Connect: connected with the dialog's values, the layers as they were.
    loopback_peer::PeerConnection r = receiveListener.Accept(), s = sendListener.Accept();
    EXPECT_TRUE(r.IsOpen() && s.IsOpen());
    ASSERT_NE(device->GetCommunication(), nullptr);
    EXPECT_EQ(device->GetDeviceType().str(), "CLIENTSOCKET");
    EXPECT_EQ(device->GetSendPortNo(), sendListener.Port());
    EXPECT_EQ(device->GetReceivePortNo(), receiveListener.Port());
    EXPECT_EQ(device->GetLayerMask(), 2);
}

} // namespace
