#pragma once
// The resize answers of the branched conveyors (the merge, left/right merge and decision point
// conveyors): the limits of each dimension kind and the lengths the kinds stand for.

class CGLElement;

// What differs between the branched conveyors' limits.
struct BranchedDimensionLimits {
    float maxBranchAngle;  // the upper limit of kind 10, the branch angle
    bool secondBranch;     // kind 15, the second branch length, is limited like the branch (kind 9)
};

// The lower (which 0) or upper (which 1) limit of a dimension kind: 1, 9 (and 15) between the
// width and 50, 2 the length above 0.1, 3 between 0.1 and 10, 7 and 8 between the width and 25,
// 10 from 10 to the largest branch angle. Any other kind or which: the element's answer.
float BranchedDimensionLimit(CGLElement& device, int kind, int which, float width, float length,
                             const BranchedDimensionLimits& limits);

// The lengths of the kinds: 7 start length, 8 end length, 9 branch length, 10 branch angle, 15 the
// second branch length (null: the conveyor has none). Null for any other kind.
struct BranchedDimensionFields {
    float* start;
    float* end;
    float* branch;
    float* angle;
    float* branch2;
};
float* BranchedDimensionField(int kind, const BranchedDimensionFields& fields);

// Reads (which 0) or sets (which 1, answering 0) the field; the element's answer for a null field
// or any other which.
float ExchangeBranchedDimension(CGLElement& device, int which, int kind, float value, float* field);
