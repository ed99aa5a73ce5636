#pragma once
// CGLPartSource: feeds boxes into a model, one at a time, to its next device. The next box is due
// by a fixed or random interval, the time bands of a distribution file or the times of a generation
// file; a generation file can also give each box its barcode and destination, and a barcode file
// its size and colour. A time window and a count limit bound generation; boxes can get a random
// size and colour, and a copy of a 3DS figure. A pallet ID manager hands out the boxes' barcodes.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/sources/LoadGenerationFiles.h"

class CGLBox;
class CGL3DSGraphic;
struct ElementContextMenu;
struct ProfileTarget;

class CGLPartSource : public CGLElement {
    KX_DECLARE_SERIAL(CGLPartSource)
public:
    static constexpr int kCurrentVersion = 11;
    static constexpr const char* kIniSection = "PartSource";

    CGLPartSource();
    ~CGLPartSource() override;

    // ---- Element operations -------------------------------------------------------------------
    // The element part, then the source part (version 11); files without the version header hold
    // the source's first fields before the element part.
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // A plain interval source sleeps between its boxes: the sub-steps in between only add to the
    // accumulated time, replayed on waking.
    void CatchUpIdleSteps(float dt, long long passes) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    float GetChildLength() override { return m_fBoxLength; }
    float GetChildWidth() override { return m_fBoxWidth; }
    float GetChildHeight() override { return m_fBoxHeight; }
    void SetLength(float v) override { m_fBoxLength = v; CGLElement::SetLength(v); }
    void SetHeight(float v) override { m_fBoxHeight = v; CGLElement::SetHeight(v); }
    void SetWidth(float v) override { m_fBoxWidth = v; CGLElement::SetWidth(v); }
    void SetColor1Red(float v) override { m_fBoxRed = v; CGLElement::SetColor1Red(v); }
    void SetColor1Green(float v) override { m_fBoxGreen = v; CGLElement::SetColor1Green(v); }
    void SetColor1Blue(float v) override { m_fBoxBlue = v; CGLElement::SetColor1Blue(v); }
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    BOOL GetArrowState() override { return 0; }
    // Placed by the add command: the box size becomes the reference size of an imported drawing.
    void AfterCreate() override;
    // The general page's data-file row 1 chose a file: a path loads that 3DS figure.
    void ReleaseMemory(int op, CString* path) override;

    // Property sheet, parameter rows, settings-file defaults and menu (GLPartSourceProperties.cpp,
    // GLPartSourceParameters.cpp, GLPartSourceDefaults.cpp).
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;  // section "PartSource"
    int HasDefaultParameters() override { return 1; }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    ElementContextMenu BuildContextMenu();

