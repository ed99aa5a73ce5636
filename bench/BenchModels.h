#pragma once
// Models the benchmarks build in code: boxes, rings of straight conveyors and the conveyor line.
#include <cstdio>
#include <memory>
#include <vector>

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"

namespace bench {

// Saves the model to run in fixed steps of `step` seconds with no run length, for korvex-run;
// false, with a line naming the program on stderr, when the file cannot be written.
inline bool WriteFixedStepModel(CKorvexDoc& doc, const CString& path, double step, const char* program) {
    doc.OnFixedInterval();
    doc.SetFixedStep(step);
    doc.SetMaxStep(step);
    doc.SetRunLength(0);
    if (doc.OnSaveDocument(path)) return true;
    std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
    return false;
}

// A 0.1 m box added to the document, not yet on a device.
inline CGLBox* NewBox(CKorvexDoc& doc, const char* barcode) {
    CString name;
    const int number = doc.MakeUniqueName("BOX_", name);
    auto* box = new CGLBox(0, 0, 0, name, barcode, number, 0.1f, 0.1f, 0.1f, 1, 0, 0, nullptr);
    box->SetDocument(&doc);
    doc.AddElement(box, TRUE);
    return box;
}

// Straight conveyors of 2 m in a closed ring, each holding loadsPerConveyor boxes placed from
// `head` backwards every `spacing` metres.
inline std::unique_ptr<CKorvexDoc> MakeConveyorRing(int conveyors, int loadsPerConveyor, float head, float spacing,
                                                    const char* barcode) {
    auto doc = std::make_unique<CKorvexDoc>();
    std::vector<CGLConveyer*> ring;
    for (int i = 0; i < conveyors; ++i) {
        CString name;
        const int number = doc->MakeUniqueName("CONVEYER_", name);
        auto* c = new CGLConveyer(float(i) * 2.0f, 0.0f, 0.0f, name, number, doc.get());
        doc->AddElement(c, TRUE);
        if (!ring.empty()) ring.back()->SetNextDevice(c);
        ring.push_back(c);
    }
    ring.back()->SetNextDevice(ring.front());
    for (CGLConveyer* c : ring)
        for (int k = 0; k < loadsPerConveyor; ++k)
            c->InsertLoadAt(NewBox(*doc, barcode), head - float(k) * spacing);
    return doc;
}

// The conveyor line of bench/conveyor_line.cpp and bench/peer/line.emu: a pallet source drawing its
// interval at random between 0.5 and 1.49 s, three straight conveyors of 6, 10 and 10 m at 2 m/s
// and a part sink that takes each pallet off at the next 0.1 s step.
inline void BuildConveyorLine(CKorvexDoc& doc) {
    int number = 0;
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(++number);
    source->SetRandomGeneration(1);
    source->SetRandomGenerationMinTime(0.5f);
    source->SetRandomGenerationMaxTime(1.5f);  // 0.5 + 0.99 * (1.5 - 0.5): at most 1.49 s
    source->SetPosition(0.0f, 0.0f, -0.5f);
    doc.AddElement(source, TRUE);

    CGLElement* previous = source;
    float start = 1.0f;
    for (float length : {6.0f, 10.0f, 10.0f}) {
        ++number;
        auto* conveyor = new CGLConveyer(start + length / 2, 0.0f, 0.0f, FormatString("CONVEYER_%05d", number), number, &doc);
        conveyor->SetLength(length);
        conveyor->SetSpeed(2.0f);
        doc.AddElement(conveyor, TRUE);
        ConnectElements(previous, conveyor, 0, 0, 0);
        previous = conveyor;
        start += length;
    }

    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("PART_SINK_00005", FALSE);
    sink->SetElementNumberOnly(++number);
    sink->SetInterval(0.1f);  // takes each pallet off at the next step, as the peer's sink does
    sink->SetPosition(start, 0.0f, -0.5f);
    doc.AddElement(sink, TRUE);
    ConnectElements(previous, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
}

// The line as a model file holds it (bench/peer/line.emu): run in fixed steps of 0.1 s, with no
// run length of its own.
inline void BuildConveyorLineModel(CKorvexDoc& doc) {
    BuildConveyorLine(doc);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.1);
    doc.SetMaxStep(0.1);
    doc.SetRunLength(0);
}

}  // namespace bench
