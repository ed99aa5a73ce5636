// The customer's worker: its settings and record, its data file, the start of each command and
// the request protocol with the stocks, and the controllers' work commands.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "PradolDocFixture.h"
#include "common/DocTestSupport.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "custom/pradol/PradolController.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"

namespace {

// The archive decides the direction of Serialize: a default-constructed one collects bytes, as
// here, while one built from bytes reads them back. Two objects can so be compared field for field
// through their stored bytes.
std::vector<uint8_t> Store(CObject& object) {
    CArchive out;
    object.Serialize(out);
    return out.TakeBuffer();
}

// A stock that answers every request with the commands the test prepared, and notes the request.
class AnsweringStock : public CPradolStock {
public:
    // Set before the worker starts its request. The commands come back in this order, and an empty
    // list answers the request with nothing to do.
    std::vector<std::string> answers;  // keywords
    std::vector<std::string> requests;  // command:Code:TrackCode
    // The messages are allocated here and handed over in the list; the stock keeps no pointer to
    // them. Each one names the device C1, so a test that starts these commands needs an element of
    // that name in its model.
    void BuildWorkCommands(CMessage* request, CGLElement* worker, CObList& list) override {
        // An unload request for a pallet with code PC9 and destination T3 is noted as
        // ASK_UNLOAD:PC9:T3.
        requests.push_back((request->GetCommand() + ":" + request->GetString("Code") + ":" +
                            request->GetString("TrackCode")).str());
        for (const std::string& keyword : answers) {
            auto* message = new CMessage;
            message->SetCommand(keyword.c_str());
            message->SetString("Device", "C1");
            list.AddTail(message);
        }
    }
};

// A controller that keeps what reaches it.
class ListeningController : public CPradolController {
public:
    std::vector<std::string> received;
    // The message is owned by the parameter and is gone on return, so its content is kept as text.
    // A finished job of worker W1 with parameter P reads WORK_END:P:W1.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override {
        received.push_back((message->GetCommand() + ":" + message->GetString("Param") + ":" +
                            message->GetSender()).str());
    }
};

class PradolManTest : public PradolDocFixture {
protected:
    PradolManTest() { m_doc.SetHost(&m_recorder); }
    // The recorder is a member of this derived class and is destroyed before the base part that
    // holds the document. Detaching it here keeps the document from calling a dead host during its
    // own teardown.
    ~PradolManTest() override { m_doc.SetHost(nullptr); }

    CPradolMan* Worker(const char* name) {
        auto* worker = Add(new CPradolMan, name);
        worker->SetDocument(&m_doc);
        return worker;
    }
    // Index 0 is the head of the queue, the command that is started next. Reading the keywords
    // leaves the queue as it is.
    static std::vector<std::string> Queue(CPradolMan* worker) {
        std::vector<std::string> out;
        for (int i = 0; i < worker->GetQueueLength(); ++i) out.push_back(worker->GetQueuedCommand(i)->GetCommand().str());
        return out;
    }
    // Marks the data file as read (a missing one) so that the queue holds only what the test gives.
    void SkipDataFile(CPradolMan* worker) {
        // The file is never created, and a data file that cannot be read still counts as loaded.
        // The scratch path also keeps the worker from its default name, which is relative to the
        // working folder. Call this before adding jobs, as the callers here do, because the first
        // take is what triggers the reading.
        worker->SetDataFileName(m_scratch.file("none.dat").c_str());
        worker->TakeNextCommand();
    }
    // Compares whole lines, with every comma and space, and counts over the whole test so far. An
    // expected 1 therefore also says that the line was not written earlier.
    int CountShown(const std::string& text) const {
        int n = 0;
        for (const std::string& line : m_recorder.messages) n += line == text;
        return n;
    }
    RecordingHost m_recorder;
};

