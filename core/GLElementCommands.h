#pragma once
// The text commands every device answers and the routines its ReceiveMessage uses: value queries
// ("GetValue"), value settings ("SetValue"), replies, the attribute parameters that shape a load
// ("AddBox", "AddBoxList"), command lines and command files, and parameter logging.
//
// Ownership follows the message rule: a routine that takes a std::unique_ptr<CMessage> hands the
// message on (a reply goes to the element registered under the gateway name) or deletes it.
#include <functional>
#include <memory>
#include <vector>

#include "fw/Array.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CArchive;
class CGLElement;
class CKorvexDoc;
class CMessage;
class CMessageValue;

// ---- Value exchange -------------------------------------------------------------------------------

// How a device reads or writes one of its variables by name (1 when the name is its own). Left
// empty: the element's GetValueByName / SetValueByName.
using VariableAccess = std::function<int(const CString& name, CMessageValue& value)>;

// Every VARIABLE parameter gets the element's current value and type (unknown names stay as they
// are).
void FillVariableValues(CGLElement* element, CMessage& message, const VariableAccess& get = {});
// Every parameter, whatever its type, through GetElementValueByName.
void FillRequestedValues(CGLElement* element, CMessage& message);
// The attribute values "BoxLength", "BoxName", "Bank" ... of the element; 1 when the name is one
// of them, else 0 with the value untouched.
int GetElementValueByName(const CString& name, CGLElement* element, CMessageValue& value);
// A LIST value "PalletName", "Bank", "Bay", "Level" of the element.
std::unique_ptr<CMessageValue> MakePalletLocationValue(CGLElement* element);

// "SetValue": every VARIABLE parameter is offered to the element's SetValueByName; accepted ones
// are removed. When some name was refused the message becomes the reply
// "Answer(SetValue(ERROR))" holding only the refused names (each the STRING "UnknownParameter"),
// addressed to the old sender and delivered to the element the element's first named-link map
// holds under the gateway name (deleted when there is none); message is then null. When every
// name was accepted nothing is sent and the caller keeps the message.
void HandleSetValueMessage(CGLElement* element, std::unique_ptr<CMessage>& message, const VariableAccess& set = {});
// The two value messages of a device: "GetValue" gets every VARIABLE filled and goes back as
// "Answer(GetValue)" with the device as sender, delivered under its gateway name through the map;
// "SetValue" as HandleSetValueMessage. False, with the message untouched, for any other command.
bool HandleValueMessage(CGLElement& device, std::unique_ptr<CMessage>& message, const CMapStringToPtr& gateways,
                        const VariableAccess& get = {}, const VariableAccess& set = {});

// ---- Replies --------------------------------------------------------------------------------------

// Delivers the message to the element the map holds under the message's gateway name; deleted
// when there is none.
void DeliverToGateway(std::unique_ptr<CMessage> message, const CMapStringToPtr& nameMap);
// Sets the command, makes the old sender the destination, sets the sender and delivers the message
// to the element the map holds under the message's gateway name; deleted when there is none.
void SendReply(std::unique_ptr<CMessage> message, const CString& replyCommand, const CString& senderName,
               const CMapStringToPtr& nameMap);
// STRING "ErrorInfo" = errorText, then SendReply with "Error(" failedCommand ")".
void SendErrorReply(std::unique_ptr<CMessage> message, const CString& failedCommand, const CString& errorText,
                    const CString& senderName, const CMapStringToPtr& nameMap);

// ---- Attribute commands ---------------------------------------------------------------------------

// Applies the attribute parameters of the message to the element in parameter order ("BoxLength",
// "Form", "Red", "BarCode", "Bank", "Speed", "XDisplacement", "XRotation", ...), empties it on
// "Command" "ClearChildElements", and makes the boxes of "AddBoxList" (the document's new boxes,
// shaped by the item and offered to the element; a refused box is logged and scheduled for
// deletion).
void ApplyMessageToElement(CKorvexDoc* document, CGLElement* element, const CMessage& message);

// The most boxes one "AddBoxList" item may ask for; an item above it makes none and is logged.
int GetAddBoxListLimit();
void SetAddBoxListLimit(int limit);

// ---- Command lines and files ------------------------------------------------------------------------

// The lines of a text file in the system code page (CR LF or LF, whole lines of any length); false
// when the file cannot be opened. readError tells whether reading failed on the way (the lines
// read before stay).
bool ReadTextLines(const CString& path, std::vector<CString>& lines, bool& readError);
// A new message from "WORD,arg1,arg2..." (the element's name as sender, the arguments as the STRING
// parameters the command definition names); null for an empty or "//" line, and null with the log
// event "Command error [<line>]." for a word the table does not hold. A given resolver may rewrite
// the arguments first; its false answer gives null.
std::unique_ptr<CMessage> CreateMessageFromCommandLine(CGLElement* element, const CString& line,
                                                       const std::function<bool(CStringArray&)>& resolveArguments = {});
// Appends one message per command line of the file (whole lines, CR LF or LF). An unopenable file
// is logged (with the log flag) as "<path> is not specified.".
void LoadCommandFile(CGLElement* element, const CString& path, CObList& messages, BOOL logFlag);
// The file's lines trimmed on the left, "//" lines skipped and "//..." tails cut (blank lines
// kept). An empty path answers 1 and reads nothing; an unopenable file logs " Open Error. " and
// answers 0.
int ReadCommandFileLines(const CString& path, CStringList& lines, CGLElement* element);
// Deletes every message of the list (logging " This Device Reset <name>." for each with the log
// flag) and empties it.
void DeleteCommandMessages(CGLElement* element, CObList& messages, BOOL logFlag);
// Count, then each message as an object (loading requires the class CMessage).
void SerializeMessageList(CArchive& ar, CObList& messages);

// ---- Parameter logging ------------------------------------------------------------------------------

// "name : value" for every writable variable the element knows.
void BuildParameterLines(CGLElement* element, CStringArray& lines);
// Each line as a document event "<element> Parameter : <line>.".
void LogElementParameters(CGLElement* element);
