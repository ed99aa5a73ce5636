#pragma once
// Three-component vector of doubles, stored as three doubles in archives.
#include "fw/Object.h"

class CVect3f : public CObject {
    KX_DECLARE_SERIAL(CVect3f)
public:
    CVect3f() = default;
    CVect3f(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    CVect3f(const CVect3f& o) : CObject(), x(o.x), y(o.y), z(o.z) {}
    CVect3f& operator=(const CVect3f& o) {
        x = o.x;
        y = o.y;
        z = o.z;
        return *this;
    }

    void Serialize(CArchive& ar) override;

    // Per component the smaller (larger) of a and b, b's value when equal; this vector is not used.
    virtual CVect3f Min(const CVect3f& a, const CVect3f& b) const;
    virtual CVect3f Max(const CVect3f& a, const CVect3f& b) const;
    // In place: each component becomes the dot product of the matching global basis row with the
    // old value (see GlobalBasis.h).
    virtual void ApplyGlobalBasis();
    // Angle in radians (0 to pi) between the two directions; 0 when either vector is zero.
    virtual double AngleTo(const CVect3f& other) const;
    // This vector divided by its length; the zero vector stays the zero vector.
    virtual CVect3f Normalized() const;
    virtual void SetAll(double v);
    virtual void SetAll(float v);
    virtual void SetAll(int v);
    virtual CVect3f& Assign(const CVect3f& other);
    virtual CVect3f Add(const CVect3f& other) const;
    virtual CVect3f Subtract(const CVect3f& other) const;
    virtual CVect3f Divide(double d) const;
    virtual CVect3f Divide(float d) const;
    virtual CVect3f Divide(int d) const;
    virtual CVect3f Cross(const CVect3f& other) const;
    virtual CVect3f Scale(double f) const;
    virtual CVect3f Scale(float f) const;
    virtual CVect3f Scale(int f) const;
    virtual double Dot(const CVect3f& other) const;
    // Exact comparison of the three components, no tolerance.
    virtual bool IsEqual(const CVect3f& other) const;
    virtual double Length() const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
