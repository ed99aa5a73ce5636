// korvex-run with a worker whose script keeps a string list, converts a stock location and reads a
// picking-list record: the run reports no command error and the saved model holds the results.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "fw/StringListObject.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Builds a one-worker model in memory, saves it to a scratch file and lets a separate host process
// run it for one second and save it again. The test then loads that second file, so the values
// checked have passed through both the script run and serialization.
TEST(KorvexRunScriptData, ListsLocationsAndPickingRecordsAreKeptInTheSavedWorker) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "INSTRUCTION_LIST_MAN_00001", 1, &doc);
        // Order matters: the list grows to B, A, then the tail removal leaves only B. Both list
        // reads write to @E, so the later one decides its final value.
        for (const char* line :
             {"NEW_STRINGLIST,@L", "ADD_LIST_TAIL,@L,A", "ADD_LIST_HEAD,@L,B", "GET_LIST_HEAD,@L,@E",
              "REMOVE_LIST_TAIL,@L,@E", "CONV_LOCATION4,01-02-03-04,@D,@O",
              "SET_VALUE,@P,*X1:b:s:0105060708:G1:1.0:2.5:3.0:C9:4:0:k1:k2:k3:L2:",
              "GET_PICKING_LIST,@P,1,@ID,x,x,x,x,x,x,x,@C"}) {
            std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(worker, line);
            ASSERT_NE(m, nullptr) << line;
            // The instruction list takes over the raw pointer, so the message must not be used
            // through m afterwards.
            worker->GetInstructions().AddTail(m.release());
        }
        doc.AddElement(worker, TRUE);
        doc.SetRunningNumber(1);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("script.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out =
        RunHostProgram(dir, dir.file("script.emu") + " --seconds 1 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(out.find("Command error"), std::string::npos) << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00001"));
    ASSERT_NE(worker, nullptr);
    CParametersOfILM& store = worker->GetParameters();
    // GET_LIST_HEAD would leave B here; A shows that REMOVE_LIST_TAIL ran after it and stored the
    // removed text.
    EXPECT_EQ(store.GetValue("@E"), "A");
    EXPECT_EQ(store.GetValue("@D"), "STOCK01");
    EXPECT_EQ(store.GetValue("@O"), "02-03-04");
    EXPECT_EQ(store.GetValue("@ID"), "X1");
    // @C is the ninth output argument and receives the record's ninth colon-separated field, after
    // seven x placeholders.
    EXPECT_EQ(store.GetValue("@C"), "C9");
    auto* list = DynamicDownCast<CStringListObject>(store.GetObject("@L"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_texts.GetCount(), 1);
    EXPECT_EQ(list->m_texts.GetHead(), "B");
    // An empty queue shows that all eight commands were consumed before the save.
    EXPECT_TRUE(worker->GetInstructions().IsEmpty());
    after.OnCloseDocument();
}

}  // namespace
