#include "common/PlannerLifterModel.h"

#include <initializer_list>

#include "common/ExampleModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/lifting/GLLifter.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr float kFloor2 = 3.0f;

// Links the requester's port to the job manager, both ways.
void LinkRequester(CGLElement* requester, const char* port, CGLElement* manager) {
    requester->AddControlLink1(port, manager);
    manager->AddControlLink2(port, requester);
}

CGLJobManager* AddJobManager(CKorvexDoc& doc, int& number, const char* name, float x, float y, float z,
                             std::initializer_list<const char*> job, int floor) {
    auto* jm = new CGLJobManager;
    jm->SetDeviceNameEx(name, FALSE);
    jm->SetElementNumberOnly(++number);
    jm->SetDocument(&doc);
    jm->SetPosition(x, y, z);
    jm->SetFloor(floor);
    doc.AddElement(jm, TRUE);
    for (const char* line : job) jm->m_listJobCommands1.AddTail(line);
    for (const char* line : {"RETURN_HOME_POS", "REPORT_RETURN_HOME_POS,@@ThisDeviceName"})
        jm->m_listJobCommands3.AddTail(line);
    return jm;
}

void AddWorker(CKorvexDoc& doc, int& number, CGLJobManager* jm, const char* name, float x, float y, float rotation,
               int floor) {
    auto* worker = new CGLInstructionListMan(x, y, 0.0f, name, ++number, &doc);
    worker->SetYRotation(rotation);
    worker->SetHomePosition(x, y, 0.0f);
    worker->SetFloor(floor);
    doc.AddElement(worker, TRUE);
    jm->AddControlLink1("WorkerLink", worker);
    worker->AddControlLink2("WorkerLink", jm);
    jm->AddWorker(worker);
}

CGLConveyer* AddConveyor(CKorvexDoc& doc, int& number, const char* name, float x, float y, int floor) {
    auto* c = new CGLConveyer(x, y, 0.0f, name, ++number, &doc);
    c->SetLength(2.0f);
    c->SetSpeed(1.0f);
    c->SetFloor(floor);
    doc.AddElement(c, TRUE);
    return c;
}

}  // namespace

void BuildPlannerLifterModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    doc.SetMaxStep(0.25);
    doc.SetFloorCount(2);
    doc.SetFloorElevation(1, kFloor2);
    int number = 0;

    // Floor 1: the source and C1 (x 0 to 2), whose arrivals are requests to JM1.
    auto* source = new CGLPalletSource;
    source->SetInterval(60.0f);
    source->SetLength(1.0f);
    source->SetWidth(1.0f);
    AddNumberedElement(doc, number, source, "SRC", -1.0f, -0.5f);
    CGLConveyer* c1 = AddConveyor(doc, number, "C1", 1.0f, 0.0f, 0);
    ConnectElements(source, c1, 0, 0, 0);

    // The lifter at x 5, placed on floor 1 as the add command places it: its floors at the
    // document's floor heights, its I/O points made. Floor 1 is put in from the -x side, floor 2
    // taken out on the +x side.
    doc.SetRunningNumber(number);
    auto* lifter = new CGLLifter;
    lifter->SetDeviceNameEx("LIFTER_00004", FALSE);
    lifter->SetElementNumberOnly(++number);
    lifter->SetPosition(5.0f, 0.0f, 0.0f);
    lifter->SetDocument(&doc);
    doc.AddElement(lifter, TRUE);
    doc.SetRunningNumber(number);
    lifter->AfterCreate();
    for (int i = 0; i < 2; ++i) lifter->RotateOutputDirection(2);
    number = doc.GetRunningNumber();

    // Floor 2: C2 (x 7 to 9) into the sink.
    CGLConveyer* c2 = AddConveyor(doc, number, "C2", 8.0f, kFloor2, 1);
    auto* sink = new CGLPartSink;
    AddNumberedElement(doc, number, sink, "SINK", 9.0f, -0.5f);
    sink->SetY(kFloor2);
    sink->SetFloor(1);
    ConnectElements(c2, sink, 0, 0, 0);

    // JM1's worker brings the pallet from C1 onto the lift at floor 1 and sends it up.
    CGLJobManager* jm1 = AddJobManager(doc, number, "JM1", 3.0f, 0.0f, 2.0f,
                                       {"PICKUP,@@JobRequestDeviceName", "DELIVER_TO_LIFTER,LIFTER_00004,1F",
                                        "MOVE_LIFTER,LIFTER_00004,2F", "REQUEST_NEXT_JOB,@@ThisDeviceName"},
                                       0);
    LinkRequester(c1, "JobRequestConnect1", jm1);
    AddWorker(doc, number, jm1, "W1", 3.0f, 0.0f, -90.0f, 0);

    // The lift's arrival at floor 2 is a request to JM2 (its floor-2 port); JM2's worker takes the
    // pallet off there, calls the lift back down and carries the pallet to C2.
    CGLJobManager* jm2 = AddJobManager(doc, number, "JM2", 7.0f, kFloor2, 2.0f,
                                       {"PICKUP_FROM_LIFTER,@@JobRequestDeviceName,2F",
                                        "MOVE_LIFTER,@@JobRequestDeviceName,1F", "DELIVER,@@TargetDeviceName1",
                                        "REQUEST_NEXT_JOB,@@ThisDeviceName"},
                                       1);
    LinkRequester(lifter, "JobRequestConnect2", jm2);
    jm2->AddControlLink1("TargetDeviceConnect1", c2);
    c2->AddControlLink2("TargetDeviceConnect1", jm2);
    AddWorker(doc, number, jm2, "W2", 6.5f, kFloor2, 90.0f, 1);
    doc.SetRunningNumber(number);
    // Saved without the folder of the program that built it.
    doc.SetDeviceLibraryFolder("设备库\\");
}

std::vector<uint8_t> PlannerLifterModelBytes() { return SavedModelBytes(BuildPlannerLifterModel); }
