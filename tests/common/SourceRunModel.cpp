/*
 * Feeds a load source into a fixed conveyor and sink, then takes the printed output of such a run
 * apart. ArrivalLines filters the output line by line, splits each match with EventFields and
 * turns its date-time field into seconds with SecondOfDay.
 */
#include "common/SourceRunModel.h"

#include "common/HostProgram.h"

#include <filesystem>
#include <sstream>

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"

void AddConveyorIntoSink(CKorvexDoc& doc, CGLElement* source) {
    // Numbers 2 and 3 are fixed here, so the source must use neither.
    auto* conveyor = new CGLConveyer(5.0f, 0.0f, 0.0f, "CONVEYER_00002", 2, &doc);
    conveyor->SetLength(10.0f);
    conveyor->SetSpeed(2.0f);
    doc.AddElement(conveyor, TRUE);
    ConnectElements(source, conveyor, 0, 0, 0);

    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("PART_SINK_00003", FALSE);
    sink->SetElementNumberOnly(3);
    // The conveyor is 10 m long and centred at x = 5, so the sink stands at its far end, x = 10.
    sink->SetPosition(10.0f, 0.0f, -0.5f);
    doc.AddElement(sink, TRUE);
    ConnectElements(conveyor, sink, 0, 0, 0);
    doc.SetRunningNumber(3);
}

std::string KorvexRunProgram() { return KorvexRunPath(); }

// Empty fields between commas are kept, but nothing is added after a final comma: "a,b," gives two
// fields.
std::vector<std::string> EventFields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) out.push_back(field);
    return out;
}

// Reads the last 8 characters only, so the text must hold at least that many; one ending in
// 01:02:05 gives 3600 + 120 + 5 = 3725.
int SecondOfDay(const std::string& moment) {
    const std::string hms = moment.substr(moment.size() - 8);
    return std::stoi(hms.substr(0, 2)) * 3600 + std::stoi(hms.substr(3, 2)) * 60 + std::stoi(hms.substr(6, 2));
}

std::vector<std::pair<int, std::string>> ArrivalLines(const std::string& out) {
    std::vector<std::pair<int, std::string>> arrivals;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" arrived at here.") == std::string::npos) continue;
        const std::vector<std::string> fields = EventFields(line);
        // The fields used stand before the text, so commas within the text do not shift them.
        if (fields.size() < 7) continue;
        arrivals.emplace_back(SecondOfDay(fields[2]), fields[5]);
    }
    return arrivals;
}
