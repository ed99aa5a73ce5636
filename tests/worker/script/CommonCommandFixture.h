#pragma once
// A worker in a document whose script lines are run one at a time through its common table, with
// the results read back from its variables and its condition flag.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <string>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/Result.h"
#include "worker/WorkerTestSupport.h"

class CommonCommandFixture : public WorkerRunFixture {
protected:
    CGLInstructionListMan* w = nullptr;

    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker();
    }
    // Runs one script line through the worker's common table; false when the command failed. A
    // script line ends its arguments at the first empty field: arguments after an empty one are
    // given by name (RunNamed).
    bool Run(const std::string& line) {
        std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(w, line.c_str());
        EXPECT_NE(m, nullptr) << line;
        return m && Execute(m.get());
    }
    bool RunNamed(const char* keyword, std::initializer_list<std::pair<const char*, const char*>> args) {
        CMessage m;
        m.SetCommand(keyword);
        for (const auto& [name, value] : args) m.SetString(name, value);
        return Execute(&m);
    }
    bool Execute(CMessage* m) {
        try {
            EXPECT_TRUE(w->GetCommonCommands().Execute(m->GetCommand(), m)) << m->GetCommand();
        } catch (const CResult& result) {
            EXPECT_EQ(result.GetValue(), 3) << m->GetCommand();
            return false;
        }
        return true;
    }
    std::string Value(const char* name) { return w->GetParameters().GetValue(name).str(); }
    int Int(const char* name) { return w->GetParameters().GetInt(name); }
    bool Flag() { return w->GetConditionFlag() != 0; }
    // A 2 m conveyor centred at (x, 0, 0).
    CGLConveyer* AddConveyor(const char* name, float x) {
        auto* conveyor = new CGLConveyer(x, 0.0f, 0.0f, name, ++number, &doc);
        conveyor->SetLength(2.0f);
        doc.AddElement(conveyor, TRUE);
        return conveyor;
    }
    // A stock at (0, 0, 10) of one rack of bank 1 (4 bays, 3 levels).
    CGLStock* AddStock(const char* name) {
        auto* stock = new CGLStock(0.0f, 0.0f, 10.0f, name, ++number, &doc);
        doc.AddElement(stock, TRUE);
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx(CString("RACK_") + name, FALSE);
        rack->SetDocument(&doc);
        rack->SetBayCount(4);
        rack->SetLevelCount(3);
        rack->SetFirstBayNumber(1);
        doc.AddElement(rack, TRUE);
        stock->AddMember(rack);
        rack->SetBank(1);
        rack->BuildCells();
        return stock;
    }
    // The load is put on the carrier's first list (or its second).
    static void Put(CGLElement* carrier, CGLElement* load, bool second = false) {
        load->SetParent(carrier);
        (second ? carrier->GetChildList2() : carrier->GetChildList())->AddTail(load);
    }
};
