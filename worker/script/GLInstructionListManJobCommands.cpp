// Script commands on job managers (job requests with their records, queue counts, worker styles)
// and on the worker's own switches: handling times, the walk and hand-over flags, the texts of its
// event-log lines and the progress counts it reports; and the registration of the worker's script
// commands in its common table.
#include <initializer_list>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ObListObject.h"
#include "fw/StringArrayObject.h"
#include "fw/StringListObject.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/Result.h"

namespace {

// Runs the script keywords for job managers and for the worker's own switches, and binds keywords
// to their handlers. Both handlers walk one chain of keyword comparisons, read arguments from the
// message and write answers through the store calls into script variables. An unknown keyword, or
// a missing job manager that a branch cannot do without, ends the command by throwing result 3.
// The switch commands mostly leave flags and finished log lines in worker members. Registration
// gives the command table a lambda that calls the chosen handler on the table's own worker.
[[noreturn]] void Fail() { throw CResult(3); }

// The turret-in-use bit of the worker's status bits.
constexpr int kSidewaysBit = 0x04;

// A batch record of a script's record list as a new string array; null for an object that holds
// no texts.
CStringArrayObject* CopyAsStringArray(CObject* record) {
    if (auto* array = DynamicDownCast<CStringArrayObject>(record)) return new CStringArrayObject(array->m_texts);
    if (auto* list = DynamicDownCast<CStringListObject>(record)) {
        auto* copy = new CStringArrayObject;
        // The texts keep their order, so a record reads the same whether the script built it as an
        // array or as a list.
        for (const CString& text : list->m_texts) copy->m_texts.Add(text);
        return copy;
    }
    return nullptr;
}

}  // namespace

void CGLInstructionListMan::JobManagerCommand(const CString& keyword, CMessage* m) {
    // The check comes before the chain, so even GET_RESERVE_JOB_COUNT, which reads only the
    // worker, fails without a document.
    if (!m_pDocument) Fail();
    CKorvexDoc& doc = *m_pDocument;
    if (keyword == "JOB_REQUEST") {
        const CString managerName = GetArgumentString(m, "JobManager", 0);
        const CString requester = GetArgumentString(m, "RequestDeviceName", 0);
        const CString trueRequester = GetArgumentString(m, "TrueRequestDeviceName", 0);
        const CString location = GetArgumentString(m, "RequestLocation", 0);
        // Only the exact text "ADD_HEAD" puts the request at the head; an empty or other text
        // means the tail. In the same way logging stays on unless the text is exactly "LOG_OFF".
        const int atHead = GetArgumentString(m, "AddHeadOrTail", 0) == "ADD_HEAD" ? 1 : 0;
        const int log = GetArgumentString(m, "LogOnOff", 0) == "LOG_OFF" ? 0 : 1;
        const int priority = GetArgumentInt(m, "Priority", 0);
        auto* manager = DynamicDownCast<CGLJobManager>(doc.FindElementByName(managerName));
        // A name that is no job manager drops the request.
        if (!manager) return;
        CObList records{10};
        CString variable;
        // The records are optional: without a variable reference, or with a variable that holds no
        // object list, the request goes out with an empty record list. Null entries and objects
        // without texts are skipped. The manager gets copies, so the script's own list keeps its
        // objects.
        if (GetVariableArgument(m, "RecordList", variable, 0))
            if (auto* list = DynamicDownCast<CObListObject>(m_parameters.GetObject(variable)))
                for (CObject* o : list->m_objects)
                    if (CStringArrayObject* copy = o ? CopyAsStringArray(o) : nullptr) records.AddTail(copy);
        // Each requester is passed both as the element found in the document and as its name text.
        auto* request = new CJobInfo(doc.FindElementByName(requester), doc.FindElementByName(trueRequester),
                                     requester.c_str(), location, 1, trueRequester, priority, CString());
        manager->ReceiveJobWithRecords(request, atHead, log, records);
        // The manager took what it keeps; nothing is left to this list.
        while (!records.IsEmpty()) delete records.RemoveHead();
    } else if (keyword == "GET_JOB_COUNT") {
        auto* manager = DynamicDownCast<CGLJobManager>(doc.FindElementByName(GetArgumentString(m, "Device", 0)));
        if (!manager) Fail();
        StoreIntResult(m, "JobCount", manager->GetQueuedRequestCount());
    } else if (keyword == "GET_RESERVE_JOB_COUNT") {
        // Counts the worker's own job snapshots, so no "Device" is read.
        StoreIntResult(m, "ReserveJobCount", m_listJobSnapshots.GetCount());
    } else if (keyword == "SET_WORKER_STYLE") {
        auto* manager = DynamicDownCast<CGLJobManager>(doc.FindElementByName(GetArgumentString(m, "Device", 0)));
        if (!manager) Fail();
        manager->ApplyWorkerSettings(this);
    } else if (keyword == "GET_WORKER_STYLE") {
        const CString name = GetArgumentString(m, "Device", 0);
        int form = 0, withCart = 0, cartForm = 0;
        // An empty "Device" asks for the style of the worker itself, worked out from its tool; a
        // name asks for the settings of that job manager.
        if (name.IsEmpty()) {
            CGLJobManager::ClassifyWorkerTool(this, form, withCart, cartForm);
        } else {
            auto* manager = DynamicDownCast<CGLJobManager>(doc.FindElementByName(name));
            if (!manager) Fail();
            manager->GetFormSettings(form, withCart, cartForm);
        }
        StoreBoolResult(m, "ExistCartFlag", withCart);
        StoreIntResult(m, "Form1", form);
        StoreIntResult(m, "Form2", cartForm);
    } else if (keyword == "CHECK_SAME_WORKER_STYLE") {
        const CString name = GetArgumentString(m, "Device", 0);
        // Unlike GET_WORKER_STYLE, an empty "Device" fails here, because the comparison needs a
        // manager to compare the worker with.
        auto* manager = name.IsEmpty() ? nullptr : DynamicDownCast<CGLJobManager>(doc.FindElementByName(name));
        if (!manager) Fail();
        int formMatches = 0, toolMatches = 0;
        manager->CheckWorkerForm(this, formMatches, toolMatches);
        StoreBoolResult(m, "Status1", formMatches);
        StoreBoolResult(m, "Status2", toolMatches);
    } else {
        Fail();
    }
}

