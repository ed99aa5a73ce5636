// 1,000 section conveyors (cross 1) chained in a ring, first exit to main entry, each with a load
// in transit (or every other one, so that the loads keep flowing through the free sections),
// stepped through the document's tick in steps of 0.05 s: nanoseconds per section-step, and for
// comparison a ring of 1,000 straight conveyors with one load each. The goal: a section-step at
// most twice a straight conveyor's step per load. Also 1,000 idle floor sections under carriers
// that never stop for them: nanoseconds per section-step, the goal under 50; and 1,000 idle, empty
// in/out sections of each kind (plain, conveyor, lifter, car), the goal under 100.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RingBench.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr int kDevices = 1000;

std::unique_ptr<CKorvexDoc> MakeSectionRing(int loadEvery) {
    auto doc = std::make_unique<CKorvexDoc>();
    std::vector<CGLSectionConveyer*> ring;
    for (int i = 0; i < kDevices; ++i) {
        auto* s = new CGLSectionConveyer;
        CString name;
        s->SetElementNumberOnly(doc->MakeUniqueName("SECTION_CONVEYER_", name));
        s->SetDeviceNameEx(name, FALSE);
        s->SetPosition(float(i) * 1.0f, 0.0f, 0.0f);
        doc->AddElement(s, TRUE);
        s->AfterCreate();
        ring.push_back(s);
    }
    for (int i = 0; i < kDevices; ++i) ConnectElements(ring[i], ring[(i + 1) % kDevices], 0, 0, 0);
    for (int i = 0; i < kDevices; i += loadEvery) {
        CGLBox* box = bench::NewBox(*doc, "X");
        box->SetParent(ring[(i + kDevices - 1) % kDevices]);
        ring[i]->AcceptLoad(box);
        box->SetX(float(i % 10) * 0.09f);
    }
    return doc;
}

}  // namespace

static void BM_SectionGrid(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults: no settings file is read
    ScopedUiHost scoped(host);
    const int every = int(state.range(0));
    RunRing(state, MakeSectionRing(every), kDevices, kDevices / every);
}
BENCHMARK(BM_SectionGrid)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

static void BM_StraightConveyorsOneLoadEach(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    RunRing(state, MakeConveyorRing(kDevices, 1), kDevices, kDevices);
}
BENCHMARK(BM_StraightConveyorsOneLoadEach)->Unit(benchmark::kMicrosecond);

// Floor sections of 100 lifts, ten a lift, empty: what a model's idle floors cost each tick.
std::unique_ptr<CKorvexDoc> MakeIdleFloorSections() {
    auto doc = std::make_unique<CKorvexDoc>();
    for (int lift = 0; lift < kDevices / 10; ++lift) {
        auto* carrier = new CGLConveyer(float(lift) * 3.0f, 0.0f, 0.0f, FormatString("LIFT_%05d", lift + 1),
                                        lift + 1, doc.get());
        doc->AddElement(carrier, TRUE);
        for (int floor = 0; floor < 10; ++floor) {
            CString name;
            const int number = doc->MakeUniqueName(CGLIOSection::kNamePrefix, name);
            auto* section = new CGLIOSection(0.0f, float(floor) * 3.0f, 0.0f, name, number, doc.get(), carrier);
            doc->AddElement(section, TRUE);
        }
    }
    return doc;
}

static void BM_IdleFloorSections(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    RunRing(state, MakeIdleFloorSections(), kDevices, 0);
}
BENCHMARK(BM_IdleFloorSections)->Unit(benchmark::kMicrosecond);

// Empty in/out sections of one form (0 plain, 3 conveyor, 4 lifter, 5 car) in the input direction.
std::unique_ptr<CKorvexDoc> MakeIdleIOSections(int form) {
    auto doc = std::make_unique<CKorvexDoc>();
    for (int i = 0; i < kDevices; ++i) {
        CString name;
        const int number = doc->MakeUniqueName(CGLIOSection2::kNamePrefix, name);
        auto* section = new CGLIOSection2(float(i) * 2.0f, 0.0f, 0.0f, name, number, doc.get());
        section->SetForm(form);
        section->UpdateSectionKind();
        section->Reset();
        doc->AddElement(section, TRUE);
    }
    return doc;
}

static void BM_IdleIOSections2(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    RunRing(state, MakeIdleIOSections(int(state.range(0))), kDevices, 0);
}
BENCHMARK(BM_IdleIOSections2)->Arg(0)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
