#pragma once
// CGLOriconSourceBlender: a processing step for folding containers. Containers pushed in by the
// previous device give the pieces they carry to one carton and are consumed; when one arrives
// with the pick-state mark, the carton goes into a new folding container, which leaves for the
// next device after a fixed or random wait. The new container takes the barcode of those that
// formed it; its size, colour, form, destination, division and wait can come from a barcode file.
#include "core/GLElement.h"
#include "devices/loads/CraneShippingMenu.h"
#include "devices/loads/sources/LoadGenerationFiles.h"

class CGLOricon;
struct ProfileTarget;

class CGLOriconSourceBlender : public CGLElement {
    KX_DECLARE_SERIAL(CGLOriconSourceBlender)
public:
    static constexpr int kCurrentVersion = 3;
    static constexpr const char* kIniSection = "Oricon Source Blender";
    static constexpr const char* kNamePrefix = "ORICON_SOURCE_BLENDER_";
    static constexpr const char* kDefaultBarcodeFile = "Barcode.dat";

    CGLOriconSourceBlender();
    ~CGLOriconSourceBlender() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override { GetPosition(x, y, z); }
    void GetCenterPosition(float* x, float* y, float* z) override { GetPosition(x, y, z); }
    // The document's file-reset command: the barcode file off and back to its default name.
    void GetDataFilePath() override { ResetBarcodeFile(); }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    ElementContextMenu BuildContextMenu();
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The blender sleeps while it fills and while its container waits out its time.
    void CatchUpIdleSteps(float dt, long long passes) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The blender's own operations ---------------------------------------------------------
    virtual float GetInterval() { return m_fInterval; }
    virtual void SetInterval(float seconds) { WakeUp(); m_fInterval = seconds; }
    virtual int IsReady() { return m_bReady; }
    virtual void SetReady(int ready) { WakeUp(); m_bReady = ready; }
    virtual int GetRandom() { return m_bRandom; }
    virtual void SetRandom(int on) { m_bRandom = on; }
    virtual int GetRandomGeneration() { return m_bRandomGeneration; }
    virtual void SetRandomGeneration(int on) { m_bRandomGeneration = on; }
    virtual int GetCurrentGenerationCount() { return m_nCurrentGenerationCount; }
    virtual void SetCurrentGenerationCount(int n) { m_nCurrentGenerationCount = n; }
    virtual float GetRandomGenerationMinTime() { return m_fRandomGenerationMinTime; }
    virtual void SetRandomGenerationMinTime(float t) { m_fRandomGenerationMinTime = t; }
    virtual float GetRandomGenerationMaxTime() { return m_fRandomGenerationMaxTime; }
    virtual void SetRandomGenerationMaxTime(float t) { m_fRandomGenerationMaxTime = t; }
    virtual int GetBarcodeFileEnabled() { return m_bBarcodeFileEnabled; }
    virtual void SetBarcodeFileEnabled(int on) { m_bBarcodeFileEnabled = on; }
    virtual CString GetBarcodeFileName() { return m_strBarcodeFileName; }
    virtual void SetBarcodeFileName(CString name) { m_strBarcodeFileName = name; }
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteIniDefaults(CString section, CString file);
    virtual void ReadIniDefaults(CString section, CString file);
    // Caches the world point of the local origin under the current modelview.
    virtual void UpdateConnectionPoint(DrawingView* view);

    // Whether the load is a folding container the blender takes now.
    bool CanAcceptOricon(CGLElement* load);
    // Adds n pieces to the carton being filled, making the container and the carton first.
    bool AddPieces(int n);
    // A new folding container, sized and coloured from the element or the barcode file.
    bool MakeContainer();
    void ApplyBarcodeRecord(CGLOricon* container, const CString& barcode);
    // The fields of the barcode file's first line for the barcode (trimmed, empty ones dropped);
    // false when the file has none (or cannot be opened, which is logged).
    bool FindBarcodeRecord(const CString& barcode, CStringArray& fields);
    // Puts the carton into the container, which then waits to leave.
    bool CompleteContainer();
    CString ResetBarcodeFile();

    float GetElapsed() { WakeUp(); return m_fElapsed; }
    float GetLoadAlpha() const { return m_fLoadAlpha; }
    void SetLoadAlpha(float alpha) { m_fLoadAlpha = alpha; }
    int GetFileHasColor() const { return m_bFileHasColor; }
    void SetFileHasColor(int on) { m_bFileHasColor = on; }
    int GetFileHasForm() const { return m_bFileHasForm; }
    void SetFileHasForm(int on) { m_bFileHasForm = on; }
    int GetFileHasGenerationTime() const { return m_bFileHasGenerationTime; }
    void SetFileHasGenerationTime(int on) { m_bFileHasGenerationTime = on; }
    int GetFileHasDestination() const { return m_bFileHasDestination; }
    void SetFileHasDestination(int on) { m_bFileHasDestination = on; }
    int GetFileHasDivision() const { return m_bFileHasDivision; }
    void SetFileHasDivision(int on) { m_bFileHasDivision = on; }

protected:
    // After a step that handed nothing over: asleep until a container comes while filling, else
    // until the sub-step in which the waiting container's time passes the interval.
    void SleepUntilDue(float dt, CGLElement* source);
    void SyncDefaultKeys(const ProfileTarget& target);
    // The switch of optional barcode-line field i (colour, form, time, destination, division).
    int* FormatSwitch(int item);

    int m_nBlenderVersion = kCurrentVersion;
    float m_fElapsed = 0;
    // Where m_fElapsed stands after the sub-steps the source sleeps for (not saved).
    CKeptStepSum m_sleepSum;
    float m_fInterval = 1.0f;
    int m_bReady = 0;
    float m_fLoadAlpha = 1.0f;
    int m_bRandomGeneration = 0;
    float m_fRandomGenerationMaxTime = 2.0f;
    float m_fRandomGenerationMinTime = 0.5f;
    int m_nCurrentGenerationCount = 0;
    int m_bRandom = 0;
    int m_bBarcodeFileEnabled = 0;
    CString m_strBarcodeFileName = kDefaultBarcodeFile;
    int m_bFileHasGenerationTime = 1;
    int m_bFileHasDestination = 0;
    int m_bFileHasForm = 0;
    int m_bFileHasColor = 0;
    int m_bFileHasDivision = 0;
    float m_aWorldPoint[3] = {};
};
