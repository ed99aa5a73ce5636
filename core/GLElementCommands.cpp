/*
 * Answers the text messages sent to an element and turns command text into messages. A value
 * message is filled or applied in place, and replies leave through DeliverToGateway, which looks
 * the gateway name up in a name map and hands the message to that element. Attribute messages run
 * through ApplyMessageToElement, which calls MakeBoxes for box lists, and MakeBoxes calls back
 * into it to shape each new box. Command files pass through ReadTextLines and
 * CreateMessageFromCommandLine into object lists that own raw message pointers. The only state
 * kept between calls is the box limit.
 */
#include "core/GLElementCommands.h"

#include <fstream>
#include <string>
#include <vector>

#include "core/log/EventLog.h"
#include "core/InstructionKeywordTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "text/LogText.h"
#include "text/TextTokens.h"
#include "core/GLElement.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ReadCatchUp.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/Path.h"

namespace {

// Shared by all documents and changed through SetAddBoxListLimit. The limit itself is still
// allowed: with 10000, a Count of 10000 makes its boxes and 10001 is refused whole.
int g_nAddBoxListLimit = 10000;

// Names of the parameters of the type (all when type is null), in parameter order.
std::vector<CString> ParameterNames(const CMessage& message, const char* type) {
    // The names are copied out before anything is done with them, so a caller may remove
    // parameters or overwrite their values while it walks the result.
    std::vector<CString> names;
    for (POSITION pos = message.GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value = nullptr;
        message.GetNextParameter(pos, name, value);
        if (!type || value->GetTypeName() == type) names.push_back(name);
    }
    return names;
}

// Logs through the element's document (nothing without one).
void LogForElement(CGLElement* element, int level, int type, const CString& text) {
    if (CKorvexDoc* document = element ? element->GetDocument() : nullptr)
        document->LogElementEvent(level, type, element, text);
}

void MakeBoxes(CKorvexDoc* document, CGLElement* element, const CMessage& addBox) {
    // A zero or negative Count makes nothing and leaves no log entry; a Count above the limit
    // makes nothing either, not even the first boxes up to the limit.
    const int count = addBox.GetInt("Count");
    if (count <= 0) return;
    if (count > g_nAddBoxListLimit) {
        LogForElement(element, EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG,
                      FormatString("AddBoxList Count %d refused (more than %d).", count, g_nAddBoxListLimit));
        return;
    }
    for (int i = 0; i < count; ++i) {
        CGLElement* box = document->CreateBox();
        // The box gets its attributes before it is offered, so AcceptLoad judges a load with its
        // final size, form and barcode. "Count" travels in the same message but is no attribute
        // name, so it is passed over.
        ApplyMessageToElement(document, box, addBox);
        // A refusal does not end the loop: the boxes after it are still made and offered, and each
        // refused one is logged and scheduled by itself.
        if (element->AcceptLoad(box)) continue;
        document->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, element, LogTextArrivedAtHere(box->GetName()));
        document->ScheduleDeletion(box);
    }
}

} // namespace

bool ReadTextLines(const CString& path, std::vector<CString>& lines, bool& readError) {
    std::ifstream f(fw::ResolvePath(path).str(), std::ios::binary);
    // Set before the open test, so the caller finds a defined value even when the answer is false.
    readError = false;
    if (!f) return false;
    std::string line;
    // A last line without a line feed is still delivered, and a line feed at the very end adds no
    // empty line after it.
    while (std::getline(f, line)) {
        // The stream is binary, so the carriage return of a CR LF ending is still there: "A,1\r\n"
        // arrives as "A,1\r" and is stored as "A,1".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.emplace_back(fw::FromSystem(line).c_str());
    }
    // Reaching the end of the file sets the eof and fail bits but not bad, so a complete read does
    // not count as an error.
    readError = f.bad();
    return true;
}

// ---- Value exchange -------------------------------------------------------------------------------

void FillVariableValues(CGLElement* element, CMessage& message, const VariableAccess& get) {
    // The catch-up runs once, ahead of the first value, so all values of one answer are read after
    // it.
    CatchUpForRead(element);
    for (const CString& name : ParameterNames(message, "VARIABLE")) {
        CMessageValue& value = *message.GetValueObject(name);
        // A given accessor replaces the element's own lookup completely: when it does not know a
        // name, GetValueByName is not tried as a second choice.
        if (get) get(name, value);
        else element->GetValueByName(name, value);
    }
}

