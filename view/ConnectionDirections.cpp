/*
 * Turns a device's class, settings and rotation into the direction of its exit or its entry.
 * GetExitDirection and GetEntryDirection gather the device's settings once through
 * ReadDirectionInputs and pass them with one of two constant tables to LookUpDirection, which
 * takes the first answer given by a matching row. The rules read nothing but those inputs, so they
 * can be run on made-up values. Angles are plain sums in degrees and are not wrapped, so a result
 * may be negative or 360 and more.
 */
#include "view/ConnectionDirections.h"

#include "core/ClassQueries.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"

namespace {

using Dir = std::optional<float>;
// A rule returning this gives no answer: the search goes on with later rows, and the device's own
// rotation is the result when none of them answers.
constexpr std::nullopt_t kBelow = std::nullopt;

// Decision-point conveyors and tracks: the branch's side by the flags while a branch is chosen,
// then flags 5 by the side alone; otherwise the rows below.
Dir DecisionBranch(const DirectionInputs& in, float right, float left, float left3) {
    // With a = 90, all angles 45 and flags 3, v = 1 gives 45 and v = 2 gives 135. For flags 1 and
    // 2 the side is fixed, and v only says whether a branch is chosen.
    if (in.v != 0) {
        if (in.flags == 1) return in.a - right;
        if (in.flags == 2) return in.a + left;
        if (in.flags == 3) return in.v == 1 ? in.a - right : in.a + left3;
    }
    // Flags 5 has no straight way: v = 0 already means the left3 side here, while under flags 1 to
    // 3 it leaves the rotation unchanged.
    if (in.flags == 5) return in.v != 0 ? in.a - right : in.a + left3;
    return kBelow;
}

// Row order matters where a class derives from another listed one, because both rows then match
// and the earlier one is asked first.
const std::vector<DirectionRow> kExitRows = {
    {{"CGLRightTurnConveyer"}, [](const DirectionInputs& in) -> Dir { return in.a - 90.0f; }},
    {{"CGLLeftTurnConveyer"}, [](const DirectionInputs& in) -> Dir { return in.a + 90.0f; }},
    {{"CGLTurnCurveConveyer"},
     [](const DirectionInputs& in) -> Dir {
         // The entry of these curves is a + 90, and the exit is that entry minus or plus the curve
         // angle. With a = 0 and curve = 90 the entry is 90, a right turn leaves at 0 and a left
         // turn at 180.
         return in.turnsRight ? in.a - (in.curve - 90.0f) : in.a + in.curve + 90.0f;
     }},
    {{"CGLRightTurnCurveConveyer"}, [](const DirectionInputs& in) -> Dir { return in.a - (in.curve - 90.0f); }},
    {{"CGLLeftTurnCurveConveyer"}, [](const DirectionInputs& in) -> Dir { return in.a + in.curve + 90.0f; }},
    {{"CGLDecisionPointConveyer", "CGLLeftDecisionPointConveyer", "CGLDecisionPointConveyer3",
      "CGLTDecisionPointConveyer"},
     [](const DirectionInputs& in) -> Dir { return DecisionBranch(in, in.t, in.t, in.t); }},
    {{"CGLMergeConveyer"},
     [](const DirectionInputs& in) -> Dir {
         if (in.flags == 0) return in.a;
         if (in.v == 1) return in.a - 90.0f;
         return kBelow;
     }},
    {{"CGLLRMergeConveyer"}, [](const DirectionInputs& in) -> Dir { return in.m + in.a + 180.0f; }},
    {{"CGLCrossConveyer"}, [](const DirectionInputs& in) -> Dir { return in.v == 1 ? Dir(in.a + 90.0f) : kBelow; }},
    {{"CGLCrossConveyer2"}, [](const DirectionInputs& in) -> Dir { return in.v != 0 ? in.a + 90.0f : in.a - 90.0f; }},
    {{"CGLSectionConveyer", "CGLPalDepalSectionConveyer"},
     [](const DirectionInputs& in) -> Dir {
         // Each form lists just the ports that leave sideways. A port or form not listed breaks
         // out to kBelow and so runs straight on at a.
         switch (in.form) {
         case 0: if (in.v == 1) return in.a + 90.0f; break;
         case 1:
             if (in.v == 0) return in.a - 90.0f;
             if (in.v == 1) return in.a + 90.0f;
             break;
         case 4: if (in.v == 0) return in.a - 90.0f; break;
         case 6: if (in.v == 1) return in.a + 90.0f; break;
         case 7: if (in.v == 1) return in.a - 90.0f; break;
         // Form 8 is form 1 with the two sides exchanged.
         case 8:
             if (in.v == 0) return in.a + 90.0f;
             if (in.v == 1) return in.a - 90.0f;
             break;
         default: break;
         }
         return kBelow;
     }},
    {{"CGLRightCurveCarTrackBase"}, [](const DirectionInputs& in) -> Dir { return in.a - in.curve; }},
    {{"CGLLeftCurveCarTrackBase"}, [](const DirectionInputs& in) -> Dir { return in.a + in.curve; }},
    {{"CGLDecisionPointCarTrack", "CGLLeftDecisionPointCarTrack", "CGLRightDecisionPointCarTrack",
      "CGLDecisionPointCarTrack3"},
     [](const DirectionInputs& in) -> Dir { return DecisionBranch(in, in.curve, in.curve, in.curve2); }},
    // A turn table's exit lies a quarter turn from its entry, to the side it turns to.
    {{"CGLTurnTable"}, [](const DirectionInputs& in) -> Dir { return in.turnsRight ? in.a - 90.0f : in.a + 90.0f; }},
    {{"CGLIOSection2"},
     [](const DirectionInputs& in) -> Dir {
         // Here a is relative to the parent, and parentRotation stays 0 without one, so no
         // hasParent test is needed. A parent at 90 with a = 90 gives 180, or 360 when reversed.
         return in.parentRotation + in.a + (in.reversed == 1 ? 180.0f : 0.0f);
     }},
};

const std::vector<DirectionRow> kEntryRows = {
    {{"CGLTurnCurveConveyer", "CGLRightTurnCurveConveyer", "CGLLeftTurnCurveConveyer"},
     [](const DirectionInputs& in) -> Dir { return in.a + 90.0f; }},
    {{"CGLMergeConveyer"},
     [](const DirectionInputs& in) -> Dir {
         // Port 0 is entered straight. Side entries lean by the merge angle: with a = 90 and m =
         // 30, flags 1 gives 120 and flags 2 gives 60, while flags 3 has both and picks by v.
         if (in.v == 0) return kBelow;
         if (in.flags == 1) return in.m + in.a;
         if (in.flags == 2) return in.a - in.m;
         if (in.flags == 3 && in.v == 1) return in.m + in.a;
         if (in.flags == 3 && in.v == 2) return in.a - in.m;
         return kBelow;
     }},
    {{"CGLLRMergeConveyer"}, [](const DirectionInputs& in) -> Dir { return in.v == 1 ? Dir(in.a + 180.0f) : kBelow; }},
    {{"CGLCrossConveyer"}, [](const DirectionInputs& in) -> Dir { return in.v == 1 ? Dir(in.a + 90.0f) : kBelow; }},
    {{"CGLCrossConveyer2"}, [](const DirectionInputs& in) -> Dir { return in.v == 1 ? Dir(in.a + 180.0f) : kBelow; }},
    {{"CGLSectionConveyer", "CGLPalDepalSectionConveyer"},
     [](const DirectionInputs& in) -> Dir {
         // Forms 1 and 4 share one rule, as do 0 and 2, by falling through. Form 5 alone has two
         // side entries, v = 1 and v = 2, on opposite sides.
         switch (in.form) {
         case 1:
         case 4: if (in.v == 1) return in.a + 180.0f; break;
         case 3: if (in.v == 1) return in.a - 90.0f; break;
         case 5:
             if (in.v == 1) return in.a + 90.0f;
             if (in.v == 2) return in.a - 90.0f;
             break;
         case 0:
         case 2: if (in.v == 1) return in.a + 90.0f; break;
         default: break;
         }
         return kBelow;
     }},
    {{"CInOutputSectionCommon", "CGLIOSection", "CGLOutputSection", "CGLInputSection"},
     [](const DirectionInputs& in) -> Dir { return in.hasParent ? Dir(in.parentRotation + in.a) : kBelow; }},
};

}  // namespace

