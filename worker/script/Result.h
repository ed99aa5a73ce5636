#pragma once
// CResult: the result code that an instruction-list command throws to end itself early or to fail
// (the value 3).
class CResult {
public:
    explicit CResult(int value) : m_nValue(value) {}
    int GetValue() const { return m_nValue; }

private:
    int m_nValue;
};
