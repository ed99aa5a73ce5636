#pragma once
// CSpanCapacityRule: how many loads of a given length a span of the rule's length is divided
// into, between a minimum and a maximum count. The owner of a span array creates one and shares it
// with all of the array's spans.
class CGLElement;

class CSpanCapacityRule {
public:
    // A negative length or count becomes 0; a maximum below the minimum is raised to it.
    CSpanCapacityRule(float length, int minimum, int maximum);
    virtual ~CSpanCapacityRule() = default;

    // The integer part of length / (load length + 0.1), the load length taken as 0.1 when it is not
    // greater than 0 (or there is no load), then at most the maximum and at least the minimum.
    virtual int GetCapacityFor(CGLElement* load) const;

    float GetLength() const { return m_fLength; }
    int GetMinimum() const { return m_nMinimum; }
    int GetMaximum() const { return m_nMaximum; }

private:
    float m_fLength;
    int m_nMinimum;
    int m_nMaximum;
};
