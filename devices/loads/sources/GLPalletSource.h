#pragma once
// CGLPalletSource: makes pallets during a run and pushes each one to its next device. The next
// pallet is due by a fixed or random interval, the lines of a generation file or the time bands of
// a distribution file, inside an optional time window and up to an optional count. A linked batch
// operator drives generation by batch files; a pallet ID manager hands out the pallets' barcodes.
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/CraneShippingMenu.h"
#include "devices/loads/sources/LoadGenerationFiles.h"
#include "fw/List.h"
#include "logic/batch/BatchFileReader.h"

class CGLPallet;
class CParameterSheetBuilder;
class CPickingPatternInfo;
struct ProfileTarget;

class CGLPalletSource : public CGLElement {
    KX_DECLARE_SERIAL(CGLPalletSource)
public:
    static constexpr int kCurrentVersion = 24;
    // Earlier saves of this program wrote a source that held order lines of an order scheduler as
    // this version: version 24's fields, then the lines. Read only; the lines now go beyond the record.
    static constexpr int kOrderLinesVersion = 25;

    CGLPalletSource();
    ~CGLPalletSource() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // A plain interval source sleeps between its pallets: the sub-steps in between only add to
    // the accumulated time, replayed on waking.
    void CatchUpIdleSteps(float dt, long long passes) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    float GetVolume() override { return m_fVolume; }
    void SetVolume(float volume) override { m_fVolume = volume; }
    float GetChildLength() override { return m_fPalletLength; }
    float GetChildWidth() override { return m_fPalletWidth; }
    float GetChildHeight() override { return m_fPalletHeight; }
    void SetLength(float v) override { m_fPalletLength = v; CGLElement::SetLength(v); }
    void SetHeight(float v) override { m_fPalletHeight = v; CGLElement::SetHeight(v); }
    void SetWidth(float v) override { m_fPalletWidth = v; CGLElement::SetWidth(v); }
    void SetColor1Red(float v) override { m_fPalletColor[0] = v; CGLElement::SetColor1Red(v); }
    void SetColor1Green(float v) override { m_fPalletColor[1] = v; CGLElement::SetColor1Green(v); }
    void SetColor1Blue(float v) override { m_fPalletColor[2] = v; CGLElement::SetColor1Blue(v); }
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    CString GetLocationName() override { return m_strJobArea; }
    void AddControlLink2(CString name, CGLElement* element) override;
    CGLElement* CreateCartLoad() override;
    BOOL GetArrowState() override { return 0; }

    // ---- Settings ------------------------------------------------------------------------------
    float GetInterval() const { return m_fPartInterval; }
    void SetInterval(float seconds) { WakeUp(); m_fPartInterval = seconds; }
    int GetCurrentGenerationCount() const { return m_nGeneratedCount; }
    void SetCurrentGenerationCount(int count) { WakeUp(); m_nGeneratedCount = count; }
    int GetLoadCount() const { return m_nLoadCount; }
    void SetLoadCount(int count) { WakeUp(); m_nLoadCount = count; }
    void SetGenerationStartTimeFlag(int on) { WakeUp(); m_bStartTime = on; }
    void SetGenerationStartTime(float t) { WakeUp(); m_fStartTime = t; }
    void SetGenerationEndTimeFlag(int on) { WakeUp(); m_bEndTime = on; }
    void SetGenerationEndTime(float t) { WakeUp(); m_fEndTime = t; }
    void SetGenerationLimitCountFlag(int on) { WakeUp(); m_bLimitCount = on; }
    void SetGenerationLimitCount(int count) { WakeUp(); m_nLimitCount = count; }
    int GetDistributionFile() const { return m_bUseDistributionFile; }
    void SetDistributionFile(int on) { WakeUp(); m_bUseDistributionFile = on; }
    CString GetDistributionFileName() const { return m_files.PathInForce(m_files.m_strDistributionFile); }
    void SetDistributionFileName(CString path) { WakeUp(); m_files.PathToSet(m_files.m_strDistributionFile) = path; }
    int GetGenerationFile() const { return m_bUseGenerationFile; }
    void SetGenerationFile(int on) { WakeUp(); m_bUseGenerationFile = on; }
    CString GetGenerationFileName() const { return m_files.PathInForce(m_files.m_strGenerationFile); }
    void SetGenerationFileName(CString path) { WakeUp(); m_files.PathToSet(m_files.m_strGenerationFile) = path; }
    CString GetBarcodeFileName() const { return m_files.PathInForce(m_files.m_strBarcodeFile); }
    void SetBarcodeFileName(CString path) { WakeUp(); m_files.PathToSet(m_files.m_strBarcodeFile) = path; }
    void SetGenerationFormat(int column, int on) { WakeUp(); m_files.m_bGenColumn[column] = on; }
    int GetAddBoxInterval() const { return m_nAddFailureTimeMode; }
    void SetAddBoxInterval(int mode) { WakeUp(); m_nAddFailureTimeMode = mode; }
    float GetElapsed() { WakeUp(); return m_fElapsed; }
    void SetJobArea(CString area) { WakeUp(); m_strJobArea = area; }

