#pragma once
// Lists of rotations about axes, composed into one matrix, and the decomposition of a rotation
// matrix back into angles about x, y and z.
#include "core/Matrix3f.h"
#include "fw/List.h"

// A rotation by an angle in degrees about an axis.
struct CAxisRotation {
    CVect3f m_vAxis;
    double m_dAngle = 0.0;
};

// Applied in list order.
using CAxisRotationList = CListT<CAxisRotation>;

// Appends (x axis, -a), (y axis, -b), (z axis, -c).
void AppendXYZRotations(CAxisRotationList& list, double a, double b, double c);
// Appends (z axis, -c), (y axis, -b), (x axis, -a).
void AppendZYXRotations(CAxisRotationList& list, double a, double b, double c);
// The identity multiplied on the right, in list order, by each entry's rows as
// SetGlobalBasisRotation would load them (the transpose of the right-handed rotation); angles that
// are whole quarter turns use exact sines and cosines. AppendXYZRotations(a, b, c) followed by this
// gives Rx(a) * Ry(b) * Rz(c).
CMatrix3f MatrixFromRotations(const CAxisRotationList& list);
void ClearRotations(CAxisRotationList& list);

// Two solutions (degrees) of Rx(X) * Ry(Y) * Rz(Z) = m.
void DecomposeRotation(const CMatrix3f& m, double& x1, double& y1, double& z1, double& x2,
                       double& y2, double& z2);
// How many of a, b, c are tiny: magnitude greater than 0 and less than 0.00001.
int CountTinyComponents(double a, double b, double c);
// Picks one of the two solutions of DecomposeRotation: the one with two tiny components, else the
// first unless its x angle is larger in magnitude than the second's.
void ChooseRotationSolution(double x1, double y1, double z1, double x2, double y2, double z2,
                            double& x, double& y, double& z);
