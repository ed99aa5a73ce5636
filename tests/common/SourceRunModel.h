#pragma once
// Test support for headless runs of a load source: the conveyor and sink it feeds, the headless
// host beside the test program, and the fields of the event lines the host prints.
#include <string>
#include <utility>
#include <vector>

class CGLElement;
class CKorvexDoc;

// Connects the source (already in the document) to a 10 m conveyor at 2 m/s, "CONVEYER_00002",
// ending at a part sink, "PART_SINK_00003"; the document's running number becomes 3.
void AddConveyorIntoSink(CKorvexDoc& doc, CGLElement* source);
// The path of korvex-run in the build tree of this test program.
std::string KorvexRunProgram();
// The comma-separated fields of an event line: level, wall time, simulated date-time, day number,
// event, source, text.
std::vector<std::string> EventFields(const std::string& line);
// Seconds of the simulated day of a "mm/dd/yyyy hh:mm:ss" field (the run starts at midnight).
int SecondOfDay(const std::string& moment);
// The arrival lines (" arrived at here.") of a run's output: simulated second of the day and the
// element that logged it.
std::vector<std::pair<int, std::string>> ArrivalLines(const std::string& out);
