#pragma once
// CCarrouselBehaviour: the strategy a carrousel draws and steps through. The built-in behaviour
// draws the carrousel's contents and turns its strata.
class CGLCarrousel;
class CGLElement;
class DrawingView;

class CCarrouselBehaviour {
public:
    virtual ~CCarrouselBehaviour() = default;

    void Bind(CGLCarrousel* carrousel) { m_pCarrousel = carrousel; }
    CGLCarrousel* GetCarrousel() const { return m_pCarrousel; }

    virtual void Draw(DrawingView* view, int pick, int mode, int drawLoads, int drawFrame);
    virtual void Step(float dt, int logFlag, CGLElement* source);

private:
    CGLCarrousel* m_pCarrousel = nullptr;
};
