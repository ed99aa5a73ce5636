/*
 * Creates a source, a robot and a sink along the x axis and links them in that order once all
 * three are in the document.
 */
#include "common/RobotLineModel.h"

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/GLRobot.h"

void BuildRobotLineModel(CKorvexDoc& doc) {
    int number = 0;
    // The counter is captured by reference, so the order of the calls decides the numbers;
    // inserting a device earlier would shift those after it.
    auto add = [&](CGLElement* e, const CString& name, float x) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetPosition(x, 0.0f, 0.0f);
        doc.AddElement(e, TRUE);
    };
    auto* source = new CGLPalletSource;
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    source->SetWidth(0.3f);
    source->SetHeight(0.2f);
    add(source, "PALLET_SOURCE_00001", -3.0f);
    auto* robot = new CGLRobot;
    // Shorter than the source's interval: 4 s of work in every 10 s.
    robot->SetCycleTime(4.0f);
    add(robot, "ROBOT", 0.0f);
    auto* sink = new CGLPartSink;
    add(sink, "SINK", 3.0f);
    ConnectElements(source, robot, 0, 0, 0);
    ConnectElements(robot, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
}
