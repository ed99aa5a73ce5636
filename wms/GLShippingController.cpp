/*
 * Creates retrieval jobs for cranes, either from the lines of a generation file or in turn over
 * the linked cranes at an interval. Each step first checks for an order scheduler, which takes
 * over completely, then the start and end times, and then dispatches at most one job. A file
 * record is read once and stays pending until it is dispatched or dropped. Steps that have nothing
 * to do put the controller to sleep and note why, so that the skipped time can be made up on its
 * timers. A host can send a new generation file line by line through messages.
 */
#include "wms/GLShippingController.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/ElementUtil.h"
#include "core/Message.h"
#include "core/RandomValues.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/sources/LoadGenerationFiles.h"
#include "fw/CodePage.h"
#include "fw/ObListObject.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLShippingController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The missing generation file is reported at most once in this many seconds.
constexpr float kOpenErrorReport = 60.0f;
// The skip loop and the read of a new line share one buffer of this length plus a terminator.
// fgets returns a longer line in pieces, and each piece counts as one consumed line, so both sides
// must use the same size.
constexpr int kLineLength = 255;

CGLCrane* AsCrane(CObject* object) { return DynamicDownCast<CGLCrane>(object); }

} // namespace

CGLShippingController::CGLShippingController() { CGLShippingController::Init(); }

// The delegated constructor runs Init first, so the values given here are set on top of its
// defaults.
CGLShippingController::CGLShippingController(float x, float y, float z, CString name, int number, CKorvexDoc* document)
    : CGLShippingController() {
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
}

CGLShippingController::~CGLShippingController() {
    ClearQueues();
    CloseGenerationFile();
    CloseShipDataFile();
    // An unfinished file of the host goes; the one in use as generation file stays, as a saved
    // model may name it.
    if (m_strShipDataFile != m_strGenerationFile) RemoveShipDataFile();
}

int CGLShippingController::Init() {
    m_nVersion = kFormatVersion;
    m_fSinceLastJob = 0.0f;
    m_fUserValue2 = 1.0f;
    m_bStartTime = m_bEndTime = 0;
    m_fStartTime = m_fEndTime = 0.0f;
    m_fReserved = 0.0f;
    m_bUseFile = 0;
    m_strGenerationFile = "Generation.dat";
    for (int& column : m_bColumns) column = 1;
    m_bRecordPending = 0;
    m_fReserved2[0] = m_fReserved2[1] = 0.0f;
    m_nRecordBank = m_nRecordBay = m_nRecordLevel = 0;
    m_fRecordTime = 0.0f;
    m_strRecordDestination = "UNKNOWN";
    m_bFileOpen = 0;
    m_nLinesConsumed = 0;
    m_nNextCrane = 0;
    m_fInterval = 10.0f;
    m_fColor1R = 0.2f, m_fColor1G = 0.7f, m_fColor1B = 0.6f;
    // Starting at the full period lets the very first failed open be reported at once.
    m_fOpenErrorTimer = kOpenErrorReport;
    m_nLoadsPerJob = 1;
    m_fStockRecheck = 30.0f;
    m_nCountLimit = 0;
    m_fRandomMax = 180.0f;
    m_fRandomMin = 0.0f;
    m_nIntervalMode = 0;
    // A negative value lies outside the default random range of 0 to 180, which makes the step
    // draw a first interval in random mode.
    m_fCurrentInterval = -1.0f;
    m_nGeneratedCount = 0;
    // Comes after the assignments above, so they cannot overwrite what it sets. Holding Ctrl
    // during creation skips it.
    if (!GetUiHost().IsCtrlHeld()) LoadOrSaveDefaults(0);
    return 0;
}

// The flags must match the file's layout: a column switched off is expected to be missing from the
// line, not empty.
void CGLShippingController::SetColumns(int time, int bankBayLevel, int barcode, int exit, int destination) {
    m_bColumns[kTimeColumn] = time;
    m_bColumns[kBankBayLevelColumn] = bankBayLevel;
    m_bColumns[kBarcodeColumn] = barcode;
    m_bColumns[kExitColumn] = exit;
    m_bColumns[kDestinationColumn] = destination;
}

void CGLShippingController::LogEvent(int type, const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, type, this, text);
}

