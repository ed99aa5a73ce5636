#pragma once
// Message texts of the event log: each builder answers the text of one kind of run-time message.
// The texts are part of the event-log format and are kept exactly, blanks and spellings included.
// The comment after each builder gives the level and kind its callers log it with.
// Generated from the message table; the builders with numeric arguments are written by hand.
#include "fw/String.h"
#include "fw/Types.h"

CString LogTextReceiveJobRequest(const CString& name);  // S, JOB_REQUEST
CString LogTextArrivedAtHere(const CString& name);  // I, ARRIVE
CString LogTextIsDelivered(const CString& name);  // I, DELIVER
CString LogTextAddedToElementList(const CString& name);  // S, ADD_ELEMENT
CString LogTextDeletedFromElementList(const CString& name);  // S, DELETE_ELEMENT
CString LogTextCommandError(const CString& command);  // E, CMD_UNDEFINED
CString LogTextIsNotSpecified(const CString& name);  // E, FILE_OPEN
CString LogTextNotSpecified();  // E, FILE_OPEN
CString LogTextDataFormatError(const CString& file, const CString& data);  // E, FILE_FORMAT
CString LogTextDeviceReset();  // S, RESET
CString LogTextDeviceResetWith(const CString& text);  // S, RESET
CString LogTextLoaded(const CString& name);  // S, SYSTEM_MSG
CString LogTextInsert(const CString& name);  // S, ADD_ELEMENT
CString LogTextArrivedNotPicking(const CString& pallet, const CString& name);  // E, CMD_UNDEFINED or SYSTEM_MSG
CString LogTextPickedUp(const CString& name);  // I, ARRIVE
CString LogTextPickedUpAt(const CString& name, const CString& stock, int bank, int bay, int level);  // I, ARRIVE
CString LogTextPutDown(const CString& name);  // S, CRANE_DLVR
CString LogTextNotAddElement(const CString& name);  // E, ADD_ELEMENT
CString LogTextReportReturnOf(const CString& text);  // I, DEVICE_DATA
CString LogTextCreateClientSocket();  // I, SYSTEM_MSG
CString LogTextUnknown(const CString& text);  // E, SYSTEM_MSG
CString LogTextAssignId(const CString& id);  // S, SYSTEM_MSG

