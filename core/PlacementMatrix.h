#pragma once
// Column-major 4x4 matrices of placement chains, computed on the CPU exactly as the drawing code
// builds them with glTranslated and glRotated (about x, then y, then z, in degrees), so a matrix
// captured while drawing can equally be computed without a graphics context.
#include "core/Vect3f.h"

class CGLElement;
class CLocalMatrixCalculator;
struct CCameraMatrices;

void SetIdentityMatrix4(double m[16]);
// m = m * T(position) * Rx(rotation.x) * Ry(rotation.y) * Rz(rotation.z): one link of the chain,
// what glTranslated(position) and the three glRotated calls do to the current matrix.
void MultiplyPlacementMatrix(double m[16], const CVect3f& position, const CVect3f& rotation);
// m = m * other (both column-major).
void MultiplyMatrix4(double m[16], const double other[16]);
// The element's local-to-world matrix (column-major) from its frame chain (CGLElement::PointToWorld):
// the world images of its origin and of its three unit axes. It equals the modelview matrix of the
// element's drawing under an identity camera.
void ElementWorldMatrix(CGLElement* element, double m[16]);
// Captures into the calculator the element's drawing frame under the camera, computed on the CPU:
// the camera's modelview times ElementWorldMatrix, the matrix Capture reads while it is drawn.
void CaptureElementMatrix(CLocalMatrixCalculator& matrix, CGLElement* element, const CCameraMatrices& camera);
// The same under an identity camera: the element's frame in world terms, with or without a view.
void CaptureElementWorldFrame(CLocalMatrixCalculator& matrix, CGLElement* element);