float CGLShippingController::DrawRandomInterval() { return float(RandomInRange(m_fRandomMax, m_fRandomMin)); }

// ---- The step ------------------------------------------------------------------------------------

BOOL CGLShippingController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // With an order scheduler linked, neither the file nor the round robin is used, and the start
    // and end times are not looked at.
    if (IsDrivenByOrderScheduler()) {
        DispatchQueues(dt);
        return 1;
    }
    // When the file carries its own times, those decide when a job is due and the start and end
    // times are ignored.
    const bool timedFile = m_bUseFile && m_bColumns[kTimeColumn];
    if ((m_bStartTime || m_fEndTime != 0.0f) && !timedFile) {
        const int t = CLoadGenerationFiles::ElapsedRunSeconds(m_pDocument);
        // The start is inclusive and the end exclusive: with 100 and 200, jobs can go out from
        // second 100 to second 199. Waiting for the start adds nothing to the interval timer.
        if (m_bStartTime && float(t) < m_fStartTime) return 0;
        if (m_bEndTime && float(t) >= m_fEndTime) {
            // Nothing changes any more until the times are edited or the run is reset.
            m_idle = Idle::PastEndTime;
            FallAsleep();
            return 0;
        }
    }
    if (m_bUseFile) {
        m_fOpenErrorTimer += dt;
        // A record that could not be dispatched earlier is kept, so no new line is read over it.
        if (!m_bRecordPending) ReadNextRecord();
        if (!m_bRecordPending) {
            // At the end of an open file: lines appended later are looked for once a second
            // instead of in every step.
            if (m_bFileOpen && dt > 0.0f && (!m_bEndTime || timedFile)) {
                // The sleep is counted in steps: a dt of 0.25 gives 4 passes, which is one second.
                // With an end time that applies, the controller stays awake, because the step must
                // notice when that time comes.
                m_idle = Idle::AtFileEnd;
                FallAsleep((long long)(1.0f / dt));
            }
            return 0;
        }
        // The record is not due yet; it stays pending and is checked again in the next step.
        if (m_bColumns[kTimeColumn] && float(CLoadGenerationFiles::ElapsedRunSeconds(m_pDocument)) < m_fRecordTime)
            return 0;
    }
    m_fSinceLastJob += dt;
    if (m_nIntervalMode == 0)
        m_fCurrentInterval = m_fInterval;
    else if (m_fCurrentInterval < m_fRandomMin || m_fCurrentInterval > m_fRandomMax)
        m_fCurrentInterval = DrawRandomInterval();
    if (m_bUseFile) {
        // Records with a time column ignore the interval: once due they go out, one per step.
        if (!m_bColumns[kTimeColumn] && !(m_fSinceLastJob > m_fCurrentInterval)) return 1;
        return DispatchRecord();
    }
    // The comparison is strict: with an interval of 10 and steps of 1 second, the timer stands at
    // 10 after ten steps and the job goes out in the eleventh.
    if (!(m_fSinceLastJob > m_fCurrentInterval)) return 1;
    if (m_nCountLimit > 0 && m_nGeneratedCount >= m_nCountLimit && !m_bEndTime) {
        // Every job of the limit is out: only the time since the last one goes on (until an end
        // time, which the step watches).
        m_idle = Idle::AtLimit;
        FallAsleep();
        return 1;
    }
    return DispatchRoundRobin();
}

// Adds to the timers what the slept steps would have added. The reason noted before falling asleep
// selects the timer: at the limit UpdateStep would have advanced the job timer, at the file end
// the open-error timer, and past the end time neither.
void CGLShippingController::CatchUpIdleSteps(float dt, long long passes) {
    switch (m_idle) {
    case Idle::AtLimit:
        m_fSinceLastJob = CLoadGenerationFiles::AddSteps(m_fSinceLastJob, dt, passes);
        break;
    case Idle::AtFileEnd:
        m_fOpenErrorTimer = CLoadGenerationFiles::AddSteps(m_fOpenErrorTimer, dt, passes);
        break;
    case Idle::PastEndTime:
    case Idle::No:
        break;
    }
}

// The next step decides afresh whether there is a reason to sleep, so the old one must not linger.
void CGLShippingController::OnWokenFromSleep() { m_idle = Idle::No; }

