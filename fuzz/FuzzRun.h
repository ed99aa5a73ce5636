#pragma once
// A model run as the headless host runs one: fixed steps of the model's own fixed step (the default
// step when the model's is one the timing bar would not take), every device stepped, logs written,
// then the model saved.
#include <cmath>

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"

namespace fuzz {

inline void RunModel(CKorvexDoc& doc, double seconds) {
    // The run is about the devices, not about how many ticks a step makes.
    constexpr double kDefaultStep = 0.05, kLeastStep = 0.001;
    const double fixed = doc.GetFixedStep();
    const double step = std::isfinite(fixed) && fixed >= kLeastStep && fixed <= seconds ? fixed : kDefaultStep;
    doc.OnFixedInterval();
    doc.SetFixedStep(step);
    doc.SetRunLength(0);
    doc.OnStartStop();
    const long ticks = std::lround(std::ceil(seconds / step - 1e-9));
    for (long i = 0; i < ticks && doc.IsRunning(); ++i) doc.Tick(0.0);
    if (doc.IsRunning()) doc.OnStartStop();
    try {
        doc.SaveToBytes();
    } catch (const CArchiveException&) {
    }
}

} // namespace fuzz
