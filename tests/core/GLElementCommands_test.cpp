// Text commands: value exchange, "SetValue" replies, attribute parameters and "AddBoxList",
// command lines and command files, message lists and parameter logging.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/log/EventLog.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "fw/Path.h"
#include "common/ParamTestDevice.h"
#include "common/ScratchDir.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"

namespace {

// The document's event log as "level,TYPE,source,text" (wall time, simulated time and date value
// left out).
std::vector<std::string> Events() {
    CEventLog::FlushAll();  // the lines written so far, out of the logs' buffers
    // The model's logs were opened without a folder: in the per-user log folder.
    std::ifstream f(fw::JoinPath(CLogOutputSettings::GetFallbackLogFolder(), "model_071402.LOG").str(), std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(f, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t pos = 0;
        std::vector<std::string> fields;
        // Fields 0, 4 and 5 are used; whatever follows the sixth comma is the text, commas
        // included, so "Command error [NO_SUCH_WORD,1,2]." comes through whole. The loop counts on
        // six commas in a line: with fewer, find() gives npos, and npos + 1 puts pos back at 0.
        for (int i = 0; i < 6; ++i) {
            const size_t comma = line.find(',', pos);
            fields.push_back(line.substr(pos, comma - pos));
            pos = comma + 1;
        }
        out.push_back(fields[0] + "," + fields[4] + "," + fields[5] + "," + line.substr(pos));
    }
    return out;
}

// The text holds the value to write, and the VARIABLE mark set after it is what makes SetValue act
// on the parameter; a plain string is passed over. Sender and gateway steer the reply: "REQUESTER"
// becomes its destination, and "HOST" is the key looked up in the device's link map.
std::unique_ptr<CMessage> SetValueMessage(std::initializer_list<std::pair<const char*, const char*>> values) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand("SetValue");
    m->SetSender("REQUESTER");
    m->SetGateway("HOST");
    for (const auto& [name, text] : values) {
        m->SetString(name, text);
        m->GetValueObject(name)->SetVariable();
    }
    return m;
}

// A device in a document whose logs are open in a scratch folder, with a host registered under
// "HOST" in the device's first named-link map.
struct CommandFixture : ::testing::Test {
    // Members are destroyed from the bottom up, so the order counts: the clock must outlive
    // scopedClock, and settings the document that is given its address. The fixed time also
    // decides the log's name: day 7, 14:02 gives the "model_071402.LOG" that Events() opens.
    ScratchDir scratch;
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scopedClock{clock};
    CLogOutputSettings settings;
    CKorvexDoc doc;
    CParamTestDevice* device = new CParamTestDevice("CV_00001");
    CMessageCatcher host{"HOST"};

    // The model stands in the scratch folder, apart from the folder the program works in: the
    // command files it names without a folder lie beside it.
    CommandFixture() {
        doc.SetLogSettings(&settings);
        doc.SetPathName(scratch.file("model.emu").c_str());
        doc.GetLogFiles().Open("", "model", TRUE);
        // The logs are open by now, yet adding the device this way leaves no event line; tests
        // below expect a log without one.
        doc.AddElement(device, TRUE);
        device->GetNamedLinks1().SetAt("HOST", &host);
    }
    ~CommandFixture() override { doc.GetLogFiles().Close(); }
};

} // namespace

// Width is known, so it is applied and its parameter leaves the message. The name that can't be
// resolved stays, retyped from VARIABLE to a STRING reading "UnknownParameter", and the message
// goes out as the reply with its old sender as destination.
TEST_F(CommandFixture, SetValueWithAnUnknownNameRepliesWithOnlyThatName) {
    auto message = SetValueMessage({{"Width", "2.5"}, {"NoSuchValue", "1"}});
    HandleSetValueMessage(device, message);
    EXPECT_EQ(message, nullptr);  // handed over as the reply
    EXPECT_FLOAT_EQ(device->GetWidth(), 2.5f);
    ASSERT_EQ(host.received.size(), 1u);
    const CMessage& reply = *host.received[0];
    EXPECT_EQ(reply.GetCommand(), "Answer(SetValue(ERROR))");
    EXPECT_EQ(reply.GetDestination(), "REQUESTER");
    EXPECT_EQ(reply.GetSender(), "CV_00001");
    EXPECT_EQ(reply.GetParameterCount(), 1);
    EXPECT_EQ(reply.GetString("NoSuchValue"), "UnknownParameter");
    EXPECT_EQ(reply.GetValueObject("NoSuchValue")->GetTypeName(), "STRING");
}