TEST_F(PradolManTest, DefaultsSchemaArmSpeedsAndTheRangesACommandRestores) {
    CPradolMan* worker = Worker("W1");
    EXPECT_FLOAT_EQ(worker->GetLength(), 1.3f);
    EXPECT_FLOAT_EQ(worker->GetWidth(), 1.2f);
    EXPECT_FLOAT_EQ(worker->GetHeight(), 0.3f);
    EXPECT_FLOAT_EQ(worker->GetSpeed(), 1.1f);
    EXPECT_FLOAT_EQ(worker->GetUniformScale(), 0.8f);
    EXPECT_EQ(worker->GetDataFileName(), CString(".\\pradol_man1.dat"));
    EXPECT_FLOAT_EQ(worker->GetPickSpeed1(), 60.0f);   // (180 - 150) * 2 / 1
    EXPECT_FLOAT_EQ(worker->GetDeliverSpeed2(), 100.0f);  // (-20 - -70) * 2 / 1
    int count = 0;
    // The count is in pairs of name and type, so the twelve comma-separated entries give 6.
    EXPECT_EQ(worker->GetWriteValueSchema(&count),
              CString("Speed,FLOAT,Power,BOOL,PickTime,FLOAT,DeliverTime,FLOAT,ForkSpeed,FLOAT,ForkPalletTransferSpeed,FLOAT"));
    EXPECT_EQ(count, 6);

    // A pick time of zero would divide by zero in the arm speeds. UpdateArmSpeeds raises it to
    // 0.001 first, so the 30 degree arc gives 30 * 2 / 0.001 = 60000 and the 50 degree arc 50 * 2
    // / 0.001 = 100000.
    worker->SetPickTime(0.0f);
    worker->UpdateArmSpeeds();
    EXPECT_FLOAT_EQ(worker->GetPickTime(), 0.001f);
    EXPECT_FLOAT_EQ(worker->GetPickSpeed1(), 60000.0f);
    EXPECT_FLOAT_EQ(worker->GetPickSpeed2(), 100000.0f);

    // ResetCommandState puts the fork height back to 2.0 although 1.5 is a positive value, while
    // the zero speed and the negative scale return to their defaults, 1.3 and 0.8.
    worker->SetForkHeight(1.5f);
    worker->SetForkSpeed(0.0f);
    worker->SetUniformScale(-1.0f);
    worker->ResetCommandState();
    EXPECT_FLOAT_EQ(worker->GetForkHeight(), 2.0f);
    EXPECT_FLOAT_EQ(worker->GetForkSpeed(), 1.3f);
    EXPECT_FLOAT_EQ(worker->GetUniformScale(), 0.8f);

    // Through the value protocol: a data file only inside the model's folder.
    CMessageValue outside;
    // A refused name returns 0 and leaves the previous one in place; an accepted one returns 1 and
    // is stored with its backslash unchanged.
    outside.SetString("/etc/passwd");
    EXPECT_EQ(worker->SetValueByName("DataFileName", outside), 0);
    EXPECT_EQ(worker->GetDataFileName(), CString(".\\pradol_man1.dat"));
    CMessageValue inside;
    inside.SetString("men\\w1.dat");
    EXPECT_EQ(worker->SetValueByName("DataFileName", inside), 1);
    EXPECT_EQ(worker->GetDataFileName(), CString("men\\w1.dat"));
}

