#pragma once
// CGLOriconSource: the folding-container source. It makes folding containers (or picking carts,
// form 5) one at a time and pushes them to its next device once the interval has run and the
// next device has more room than the source is long. With batch operation on it works through a
// batch list of container identities (barcode, branch code, sort code, three texts per container)
// read from the batch files a batch operator hands it; a cycling picking pattern makes the batch
// start again when it runs out. Every container the next device accepts is announced to the job
// manager linked under "JobRequestConnect1". It is drawn as a stack of four slabs.
//
// It keeps the pallet-of-loose-goods source's interval, order lines, pallet IDs and defaults
// machinery; the base's pending load and load settings stay in the object and the record but the
// generation step here keeps its own pending container.
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "fw/List.h"
#include "logic/picking/PickingColumnMap.h"

class CPickingPatternInfo;

class CGLOriconSource : public CGLPalletOfBaraSource {
    KX_DECLARE_SERIAL(CGLOriconSource)
public:
    static constexpr int kOriconSourceVersion = 13;
    static constexpr const char* kOriconPrefix = "ORICON_";
    static constexpr const char* kPickingCartPrefix = "PICKING_CART_";
    static constexpr const char* kIniSection = "OriconSource";
    // The forms (m_nForm): forms 0 to 4 are folding-container forms, 5 a picking cart.
    enum : int { FORM_COLUMN = 3, FORM_PICKING_CART = 5 };

    CGLOriconSource();
    ~CGLOriconSource() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    // A new load, shown as the source's containers are, entered in the document on its floor.
    CGLElement* CreateCartLoad() override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    // The batch operator's notice that a batch file is under way: the current file ends and the
    // first waiting one is taken; any other text changes nothing.
    int OnMessageHook(CString batchPath) override;

    // Property sheet, parameter lists and defaults (GLOriconSourceProperties.cpp).
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;  // section "OriconSource"
    void WriteIniDefaults(CString section, CString iniPath) override;
    void ReadIniDefaults(CString section, CString iniPath) override;

    // Makes a folding container of the source's form (a picking cart for form 5) with the source's
    // settings and the next pallet ID; not yet in the document.
    CGLElement* CreateLoad() override;
    // Captures the modelview and keeps the world points of the position, the local origin, and of
    // the exit and centre, the local (L, H, 0) (both above the base slab).
    void UpdateConnectionPoints(DrawingView* view) override;

    // ---- The source's own operations, in this order --------------------------------------------
    virtual int GetBatchOperation() { return m_bBatchOperation; }
    virtual void SetBatchOperation(int on) { WakeUp(); m_bBatchOperation = on; }
    virtual int GetDoubleSide() { return m_bDoubleSide; }
    virtual void SetDoubleSide(int on) { m_bDoubleSide = on; }
    // Half extents (0, H/2, 0).
    virtual void UpdateHalfExtents();

    // Appends the batch file's container identities to the batch list and makes its title the
    // batch id. Mode 0: a batch for every source (a two-character area of the source picks the
    // lines of that area); mode 1: a batch for this source's area, whose missing file is reported.
    // A file name that is not a batch file name is ignored.
    void LoadBatchFile(CString path, int mode);
    // Moves the used batch entries, in order, back to the end of the batch list.
    void RepeatBatch();

    // ---- Settings and state ---------------------------------------------------------------------
    CStringList& GetBatchEntries() { return m_listBatchEntries; }
    CStringList& GetUsedBatchEntries() { return m_listUsedBatchEntries; }
    CStringList& GetBatchFiles() { return m_listBatchFiles; }
    CString GetCurrentBatchFile() const { return m_strCurrentBatchFile; }
    void SetCurrentBatchFile(CString path) { m_strCurrentBatchFile = path; }
    CPickingPatternInfo* GetPickingPattern() const { return m_pPickingPattern; }
    // Takes ownership of the pattern (null clears it).
    void SetPickingPattern(CPickingPatternInfo* pattern);
    const int* GetPickingColumns() const { return m_anPickingColumns; }
    CGLElement* GetPendingOricon() const { return m_pPendingOricon; }
    int GetHoldTimeWhileRefused() const { return m_bHoldTimeWhileRefused; }
    void SetHoldTimeWhileRefused(int on) { WakeUp(); m_bHoldTimeWhileRefused = on; }
    int GetOriconShowMarkInBlue() const { return m_bOriconShowMarkInBlue; }
    void SetOriconShowMarkInBlue(int on) { m_bOriconShowMarkInBlue = on; }
    int GetOriconShowPendingInRed() const { return m_bOriconShowPendingInRed; }
    void SetOriconShowPendingInRed(int on) { m_bOriconShowPendingInRed = on; }
    int GetColumnDivision() const { return m_nColumnDivision; }
    void SetColumnDivision(int division) { m_nColumnDivision = division; }
    float GetOriconAlpha() const { return m_fOriconAlpha; }
    void SetOriconAlpha(float alpha) { m_fOriconAlpha = alpha; }

protected:
    void DeletePendingOricon();
    // The display marks every new container takes.
    void ApplyDisplayMarks(CGLElement* load);
    // Gives the accepted container the next three batch texts, cycling them with a repeating
    // picking pattern; fewer than three texts leave the container as it is.
    void TakeBatchEntries(CGLElement* load);
    // The section's keys in their order, read or written.
    void SyncOriconDefaultKeys(const ProfileTarget& target);
    void ComputeOriconConnectionPoints();

    float m_fOriconAlpha = 1.0f;
    CLocalMatrixCalculator m_localMatrix2;
    CStringList m_listUsedBatchEntries{10};
    int m_anPickingColumns[kPickingColumnCount] = {};
    CPickingPatternInfo* m_pPickingPattern = nullptr;
    CString m_strCurrentBatchFile;
    CStringList m_listBatchFiles{10};
    CGLElement* m_pPendingOricon = nullptr;
    int m_bOriconShowMarkInBlue = 0;
    int m_bOriconShowPendingInRed = 0;
    int m_bHoldTimeWhileRefused = 0;
    int m_nOriconSourceVersion = kOriconSourceVersion;
    CStringList m_listBatchEntries{10};
    int m_bBatchOperation = 0;
    int m_bDoubleSide = 0;
    int m_nColumnDivision = 24;
    float m_fOriconPosition[3] = {}, m_fOriconExit[3] = {};
};
