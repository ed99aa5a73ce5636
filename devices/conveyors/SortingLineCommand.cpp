/*
 * Carries the sorting line's settings from the wizard to the moment of placement. The menu command
 * stores the wizard's answers as two arrays kept for the document and command id, then arms the
 * placement; the placement operation registered under the same id reads them back, empties them
 * and has the builder create the line at the chosen point.
 */
#include "devices/conveyors/SortingLineCommand.h"

#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PlacementOperations.h"
#include "devices/conveyors/CombinationConveyer.h"
#include "devices/conveyors/CombinationConveyorWizard.h"
#include "fw/ui/UiTypes.h"

namespace {

// Writer and reader share these sizes; a value added to one side needs the count and the other
// side changed too.
constexpr int kIntegerCount = 3, kDoubleCount = 12;

const DocumentDeviceCommand kMakeSortingConveyors(ID_MAKE_SORTING_CONVEYORS, "自动制作分类传送带",
                                                  [](CKorvexDoc& doc) { OnMakeSortingConveyors(doc); });
const DocumentPlacementOperation kPlaceSortingConveyors(ID_MAKE_SORTING_CONVEYORS,
                                                        [](CKorvexDoc& doc) { PlaceSortingConveyors(doc); });

}  // namespace

void OnMakeSortingConveyors(CKorvexDoc& doc) {
    CombinationConveyorWizard wizard;
    // Cancelling returns before the kept values are touched, so nothing is stored or armed.
    if (wizard.DoModal() != IDOK) return;
    KeptPlacementValues& kept = GetKeptPlacementValues(&doc, ID_MAKE_SORTING_CONVEYORS);
    kept.integers.SetSize(kIntegerCount);
    kept.integers[0] = wizard.GetBranchCount();
    kept.integers[1] = wizard.GetBranchType();
    kept.integers[2] = wizard.GetConnectionCount();
    // The order is the contract with PlaceSortingConveyors, which knows the values only by index:
    // 0 to 5 are interval, width, first length, last length, speed and branch length, 6 to 8 the
    // three branch lengths, 9 to 11 the three angles.
    const double values[kDoubleCount] = {
        wizard.GetBranchInterval(),    wizard.GetWidth(),         wizard.GetFirstLength(),
        wizard.GetLastLength(),        wizard.GetSpeed(),         wizard.GetBranchLength(),
        wizard.GetFirstBranchLength(), wizard.GetSecondBranchLength(), wizard.GetThirdBranchLength(),
        wizard.GetFirstBranchAngle(),  wizard.GetSecondBranchAngle(),  wizard.GetThirdBranchAngle(),
    };
    kept.doubles.SetSize(kDoubleCount);
    for (int i = 0; i < kDoubleCount; ++i) kept.doubles[i] = values[i];
    ArmSortingConveyorPlacement(doc);
}

void ArmSortingConveyorPlacement(CKorvexDoc& doc) { doc.OnAddDevice(ID_MAKE_SORTING_CONVEYORS); }

void PlaceSortingConveyors(CKorvexDoc& doc) {
    KeptPlacementValues& kept = GetKeptPlacementValues(&doc, ID_MAKE_SORTING_CONVEYORS);
    // Short arrays mean no wizard result is waiting, so nothing is built.
    if (kept.integers.GetSize() < kIntegerCount || kept.doubles.GetSize() < kDoubleCount) return;
    const int branchCount = kept.integers[0], branchType = kept.integers[1], connectionCount = kept.integers[2];
    double d[kDoubleCount];
    for (int i = 0; i < kDoubleCount; ++i) d[i] = kept.doubles[i];
    // Cleared once copied: one wizard run serves one placement, and a second call stops at the
    // size check above.
    kept.doubles.RemoveAll();
    kept.integers.RemoveAll();
    const double lengths[3] = {d[6], d[7], d[8]};
    const double angles[3] = {d[9], d[10], d[11]};
    CCombinationConveyer builder(&doc, branchCount, d[0], d[1], d[2], d[3], d[4], d[5], branchType, connectionCount,
                                 lengths, angles);
    float x, y, z;
    doc.GetPlacementPoint(x, y, z);
    builder.Build(x, y, z);
}