TEST_F(PradolManTest, TheRecordRoundTripsWithItsQueueAndAnOldRecordKeepsTheDefaults) {
    CPradolMan* worker = Worker("W1");
    // These values differ from the defaults (1.3, 1 and 0), so a field that is lost on the way
    // cannot pass unnoticed.
    worker->SetForkSpeed(0.7f);
    worker->SetEntryId(2);
    worker->SetCasePickTime(4.0f);
    worker->AddJob(worker->CreateCommandMessage("GOTO"));
    worker->AddJob(worker->CreateAskMessage("ASK_PICKUP", "S1"));
    const std::vector<uint8_t> bytes = Store(*worker);

    CPradolMan back;
    CArchive in(bytes);
    back.Serialize(in);
    // Reading must use up the record exactly, and storing the copy again must give the same bytes.
    // Together the two checks also cover fields that have no check of their own below.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(Store(back), bytes);
    EXPECT_EQ(Queue(&back), (std::vector<std::string>{"GOTO", "ASK_PICKUP"}));
    EXPECT_EQ(back.GetQueuedCommand(1)->GetString("Server"), CString("S1"));
    EXPECT_FLOAT_EQ(back.GetForkSpeed(), 0.7f);
    EXPECT_EQ(back.GetEntryId(), 2);
    EXPECT_FLOAT_EQ(back.GetCasePickTime(), 4.0f);

    // Version 1: the common fields only, then the spare strings and the queue.
    CPradolMan source;
    CArchive v1;
    // The qualified call writes only the common element part, without the worker's own record. The
    // old layout then follows by hand, where order and type both matter: the int32_t casts and the
    // f suffixes fix the width of each value.
    source.CGLElement::Serialize(v1);
    v1 << int32_t(1) << int32_t(1) << int32_t(0) << 0.5f << 0.0f << 0.0f << 0.0f << int32_t(0) << 0.0f
       << CString("old.dat") << 2.0f << 2.0f << 0.0f << 0.0f << 0.0f << 0.0f << CString() << CString() << CString()
       << CString() << int32_t(1) << int32_t(0) << 150.0f << -70.0f << 15.0f << 15.0f << 0.0f << 0.0f;
    CStringArray spare;
    // The spare strings are written even though there are none, because the reader expects the
    // array between the fields and the queue.
    SerializeStringArray(v1, spare);
    CObList queue;
    auto* stored = new CMessage;
    stored->SetCommand("WAIT");
    queue.AddTail(stored);
    SerializeMessageList(v1, queue);
    // The list holds plain pointers and does not free them, so the message is deleted by hand, and
    // only after its content has gone into the archive.
    delete stored;
    CPradolMan old;
    CArchive v1in(v1.GetBuffer());
    old.Serialize(v1in);
    // The reader must stop asking for fields that this version does not have. Those keep what the
    // constructor gave them, such as fork speed 1.3 and entry 1, and the queue behind them is
    // still found at the right place.
    EXPECT_TRUE(v1in.IsAtEnd());
    EXPECT_EQ(old.GetForm(), 1);
    EXPECT_EQ(old.GetDataFileName(), CString("old.dat"));
    EXPECT_FLOAT_EQ(old.GetForkSpeed(), 1.3f);
    EXPECT_FLOAT_EQ(old.GetForkTransferSpeed(), 1.1f);
    EXPECT_EQ(old.GetEntryId(), 1);
    EXPECT_EQ(old.GetAreaId(), 1);
    EXPECT_FLOAT_EQ(old.GetCasePickTime(), 0.0f);
    EXPECT_EQ(Queue(&old), (std::vector<std::string>{"WAIT"}));
}

TEST_F(PradolManTest, TheDataFileIsReadOnceAndItsCommandsAreTakenInOrder) {
    CPradolMan* worker = Worker("W1");
    const std::string path = m_scratch.file("w1.dat");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the worker reads it. The comment and the blank line are passed over; FOO is no known
    // keyword and ends up in the log instead of the queue.
    std::ofstream(path) << "// c\n\nGOTO,CONV1\nFOO,1\n";
    worker->SetDataFileName(path.c_str());
    Add(new CPradolPallet, "CONV1");

    // StartNextCommand returns 1 when a command is now running, such as GOTO or WAIT. It returns 0
    // when nothing is left running: the queue was empty, the command was refused, or it was
    // finished within the call.
    ASSERT_EQ(worker->StartNextCommand(), 1);
    EXPECT_EQ(CountLogged("Command error [FOO,1]."), 1);
    EXPECT_GT(CountLogged("Parameter : Speed"), 0) << "the parameters are logged first";
    // The second field is the kind of the command: S for one from the data file, and further down
    // R for a retry and W for a wait.
    EXPECT_EQ(CountShown("W1, S, , GOTO,CONV1,"), 1);
    EXPECT_EQ(CountLogged(" Next Command is GOTO: Taget is CONV1"), 1);
    EXPECT_EQ(worker->GetCurrentCommand(), CString("GOTO"));
    EXPECT_EQ(worker->GetDeviceName(), CString("CONV1"));
    EXPECT_EQ(worker->GetWorkState(), 1);

    // Reset empties the queue but leaves the mark that the file has been read. Without that mark
    // GOTO would be queued again and the next start would return 1.
    worker->Reset();
    EXPECT_EQ(worker->GetQueueLength(), 0);
    EXPECT_EQ(worker->StartNextCommand(), 0) << "a reset does not read the file again";

    // This worker keeps the default file name, which is not found here. The failure is logged, and
    // the file is marked as read all the same, which SkipDataFile relies on.
    CPradolMan* missing = Worker("W2");
    EXPECT_EQ(missing->StartNextCommand(), 0);
    EXPECT_EQ(CountLogged(".\\pradol_man1.dat is not specified."), 1);
    EXPECT_EQ(missing->IsScriptLoaded(), 1);
}