BOOL CGLShippingController::DispatchRecord() {
    CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(m_strRecordDevice) : nullptr;
    if (!element) {
        LogEvent(EVENT_SYSTEM_MSG, LogTextDeviceNotFound(m_strGenerationFile, m_strRecordDevice,
                                                         FormatString("%d", m_nLinesConsumed)));
        // The record is dropped, as a device name that is not found would otherwise hold up all
        // the lines after it.
        m_bRecordPending = 0;
        return 0;
    }
    CGLCrane* crane = AsCrane(element);
    if (!crane) return 0;
    // A crane whose work list is full gets nothing now; the record waits for the next step.
    if (!crane->CanTakeMoreJobs()) return 0;
    auto message = std::make_unique<CMessage>();
    if (!BuildRecordJob(*message)) return 0;
    crane->AddJob(std::move(message));
    // A new random interval is drawn per job, and only where the interval decides; timed records
    // do not use it.
    if (m_nIntervalMode == 1 && !m_bColumns[kTimeColumn]) m_fCurrentInterval = DrawRandomInterval();
    m_fSinceLastJob = 0.0f;
    // Cleared only after the crane has the job, which lets the next step read the following line.
    m_bRecordPending = 0;
    return 1;
}

BOOL CGLShippingController::DispatchRoundRobin() {
    // UpdateStep does not sleep at the limit while an end time is set, so the limit must be
    // checked here as well.
    if (m_nCountLimit > 0 && m_nGeneratedCount >= m_nCountLimit) return 1;
    CObList& links = GetLinkList1();
    const int count = links.GetCount();
    // The number of links may have shrunk since the last job, or the last turn may have ended on
    // the final link.
    if (m_nNextCrane >= count) m_nNextCrane = 0;
    const int start = m_nNextCrane;
    CGLCrane* crane = nullptr;
    int index = start;
    // The index ends one past the crane found. With the links crane, section, crane and a start of
    // 1, the section is passed over, the third link is taken and the index becomes 3, which the
    // next call wraps to 0.
    for (POSITION pos = links.FindIndex(start); pos && !crane; ++index) crane = AsCrane(links.GetNext(pos));
    if (!crane) {
        index = 0;
        // The second pass stops before the start, since the links from there on were tested by the
        // first.
        for (POSITION pos = links.GetHeadPosition(); pos && index < start && !crane; ++index)
            crane = AsCrane(links.GetNext(pos));
    }
    if (!crane) {
        m_nNextCrane = 0;
        return 0;
    }
    // The turn moves on before the crane is checked, so an empty crane or one without an exit does
    // not hold it.
    m_nNextCrane = index;
    // The interval timer is not restarted here, so the next crane gets its chance in the next
    // step.
    if (crane->GetLoadCount() == 0) return 0;
    if (crane->CanTakeMoreJobs()) {
        std::unique_ptr<CMessage> job = BuildRoundRobinJob(crane);
        if (!job) return 0;
        crane->AddJob(std::move(job));
        // Jobs are counted only while a limit is set.
        if (m_nCountLimit > 0) ++m_nGeneratedCount;
    }
    // This also happens when the crane was full and got no job: its turn is used up and a whole
    // interval passes before the next one.
    m_fSinceLastJob = 0.0f;
    if (m_nIntervalMode == 1) m_fCurrentInterval = DrawRandomInterval();
    return 1;
}

// ---- Jobs ----------------------------------------------------------------------------------------

