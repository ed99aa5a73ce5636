#pragma once
// CGLLeftTurnConveyer: the L-shaped conveyor whose second section turns to the left
// (anticlockwise seen from above). Everything but the turn side, the settings section, the sheet's
// texts and the parameter rows is shared with the other turn conveyor (CTurnConveyerBase).
#include "devices/conveyors/turns/TurnConveyerBase.h"

class CGLLeftTurnConveyer : public CTurnConveyerBase {
    KX_DECLARE_SERIAL(CGLLeftTurnConveyer)
public:
    static constexpr const char* kDefaultsSection = "LeftTurnConveyer";
    CGLLeftTurnConveyer();
    CGLLeftTurnConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    CGLElement* CreateInstance() override { return new CGLLeftTurnConveyer; }
    bool StepsAsStraightConveyor() const override { return true; }
    void BuildParameterList(CPtrList* list) override;


protected:
    int TurnSide() const override { return -1; }
    const char* DefaultsSection() const override { return kDefaultsSection; }
    UINT CaptionStringId() const override { return 375; }
    UINT ClassStringId() const override { return 376; }
};
