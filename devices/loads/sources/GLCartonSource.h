#pragma once
// CGLCartonSource: hands a fixed number of cartons to its next device at a rate in cartons per
// minute. Every carton is a box named "OVREL_ITEM_" + two-digit series + "_" + the running number,
// with a storage address (bank, bay, level) from counters that all carton sources of the program
// share. Drawn as an open tray holding the cartons still to come.
#include "core/GLElement.h"
#include "devices/loads/sources/LoadGenerationFiles.h"

class CGLCartonSource : public CGLElement {
    KX_DECLARE_SERIAL(CGLCartonSource)
public:
    static constexpr int kCurrentVersion = 1;

    CGLCartonSource();
    // Placed by the add command and by CreateInstance, with the carton defaults (unused: no effect).
    CGLCartonSource(float x, float y, float z, CString name, int number, int unused, CKorvexDoc* document);
    ~CGLCartonSource() override;

    // ---- Element operations -------------------------------------------------------------------
    // Record version 1 (SourceRecordFrame.h); in a file without the version header the item series
    // and count follow from schema 2, the timer from schema 3 (the class schema of the object).
    void Serialize(CArchive& ar) override;
    int Init() override;
    // One carton when the interval has passed and there are cartons left; asleep between them
    // (RateSourceSleepPasses) and for good after the last one.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    float GetChildLength() override { return m_fBoxLength; }
    float GetChildWidth() override { return m_fBoxWidth; }
    float GetChildHeight() override { return m_fBoxHeight; }
    // The tray and the cartons still to come; its points follow the tray's placement.
    void Draw(DrawingView* view, int forced, int solid) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    CGLElement* CreateInstance() override;
    void Copy(CGLElement* target) override;

    // Property sheet, parameter rows and menu (GLCartonSourceProperties.cpp).
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // ---- The source's own operations ----------------------------------------------------------
    virtual int GetRandomLook() { return m_bRandomLook; }
    virtual void SetRandomLook(int v) { m_bRandomLook = v; }

    // ---- State seen by the parameter rows, tests and the sheet ----------------------------------
    int GetFrequency() { return m_nFrequency; }
    void SetFrequency(int v) { WakeUp(); m_nFrequency = v; }
    float GetInterval() const { return m_fInterval; }
    void SetInterval(float v) { WakeUp(); m_fInterval = v; }
    float GetElapsed() { WakeUp(); return m_fElapsed; }
    int GetRemainingCount() const { return m_nRemainingCount; }
    void SetRemainingCount(int v) { WakeUp(); m_nRemainingCount = v; }
    int GetItemSeries() const { return m_nItemSeries; }
    void SetItemSeries(int v) { m_nItemSeries = v; }
    int GetBoxForm() const { return m_nBoxForm; }
    void SetBoxForm(int v) { m_nBoxForm = v; }
    void SetBoxSize(float length, float height, float width) {
        m_fBoxLength = length, m_fBoxHeight = height, m_fBoxWidth = width;
    }
    void SetBoxColor(float red, float green, float blue) { m_fBoxRed = red, m_fBoxGreen = green, m_fBoxBlue = blue; }
    const float* GetBoxColor() const { return &m_fBoxRed; }

    // The storage address counters and the random-look toggle that all carton sources of the
    // program share (not saved; bank 1, bay 2, level 1 and toggle 0 at program start).
    static void GetSharedAddress(int& bank, int& bay, int& level);
    static void SetSharedAddress(int bank, int bay, int level);
    static void ResetSharedCounters();

protected:
    // After a step that handed nothing over: asleep for good after the last carton, else until
    // the sub-step in which the accumulated time passes the interval.
    void SleepUntilDue(float dt, CGLElement* source);
    void SerializeLegacy(CArchive& ar);
    // The world point of a local point of the tray, as its drawing places it.
    void TrayPointToWorld(float lx, float ly, float lz, float out[3]);

    int m_nItemSeries = 10;
    int m_nRemainingCount = 3;
    int m_bRandomLook = 0;
    int m_nSourceVersion = kCurrentVersion;
    int m_nFrequency = 1;
    float m_fElapsed = 0;
    // Where m_fElapsed stands after the sub-steps the source sleeps for (not saved).
    CKeptStepSum m_sleepSum;
    float m_fInterval = 1.0f;
    float m_fBoxHeight = 1.0f, m_fBoxLength = 1.0f, m_fBoxWidth = 1.0f;
    float m_fBoxRed = 1.0f, m_fBoxGreen = 1.0f, m_fBoxBlue = 1.0f;
    int m_nBoxForm = 0;
};