void FillRequestedValues(CGLElement* element, CMessage& message) {
    CatchUpForRead(element);
    for (const CString& name : ParameterNames(message, nullptr))
        GetElementValueByName(name, element, *message.GetValueObject(name));
}

int GetElementValueByName(const CString& name, CGLElement* element, CMessageValue& value) {
    // "BoxName" and "PalletName" are two names for the same value, the element's name.
    if (name == "BoxLength") value.SetFloat(element->GetLength());
    else if (name == "BoxHeight") value.SetFloat(element->GetHeight());
    else if (name == "BoxWidth") value.SetFloat(element->GetWidth());
    else if (name == "BoxName" || name == "PalletName") value.SetString(element->GetName());
    else if (name == "Green") value.SetFloat(element->GetColor1Green());
    else if (name == "Blue") value.SetFloat(element->GetColor1Blue());
    else if (name == "Red") value.SetFloat(element->GetColor1Red());
    else if (name == "BarCode") value.SetString(element->GetBarcode());
    else if (name == "Bank") value.SetInt(element->GetBank());
    else if (name == "Bay") value.SetInt(element->GetBay());
    else if (name == "Level") value.SetInt(element->GetLevel());
    else if (name == "Form") value.SetInt(element->GetForm());
    else if (name == "Destination") value.SetString(element->GetDestination());
    else if (name == "EntrySpace") value.SetFloat(element->GetEntrySpace(nullptr, nullptr));
    else return 0;
    return 1;
}

std::unique_ptr<CMessageValue> MakePalletLocationValue(CGLElement* element) {
    auto list = std::make_unique<CMessageValue>();
    list->SetTypeName("LIST");
    // Builds one named entry: the setter passed in decides the value's type, and ownership of the
    // finished value moves into the list.
    auto item = [&](const char* name, auto set) {
        auto value = std::make_unique<CMessageValue>();
        set(*value);
        list->AddListItem(name, std::move(value));
    };
    item("PalletName", [&](CMessageValue& v) { v.SetString(element->GetName()); });
    item("Bank", [&](CMessageValue& v) { v.SetInt(element->GetBank()); });
    item("Bay", [&](CMessageValue& v) { v.SetInt(element->GetBay()); });
    item("Level", [&](CMessageValue& v) { v.SetInt(element->GetLevel()); });
    return list;
}

void HandleSetValueMessage(CGLElement* element, std::unique_ptr<CMessage>& message, const VariableAccess& set) {
    // The message comes by reference so that the caller can see the outcome: still set means every
    // name was accepted, null means it went off as the error reply.
    CatchUpForRead(element);
    bool refused = false;
    for (const CString& name : ParameterNames(*message, "VARIABLE")) {
        CMessageValue* value = message->GetValueObject(name);
        if (set ? set(name, *value) : element->SetValueByName(name, *value)) {
            // Taking accepted names out leaves the refused ones for the reply. With "A" accepted
            // and "B" refused, the reply holds B = "UnknownParameter" and no A. Parameters of
            // other types are neither offered nor removed.
            message->RemoveParameter(name);
        } else {
            value->SetString("UnknownParameter");
            refused = true;
        }
    }
    if (!refused) return;
    SendReply(std::move(message), "Answer(SetValue(ERROR))", element->GetName(), element->GetNamedLinks1());
}

bool HandleValueMessage(CGLElement& device, std::unique_ptr<CMessage>& message, const CMapStringToPtr& gateways,
                        const VariableAccess& get, const VariableAccess& set) {
    const CString command = message->GetCommand();
    // After "GetValue" the message is always gone; after "SetValue" it may still be with the
    // caller. A true answer therefore does not tell whether the pointer is null.
    if (command == "GetValue") {
        FillVariableValues(&device, *message, get);
        message->SetCommand("Answer(GetValue)");
        // Only command and sender change here. Unlike SendReply, this path leaves the destination
        // as it came.
        message->SetSender(device.GetName());
        DeliverToGateway(std::move(message), gateways);
    } else if (command == "SetValue") {
        HandleSetValueMessage(&device, message, set);
    } else {
        return false;
    }
    return true;
}

// ---- Replies --------------------------------------------------------------------------------------

