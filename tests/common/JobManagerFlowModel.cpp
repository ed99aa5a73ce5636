#include "common/JobManagerFlowModel.h"

#include <memory>

#include "core/ConnectElements.h"
#include "core/doc/ViewStateRecord.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

void BuildJobManagerFlowModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    doc.SetMaxStep(0.25);
    int number = 0;

    // A pallet every 12 s (pallets of 1.0 x 1.0), its block just before C1.
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("SRC", FALSE);
    source->SetElementNumberOnly(++number);
    source->SetInterval(12.0f);
    source->SetPosition(-1.0f, 0.0f, -0.5f);
    doc.AddElement(source, TRUE);

    // C1 from x 0 to 2; its arrivals are requests to JM1.
    auto* c1 = new CGLConveyer(1.0f, 0.0f, 0.0f, "C1", ++number, &doc);
    c1->SetLength(2.0f);
    c1->SetSpeed(1.0f);
    doc.AddElement(c1, TRUE);
    ConnectElements(source, c1, 0, 0, 0);

    // C2 from x 6.73 to 8.73 into the sink.
    auto* c2 = new CGLConveyer(7.73f, 0.0f, 0.0f, "C2", ++number, &doc);
    c2->SetLength(2.0f);
    c2->SetSpeed(1.0f);
    doc.AddElement(c2, TRUE);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("SINK", FALSE);
    sink->SetElementNumberOnly(++number);
    sink->SetPosition(8.73f, 0.0f, -0.5f);
    doc.AddElement(sink, TRUE);
    ConnectElements(c2, sink, 0, 0, 0);

    // JM1 between the conveyors, beside the line: pick up at the requester, deliver to the
    // target, ask again; with nothing to do, home and report.
    auto* jm = new CGLJobManager;
    jm->SetDeviceNameEx("JM1", FALSE);
    jm->SetElementNumberOnly(++number);
    jm->SetDocument(&doc);
    jm->SetPosition(4.0f, 0.0f, 2.0f);
    doc.AddElement(jm, TRUE);
    c1->AddControlLink1("JobRequestConnect1", jm);
    jm->AddControlLink2("JobRequestConnect1", c1);
    jm->AddControlLink1("TargetDeviceConnect1", c2);
    c2->AddControlLink2("TargetDeviceConnect1", jm);
    for (const char* line : {"PICKUP,@@JobRequestDeviceName", "DELIVER,@@TargetDeviceName1", "REQUEST_NEXT_JOB,@@ThisDeviceName"})
        jm->m_listJobCommands1.AddTail(line);
    for (const char* line : {"RETURN_HOME_POS", "REPORT_RETURN_HOME_POS,@@ThisDeviceName"})
        jm->m_listJobCommands3.AddTail(line);

    // W1 at its home between the conveyors, facing C1, taken in by JM1.
    auto* worker = new CGLInstructionListMan(3.37f, 0.0f, 0.0f, "W1", ++number, &doc);
    worker->SetYRotation(-90.0f);
    worker->SetHomePosition(3.37f, 0.0f, 0.0f);
    doc.AddElement(worker, TRUE);
    jm->AddControlLink1("WorkerLink", worker);
    worker->AddControlLink2("WorkerLink", jm);
    jm->AddWorker(worker);
    doc.SetRunningNumber(number);

    // One window looking down on the line, W1's home in its middle.
    auto view = std::make_unique<CViewStateRecord>();
    view->m_fTargetX = 3.37f;
    view->m_fTargetY = 0.0f;
    view->m_fTargetZ = 0.0f;
    view->m_fDistance = 14.0f;
    view->m_fElevation = 60.0f;
    view->m_fAzimuth = 0.0f;
    view->m_rcNormalPosition[2] = 800;
    view->m_rcNormalPosition[3] = 600;
    doc.GetSavedViews().push_back(std::move(view));
}

std::vector<uint8_t> JobManagerFlowModelBytes() {
    CKorvexDoc doc;
    BuildJobManagerFlowModel(doc);
    doc.SetDeviceLibraryFolder("设备库\\");
    std::vector<uint8_t> bytes = doc.SaveToBytes();
    doc.OnCloseDocument();
    return bytes;
}
