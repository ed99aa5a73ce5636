// 1,000 batch devices, each with three every-step rules whose conditions have two terms (a float
// and a flag of another device, joined by AND) and whose actions count in a float: nanoseconds per
// condition term evaluated over whole document steps. Target: a term's parameter is found once,
// not by name at every evaluation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ScratchFolder.h"
#include "core/doc/KorvexDoc.h"
#include "fw/String.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/batch/BatchDeviceExpr.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/batch/GLBatchDevice.h"

namespace {

constexpr int kDevices = 1000;
constexpr int kRulesPerDevice = 3;
constexpr int kTermsPerRule = 2;

// Serves conditions and actions alike: the operator either compares the variable with the constant
// or, as "+=", changes it.
CBatchDeviceExprTerm* Term(CGLElement* device, const char* variable, const char* op, const char* type,
                           const char* constant) {
    auto* t = new CBatchDeviceExprTerm;
    t->m_bValid = 1;
    t->m_pDevice = device;
    t->m_strVariable = variable;
    t->m_strOperator = op;
    t->m_strType = type;
    t->m_bConstant = 1;
    t->m_strConstant = constant;
    return t;
}

// Arranges the devices in a ring where each one's rules read its neighbour's values and write its
// own, so the values being compared change while the steps run.
void BM_BatchDeviceTerms(benchmark::State& state) {
    ScratchFolder scratch;
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    auto doc = std::make_unique<CKorvexDoc>();
    std::vector<CGLBatchDevice*> devices;
    for (int i = 0; i < kDevices; ++i) {
        auto* device = new CGLBatchDevice;
        device->SetDeviceNameEx(FormatString("IP2_%05d", i + 1), FALSE);
        device->SetElementNumberOnly(i + 1);
        doc->AddElement(device, TRUE);
        device->SetFlagItem(0, 1);
        devices.push_back(device);
    }
    // A second pass, because rules point at the next device, which must already exist; the modulo
    // makes device 999 read device 0.
    for (int i = 0; i < kDevices; ++i) {
        CGLBatchDevice* device = devices[size_t(i)];
        CGLBatchDevice* other = devices[size_t((i + 1) % kDevices)];
        for (int r = 0; r < kRulesPerDevice; ++r) {
            auto* rule = new CBatchDeviceExpr;
            rule->m_strName = FormatString("Rule%d", r + 1);
            // Float2 is what the neighbour's first rule counts up, by at most 1 a step, so the
            // bound stays far off and this term does not turn false during the run.
            CBatchDeviceExprTerm* first = Term(other, "Float2", "<", "FLOAT", "1000000000");
            first->m_nConjunction = CBatchDeviceExprTerm::kAnd;
            rule->m_IfTerms.AddTail(first);
            rule->m_IfTerms.AddTail(Term(other, "Flag1", "==", "BOOL", "TRUE"));
            // r = 0, 1, 2 gives Float2, Float3 and Float4, so no two rules of a device share a
            // counter.
            rule->m_ThenTerms.AddTail(Term(device, FormatString("Float%d", r + 2), "+=", "FLOAT", "1"));
            CString message;
            rule->Compile(message);
            device->GetRules().AddTail(rule);
        }
    }
    // One iteration steps each device once: 1000 * 3 * 2 = 6,000 condition terms.
    for (auto _ : state)
        for (CGLBatchDevice* device : devices) device->UpdateStep(0.1f, FALSE, nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()) * kDevices * kRulesPerDevice * kTermsPerRule);
    // The inverted rate is time divided by terms: 1.2 ms over 120,000 terms is 10 ns. Actions are
    // timed too but not counted as terms.
    state.counters["ns_per_term"] = benchmark::Counter(double(state.iterations()) * kDevices * kRulesPerDevice *
                                                           kTermsPerRule,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The document goes while the UI host and the scratch folder still exist.
    doc.reset();
}
BENCHMARK(BM_BatchDeviceTerms)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
