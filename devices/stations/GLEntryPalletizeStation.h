#pragma once
// CGLEntryPalletizeStation: the place where incoming goods are re-stacked by hand ("入货物品的倒换场所").
// It holds one pallet (its held load, not in the child list) on which an instruction-list worker
// puts cases; when the worker reports the boxes finished, the station calls the job manager that
// takes the pallet away and hands the pallet to its next device as soon as that has room.
//
// Job requests go out on three ports of the first control-link list: "JobRequestConnect1" once per
// pallet (in the first step of an empty station, and again once the boxes of its pallet are
// finished), "JobRequestConnect3" when a pallet arrives (with "On Box"), and "JobRequestConnect2"
// or "JobRequestConnect3" at the box end, chosen by the kind of pallet.
#include "core/GLElement.h"

class CGLEntryPalletizeStation : public CGLElement {
    KX_DECLARE_SERIAL(CGLEntryPalletizeStation)
public:
    static constexpr const char* kNamePrefix = "ENTRY_PALLETIZE_STATION_";
    static constexpr int kDataVersion = 3;
    static constexpr int kPopup = 42;

    CGLEntryPalletizeStation();
    CGLEntryPalletizeStation(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLEntryPalletizeStation() override;

    // ---- Element operations ----------------------------------------------------------------------
    // Element record, version (3), the six floats, the two flags, and "CallJM" from version 3 on.
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    // The origin, and the points at the station's height half of (width + side margin) to the
    // negative z side (centre) and to the positive z side (exit), from the placement chain.
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Takes a pallet when it holds none; with "On Box" the first job manager on
    // "JobRequestConnect3" is asked with the pallet's barcode.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void Copy(CGLElement* target) override;
    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }

    // ---- The station's own operations ------------------------------------------------------------
    virtual int GetCallJM() { return m_bCallJMOnBox; }
    virtual void SetCallJM(int on) { m_bCallJMOnBox = on; }
    // The finished pallet, forgotten by the station: 1; none held or boxes still open: 0.
    virtual int TakeFinishedPallet(CGLElement** pallet);

    // What the instruction-list worker asks and reports.
    bool IsOpenForBoxes() { return m_pLoad && !m_bBoxEnd; }
    // The pallet that takes cases, and true; false (and none) when there is none or its boxes are
    // finished.
    bool GetOpenPallet(CGLElement** pallet);
    bool GetCurrentPallet(CGLElement** pallet) { return GetOpenPallet(pallet); }
    // The boxes of the held pallet are finished: the request for taking it away goes out on the
    // port its kind names. 0 when no pallet is held or its boxes were already finished.
    int FinishBoxes();
    // The worker's report of the palletizing end: the boxes are finished. Counted. Answers 1.
    int EndPalletizing();
    int GetPalletizingEndCount() const { return m_nPalletizingEnds; }
    // A pallet held whose box-end request has not gone out yet.
    bool HasUnrequestedPallet() { return IsOpenForBoxes(); }

    int GetBoxEnd() const { return m_bBoxEnd; }
    int GetPalletRequested() const { return m_bPalletRequested; }
    float GetEmptyEntrySpace() const { return m_fEmptyEntrySpace; }
    float GetSideMargin() const { return m_fSideMargin; }
    void GetSavedColor(float* r, float* g, float* b) const {
        *r = m_fSavedRed;
        *g = m_fSavedGreen;
        *b = m_fSavedBlue;
    }
    int GetCallJMFlag() { return m_bCallJMOnBox; }
    void SetCallJMFlag(int on) { m_bCallJMOnBox = on ? 1 : 0; }

private:
    void SetDefaults();
    // The first job manager or router linked under the name gets the request with the text.
    void RequestOn(const char* connection, const CString& text);
    void PointAt(float lx, float ly, float lz, float* x, float* y, float* z);

    float m_fStationValue1 = 0.1f;
    float m_fEmptyEntrySpace = 2.4f;
    float m_fSideMargin = 1.6f;
    float m_fSavedRed = 0.4f, m_fSavedGreen = 0.3f, m_fSavedBlue = 0.3f;
    int m_nDataVersion = kDataVersion;
    int m_bPalletRequested = 0;
    int m_bBoxEnd = 1;
    CString m_strStationText = "UNKNOWN";
    int m_bCallJMOnBox = 1;
    // The sheet's radio group: 0 "On Box", 1 "Box End".
    int m_nCallJMChoice = 0;
    int m_nPalletizingEnds = 0;
};