// With no unknown name there is nothing to answer, so the caller keeps the message. Of its four
// parameters the three VARIABLE ones are used up.
TEST_F(CommandFixture, SetValueWithKnownNamesSendsNothing) {
    auto message = SetValueMessage({{"Width", "2.5"}, {"Color2", "0.75"}, {"Label", "x"}});
    message->SetString("NotAVariable", "kept");
    HandleSetValueMessage(device, message);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(host.received.empty());
    EXPECT_EQ(message->GetParameterCount(), 1);  // only the non-VARIABLE parameter is left
    // The number in the name counts from one: "Color2" is index 1 of the array.
    EXPECT_FLOAT_EQ(device->m_aColors[1], 0.75f);
    EXPECT_EQ(device->GetLabel(), "x");
}

TEST_F(CommandFixture, SetValueOfAnItemBeyondTheArrayIsUnknownAndNeverReachesTheDevice) {
    auto message = SetValueMessage({{"Color99", "0.5"}});
    HandleSetValueMessage(device, message);
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0]->GetString("Color99"), "UnknownParameter");
    // Still -1: the device was asked for no item index, so the bound is checked ahead of its
    // accessors.
    EXPECT_EQ(device->m_nHighestIndexSeen, -1);
}

TEST_F(CommandFixture, ReplyWithoutARegisteredGatewayIsDropped) {
    device->GetNamedLinks1().RemoveKey("HOST");
    auto message = SetValueMessage({{"Nothing", "1"}});
    HandleSetValueMessage(device, message);  // deleted inside; the sanitizer checks for a leak
    EXPECT_EQ(message, nullptr);
    EXPECT_TRUE(host.received.empty());
}

TEST_F(CommandFixture, GetValueFillsVariablesAndLeavesUnknownNames) {
    device->SetLength(4.0f);
    CMessage m;
    m.SetVariable("Length");
    m.SetVariable("Color2");
    m.SetVariable("Color99");
    m.SetString("BoxName", "");
    FillVariableValues(device, m);
    EXPECT_EQ(m.GetValueObject("Length")->GetTypeName(), "FLOAT");
    EXPECT_DOUBLE_EQ(m.GetFloat("Length"), 4.0);
    // 0.2f merely widened to double would read about 0.200000003 and fail this comparison.
    EXPECT_DOUBLE_EQ(m.GetFloat("Color2"), 0.2);
    EXPECT_EQ(m.GetValueObject("Color99")->GetTypeName(), "VARIABLE");
    EXPECT_EQ(m.GetString("BoxName"), "");  // not a VARIABLE

    FillRequestedValues(device, m);
    EXPECT_EQ(m.GetString("BoxName"), "CV_00001");
}

// The result is 1 for a name in the table and 0 for another. Width is refused here although
// SetValue writes it on the same device class, so this table stands apart from the device's own
// parameters. A refused name leaves the value without a type.
TEST(ElementValueByName, AttributeTable) {
    CParamTestDevice d("PAL_00001");
    d.SetBankBayLevel(1, 2, 3);
    CMessageValue v;
    ASSERT_EQ(GetElementValueByName("PalletName", &d, v), 1);
    EXPECT_EQ(v.GetText(), "PAL_00001");
    ASSERT_EQ(GetElementValueByName("BoxName", &d, v), 1);
    EXPECT_EQ(v.GetText(), "PAL_00001");
    ASSERT_EQ(GetElementValueByName("Bay", &d, v), 1);
    EXPECT_EQ(v.GetTypeName() + v.GetText(), "INTEGER2");
    CMessageValue untouched;
    EXPECT_EQ(GetElementValueByName("Width", &d, untouched), 0);
    EXPECT_EQ(untouched.GetTypeName(), "");

    std::unique_ptr<CMessageValue> location = MakePalletLocationValue(&d);
    EXPECT_EQ(location->GetTypeName(), "LIST");
    std::string items;
    for (POSITION pos = location->GetListHeadPosition(); pos;) {
        CMessageValue* item = location->GetNextListItem(pos);
        items += item->GetItemName().str() + "=" + item->GetText().str() + ";";
    }
    EXPECT_EQ(items, "PalletName=PAL_00001;Bank=1;Bay=2;Level=3;");
}