// The texts a device logs for each load it passes, written into `out` in place of what it held: a
// caller that keeps one text for them builds every line without a new allocation.
void LogTextArrivedAtHere(CString& out, const CString& name);
void LogTextIsDelivered(CString& out, const CString& name);
void LogTextInsert(CString& out, const CString& name);
void LogTextAddedToElementList(CString& out, const CString& name);
void LogTextDeletedFromElementList(CString& out, const CString& name);
CString LogTextAssignId2(const CString& id, const CString& text);  // S, SYSTEM_MSG
CString LogTextDeviceError();  // E, ARRIVE
CString LogTextNotMan();  // E, SYSTEM_MSG
CString LogTextNotKarioki();  // E, SYSTEM_MSG
CString LogTextTimeFormatError(const CString& file, const CString& data);  // E, FILE_FORMAT
CString LogTextAddPallet(const CString& name, const CString& pallet, const CString& text);
CString LogTextPalletError();  // E, SYSTEM_MSG
CString LogTextNameConflictAtPaste();  // E, SYSTEM_MSG
CString LogTextPalletErrorWith(const CString& text);
CString LogTextDeletedBy(const CString& name);  // S, DELETE_ELEMENT
CString LogTextJoin4(const CString& a, const CString& b, const CString& c, const CString& d);  // I, BATCH_START or BATCH_END
CString LogTextBatchNotStarted(const CString& area, const CString& text);  // E, SYSTEM_MSG
CString LogTextRetryPickUp(const CString& name);  // I, MAN_CMD
CString LogTextUndefinedParameter(const CString& name);  // E, SYSTEM_MSG
CString LogTextUnsetParameter(const CString& name);  // E, SYSTEM_MSG
CString LogTextUnknownParameter(const CString& name);  // E, SYSTEM_MSG
CString LogTextLoadZaikoError(const CString& name);  // E, SYSTEM_MSG
CString LogTextFinishedBatchNo(const CString& batch);  // S, SYSTEM_MSG
CString LogTextFinishedBatchNoOf(const CString& batch, const CString& done, const CString& total);  // S, SYSTEM_MSG
CString LogTextAutoDropFailed(const CString& name);  // E, SYSTEM_MSG
CString LogTextStartOf(const CString& name);  // S, SYSTEM_MSG
CString LogTextNotCreate();  // E, SYSTEM_MSG
CString LogTextBatchFinished(const CString& batch);  // S, SYSTEM_MSG
CString LogTextAddLoadMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextAddDeliverMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextAddUnloadMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextAddPickupMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextAddAskPickupMessageTo(const CString& name);  // SYSTEM_MSG
CString LogTextAddAskLoadMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextAddAskUnloadMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextAddCommandPosMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextAddWorkEndMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextNoStock();  // E, SYSTEM_MSG
CString LogTextNoPartSource();  // E, SYSTEM_MSG
CString LogTextNoNextDeviceForPartSource();  // E, SYSTEM_MSG
CString LogTextNoOrikonSupplyConveyer();  // E, SYSTEM_MSG
CString LogTextSetBarDestMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextNoDeliverInformation();  // E, SYSTEM_MSG
CString LogTextNoDeliverConveyer();  // E, SYSTEM_MSG
CString LogTextNoDeliverKarioki();  // E, SYSTEM_MSG
CString LogTextNoDeliverConveyerAndKarioki();  // E, SYSTEM_MSG
CString LogTextAddLoadOrikonMessageTo(const CString& name);  // S, SYSTEM_MSG
CString LogTextNoForkMan();  // E, SYSTEM_MSG
CString LogTextLocationOutOfRange();  // E, SYSTEM_MSG
CString LogTextSendRequestLoadMessageTo(const CString& name);  // I, ARRIVE
CString LogTextShipDataSizeError();  // FILE_OPEN
CString LogTextLoadError(const CString& name);  // E, FILE_OPEN
CString LogTextProcessError(const CString& name);  // E, SYSTEM_MSG
CString LogTextError(const CString& text);  // E, SYSTEM_MSG
CString LogTextEntryFrom(const CString& name);  // S, SYSTEM_MSG
CString LogTextNoLinearTrack();  // S, SYSTEM_MSG
CString LogTextNoOutput();  // S, SYSTEM_MSG
CString LogTextShippingError();  // E, SYSTEM_MSG
CString LogTextWorkListMessageDeleted();  // S, DELETE_ELEMENT
CString LogTextOpenError();  // E, FILE_OPEN or SYSTEM_MSG
CString LogTextFileNotOpen(const CString& file);  // E, FILE_OPEN
CString LogTextFileNotOpen2(const CString& folder, const CString& file);  // E, FILE_OPEN
CString LogTextSentence(const CString& text);  // S or E, SYSTEM_MSG
CString LogTextMovePalette(const CString& name);  // S, SYSTEM_MSG
CString LogTextPaletteError(const CString& name);  // E, SYSTEM_MSG
CString LogTextInitializeError();  // E, SYSTEM_MSG
CString LogTextConnectError();  // E, SYSTEM_MSG
CString LogTextUndo(const CString& name, const CString& text, BOOL done);  // I, SYSTEM_MSG (source "DOCUMENT_CLASS")
CString LogTextRedo(const CString& name, const CString& text, BOOL done);  // I, SYSTEM_MSG (source "DOCUMENT_CLASS")
CString LogTextParameter(const CString& name, const CString& value);  // I, DEVICE_DATA
CString LogTextDepalEndWarning(int count, int counter);  // DEVICE_DATA
CString LogTextReportEventFinish(int status, const CString& text);  // I, ARRIVE
CString LogTextLocationChanged(const CString& location, const CString& a, const CString& b);
CString LogTextDeleteOverPalette();  // S, DELETE_ELEMENT
CString LogTextPalletLocationError(const CString& name, const CString& text);  // E, SYSTEM_MSG
CString LogTextStockCondition(const CString& a, const CString& b);  // S, SYSTEM_MSG
CString LogTextAskCommand(const CString& command, const CString& a, const CString& b);  // S, SYSTEM_MSG
CString LogTextCurrentCommand(const CString& command, const CString& target);  // S, SYSTEM_MSG
CString LogTextNextCommand(const CString& command, const CString& target);  // S, SYSTEM_MSG
CString LogTextThrowPallet(const CString& owner, const CString& pallet);  // E, FILE_OPEN
CString LogTextAreaBatchStart(int area, const CString& batch, int shootCount);  // DEVICE_DATA
CString LogTextRequestManLoad(const CString& name);  // S, JOB_REQUEST
CString LogTextKariokiAreaBatch(const CString& batch, int plan, int cage);  // S, SYSTEM_MSG
CString LogTextFileError();  // E, SYSTEM_MSG
CString LogTextIllegalFormatAtLine(int line, const CString& file);  // SYSTEM_MSG
CString LogTextDeviceNotFound(const CString& file, const CString& device, const CString& line);  // E, SYSTEM_MSG
CString LogTextStart3(const CString& a, const CString& b, const CString& c);  // S, SYSTEM_MSG
CString LogTextPalletPickupError();  // E, SYSTEM_MSG
CString LogTextCraneDestinationReset(int bank, int bay, int level);  // DEVICE_DATA
CString LogTextCopy(const CString& text);  // E, UNDEFINED where it is logged; most callers use the copy otherwise
CString LogTextStart(const CString& name);  // S, CRANE_START or ELEVATOR_START
CString LogTextStop(const CString& name);  // S, CRANE_STOP or ELEVATOR_STOP
CString LogTextJoin3(const CString& a, const CString& b, const CString& c);  // I, KVT_CHUTE_FULL or KVT_CHUTE_FULL_RESET
CString LogTextOperationRate(double rate, int count);  // I, OPERATION_RATE
CString LogTextInvalidLocation(const CString& location);  // E, ADD_ELEMENT
CString LogTextControlPower(BOOL power, int controlNumber);  // S, DEVICE_DATA

// Field appenders of the worker's two parallel log lines: each line that is not empty gets
// "," + value for every value appended; an empty line stays empty.
void AppendLogFields1(CString& line1, CString& line2, const CString& v1);
void AppendLogFields2(CString& line1, CString& line2, const CString& v1, const CString& v2);
void AppendLogFields3(CString& line1, CString& line2, const CString& v1, const CString& v2, const CString& v3);
void AppendLogFields4(CString& line1, CString& line2, const CString& v1, const CString& v2, const CString& v3,
                      const CString& v4);
void AppendLogFields5(CString& line1, CString& line2, const CString& v1, const CString& v2, const CString& v3,
                      const CString& v4, const CString& v5);
