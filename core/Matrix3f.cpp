#include "core/Matrix3f.h"

CMatrix3f::CMatrix3f(double m00, double m01, double m02, double m10, double m11, double m12,
                     double m20, double m21, double m22)
    : m_row{CVect3f(m00, m01, m02), CVect3f(m10, m11, m12), CVect3f(m20, m21, m22)} {}

CMatrix3f::CMatrix3f(CVect3f row0, CVect3f row1, CVect3f row2) : m_row{row0, row1, row2} {}

double CMatrix3f::Get(int r, int c) const {
    const CVect3f& row = m_row[r];
    return c == 0 ? row.x : (c == 1 ? row.y : row.z);
}

double CMatrix3f::Determinant() const {
    const CVect3f& a = m_row[0];
    const CVect3f& b = m_row[1];
    const CVect3f& c = m_row[2];
    return a.x * b.y * c.z + a.y * b.z * c.x + a.z * b.x * c.y - a.x * b.z * c.y - a.z * b.y * c.x -
           a.y * b.x * c.z;
}

void CMatrix3f::Transpose() {
    const CMatrix3f old(*this);
    for (int r = 0; r < 3; ++r) m_row[r] = CVect3f(old.Get(0, r), old.Get(1, r), old.Get(2, r));
}

void CMatrix3f::SetRow2(const CVect3f& v) { m_row[2] = v; }
void CMatrix3f::SetRow1(const CVect3f& v) { m_row[1] = v; }
void CMatrix3f::SetRow0(const CVect3f& v) { m_row[0] = v; }
CVect3f& CMatrix3f::GetRow2() { return m_row[2]; }
CVect3f& CMatrix3f::GetRow1() { return m_row[1]; }
CVect3f& CMatrix3f::GetRow0() { return m_row[0]; }

bool CMatrix3f::IsEqual(const CMatrix3f& other) const {
    return m_row[0].IsEqual(other.m_row[0]) && m_row[1].IsEqual(other.m_row[1]) &&
           m_row[2].IsEqual(other.m_row[2]);
}

void CMatrix3f::SetScalar(int n) {
    const double d = n;
    m_row[0] = CVect3f(d, 0, 0);
    m_row[1] = CVect3f(0, d, 0);
    m_row[2] = CVect3f(0, 0, d);
}

CMatrix3f& CMatrix3f::Assign(const CMatrix3f& other) {
    for (int r = 0; r < 3; ++r) m_row[r] = other.m_row[r];
    return *this;
}

CMatrix3f CMatrix3f::Multiply(const CMatrix3f& other) const {
    CMatrix3f out;
    for (int r = 0; r < 3; ++r) {
        const CVect3f& row = m_row[r];
        double e[3];
        for (int c = 0; c < 3; ++c)
            e[c] = row.x * other.Get(0, c) + row.y * other.Get(1, c) + row.z * other.Get(2, c);
        out.m_row[r] = CVect3f(e[0], e[1], e[2]);
    }
    return out;
}

CVect3f CMatrix3f::Transform(const CVect3f& v) const {
    return CVect3f(m_row[0].Dot(v), m_row[1].Dot(v), m_row[2].Dot(v));
}
