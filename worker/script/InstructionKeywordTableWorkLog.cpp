// The work-log lines a worker script writes at the start and the end of a piece of work.
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "logic/jobs/GLTaskMaster.h"
#include "wms/OrderFileDB.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordTable.h"

// Builds the part of the line that start and end records share. The fields are joined by commas
// without quoting, so a comma inside a name would shift the columns after it.
void CInstructionKeywordTable::BuildWorkLogRecord(CString& text, int kind) {
    CGLInstructionListMan& worker = *m_pWorker;
    CKorvexDoc* doc = worker.GetDocument();
    const CString managerName = worker.GetCurrentPlace();
    auto* manager = doc ? DynamicDownCast<CGLTaskMaster>(doc->FindElementByName(managerName)) : nullptr;
    // Covers a worker without a document too, so doc is not null below. WorkLog still appends its
    // contents field to this fixed text.
    if (!manager) {
        text = "UnKnown Manager";
        return;
    }
    CString processCode;
    COrderFileDB* orders = doc->GetOrderFileDB();
    // The lookup runs only with an order id and an order store; if any of the three tests fails,
    // the column gets the fill text.
    if (worker.m_strOrderId.IsEmpty() || !orders || !orders->GetProcessCode(worker.m_strOrderId, processCode))
        processCode = "ZZZZZ";
    text = doc->GetModelName() + "," + doc->GetModelIdentifier() + "," + doc->GetModelCode() + "," +
           manager->GetWorkProcessDivision() + "," + managerName + "," + worker.m_strOrderId + "," + processCode +
           (kind == 0 ? ",0," : ",1,") + manager->GetLogAnalysisCode();
}

void CInstructionKeywordTable::StoreContentsSummary() { m_pWorker->m_strSelectedLoadSummary = m_pWorker->FormatContentsText(); }

void CInstructionKeywordTable::WorkLog(const CString& keyword, CMessage* /*instruction*/) {
    // Every keyword other than these two gives an end line: kind 1 with the summary stored earlier
    // by StoreContentsSummary.
    const bool start = keyword == "SET_START_LOG_KWTZ" || keyword == "SET_START_KWT_LOG";
    CString line;
    BuildWorkLogRecord(line, start ? 0 : 1);
    line += "," + (start ? m_pWorker->FormatContentsText() : m_pWorker->m_strSelectedLoadSummary);
    if (CKorvexDoc* doc = m_pWorker->GetDocument()) doc->LogWorkRecord(EVENT_LEVEL_INFO, EVENT_KWT_LOG, m_pWorker, line);
}