TEST_F(PradolManTest, RequestsRunTheStocksAnswersFirstAndRefusalsAreLogged) {
    CPradolMan* worker = Worker("W1");
    SkipDataFile(worker);
    auto* stock = Add(new AnsweringStock, "S1");
    Add(new CPradolPallet, "C1");
    stock->answers = {"GOTO", "PICKUP", "WAIT"};
    auto ask = worker->CreateAskMessage("ASK_PICKUP", "S1");
    ask->SetString("Comment", "ORDER7");
    worker->AddJob(std::move(ask));
    // A command already waiting behind the request shows where the answers go: ahead of it and in
    // the stock's order, so ASK_PICKUP, POWER_ON becomes GOTO, PICKUP, WAIT, POWER_ON.
    worker->AddJob(worker->CreateCommandMessage("POWER_ON"));

    EXPECT_EQ(worker->StartNextCommand(), 0);
    EXPECT_EQ(Queue(worker), (std::vector<std::string>{"GOTO", "PICKUP", "WAIT", "POWER_ON"}));
    // The comment of the request is passed on to each of the three answers, so the commands stay
    // tied to their order. POWER_ON did not come from the stock and is left out of the loop.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(worker->GetQueuedCommand(i)->GetString("Comment"), CString("ORDER7"));
    EXPECT_EQ(worker->GetAskCount(), 1);
    EXPECT_EQ(CountLogged(" Current Command is ASK_PICKUP: Taget is S1"), 1);

    // ASK_UNLOAD needs a held pallet, whose codes go with the request.
    worker->Reset();
    stock->answers = {"DO_UNLOAD"};
    // With nothing held there are no codes to send, so the request is logged as an error and
    // dropped, and the stock's prepared answer does not reach the queue.
    worker->AddJob(worker->CreateAskMessage("ASK_UNLOAD", "S1"));
    EXPECT_EQ(worker->StartNextCommand(), 0);
    EXPECT_EQ(CountLogged("Command error [ASK_UNLOAD]."), 1);
    EXPECT_EQ(worker->GetQueueLength(), 0);
    auto* pallet = Add(new CPradolPallet, "P1");
    // In the request the pallet's code becomes Code and its destination becomes TrackCode.
    pallet->SetCode("PC9");
    pallet->SetDestination("T3");
    worker->SetLoad(pallet);
    worker->AddJob(worker->CreateAskMessage("ASK_UNLOAD", "S1"));
    worker->StartNextCommand();
    EXPECT_EQ(stock->requests.back(), "ASK_UNLOAD:PC9:T3");
    EXPECT_EQ(Queue(worker), (std::vector<std::string>{"DO_UNLOAD"}));

    // ASK_END only tells the stock; an unknown stock refuses the request.
    worker->Reset();
    // The stock still has DO_UNLOAD prepared from above, yet nothing is queued for ASK_END. The
    // first start uses up ASK_END alone, and ASK_LOAD is refused only at its own start, not when
    // it is added.
    worker->AddJob(worker->CreateAskMessage("ASK_END", "S1"));
    worker->AddJob(worker->CreateAskMessage("ASK_LOAD", "NOWHERE"));
    worker->StartNextCommand();
    EXPECT_EQ(Queue(worker), (std::vector<std::string>{"ASK_LOAD"}));
    worker->StartNextCommand();
    EXPECT_EQ(CountLogged("Command error [ASK_LOAD]."), 1);

    // A retry is written with kind R.
    worker->QueueRetryPickup("S1", "X1", 2);
    EXPECT_EQ(CountLogged(" RetryPickUp X1."), 1);
    stock->answers = {};
    worker->StartNextCommand();
    EXPECT_EQ(CountShown("W1, R, , ASK_PICKUP,S1,X1,2"), 1);
}

