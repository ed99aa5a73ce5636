#pragma once
// 3x3 matrix of doubles held as three row vectors: element (r, c) is component c of row r.
#include "core/Vect3f.h"

class CMatrix3f {
public:
    CMatrix3f() = default;  // three zero rows
    CMatrix3f(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
              double m21, double m22);
    CMatrix3f(CVect3f row0, CVect3f row1, CVect3f row2);
    CMatrix3f(const CMatrix3f& o) = default;
    CMatrix3f& operator=(const CMatrix3f& o) = default;

    virtual double Determinant() const;
    // In place: row r becomes what column r was.
    virtual void Transpose();
    virtual void SetRow2(const CVect3f& v);
    virtual void SetRow1(const CVect3f& v);
    virtual void SetRow0(const CVect3f& v);
    // The rows themselves, not copies.
    virtual CVect3f& GetRow2();
    virtual CVect3f& GetRow1();
    virtual CVect3f& GetRow0();
    virtual ~CMatrix3f() = default;
    // Exact comparison of every element.
    virtual bool IsEqual(const CMatrix3f& other) const;
    // Every element 0, then the diagonal n (1 gives the identity).
    virtual void SetScalar(int n);
    virtual CMatrix3f& Assign(const CMatrix3f& other);
    // this * other
    virtual CMatrix3f Multiply(const CMatrix3f& other) const;
    // (row 0 . v, row 1 . v, row 2 . v)
    virtual CVect3f Transform(const CVect3f& v) const;

    const CVect3f& GetRow0() const { return m_row[0]; }
    const CVect3f& GetRow1() const { return m_row[1]; }
    const CVect3f& GetRow2() const { return m_row[2]; }
    // Element of row r, column c (r and c from 0 to 2).
    double Get(int r, int c) const;

    static CMatrix3f Identity() { return CMatrix3f(1, 0, 0, 0, 1, 0, 0, 0, 1); }

private:
    CVect3f m_row[3];
};