int CGLShippingController::SetRecordExit(CMessage& message, CGLElement* crane) {
    // Turns the record's exit text into a message type. Fixed words are tried first, then the
    // pattern EXIT plus two digits, and finally the text is taken as the name of an element. A
    // result of 0 means that no usable exit was found and the message must not be sent.
    const CString& exit = m_strRecordExit;
    if (exit == "EXIT2") {
        message.SetInt("m_nMessageType", 1);
        return 1;
    }
    if (exit == "EXIT1") {
        message.SetInt("m_nMessageType", 0);
        return 1;
    }
    if (exit.GetLength() == 6 && exit.Left(4) == "EXIT") {
        const char n = exit[4], m = exit[5];
        // Digits outside these ranges do not fail here; such a text goes on to the search by
        // element name below.
        if (n >= '1' && n <= '9' && (m == '0' || m == '1')) {
            const int column = n - '0', row = m - '0';
            if (!crane || !crane->IsCraneIOEnabled2(row, column)) return 0;
            message.SetInt("m_nMessageType", 4);
            // Numbers the exits from 1 to 18: EXIT10 gives 1, EXIT11 gives 2, EXIT31 gives 2 * 3 +
            // 1 - 1 = 6 and EXIT91 gives 18.
            message.SetInt("m_nCraneExitNO", 2 * column + row - 1);
            return 1;
        }
    }
    // ReadNextRecord presets this word, so it also covers files without an exit column. Logic 1 of
    // the crane is preferred to logic 2.
    if (exit == "UNKNOWN") {
        if (crane && crane->HasCraneIOLogic(1)) {
            message.SetInt("m_nMessageType", 0);
            return 1;
        }
        if (crane && crane->HasCraneIOLogic(2)) {
            message.SetInt("m_nMessageType", 1);
            return 1;
        }
        return 0;
    }
    CGLElement* section = m_pDocument ? m_pDocument->FindElementByName(exit) : nullptr;
    // An element of another kind with that name is refused just like an unknown name.
    if (!DynamicDownCast<CGLIOSection2>(section)) return 0;
    message.SetInt("m_nMessageType", 6);
    message.SetString("m_strIOSecitionName", exit);
    return 1;
}

// On a result of 0 the message is already partly filled, so the caller has to discard it. Bank,
// bay and level are 0 when the file has no such columns.
int CGLShippingController::BuildRecordJob(CMessage& message) {
    message.SetInt("m_nCraneBankDestination", m_nRecordBank);
    message.SetInt("m_nCraneBayDestination", m_nRecordBay);
    message.SetInt("m_nCraneLevelDestination", m_nRecordLevel);
    CGLElement* crane = m_pDocument ? m_pDocument->FindElementByName(m_strRecordDevice) : nullptr;
    if (!SetRecordExit(message, crane)) return 0;
    message.SetString("m_strBarcode", m_strRecordBarcode);
    message.SetString("m_strDestination", m_strRecordDestination);
    message.SetInt("m_nNyuSyukoMode", m_nLoadsPerJob == 1 ? 3 : 7);
    return 1;
}

// Returns null for an element that is no crane or a crane without a retrieval exit; otherwise the
// caller owns the message.
std::unique_ptr<CMessage> CGLShippingController::BuildRoundRobinJob(CGLElement* element) {
    CGLCrane* crane = AsCrane(element);
    if (!crane || !crane->HasRetrievalExit()) return nullptr;
    auto message = std::make_unique<CMessage>();
    message->SetInt("m_nCraneBankDestination", 0);
    message->SetInt("m_nCraneBayDestination", 0);
    message->SetInt("m_nCraneLevelDestination", 0);
    message->SetInt("m_nMessageType", 3);
    message->SetInt("m_nPriority", 0);
    // One load per job needs just the first set of fields and mode 3. Any other number adds the
    // second set and mode 7, the same choice of modes as in BuildRecordJob.
    if (m_nLoadsPerJob == 1) {
        message->SetInt("m_nNyuSyukoMode", 3);
        return message;
    }
    message->SetInt("m_nCraneBankDestination2", 0);
    message->SetInt("m_nCraneBayDestination2", 0);
    message->SetInt("m_nCraneLevelDestination2", 0);
    message->SetInt("m_nMessageType2", 3);
    message->SetInt("m_nNyuSyukoMode", 7);
    return message;
}

// ---- The generation file -------------------------------------------------------------------------

void CGLShippingController::CloseGenerationFile() {
    if (m_pGenerationFile) std::fclose(m_pGenerationFile);
    m_pGenerationFile = nullptr;
    m_bFileOpen = 0;
}

