#pragma once
// A document with its event log open, for tests of instruction-list workers running their queues:
// workers and other elements added to it, instructions queued, the events read back, message boxes
// recorded, and job managers that note what their workers tell them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/UserMessageSink.h"
#include "core/doc/PlacementStagger.h"
#include "core/log/LogOutputSettings.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

struct WorkerEvent {
    std::string level, kind, source, text;
    std::string day;  // the day number as written (six decimals)
};

class WorkerRunFixture : public ::testing::Test {
protected:
    ScratchDir scratch;
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scopedClock{clock};
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CLogOutputSettings logSettings;
    CKorvexDoc doc;
    std::vector<std::string> boxes;  // message boxes raised by the model
    UserMessageSink previousSink;
    int number = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        doc.SetLogSettings(&logSettings);
        // The model stands in the scratch folder, apart from the folder the program works in: the
        // scripts and data files it names without a folder lie beside it.
        doc.SetPathName(scratch.file("model.emu").c_str());
        doc.GetLogFiles().Open("", "model", TRUE);
        previousSink = SetUserMessageSink([this](const CString& t) { boxes.push_back(t.str()); });
        ResetStaggerOffsets();
    }
    void TearDown() override {
        SetUserMessageSink(previousSink);
        doc.OnCloseDocument();
    }

    template <class W = CGLInstructionListMan>
    W* AddWorker(const char* name = "W1", float x = 0.0f, float z = 0.0f, float heading = 0.0f) {
        auto* w = new W(x, 0.0f, z, name, ++number, &doc);
        w->SetYRotation(heading);
        doc.AddElement(w, TRUE);
        return w;
    }
    template <class E>
    E* Add(E* element) {
        element->SetElementNumberOnly(++number);
        doc.AddElement(element, TRUE);
        return element;
    }
    // A load of the model, named, with the barcode.
    template <class L>
    L* AddLoad(const char* name, const char* barcode = "") {
        auto* load = new L;
        load->SetDeviceNameEx(name, FALSE);
        load->SetDocument(&doc);
        load->SetBarcode(barcode);
        return Add(load);
    }
    // A stock at the origin with one rack of bank 1 ("RACK_" and the stock's name), its bays
    // numbered from 1.
    template <class S = CGLStock>
    S* AddRackStock(const char* name, int bays, int levels) {
        auto* stock = new S(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(stock, TRUE);
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx(CString("RACK_") + name, FALSE);
        rack->SetDocument(&doc);
        rack->SetBayCount(bays);
        rack->SetLevelCount(levels);
        rack->SetFirstBayNumber(1);
        doc.AddElement(rack, TRUE);
        stock->AddMember(rack);
        rack->SetBank(1);
        rack->BuildCells();
        return stock;
    }
    template <class Manager = CGLJobManager>
    Manager* AddJobManager(const char* name) {
        auto* manager = new Manager;
        manager->SetDeviceNameEx(name, FALSE);
        return Add(manager);
    }
    static std::vector<std::string> Names(const CStringList& names) {
        std::vector<std::string> out;
        for (const CString& n : names) out.push_back(n.str());
        return out;
    }
    static CMessage* Queue(CGLInstructionListMan* w, const char* keyword,
                           std::initializer_list<std::pair<const char*, const char*>> args = {}) {
        auto* m = new CMessage;
        m->SetCommand(keyword);
        for (const auto& [name, value] : args) m->SetString(name, value);
        w->GetInstructions().AddTail(m);
        return m;
    }
    // The worker learns of a stairway between two floors (numbered from 1, as scripts write them).
    static void AddFloorWay(CGLInstructionListMan* w, const char* stairway, const char* from, const char* to) {
        auto way = std::make_unique<CMessage>();
        way->SetCommand("SET_OTHER_FLOOR_WAY");
        way->SetString("Device", stairway);
        way->SetString("FromFloor", from);
        way->SetString("ToFloor", to);
        ASSERT_EQ(w->GetFloorMoveManager().HandleCommand(w, way->GetCommand(), way.get()), 1);
    }
    // The workers whose return the job manager logged, in the order of the lines.
    std::vector<std::string> ReturnReports(const std::string& manager) {
        const std::string head = " Report Return of ";
        std::vector<std::string> out;
        for (const WorkerEvent& e : EventsOfKind("DEVICE_DATA"))
            if (e.source == manager && e.text.rfind(head, 0) == 0 && e.text.size() > head.size())
                out.push_back(e.text.substr(head.size(), e.text.size() - head.size() - 1));
        return out;
    }
    static std::vector<std::string> QueuedKeywords(CGLInstructionListMan* w) {
        std::vector<std::string> out;
        for (CObject* o : w->GetInstructions()) out.push_back(static_cast<CMessage*>(o)->GetCommand().str());
        return out;
    }
    // The events of the model's event log of a kind ("" every kind).
    std::vector<WorkerEvent> EventsOfKind(const std::string& kind) {
        std::vector<WorkerEvent> out;
        for (const std::string& line : ReadLogLines("model_071402.LOG")) {
            std::vector<std::string> f;
            size_t from = 0;
            for (int i = 0; i < 6; ++i) {
                const size_t comma = line.find(',', from);
                f.push_back(line.substr(from, comma - from));
                from = comma + 1;
            }
            if (kind.empty() || f[4] == kind) out.push_back({f[0], f[4], f[5], line.substr(from), f[3]});
        }
        return out;
    }
    // The document runs in fixed steps of the given length, one sub-step each.
    void StartRun(double step) {
        doc.SetMaxStep(step);
        doc.OnFixedInterval();
        doc.SetFixedStep(step);
        doc.OnStartStop();
        ASSERT_TRUE(doc.IsRunning());
    }
};
