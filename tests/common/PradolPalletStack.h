#pragma once
// A customer pallet record with box records stacked in layers of 5 by 2 boxes (0.3 long, 0.2 high,
// 0.3 wide) on a 1.6 by 0.15 by 0.7 pallet, and the stacking state that goes with them.
#include "custom/pradol/PradolDummyPallet.h"

// fullLayers complete layers, then `current` boxes in the layer above; the last box placed is red,
// the others green. The state says whether the current layer has room for another box.
inline CPradolDummyPallet* MakeStackedPalletRecord(int fullLayers, int current) {
    constexpr int kAlong = 5, kAcross = 2;
    constexpr float kLength = 0.3f, kHeight = 0.2f, kWidth = 0.3f, kEdge = 0.05f;
    auto* pallet = new CPradolDummyPallet(0, 0, 0, "DUMMY_PALLET_", 1.6f, 0.15f, 0.7f, 0.5f, 0.3f, 0.1f);
    pallet->SetLayerHeight(kHeight);
    pallet->SetXEdgeGap(kEdge);
    pallet->SetZEdgeGap(kEdge);
    const int total = fullLayers * kAlong * kAcross + current;
    for (int i = 0; i < total; ++i) {
        const int layer = i / (kAlong * kAcross), inLayer = i % (kAlong * kAcross);
        const bool top = i == total - 1;
        auto* box = new CPradolDummyBox(-0.75f + kLength * float(inLayer % kAlong + 0.5f), kHeight * float(layer),
                                        -0.3f + kWidth * float(inLayer / kAlong + 0.5f), "BOX2_", kLength, kHeight,
                                        kWidth, top ? 1.0f : 0.0f, top ? 0.0f : 1.0f, 0.0f);
        pallet->GetBoxList().AddTail(box);
    }
    // The current layer is the one of the last box; it is full when it holds a whole layer.
    const int layerOfLast = total > 0 ? (total - 1) / (kAlong * kAcross) : 0;
    const int inLast = total > 0 ? (total - 1) % (kAlong * kAcross) + 1 : 0;
    pallet->SetLayerBaseY(kHeight * float(layerOfLast));
    const bool full = inLast == kAlong * kAcross;
    // Free row length and depth: nothing left when the layer is full, the rest of the pallet when not.
    pallet->SetRowDepth(full ? kWidth : 0.0f);
    pallet->SetRemainX(full ? 0.0f : 1.5f - kLength * float(inLast % kAlong));
    pallet->SetRemainZ(full ? kWidth : 0.6f);
    return pallet;
}