TEST_F(PradolManTest, CommandsThatCompleteAtOnceOrStartACycle) {
    CPradolMan* worker = Worker("W1");
    SkipDataFile(worker);
    Add(new CPradolPallet, "C1");
    auto deliver = worker->CreateCommandMessage("DELIVER");
    deliver->SetString("Device", "C1");
    // A batch number of 0 is held by the worker as -1.
    deliver->SetInt("BATCHNO", 0);
    worker->AddJob(std::move(deliver));
    EXPECT_EQ(worker->StartNextCommand(), 1);
    EXPECT_EQ(worker->GetBatchNo(), -1);

    worker->Reset();
    auto wait = worker->CreateCommandMessage("WAIT");
    // The duration travels as text and is turned into a number at the start, while the written
    // line repeats the text as given.
    wait->SetString("Seconds", "2.5");
    worker->AddJob(std::move(wait));
    EXPECT_EQ(worker->StartNextCommand(), 1);
    EXPECT_EQ(worker->GetWorkState(), 6);
    EXPECT_FLOAT_EQ(worker->GetWaitTime(), 2.5f);
    EXPECT_EQ(CountShown("W1, W, , WAIT,2.5,,,,"), 1);

    worker->Reset();
    auto turn = worker->CreateCommandMessage("TURN_POS");
    turn->SetFloat("XPos", 5.0f);
    turn->SetFloat("ZPos", 0.0f);
    worker->AddJob(std::move(turn));
    EXPECT_EQ(worker->StartNextCommand(), 0);
    // Adding 360 before the remainder makes equal angles compare equal: a rotation of -270 also
    // gives 90. The turn has no running phase, so the new angle is there as soon as the start
    // returns.
    EXPECT_NEAR(std::fmod(worker->GetYRotation() + 360.0f, 360.0f), 90.0f, 0.01f) << "turned toward +x";

    // Each start handles one command, so the two behind POWER_OFF stay queued until the later
    // calls. LOAD is a known keyword without its device and JUMP an unknown one; both are logged
    // in the same form and leave no current command behind.
    worker->AddJob(worker->CreateCommandMessage("POWER_OFF"));
    worker->AddJob(worker->CreateCommandMessage("LOAD"));  // no device: refused
    worker->AddJob(worker->CreateCommandMessage("JUMP"));
    EXPECT_EQ(worker->StartNextCommand(), 0);
    EXPECT_TRUE(worker->IsPowerOff());
    CMessageValue on;
    on.SetBool(TRUE);
    EXPECT_EQ(worker->SetValueByName("Power", on), 1);
    EXPECT_FALSE(worker->IsPowerOff());
    EXPECT_EQ(worker->StartNextCommand(), 0);
    EXPECT_EQ(CountLogged("Command error [LOAD]."), 1);
    EXPECT_EQ(worker->StartNextCommand(), 0);
    EXPECT_EQ(CountLogged("Command error [JUMP]."), 1);
    EXPECT_EQ(worker->GetCurrentCommand(), CString());
}

TEST_F(PradolManTest, ControllerCommandsAreQueuedWrittenAndLogged) {
    auto* controller = Add(new ListeningController, "CTRL1");
    controller->SetPosition(10.0f, 0.0f, 5.0f);
    CPradolMan* worker = Worker("W1");
    SkipDataFile(worker);

    // The kind Y goes only into the written line, while the stock and the reverse flag travel in
    // the message. The sender is the controller's name, which is how a reply finds its way back.
    controller->SendAskUnload(worker, "S1", "Y", TRUE);
    ASSERT_EQ(worker->GetQueueLength(), 1);
    CMessage* ask = worker->GetQueuedCommand(0);
    EXPECT_EQ(ask->GetCommand(), CString("ASK_UNLOAD"));
    EXPECT_EQ(ask->GetString("Server"), CString("S1"));
    EXPECT_EQ(ask->GetBool("Reverse"), TRUE);
    EXPECT_EQ(ask->GetSender(), CString("CTRL1"));
    EXPECT_EQ(CountShown("CTRL1,D,W1,Y,ASK_UNLOAD,S1"), 1);
    EXPECT_EQ(CountLogged(" Add Ask Unload Message to W1."), 1);

    controller->SendLoad(worker, "C1", "J");
    EXPECT_EQ(CountShown("CTRL1,D,W1,J,LOAD,C1,"), 1);
    // Inserted commands go to the head, so the one inserted last runs first. ASK_UNLOAD, LOAD
    // becomes GOTO_POS, ASK_UNLOAD, LOAD and then gets the request to S2 in front.
    controller->InsertPositionCommand(worker, "GOTO_POS", 0.0f, 0.0f, 0.0f, "");
    controller->InsertAskUnload(worker, "S2", "", FALSE);
    EXPECT_EQ(Queue(worker), (std::vector<std::string>{"ASK_UNLOAD", "GOTO_POS", "ASK_UNLOAD", "LOAD"}));

    // Positions are given relative to the controller and stored in world coordinates: the
    // controller stands at (10, 0, 5), so (1, 0, 0) becomes (11, 0, 5).
    controller->SendPositionCommand(worker, "GOTO_POS", 1.0f, 0.0f, 0.0f, "Z");
    CMessage* pos = worker->GetQueuedCommand(worker->GetQueueLength() - 1);
    EXPECT_FLOAT_EQ(float(pos->GetFloat("XPos")), 11.0f);
    EXPECT_FLOAT_EQ(float(pos->GetFloat("YPos")), 0.0f);
    EXPECT_FLOAT_EQ(float(pos->GetFloat("ZPos")), 5.0f);
    EXPECT_EQ(CountShown("CTRL1,D,W1,Z,GOTO_POS,11.000000,0.000000,5.000000"), 1);

    // The head-inserting commands need a worker with a queue.
    auto* other = Add(new ListeningController, "NOT_A_MAN");
    controller->InsertAskUnload(other, "S1", "", FALSE);
    EXPECT_EQ(CountLogged(" Add Ask Unload Message to NOT_A_MAN."), 0);
    EXPECT_EQ(CountLogged("NOT_A_MAN is not a picking man"), 1);

    // WORK_END comes back to the controller once the worker reaches it.
    worker->Reset();
    // The kind is also sent as Param, so the controller can tell which job has ended. The message
    // is delivered within StartNextCommand, which is why it can be checked right after the call.
    controller->SendWorkEnd(worker, "P");
    EXPECT_EQ(worker->StartNextCommand(), 0);
    EXPECT_EQ(controller->received, (std::vector<std::string>{"WORK_END:P:W1"}));
}

