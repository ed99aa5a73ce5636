#pragma once
// CGLStockProductSource: the source at one entry point of a customer's picking floor. Shipping
// controller 2 picks it by its floor, area, level and entry identifiers and hands it the order
// records of a batch; it makes their loads (cases in shipping division 1, boxes packed onto pallets
// in division 2), queues them in its load list and releases them to its next device at a fixed
// rate per hour, holding back the loads of a batch the controller has not yet come to. It draws
// itself in the colour of the batch it releases and logs "entry finished" when the load that ends
// an entry leaves.
#include "core/GLElement.h"
#include "fw/String.h"
#include "wms/TabDataFile.h"

class CElementLoadTracker;
class CPradolBox;
class CPradolDummyBox;
class CPradolPallet;
struct CPradolProduct;

class CGLStockProductSource : public CGLElement {
    KX_DECLARE_SERIAL(CGLStockProductSource)
public:
    // Version 2 adds the run state the first version leaves out: the hold count and the name of
    // the load that ends the entry.
    static constexpr int kRecordVersion = 1;
    static constexpr int kBatchColours = 7;

    CGLStockProductSource();
    ~CGLStockProductSource() override;
    CGLStockProductSource(const CGLStockProductSource&) = delete;
    CGLStockProductSource& operator=(const CGLStockProductSource&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // The base list and "Batch1Red" ... "Batch7Blue".
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    // Only the time since the last interval began goes back to 0.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;  // not offered: its message only
    void Copy(CGLElement* target) override;  // not offered: its message only
    int GetFloorId() override { return m_nFloorId; }
    void SetFloorId(int id) override { m_nFloorId = id; }
    // Releases the head load each interval (3600 / count per hour s).
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;  // GLStockProductSourceProperties.cpp
    // The count per hour (refused below 1), the division and the batch colours from the sheet.
    int ApplyProperties() override;
    // A load the document removes leaves the queue and the pending-pallet slot.
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    // ---- The source's own operations ----------------------------------------------------------
    // True when no batch is being released, or the first shipping controller 2 of the named-link
    // map has reached the batch of the head load.
    virtual BOOL CanReleaseHead();
    // The loads of one order record of the product (GLStockProductSourceLoads.cpp): −1 for an
    // unknown product or a load that cannot be made; division 1: the quantity when it is 0 or
    // less, else 0; division 2: the places still free on the pending pallet.
    virtual int GenerateForOrderLine(const CString& code, CTabDataFile::Row* row);
    virtual CPradolBox* CreateBox(CPradolProduct* product, CTabDataFile::Row* row, int count);
    virtual CPradolDummyBox* CreateDummyBox(CPradolProduct* product, CTabDataFile::Row* row, int count);
    virtual CPradolPallet* CreatePallet();
    virtual int GetAreaId() { return m_nAreaId; }
    virtual int GetLevelId() { return m_nLevelId; }
    virtual int GetEntryId() { return m_nEntryId; }
    // The pending pallet joins the queue.
    virtual void FlushPendingPallet();
    virtual int GetSourceOption() { return m_nSourceOption; }
    virtual void SetSourceOption(int option) { m_nSourceOption = option; }
    virtual CString GetCurrentBatch() { return m_strBatch; }
    virtual void SetCurrentBatch(CString batch) { m_strBatch = batch; }
    // 1 large packing boxes (a case a load), 2 medium packing boxes on pallets.
    virtual int GetShippingDivision() { return m_nShippingDivision; }
    virtual void SetShippingDivision(int division) { m_nShippingDivision = division; }
    // The load at the tail of the queue ends the entry: "entry finished" is logged when it leaves.
    virtual void MarkEntryEnd();
    // The batch colours' components, batch 1 red to batch 7 blue (batch and component from 0).
    virtual float GetBatch1Red() { return m_fBatchColor[0][0]; }
    virtual void SetBatch1Red(float v) { m_fBatchColor[0][0] = v; }
    virtual float GetBatch1Green() { return m_fBatchColor[0][1]; }
    virtual void SetBatch1Green(float v) { m_fBatchColor[0][1] = v; }
    virtual float GetBatch1Blue() { return m_fBatchColor[0][2]; }
    virtual void SetBatch1Blue(float v) { m_fBatchColor[0][2] = v; }
    virtual float GetBatch2Red() { return m_fBatchColor[1][0]; }
    virtual void SetBatch2Red(float v) { m_fBatchColor[1][0] = v; }
    virtual float GetBatch2Green() { return m_fBatchColor[1][1]; }
    virtual void SetBatch2Green(float v) { m_fBatchColor[1][1] = v; }
    virtual float GetBatch2Blue() { return m_fBatchColor[1][2]; }
    virtual void SetBatch2Blue(float v) { m_fBatchColor[1][2] = v; }
    virtual float GetBatch3Red() { return m_fBatchColor[2][0]; }
    virtual void SetBatch3Red(float v) { m_fBatchColor[2][0] = v; }
    virtual float GetBatch3Green() { return m_fBatchColor[2][1]; }
    virtual void SetBatch3Green(float v) { m_fBatchColor[2][1] = v; }
    virtual float GetBatch3Blue() { return m_fBatchColor[2][2]; }
    virtual void SetBatch3Blue(float v) { m_fBatchColor[2][2] = v; }
    virtual float GetBatch4Red() { return m_fBatchColor[3][0]; }
    virtual void SetBatch4Red(float v) { m_fBatchColor[3][0] = v; }
    virtual float GetBatch4Green() { return m_fBatchColor[3][1]; }
    virtual void SetBatch4Green(float v) { m_fBatchColor[3][1] = v; }
    virtual float GetBatch4Blue() { return m_fBatchColor[3][2]; }
    virtual void SetBatch4Blue(float v) { m_fBatchColor[3][2] = v; }
    virtual float GetBatch5Red() { return m_fBatchColor[4][0]; }
    virtual void SetBatch5Red(float v) { m_fBatchColor[4][0] = v; }
    virtual float GetBatch5Green() { return m_fBatchColor[4][1]; }
    virtual void SetBatch5Green(float v) { m_fBatchColor[4][1] = v; }
    virtual float GetBatch5Blue() { return m_fBatchColor[4][2]; }
    virtual void SetBatch5Blue(float v) { m_fBatchColor[4][2] = v; }
    virtual float GetBatch6Red() { return m_fBatchColor[5][0]; }
    virtual void SetBatch6Red(float v) { m_fBatchColor[5][0] = v; }
    virtual float GetBatch6Green() { return m_fBatchColor[5][1]; }
    virtual void SetBatch6Green(float v) { m_fBatchColor[5][1] = v; }
    virtual float GetBatch6Blue() { return m_fBatchColor[5][2]; }
    virtual void SetBatch6Blue(float v) { m_fBatchColor[5][2] = v; }
    virtual float GetBatch7Red() { return m_fBatchColor[6][0]; }
    virtual void SetBatch7Red(float v) { m_fBatchColor[6][0] = v; }
    virtual float GetBatch7Green() { return m_fBatchColor[6][1]; }
    virtual void SetBatch7Green(float v) { m_fBatchColor[6][1] = v; }
    virtual float GetBatch7Blue() { return m_fBatchColor[6][2]; }
    virtual void SetBatch7Blue(float v) { m_fBatchColor[6][2] = v; }
    float GetBatchColor(int batch, int component) const { return m_fBatchColor[batch][component]; }
    void SetBatchColor(int batch, int component, float value) { m_fBatchColor[batch][component] = value; }

    void SetAreaId(int id) { m_nAreaId = id; }
    void SetLevelId(int id) { m_nLevelId = id; }
    void SetEntryId(int id) { m_nEntryId = id; }
    int GetCountPerHour() const { return m_nCountPerHour; }
    // At least 1 (a smaller count is taken as 1); the interval follows.
    void SetCountPerHour(int count);
    float GetInterval() const { return m_fInterval; }
    int GetBoxesPerPallet() const { return m_nBoxesPerPallet; }
    void SetBoxesPerPallet(int n) { m_nBoxesPerPallet = n; }
    int GetHoldCount() const { return m_nHoldCount; }
    CString GetEntryEndLoad() const { return m_strEntryEndLoad; }
    CPradolPallet* GetPendingPallet() const { return m_pPendingPallet; }
    CString GetLoadDestination() const { return m_strLoadDestination; }
    void SetLoadDestination(const CString& text) { m_strLoadDestination = text; }
    // The colour the source is drawn in: colour 1, or the colour of the batch being released.
    void GetDrawColor(float rgb[3]);

private:
    void InitSource();
    // The loads of the order record in division 2 (pallets) and 1 (cases).
    int GeneratePalletBoxes(CPradolProduct* product, CTabDataFile::Row* row);
    int GenerateCases(CPradolProduct* product, CTabDataFile::Row* row);
    // "BOX2_", the code with its fifth character from the end made "_", "_" and the document's next
    // number (answered through number).
    CString MakeBoxName(const CString& code, int& number);
    void LogEntryFinished();

    void ExchangeHold(CArchive& ar);
    int m_nRecordVersion = kRecordVersion;
    int m_nSourceOption = 1;
    int m_nShippingDivision = 1;
    int m_nFloorId = 1;
    int m_nAreaId = 1;
    int m_nLevelId = 1;
    int m_nEntryId = 1;
    int m_nBoxesPerPallet = 12;
    int m_nReserved = 0;
    int m_nCountPerHour = 300;
    int m_nHoldCount = 0;
    float m_fElapsed = 0.0f;
    float m_fInterval = 12.0f;
    float m_fBatchColor[kBatchColours][3] = {};
    float m_fPalletLength = 0.5f, m_fPalletHeight = 0.4f, m_fPalletWidth = 0.4f;
    float m_fPalletRed = 0.4f, m_fPalletGreen = 0.8f, m_fPalletBlue = 0.3f;
    float m_fPalletForm = 3.0f;
    CString m_strBoxBarcode = "barcode001";
    CString m_strBatch = "0";
    CString m_strLoadDestination;
    CString m_strLastStore;
    CString m_strEntryEndLoad;
    CGLElement* m_pBatchController = nullptr;
    CPradolPallet* m_pPendingPallet = nullptr;
    CGLElement* m_pBox = nullptr;

    // The sheet's rows that are read back by ApplyProperties.
    float m_fSheetCountPerHour = 300.0f;
    int m_nSheetDivision = 0;
};
