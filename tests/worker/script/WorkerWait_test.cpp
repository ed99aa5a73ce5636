// "WAIT": the worker pauses for the given seconds, and with a log number the start of the pause is
// one time-log event made of the log texts, the job manager's name and the seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "worker/WorkerTestSupport.h"

namespace {

class WaitTest : public WorkerRunFixture {};

TEST_F(WaitTest, TheWaitLogsItsLineWithTheFieldsGivenAndLastsItsSeconds) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> args;
        const char* line;  // "" when no event is written
    };
    const Case cases[] = {
        {{{"Seconds", "0"}, {"LogNum", "E"}, {"LogMes", "after"}}, "E,after,JM1,0.000000"},
        {{{"Seconds", "2.5"}, {"LogNum", "7"}, {"LogMes", "m"}, {"LogMes2", "two"}}, "7,m,JM1,two,2.500000"},
        {{{"Seconds", "1"}, {"LogNum", "7"}, {"LogMes", "m"}, {"LogMes3", "three"}}, "7,m,JM1,,three,1.000000"},
        {{{"Seconds", "1"}, {"LogMes", "m"}}, ""},
    };
    CGLInstructionListMan* w = AddWorker();
    w->SetJobManagerName("JM1");
    size_t events = 0;
    for (const Case& c : cases) {
        Queue(w, "WAIT", c.args);
        w->UpdateStep(0.25f, FALSE, nullptr);
        SCOPED_TRACE(c.line);
        const std::vector<WorkerEvent> logged = EventsOfKind("MAN_CMD");
        if (*c.line) {
            ASSERT_EQ(logged.size(), ++events);
            EXPECT_EQ(logged.back().text, c.line);
        } else {
            EXPECT_EQ(logged.size(), events);
        }
        // The wait lasts its seconds: over at once for 0, still running after a quarter second else.
        EXPECT_EQ(w->m_nState, w->m_fWaitTime > 0.25f ? 6 : 0);
        w->m_nState = 0;
        w->ResetExecutionState();
    }
    EXPECT_TRUE(EventsOfKind("CMD_UNDEFINED").empty());
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
