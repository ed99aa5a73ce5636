#pragma once
// The directions (degrees about y) in which a device's exit leaves and its entry is entered, from
// its class and its y rotation a: two tables of rows, each row a set of class names (matched by
// kind-of through the runtime-class registry, so a row applies once its class exists) and a rule.
// The first row whose class matches and whose rule applies gives the direction; a device that no
// row serves answers a.
#include <optional>
#include <vector>

class CGLElement;

// What the rules read of a device.
struct DirectionInputs {
    float a = 0.0f;               // the y rotation asked about
    float curve = 0.0f;           // curve angle
    int flags = 0;                // decision-point flags
    int v = 0;                    // decision value (branch side, queried port)
    float t = 0.0f;               // branch angle of a decision-point conveyor
    float m = 0.0f;               // merge angle
    int form = 0;                 // form code
    bool hasParent = false;
    float parentRotation = 0.0f;  // the parent's y rotation
    int turnsRight = 0;           // a turn curve conveyor turns right, a turn table clockwise
    int reversed = 0;             // an input/output section faces backwards on its parent
    float curve2 = 0.0f;          // curve angle of a decision-point track's second branch
};

struct DirectionRow {
    std::vector<const char*> classes;
    // The direction, or none when the rows below decide.
    std::optional<float> (*rule)(const DirectionInputs& in);
};

const std::vector<DirectionRow>& ExitDirectionRows();
const std::vector<DirectionRow>& EntryDirectionRows();

// The inputs of the element for the rotation a.
DirectionInputs ReadDirectionInputs(CGLElement* element, float a);
// The direction by the table for the element's inputs.
float LookUpDirection(const std::vector<DirectionRow>& rows, CGLElement* element, const DirectionInputs& in);
float GetExitDirection(CGLElement* element, float a);
float GetEntryDirection(CGLElement* element, float a);
