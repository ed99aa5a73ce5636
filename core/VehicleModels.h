#pragma once
// The fixed vehicle models that worker and vehicle elements draw in place of a figure. Each draws
// in the current modelview space (metres, y up, standing on y = 0), forks or deck toward +z on the
// centre line x = 0 (the car and the laser-guided vehicle lie along x), and restores the matrix.
// Common arguments: the element (colours through SetGLColor and ApplySelectionColor), the view,
// showAll (handed on), solid (filled or wire frame), drawLoads (gates the carried loads only) and
// drawBody (gates everything else). The carried loads are drawn at the anchor that the matching
// function of core/CarryPoints.h answers as a point.
class CDib;
class CGLElement;
class DrawingView;

void DrawForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                  float travel, float lift, float mastHeight);
void DrawReachForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                       float travel, float lift, float mastHeight);
void DrawRackForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                      float travel, float lift, float mastHeight, float headAngle, float sideShift, int shiftBody);
void DrawPickingForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                         float travel, float lift, float mastHeight);
void DrawManualForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                        float forkLength, float mastHeight, float forkSpread);
void DrawPalletTruck(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                     float forkLength, float forkSpread);
void DrawThreeWayForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                          float travel, float lift, float mastHeight, float headAngle, float sideShift,
                          int shiftBody);
void DrawUnmannedForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                          float travel, float lift, float mastHeight);
void DrawAGVModel(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody);
// Draws only the element's held load, shifted forward by a quarter of its length.
void DrawPalletForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody);

// The textured models carry decals: a bitmap of 8 bits is uploaded as colour-index data (the
// caller has set the pixel maps and colour mapping), one of 32 bits as RGBA with colour mapping
// off; any other bitmap, or none, is not uploaded and the decal is drawn with whatever texture is
// current.
void DrawTexturedReachForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads,
                               int drawBody, float travel, float lift, CDib* texture);
void DrawTexturedRackForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads,
                              int drawBody, float travel, float lift, float headAngle, float sideShift,
                              int shiftBody, CDib* texture1, CDib* texture2);
void DrawTexturedPickingForkliftFront(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads,
                                      int drawBody, float travel, float lift, CDib* texture1, CDib* texture2);
void DrawTexturedPickingForkliftRear(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads,
                                     int drawBody, float travel, float lift, CDib* texture1, CDib* texture2);
void DrawTexturedForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                          float travel, float lift, CDib* texture1, CDib* texture2);

// Flat car: 1.3 length by 1.2 height by width, centred in x and z.
void DrawCarModel(CGLElement* e, DrawingView* view, int showAll, int solid, float length, float height,
                  float width);
// Laser-guided vehicle: forks toward -x, drive body toward +x, from z = 0 across the width.
void DrawLGVModel(CGLElement* e, DrawingView* view, int showAll, int solid, float length, float height,
                  float width);

// Uploads the bitmap as the current 2D texture image by the rules above; answers whether it did.
bool UploadDecalTexture(const CDib* bitmap);
