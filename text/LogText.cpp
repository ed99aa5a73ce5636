// Generated from the message table; the builders with numeric arguments are written by hand.
#include "text/LogText.h"

#include <initializer_list>

// The text starts without a blank, unlike many of the builders below: name "P1" gives "receive
// JobRequest from P1.".
CString LogTextReceiveJobRequest(const CString& name) {
    return "receive JobRequest from " + name + ".";
}

// Because assign replaces the old content before append adds the ending, a string used again for
// the next load never carries over the previous line.
void LogTextArrivedAtHere(CString& out, const CString& name) {
    out.str().assign(name.view()).append(" arrived at here.");
}

// The returning form fills a fresh string through the two-argument form, so the wording stands in
// one place and both forms give the same text. The other pairs below work the same way.
CString LogTextArrivedAtHere(const CString& name) {
    CString out;
    LogTextArrivedAtHere(out, name);
    return out;
}

// The name goes in first and unchanged, so an empty name leaves just " is delivered." with its
// leading blank.
void LogTextIsDelivered(CString& out, const CString& name) {
    out.str().assign(name.view()).append(" is delivered.");
}

CString LogTextIsDelivered(const CString& name) {
    CString out;
    LogTextIsDelivered(out, name);
    return out;
}

// The ending carries its own leading blank, so the name needs none: "P1" gives "P1 added to
// element list.".
void LogTextAddedToElementList(CString& out, const CString& name) {
    out.str().assign(name.view()).append(" added to element list.");
}

CString LogTextAddedToElementList(const CString& name) {
    CString out;
    LogTextAddedToElementList(out, name);
    return out;
}

void LogTextDeletedFromElementList(CString& out, const CString& name) {
    out.str().assign(name.view()).append(" deleted from element list.");
}

CString LogTextDeletedFromElementList(const CString& name) {
    CString out;
    LogTextDeletedFromElementList(out, name);
    return out;
}

CString LogTextCommandError(const CString& command) {
    return "Command error [" + command + "].";
}

CString LogTextIsNotSpecified(const CString& name) {
    return name + " is not specified.";
}

// This is the ending of LogTextIsNotSpecified on its own, leading blank included, so putting a
// name in front of it gives the same text as that builder.
CString LogTextNotSpecified() {
    return CString(" is not specified.");
}

// The data comes last with no full stop behind it, so the end of the line is the end of the data,
// exactly as passed.
CString LogTextDataFormatError(const CString& file, const CString& data) {
    return " Data Format Error. File " + file + " Data " + data;
}

CString LogTextDeviceReset() {
    return CString(" This Device Reset. ");
}

// Empty text gives " This Device Reset ." with a blank before the full stop, which is not the text
// of LogTextDeviceReset; the two are not interchangeable.
CString LogTextDeviceResetWith(const CString& text) {
    return " This Device Reset " + text + ".";
}

CString LogTextLoaded(const CString& name) {
    return name + " Loaded. ";
}

// Unlike the other texts built in place, this one ends in a blank after the full stop, and
// LogTextInsert's returning form passes that on.
void LogTextInsert(CString& out, const CString& name) {
    out.str().assign(name.view()).append(" Insert. ");
}

CString LogTextInsert(const CString& name) {
    CString out;
    LogTextInsert(out, name);
    return out;
}

// The pallet is the first argument and the name the second. Both are of the same type, so a
// swapped call compiles and gives a misleading line.
CString LogTextArrivedNotPicking(const CString& pallet, const CString& name) {
    return " ERROR PalletID " + pallet + " " + name + " arrived at here. But not Picking.";
}

CString LogTextPickedUp(const CString& name) {
    return " Picked Up " + name;
}

// Each coordinate is padded to at least two digits: name "P1", stock "S", bank 3, bay 12 and level
// 1 give " Picked Up P1,S-03-12-01". A value of 100 or more is not cut and makes the text longer.
CString LogTextPickedUpAt(const CString& name, const CString& stock, int bank, int bay, int level) {
    return " Picked Up " + name + "," + FormatString("%s-%02d-%02d-%02d", stock.c_str(), bank, bay, level);
}