    // ---- Batches -------------------------------------------------------------------------------
    void SetBatchMode(int mode) { WakeUp(); m_nBatchMode = mode; }
    CStringList& GetIDQueue() { return m_IDQueue; }
    const CBatchFileReader& GetBatchFile() const { return m_BatchFile; }
    // Takes ownership of the pattern (null clears it).
    void SetPickingPattern(CPickingPatternInfo* pattern);
    int IsBatchOperatorLinked() const { return m_bBatchOperatorLinked; }
    // Moves every used ID, in order, to the end of the ID queue.
    void RecycleUsedIDs();

    CGLPallet* GetPendingLoad() const { return m_pPendingLoad; }
    // The generation record in hand (the next generation line, until a pallet takes it).
    const CLoadGenerationFiles& GetGenerationFiles() const { return m_files.InForce(); }

    // ---- Orders and batch files handed over by an order scheduler and a batch operator --------
    // Appends the order lines of the order file's sections meant for this source (sub device
    // named like the source, order kind "01"); answers 1.
    int ReadDataFile(CString orderPath) override;
    // Starts the batch of the batch file (or queues it while one is under way); 1 when started.
    int ParseCommandCode(CString code, CString batchPath, CString text3, CString text4) override;
    // The batch operator reports a batch finished: the next queued batch starts.
    int OnMessageHook(CString batchPath) override;
    void RemoveControlLink2(CGLElement* element) override;
    // The first batch operator linked under "ControlConnect2", or null.
    CGLElement* FindBatchOperator();
    CObList& GetOrderRecords() { return m_OrderRecords; }
    CString GetCurrentBatch() const { return m_strCurrentBatch; }
    const CStringList& GetQueuedBatches() const { return m_QueuedBatches; }

protected:
    // Whole run seconds since the start of the run.
    int RunSeconds() const;
    CGLPallet* MakePallet(bool withIdAndAlpha);
    void ApplyGenerationRecord(CGLPallet* pallet);
    void LoadPalletWithBoxes(CGLPallet* pallet, int count, const CString& barcode);
    void LoadPalletWithSizedBoxes(CGLPallet* pallet, int count, const CString& barcode, float length, float height,
                                  float width, float red, float green, float blue);
    // Puts count new boxes of this size and barcode on the pallet, in the colour when one is given.
    void PutBoxesOnPallet(CGLPallet* pallet, int count, const CString& barcode, float length, float height, float width,
                          const float* color);
    void DrawRandomInterval();
    // After a step that made no pallet due: with no gate, batch or order in play, sleeps until the
    // sub-step in which the accumulated time passes the interval.
    void SleepUntilDue(float dt, CGLElement* source, bool orderLinked);
    // The gates before the accumulated time counts: the count limit and the time window (unless a
    // file times the loads), the generation record in hand and its time, the distribution band in
    // force. A batch run counts generation times from the batch's start and ends the batch when
    // the generation file is exhausted.
    bool PassesGenerationGates(bool batchRun);
    // Takes one interval (or one band interval) off the accumulated time once it has passed it.
    void WorkOffInterval();
    void UpdateConnectionPoints();
    void UpdateHalfSizes();
    void DeleteOrderRecords();

