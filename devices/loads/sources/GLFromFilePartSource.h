#pragma once
// CGLFromFilePartSource: hands boxes named "ORICON_" + the running number to its next device at a
// rate in parts per minute; each box takes as its barcode the next line of a plain text data file
// (one barcode per line, the whole line). The file is opened at the first box and read on from
// there for as long as the element exists; a loaded model reads it again from its first line.
#include "core/GLElement.h"
#include "devices/loads/sources/LoadGenerationFiles.h"

class CGLFromFilePartSource : public CGLElement {
    KX_DECLARE_SERIAL(CGLFromFilePartSource)
public:
    static constexpr int kCurrentVersion = 2;
    // The longest barcode line, in bytes of the system code page.
    static constexpr int kMaxLineBytes = 254;

    CGLFromFilePartSource();
    // Placed by the add command and by CreateInstance, with the box defaults (unused: no effect).
    CGLFromFilePartSource(float x, float y, float z, CString name, int number, int unused, CKorvexDoc* document);
    ~CGLFromFilePartSource() override;

    // ---- Element operations -------------------------------------------------------------------
    // Record version 2 (SourceRecordFrame.h): the add-failure time mode follows from version 2.
    void Serialize(CArchive& ar) override;
    int Init() override;
    // One box with the file's next line when the interval has passed; asleep between the boxes
    // (RateSourceSleepPasses).
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    // The stacked slabs of the part sources.
    void Draw(DrawingView* view, int forced, int solid) override;
    float GetChildLength() override { return m_fBoxLength; }
    float GetChildWidth() override { return m_fBoxWidth; }
    float GetChildHeight() override { return m_fBoxHeight; }
    CGLElement* CreateInstance() override;
    void Copy(CGLElement* target) override;

    // Property sheet, parameter rows and menu (GLFromFilePartSourceProperties.cpp).
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // ---- The source's own operations ----------------------------------------------------------
    virtual CString GetDataFileName() { return m_strDataFileName; }
    virtual void SetDataFileName(CString v) { m_strDataFileName = v; }
    virtual int GetAddFailureTimeMode() { return m_nAddFailureTimeMode; }
    virtual void SetAddFailureTimeMode(int v) { WakeUp(); m_nAddFailureTimeMode = v; }
    virtual int GetRandom() { return m_bRandom; }
    virtual void SetRandom(int v) { m_bRandom = v; }

    // ---- State seen by the parameter rows, tests and the sheet ----------------------------------
    float GetFrequency() { return m_fFrequency; }
    void SetFrequency(float v) { WakeUp(); m_fFrequency = v; }
    float GetInterval() const { return m_fInterval; }
    void SetInterval(float v) { WakeUp(); m_fInterval = v; }
    float GetElapsed() { WakeUp(); return m_fElapsed; }
    int IsDataFileOpen() const { return m_bDataFileOpen; }
    void SetBoxSize(float length, float height, float width) {
        m_fBoxLength = length, m_fBoxHeight = height, m_fBoxWidth = width;
    }
    void SetBoxColor(float red, float green, float blue) { m_fBoxRed = red, m_fBoxGreen = green, m_fBoxBlue = blue; }
    const float* GetBoxColor() const { return &m_fBoxRed; }

protected:
    // After a step that handed nothing over: asleep until the sub-step in which the accumulated
    // time passes the interval.
    void SleepUntilDue(float dt, CGLElement* source);
    void SerializeFields(CArchive& ar);
    void CloseDataFile();
    // The barcode of the next box: a line held back from a refused box, else the next line of the
    // data file. False (the box is not made) when the file cannot be opened, is used up or gives
    // a line that is too long; the first and the last are logged.
    bool TakeNextLine(CString& line);

    int m_bRandom = 0;
    int m_nSourceVersion = kCurrentVersion;
    CString m_strDataFileName = ".\\partsource.dat";
    CGenerationLineFile m_DataFile;
    int m_bDataFileOpen = 0;
    float m_fFrequency = 1.0f;
    float m_fElapsed = 0;
    // Where m_fElapsed stands after the sub-steps the source sleeps for (not saved).
    CKeptStepSum m_sleepSum;
    float m_fInterval = 1.0f;
    float m_fBoxHeight = 1.0f, m_fBoxLength = 1.0f, m_fBoxWidth = 1.0f;
    float m_fBoxRed = 0.7f, m_fBoxGreen = 0.1f, m_fBoxBlue = 0.2f;
    int m_nAddFailureTimeMode = 0;
    // The line of a box that the next device refused, used by the next box.
    CString m_strHeldLine;
    int m_bLineHeld = 0;
};
