#pragma once
// The camera matrices of a view after its camera set-up: the camera's modelview matrix (column by
// column) and the inverse of its rotation part (by rows).
struct CCameraMatrices {
    double m_dModelview[16] = {};
    double m_dInverseRotation[9] = {};
};