    // What a step reads and a new pallet takes, side by side: a source wakes for one pallet at a
    // time, its lines cold after its sleep.
    int m_bBatchOperatorLinked = 0;
    int m_nBatchMode = 0;
    int m_bLimitCount = 0;
    int m_nGeneratedCount = 0;
    int m_nLimitCount = 0;
    int m_bStartTime = 0;
    int m_bEndTime = 0;
    float m_fEndTime = 0;
    int m_bUseDistributionFile = 0;
    int m_bUseGenerationFile = 0;
    float m_fElapsed = 0;
    float m_fPartInterval = 1.0f;
    CGLPallet* m_pPendingLoad = nullptr;
    int m_nAddFailureTimeMode = 0;
    int m_nLoadCount = 0;
    int m_bRandomInterval = 0;
    // Where m_fElapsed stands after the sub-steps the source sleeps for (not saved).
    CKeptStepSum m_sleepSum;
    int m_nMaxLoadCount = 0;
    int m_bLimit = 0;
    float m_fPalletHeight = 1.0f, m_fPalletLength = 1.0f, m_fPalletWidth = 1.0f;
    float m_fPalletColor[3] = {0.4f, 0.8f, 0.3f};
    float m_fPalletColor2[3] = {0.8f, 0.8f, 0.8f};
    float m_fGapX = 0.02f, m_fGapY = 0.0f, m_fGapZ = 0.02f;
    float m_fVolume = 1.0f;
    float m_fLoadAlpha = 1.0f;

    CObList m_OrderRecords{10};
    int m_nSpare1 = 4;
    float m_fSpare2 = 0.07f;
    CLocalMatrixCalculator m_localMatrix;
    CStringList m_UsedIDs{10};
    int m_nColumnMap[28] = {};
    CPickingPatternInfo* m_pPickingPattern = nullptr;
    CString m_strBatchProcessID;
    int m_nSpare5 = 0, m_nSpare6 = 0;
    CBatchFileReader m_BatchFile;
    CStringList m_IDQueue{10};
    CString m_strJobArea;
    CString m_strWorkType;
    float m_fBatchStartTime = 0;
    int m_nSourceVersion = kCurrentVersion;
    int m_nSpare3 = 60;
    float m_fRandomMaxInterval = 2.0f, m_fRandomMinInterval = 0.5f;
    float m_fStartTime = 0;
    float m_fSpare4 = 0;
    int m_bUseBarcodeFile = 0;
    float m_fLoadBoxLength = 0.3f, m_fLoadBoxWidth = 0.3f, m_fLoadBoxHeight = 0.2f;
    // Reader state: file names and columns, the current band and generation record, open files.
    CLoadGenerationFiles m_files;
    CString m_strCurrentBatch;
    CStringList m_QueuedBatches{10};
    float m_position[3] = {}, m_exitPosition[3] = {};

    // ---- Property sheet, parameter rows, settings-file defaults and context menu ---------------
public:
    static constexpr const char* kIniSection = "PalletSource";

    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;  // section "PalletSource"
    int HasDefaultParameters() override { return 1; }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    ElementContextMenu BuildContextMenu();

