#pragma once
// The plain text files that drive what a load source makes and when: the distribution file (time
// bands with a number of loads each), the generation file (one load per line, with the columns
// the source switches on) and the barcode file (size and colour of a load by its barcode).
//
// CLoadGenerationFiles keeps a source's reader state: the open distribution and generation files,
// the number of lines consumed from each since the last reset (so that a model saved during a run
// continues where it stopped), the current band and the current generation record. Problems are
// logged as error events of the source element and the run goes on.
#include <cstdio>

#include "fw/String.h"
#include "fw/Types.h"

class CArchive;
class CGLElement;
class CKorvexDoc;

// The accumulated time a source's sub-steps reach while it sleeps, kept when it falls asleep: a
// wake after exactly those sub-steps, from the time it fell asleep with, takes the kept sum
// instead of adding them again (the sum depends on nothing else).
class CKeptStepSum {
public:
    void Keep(float from, float dt, long long steps, float sum) {
        m_from = from, m_dt = dt, m_steps = steps, m_sum = sum;
    }
    // The sub-steps of dt a source whose accumulated time stands at elapsed can sleep before the
    // time passes the interval (reaches it, with orReached): all of them but the one that passes
    // it, 0 when that one is the next or none does within reach
    // (CLoadGenerationFiles::SubStepsUntilPast). The sum they reach is kept.
    long long SleepUntilPast(float elapsed, float interval, float dt, bool orReached = false);
    // from with dt added `steps` times (CLoadGenerationFiles::AddSteps).
    float Add(float from, float dt, long long steps) const;

private:
    float m_from = 0.0f, m_dt = 0.0f, m_sum = 0.0f;
    long long m_steps = -1;
};

// A data file read line by line, kept open between reads. Lines end with LF or CR LF (a last line
// without a line end is read whole); the bytes are in the system code page.
class CGenerationLineFile {
public:
    CGenerationLineFile() = default;
    ~CGenerationLineFile() { Close(); }
    CGenerationLineFile(const CGenerationLineFile&) = delete;
    CGenerationLineFile& operator=(const CGenerationLineFile&) = delete;

    // Opens the file for reading, a relative name in the document's model folder (ModelFilePath);
    // false when it cannot be opened or is a folder.
    bool Open(const CString& path, const CKorvexDoc* document);
    bool IsOpen() const { return m_pFile != nullptr; }
    // The next line without its line end; false at the end of the file.
    bool ReadLine(CString& line);
    void Close();

private:
    FILE* m_pFile = nullptr;
};

// One data file of a source together with its resume counter: the file is opened on the first
// read after a reset, the lines already consumed are skipped, and it stays open until Close.
struct GenerationFileCursor {
    CGenerationLineFile file;
    int m_bOpen = 0;
    int m_nLinesRead = 0;

    // Opens the file when it is not open yet and skips the consumed lines. On failure logs
    // FILE_OPEN " is not specified." for the source and answers false (tried again next time).
    bool EnsureOpen(const CString& path, CGLElement* source);
    // The next line, counted as consumed; false at the end of the file.
    bool NextLine(CString& line);
    // Closes the file and sets the counter back to 0.
    void Close();
    // After a sheet changed the file's row: an open file closes (counter 0) when the row is off or
    // its name, once oldName, now leads to another file.
    void CloseIfChanged(int inUse, const CString& oldName, const CString& newName, const CKorvexDoc* document);
};

// Whether a data file opened under oldName must give way to newName: the names differ and the
// new name cannot be opened or its full path is another than the old one's (relative names in the
// document's model folder).
bool NamesAnotherFile(const CString& oldName, const CString& newName, const CKorvexDoc* document);

class CLoadGenerationFiles {
public:
    // Columns of the generation line after bank, bay and level, in their order in the line.
    enum GenerationColumn { COL_BARCODE, COL_TIME, COL_DESTINATION, COL_LOAD_COUNT, COL_LOAD_BARCODE, COL_COUNT };
    // The two line forms the sources read.
    //  - PALLET_LINES: generation lines start with bank, bay and level; a line short of its columns
    //    logs " is not specified."; a band line with a bad time or a count of 0 or less logs a
    //    data-format error and gives no band.
    //  - BOX_LINES: generation lines hold only the columns switched on; a short line logs a
    //    data-format error naming the file and the line; a band line with a bad time logs a
    //    time-format error and gives no band, and a count of 0 or less gives a band whose interval
    //    is endless (no load until its end).
    enum LineForm { PALLET_LINES, BOX_LINES };

    CLoadGenerationFiles() = default;
    CLoadGenerationFiles(const CLoadGenerationFiles&) = delete;
    CLoadGenerationFiles& operator=(const CLoadGenerationFiles&) = delete;

