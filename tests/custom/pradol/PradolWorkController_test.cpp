// The work controller: pick lists turned into one worker's commands, the wait for a powered worker,
// other messages dropped, and its record, parameters and sheet.
#include "PradolDocFixture.h"
#include "common/DocTestSupport.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolWorkController.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Texts = std::vector<std::string>;

// Fixture with one controller and three powered workers linked to it. Tests refer to the workers
// by their place in the link map, since that order also decides where each one's home position
// lies.
class WorkControllerTest : public PradolDocFixture {
protected:
    WorkControllerTest() {
        m_doc.SetHost(&m_recorder);
        controller = Add(new CPradolWorkController, "WORK_CONTROLLER_00001");
        // Every pick list starts with a LOAD at the first device and ends with an UNLOAD at the
        // second.
        controller->SetWorkDevice1("EMPTY_PLACE");
        controller->SetWorkDevice2("DONE_PLACE");
        // The home positions are measured from here, so the walk home checked below depends on
        // these figures.
        controller->SetPosition(10.0f, 0.0f, 5.0f);
        for (const char* name : {"MAN_A", "MAN_B", "MAN_C"}) {
            auto* man = Add(new CPradolMan, name);
            // Unpowered workers are passed over, so without this no list would be given out.
            man->SetPower(1);
            controller->AddNamedLink2(man);
        }
        // The workers in the order of the link map.
        CString name;
        void* value = nullptr;
        // The map's order need not be the order in which the links were added, so workers[0] is
        // not necessarily MAN_A.
        for (POSITION pos = controller->GetNamedLinks2().GetStartPosition(); pos;) {
            controller->GetNamedLinks2().GetNextAssoc(pos, name, value);
            workers.push_back(static_cast<CPradolMan*>(value));
        }
    }
    static std::unique_ptr<CMessage> PickList(const char* sender, const char* device, int count, const char* shipTo,
                                              const char* comment) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand("PICK_LIST");
        m->SetSender(sender);
        m->SetString("Device", device);
        m->SetInt("Count", count);
        m->SetString("ShipTo", shipTo);
        m->SetString("Comment", comment);
        return m;
    }
    // Makes a worker busier by one command. The workers themselves are never stepped in these
    // tests, so the command stays in the queue.
    static void GiveJob(CPradolMan* man) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand("WAIT");
        man->AddJob(std::move(m));
    }
    // Each queued command from the index on: its command and its texts and count.
    static Texts Queue(CPradolMan* man, int from = 0) {
        Texts texts;
        for (int k = from; k < man->GetQueueLength(); ++k) {
            CMessage* m = man->GetQueuedCommand(k);
            std::string text = m->GetCommand().str();
            for (const char* field : {"Device", "Code", "Comment"})
                if (m->GetValueObject(field)) text += std::string(" ") + field + "=" + m->GetString(field).str();
            if (m->GetValueObject("Count")) text += " Count=" + std::to_string(m->GetInt("Count"));
            texts.push_back(text);
        }
        return texts;
    }
    // Moves the controller only, so the queues keep everything it hands out and can be read in
    // full.
    void Step() { controller->UpdateStep(0.5f, FALSE, nullptr); }

    RecordingHost m_recorder;
    CPradolWorkController* controller = nullptr;
    std::vector<CPradolMan*> workers;
};

