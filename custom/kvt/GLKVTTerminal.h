#pragma once
// CGLKVTTerminal: the terminal of the KVT sorting line. This is its least form: a runtime class
// with the full-load count, area and volume the property bar edits. Its work, drawing, sheet and
// record come with the terminal itself.
#include "core/GLElement.h"

class CGLKVTTerminal : public CGLElement {
    KX_DECLARE_SERIAL(CGLKVTTerminal)
public:
    CGLKVTTerminal() = default;

    bool IsSteppable() override { return false; }

    int GetLimit() override { return m_nFullCount; }
    void SetLimit(int limit) override { m_nFullCount = limit; }
    float GetFullArea() const { return m_fFullArea; }
    float GetFullVolume() const { return m_fFullVolume; }
    virtual void SetFullArea(float area) { m_fFullArea = area; }
    virtual void SetFullVolume(float volume) { m_fFullVolume = volume; }

private:
    int m_nFullCount = 0;
    float m_fFullArea = 0;
    float m_fFullVolume = 0;
};
