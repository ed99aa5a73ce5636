#pragma once
// A document with its logs open in a scratch folder, an owner element in its model and pallets
// as the owner's loads, for the tests of the rack location arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/log/LogOutputSettings.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/CrtRandom.h"
#include "fw/DateTime.h"

class LocationArrayFixture : public ::testing::Test {
protected:
    ScratchDir scratch;
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    RecordingHost host;
    CLogOutputSettings settings;
    CKorvexDoc doc;
    ScriptedElement* owner = nullptr;
    int nextNumber = 100;

    void SetUp() override {
        doc.SetHost(&host);
        doc.SetLogSettings(&settings);
        doc.GetLogFiles().Open("", "model", TRUE);
        owner = new ScriptedElement("OWNER", 1);
        doc.AddElement(owner, TRUE);
    }
    void TearDown() override {
        // The owner stands in for a storage device, which deletes the loads it carries.
        CObList* loads = owner->GetChildList();
        while (!loads->IsEmpty()) delete loads->RemoveHead();
        doc.GetLogFiles().Close();
        fw::ResetRunRandom();
    }

    // A pallet carried by the owner, asking for a location (0 = any) and of a length.
    CGLPallet* Pallet(const char* name, int bank = 0, int bay = 0, int level = 0, float length = 1.0f) {
        auto* p = new CGLPallet(0, 0, 0, name, ++nextNumber, &doc, owner);
        p->SetBankBayLevel(bank, bay, level);
        p->SetLength(length);
        owner->GetChildList()->AddTail(p);
        return p;
    }
    // The event lines written to the model's event log, after their time stamps: "<kind>,<source>,<text>".
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const std::string& line : ReadLogLines("model_071402.LOG")) {
            // level, wall time, simulated time, day number, then the kind.
            size_t at = 0;
            for (int field = 0; field < 4 && at != std::string::npos; ++field) at = line.find(',', at + 1);
            events.push_back(line.substr(0, 2) + (at == std::string::npos ? line : line.substr(at + 1)));
        }
        return events;
    }
    // A seed whose first draw of the run's generator is the value given.
    static uint32_t SeedDrawingFirst(int value) {
        for (uint32_t seed = 0;; ++seed)
            if (fw::CrtRandom(seed).Next() == value) return seed;
    }
};