CString LogTextPutDown(const CString& name) {
    return " Put down " + name;
}

CString LogTextNotAddElement(const CString& name) {
    return name + " Not Add Element. ";
}

CString LogTextReportReturnOf(const CString& text) {
    return " Report Return of " + text + ".";
}

CString LogTextCreateClientSocket() {
    return CString(" Create Client Socket. ");
}

CString LogTextUnknown(const CString& text) {
    return " Unknown " + text + ".";
}

CString LogTextAssignId(const CString& id) {
    return " Assign ID " + id + ".";
}

// Nothing is put between id and text, so the caller brings any separator: "12" and " A" give "
// Assign ID 12 A.", while "12" and "A" give " Assign ID 12A.".
CString LogTextAssignId2(const CString& id, const CString& text) {
    return " Assign ID " + id + text + ".";
}

CString LogTextDeviceError() {
    return CString(" Device Error. ");
}

CString LogTextNotMan() {
    return CString(" Not Man. ");
}

CString LogTextNotKarioki() {
    return CString(" Not Karioki. ");
}

// The layout is that of LogTextDataFormatError, with the file before the data and only the opening
// words different.
CString LogTextTimeFormatError(const CString& file, const CString& data) {
    return " Time Format Error. File " + file + " Data " + data;
}

// Pallet and text run together as in LogTextAssignId2; a blank between them has to be part of the
// text.
CString LogTextAddPallet(const CString& name, const CString& pallet, const CString& text) {
    return name + " AddPallet : " + pallet + text + ".";
}

CString LogTextPalletError() {
    return CString(" Pallet Error. ");
}

CString LogTextNameConflictAtPaste() {
    return CString(" Name Conflict Error at Paste. ");
}

CString LogTextPalletErrorWith(const CString& text) {
    return " Pallet Error : " + text + ".";
}

CString LogTextDeletedBy(const CString& name) {
    return " Deleted by " + name + ".";
}

// The values are joined as they are, without quoting. An empty one keeps its place, so "a", "",
// "c", "d" give "a,,c,d" and the later fields do not move up.
CString LogTextJoin4(const CString& a, const CString& b, const CString& c, const CString& d) {
    return a + "," + b + "," + c + "," + d;
}

CString LogTextBatchNotStarted(const CString& area, const CString& text) {
    return " [JM( Area " + area + ")] : " + text + " Is Not Started Batch Management. ";
}

CString LogTextRetryPickUp(const CString& name) {
    return " RetryPickUp " + name + ".";
}

CString LogTextUndefinedParameter(const CString& name) {
    return " Undefined Parameter " + name + ".";
}

CString LogTextUnsetParameter(const CString& name) {
    return " Unset Parameter " + name + ".";
}

CString LogTextUnknownParameter(const CString& name) {
    return " Unknown Parameter " + name + ".";
}

CString LogTextLoadZaikoError(const CString& name) {
    return name + " LoadZaiko Error. ";
}

CString LogTextFinishedBatchNo(const CString& batch) {
    return " Finished Batch No " + batch + ".";
}

// Both counts arrive as text and are not checked or formatted here: batch "7", done "3" and total
// "10" give " Finished Batch No 7 ( 3 / 10 ) ".
CString LogTextFinishedBatchNoOf(const CString& batch, const CString& done, const CString& total) {
    return " Finished Batch No " + batch + " ( " + done + " / " + total + " ) ";
}

CString LogTextAutoDropFailed(const CString& name) {
    return " AutoDrop Failed  Deleted :" + name + ".";
}

// The name follows the word here, " Start C1.", whereas LogTextStart puts it in front, " C1
// Start.". The two texts are different log lines and cannot replace each other.
CString LogTextStartOf(const CString& name) {
    return " Start " + name + ".";
}

CString LogTextNotCreate() {
    return CString(" Not Create. ");
}

CString LogTextBatchFinished(const CString& batch) {
    return " Batch " + batch + " Finished. ";
}

CString LogTextAddLoadMessageTo(const CString& name) {
    return " Add Load Message to " + name + ".";
}

