#include "core/GlobalBasis.h"

#include <cmath>

#include "core/GeometryConstants.h"

namespace {
CMatrix3f& Basis() {
    static CMatrix3f basis = CMatrix3f::Identity();
    return basis;
}
} // namespace

const CMatrix3f& GetGlobalBasis() { return Basis(); }

void SetGlobalBasisX(double x, double y, double z) { Basis().SetRow0(CVect3f(x, y, z)); }
void SetGlobalBasisY(double x, double y, double z) { Basis().SetRow1(CVect3f(x, y, z)); }
void SetGlobalBasisZ(double x, double y, double z) { Basis().SetRow2(CVect3f(x, y, z)); }

void SetGlobalBasis(const CMatrix3f& m) { Basis().Assign(m); }

CMatrix3f AxisRotationRows(double c, double s, const CVect3f& axis) {
    const double t = 1.0 - c;
    const double ax = axis.x, ay = axis.y, az = axis.z;
    return CMatrix3f(c + t * ax * ax, t * ax * ay + s * az, t * ax * az - s * ay,
                     t * ax * ay - s * az, c + t * ay * ay, t * ay * az + s * ax,
                     t * ax * az + s * ay, t * ay * az - s * ax, c + t * az * az);
}

void SetGlobalBasisRotation(double degrees, const CVect3f& axis) {
    const double theta = DegreesToRadians(degrees);
    Basis().Assign(AxisRotationRows(std::cos(theta), std::sin(theta), axis));
}

void ResetGlobalBasis() { Basis().SetScalar(1); }