TEST(ErrorReply, CarriesTheReasonAndTheFailedCommand) {
    CMessageCatcher host("GW");
    CMapStringToPtr map;
    map.SetAt("GW", &host);
    auto m = std::make_unique<CMessage>();
    m->SetGateway("GW");
    m->SetSender("ASKER");
    SendErrorReply(std::move(m), "SetReportEvent", "Unknown Report Event", "DEV", map);
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0]->GetCommand(), "Error(SetReportEvent)");
    EXPECT_EQ(host.received[0]->GetString("ErrorInfo"), "Unknown Report Event");
    EXPECT_EQ(host.received[0]->GetDestination(), "ASKER");
}

namespace {
// The box data sits two levels down: the outer message holds the list "AddBoxList", whose item
// wraps an inner AddBox message. Length is the one dimension given, so a test can see what the
// other sizes are without the message's help.
std::unique_ptr<CMessage> AddBoxListMessage(int count, const char* barcode) {
    CMessage addBox;
    addBox.SetCommand("AddBox");
    addBox.SetInt("Count", count);
    addBox.SetString("BarCode", barcode);
    addBox.SetString("BoxLength", "0.6");
    auto item = std::make_unique<CMessageValue>();
    item->SetSubMessage(&addBox);
    auto m = std::make_unique<CMessage>();
    m->SetCommand("AddBox");
    m->AddListItem("AddBoxList", "Item1", std::move(item));
    return m;
}
} // namespace

// Three boxes meet a device with room for two: the three enter the model, two become loads, and
// the refused one waits in the document's deferred list.
TEST_F(CommandFixture, AddBoxListMakesShapedBoxesAndSchedulesTheRefusedOnes) {
    device->m_nCapacity = 2;
    const int models = doc.GetModelList().GetCount();
    auto m = AddBoxListMessage(3, "B-1");
    ApplyMessageToElement(&doc, device, *m);
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 3);
    EXPECT_EQ(device->GetLoadCount(), 2);
    auto* first = static_cast<CGLElement*>(device->GetChildList()->GetHead());
    EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CGLBox)));
    EXPECT_EQ(first->GetName().Left(4), "BOX_");
    EXPECT_EQ(first->GetBarcode(), "B-1");
    EXPECT_FLOAT_EQ(first->GetLength(), 0.6f);
    EXPECT_FLOAT_EQ(first->GetHeight(), 0.2f);  // the document's box, shaped only where the item says
    ASSERT_EQ(doc.GetDeferredList().GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(doc.GetDeferredList().GetHead())->GetName(), "BOX_00004");
    // The order matters: three additions, then a single arrival line for the refused BOX_00004.
    // The two boxes taken at once leave no arrival line.
    EXPECT_EQ(Events(), (std::vector<std::string>{"S,ADD_ELEMENT,DOCUMENT_CLASS,BOX_00002 added to element list.",
                                                  "S,ADD_ELEMENT,DOCUMENT_CLASS,BOX_00003 added to element list.",
                                                  "S,ADD_ELEMENT,DOCUMENT_CLASS,BOX_00004 added to element list.",
                                                  "S,SYSTEM_MSG,CV_00001,BOX_00004 arrived at here."}));
}

