// Instructions that take the duration of manual work from a job manager's time tables: for one
// classification key, for the cartons the worker carries, for every record of a picking or a
// delivery list and for unpacking. They take no time themselves (the next instruction follows in
// the same sub-step) and store the seconds ("%f") in the variable "Time" names; a "Time" that is
// no variable reference stores nothing.
#include <cstdio>
#include <cstdlib>

#include "core/Message.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/ObListObject.h"
#include "logic/jobs/GLKenpinKonpouJM.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/picking/PickingInfo.h"
#include "wms/DeliveryInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;
constexpr int kDone = 4, kFailed = 1;

struct TimeQuery {
    CString manager;
    int tableType = 0, timeType = 0;
};

TimeQuery ReadTimeQuery(Worker& w, CMessage* instruction) {
    TimeQuery q;
    q.manager = w.GetArgumentString(instruction, "JobManager", -1);
    q.tableType = w.GetArgumentInt(instruction, "TableType", -1);
    q.timeType = w.GetArgumentInt(instruction, "TimeType", -1);
    return q;
}

CGLPickingHojyuuJM* PickingManager(Worker& w, const TimeQuery& q) {
    return DynamicDownCast<CGLPickingHojyuuJM>(w.FindDeviceByName(q.manager));
}

// Classification keys of loads and records are looked up with two digits: "3" as "03", "" as "00".
CString TwoDigitKey(const CString& text) {
    char key[16];
    std::snprintf(key, sizeof key, "%02d", std::atoi(text.c_str()));
    return key;
}

int StoreTime(Worker& w, CMessage* instruction, int* started, float seconds) {
    w.StoreFloatResult(instruction, "Time", seconds);
    *started = 1;
    return kDone;
}

int QueryByKubun(Worker& w, CMessage* instruction, int* started) {
    const CString kubun = w.GetArgumentString(instruction, "Kubun", -1);
    const int count = w.GetArgumentInt(instruction, "Count", -1);
    const TimeQuery q = ReadTimeQuery(w, instruction);
    if (q.manager.IsEmpty()) return kFailed;
    float time = 0.0f;
    // The key is looked up as written.
    if (CGLPickingHojyuuJM* manager = PickingManager(w, q))
        time = manager->LookupWorkTime(q.tableType, q.timeType, kubun, count);
    return StoreTime(w, instruction, started, time);
}

float CartonTime(CGLPickingHojyuuJM* manager, const TimeQuery& q, CGLElement* load, bool normalise) {
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(load);
    if (!carton) return 0.0f;
    const CString kubun = carton->GetKubunText(q.tableType);
    return manager->LookupWorkTime(q.tableType, q.timeType, normalise ? TwoDigitKey(kubun) : kubun,
                                   carton->GetItemCount());
}

int QueryByChildren(Worker& w, CMessage* instruction, int* started) {
    const TimeQuery q = ReadTimeQuery(w, instruction);
    const int level = w.GetArgumentInt(instruction, "ChildLevel", -1);
    if (q.manager.IsEmpty()) return kFailed;
    CGLPickingHojyuuJM* manager = PickingManager(w, q);
    if (!manager) return kFailed;
    CGLElement* holder = level == 0 ? &w : w.FindLoadAt(level, CString(), FALSE, 0);
    if (!holder) return kFailed;
    // The second held load keeps its key as written; the others are looked up with two digits.
    float sum = CartonTime(manager, q, holder->GetLoad2(), false);
    sum += CartonTime(manager, q, holder->GetLoad(), true);
    for (CObList* list : {holder->GetChildList(), holder->GetChildList2()})
        for (CObject* o : *list) sum += CartonTime(manager, q, static_cast<CGLElement*>(o), true);
    return StoreTime(w, instruction, started, sum);
}

// The classification text of a list record for table type 1, 2 or 3, and its count.
CString RecordKey(const CPickingInfo& r, int table) {
    return table == 1 ? r.m_strKubun1 : table == 2 ? r.m_strKubun2 : r.m_strKubun3;
}
int RecordCount(const CPickingInfo& r) { return r.m_nPickingCount; }
CString RecordKey(const CDeliveryInfo& r, int table) {
    return table == 1 ? r.m_strTextI : table == 2 ? r.m_strTextJ : r.m_strTextK;
}
int RecordCount(const CDeliveryInfo& r) { return r.m_nValueC; }

// Records of other classes in the list add nothing.
template <class R>
int QueryByRecordList(Worker& w, CMessage* instruction, int* started, const char* listArgument) {
    const TimeQuery q = ReadTimeQuery(w, instruction);
    if (q.manager.IsEmpty()) return kFailed;
    auto* list = DynamicDownCast<CObListObject>(w.GetParameters().GetObject(instruction->GetString(listArgument)));
    if (!list) return kFailed;
    float sum = 0.0f;
    if (CGLPickingHojyuuJM* manager = PickingManager(w, q)) {
        for (CObject* o : list->m_objects) {
            const R* record = DynamicDownCast<R>(o);
            if (!record) continue;
            if (q.tableType < 1 || q.tableType > 3) return kFailed;
            sum += manager->LookupWorkTime(q.tableType, q.timeType, TwoDigitKey(RecordKey(*record, q.tableType)),
                                           RecordCount(*record));
        }
    }
    return StoreTime(w, instruction, started, sum);
}

int QueryByPickingList(Worker& w, CMessage* instruction, int* started) {
    return QueryByRecordList<CPickingInfo>(w, instruction, started, "PickingInfoList");
}

int QueryByDeliveryList(Worker& w, CMessage* instruction, int* started) {
    return QueryByRecordList<CDeliveryInfo>(w, instruction, started, "DeliverInfoList");
}

int QueryForUnpack(Worker& w, CMessage* instruction, int* started) {
    const CString type = w.GetArgumentString(instruction, "Type", -1);
    const int count = w.GetArgumentInt(instruction, "Count", -1);
    const CString managerName = w.GetArgumentString(instruction, "JobManager", -1);
    if (managerName.IsEmpty()) return kFailed;
    float time = 0.0f;
    if (auto* manager = DynamicDownCast<CGLKenpinKonpouJM>(w.FindDeviceByName(managerName)))
        time = manager->QueryJobTime(type, count);
    return StoreTime(w, instruction, started, time);
}

struct JobTimeKeyword {
    const char* keyword;
    int (*run)(Worker&, CMessage*, int*);
};

const JobTimeKeyword kJobTimeKeywords[] = {
    {"QUERY_JOB_TIME_BY_KUBUN", &QueryByKubun},
    {"QUERY_JOB_TIME_BY_CHILDREN", &QueryByChildren},
    {"QUERY_JOB_TIME_BY_PICKING_INFO_LIST", &QueryByPickingList},
    {"QUERY_JOB_TIME_BY_DELIVER_INFO_LIST", &QueryByDeliveryList},
    {"QUERY_JOB_TIME_FOR_UNPACK", &QueryForUnpack},
};

}  // namespace

void CGLInstructionListMan::RegisterJobTimeInstructions() {
    for (const JobTimeKeyword& k : kJobTimeKeywords) RegisterInstruction(k.keyword, k.run);
}