    int GetLimit() const { return m_bLimit; }
    void SetLimit(int on) { WakeUp(); m_bLimit = on; }
    int GetRandomGeneration() const { return m_bRandomInterval; }
    void SetRandomGeneration(int on) { WakeUp(); m_bRandomInterval = on; }
    float GetLoadBoxLength() const { return m_fLoadBoxLength; }
    void SetLoadBoxLength(float v) { WakeUp(); m_fLoadBoxLength = v; }
    float GetLoadBoxHeight() const { return m_fLoadBoxHeight; }
    void SetLoadBoxHeight(float v) { WakeUp(); m_fLoadBoxHeight = v; }
    float GetLoadBoxWidth() const { return m_fLoadBoxWidth; }
    void SetLoadBoxWidth(float v) { WakeUp(); m_fLoadBoxWidth = v; }
    int GetMaxLoadCount() const { return m_nMaxLoadCount; }
    void SetMaxLoadCount(int count) { WakeUp(); m_nMaxLoadCount = count; }
    float GetRandomGenerationMinTime() const { return m_fRandomMinInterval; }
    void SetRandomGenerationMinTime(float t) { WakeUp(); m_fRandomMinInterval = t; }
    float GetRandomGenerationMaxTime() const { return m_fRandomMaxInterval; }
    void SetRandomGenerationMaxTime(float t) { WakeUp(); m_fRandomMaxInterval = t; }
    int GetGenerationStartTimeFlag() const { return m_bStartTime; }
    float GetGenerationStartTime() const { return m_fStartTime; }
    int GetGenerationEndTimeFlag() const { return m_bEndTime; }
    float GetGenerationEndTime() const { return m_fEndTime; }
    int GetGenerationLimitCountFlag() const { return m_bLimitCount; }
    int GetGenerationLimitCount() const { return m_nLimitCount; }
    int GetBarcodeFile() const { return m_bUseBarcodeFile; }
    void SetBarcodeFile(int on) { WakeUp(); m_bUseBarcodeFile = on; }
    int GetGenerationFormatBarcode() const { return m_files.m_bGenColumn[CLoadGenerationFiles::COL_BARCODE]; }
    void SetGenerationFormatBarcode(int on) { SetGenerationFormat(CLoadGenerationFiles::COL_BARCODE, on); }
    int GetGenerationFormatGenerationTime() const { return m_files.m_bGenColumn[CLoadGenerationFiles::COL_TIME]; }
    void SetGenerationFormatGenerationTime(int on) { SetGenerationFormat(CLoadGenerationFiles::COL_TIME, on); }
    int GetGenerationFormatDestination() const { return m_files.m_bGenColumn[CLoadGenerationFiles::COL_DESTINATION]; }
    void SetGenerationFormatDestination(int on) { SetGenerationFormat(CLoadGenerationFiles::COL_DESTINATION, on); }
    int GetGenerationFormatLoadCount() const { return m_files.m_bGenColumn[CLoadGenerationFiles::COL_LOAD_COUNT]; }
    void SetGenerationFormatLoadCount(int on) { SetGenerationFormat(CLoadGenerationFiles::COL_LOAD_COUNT, on); }
    int GetGenerationFormatLoadBarCode() const { return m_files.m_bGenColumn[CLoadGenerationFiles::COL_LOAD_BARCODE]; }
    void SetGenerationFormatLoadBarCode(int on) { SetGenerationFormat(CLoadGenerationFiles::COL_LOAD_BARCODE, on); }
    int GetBarcodeFormatRGB() const { return m_files.m_bBarcodeRGB; }
    void SetBarcodeFormatRGB(int on) { WakeUp(); m_files.m_bBarcodeRGB = on; }
    CString GetWorkType() const { return m_strWorkType; }
    void SetWorkType(CString type) { WakeUp(); m_strWorkType = type; }
    float GetXGap() const { return m_fGapX; }
    void SetXGap(float v) { WakeUp(); m_fGapX = v; }
    float GetYGap() const { return m_fGapY; }
    void SetYGap(float v) { WakeUp(); m_fGapY = v; }
    float GetZGap() const { return m_fGapZ; }
    void SetZGap(float v) { WakeUp(); m_fGapZ = v; }
    // The pallet's own size alone (the source keeps its drawn size).
    float GetPalletLength() const { return m_fPalletLength; }
    void SetPalletLength(float v) { WakeUp(); m_fPalletLength = v; }
    float GetPalletHeight() const { return m_fPalletHeight; }
    void SetPalletHeight(float v) { WakeUp(); m_fPalletHeight = v; }
    float GetPalletWidth() const { return m_fPalletWidth; }
    void SetPalletWidth(float v) { WakeUp(); m_fPalletWidth = v; }
    const float* GetPalletColor() const { return m_fPalletColor; }
    const float* GetPalletColor2() const { return m_fPalletColor2; }
    float GetLoadAlpha() const { return m_fLoadAlpha; }

    float StringToFloat(CString text);
    CString FloatToString(float value);
    void WriteIniDefaults(CString section, CString iniPath);
    void ReadIniDefaults(CString section, CString iniPath);

protected:
    // Closes a data file that is open while its switch is off, or whose name now leads to another
    // file than the one open; the name it was opened under is the one the sheet started with.
    void CloseChangedDataFiles(const CString& openedGenerationFile, const CString& openedDistributionFile);
    // The sheet rows of the pallet's and the load box's size (dimensions 1 to 6) and the pallet
    // colour row.
    void AddPalletSizeRows(CParameterSheetBuilder& b);
    // Gives the three data-file rows their Ref captions and line formats, notes the file names the
    // sheet starts with and shows the sheet modeless.
    void ShowDataFileRows();
    // Reads the line formats chosen back and closes a data file whose name or switch changed.
    void ApplyDataFileRows();
    // The section's keys in their order, read or written (core/ProfileDefaults.h).
    void SyncDefaultKeys(const ProfileTarget& target);

    // The data-file names when the sheet was opened.
    CString m_strSheetGenerationFile, m_strSheetDistributionFile;
};
