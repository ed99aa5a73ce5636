// An intelligent point with 20 rules (barcode patterns, counter conditions, "CYCLIC_NEXT_FREE" by
// the last of them) deciding for offers of boxes with changing barcodes: nanoseconds per offer
// (the entry-space question that makes the decision). Target: at most 2 us an offer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/String.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/rules/GLIntellPointRule.h"
#include "logic/rules/GLIntellPointRuleTerm.h"
#include "logic/rules/GLIntelligentPoint.h"

namespace {

template <class T>
T* Add(CKorvexDoc& doc, T* element, const CString& name, int& number) {
    element->SetDeviceNameEx(name, FALSE);
    element->SetElementNumberOnly(++number);
    doc.AddElement(element, TRUE);
    return element;
}

void BM_RulePointOffer(benchmark::State& state) {
    ScratchFolder scratch;
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    auto doc = std::make_unique<CKorvexDoc>();
    int number = 0;
    CGLElement* sender = Add(*doc, new CGLElement, "S", number);
    auto* point = Add(*doc, new CGLIntelligentPoint, "P", number);
    for (int i = 0; i < 3; ++i) {
        CGLElement* sink = Add(*doc, new CGLPartSink, FormatString("K%d", i + 1), number);
        point->SetNextDevice(sink);
        sink->SetPreviousDevice(point);
    }
    // 19 rules that do not fire for the offered barcodes, each tested on a pattern and a counter,
    // then the one that does.
    for (int i = 0; i < 20; ++i) {
        auto rule = std::make_unique<CGLIntellPointRule>();
        rule->SetSourceDevice("ANY");
        rule->SetEvent("ArrivedBox");
        rule->SetMethod("CYCLIC_NEXT_FREE");
        CGLIntellPointRuleTerm condition;
        condition.SetLoadCondition(0, "Counter3", "<", 1, "1000000");
        rule->AddIfTerm(condition);
        condition.SetLoadCondition(0, "BARCODE", "RegularExpression", 2,
                                   i < 19 ? FormatString("Z%02d[0-9]+", i) : CString("B[0-9]+"));
        rule->AddIfTerm(condition);
        CGLIntellPointRuleTerm action;
        action.SetNextDeviceTerm("SELECT_DEVICE", "AddBox");
        rule->AddThenTerm(action);
        action.SetLoadAssignment(0, "Counter3", "+=", 1, "1");
        rule->AddThenTerm(action);
        point->AddRule(FormatString("Rule%d", i + 1), std::move(rule));
    }
    std::vector<CGLElement*> boxes;
    for (int i = 0; i < 16; ++i) {
        CGLElement* box = doc->CreateBox();
        box->SetBarcode(FormatString("B%05d", i));
        boxes.push_back(box);
    }
    size_t next = 0;
    for (auto _ : state) {
        CGLElement* box = boxes[next++ % boxes.size()];
        benchmark::DoNotOptimize(point->GetEntrySpace(sender, box));
        point->SetLastNextDevice(point->GetSelectedNextDevice() ? point->GetSelectedNextDevice()->GetName() : CString());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    doc.reset();
}
BENCHMARK(BM_RulePointOffer)->Iterations(100000)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