CString LogTextAddDeliverMessageTo(const CString& name) {
    return " Add Deliver Message to " + name + ".";
}

CString LogTextAddUnloadMessageTo(const CString& name) {
    return " Add Unload Message to " + name + ".";
}

CString LogTextAddPickupMessageTo(const CString& name) {
    return " Add Pickup Message to " + name + ".";
}

// The added "Ask" stands before "Pickup", so a search of the log for "Pickup Message to" finds
// these lines together with those of LogTextAddPickupMessageTo.
CString LogTextAddAskPickupMessageTo(const CString& name) {
    return " Add Ask Pickup Message to " + name + ".";
}

CString LogTextAddAskLoadMessageTo(const CString& name) {
    return " Add Ask Load Message to " + name + ".";
}

CString LogTextAddAskUnloadMessageTo(const CString& name) {
    return " Add Ask Unload Message to " + name + ".";
}

CString LogTextAddCommandPosMessageTo(const CString& name) {
    return " Add Command Pos Message to " + name + ".";
}

CString LogTextAddWorkEndMessageTo(const CString& name) {
    return " Add Work End Message to " + name + ".";
}

CString LogTextNoStock() {
    return CString(" ERROR! No Stock. ");
}

CString LogTextNoPartSource() {
    return CString(" ERROR! No PartSource. ");
}

CString LogTextNoNextDeviceForPartSource() {
    return CString(" ERROR! No NextDevice For PartSource. ");
}

CString LogTextNoOrikonSupplyConveyer() {
    return CString(" ERROR! No Orikon Supply Conveyer. ");
}

CString LogTextSetBarDestMessageTo(const CString& name) {
    return " Set Bar Dest Message to " + name + ".";
}

CString LogTextNoDeliverInformation() {
    return CString(" ERROR! No Deliver Information. ");
}

CString LogTextNoDeliverConveyer() {
    return CString(" ERROR! No Deliver Conveyer. ");
}

CString LogTextNoDeliverKarioki() {
    return CString(" ERROR! No Deliver Karioki. ");
}

// The full stop comes only after "Karioki", so a search for the whole text of
// LogTextNoDeliverConveyer does not find this line.
CString LogTextNoDeliverConveyerAndKarioki() {
    return CString(" ERROR! No Deliver Conveyer and Karioki. ");
}

CString LogTextAddLoadOrikonMessageTo(const CString& name) {
    return " Add Load Orikon Message to " + name + ".";
}

CString LogTextNoForkMan() {
    return CString(" ERROR! No Fork Man. ");
}

CString LogTextLocationOutOfRange() {
    return CString(" Location Error : Out of Range. ");
}

CString LogTextSendRequestLoadMessageTo(const CString& name) {
    return " Send Reqest Load Message to " + name + ".";
}

CString LogTextShipDataSizeError() {
    return CString(" ERROR! Data Size at Get Date From Syukka Information. ");
}

CString LogTextLoadError(const CString& name) {
    return name + " Load Error. ";
}

CString LogTextProcessError(const CString& name) {
    return name + " Process Error. ";
}

CString LogTextError(const CString& text) {
    return " Error! " + text + ".";
}

// The leading " : " lets the text follow on from something written before it, such as a name.
CString LogTextEntryFrom(const CString& name) {
    return " : Entry From " + name + ".";
}

CString LogTextNoLinearTrack() {
    return CString(" No Linear Track. ");
}

CString LogTextNoOutput() {
    return CString(" No Output. ");
}

CString LogTextShippingError() {
    return CString("Shipping Error. ");
}

CString LogTextWorkListMessageDeleted() {
    return CString(" : WorkList Message Deleted. ");
}

CString LogTextOpenError() {
    return CString(" Open Error. ");
}

CString LogTextFileNotOpen(const CString& file) {
    return " Error : " + file + " Not File Open. ";
}

// Folder and file are joined without a separator, so the folder must already end in one: "log/"
// and "a.txt" give " Error : log/a.txt Not File Open. ".
CString LogTextFileNotOpen2(const CString& folder, const CString& file) {
    return " Error : " + folder + file + " Not File Open. ";
}

