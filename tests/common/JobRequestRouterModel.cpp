/*
 * Builds a line whose conveyor is linked to a router, and the router in turn to three job managers
 * with one worker each. The source must exist before the conveyor and sink are attached to it, and
 * the conveyor before it is linked to the router. Control links are entered at both ends,
 * AddControlLink1 on one device and AddControlLink2 under the same name on the other.
 */
#include "common/JobRequestRouterModel.h"

#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "worker/GLInstructionListMan.h"

const char* const kJobRequestRouterManagers[3] = {"A", "B", "C"};

void BuildJobRequestRouterModel(CKorvexDoc& doc, const char* jobCommand) {
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-1.0f, 0.0f, 0.0f);
    source->SetInterval(2.0f);
    doc.AddElement(source, TRUE);
    AddConveyorIntoSink(doc, source);
    // Found by name, because the helper's result is not used here; the name must match the one the
    // helper gives.
    CGLElement* conveyor = doc.FindElementByName("CONVEYER_00002");

    auto* router = new CGLJobRequestRouter;
    router->SetDeviceNameEx("R", FALSE);
    router->SetElementNumberOnly(4);
    router->SetPosition(0.0f, 0.0f, 3.0f);
    doc.AddElement(router, TRUE);
    conveyor->AddControlLink1("JobRequestConnect1", router);
    router->AddControlLink2("JobRequestConnect1", conveyor);
    int number = 5;
    for (const char* name : kJobRequestRouterManagers) {
        auto* jm = new CGLJobManager;
        jm->SetDeviceNameEx(name, FALSE);
        // Manager and worker take consecutive numbers: A is 5 and its worker 6, B 7 and 8, C 9 and
        // 10. The worker's number is also its x position.
        jm->SetElementNumberOnly(number++);
        jm->SetDocument(&doc);
        doc.AddElement(jm, TRUE);
        router->AddControlLink1("JobRequestConnect1", jm);
        jm->AddControlLink2("JobRequestConnect1", router);
        jm->m_listJobCommands1.AddTail(jobCommand);
        auto* worker = new CGLInstructionListMan(float(number), 0.0f, 5.0f, FormatString("W%s", name), number, &doc);
        ++number;
        doc.AddElement(worker, TRUE);
        jm->AddControlLink1("WorkerLink", worker);
        worker->AddControlLink2("WorkerLink", jm);
        jm->AddWorker(worker);
    }
    doc.SetRunningNumber(number);
}

