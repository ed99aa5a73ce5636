/*
 * Most overrides raise a counter and then call the real rack, so its behaviour stays intact while
 * tests read the counts. Six different updates share childUpdates, which therefore tells how many
 * calls came, not which.
 */
#pragma once
// A rack that counts what its stock hands down to it, with a width and an aisle space of its own.
#include "devices/storage/racks/GLRack.h"

class CRackDouble : public CGLRack {
public:
    explicit CRackDouble(const char* name, float width = 1.1f, float length = 13.2f, float separation = 0.0f) {
        SetDeviceNameEx(name, FALSE);
        SetWidth(width);
        SetLength(length);
        SetRackSeparation(separation);
    }

    void SetStockKind(int kind) override {
        ++stockKinds;
        CGLRack::SetStockKind(kind);
    }
    void SetAutoPalletGeneration(int mode) override {
        ++childUpdates;
        CGLRack::SetAutoPalletGeneration(mode);
    }
    void ResizeVirtualStockTable() override {
        ++childUpdates;
        CGLRack::ResizeVirtualStockTable();
    }
    void ClearVirtualStockTable() override {
        ++childUpdates;
        CGLRack::ClearVirtualStockTable();
    }
    void ResizeMissingProductTable() override {
        ++childUpdates;
        CGLRack::ResizeMissingProductTable();
    }
    void ClearMissingProductTable() override {
        ++childUpdates;
        CGLRack::ClearMissingProductTable();
    }
    void SetDisplayFlag2(int v) override {
        ++childUpdates;
        CGLRack::SetDisplayFlag2(v);
    }
    // Does not call the base class, so the double itself adds nothing to the route planner and a
    // test sees the stock's own area alone.
    void RegisterObstacles(void* record) override { ++obstacleRegistrations; }
    // Adding the arguments to a preset count makes the stock's sum reveal whether they arrived.
    int CountInWorkingArea(CString area, int a, int b, int c, int d) override {
        lastArea = area;
        return workingAreaCount + a + b + c + d;
    }

    int stockKinds = 0;
    int childUpdates = 0;
    int obstacleRegistrations = 0;
    int workingAreaCount = 0;
    CString lastArea;
};