    // ---- The source's own operations ----------------------------------------------------------
    virtual float GetPartInterval() { return m_fPartInterval; }
    virtual void SetPartInterval(float v) { WakeUp(); m_fPartInterval = v; }
    virtual int GetRandomSize() { return m_bRandomSize; }
    virtual void SetRandomSize(int v) { WakeUp(); m_bRandomSize = v; }
    virtual int GetRandomInterval() { return m_bRandomInterval; }
    virtual void SetRandomInterval(int v) { WakeUp(); m_bRandomInterval = v; }
    virtual int GetGeneratedCount() { return m_nGeneratedCount; }
    virtual void SetGeneratedCount(int v) { WakeUp(); m_nGeneratedCount = v; }
    virtual float GetMinInterval() { return m_fRandomMinInterval; }
    virtual void SetMinInterval(float v) { WakeUp(); m_fRandomMinInterval = v; }
    virtual float GetMaxInterval() { return m_fRandomMaxInterval; }
    virtual void SetMaxInterval(float v) { WakeUp(); m_fRandomMaxInterval = v; }
    virtual int GetStartTimeFlag() { return m_bStartTime; }
    virtual void SetStartTimeFlag(int v) { WakeUp(); m_bStartTime = v; }
    virtual float GetStartTime() { return m_fStartTime; }
    virtual void SetStartTime(float v) { WakeUp(); m_fStartTime = v; }
    virtual int GetEndTimeFlag() { return m_bEndTime; }
    virtual void SetEndTimeFlag(int v) { WakeUp(); m_bEndTime = v; }
    virtual float GetEndTime() { return m_fEndTime; }
    virtual void SetEndTime(float v) { WakeUp(); m_fEndTime = v; }
    virtual int GetLimitCountFlag() { return m_bLimitCount; }
    virtual void SetLimitCountFlag(int v) { WakeUp(); m_bLimitCount = v; }
    virtual int GetLimitCount() { return m_nLimitCount; }
    virtual void SetLimitCount(int v) { WakeUp(); m_nLimitCount = v; }
    virtual int GetDistributionFile() { return m_bUseDistributionFile; }
    virtual void SetDistributionFile(int v) { WakeUp(); m_bUseDistributionFile = v; }
    virtual CString GetDistributionFileName() { return m_files.PathInForce(m_files.m_strDistributionFile); }
    virtual void SetDistributionFileName(CString v) { WakeUp(); m_files.PathToSet(m_files.m_strDistributionFile) = v; }
    virtual int GetGenerationFile() { return m_bUseGenerationFile; }
    virtual void SetGenerationFile(int v) { WakeUp(); m_bUseGenerationFile = v; }
    virtual CString GetGenerationFileName() { return m_files.PathInForce(m_files.m_strGenerationFile); }
    virtual void SetGenerationFileName(CString v) { WakeUp(); m_files.PathToSet(m_files.m_strGenerationFile) = v; }
    virtual int GetBarcodeFile() { return m_bUseBarcodeFile; }
    virtual void SetBarcodeFile(int v) { WakeUp(); m_bUseBarcodeFile = v; }
    virtual CString GetBarcodeFileName() { return m_files.PathInForce(m_files.m_strBarcodeFile); }
    virtual void SetBarcodeFileName(CString v) { WakeUp(); m_files.PathToSet(m_files.m_strBarcodeFile) = v; }
    virtual int GetGenerationFormatBarcode() { return m_files.m_bGenColumn[CLoadGenerationFiles::COL_BARCODE]; }
    virtual void SetGenerationFormatBarcode(int v) { WakeUp(); m_files.m_bGenColumn[CLoadGenerationFiles::COL_BARCODE] = v; }
    virtual int GetGenerationFormatTime() { return m_files.m_bGenColumn[CLoadGenerationFiles::COL_TIME]; }
    virtual void SetGenerationFormatTime(int v) { WakeUp(); m_files.m_bGenColumn[CLoadGenerationFiles::COL_TIME] = v; }
    virtual int GetGenerationFormatDestination() {
        return m_files.m_bGenColumn[CLoadGenerationFiles::COL_DESTINATION];
    }
    virtual void SetGenerationFormatDestination(int v) {
        m_files.m_bGenColumn[CLoadGenerationFiles::COL_DESTINATION] = v;
    }
    virtual int GetBarcodeFormatRGB() { return m_files.m_bBarcodeRGB; }
    virtual void SetBarcodeFormatRGB(int v) { WakeUp(); m_files.m_bBarcodeRGB = v; }
    virtual int GetAddFailureTimeMode() { return m_nAddFailureTimeMode; }
    virtual void SetAddFailureTimeMode(int v) { WakeUp(); m_nAddFailureTimeMode = v; }
    virtual int GetBoxForm() { return m_nBoxForm; }
    virtual void SetBoxForm(int v) { WakeUp(); m_nBoxForm = v; }
    virtual float GetMaxLength() { return m_fMaxLength; }
    virtual void SetMaxLength(float v) { WakeUp(); m_fMaxLength = v; }
    virtual float GetMaxHeight() { return m_fMaxHeight; }
    virtual void SetMaxHeight(float v) { WakeUp(); m_fMaxHeight = v; }
    virtual float GetMaxWidth() { return m_fMaxWidth; }
    virtual void SetMaxWidth(float v) { WakeUp(); m_fMaxWidth = v; }
    virtual float GetMinLength() { return m_fMinLength; }
    virtual void SetMinLength(float v) { WakeUp(); m_fMinLength = v; }
    virtual float GetMinHeight() { return m_fMinHeight; }
    virtual void SetMinHeight(float v) { WakeUp(); m_fMinHeight = v; }
    virtual float GetMinWidth() { return m_fMinWidth; }
    virtual void SetMinWidth(float v) { WakeUp(); m_fMinWidth = v; }
    virtual float ParseFloat(const char* text);
    virtual CString FormatFloat(float value);
    virtual void WriteIniDefaults(CString section, CString iniPath);
    virtual void ReadIniDefaults(CString section, CString iniPath);
    virtual void UpdateConnectionPoints(DrawingView* view);