TEST_F(CommandFixture, AddBoxListCountsOutsideTheLimitMakeNothing) {
    const int models = doc.GetModelList().GetCount();
    const int limit = GetAddBoxListLimit();
    // The limit belongs to the program and not to the fixture, so the old value is put back below;
    // otherwise later tests would run with 5.
    SetAddBoxListLimit(5);
    for (int count : {0, -3, 6}) ApplyMessageToElement(&doc, device, *AddBoxListMessage(count, "X"));
    SetAddBoxListLimit(limit);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
    // 0 and -3 are passed over silently; 6 is above the limit of 5 and is the one count that
    // leaves an error line.
    EXPECT_EQ(Events(), std::vector<std::string>{"E,SYSTEM_MSG,CV_00001,AddBoxList Count 6 refused (more than 5)."});
}

// Values arrive as text and are converted for the field they land in: "1.5" to a float, "4" to a
// whole number. EntrySpace is not written from a message, so it stays at 10 and the "3" has no
// effect.
TEST_F(CommandFixture, AttributeParametersShapeTheElement) {
    CMessage m;
    m.SetString("XDisplacement", "1.5");
    m.SetString("ZDisplacement", "2");
    m.SetString("Red", "0.25");
    m.SetString("Level", "4");
    m.SetString("Destination", "D9");
    m.SetString("EntrySpace", "3");  // read-only here
    ApplyMessageToElement(&doc, device, m);
    EXPECT_FLOAT_EQ(device->GetX(), 1.5f);
    EXPECT_FLOAT_EQ(device->GetZ(), 2.0f);
    EXPECT_FLOAT_EQ(device->GetColor1Red(), 0.25f);
    EXPECT_EQ(device->GetLevel(), 4);
    EXPECT_EQ(device->GetDestination(), "D9");
    EXPECT_FLOAT_EQ(device->GetEntrySpaceMember(), 10.0f);
}

// Null has two meanings: a comment line gives it silently, an unknown command word gives it with
// an error event quoting the whole line. In a good line the blanks around a field are dropped, so
// " CV_2 " is read as "CV_2".
TEST_F(CommandFixture, CommandLinesBecomeMessagesOrLogAnError) {
    EXPECT_EQ(CreateMessageFromCommandLine(device, ""), nullptr);
    EXPECT_EQ(CreateMessageFromCommandLine(device, "// note"), nullptr);
    EXPECT_TRUE(Events().empty());
    std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(device, "GOTO_LOCATION, CV_2 , L1");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetCommand(), "GOTO_LOCATION");
    EXPECT_EQ(m->GetSender(), "CV_00001");
    EXPECT_EQ(m->GetString("Device"), "CV_2");
    EXPECT_EQ(m->GetString("Location"), "L1");
    EXPECT_EQ(CreateMessageFromCommandLine(device, "NO_SUCH_WORD,1,2"), nullptr);
    EXPECT_EQ(Events(), std::vector<std::string>{"E,CMD_UNDEFINED,CV_00001,Command error [NO_SUCH_WORD,1,2]."});
}

// One line is 3010 characters long, 20 for "GOTO_LOCATION,DEV_1," and 2990 for the location, and
// must arrive unsplit. The file also mixes CR LF with bare LF and ends without a break. Of its
// five lines two become messages.
TEST_F(CommandFixture, CommandFilesAreReadInWholeLines) {
    const std::string location(2990, 'L');
    {
        std::ofstream f(scratch.file("commands.txt"), std::ios::binary);
        f << "// comment\r\nUNKNOWN_A,1\r\n\r\nGOTO_LOCATION,DEV_1," << location << "\nGOTO,DEV_2";  // no final break
    }
    CObList messages;
    LoadCommandFile(device, "commands.txt", messages, TRUE);
    ASSERT_EQ(messages.GetCount(), 2);
    auto* longLine = static_cast<CMessage*>(messages.GetHead());
    EXPECT_EQ(longLine->GetCommand(), "GOTO_LOCATION");
    EXPECT_EQ(longLine->GetString("Location").str(), location);
    EXPECT_EQ(static_cast<CMessage*>(messages.GetTail())->GetString("Device"), "DEV_2");
    EXPECT_EQ(Events(), std::vector<std::string>{"E,CMD_UNDEFINED,CV_00001,Command error [UNKNOWN_A,1]."});
    // The list holds bare pointers, so emptying it without this call would leak the messages.
    DeleteCommandMessages(device, messages, FALSE);

    LoadCommandFile(device, "missing.txt", messages, TRUE);
    EXPECT_EQ(Events().back(), "E,FILE_OPEN,CV_00001,missing.txt is not specified.");
}

