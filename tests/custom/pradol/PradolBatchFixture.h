#pragma once
// The batch-pacing controllers in a document: the controllers' shared file names and the shared
// shipping-order table emptied around each test, a BatchData list of six entries written in the
// scratch folder, and the document run in fixed ticks.
#include <string>

#include "PradolDocFixture.h"
#include "custom/pradol/GLMasterBatchController.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolController.h"
#include "wms/TabDataFile.h"

// The files a BatchData list names: 1 the timetable, 2 to 4 the sorters' chute, station and KVT
// plans, 5 the shipping classes, 6 the ship routes.
struct PradolBatchFiles {
    std::string schedule = "101\t0:00:00\n102\t0:00:10\n";
    std::string chutes, stations, kvt;
    std::string classes, routes;
};

class PradolBatchFixture : public PradolDocFixture {
protected:
    PradolBatchFixture() {
        CPradolController::ResetDataFiles();
        TheTabDataFile().Clear();
    }
    ~PradolBatchFixture() override {
        CPradolController::ResetDataFiles();
        TheTabDataFile().Clear();
    }

    using BatchFiles = PradolBatchFiles;
    // Writes the files and the list and makes the list the controllers' BatchData.
    std::string WriteBatchList(const BatchFiles& files) {
        WriteShiftJis("schedule.txt", files.schedule);
        WriteShiftJis("chutes.txt", files.chutes);
        WriteShiftJis("stations.txt", files.stations);
        WriteShiftJis("kvt.txt", files.kvt);
        WriteShiftJis("classes.txt", "// class\tfloor\tarea\tlevel\n" + files.classes);
        WriteShiftJis("routes.txt", "// destination\t\t\tfloor\tarea\tlevel\n" + files.routes);
        const std::string list = WriteShiftJis(
            "batch.txt", "// the batch files\nschedule.txt\nchutes.txt;plans\nstations.txt\nkvt.txt\nclasses.txt\nroutes.txt\n");
        CPradolController::SetDataFile(kBatchData, list.c_str());
        return list;
    }
    // The shared shipping-order table, read as the master reads it.
    void LoadOrders(const std::string& rows) {
        const std::string path = WriteShiftJis("orders.txt", rows);
        CPradolController::SetDataFile(kKyakusakiSyuko, path.c_str());
        TheTabDataFile().Clear();
        TheTabDataFile().Load(path.c_str());
    }
    // A run of the document in ticks of one step of dt seconds.
    void StartRun(double dt) {
        m_doc.OnFixedInterval();
        m_doc.SetFixedStep(dt);
        m_doc.SetMaxStep(dt);
        m_doc.OnStartStop();
    }
    // The event lines the tick wrote.
    std::vector<std::string> Tick() {
        const size_t before = m_lines.size();
        m_doc.Tick(0.0);
        return std::vector<std::string>(m_lines.begin() + long(before), m_lines.end());
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};