TEST_F(WorkControllerTest, PickListsGoToTheLeastBusyWorkerWhoThenWalksHome) {
    ASSERT_EQ(workers.size(), 3u);
    GiveJob(workers[0]);
    GiveJob(workers[1]);
    // The queues hold 1, 1 and 0 commands, so the third worker is the least busy. He gets all
    // three lists, although the first alone brings him to 4 commands: the choice is made once for
    // everything waiting, not again for each list.
    CPradolMan* chosen = workers[2];
    controller->ReceiveMessage(PickList("AUTO_WH_1", "RACK_1", 4, "S01", "V1"));
    controller->ReceiveMessage(PickList("AUTO_WH_1", "RACK_2", 2, "S02", "V2"));
    controller->ReceiveMessage(PickList("AUTO_WH_2", "RACK_3", 7, "S01", "V3"));
    EXPECT_EQ(controller->GetPickLists().GetCount(), 3);
    // Receiving a list only stores it. The commands are made in the controller's next step.
    EXPECT_EQ(chosen->GetQueueLength(), 0);

    Step();
    EXPECT_EQ(controller->GetPickLists().GetCount(), 0);
    EXPECT_EQ(workers[0]->GetQueueLength(), 1);
    EXPECT_EQ(workers[1]->GetQueueLength(), 1);
    Texts expected;
    const char* lists[3][4] = {{"RACK_1", "4", "S01", "V1"}, {"RACK_2", "2", "S02", "V2"}, {"RACK_3", "7", "S01", "V3"}};
    for (const auto& l : lists) {
        const std::string comment = std::string(" Comment=") + l[3];
        expected.push_back("LOAD Device=EMPTY_PLACE" + comment);
        expected.push_back(std::string("PICKUP_FROM_PALLET Device=") + l[0] + comment + " Count=" + l[1]);
        expected.push_back(std::string("SET_TRACKCODE Code=") + l[2] + comment);
        expected.push_back("UNLOAD Device=DONE_PLACE" + comment);
    }
    // One WORK_END closes the whole batch and names the sender of the last list, AUTO_WH_2; there
    // is none for AUTO_WH_1. Together with the walk home that makes 3 * 4 + 2 = 14 commands.
    expected.push_back("WORK_END Device=AUTO_WH_2 Comment=");
    expected.push_back("GOTO_POS Comment=");
    EXPECT_EQ(Queue(chosen), expected);
    for (int k = 0; k < chosen->GetQueueLength(); ++k)
        EXPECT_EQ(chosen->GetQueuedCommand(k)->GetSender(), CString("WORK_CONTROLLER_00001")) << k;
    // Home is 3 m along the controller's own x axis: the third worker of the map.
    CMessage* home = chosen->GetQueuedCommand(13);
    EXPECT_FLOAT_EQ(home->GetFloat("XPos"), 13.0f);
    EXPECT_FLOAT_EQ(home->GetFloat("YPos"), 0.0f);
    EXPECT_FLOAT_EQ(home->GetFloat("ZPos"), 5.0f);
    // Every command is written to the message window with its comment.
    const std::string head = "WORK_CONTROLLER_00001,D," + chosen->GetName().str() + ",";
    Texts written;
    for (const std::string& line : m_recorder.messages)
        if (line.rfind(head, 0) == 0)
            written.push_back(line.substr(head.size(), line.find(',', head.size()) + 1 - head.size()));
    EXPECT_EQ(written, (Texts{"V1,", "V1,", "V1,", "V1,", "V2,", "V2,", "V2,", "V2,", "V3,", "V3,", "V3,", "V3,", ",",
                              ","}));

    // Nothing waits: the next step gives nothing.
    Step();
    EXPECT_EQ(chosen->GetQueueLength(), 14);
}

TEST_F(WorkControllerTest, WithoutAPoweredWorkerTheListsWaitAndTheWaitIsLoggedOnce) {
    for (CPradolMan* man : workers) man->SetPower(0);
    controller->ReceiveMessage(PickList("AUTO_WH_1", "RACK_1", 4, "S01", "V1"));
    controller->ReceiveMessage(PickList("AUTO_WH_1", "RACK_2", 2, "S02", "V2"));
    // Four steps with lists waiting must log one line, not four, and must leave both lists in
    // place.
    for (int k = 0; k < 4; ++k) Step();
    EXPECT_EQ(controller->GetPickLists().GetCount(), 2);
    EXPECT_EQ(CountLogged("No worker available"), 1);
    EXPECT_TRUE(LoggedAs("No worker available", 1, 12));

    workers[1]->SetPower(1);
    Step();
    EXPECT_EQ(controller->GetPickLists().GetCount(), 0);
    // Two lists of four commands plus WORK_END and GOTO_POS make 10. Index 8 in the next check is
    // where the closing pair starts.
    EXPECT_EQ(workers[1]->GetQueueLength(), 10);
    EXPECT_EQ(Queue(workers[1], 8), (Texts{"WORK_END Device=AUTO_WH_1 Comment=", "GOTO_POS Comment="}));
    // A later wait is said again.
    workers[1]->SetPower(0);
    controller->ReceiveMessage(PickList("AUTO_WH_1", "RACK_3", 1, "S03", "V3"));
    // The handover above ended the first wait, so this step logs the second one. The step after it
    // stays silent, which gives 1 + 1 = 2 lines.
    Step();
    Step();
    EXPECT_EQ(CountLogged("No worker available"), 2);
}

