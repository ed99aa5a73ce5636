#pragma once
// A stock with flow racks of the real class and pallets of a given length put into their lanes,
// and a step loop of 1/16 s sub-steps through the rack's own step.
#include <gtest/gtest.h>

#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/racks/GLFlowRack.h"
#include "devices/storage/StockLocationFixture.h"

class FlowRackFixture : public StockLocationFixture {
protected:
    static constexpr float kStep = 0.0625f;

    // A flow rack (of the stock unless told): bays x levels lanes of the depth, cells of the width
    // (1.1 long).
    CGLFlowRack* AddFlowRack(int mode, int depth, float cellWidth, float slope = 0.0f, int bays = 4, int levels = 2,
                             bool inStock = true) {
        auto* rack = new CGLFlowRack;
        rack->SetDeviceNameEx("FLOW_RACK_1", FALSE);
        rack->SetDocument(&doc);
        doc.AddElement(rack, TRUE);
        if (inStock) stock->AddMember(rack);
        rack->SetBank(1);
        rack->SetFlowRackMode(mode);
        rack->SetRackDepthCount(depth);
        rack->SetCellWidth(cellWidth);
        rack->SetRackSlopeHeight(slope);
        rack->SetBayCount(bays);
        rack->SetLevelCount(levels);
        rack->ApplyProperties();
        return rack;
    }
    CGLPallet* NewPallet(float length = 0.8f) {
        auto* pallet = new CGLPallet;
        pallet->SetDocument(&doc);
        pallet->SetLength(length);
        doc.AddElement(pallet, TRUE);
        return pallet;
    }
    // Puts new pallets into the lane; answers how many it took.
    int Fill(CGLFlowRack* rack, int bay, int level, int count, float length = 0.8f) {
        int taken = 0;
        for (int i = 0; i < count; ++i) taken += rack->EnterLoad(NewPallet(length), bay, level);
        return taken;
    }
    static std::vector<float> Positions(CGLFlowRack* rack, int bay, int level) {
        std::vector<float> xs;
        if (CObList* list = rack->GetCellList(bay, level))
            for (CObject* o : *list) xs.push_back(static_cast<CGLElement*>(o)->GetX());
        return xs;
    }
    static bool Moving(CGLFlowRack* rack, int bay, int level) {
        return (rack->GetCellFlags(bay, level) & CGLRack::kCellFlowRack) != 0;
    }
    // Steps the rack until the lane rests (at most limit sub-steps); answers the sub-steps taken.
    static int StepUntilAtRest(CGLFlowRack* rack, int bay, int level, int limit = 1000) {
        int steps = 0;
        while (Moving(rack, bay, level) && steps < limit) {
            rack->UpdateStep(kStep, FALSE, nullptr);
            ++steps;
        }
        return steps;
    }
};