    // ---- Settings ------------------------------------------------------------------------------
    // The file paths. Read from a model file they are resolved against its folder (as
    // ResolvePathRelativeTo does) only when first used: every reader of a path calls ResolvePaths
    // first, and a path is assigned only after it, so a source whose files are never used never
    // looks for them on disk.
    mutable CString m_strDistributionFile = "Distribution.dat";
    mutable CString m_strGenerationFile = "Generation.dat";
    mutable CString m_strBarcodeFile = "Barcode.dat";
    // The model file the paths still stand relative to (empty: they stand as they are).
    void ResolvePathsLater(const CString& modelFile) { m_strPathBase = modelFile; }
    // The default file names, standing as they are.
    void ResetFileNames() {
        m_strDistributionFile = "Distribution.dat";
        m_strGenerationFile = "Generation.dat";
        m_strBarcodeFile = "Barcode.dat";
        ResolvePathsLater(CString());
    }
    void ResolvePaths() const {
        if (!m_strPathBase.IsEmpty()) ResolvePendingPaths();
    }
    // One of the three paths as it is in force, and one to assign (resolved first).
    const CString& PathInForce(const CString& path) const {
        ResolvePaths();
        return path;
    }
    CString& PathToSet(CString& path) {
        ResolvePaths();
        return path;
    }
    const CLoadGenerationFiles& InForce() const {
        ResolvePaths();
        return *this;
    }
    // The file part of a source's record: the distribution file's switch and path, the generation
    // file's switch and path, the barcode file's path. Paths read stand relative to the model file
    // (when the record knows it, else as stored) until first used.
    void RecordFileNames(CArchive& ar, int& useDistribution, int& useGeneration, bool relativeToModel);
    int m_bGenColumn[COL_COUNT] = {1, 1, 1, 1, 1};
    int m_bBarcodeRGB = 0;
    LineForm m_lineForm = PALLET_LINES;

    // ---- Current band --------------------------------------------------------------------------
    int m_bBandReady = 0;
    float m_fBandStart = 0, m_fBandEnd = 0, m_fBandInterval = 0;

    // ---- Current generation record (columns switched off keep their previous values) ----------
    int m_bGenRecordReady = 0;
    int m_nRecBank = 0, m_nRecBay = 0, m_nRecLevel = 0;
    CString m_strRecBarcode = "b00001";
    float m_fRecTime = 0;
    CString m_strRecDestination = "UNKNOWN";
    int m_nRecLoadCount = 0;
    CString m_strRecLoadBarcode = "b00001";

    // ---- Open files and resume counters --------------------------------------------------------
    GenerationFileCursor m_distribution;
    GenerationFileCursor m_generation;

    // Makes the next distribution line the current band and sets the source's accumulated time
    // to half the band's interval; afterwards m_bBandReady tells whether there is one. A line
    // whose times are not HH:MM:SS or whose count is 0 or less is logged as a format error and
    // gives no band (the next read takes the following line).
    void ReadNextDistributionBand(CGLElement* source, float& accumulatedTime);
    // Makes the next generation line the current record; afterwards m_bGenRecordReady tells
    // whether there is one.
    void ReadNextGenerationRecord(CGLElement* source);
    // Size (and, with m_bBarcodeRGB, colour) of the first line of the barcode file with the
    // barcode; false when there is none. Outputs are left alone unless the answer is true.
    bool LookupBarcodeRecord(CGLElement* source, CString barcode, float& length, float& height, float& width,
                             float& red, float& green, float& blue);
    // Closes both files, sets their counters back to 0 and clears both ready flags.
    void CloseFiles();

    // ---- Shared line and time readers ----------------------------------------------------------
    // Takes the text up to the next comma off the front of rest (the comma dropped); false when
    // rest holds no comma (field is then the whole rest, rest becomes empty).
    static bool TakeField(CString& rest, CString& field);
    // True when the text, trimmed, is exactly HH:MM:SS (8 characters, two-character parts); the
    // parts are read as integers.
    static bool ParseTimeOfDay(CString text, int& hours, int& minutes, int& seconds);
    // The run seconds of that time of day on the date the document's run starts (negative when it
    // is earlier than the start); false when the text is not a time field.
    static bool TimeOfDayToSeconds(const CString& text, float& seconds, CKorvexDoc* document);
    // Whole seconds of simulated time since the run's start (0 without a document).
    static int ElapsedRunSeconds(CKorvexDoc* document);
    // How many more sub-steps of dt a source adds to its accumulated time (added one by one, as
    // its steps add them) before the time passes the interval; -1 when that is not within a few
    // million sub-steps. A source with nothing else to do sleeps for all of them but the last.
    // With orReached, reaching the interval exactly counts too (a source that waits while its
    // time is below the interval).
    // With beforePast, also the accumulated time one sub-step short of passing (after all the
    // sub-steps but the last) when the answer is 1 or more.
    static long long SubStepsUntilPast(float elapsed, float interval, float dt, bool orReached = false,
                                       float* beforePast = nullptr);
    // elapsed with dt added `steps` times, one float addition at a time (the sum a sleeping source's
    // steps would have made).
    static float AddSteps(float elapsed, float dt, long long steps);
    // Whole seconds from the run's start date-time to that time of day on its date.
    static int RunSecondsAt(CKorvexDoc* document, int hours, int minutes, int seconds);

private:
    void ResolvePendingPaths() const;
    mutable CString m_strPathBase;
};
