#pragma once
// CGLCrane: the stacker crane that serves a bank of racks. This is its least form: a runtime class
// with the bank, bay and level counts of the racks it serves, the rack cell length, the crane's
// base height and the level table its location sort reads. Its motion, drawing, sheet and record
// come with the crane itself.
#include "core/GLElement.h"
#include "fw/Array.h"

class CGLCrane : public CGLElement {
    KX_DECLARE_SERIAL(CGLCrane)
public:
    CGLCrane() { RebuildLevelTable(); }

    bool IsSteppable() override { return false; }

    int GetBankCount() const { return m_nBankCount; }
    int GetBayCount() const { return m_nBayCount; }
    int GetLevelCount() const { return m_nLevelCount; }
    virtual void SetBankCount(int count) { m_nBankCount = count; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual void SetLevelCount(int count) { m_nLevelCount = count; }
    // Rebuilds the racks the crane serves from its counts (the least form rebuilds its level table
    // and counts the requests).
    virtual void UpdateRackLayout() {
        RebuildLevelTable();
        ++m_nLayoutUpdates;
    }
    int GetLayoutUpdateCount() const { return m_nLayoutUpdates; }

    // Rack geometry, metres.
    virtual float GetRackCellLength() { return m_fRackCellLength; }
    virtual void SetRackCellLength(float v) { m_fRackCellLength = v; }
    virtual float GetRackCellHeight() { return m_fRackCellHeight; }
    virtual void SetRackCellHeight(float v) { m_fRackCellHeight = v; }
    virtual float GetRack1stLevelHeight() { return m_fRack1stLevelHeight; }
    virtual void SetRack1stLevelHeight(float v) { m_fRack1stLevelHeight = v; }
    virtual float GetBeamHeight() { return m_fBeamHeight; }
    virtual void SetBeamHeight(float v) { m_fBeamHeight = v; }
    // The height of the crane's base: carriage heights are measured above it.
    virtual float GetCraneBaseHeight() { return m_fCraneBaseHeight; }
    virtual void SetCraneBaseHeight(float v) { m_fCraneBaseHeight = v; }
    virtual float GetCraneHeight() { return m_fCraneHeight; }
    virtual void SetCraneHeight(float v) { m_fCraneHeight = v; }

    // The base height of a level: below level 1 the first entry of the level table, above the
    // table its last entry (the top of the rack); 0 while the table is empty.
    virtual float GetLevelBase(int level);
    // The uniform level table: entry 0 at the first level's height, each further entry a cell
    // height and a beam above the one before, LevelCount + 1 entries; the crane's height and the
    // element's height become the top of the rack.
    void RebuildLevelTable();
    const CFloatArray& GetLevelTable() const { return m_LevelTable; }

private:
    int m_nBankCount = 2;
    int m_nBayCount = 1;
    int m_nLevelCount = 1;
    int m_nLayoutUpdates = 0;
    float m_fRackCellLength = 1.1f;
    float m_fRackCellHeight = 1.1f;
    float m_fRack1stLevelHeight = 0.275f;
    float m_fBeamHeight = 0.1f;
    float m_fCraneBaseHeight = 0.13f;
    float m_fCraneHeight = 5.0f;
    CFloatArray m_LevelTable;
};
