// The message host example: the example model is the model built in code (its run against the host
// script is the CTest test example_message_host_run).
#include <gtest/gtest.h>

#include "comm/GLMessageDevice.h"
#include "common/ExampleModel.h"
#include "common/MessageHostModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"

// Set KORVEX_WRITE_EXAMPLES=1 to write the example anew after a deliberate change of the model.
TEST(MessageHostRun, TheExampleIsTheModelBuiltInCode) {
    ScratchDir dir;
    ExpectExampleIsModel("message-host.emu", MessageHostModelBytes());
}

// The device hands loads to the conveyor, which leads into the sink, and keeps its connection
// settings for the host script.
TEST(MessageHostRun, TheDeviceFeedsTheConveyorIntoTheSink) {
    ScratchDir dir;
    CKorvexDoc doc;
    BuildMessageHostModel(doc);
    auto* device = dynamic_cast<CGLMessageDevice*>(doc.FindElementByName("MD1"));
    ASSERT_NE(device, nullptr);
    CGLElement* conveyor = doc.FindElementByName("CV1");
    ASSERT_NE(conveyor, nullptr);
    EXPECT_EQ(device->GetNextDevice(), conveyor);
    EXPECT_EQ(conveyor->GetPreviousDevice(), device);
    ASSERT_NE(conveyor->GetNextDevice(), nullptr);
    EXPECT_EQ(conveyor->GetNextDevice()->GetName().str(), "SINK1");
    EXPECT_FLOAT_EQ(conveyor->GetLength(), 10.0f);
    EXPECT_FLOAT_EQ(conveyor->GetSpeed(), 0.5f);
    EXPECT_EQ(device->GetDeviceType().str(), "CLIENTSOCKET");
    EXPECT_EQ(device->GetServerName().str(), "127.0.0.1");
    EXPECT_EQ(device->GetSendPortNo(), 10000);
    EXPECT_EQ(device->GetReceivePortNo(), 10001);
    EXPECT_EQ(device->GetAutoConnectFlag(), 1);
    doc.OnCloseDocument();
}
