#pragma once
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