void CGLShippingController::ReadNextRecord() {
    // Stays 0 on every early return below, so a failed read never leaves a half-filled record to
    // be dispatched.
    m_bRecordPending = 0;
    m_nRecordBank = m_nRecordBay = m_nRecordLevel = 0;
    m_strRecordBarcode = "UNKNOWN";
    m_strRecordExit = "UNKNOWN";
    char buffer[kLineLength + 1];
    if (!m_bFileOpen) {
        const std::string path =
            m_strGenerationFile.IsEmpty() ? std::string() : ModelFilePath(m_pDocument, m_strGenerationFile).str();
        m_pGenerationFile = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
        if (!m_pGenerationFile) {
            // The step adds its dt to this timer, so a file that stays missing is logged about
            // once a minute and not in every step.
            if (m_fOpenErrorTimer >= kOpenErrorReport) {
                m_fOpenErrorTimer = 0.0f;
                if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextNotSpecified());
            }
            return;
        }
        // Passes over the lines already used: after 3 consumed lines, the read below gets the
        // fourth. A file that has become shorter just ends the loop.
        for (int i = 0; i < m_nLinesConsumed; ++i)
            if (!std::fgets(buffer, sizeof buffer, m_pGenerationFile)) break;
        m_bFileOpen = 1;
    }
    // At the end of the file the next step tries again: lines appended later are read then.
    std::clearerr(m_pGenerationFile);
    if (!std::fgets(buffer, sizeof buffer, m_pGenerationFile)) return;
    // Counted before the line is parsed, so a malformed line is reported once and not read again.
    ++m_nLinesConsumed;
    std::string bytes(buffer);
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
    const CString line(fw::FromSystemKeepingBytes(bytes).c_str());

    // The switched-on columns in their fixed order; an absent column is not in the line at all.
    CString rest = line;
    CString device, bank, bay, level, barcode, time, exit, destination;
    bool complete = true;
    // Once a field is missing, the remaining calls do nothing, so a single check after the last
    // column covers the whole line.
    auto next = [&](CString& field) {
        if (!complete || rest.IsEmpty()) {
            complete = false;
            return;
        }
        CLoadGenerationFiles::TakeField(rest, field);
    };
    next(device);
    // The order of these calls is the column order of the file: device, bank, bay, level, barcode,
    // time, exit, destination. With only barcode and exit switched on, a line needs three fields.
    // Anything after the last expected field is ignored.
    if (m_bColumns[kBankBayLevelColumn]) next(bank), next(bay), next(level);
    if (m_bColumns[kBarcodeColumn]) next(barcode);
    if (m_bColumns[kTimeColumn]) next(time);
    if (m_bColumns[kExitColumn]) next(exit);
    if (m_bColumns[kDestinationColumn]) next(destination);
    if (!complete) {
        LogEvent(EVENT_FILE_FORMAT, LogTextDataFormatError(m_strGenerationFile, line));
        return;
    }
    device.Trim();
    m_strRecordDevice = device;
    if (m_bColumns[kBankBayLevelColumn]) {
        // atoi turns text that is no number into 0 instead of rejecting the line.
        m_nRecordBank = std::atoi(bank.c_str());
        m_nRecordBay = std::atoi(bay.c_str());
        m_nRecordLevel = std::atoi(level.c_str());
    }
    if (m_bColumns[kBarcodeColumn]) m_strRecordBarcode = barcode.Trim();
    if (m_bColumns[kExitColumn]) m_strRecordExit = exit.Trim();
    if (m_bColumns[kDestinationColumn]) m_strRecordDestination = destination.Trim();
    if (m_bColumns[kTimeColumn]) {
        float seconds = 0.0f;
        // The other fields are already stored at this point, but the record is not marked pending
        // and so is not dispatched.
        if (!CLoadGenerationFiles::TimeOfDayToSeconds(time.Trim(), seconds, m_pDocument)) {
            LogEvent(EVENT_FILE_FORMAT, LogTextTimeFormatError(m_strGenerationFile, line));
            return;
        }
        m_fRecordTime = seconds;
    }
    m_bRecordPending = 1;
}

// ---- Messages from a host ------------------------------------------------------------------------

void CGLShippingController::CloseShipDataFile() {
    if (m_pShipDataFile) std::fclose(m_pShipDataFile);
    // The null pointer also makes ReceiveMessage ignore data lines that come after the file is
    // closed.
    m_pShipDataFile = nullptr;
}

void CGLShippingController::RemoveShipDataFile() {
    if (m_strShipDataFile.IsEmpty()) return;
    std::error_code ignored;
    // The overload with an error code does not throw, which matters because the destructor calls
    // this; a file that is already gone is no problem.
    std::filesystem::remove(m_strShipDataFile.str(), ignored);
}