// Most branches only store a value in the worker. The switches for backways, keep position, lock
// at arrival and no work at pick-up are set to 1, and no keyword in this chain sets them back.
void CGLInstructionListMan::WorkerSwitchCommand(const CString& keyword, CMessage* m) {
    // The text of an event-log line: number, message and the worker's current place.
    auto logText = [&](const char* number, const char* message) {
        // With number "12", message "Start" and place "A1" the line is "12,Start,A1". The place is
        // read when the command runs, so a later move does not change a line already stored.
        return GetArgumentString(m, number, 0) + "," + GetArgumentString(m, message, 0) + "," + m_strCurrentPlace;
    };
    if (keyword == "GET_WORKER_TIME" || keyword == "SET_WORKER_TIME") {
        const CString property = GetArgumentString(m, "Property", 0);
        // One branch serves both directions: SET reads "Time" as an argument, GET stores the
        // worker's value under the same argument name. PICKUP_SIMULATION_TIME passes only with
        // SET; asking for it with GET fails.
        const bool set = keyword == "SET_WORKER_TIME";
        if (property == "PICKUP_TIME") {
            if (set) SetPickTime(GetArgumentFloat(m, "Time", 0));
            else StoreFloatResult(m, "Time", GetPickTime());
        } else if (property == "DELIVER_TIME") {
            if (set) SetDeliverTime(GetArgumentFloat(m, "Time", 0));
            else StoreFloatResult(m, "Time", GetDeliverTime());
        } else if (!(set && property == "PICKUP_SIMULATION_TIME")) {
            // The simulation time of a pick-up is accepted and has no effect on a worker.
            Fail();
        }
    } else if (keyword == "HANDY_TERMINAL") {
        // Upper and lower case count the same, so "ON" and "On" both switch the terminal on. Any
        // other text leaves the flag as it was and does not fail.
        CString onOff = GetArgumentString(m, "OnOff", 0);
        onOff.MakeLower();
        if (onOff == "on") m_bHasHT = 1;
        else if (onOff == "off") m_bHasHT = 0;
    } else if (keyword == "SET_SIDEWAYS") {
        SetStatusFlags(kSidewaysBit);
    } else if (keyword == "SET_BACKWAYS") {
        m_bBackways = 1;
    } else if (keyword == "SET_KEEP_POSITION") {
        m_bKeepPosition = 1;
    } else if (keyword == "SET_LOCK_AT_ARRIVED") {
        m_bLockAtArrived = 1;
    } else if (keyword == "DO_NOT_HAVE_WORK_AT_PICKUP") {
        m_bNoWorkAtPickup = 1;
    } else if (keyword == "SET_LOG_AT_STARTPOINT") {
        m_strTimeLogLine = logText("LogNum", "LogMes");
    } else if (keyword == "SET_LOG_AT_ARRIVEDPOINT") {
        m_strTimeLogLine2 = logText("LogNum", "LogMes");
    } else if (keyword == "SET_LOG_AT_START_AND_ARRIVED") {
        m_strTimeLogLine = logText("LogNum", "LogMes");
        m_strTimeLogLine2 = logText("LogNum2", "LogMes2");
    } else if (keyword == "SET_LOG_AT_MISSING_PRODUCT") {
        m_strMissingProductLog = logText("LogNum", "LogMes");
    } else if (keyword == "SET_LOG_AT_ENTRANCE") {
        m_strEntranceLog = logText("LogNum", "LogMes");
        m_strEntranceLog2 = logText("LogNum2", "LogMes2");
    } else if (keyword == "REPORT_SHIP_DONE" || keyword == "REPORT_ARRIVE_DONE") {
        // The first argument tells the two reports apart, 1 for shipping and 0 for arrival; the
        // count is the worker's selected load pieces. Without a document the report is dropped and
        // the command still succeeds.
        if (m_pDocument) m_pDocument->AddProgress(keyword == "REPORT_SHIP_DONE" ? 1 : 0, m_nSelectedLoadPieces);
    } else {
        Fail();
    }
}

// Takes over only keywords that the common table already contains; a keyword from the include that
// the table does not know is passed over without an error.
void CGLInstructionListMan::RegisterWorkerScriptCommands() {
    using Command = void (CGLInstructionListMan::*)(const CString&, CMessage*);
    struct Entry {
        // Handlers are held as member pointers, so each one named in the include must be a member
        // of this class with exactly this signature.
        Command command;
        std::initializer_list<const char*> keywords;
    };
    const Entry entries[] = {
#include "worker/script/WorkerScriptCommandKeywords.inc"
    };
    // The lambda copies the member pointer out of the entry, because the entry array is local and
    // gone by the time a script runs the command. The worker comes from the table at call time and
    // is not captured.
    for (const Entry& entry : entries)
        for (const char* keyword : entry.keywords)
            if (m_commonCommands.Contains(keyword))
                m_commonCommands.Register(keyword, [command = entry.command](CInstructionKeywordTable& table,
                                                                             const CString& k, CMessage* m) {
                    (table.m_pWorker->*command)(k, m);
                });
}
