#pragma once
// One entry of a value-ordered element list: an ordering value and the element it stands for
// (not owned).
#include "fw/Object.h"

class CGLElement;

class CFloatPtrCargo : public CObject {
    KX_DECLARE_SERIAL(CFloatPtrCargo)
public:
    CFloatPtrCargo() = default;
    CFloatPtrCargo(double value, CGLElement* cargo) : m_dValue(value), m_pCargo(cargo) {}

    // The value as a double, then the cargo as an object reference (null when none).
    void Serialize(CArchive& ar) override;

    virtual bool IsEqual(const CFloatPtrCargo* other) { return m_pCargo == other->m_pCargo && m_dValue == other->m_dValue; }
    virtual bool IsGreaterOrEqual(const CFloatPtrCargo* other) { return m_dValue >= other->m_dValue; }
    virtual bool IsLessOrEqual(const CFloatPtrCargo* other) { return m_dValue <= other->m_dValue; }
    virtual bool IsGreater(const CFloatPtrCargo* other) { return m_dValue > other->m_dValue; }
    virtual bool IsLess(const CFloatPtrCargo* other) { return m_dValue < other->m_dValue; }
    virtual CFloatPtrCargo* Copy(const CFloatPtrCargo* other) {
        m_dValue = other->m_dValue;
        m_pCargo = other->m_pCargo;
        return this;
    }
    virtual CGLElement* GetCargo() { return m_pCargo; }
    virtual double GetValue() { return m_dValue; }
    virtual void SetCargo(CGLElement* cargo) { m_pCargo = cargo; }
    virtual void SetValue(double value) { m_dValue = value; }

private:
    double m_dValue = 0.0;
    CGLElement* m_pCargo = nullptr;
};