TEST_F(PradolManTest, TheLeastBusyWorkerIsThePoweredOneWithTheFewestCommands) {
    auto* controller = Add(new CPradolController, "CTRL1");
    // An arbitrary start value shows that the index is left untouched when no worker is found.
    int index = 7;
    EXPECT_EQ(controller->FindLeastBusyWorker(index), nullptr);
    EXPECT_EQ(index, 7);
    CPradolMan* a = Worker("A");
    CPradolMan* b = Worker("B");
    for (CPradolMan* w : {a, b}) {
        SkipDataFile(w);
        // Both workers get three commands, a tie that goes to the first one looked at, index 1.
        // The test does not fix which of the two that is; it only asks that the other one follows
        // at index 2 once the first is switched off.
        for (int i = 0; i < 3; ++i) w->AddJob(w->CreateCommandMessage("WAIT"));
        controller->AddNamedLink2(w);
    }
    CPradolMan* first = controller->FindLeastBusyWorker(index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 1);
    CPradolMan* second = first == a ? b : a;
    first->SetPower(0);
    EXPECT_EQ(controller->FindLeastBusyWorker(index), second);
    EXPECT_EQ(index, 2);
    second->SetPower(0);
    index = 5;
    EXPECT_EQ(controller->FindLeastBusyWorker(index), nullptr);
    EXPECT_EQ(index, 5);
}

TEST_F(PradolManTest, TheCartComesWithFormTwoAndDeletedPartnersAreForgotten) {
    CPradolMan* worker = Worker("W1");
    worker->SetForm(2);
    worker->SetEntryId(3);
    // Applying the properties corrects the entry 3 to 1 and creates the cart, which becomes the
    // load and a child of the worker as well as an element of the model. Its name is the prefix of
    // 8 characters plus 5 more.
    EXPECT_EQ(worker->ApplyProperties(), 1);
    EXPECT_EQ(worker->GetEntryId(), 1);
    auto* cart = DynamicDownCast<CPradolPallet>(worker->GetLoad());
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetName().Left(8), CString("PALLET2_"));
    EXPECT_EQ(cart->GetName().GetLength(), 13);
    EXPECT_EQ(cart->GetForm(), 2);
    EXPECT_FLOAT_EQ(cart->GetHeight(), 1.2f);
    EXPECT_EQ(cart->GetParent(), worker);
    EXPECT_EQ(m_doc.FindElementByName(cart->GetName()), cart);
    worker->ApplyProperties();
    EXPECT_EQ(worker->GetLoad(), cart) << "one cart only";
    // The name is copied while the cart exists. Leaving form 2 removes the cart from the model, so
    // its pointer must not be used afterwards.
    const CString cartName = cart->GetName();
    worker->SetForm(0);
    worker->ApplyProperties();
    EXPECT_EQ(worker->GetLoad(), nullptr);
    EXPECT_EQ(m_doc.FindElementByName(cartName), nullptr);

    auto* box = Add(new CPradolPallet, "BOX");
    auto* floor = Add(new CPradolController, "FLOOR");
    // The worker refers to both partners by plain pointer. Removing them from the model must clear
    // these references, or the worker would go on using deleted elements.
    worker->SetBoxInHand(box);
    worker->SetFloorController(floor);
    m_doc.RemoveElement(box, 1);
    m_doc.RemoveElement(floor, 1);
    EXPECT_EQ(worker->GetBoxInHand(), nullptr);
    EXPECT_EQ(worker->GetFloorController(), nullptr);
}

