/*
 * Does the arithmetic of a vector of three doubles. The operations answer a new value and leave
 * this vector alone, apart from SetAll, Assign, ApplyGlobalBasis and the reading side of
 * Serialize. The float and int overloads widen their argument and call the double version, so a
 * change of behaviour belongs there.
 */
#include "core/Vect3f.h"

#include <cmath>

#include "core/GlobalBasis.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CVect3f, CObject, VERSIONABLE_SCHEMA | 1)

void CVect3f::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << x << y << z;
    else
        ar >> x >> y >> z;
}

CVect3f CVect3f::Min(const CVect3f& a, const CVect3f& b) const {
    return CVect3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}

CVect3f CVect3f::Max(const CVect3f& a, const CVect3f& b) const {
    return CVect3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

void CVect3f::ApplyGlobalBasis() {
    // The copy is needed because x is overwritten before y and z are computed from the old
    // components.
    const CVect3f old(*this);
    const CMatrix3f& basis = GetGlobalBasis();
    x = basis.GetRow0().Dot(old);
    y = basis.GetRow1().Dot(old);
    z = basis.GetRow2().Dot(old);
}

double CVect3f::AngleTo(const CVect3f& other) const {
    const CVect3f u = Normalized();
    const CVect3f w = other.Normalized();
    const double p = u.Length() * w.Length();
    // A zero vector normalises to zero, which makes p 0; the NaN test catches vectors with
    // infinite or NaN components.
    if (p == 0.0 || std::isnan(p)) return 0.0;
    // The arc tangent of sine and cosine stays accurate near 0 and pi, where an arc cosine loses
    // digits. For (1,0,0) and (0,2,0) it gets 1 and 0, so pi/2.
    return std::atan2(u.Cross(w).Length() / p, u.Dot(w) / p);
}

CVect3f CVect3f::Normalized() const {
    const double len = Length();
    if (len == 0.0) return CVect3f();
    return CVect3f(x / len, y / len, z / len);
}

void CVect3f::SetAll(double v) { x = y = z = v; }
void CVect3f::SetAll(float v) { SetAll(double(v)); }
void CVect3f::SetAll(int v) { SetAll(double(v)); }

CVect3f& CVect3f::Assign(const CVect3f& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
}

CVect3f CVect3f::Add(const CVect3f& o) const { return CVect3f(x + o.x, y + o.y, z + o.z); }
CVect3f CVect3f::Subtract(const CVect3f& o) const { return CVect3f(x - o.x, y - o.y, z - o.z); }

CVect3f CVect3f::Divide(double d) const { return CVect3f(x / d, y / d, z / d); }
CVect3f CVect3f::Divide(float d) const { return Divide(double(d)); }
CVect3f CVect3f::Divide(int d) const { return Divide(double(d)); }

CVect3f CVect3f::Cross(const CVect3f& o) const {
    return CVect3f(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

CVect3f CVect3f::Scale(double f) const { return CVect3f(x * f, y * f, z * f); }
CVect3f CVect3f::Scale(float f) const { return Scale(double(f)); }
CVect3f CVect3f::Scale(int f) const { return Scale(double(f)); }

double CVect3f::Dot(const CVect3f& o) const { return x * o.x + y * o.y + z * o.z; }

bool CVect3f::IsEqual(const CVect3f& o) const { return x == o.x && y == o.y && z == o.z; }

double CVect3f::Length() const { return std::sqrt(x * x + y * y + z * z); }