    // ---- State seen by tests and the sheet ------------------------------------------------------
    float GetElapsed() { WakeUp(); return m_fElapsed; }
    void SetElapsed(float v) { WakeUp(); m_fElapsed = v; }
    CGLBox* GetPendingLoad() const { return m_pPendingLoad; }
    const CLoadGenerationFiles& GetGenerationFiles() const { return m_files.InForce(); }
    float GetBoxLength() const { return m_fBoxLength; }
    float GetBoxHeight() const { return m_fBoxHeight; }
    float GetBoxWidth() const { return m_fBoxWidth; }
    void SetBoxLength(float v) { WakeUp(); m_fBoxLength = v; }
    void SetBoxHeight(float v) { WakeUp(); m_fBoxHeight = v; }
    void SetBoxWidth(float v) { WakeUp(); m_fBoxWidth = v; }
    const float* GetBoxColor() const { return &m_fBoxRed; }
    int GetDivisionCount() const { return m_nDivisionCount; }
    void SetDivisionCount(int v) { WakeUp(); m_nDivisionCount = v; }
    float GetLoadAlpha() const { return m_fLoadAlpha; }
    void SetLoadAlpha(float v) { WakeUp(); m_fLoadAlpha = v; }
    CString Get3DSFile() const { return m_str3DSFile; }
    CString Get3DSFilePath() const { return m_str3DSFilePath; }
    void Set3DSFilePath(CString path) { WakeUp(); m_str3DSFilePath = path; }
    int Get3DSDraw() const { return m_b3DSDraw; }
    void Set3DSDraw(int v) { WakeUp(); m_b3DSDraw = v; }
    // Offset, rotation and scale of the figure per model axis (x, y, z).
    void Set3DSPlacement(const float origin[3], const float rotation[3], const float scale[3]);
    void Get3DSPlacement(float origin[3], float rotation[3], float scale[3]) const;
    // The source's own figure (the element's 3DS model, never drawn by the source) and the serialized copy boxes read.
    CGL3DSGraphic* GetFigure() { return Get3dsModel(); }
    const std::vector<uint8_t>* GetModelCache() const { return m_pModelCache.get(); }

    // Loads the 3DS figure from the file, placed, scaled and turned by the source's settings.
    void LoadFigure(const CString& path);
    // Writes the figure into the memory cache that every box's copy is read from.
    void WriteModelCache();

protected:
    CGLBox* MakeBox();
    void GiveGenerationLine(CGLBox* box);
    void PlaceFigure();
    void DeletePendingLoad();
    void DrawRandomInterval();
    // After a step that made no box due: with no gate or file in play, sleeps until the sub-step
    // in which the accumulated time passes the interval.
    void SleepUntilDue(float dt, CGLElement* source);
    void SerializeLegacy(CArchive& ar);
    // The source's part after the version of a file with the version header.
    void SerializeCurrent(CArchive& ar, int version);
    void SyncDefaultKeys(const ProfileTarget& target);

    CString m_str3DSFilePath;
    float m_fLoadAlpha = 1.0f;
    CLocalMatrixCalculator m_localMatrix;
    int m_nDivisionCount = 20;
    CGLBox* m_pPendingLoad = nullptr;
    int m_nSourceVersion = kCurrentVersion;
    int m_nReserved = 60;
    float m_fElapsed = 0;
    // Where m_fElapsed stands after the sub-steps the source sleeps for (not saved).
    CKeptStepSum m_sleepSum;
    float m_fPartInterval = 1.0f;
    float m_fBoxHeight = 0.2f, m_fBoxLength = 0.3f, m_fBoxWidth = 0.3f;
    float m_fBoxRed = 0.6f, m_fBoxGreen = 0.6f, m_fBoxBlue = 0.1f;
    int m_nBoxForm = 0;
    int m_nAddFailureTimeMode = 0;
    float m_fMaxLength = 0.6f, m_fMinLength = 0.4f;
    float m_fMaxWidth = 0.6f, m_fMinWidth = 0.4f;
    float m_fMaxHeight = 0.8f, m_fMinHeight = 0.6f;
    CString m_str3DSFile = "box.3ds";
    float m_f3DSScaleX = 1.0f, m_f3DSScaleY = 1.0f, m_f3DSScaleZ = 1.0f;
    CString m_str3DSScaleX, m_str3DSScaleY, m_str3DSScaleZ;
    float m_f3DSOriginX = 0, m_f3DSOriginY = 0, m_f3DSOriginZ = 0;
    float m_f3DSRotX = 0, m_f3DSRotY = 0, m_f3DSRotZ = 0;
    int m_b3DSDraw = 0;
    std::unique_ptr<std::vector<uint8_t>> m_pModelCache;
    float m_afModelSnapshot[9] = {};
    int m_bModelReloaded = 0;
    int m_bRandomInterval = 0;
    float m_fRandomMaxInterval = 2.0f, m_fRandomMinInterval = 0.5f;
    int m_bStartTime = 0;
    float m_fStartTime = 0;
    int m_bEndTime = 0;
    float m_fEndTime = 0;
    float m_fReserved = 0;
    int m_bLimitCount = 0, m_nLimitCount = 0;
    int m_nGeneratedCount = 0;
    int m_bRandomSize = 0;
    int m_bUseDistributionFile = 0;
    int m_bUseGenerationFile = 0;
    int m_bUseBarcodeFile = 0;
    int m_anReserved[4] = {};
    // File names and columns, the band and the generation line in hand, the open files.
    CLoadGenerationFiles m_files;
    float m_position[3] = {}, m_exitPosition[3] = {};
    // The data-file names when the sheet was opened.
    CString m_strSheetGenerationFile, m_strSheetDistributionFile;
};
