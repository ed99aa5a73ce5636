#pragma once
// What pallets, carts and containers carry and are made of, built from the box primitives:
// a counted stack of pieces, the mesh sides of a cage and an open container. Conventions as in
// gfx/BoxPrimitives.h (the pallet figure itself is DrawPallet there).

// A count of pieces on a 5 by 5 grid over the sizeX by sizeZ footprint, each piece 0.1 of sizeY
// high, from 0.08 * sizeY up: a slab for every full 25, then one block for the full rows of 5
// (filling from -z), then one block for the single pieces (filling from -x). Counts above 250
// draw 250; 0 or less draws nothing. The matrix is restored.
void DrawPieceStack(double sizeX, double sizeY, double sizeZ, int count, int solid);

// The mesh sides of a cage from the origin corner, widthX by height by depthZ: thin posts and
// bars on the sides x = 0 and x = widthX and, unless openFront is set, on z = 0. The side at
// z = depthZ stays open. The matrix is restored.
void DrawCageSides(double depthZ, double height, double widthX, int openFront, int solid);

// The frame of a box cart from the origin corner, widthX by height by depthZ: closed panels on the
// sides x = 0 and x = widthX and on z = 0, each 0.02 of the size across it thick (the side
// panels from x = 0 and from x = widthX outwards, as the cage's sides), and a post at each corner
// of the open side at z = depthZ. The matrix is restored.
void DrawBoxCartFrame(double depthZ, double height, double widthX, int solid);

// An open-topped container centred on the origin: a floor plate height / 15 thick centred on
// y = 0 and four walls 1/15 of the footprint thick, centred on y = height / 2. The matrix is not
// restored: it is left translated by (-sizeX / 2, height / 2, 0).
void DrawOpenBox(double sizeX, double sizeZ, double height, int solid);