void DeliverToGateway(std::unique_ptr<CMessage> message, const CMapStringToPtr& nameMap) {
    void* target = nullptr;
    // A name stored with a null pointer counts as missing. In both cases the message is still
    // owned by the parameter and is deleted on return.
    if (nameMap.Lookup(message->GetGateway(), target) && target)
        static_cast<CGLElement*>(target)->ReceiveMessage(std::move(message));
}

void SendReply(std::unique_ptr<CMessage> message, const CString& replyCommand, const CString& senderName,
               const CMapStringToPtr& nameMap) {
    message->SetCommand(replyCommand);
    // The old sender has to be read before the next line overwrites it: a message from "HOST"
    // answered by "CV1" ends with destination "HOST" and sender "CV1".
    message->SetDestination(message->GetSender());
    message->SetSender(senderName);
    DeliverToGateway(std::move(message), nameMap);
}

void SendErrorReply(std::unique_ptr<CMessage> message, const CString& failedCommand, const CString& errorText,
                    const CString& senderName, const CMapStringToPtr& nameMap) {
    message->SetString("ErrorInfo", errorText);
    // A failed command "GetValue" goes back as "Error(GetValue)", with the text already stored
    // under "ErrorInfo".
    SendReply(std::move(message), FormatString("Error(%s)", failedCommand.c_str()), senderName, nameMap);
}

// ---- Attribute commands ---------------------------------------------------------------------------

int GetAddBoxListLimit() { return g_nAddBoxListLimit; }
void SetAddBoxListLimit(int limit) { g_nAddBoxListLimit = limit; }

void ApplyMessageToElement(CKorvexDoc* document, CGLElement* element, const CMessage& message) {
    // Parameter order matters. "ClearChildElements" ahead of "AddBoxList" empties the element and
    // then fills it; the other way round the new boxes are taken off again. Unknown names are
    // skipped without a log entry.
    for (POSITION pos = message.GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value = nullptr;
        message.GetNextParameter(pos, name, value);
        const float number = float(value->GetFloat());
        const int integer = value->GetInt();
        if (name == "BoxLength") element->SetLength(number);
        else if (name == "BoxHeight") element->SetHeight(number);
        else if (name == "BoxWidth") element->SetWidth(number);
        else if (name == "Form") element->SetForm(integer);
        else if (name == "Green") element->SetColor1Green(number);
        else if (name == "Blue") element->SetColor1Blue(number);
        else if (name == "Red") element->SetColor1Red(number);
        else if (name == "BarCode") element->SetBarcode(value->GetText());
        else if (name == "Destination") element->SetDestination(value->GetText());
        else if (name == "Bank") element->SetBank(integer);
        else if (name == "Bay") element->SetBay(integer);
        else if (name == "Level") element->SetLevel(integer);
        else if (name == "Speed") element->SetSpeed(number);
        else if (name == "XDisplacement") element->SetX(number);
        else if (name == "YDisplacement") element->SetY(number);
        else if (name == "ZDisplacement") element->SetZ(number);
        else if (name == "XRotation") element->SetXRotation(number);
        else if (name == "YRotation") element->SetYRotation(number);
        else if (name == "ZRotation") element->SetZRotation(number);
        else if (name == "Command") {
            std::unique_ptr<CMessage> sub = value->GetSubMessage();
            if (!sub || sub->GetCommand() != "ClearChildElements") continue;
            // Without a document the loads belong to nobody once they are off the list.
            while (CGLElement* load = element->TakeLastLoad()) {
                if (document) document->RemoveElement(load, 0);
                else delete load;
            }
        } else if (name == "AddBoxList") {
            // The limit applies to each item by itself: two items of 10000 boxes both pass a limit
            // of 10000. Without a document no boxes are made.
            for (POSITION item = value->GetListHeadPosition(); item;) {
                std::unique_ptr<CMessage> sub = value->GetNextListItem(item)->GetSubMessage();
                if (sub && sub->GetCommand() == "AddBox" && document) MakeBoxes(document, element, *sub);
            }
        }
    }
}

// ---- Command lines and files ------------------------------------------------------------------------

