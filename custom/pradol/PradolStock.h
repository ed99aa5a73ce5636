#pragma once
// CPradolStock: the customer's storage block, parallel racks divided into spans of cells and
// levels; pairs of racks face a common aisle and stand back to back at the rack-back separation.
// This is its least form: the block's parameters with their validation, and the location mapper
// that turns its locations into coordinates and plans the workers' aisle routes (its own, or the
// one of the movable stock it stands in). Its location array, stock forms, worker commands,
// drawing, sheet and record come with the stock itself.
#include <memory>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/storage/locations/RackLocationMapper.h"

class CPradolStock : public CGLElement {
    KX_DECLARE_SERIAL(CPradolStock)
public:
    CPradolStock();
    // A stock placed and named; with a parent it stands inside it (a unit of a movable stock).
    CPradolStock(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CPradolStock() override;
    CPradolStock(const CPradolStock&) = delete;
    CPradolStock& operator=(const CPradolStock&) = delete;

    int Init() override;
    bool IsSteppable() override { return false; }

    // ---- The stock's own operations -----------------------------------------------------------
    // Without a parent: a new mapper of its own, bound to the document and the stock's frame and
    // given the current dimensions and walls. Inside a movable stock: that stock's mapper. With a
    // parent of another kind nothing changes.
    virtual void UpdateLocationMapper();
    // Repairs the parameters: negative sizes back to their defaults, counts at least 1, bay count =
    // span count x span cell count, first level height = cell height x 0.25, at most one wall.
    virtual int Validate();
    virtual CRackLocationMapper* GetLocationMapper() { return m_pLocationMapper; }
    // The worker's aisle points, through the location mapper (nothing without one).
    virtual void GetNextWaypoint(float x, float z, int bank, int bay, float* outX, float* outZ, int back);
    virtual void BuildRoute(float x, float z, int bank, int bay, CRackLocationMapper::RouteList& route, float limit,
                            int back);
    virtual void GetRackEndWaypoint(float targetX, float targetZ, float* x, float* z);
    // A worker's pallet requests: a pallet holding count items of the product code handed out to
    // the worker, and a pallet the worker puts back into the stock (non-zero when taken). The
    // stock's location array comes with the stock itself: until then it holds no pallet and takes
    // none.
    virtual CGLElement* TakePalletForWorker(CGLElement* worker, CString code, int count);
    virtual int StorePallet(CGLElement* pallet);
    // A customer pallet put onto the stock becomes one of its loads (placed at the stock's
    // origin until the location array places it); any other load is refused.
    BOOL AcceptLoad(CGLElement* load) override;
    // A worker's ask: the instructions the worker runs next are appended to the list (the list owns
    // them). Until the stock holds pallets it serves no ask: the worker waits the stock's wait time
    // ("WAIT" with the ask's "Comment") and asks again (a copy of the ask with "Retry" 1).
    virtual void BuildWorkCommands(CMessage* request, CGLElement* worker, CObList& list);
    // ---- Storage operations the controllers call ---------------------------------------------
    // Until the stock's location array exists they find nothing, load nothing and refuse.
    // The stock form: 0 rack, 1 and 3 floor storage (a floor stock for the floor controller).
    virtual int GetStockForm() { return m_nStockForm; }
    virtual void SetStockForm(int form) { m_nStockForm = form; }
    // The location and stock files of the stock (1 when read).
    virtual int LoadLocationFile(CString path) { return 0; }
    virtual int LoadStockFile(CString path) { return 0; }
    // The consolidated forms of a cage cart or supply rack: its location and stock files, then its
    // stock built from them (1 on success).
    virtual int ReadConsolidatedLocations(CString path) { return 0; }
    virtual int ReadConsolidatedStock(CString path) { return 0; }
    virtual int BuildConsolidatedStock() { return 0; }
    // A location with room for a pallet of the product (1 when found).
    virtual int FindFreeLocation(CString code, int& bank, int& bay, int& level) { return 0; }
    // The first empty location for the product (1 when found).
    virtual int FindEmptyLocation(CString code, int& bank, int& bay, int& level, int flag) { return 0; }
    // The pallet a cage cart refills from, with the product's supplement point and amount.
    virtual CGLElement* FindSupplementPallet(CString code, int& supplementPoint, int& supplementNum) {
        return nullptr;
    }
    // Removes one emptied pallet of the product (1 when one went).
    virtual int RemoveEmptyPallet(CString code) { return 0; }
    // The fullest pallet of the product (mode 0).
    virtual CGLElement* FindProductPallet(int mode, CString code) { return nullptr; }
    // A pallet of the product held by the stock (mode 0: any).
    virtual CGLElement* FindPallet(CString code, int mode) { return nullptr; }

    float GetWaitSeconds() const { return m_fWaitSeconds; }
    void SetWaitSeconds(float seconds) { m_fWaitSeconds = seconds; }

private:
    float m_fWaitSeconds = 5.0f;
    int m_nStockForm = 0;

public:

    // ---- Parameters ----------------------------------------------------------------------------
    virtual void SetCellLength(float v) { m_fCellLength = v; }
    virtual void SetCellHeight(float v) { m_fCellHeight = v; }
    virtual void SetCellWidth(float v) { m_fCellWidth = v; }
    virtual void SetRackSeparation(float v) { m_fRackSeparation = v; }
    virtual void SetBarDiameter(float v) { m_fBarDiameter = v; }
    virtual void SetFirstLevelHeight(float v) { m_fFirstLevelHeight = v; }
    virtual void SetStockCount(float v) { m_fRackCount = v; }
    virtual void SetRackBackSeparation(float v) { m_fRackBackSeparation = v; }
    virtual void SetSpanCount(int v) { m_nSpanCount = v; }
    virtual void SetSpanCellCount(int v) { m_nSpanCellCount = v; }
    virtual void SetLevelCount(int v) { m_nLevelCount = v; }
    virtual void SetBayCount(int v) { m_nBayCount = v; }
    virtual void SetWall1(int v) { m_bWall1 = v; }
    virtual void SetWall2(int v) { m_bWall2 = v; }
    virtual float GetCellLength() { return m_fCellLength; }
    virtual float GetCellHeight() { return m_fCellHeight; }
    virtual float GetCellWidth() { return m_fCellWidth; }
    virtual float GetRackSeparation() { return m_fRackSeparation; }
    virtual float GetBarDiameter() { return m_fBarDiameter; }
    virtual float GetFirstLevelHeight() { return m_fFirstLevelHeight; }
    // The number of racks (banks); used as a whole number.
    virtual float GetStockCount() { return m_fRackCount; }
    virtual float GetRackBackSeparation() { return m_fRackBackSeparation; }
    virtual int GetSpanCount() { return m_nSpanCount; }
    virtual int GetSpanCellCount() { return m_nSpanCellCount; }
    virtual int GetLevelCount() { return m_nLevelCount; }
    virtual int GetBayCount() { return m_nBayCount; }
    virtual int HasWall1() { return m_bWall1; }
    virtual int HasWall2() { return m_bWall2; }
    // 0 normal (from inside), 1 reverse (from outside), 2 both; any other value is stored as 0.
    virtual void SetLoadingPosition(int v) { m_nLoadingPosition = (v == 1 || v == 2) ? v : 0; }
    virtual int GetLoadingPosition() { return m_nLoadingPosition; }

    CLocalMatrixCalculator& GetLocalFrame() { return m_localMatrix; }

protected:
    // The stock's frame from its placement chain, what its drawing captures.
    void RefreshLocalFrame();
    // Installs a mapper the stock owns.
    void SetOwnMapper(std::unique_ptr<CRackLocationMapper> mapper);

    CLocalMatrixCalculator m_localMatrix;
    CRackLocationMapper* m_pLocationMapper = nullptr;  // the own one, or a parent movable stock's

    float m_fCellLength = 1.1f;
    float m_fCellHeight = 1.1f;
    float m_fCellWidth = 1.1f;
    float m_fRackSeparation = 2.5f;
    float m_fBarDiameter = 0.05f;
    float m_fFirstLevelHeight = 1.1f * 0.25f;
    float m_fRackCount = 2.0f;
    float m_fRackBackSeparation = 0.0f;
    int m_nSpanCount = 3;
    int m_nSpanCellCount = 4;
    int m_nLevelCount = 3;
    int m_nBayCount = 12;
    int m_bWall1 = 0, m_bWall2 = 0;
    int m_nLoadingPosition = 0;

private:
    std::unique_ptr<CRackLocationMapper> m_pOwnMapper;
};
