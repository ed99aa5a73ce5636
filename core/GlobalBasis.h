#pragma once
// The process-wide global basis: three row vectors X, Y, Z (the identity at start-up) through which
// CVect3f::ApplyGlobalBasis turns a vector in place. Shared state of the user-interface thread:
// every user sets it, applies it to a vector and resets it in one uninterrupted sequence.
#include "core/Matrix3f.h"

void SetGlobalBasisX(double x, double y, double z);
void SetGlobalBasisY(double x, double y, double z);
void SetGlobalBasisZ(double x, double y, double z);
// X, Y, Z become the matrix's rows 0, 1, 2: applying the basis multiplies a vector by the matrix.
void SetGlobalBasis(const CMatrix3f& m);
// Loads the transpose of the right-handed rotation by the angle (degrees) about the axis, which is
// used as given (not normalised): applying the basis turns a vector by -angle about the axis.
void SetGlobalBasisRotation(double degrees, const CVect3f& axis);
void ResetGlobalBasis();
// The current basis as a matrix of rows X, Y, Z.
const CMatrix3f& GetGlobalBasis();

// The rows SetGlobalBasisRotation loads, from the cosine and sine of the angle.
CMatrix3f AxisRotationRows(double c, double s, const CVect3f& axis);
