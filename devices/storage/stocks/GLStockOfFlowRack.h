#pragma once
// CGLStockOfFlowRack: a stock whose racks are flow racks, loaded from one face and emptied from the
// other. It keeps the flow settings that every flow rack built inside it copies (depth, mode,
// slope), writes them after the stock's record, and answers the cell query that tells a worker
// whether it may work at a cell now. Its sheet and parameter list also carry the stock's deletion
// settings of empty pallets; its per-type defaults live in the "StockOfFlowRack" section.
#include "devices/storage/stocks/GLStock.h"

class CGLStockOfFlowRack : public CGLStock {
    KX_DECLARE_SERIAL(CGLStockOfFlowRack)
public:
    static constexpr const char* kTypeText = "StockOfFlowRack";
    static constexpr const char* kDisplayName = "Stock Of Flow Rack";
    static constexpr const char* kNamePrefix = "PALLET_FLOW_RACK_";
    static constexpr int kFlowVersion = 4;
    static constexpr int kContextMenuPopup = 83;

    // The stock is built first (with its "Stock" defaults), then this class's values and, unless
    // Ctrl is held, the "StockOfFlowRack" defaults replace those they cover.
    CGLStockOfFlowRack();
    CGLStockOfFlowRack(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    CGLElement* CreateInstance() override { return new CGLStockOfFlowRack; }

    // ---- Element operations --------------------------------------------------------------------
    // Init sets this class's values (not the stock's again), validates and reads the section.
    // Serialize writes the stock's record, then version 4, depth, first-in-first-out, slope and
    // mode; an older record keeps what it lacks. UpdateStep is the stock's step; always 1.
    // ValidateParameters runs the stock's checks; a depth below 1 becomes 1; first-in-first-out
    // follows the mode.
    int Init() override;
    void Serialize(CArchive& ar) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void SyncDefaultParameters(int write) override;
    void ValidateParameters() override;
    void WriteDefaults(CString section, CString path) override;
    void ReadDefaults(CString section, CString path) override;

    // ---- Own operations, in their fixed order --------------------------------------------------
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

    int GetFlowVersion() const { return m_nFlowVersion; }

private:
    void InitFlowStockValues();
    void SyncFlowStockKeys(const ProfileTarget& target);

    int m_nFlowVersion = kFlowVersion;
    int m_nRackDepthCount = 6;
    int m_bFirstInFirstOut = 0;
    float m_fRackSlopeHeight = 0.0f;
    int m_nFlowRackMode = 1;
};
