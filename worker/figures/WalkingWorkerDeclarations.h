#pragma once
// What the walking workers' classes declare alike: the motion states of the self-directed workers
// and the accessors of the box offsets every walking worker carries its load at.

// The motion states of the intelligent and the returning worker (the returning worker adds its
// walk home). The classes take them in with `using enum`, so they read as their own (kIdle,
// CGLAnimateMan3::kIdle).
struct SelfDirectedWorkerMotion {
    enum State : int {
        kIdle = 0,
        kWalkToSource = 1,
        kReadyToTake = 2,
        kArmsToPick = 3,
        kArmsBackWithLoad = 4,
        kWalkToTarget = 6,
        kPrepareDelivery = 7,
        kHandingOver = 10,
        kArmsToDeliver = 11,
        kArmsBackEmpty = 12,
    };
};

// The virtual getters and setters of the offsets of the carried load from the worker's hands
// (members m_fBoxXPosn, m_fBoxYPosn, m_fBoxZPosn); the parameter rows reach them by name.
#define KX_WORKER_BOX_OFFSET_ACCESSORS                               \
    virtual float GetBoxXPosn() { return m_fBoxXPosn; }             \
    virtual void SetBoxXPosn(float v) { m_fBoxXPosn = v; }          \
    virtual float GetBoxYPosn() { return m_fBoxYPosn; }             \
    virtual void SetBoxYPosn(float v) { m_fBoxYPosn = v; }          \
    virtual float GetBoxZPosn() { return m_fBoxZPosn; }             \
    virtual void SetBoxZPosn(float v) { m_fBoxZPosn = v; }