std::unique_ptr<CMessage> CreateMessageFromCommandLine(CGLElement* element, const CString& line,
                                                       const std::function<bool(CStringArray&)>& resolveArguments) {
    CString word;
    CStringArray arguments;
    if (!SplitCommandAndArguments(line, ",", word, arguments)) return nullptr;
    CKeywordDefinition* definition = LookupStringMap(CommandDefinitionTable(), word);
    // The word is checked before the resolver runs, so an unknown command is logged and its
    // arguments are never resolved. A resolver that refuses leaves no log entry here.
    if (!definition) {
        LogForElement(element, EVENT_LEVEL_ERROR, EVENT_CMD_UNDEFINED, LogTextCommandError(line));
        return nullptr;
    }
    if (resolveArguments && !resolveArguments(arguments)) return nullptr;
    auto message = std::make_unique<CMessage>();
    message->SetCommand(word);
    // The element must not be null from here on, although the logging above copes with null.
    message->SetSender(element->GetName());
    FillMessageParameters(definition->m_listParameterNames, message.get(), arguments);
    return message;
}

void LoadCommandFile(CGLElement* element, const CString& path, CObList& messages, BOOL logFlag) {
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadTextLines(ModelFilePath(element ? element->GetDocument() : nullptr, path), lines, readError)) {
        if (logFlag) LogForElement(element, EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, LogTextIsNotSpecified(path));
        return;
    }
    // The list receives raw pointers and owns them from then on; DeleteCommandMessages frees them.
    // Lines that give no message are passed over, and unknown words are logged whatever the log
    // flag says.
    for (const CString& line : lines)
        if (std::unique_ptr<CMessage> message = CreateMessageFromCommandLine(element, line))
            messages.AddTail(message.release());
}

int ReadCommandFileLines(const CString& path, CStringList& lines, CGLElement* element) {
    if (path.IsEmpty()) return 1;
    std::vector<CString> read;
    bool readError = false;
    if (!ReadTextLines(ModelFilePath(element ? element->GetDocument() : nullptr, path), read, readError)) {
        LogForElement(element, EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, LogTextOpenError());
        return 0;
    }
    // Taken by value because StripTrailingComment edits the line in place.
    for (CString line : read)
        if (!StripTrailingComment(line)) lines.AddTail(line);
    // After a failed read the answer is 0, but the lines read up to then have already been added.
    return readError ? 0 : 1;
}

void DeleteCommandMessages(CGLElement* element, CObList& messages, BOOL logFlag) {
    while (!messages.IsEmpty()) {
        // The pointer is owned as soon as it leaves the list, so the message is deleted at the end
        // of each round. With the log flag set the element must not be null, as its name goes into
        // the text.
        std::unique_ptr<CMessage> message(static_cast<CMessage*>(messages.RemoveHead()));
        if (logFlag)
            LogForElement(element, EVENT_LEVEL_STATUS, EVENT_RESET, LogTextDeviceResetWith(element->GetName()));
    }
}

void SerializeMessageList(CArchive& ar, CObList& messages) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(messages.GetCount()));
        for (CObject* message : messages) ar.WriteObject(message);
        return;
    }
    const uint32_t count = ar.ReadCount();
    // The count comes from the archive, so it is checked before the loop depends on it.
    ar.CheckCount(count, 2);
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CMessage> message;
        ReadMessagePointer(ar, message);
        // Null entries are left out, so the list can grow by fewer than count messages. Loading
        // appends and does not clear what the list already holds.
        if (message) messages.AddTail(message.release());
    }
}

// ---- Parameter logging ------------------------------------------------------------------------------

void BuildParameterLines(CGLElement* element, CStringArray& lines) {
    CatchUpForRead(element);
    int count = 0;
    CStringArray fields;
    SplitTokensToArray(element->GetWriteValueSchema(&count), ",", fields);
    // The schema is read as pairs with the name first: for "A,x,B,y" the loop visits A and B. A
    // name that GetValueByName does not know adds no line.
    for (int i = 0; i < fields.GetSize(); i += 2) {
        CMessageValue value;
        if (element->GetValueByName(fields.GetAt(i), value))
            lines.Add(fields.GetAt(i) + " : " + value.GetText());
    }
}

void LogElementParameters(CGLElement* element) {
    CKorvexDoc* document = element->GetDocument();
    // Tested before the lines are built, so an element without a document does no reading at all.
    if (!document) return;
    CStringArray lines;
    BuildParameterLines(element, lines);
    for (int i = 0; i < lines.GetSize(); ++i)
        document->LogEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, "DOCUMENT_CLASS",
                           LogTextParameter(element->GetName(), lines.GetAt(i)));
}
