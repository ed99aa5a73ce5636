/*
 * Turns an element's three local points into world coordinates, choosing the frame by whether a
 * view is given.
 */
#include "devices/conveyors/ReferencePoints.h"

#include "core/LocalMatrixCalculator.h"
#include "core/PlacementMatrix.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/CameraMatrices.h"

// The stored points are overwritten on each call, so they are as current as the last Update.
void CReferencePoints::Update(CGLElement* element, DrawingView* view, CLocalMatrixCalculator& drawingFrame,
                              const float local[3][3]) {
    // Scratch frame for the viewless case, which keeps the caller's drawingFrame untouched.
    CLocalMatrixCalculator worldFrame;
    const CLocalMatrixCalculator* frame = &worldFrame;
    if (view) {
        // The drawing frame from the placement chain, the same with or without a graphics context.
        CaptureElementMatrix(drawingFrame, element, GetViewCameraMatrices(view));
        frame = &drawingFrame;
    } else {
        CaptureElementWorldFrame(worldFrame, element);
    }
    for (int i = 0; i < 3; ++i)
        frame->LocalToWorldF(local[i][0], local[i][1], local[i][2], m_fPoint[i][0], m_fPoint[i][1], m_fPoint[i][2]);
}
