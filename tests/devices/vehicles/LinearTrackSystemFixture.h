#pragma once
// A shuttle warehouse in the warehouse tests' document, the Ctrl key held (no stored defaults):
// what the warehouse's message, stock and shipping tests share.
#include <string>

#include "LinearTrackDocTest.h"
#include "core/log/EventLog.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ui/UiHost.h"

class LinearTrackSystemFixture : public LinearTrackDocTest {
protected:
    void SetUp() override {
        LinearTrackDocTest::SetUp();
        ui.SetKeyHeld(UiKey::Control, true);
        system = new CGLLinearTrackSystem(0.0f, 0.0f, 0.0f, "SYSTEM_STREAMER_00001", 1, &doc);
        doc.AddElement(system, TRUE);
    }
    // Whether an event line of that level and type holds the text.
    bool LoggedAs(const std::string& text, int level, int type) {
        const std::string head = CEventLog::GetLevelPrefix(level).str();
        const std::string kind = "," + CEventLog::GetKindPrefix(type).str();
        for (const std::string& line : ReadLogLines("model_071402.LOG"))
            if (line.rfind(head, 0) == 0 && line.find(kind) != std::string::npos && line.find(text) != std::string::npos)
                return true;
        return false;
    }

    CGLLinearTrackSystem* system = nullptr;
};
