// The customer part sink: it consumes as the part sink does and tells every linked element of
// each load it takes.
#include "PradolDocFixture.h"
#include "common/ParamTestDevice.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "custom/pradol/PradolPartSink.h"
#include "devices/loads/boxes/GLBox.h"

namespace {

class PradolPartSinkTest : public PradolDocFixture {
protected:
    CGLBox* NewBox(const char* name) {
        return Add(new CGLBox(0, 0, 0, name, "B", 0, 0.3f, 0.2f, 0.3f, 1, 1, 1, nullptr), name);
    }
};

TEST_F(PradolPartSinkTest, EveryListenerHearsOfEveryLoadAndAnUnlinkedSinkCountsAsThePartSink) {
    auto* sink = Add(new CPradolPartSink, "PART_SINK2_00001");
    auto* plain = Add(new CGLPartSink, "PART_SINK_00002");
    // These loads come before any link exists, so the sink must work without listeners. Both stay
    // in its child list.
    for (const char* name : {"A", "B"}) {
        EXPECT_EQ(sink->AcceptLoad(NewBox(name)), 1);
    }
    EXPECT_EQ(plain->AcceptLoad(NewBox("C")), 1);
    EXPECT_EQ(sink->GetChildList()->GetCount(), 2);
    EXPECT_EQ(CountLogged("A arrived at here."), 1);

    auto* first = Add(new CMessageCatcher("L1"), "L1");
    auto* second = Add(new CMessageCatcher("L2"), "L2");
    // Links are added only now, so loads A and B are not reported afterwards. Each listener gets
    // exactly two messages, one for D and one for E, and the first listener does not use up the
    // message for the second.
    sink->AddNamedLink2(first);
    sink->AddNamedLink2(second);
    sink->AcceptLoad(NewBox("D"));
    sink->AcceptLoad(NewBox("E"));
    for (CMessageCatcher* listener : {first, second}) {
        ASSERT_EQ(listener->received.size(), 2u);
        for (const auto& message : listener->received) {
            EXPECT_EQ(message->GetCommand(), CString("PALLET_DELETED"));
            // The sender is the sink's own name, not the load's, so a listener linked to several
            // sinks can tell which one took the load.
            EXPECT_EQ(message->GetSender(), CString("PART_SINK2_00001"));
        }
    }

    const AddDeviceRow* row = FindAddDeviceRow(33069);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
}

}  // namespace
