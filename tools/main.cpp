// korvex-run: the headless host. Loads a model, runs it in fixed steps, prints the document's event
// lines to standard output and optionally saves the model.
//
//   korvex-run MODEL.emu [--seconds S] [--step DT] [--save OUT.emu]
//
// Message boxes raised on the way are answered with their default button and written to standard
// error. Exit status: 0 done, 1 the model could not be read (wholly or in part) or not saved,
// 2 wrong arguments.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/EventLog.h"
#include "app/KorvexDoc.h"
#include "app/ModelLogFiles.h"
#include "core/GLElement.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

void Usage() {
    std::fprintf(stderr, "usage: korvex-run MODEL.emu [--seconds S] [--step DT] [--save OUT.emu] | --version\n");
}

bool ParsePositive(const char* text, double& out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (!end || *end != '\0' || !(v > 0.0) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// One fixed-interval tick: dt split into equal sub-steps no longer than the maximum step, every
// element of the step list stepped in each.
void RunTick(CKorvexDoc& doc, double dt) {
    double maxStep = doc.GetMaxStep() > 0.0 ? doc.GetMaxStep() : dt;
    int n = int(dt / maxStep + 0.9999);
    if (n < 1) n = 1;
    float subStep = float(dt / n);
    for (int i = 0; i < n && doc.IsRunning(); ++i) {
        for (CObject* o : doc.GetStepList()) static_cast<CGLElement*>(o)->UpdateStep(subStep, TRUE, nullptr);
    }
}

// The event lines the document wrote to its event log since offset.
void PrintEventLines(CKorvexDoc& doc, std::streamoff offset) {
    CModelLogFiles* logs = doc.GetLogFiles();
    CEventLog* log = logs ? logs->GetEventLog() : nullptr;
    if (!log) return;
    std::ifstream in(log->GetPath().str(), std::ios::binary);
    if (!in) return;
    in.seekg(offset);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::printf("%s\n", line.c_str());
    }
}

std::streamoff EventLogSize(CKorvexDoc& doc) {
    CModelLogFiles* logs = doc.GetLogFiles();
    CEventLog* log = logs ? logs->GetEventLog() : nullptr;
    if (!log) return 0;
    std::ifstream in(log->GetPath().str(), std::ios::binary | std::ios::ate);
    return in ? std::streamoff(in.tellg()) : 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* model = nullptr;
    const char* savePath = nullptr;
    double seconds = 60.0;
    double step = 0.0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("korvex-run 0.1.0\n");
            return 0;
        }
        if ((std::strcmp(arg, "--seconds") == 0 || std::strcmp(arg, "--step") == 0 || std::strcmp(arg, "--save") == 0) &&
            i + 1 < argc) {
            const char* value = argv[++i];
            if (std::strcmp(arg, "--save") == 0) {
                savePath = value;
            } else if (!ParsePositive(value, std::strcmp(arg, "--seconds") == 0 ? seconds : step)) {
                std::fprintf(stderr, "korvex-run: %s needs a positive number, not \"%s\"\n", arg, value);
                return 2;
            }
        } else if (arg[0] != '-' && !model) {
            model = arg;
        } else {
            Usage();
            return 2;
        }
    }
    if (!model) {
        Usage();
        return 2;
    }

    CHeadlessUiHost host;
    host.SetLogSink([](const CString& line) { std::fprintf(stderr, "korvex-run: %s\n", line.c_str()); });
    ScopedUiHost scopedHost(host);

    CKorvexDoc doc;
    if (!doc.OnOpenDocument(model)) {
        std::fprintf(stderr, "korvex-run: cannot read \"%s\": %s\n", model, doc.GetLoadError().c_str());
        return 1;
    }
    if (doc.IsPartiallyLoaded()) {
        std::fprintf(stderr, "korvex-run: \"%s\" is damaged: %s\n", model, doc.GetLoadError().c_str());
        return 1;
    }

    // Fixed-interval mode: the step given, else the model's fixed step.
    if (step <= 0.0) step = doc.GetFixedStep() > 0.0 ? doc.GetFixedStep() : 0.05;
    const std::streamoff logStart = EventLogSize(doc);
    doc.SetRunning(TRUE);
    const long ticks = std::lround(std::ceil(seconds / step - 1e-9));
    try {
        for (long t = 0; t < ticks && doc.IsRunning(); ++t) RunTick(doc, step);
    } catch (SIM_ERR) {
        std::fprintf(stderr, "korvex-run: the run was stopped by a device error\n");
    }
    doc.SetRunning(FALSE);
    PrintEventLines(doc, logStart);
    std::printf("korvex-run: %d elements, %.3f simulated seconds\n", doc.GetModelList().GetCount(), double(ticks) * step);

    if (savePath && !doc.OnSaveDocument(savePath)) {
        std::fprintf(stderr, "korvex-run: the model was not saved to \"%s\"\n", savePath);
        return 1;
    }
    return 0;
}
