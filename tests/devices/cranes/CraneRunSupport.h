#pragma once
// A running document stepped in sub-steps of 1/16 s whose host notes every logged event with the
// end of the sub-step it was logged in; a crane with in/out sections attached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CraneTestSupport.h"
#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/GatewayTestSupport.h"

// An event as the message window shows it ("source,text") and the time it is stamped with.
struct TimedEvent {
    double time;
    std::string text;
};

class TimedHost : public RecordingHost {
public:
    double now = 0.0;
    std::vector<TimedEvent> events;
    void AppendMessageText(const CString& text) override {
        RecordingHost::AppendMessageText(text);
        events.push_back({now, text.str()});
    }
};

// A warehouse host that confirms (or not) every location it is asked for and hands out fixed labels.
class StockHost : public CGLAutoWareHouseSIM {
public:
    int confirm = 1;
    std::vector<CString> labels;
    int queries = 0;
    CString palletId;  // the identifier the stock holds for the cell
    void GetLocationLabels(int, const CString&, int, int, int, int* confirmed, CStringList* out,
                           CString* pallet = nullptr) override {
        ++queries;
        *confirmed = confirm;
        out->RemoveAll();
        for (const CString& l : labels) out->AddTail(l);
        if (pallet) *pallet = palletId;
    }
};

class CraneRunTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 16;

    void SetUp() override {
        doc.SetHost(&host);
        crane = AddCraneToDocument(doc, 10, 5);
    }
    void TearDown() override {
        if (CEventLog* log = doc.GetLogFiles().GetEventLog()) log->SetLineListener(nullptr);
    }
    // Starts the run (which resets every device) in fixed steps of 1/16 s.
    void Start() {
        doc.OnFixedInterval();
        doc.SetFixedStep(kStep);
        doc.SetRunLength(0);
        doc.OnStartStop();
        host.events.clear();
    }
    // Runs the document for that many seconds.
    void Run(double seconds) {
        for (long n = std::lround(seconds / kStep); n > 0; --n) {
            host.now += kStep;
            doc.Tick(0.0);
        }
    }
    // An in/out section of that direction attached to the crane (0.3 m high, 1 m long).
    CGLIOSection2* AddSection(const char* name, int direction) {
        auto* section = new CGLIOSection2;
        section->SetDeviceNameEx(name, FALSE);
        section->SetDocument(&doc);
        doc.AddElement(section, TRUE);
        section->SetHeight(0.3f);
        section->SetMode(direction);
        EXPECT_EQ(crane->AddIOSection(section), 1);
        return section;
    }
    // A pallet stored in its cell.
    CGLPallet* Store(const char* name, int bank, int bay, int level) {
        CGLPallet* p = AddPalletToDocument(doc, name, bank, bay, level);
        EXPECT_EQ(bank == 1 ? crane->AddPalletToRack1(p) : crane->AddPalletToRack2(p), 1);
        return p;
    }
    // Registers a report of the event through the test gateway.
    void RegisterReport(const char* event) {
        crane->AddNamedLink1(&gateway);
        auto m = Message("SetReportEvent");
        m->SetReportEventName(event);
        crane->ReceiveMessage(std::move(m));
    }
    int Reports(const char* event) const {
        int n = 0;
        for (const auto& m : gateway.received) n += m->GetCommand() == "ReportEvent" && m->GetReportEventName() == event;
        return n;
    }
    // The time of the first event whose text contains the part, or -1.
    double TimeOf(const std::string& part) const {
        for (const TimedEvent& e : host.events)
            if (e.text.find(part) != std::string::npos) return e.time;
        return -1.0;
    }
    // Opens the document's event log and keeps its lines from now on.
    void KeepLogLines() {
        doc.SetLogSettings(&logSettings);
        doc.GetLogFiles().Open("", "crane", FALSE);
        if (CEventLog* log = doc.GetLogFiles().GetEventLog())
            log->SetLineListener([this](const CString& line) { logLines.push_back(line.str()); });
    }
    // "level,kind" of the first kept log line whose text contains the part ("" when none).
    std::string LevelAndKindOf(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) == std::string::npos) continue;
            std::vector<std::string> f;
            size_t start = 0;
            for (size_t comma; f.size() < 5 && (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
                f.push_back(line.substr(start, comma - start));
            return f.size() == 5 ? f[0] + "," + f[4] : "";
        }
        return "";
    }
    int Count(const std::string& part) const {
        int n = 0;
        for (const TimedEvent& e : host.events) n += e.text.find(part) != std::string::npos;
        return n;
    }

    ScratchDir dir;
    TimedHost host;
    CKorvexDoc doc;
    TestGateway gateway;
    CGLCrane* crane = nullptr;
    CLogOutputSettings logSettings;
    std::vector<std::string> logLines;
};