CString LogTextSentence(const CString& text) {
    return text + ".";
}

CString LogTextMovePalette(const CString& name) {
    return " Move Palette " + name + ".";
}

CString LogTextPaletteError(const CString& name) {
    return " Palette Error " + name + ".";
}

CString LogTextInitializeError() {
    return CString(" Initialize Error. ");
}

CString LogTextConnectError() {
    return CString(" Connect Error. ");
}

// Any nonzero value of done selects the success wording. The parentheses are needed because +
// binds more tightly than ?:, and the name would otherwise be joined to the second wording only.
CString LogTextUndo(const CString& name, const CString& text, BOOL done) {
    return (done ? " Undo Element : " : " Undo Fail Element : ") + name + " " + text + ".";
}

CString LogTextRedo(const CString& name, const CString& text, BOOL done) {
    return (done ? " Redo Element : " : " Redo Fail Element : ") + name + " " + text + ".";
}

CString LogTextParameter(const CString& name, const CString& value) {
    return name + " Parameter : " + value + ".";
}

// Both arguments are plain ints, so the compiler does not notice a swap: the first is printed
// after "Count", the second after "counter".
CString LogTextDepalEndWarning(int count, int counter) {
    return FormatString("WARNING Depal End. But Depallet Count %d Depallet counter %d", count, counter);
}

// The text is added after the formatting instead of going through the format string, so a percent
// sign in it stays an ordinary character. It follows the number directly and must bring its own
// blank.
CString LogTextReportEventFinish(int status, const CString& text) {
    return FormatString(" Report Event Finish Branch Branch Status %d", status) + text;
}

CString LogTextLocationChanged(const CString& location, const CString& a, const CString& b) {
    return " NLocation changed to " + location + " ( " + a + " , " + b + " )";
}

CString LogTextDeleteOverPalette() {
    return CString(" Delet Over Palette ");
}

CString LogTextPalletLocationError(const CString& name, const CString& text) {
    return name + " : PalletLocation ERROR! " + text;
}

CString LogTextStockCondition(const CString& a, const CString& b) {
    return " Stock Conditionis " + a + b;
}

// The second half repeats the wording of LogTextStockCondition, again with a and b joined
// directly; a change to one should be weighed against the other.
CString LogTextAskCommand(const CString& command, const CString& a, const CString& b) {
    return " Ask command is " + command + " Stock Conditionis " + a + b;
}

CString LogTextCurrentCommand(const CString& command, const CString& target) {
    return " Current Command is " + command + ": Taget is " + target;
}

CString LogTextNextCommand(const CString& command, const CString& target) {
    return " Next Command is " + command + ": Taget is " + target;
}

CString LogTextThrowPallet(const CString& owner, const CString& pallet) {
    return " Throw Pallet " + owner + "'s " + pallet;
}

// The %s in the format takes a C string, hence the c_str() call on the batch.
CString LogTextAreaBatchStart(int area, const CString& batch, int shootCount) {
    return FormatString(" Area = %d Batch = %s Start. ShootCount %d", area, batch.c_str(), shootCount);
}

CString LogTextRequestManLoad(const CString& name) {
    return " Request Man Load From Device " + name;
}

CString LogTextKariokiAreaBatch(const CString& batch, int plan, int cage) {
    return FormatString(" (KVT to Karioki Area) Batch %s Plan %d Cage %d", batch.c_str(), plan, cage);
}

CString LogTextFileError() {
    return CString(" File Error ");
}

CString LogTextIllegalFormatAtLine(int line, const CString& file) {
    return FormatString(" Illegal format at line %d in ", line) + file;
}

// The line number is text here, unlike the int of LogTextIllegalFormatAtLine, and is printed as it
// comes.
CString LogTextDeviceNotFound(const CString& file, const CString& device, const CString& line) {
    return " Device not found.  file " + file + " Device Name " + device + " Line no " + line;
}