TEST_F(WorkControllerTest, OtherMessagesAreDroppedOnReceipt) {
    auto load = std::make_unique<CMessage>();
    load->SetCommand("LOAD");
    controller->ReceiveMessage(std::move(load));
    // Checked before any step, so the message was dropped in ReceiveMessage itself and not sorted
    // out later.
    EXPECT_EQ(controller->GetPickLists().GetCount(), 0);
    Step();
    for (CPradolMan* man : workers) EXPECT_EQ(man->GetQueueLength(), 0);
}

TEST_F(WorkControllerTest, RecordParametersAndSheetCarryTheTwoDevices) {
    CArchive bare;
    auto* lone = Add(new CPradolWorkController, "WORK_CONTROLLER_00002");
    // The second device is left unset to show that the record still writes it, as an empty text
    // after the first.
    lone->SetWorkDevice1("A");
    lone->Serialize(bare);
    CArchive expected;
    lone->CGLElement::Serialize(expected);
    // The record version, followed by the link count, which is 0 because this controller has no
    // workers, and then the two device names.
    expected << int32_t(1);
    expected.WriteCount(0);
    expected << CString("A") << CString();
    EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());

    // The page's initialisation keeps the controller that started it.
    auto* warehouse = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00001");
    EXPECT_TRUE(controller->InitializeFromFiles(warehouse));
    EXPECT_EQ(controller->GetOrigin(), warehouse);
    m_doc.RemoveElement(warehouse, 1);
    // Once the origin has left the model the pointer must be null, as it would otherwise point to
    // a removed element.
    EXPECT_EQ(controller->GetOrigin(), nullptr);

    // A list is left waiting on purpose: pick lists are not part of the record, and the reopened
    // controller must start with none.
    controller->ReceiveMessage(PickList("AUTO_WH_1", "RACK_1", 4, "S01", "V1"));
    ExpectReopensAlike("work", [](CKorvexDoc& reopened) {
        auto* again = dynamic_cast<CPradolWorkController*>(reopened.FindElementByName("WORK_CONTROLLER_00001"));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetWorkDevice1(), CString("EMPTY_PLACE"));
        EXPECT_EQ(again->GetWorkDevice2(), CString("DONE_PLACE"));
        EXPECT_EQ(again->GetDocument(), &reopened);
        EXPECT_EQ(again->GetPickLists().GetCount(), 0);
        void* linked = nullptr;
        EXPECT_TRUE(again->GetNamedLinks2().Lookup("MAN_B", linked));
        // The link must lead to the worker in the reopened document, not to the MAN_B of the
        // document that was saved.
        EXPECT_EQ(linked, reopened.FindElementByName("MAN_B"));
    });

    CPtrList list;
    controller->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), (Texts{"Time1", "WorkDevice1", "WorkDevice2"}));
    for (const char* gone : {"Form", "Color2R", "Color3B"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    DeleteParameterList(&list);

    ASSERT_EQ(controller->EditProperties(), 1);
    CGeneralDialog* sheet = controller->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Work Controller");
    EXPECT_TRUE(sheet->m_generalPage.m_bSpeed1Shown);
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    EXPECT_EQ(page.m_strParamLabel[9], "DEVICE1");
    EXPECT_EQ(page.m_strParam[9], "EMPTY_PLACE");
    EXPECT_EQ(page.m_strParamLabel[10], "DEVICE2");
    // Only the second device is changed on the page. Apply has to carry the new text from index 10
    // back to the controller.
    page.m_strParam[10] = "OTHER_PLACE";
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(controller->GetWorkDevice2(), CString("OTHER_PLACE"));
    controller->DestroyProperties();
}

}  // namespace
