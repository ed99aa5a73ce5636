/*
 * Forwards drawing and stepping to the bound carrousel, whose UpdateStep comes in through Step;
 * before Bind both do nothing.
 */
#include "devices/storage/stores/CarrouselBehaviour.h"

#include "devices/storage/stores/GLCarrousel.h"

void CCarrouselBehaviour::Draw(DrawingView* view, int pick, int mode, int drawLoads, int drawFrame) {
    if (m_pCarrousel) m_pCarrousel->DrawContents(view, pick, mode, drawLoads, drawFrame);
}

void CCarrouselBehaviour::Step(float dt, int logFlag, CGLElement* source) {
    if (m_pCarrousel) m_pCarrousel->StepRotation(dt, logFlag, source);
}