// Text from "//" on is cut but the blank before it stays, giving "A,B "; leading blanks go, giving
// "C". The comment line and the blank line together leave one empty entry, so four lines in the
// file become three in the list.
TEST_F(CommandFixture, CommandFileLinesLoseCommentsAndKeepBlanks) {
    {
        std::ofstream f(scratch.file("lines.txt"), std::ios::binary);
        f << "A,B // note\r\n   // whole comment\r\n\r\n  C\n";
    }
    CStringList lines;
    EXPECT_EQ(ReadCommandFileLines("lines.txt", lines, device), 1);
    std::vector<std::string> read;
    for (const CString& l : lines) read.push_back(l.str());
    EXPECT_EQ(read, (std::vector<std::string>{"A,B ", "", "C"}));

    EXPECT_EQ(ReadCommandFileLines("", lines, device), 1);
    EXPECT_EQ(ReadCommandFileLines("absent.txt", lines, device), 0);
    EXPECT_EQ(Events().back(), "E,FILE_OPEN,CV_00001, Open Error. ");
}

TEST_F(CommandFixture, MessageListsAreStoredDeletedAndLogged) {
    CObList messages;
    for (const char* word : {"ONE", "TWO"}) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(word);
        messages.AddTail(m.release());
    }
    CArchive out;
    SerializeMessageList(out, messages);
    // The archive decides the direction: the same function wrote above and reads below. The
    // messages read are new objects, so both lists have to be deleted.
    CArchive in(out.TakeBuffer());
    CObList read;
    SerializeMessageList(in, read);
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(static_cast<CMessage*>(read.GetTail())->GetCommand(), "TWO");

    DeleteCommandMessages(device, messages, TRUE);
    DeleteCommandMessages(device, read, FALSE);
    EXPECT_TRUE(messages.IsEmpty());
    EXPECT_EQ(Events(), (std::vector<std::string>{"S,RESET,CV_00001, This Device Reset CV_00001.",
                                                     "S,RESET,CV_00001, This Device Reset CV_00001."}));
}

TEST_F(CommandFixture, ParameterLinesFollowTheWritableSchema) {
    CStringArray lines;
    // Numbers are printed with six decimals, so 90 becomes "90.000000". In the log each line gains
    // the element's name and a full stop, under the source DOCUMENT_CLASS and not the device's
    // name.
    BuildParameterLines(device, lines);
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_EQ(lines.GetAt(0), "WaitTime : 90.000000");
    EXPECT_EQ(lines.GetAt(1), "Label : first");
    LogElementParameters(device);
    EXPECT_EQ(Events().front(), "I,DEVICE_DATA,DOCUMENT_CLASS,CV_00001 Parameter : WaitTime : 90.000000.");
}

TEST(ClearChildElements, WithoutADocumentTheLoadsTakenOffAreDeleted) {
    CParamTestDevice carrier("CV_00009");
    bool gone[2] = {false, false};
    // Reports its own destruction through a flag outside the box, since a deleted box can't be
    // asked. The base destructor is virtual, so a delete through a base pointer still sets the
    // flag.
    struct TrackedBox : CGLBox {
        bool* gone = nullptr;
        ~TrackedBox() override { *gone = true; }
    };
    for (bool& flag : gone) {
        auto* box = new TrackedBox;
        box->gone = &flag;
        ASSERT_TRUE(carrier.AcceptLoad(box));
    }
    CMessage clear;
    clear.SetCommand("ClearChildElements");
    CMessage m;
    m.SetCommand("SetValue");
    // The clear command travels as a sub-message under "Command" inside a SetValue message. There
    // is no document here to take the boxes over, so the loads are deleted outright.
    m.SetSubMessage("Command", &clear);
    ApplyMessageToElement(nullptr, &carrier, m);
    EXPECT_EQ(carrier.GetLoadCount(), 0);
    EXPECT_TRUE(gone[0]);
    EXPECT_TRUE(gone[1]);
}