CString LogTextStart3(const CString& a, const CString& b, const CString& c) {
    return " Start " + a + " " + b + " " + c;
}

CString LogTextPalletPickupError() {
    return CString(" CPradolPallet::PickupPallet() ERROR! ");
}

// The numbers are printed without padding, so bank 3 appears as "3" and not as the "03" of
// LogTextPickedUpAt.
CString LogTextCraneDestinationReset(int bank, int bay, int level) {
    return FormatString(" CraneBankDestination %d CraneBayDestination %d CraneLevekDestination %d Reset ", bank, bay, level);
}

CString LogTextCopy(const CString& text) {
    return text;
}

CString LogTextStart(const CString& name) {
    return " " + name + " Start.";
}

CString LogTextStop(const CString& name) {
    return " " + name + " Stop.";
}

// The three-value counterpart of LogTextJoin4 keeps empty values in the same way: three empty
// strings give ",,".
CString LogTextJoin3(const CString& a, const CString& b, const CString& c) {
    return a + "," + b + "," + c;
}

CString LogTextOperationRate(double rate, int count) {
    // A count of -1 means that there is none and drops that part of the text. Zero is a real count
    // and is printed, as are other negative values. %f writes six decimals, so a rate of 0.5 gives
    // " Rate = 0.500000".
    if (count == -1) return FormatString(" Rate = %f", rate);
    return FormatString(" Rate = %f, Count = %d", rate, count);
}

CString LogTextInvalidLocation(const CString& location) {
    // The first literal is made a CString because two literals cannot be added with +. Location
    // "A1" gives "Invalid Location ,A1", with the blank before the comma.
    return CString("Invalid Location ") + "," + location;
}

CString LogTextControlPower(BOOL power, int controlNumber) {
    // The number is printed before the power state, the reverse of the parameter order, so the
    // values are passed in the order of the format's placeholders.
    return FormatString("Control Num = %d, All Device Power = %s.", controlNumber, power ? "On" : "Off");
}
namespace {

// Builds the text of the new fields once and gives it to both lines, so they stay in step field by
// field. With line1 "A", line2 empty and the values "1" and "2", line1 becomes "A,1,2" and line2
// stays empty. The values come as pointers to spare copies; none may be null, as each is
// dereferenced.
void AppendFields(CString& line1, CString& line2, std::initializer_list<const CString*> values) {
    CString fields;
    // An empty value still adds its comma, which keeps the later fields in their columns.
    // Collecting everything before either line changes also means that a value may be one of the
    // two lines itself.
    for (const CString* v : values) fields += "," + *v;
    // Each line is tested on its own, since an empty line is one that is not being written and
    // must not turn into a row of bare fields.
    if (!line1.IsEmpty()) line1 += fields;
    if (!line2.IsEmpty()) line2 += fields;
}

} // namespace

// The pointers in the list refer to the caller's strings and are used only until AppendFields
// returns, so temporaries can be passed here.
void AppendLogFields1(CString& line1, CString& line2, const CString& v1) {
    AppendFields(line1, line2, {&v1});
}

void AppendLogFields2(CString& line1, CString& line2, const CString& v1, const CString& v2) {
    AppendFields(line1, line2, {&v1, &v2});
}

// The order of the arguments is the order of the fields: "a", "b" and "c" add ",a,b,c" to a line
// that has content.
void AppendLogFields3(CString& line1, CString& line2, const CString& v1, const CString& v2, const CString& v3) {
    AppendFields(line1, line2, {&v1, &v2, &v3});
}

void AppendLogFields4(CString& line1, CString& line2, const CString& v1, const CString& v2, const CString& v3,
                      const CString& v4) {
    AppendFields(line1, line2, {&v1, &v2, &v3, &v4});
}

void AppendLogFields5(CString& line1, CString& line2, const CString& v1, const CString& v2, const CString& v3,
                      const CString& v4, const CString& v5) {
    // One call with five values gives the same lines as five calls of AppendLogFields1 in this
    // order, provided no value is one of the lines, but builds the added text only once.
    AppendFields(line1, line2, {&v1, &v2, &v3, &v4, &v5});
}
