/*
 * Links one menu command to the sorting-line wizard and to the placement that follows it, with the
 * document as the only carrier between the two. Static objects bind the same command id twice at
 * start-up, once to the wizard handler and once to the placement. The wizard's answers cross over
 * as two flat arrays without names, so the index order used when storing must match the one used
 * when building.
 */
#include "devices/conveyors/sorters/SortingLineCommand.h"

#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PlacementOperations.h"
#include "devices/conveyors/sorters/CombinationConveyer.h"
#include "devices/conveyors/sorters/CombinationConveyorWizard.h"
#include "fw/ui/UiTypes.h"

namespace {

constexpr int kIntegerCount = 3, kDoubleCount = 12;

const DocumentDeviceCommand kMakeSortingConveyors(ID_MAKE_SORTING_CONVEYORS, "自动制作分类传送带",
                                                  [](CKorvexDoc& doc) { OnMakeSortingConveyors(doc); });
const DocumentPlacementOperation kPlaceSortingConveyors(ID_MAKE_SORTING_CONVEYORS,
                                                        [](CKorvexDoc& doc) { PlaceSortingConveyors(doc); });

}  // namespace

void OnMakeSortingConveyors(CKorvexDoc& doc) {
    CombinationConveyorWizard wizard(&doc);
    if (wizard.DoModal() != IDOK) return;
    CIntArray& integers = doc.GetSortingLineIntegers();
    CDoubleArray& doubles = doc.GetSortingLineDoubles();
    integers.SetSize(kIntegerCount);
    integers[0] = wizard.GetBranchCount();
    integers[1] = wizard.GetBranchType();
    integers[2] = wizard.GetConnectionCount();
    // PlaceSortingConveyors unpacks by position: slots 0 to 5 are the single dimensions, 6 to 8
    // the segment lengths and 9 to 11 the segment angles. A reordered entry would still compile
    // and build a wrong line.
    const double values[kDoubleCount] = {
        wizard.GetBranchInterval(),    wizard.GetWidth(),         wizard.GetFirstLength(),
        wizard.GetLastLength(),        wizard.GetSpeed(),         wizard.GetBranchLength(),
        wizard.GetFirstBranchLength(), wizard.GetSecondBranchLength(), wizard.GetThirdBranchLength(),
        wizard.GetFirstBranchAngle(),  wizard.GetSecondBranchAngle(),  wizard.GetThirdBranchAngle(),
    };
    doubles.SetSize(kDoubleCount);
    for (int i = 0; i < kDoubleCount; ++i) doubles[i] = values[i];
    ArmSortingConveyorPlacement(doc);
}

void ArmSortingConveyorPlacement(CKorvexDoc& doc) { doc.OnAddDevice(ID_MAKE_SORTING_CONVEYORS); }

void PlaceSortingConveyors(CKorvexDoc& doc) {
    CIntArray& integers = doc.GetSortingLineIntegers();
    CDoubleArray& doubles = doc.GetSortingLineDoubles();
    // A placement without kept values finds 0 integers against the 3 required and stops before any
    // index is read.
    if (integers.GetSize() < kIntegerCount || doubles.GetSize() < kDoubleCount) return;
    const int branchCount = integers[0], branchType = integers[1], connectionCount = integers[2];
    double d[kDoubleCount];
    for (int i = 0; i < kDoubleCount; ++i) d[i] = doubles[i];
    // Emptied only after the copies above, so one OK in the wizard yields at most one line.
    doubles.RemoveAll();
    integers.RemoveAll();
    const double lengths[3] = {d[6], d[7], d[8]};
    const double angles[3] = {d[9], d[10], d[11]};
    CCombinationConveyer builder(&doc, branchCount, d[0], d[1], d[2], d[3], d[4], d[5], branchType, connectionCount,
                                 lengths, angles);
    float x, y, z;
    doc.GetPlacementPoint(x, y, z);
    builder.Build(x, y, z);
}
