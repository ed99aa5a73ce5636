#pragma once
// CGLStockOfFlowRack: a stock whose racks are flow racks, loaded from one face and emptied from the
// other. It keeps the flow settings that every flow rack built inside it copies (depth, mode,
// slope), writes them after the stock's record, and answers the cell query that tells a worker
// whether it may work at a cell now. Its sheet, lists and defaults section come with the stock.
#include "devices/storage/GLStock.h"

class CGLStockOfFlowRack : public CGLStock {
    KX_DECLARE_SERIAL(CGLStockOfFlowRack)
public:
    static constexpr int kFlowVersion = 4;

    CGLStockOfFlowRack() = default;
    CGLStockOfFlowRack(float x, float y, float z, CString name, int number, CKorvexDoc* document)
        : CGLStock(x, y, z, name, number, document) {}
    CGLElement* CreateInstance() override { return new CGLStockOfFlowRack; }
    // The stock's record, then version 4, depth, first-in-first-out, slope and mode; an older
    // record keeps what it lacks.
    void Serialize(CArchive& ar) override;
    // The stock's checks; a depth below 1 becomes 1; first-in-first-out follows the mode.
    void ValidateParameters() override;

    virtual int IsFirstInFirstOut() { return m_bFirstInFirstOut; }
    // Whether the cell of the location text may be worked now (flag: the worker's side, non-zero
    // to take): the flow rack's lane readiness; 0 for an unreadable location or one outside the
    // stock's flow racks.
    virtual int QueryFlowRackCell(int flag, CString location);
    virtual float GetRackSlopeHeight() { return m_fRackSlopeHeight; }
    virtual void SetRackSlopeHeight(float height) { m_fRackSlopeHeight = height; }
    virtual int GetFlowRackMode() { return m_nFlowRackMode; }
    virtual void SetFlowRackMode(int mode) { m_nFlowRackMode = mode; }
    virtual int GetRackDepthCount() { return m_nRackDepthCount; }
    virtual void SetRackDepthCount(int count) { m_nRackDepthCount = count; }

private:
    int m_nFlowVersion = kFlowVersion;
    int m_nRackDepthCount = 6;
    int m_bFirstInFirstOut = 0;
    float m_fRackSlopeHeight = 0.0f;
    int m_nFlowRackMode = 1;
};
