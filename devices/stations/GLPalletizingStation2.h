#pragma once
// CGLPalletizingStation2: the second palletizing station. This is its least form: a runtime class
// that answers the palletizing test and keeps the loading count the property bar edits. Its
// stacking, drawing, sheet and record come with the station itself.
#include "core/GLElement.h"

class CGLPalletizingStation2 : public CGLElement {
    KX_DECLARE_SERIAL(CGLPalletizingStation2)
public:
    CGLPalletizingStation2() = default;

    bool IsSteppable() override { return false; }

    bool IsPalletizingStation() override { return true; }
    int GetPalletizeCount() const { return m_nPalletizeCount; }
    virtual void SetPalletizeCount(int count) { m_nPalletizeCount = count; }

private:
    int m_nPalletizeCount = 0;
};
