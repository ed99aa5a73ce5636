#pragma once
// The stagger offsets of the commands that place a new element at a view's centre or beside the
// current element without a click: each use shifts the element by the offset along x and z, then
// the offset grows, and it starts again once it passes its limit. They are single-precision
// values shared by all documents for as long as the program runs (the 0.1 steps reach 2.0000002
// on their nineteenth addition, so the twentieth use is back at 0.1).
enum class StaggerOffset {
    Graphic3ds,       // the 3DS graphic: from 0.1 by 0.1, back to 0.1 above 2.0
    CartonSource,     // the carton source: from 1.1 by 0.1, back to 0.1 above 2.0
    // A worker a job manager creates for itself (by hand): from 0.9 by 0.5, back to 0.7 above 4.0.
    Worker,
    CraneController,  // a crane controller added to a crane: from 0.9 by 0.5, back to 0.7 above 4.0
    // A worker a worker set-up manager creates for a job manager: a value of its own, apart from
    // the job managers' one, from 0.9 by 0.5, back to 0.7 above 4.0.
    SetupWorker,
};

// The offset for this use; the offset then takes its next value.
float TakeStaggerOffset(StaggerOffset which);
// Every offset back to its initial value (tests and a fresh start).
void ResetStaggerOffsets();