// Both tables are filled during static initialisation, so another source file's static objects
// must not read them from their constructors.
const std::vector<DirectionRow>& ExitDirectionRows() { return kExitRows; }
const std::vector<DirectionRow>& EntryDirectionRows() { return kEntryRows; }

// The rotation comes from the caller rather than the element, so a direction can be asked for a
// rotation the device does not have yet.
DirectionInputs ReadDirectionInputs(CGLElement* e, float a) {
    DirectionInputs in;
    in.a = a;
    in.curve = e->GetCurveAngle();
    in.flags = e->GetDecisionFlags();
    in.v = e->GetDecisionValue();
    in.t = e->GetDecisionAngle();
    in.m = e->GetMergeAngle();
    in.form = e->GetForm();
    if (CGLElement* parent = e->GetParent()) {
        in.hasParent = true;
        in.parentRotation = parent->GetYRotation();
    }
    // Two queries feed one flag. The rules only test it for nonzero, so a yes from either is
    // enough.
    in.turnsRight = int(AskClassQuery(kQueryTurnsRight, e, 0.0)) | int(AskClassQuery(kQueryTurnTableClockwise, e, 0.0));
    in.reversed = e->IsReversed();
    in.curve2 = float(AskClassQuery(kQuerySecondCurveAngle, e, 0.0));
    return in;
}

// Matching is by kind-of, so a derived class also uses its base's row. A matching row that
// declines does not end the search.
float LookUpDirection(const std::vector<DirectionRow>& rows, CGLElement* element, const DirectionInputs& in) {
    for (const DirectionRow& row : rows) {
        bool matches = false;
        for (const char* name : row.classes) matches = matches || IsKindOfClassNamed(element, name);
        if (!matches) continue;
        // The condition tests whether there is an answer, not its value, so a direction of 0
        // degrees is returned like any other.
        if (const Dir d = row.rule(in)) return *d;
    }
    return in.a;
}

// A clockwise turn table at a = 90 exits at 0; the entry table has no row for it, so
// GetEntryDirection answers 90.
float GetExitDirection(CGLElement* element, float a) {
    return LookUpDirection(kExitRows, element, ReadDirectionInputs(element, a));
}

float GetEntryDirection(CGLElement* element, float a) {
    return LookUpDirection(kEntryRows, element, ReadDirectionInputs(element, a));
}