// A transfer runs from StartShipDate over any number of SendShipDate to EndShipDate. Lines are
// collected in a temporary file, and the controller goes on with its current generation file until
// the end message switches over.
void CGLShippingController::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    const CString command = message->GetCommand();
    if (command == "StartShipDate") {
        // A file the host left unfinished is closed; a superseded one that is not the generation
        // file in use is removed.
        CloseShipDataFile();
        if (m_strShipDataFile != m_strShipDataInUse) RemoveShipDataFile();
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "sipXXXXXX").string();
        // mkstemp creates the file and replaces the X characters in the buffer, so the pattern
        // holds the real path afterwards.
        const int fd = error ? -1 : ::mkstemp(pattern.data());
        m_pShipDataFile = fd < 0 ? nullptr : ::fdopen(fd, "w");
        if (!m_pShipDataFile) {
            // If fdopen fails, the descriptor still belongs to this code; after a success, fclose
            // closes it together with the stream.
            if (fd >= 0) ::close(fd);
            m_strShipDataFile.Empty();
            LogEvent(EVENT_FILE_OPEN, LogTextNotSpecified());
            return;
        }
        m_strShipDataFile = pattern.c_str();
    } else if (command == "SendShipDate") {
        CString line = message->GetString("ShipDate");
        // One message is one line of the file.
        const int lineBreak = line.FindOneOf("\r\n");
        if (lineBreak >= 0) line = line.Left(lineBreak);
        // Data without a preceding start, or after a start that failed, is dropped.
        if (m_strShipDataFile.IsEmpty() || !m_pShipDataFile) return;
        const std::string bytes = fw::ToSystem((line + "\n").view());
        std::fwrite(bytes.data(), 1, bytes.size(), m_pShipDataFile);
    } else if (command == "EndShipDate") {
        if (m_strShipDataFile.IsEmpty()) return;
        // Closing writes out the buffered lines, so it must come before the file is opened for
        // reading as the generation file.
        CloseShipDataFile();
        if (m_bFileOpen) {
            // The open file is the old one. Closing it and forgetting its line count makes the
            // next read open the new name at its first line.
            CloseGenerationFile();
            m_nLinesConsumed = 0;
        }
        // The host's previous file is superseded.
        if (!m_strShipDataInUse.IsEmpty() && m_strShipDataInUse != m_strShipDataFile) {
            std::error_code ignored;
            std::filesystem::remove(m_strShipDataInUse.str(), ignored);
        }
        m_strShipDataInUse = m_strShipDataFile;
        m_strGenerationFile = m_strShipDataFile;
    } else {
        // An unknown command goes back to its sender as an error, through the linked element that
        // the message names as gateway. Without such a link the message is dropped.
        const CString gateway = message->GetGateway();
        void* target = nullptr;
        if (!GetNamedLinks1().Lookup(gateway.c_str(), target) || !target) return;
        // The sender must be read before SetSender replaces it, as it becomes the destination of
        // the reply.
        const CString sender = message->GetSender();
        message->SetCommand(FormatString("Error(%s)", command.c_str()));
        message->SetString("ErrorInfo", "Unknown Command");
        message->SetSender(m_strName);
        message->SetDestination(sender);
        static_cast<CGLElement*>(target)->ReceiveMessage(std::move(message));
    }
}

// ---- Reset, order-driven retrieval ---------------------------------------------------------------

BOOL CGLShippingController::Reset() {
    // With the file closed and the line count at 0, the next step that reads opens the file again
    // and starts at its first line.
    CloseGenerationFile();
    m_bRecordPending = 0;
    m_nLinesConsumed = 0;
    m_nGeneratedCount = 0;
    ClearQueues();
    return 1;
}

// Looks at the links on each call, so linking or unlinking a scheduler takes effect with the next
// step. The class is compared by name, which spares an include of its header.
bool CGLShippingController::IsDrivenByOrderScheduler() {
    for (POSITION pos = FindControlLink2("ControlConnect1"); pos;) {
        CGLElement* element = GetNextControlLinkElement("ControlConnect1", pos);
        if (element && IsKindOfClassNamed(element, "CGLOrderScheduler")) return true;
    }
    return false;
}
