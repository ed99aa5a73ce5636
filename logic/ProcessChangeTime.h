#pragma once
// One changeover time of a processing machine: the wait when it moves from one process to
// another (a process paired with itself included). The machine owns a list of them, one per
// ordered pair of its processes.
struct ProcessChangeTime {
    int from = 0;
    int to = 0;
    float time = 0;  // seconds
};
