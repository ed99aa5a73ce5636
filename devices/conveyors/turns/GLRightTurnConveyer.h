#pragma once
// CGLRightTurnConveyer: the L-shaped conveyor whose second section turns to the right
// (clockwise seen from above). Everything but the turn side, the settings section, the sheet's
// texts and the parameter rows is shared with the other turn conveyor (CTurnConveyerBase).
#include "devices/conveyors/turns/TurnConveyerBase.h"

class CGLRightTurnConveyer : public CTurnConveyerBase {
    KX_DECLARE_SERIAL(CGLRightTurnConveyer)
public:
    static constexpr const char* kDefaultsSection = "RightTurnConveyer";
    CGLRightTurnConveyer();
    CGLRightTurnConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    CGLElement* CreateInstance() override { return new CGLRightTurnConveyer; }
    bool StepsAsStraightConveyor() const override { return true; }
    void BuildParameterList(CPtrList* list) override;
    int ChildPointToWorld(CVect3f& p, CGLElement* child) override;
    // A point of one of the loads into the world along the turn.
    virtual void LoadPointToWorld(CVect3f& p, CGLElement* load);

protected:
    int TurnSide() const override { return 1; }
    const char* DefaultsSection() const override { return kDefaultsSection; }
    UINT CaptionStringId() const override { return 373; }
    UINT ClassStringId() const override { return 374; }
};
