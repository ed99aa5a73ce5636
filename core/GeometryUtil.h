#pragma once
// Small geometry helpers: facet counts and the transformation of a point into eye coordinates.

// The number of facets of cylinders, cones and spheres, limited to 3 .. 24.
int ClampDivision(int n);

// d = modelview * (x, y, z, 1) - eye, with the 4x4 modelview stored column by column (as the
// graphics library keeps it) and eye three doubles; then out[j] = d.x R[j] + d.y R[3 + j] +
// d.z R[6 + j] with R a 3x3 matrix stored by rows.
void TransformToEye(const double eye[3], const double rotation[9], const double modelview[16],
                    double x, double y, double z, double& outX, double& outY, double& outZ);
void TransformToEyeFloat(const double eye[3], const double rotation[9], const double modelview[16],
                         double x, double y, double z, float& outX, float& outY, float& outZ);

// An angle in degrees brought into [-180, 180] by adding or subtracting 360 (180 and -180 stay).
// Angles that are not finite come back unchanged.
float NormalizeAngle180(float degrees);
