#pragma once
// Storage rack shelving and the rack sides of stacker cranes, drawn from an element's sizes and
// colours and from two arrays: the bay widths (one per bay along the rack; n bays have n + 1 post
// positions) and the level heights (the top of each level's shelf above the rack's floor). Sizes
// in metres; postSize is the square cross-section of posts and beams. The view and showAll
// arguments are taken for the callers' sake and not used. Conventions as in gfx/BoxPrimitives.h;
// every function restores the modelview matrix.
#include "fw/Array.h"

class CGLElement;
class DrawingView;

// Rack frame: x across the rack (0 to width), y up, z along the rack (from 0 in +z). Front posts
// in colour 1 at x = 0, back posts in colour 2 at x = width, both with the selection tint; then
// by the rack's form: 0 a shelf board under each level height, 1 cross beams at every post
// position and twin side rails per level; any other form draws the posts only.
void DrawRackShelving(CGLElement* rack, DrawingView* view, int showAll, int solid, float postSize,
                      const CFloatArray& bayWidths, const CFloatArray& levelHeights);

// One rack side of a crane, running along -z from the origin: post pairs at x = -width / 2 and
// +width / 2 at every post position, and per level two longitudinal and two cross beams with
// their tops at the level height. Answers the number of levels drawn.
int DrawCraneRackFrame(CGLElement* crane, DrawingView* view, int showAll, int solid, float postSize,
                       const CFloatArray& bayWidths, const CFloatArray& levelHeights);

// The posts of DrawCraneRackFrame and, per level, the support bars and blocks of every cell, a
// rail under the level (at x = -width / 2 for side 1, +width / 2 otherwise) and, below every level
// but the top one, a brace across the rack width up to the next level. Answers the number of
// levels handled.
int DrawCraneRackSupports(CGLElement* crane, int side, DrawingView* view, int showAll, int solid, float postSize,
                          const CFloatArray& bayWidths, const CFloatArray& levelHeights);
