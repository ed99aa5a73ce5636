/*
 * Builds a batch operator, a picking manager and one worker in code, links them and gives the
 * operator two waiting batch entries; a second function returns the same model as bytes. Every
 * element draws its number from one local counter and is in the document before it is linked, and
 * the counter's last value is handed to the document at the end. The batch file texts are only
 * constants here, so a caller that wants to run the model has to put the files in place itself.
 */
#include "common/PickingBatchModel.h"

#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "worker/GLInstructionListMan.h"

const char* const kPickingBatchFile = "E1AAF2T1.csv";
const char* const kPickingBatchFileText = "O1,x,x,L1,K1\r\nO2,x,x,L2,K1\r\nO3,x,x,L3,K2\r\n";
const char* const kPickingBatchFile2 = "E2AAF2T1.csv";
const char* const kPickingBatchFileText2 = "O4,x,x,L4,K3\r\nO5,x,x,L5,K3\r\nO6,x,x,L6,K4\r\nO7,x,x,L7,K5\r\n";

void BuildPickingBatchModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    // The host is declared before this scope, so it is destroyed after it and stays alive for as
    // long as the scope refers to it.
    ScopedUiHost scoped(host);
    doc.SetDeviceLibraryFolder("设备库\\");
    int number = 0;

    auto* op = new CGLBatchOperator;
    op->Init();
    op->SetDeviceNameEx("BO", FALSE);
    op->SetElementNumberOnly(++number);
    op->SetPosition(-4.0f, 0.0f, 0.0f);
    op->SetDocument(&doc);
    doc.AddElement(op, TRUE);

    auto* jm = new CGLPickingHojyuuJM;
    jm->SetDeviceNameEx("PM", FALSE);
    jm->SetElementNumberOnly(++number);
    jm->SetPosition(0.0f, 0.0f, 0.0f);
    jm->SetDocument(&doc);
    doc.AddElement(jm, TRUE);
    jm->m_strPickingType = "F2";
    jm->SetJobArea("01");
    // Field numbers count from 0: in the row "O1,x,x,L1,K1" field 4 is the group K1 and field 0
    // the ID O1.
    jm->m_listSectionLines[0].AddTail("GET_BATCH_RECORD_DATA,@@BFRecord,4,STRING,@@BFRecordDataK");
    jm->m_listSectionLines[1].AddTail("GET_BATCH_RECORD_DATA,@@BFRecord,0,STRING,@@BFRecordDataI");
    jm->m_listSectionLines[1].AddTail("WAIT,2,N,pick");
    jm->m_listSectionLines[3].AddTail("REQUEST_NEXT_JOB,@@ThisDeviceName");
    // Back home the worker reports itself, so it is no longer busy and the batch can end.
    jm->m_listJobCommands3.AddTail("REPORT_RETURN_HOME_POS,@@ThisDeviceName");
    jm->BuildVariableMap();
    // A link has two halves, one kept by each element under the same port name, so both calls are
    // needed. The worker's link below is made the same way, with AddWorker on top of it.
    jm->AddControlLink2("ControlConnect1", op);
    op->AddControlLink1("ControlConnect1", jm);

    auto* entry = new CGLBatchOperatorInfo;
    entry->SetFilePath(kPickingBatchFile);
    entry->SetBatchNo("1");
    entry->SetAreaNo("AA");
    entry->SetPicking("F2");
    entry->SetTerminal("T1");
    entry->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    op->AddBatch(entry);
    auto* second = new CGLBatchOperatorInfo;
    second->SetFilePath(kPickingBatchFile2);
    second->SetBatchNo("2");
    second->SetAreaNo("AA");
    second->SetPicking("F2");
    second->SetTerminal("T1");
    // Only this entry is given a start time; the first one keeps what its constructor set.
    second->SetStartTime("01/01/1998 00:01");
    second->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    op->AddBatch(second);

    auto* worker = new CGLInstructionListMan(1.0f, 0.0f, 2.0f, "W1", ++number, &doc);
    doc.AddElement(worker, TRUE);
    jm->AddControlLink1("WorkerLink", worker);
    worker->AddControlLink2("WorkerLink", jm);
    jm->AddWorker(worker);
    // BO took 1, PM 2 and W1 3, so the document continues counting from 3.
    doc.SetRunningNumber(number);
}

std::vector<uint8_t> PickingBatchModelBytes() {
    CKorvexDoc doc;
    BuildPickingBatchModel(doc);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    doc.OnCloseDocument();
    return bytes;
}
