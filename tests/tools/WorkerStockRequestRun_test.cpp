// korvex-run with a worker that asks a stock to take an empty pallet away and wants to hear when
// it is done: the stock sends no request for an empty cell, so the worker goes on at once with an
// event instead of waiting for ever, and its next instruction writes its time-log line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "tools/OneRackStockModel.h"
#include "worker/GLInstructionListMan.h"

TEST(KorvexRunWorker, ARemovalOfAnEmptyPalletThatNoOneAnswersLetsTheWorkerGoOn) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        AddOneRackStock(doc, 6.0f, 2, 2);
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "INSTRUCTION_LIST_MAN_00003", 3, &doc);
        auto* removal = new CMessage;
        removal->SetCommand("REMOVE_EMPTY_PALLET");
        removal->SetString("Device", "STOCK_00001");
        removal->SetString("Location", "01-01-01");
        removal->SetString("ReportFlag", "TRUE");
        worker->GetInstructions().AddTail(removal);
        auto* wait = new CMessage;
        wait->SetCommand("WAIT");
        wait->SetString("Seconds", "0");
        wait->SetString("LogNum", "E");
        wait->SetString("LogMes", "after");
        worker->GetInstructions().AddTail(wait);
        doc.AddElement(worker, TRUE);
        doc.SetRunningNumber(3);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("removal.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out = RunHostProgram(dir, dir.file("removal.emu") + " --step 0.25 --seconds 5", status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find(",INSTRUCTION_LIST_MAN_00003,") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << out;
    EXPECT_NE(lines[0].find(",SYSTEM_MSG,INSTRUCTION_LIST_MAN_00003,REMOVE_EMPTY_PALLET STOCK_00001 1-1-1: the stock "
                            "sends no report; the worker goes on."),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(",MAN_CMD,INSTRUCTION_LIST_MAN_00003,E,after,,0.000000"), std::string::npos) << lines[1];
    EXPECT_EQ(ReadBytes(dir.file("err.txt")).find("DEVICE ERROR"), std::string::npos);
}
