/*
 * Turns lists of axis rotations into one matrix and splits a matrix back into x, y and z angles.
 * The Append functions fill a list that MatrixFromRotations multiplies up in list order. In the
 * other direction DecomposeRotation yields two equivalent angle triples, and
 * ChooseRotationSolution picks one of them. Angles are in degrees at every public function and
 * become radians just around the trigonometric calls.
 */
#include "core/AxisRotation.h"

#include <cmath>

#include "core/GeometryConstants.h"
#include "core/GlobalBasis.h"

namespace {

void AppendRotation(CAxisRotationList& list, double ax, double ay, double az, double degrees) {
    CAxisRotation r;
    r.m_vAxis = CVect3f(ax, ay, az);
    r.m_dAngle = degrees;
    list.AddTail(r);
}

// Sine and cosine of an angle in degrees, exact for whole quarter turns.
void SineCosine(double degrees, double& s, double& c) {
    // The comparisons are exact and cover one turn either way; 450 falls through to the general
    // branch, where the cosine is merely close to 0.
    if (degrees == 0.0 || degrees == 360.0 || degrees == -360.0) {
        s = 0.0;
        c = 1.0;
    } else if (degrees == 90.0 || degrees == -270.0) {
        s = 1.0;
        c = 0.0;
    } else if (degrees == 180.0 || degrees == -180.0) {
        s = 0.0;
        c = -1.0;
    } else if (degrees == 270.0 || degrees == -90.0) {
        s = -1.0;
        c = 0.0;
    } else {
        const double rad = DegreesToRadians(degrees);
        s = std::sin(rad);
        c = std::cos(rad);
    }
}

double ToDegrees(double radians) { return radians * 180.0 / GetPi(); }

} // namespace

void AppendXYZRotations(CAxisRotationList& list, double a, double b, double c) {
    // The angles are negated because the rows multiplied in later are transposed rotations, and
    // the two inversions cancel.
    AppendRotation(list, 1, 0, 0, -a);
    AppendRotation(list, 0, 1, 0, -b);
    AppendRotation(list, 0, 0, 1, -c);
}

void AppendZYXRotations(CAxisRotationList& list, double a, double b, double c) {
    AppendRotation(list, 0, 0, 1, -c);
    AppendRotation(list, 0, 1, 0, -b);
    AppendRotation(list, 1, 0, 0, -a);
}

CMatrix3f MatrixFromRotations(const CAxisRotationList& list) {
    CMatrix3f product = CMatrix3f::Identity();
    for (const CAxisRotation& r : list) {
        double s, c;
        SineCosine(r.m_dAngle, s, c);
        product = product.Multiply(AxisRotationRows(c, s, r.m_vAxis));
    }
    return product;
}

void ClearRotations(CAxisRotationList& list) { list.RemoveAll(); }

void DecomposeRotation(const CMatrix3f& m, double& x1, double& y1, double& z1, double& x2,
                       double& y2, double& z2) {
    const double m02 = m.Get(0, 2);
    const double y = std::asin(m02);
    double ax1, az1, ax2, az2;
    // With y at 90 or -90 degrees its cosine is 0, so the elements used below vanish and x and z
    // turn about the same line. The x angle is fixed at 0 and z carries the whole turn.
    if (m02 == 1.0 || m02 == -1.0) {
        ax1 = 0.0;
        az1 = std::atan2(m.Get(1, 0), m.Get(1, 1));
        ax2 = 0.0;
        az2 = az1;
    } else {
        ax1 = std::atan2(-m.Get(1, 2), m.Get(2, 2));
        az1 = std::atan2(-m.Get(0, 1), m.Get(0, 0));
        // Negating both arguments of atan2 turns the angle by half a turn, which matches the
        // opposite sign of the cosine of y2.
        ax2 = std::atan2(m.Get(1, 2), -m.Get(2, 2));
        az2 = std::atan2(m.Get(0, 1), -m.Get(0, 0));
    }
    x1 = ToDegrees(ax1);
    y1 = ToDegrees(y);
    z1 = ToDegrees(az1);
    x2 = ToDegrees(ax2);
    // Both y angles have the same sine: 30 pairs with 150, and -30 with -150.
    y2 = y1 >= 0.0 ? 180.0 - y1 : -180.0 - y1;
    z2 = ToDegrees(az2);
}

int CountTinyComponents(double a, double b, double c) {
    int n = 0;
    for (double v : {a, b, c})
        if (std::fabs(v) > 0.0 && std::fabs(v) < 0.00001) ++n;
    return n;
}

void ChooseRotationSolution(double x1, double y1, double z1, double x2, double y2, double z2,
                            double& x, double& y, double& z) {
    bool second;
    // Exact zeros do not count as tiny, so 0.000001, 90, -0.000002 has two tiny components but 0,
    // 90, 0 has none.
    if (CountTinyComponents(x1, y1, z1) == 2)
        second = false;
    else if (CountTinyComponents(x2, y2, z2) == 2)
        second = true;
    else
        second = std::fabs(x1) > std::fabs(x2);
    x = second ? x2 : x1;
    y = second ? y2 : y1;
    z = second ? z2 : z1;
}
