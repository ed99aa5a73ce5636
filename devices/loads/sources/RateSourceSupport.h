#pragma once
// What the sources that release loads at a rate per minute (carton source, file-driven part
// source) share: the box they offer to their next device, its hand-over, and the frequency row of
// their property sheets.
#include <cmath>

#include "core/GLElement.h"
#include "core/InstanceCounters.h"
#include "devices/loads/sources/LoadGenerationFiles.h"
#include "fw/String.h"

class CGLBox;
class CGeneralDialogPage1;
class CKorvexDoc;
class DrawingView;

// The look of the boxes a source makes: size and colour.
struct RateSourceBoxLook {
    float length, height, width;
    float red, green, blue;
};

// A new box for the source's next device: named prefix + the document's running number, the
// source's barcode, at the origin, the next device as its carrier, in the source's document (not
// yet entered in it).
CGLBox* MakeRateSourceBox(CGLElement* source, const char* prefix, const RateSourceBoxLook& look);
// Deletes a box that is not handed over and gives its number back; the pointer becomes null.
void DiscardRateSourceBox(CGLElement* source, CGLBox*& box);
// Enters the box in the document (logged as added) and offers it to the next device. A box that
// the next device refuses is taken out of the document again, deleted and its number given back
// (the pointer becomes null); answers whether the next device took it.
bool HandOverRateSourceBox(CGLElement* source, CGLBox*& box);

// The frequency row of a source's sheet (the general page's first speed row, no unit), labelled
// by string 11571.
void SetFrequencyRow(CGeneralDialogPage1& page, float frequency);
// The frequency typed into the row (truncated to a whole number when whole is set): true with the
// value when it is 0 or more; otherwise a message box tells the user, the frequency is left as it
// was and the answer is false.
bool ReadFrequencyRow(const CGeneralDialogPage1& page, float& frequency, bool whole);
// Seconds between loads at a frequency per minute; a frequency of 0 makes no more loads (infinite).
float RateSourceInterval(float frequency);

// Pushes the matrix, names the source for picking, lifts it by a tenth of its height, places it
// (position, then rotation about x, y and z) and runs the common draw prologue; answers whether
// the source draws its own figure. The caller pops the matrix.
bool PushRateSourceDrawing(CGLElement* source, DrawingView* view, int forced, int solid);

// How long a rate source may sleep after a step that made no load: for good (-1) at a frequency
// of 0, until the sub-step in which the accumulated time passes the interval, or not at all (0)
// when that is the next sub-step already (or now). The sub-steps slept through only add to the
// accumulated time, replayed on waking through the kept sum.
inline long long RateSourceSleepPasses(CKeptStepSum& kept, float elapsed, float interval, float dt) {
    if (std::isinf(interval)) return -1;
    return kept.SleepUntilPast(elapsed, interval, dt);
}

// CreateInstance of a rate source: at the origin, named "PART_SOURCE_" + the next instance count
// and numbered by it, in no document yet.
template <class Source>
CGLElement* NewNumberedRateSource() {
    const int count = NextElementInstanceCount();
    return new Source(0.0f, 0.0f, 0.0f, FormatInstanceName("PART_SOURCE_", count), count, 0, nullptr);
}

// Copy of a rate source: the element part, then the box size when the target is a source of the
// same class; answers that source (null for another class) for the caller's own fields.
template <class Source>
Source* CopyRateSource(Source& from, CGLElement* target) {
    from.CGLElement::Copy(target);
    auto* other = DynamicDownCast<Source>(target);
    if (other) other->SetBoxSize(from.GetChildLength(), from.GetChildHeight(), from.GetChildWidth());
    return other;
}