// A worker taken out of the model takes the boxes stacked on it and the cart it holds along.
TEST_F(PradolManTest, ARemovedWorkerTakesItsCarriedLoadsOutOfTheModel) {
    CPradolMan* worker = Worker("W1");
    worker->SetPower(1);
    auto* first = Add(new CPradolPallet, "BOX_1");
    auto* second = Add(new CPradolPallet, "BOX_2");
    ASSERT_EQ(worker->AcceptLoad(first), 1);
    worker->ResetCommandState();  // the next command's load
    ASSERT_EQ(worker->AcceptLoad(second), 1);
    ASSERT_EQ(worker->GetChildList()->GetCount(), 2);
    worker->SetForm(2);
    worker->ApplyProperties();
    ASSERT_NE(worker->GetLoad(), nullptr);
    const CString cart = worker->GetLoad()->GetName();
    // Counted after the cart was made, so four elements leave together: the worker, its two boxes
    // and the cart.
    const int before = m_doc.GetModelList().GetCount();
    m_doc.RemoveElement(worker, 0);
    EXPECT_EQ(m_doc.FindElementByName("W1"), nullptr);
    EXPECT_EQ(m_doc.FindElementByName("BOX_1"), nullptr);
    EXPECT_EQ(m_doc.FindElementByName("BOX_2"), nullptr);
    EXPECT_EQ(m_doc.FindElementByName(cart), nullptr);
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before - 4);
}

TEST_F(PradolManTest, TheMenuRowPlacesAWorkerAndAModelKeepsEveryQueue) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    std::vector<CPradolMan*> workers;
    for (int i = 0; i < 2; ++i) {
        // The menu command and the click together add exactly one element. It is appended to the
        // model list, which is why the tail is the new worker.
        const int before = m_doc.GetModelList().GetCount();
        ASSERT_TRUE(commands.Execute(33062));
        m_doc.OnPlacementClick();
        ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1);
        auto* worker = DynamicDownCast<CPradolMan>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
        ASSERT_NE(worker, nullptr);
        EXPECT_EQ(worker->GetName().Left(12), CString("PICKING_MAN_"));
        EXPECT_EQ(worker->GetName().GetLength(), 17);
        workers.push_back(worker);
    }
    auto* controller = Add(new CPradolController, "CTRL1");
    // C1 and S1 are not in this model. Commands hold their targets by name, so they can be queued
    // and saved without them. The two queues differ, so a mix-up between the workers on loading
    // would show.
    controller->SendLoad(workers[0], "C1", "A");
    controller->SendAskPickup(workers[0], "S1", "X", 3, "A", FALSE);
    controller->SendWorkEnd(workers[1], "B");
    // The reopened document builds its own objects, so the workers are found again by name and not
    // by the old pointers.
    const CString first = workers[0]->GetName(), second = workers[1]->GetName();
    const std::string path = m_scratch.file("men.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));

    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* a = DynamicDownCast<CPradolMan>(reopened.FindElementByName(first));
    auto* b = DynamicDownCast<CPradolMan>(reopened.FindElementByName(second));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Queue(a), (std::vector<std::string>{"LOAD", "ASK_PICKUP"}));
    // The count and the parameter show that the values inside the messages are saved too, not just
    // the keywords.
    EXPECT_EQ(a->GetQueuedCommand(1)->GetInt("Count"), 3);
    EXPECT_EQ(Queue(b), (std::vector<std::string>{"WORK_END"}));
    EXPECT_EQ(b->GetQueuedCommand(0)->GetString("Param"), CString("B"));
    reopened.OnCloseDocument();
}

}  // namespace
