#include "devices/loads/sources/LoadGenerationFiles.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "core/log/EventLog.h"
#include "core/doc/KorvexDoc.h"
#include "text/LogText.h"
#include "core/GLElement.h"
#include "core/TextHelpers.h"
#include "devices/loads/RecordLayout.h"
#include "fw/CodePage.h"
#include "fw/DateTime.h"
#include "core/doc/ModelFolder.h"
#include "fw/Path.h"

namespace {

void LogFileError(CGLElement* source, int eventType, const CString& text) {
    if (!source || !source->GetDocument()) return;
    source->GetDocument()->LogElementEvent(EVENT_LEVEL_ERROR, eventType, source, text);
}

float ReadReal(const CString& text) { return float(std::strtod(text.c_str(), nullptr)); }

} // namespace

// ---- Line files ----------------------------------------------------------------------------------

bool CGenerationLineFile::Open(const CString& path, const CKorvexDoc* document) {
    Close();
    // A folder opens as a stream too, one that reads nothing: only regular files are data files.
    const std::string resolved = ModelFilePath(document, path).c_str();
    std::error_code error;
    if (std::filesystem::is_directory(resolved, error)) return false;
    m_pFile = std::fopen(resolved.c_str(), "rb");
    return m_pFile != nullptr;
}

bool CGenerationLineFile::ReadLine(CString& line) {
    if (!m_pFile) return false;
    std::string bytes;
    int c = std::fgetc(m_pFile);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(m_pFile)) bytes += char(c);
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    line = CString(fw::FromSystem(bytes));
    return true;
}

void CGenerationLineFile::Close() {
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
}

namespace {

// The file's full path, without following it when it is not there.
std::filesystem::path FullPath(const CString& name, const CKorvexDoc* document) {
    std::error_code ec;
    std::filesystem::path p =
        std::filesystem::absolute(std::filesystem::path(ModelFilePath(document, name).c_str()), ec);
    std::filesystem::path canonical = std::filesystem::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : canonical;
}

} // namespace

bool NamesAnotherFile(const CString& oldName, const CString& newName, const CKorvexDoc* document) {
    if (oldName == newName) return false;
    CGenerationLineFile probe;
    if (!probe.Open(newName, document)) return true;
    probe.Close();
    return FullPath(oldName, document) != FullPath(newName, document);
}

bool GenerationFileCursor::EnsureOpen(const CString& path, CGLElement* source) {
    if (m_bOpen && file.IsOpen()) return true;
    if (!file.Open(path, source ? source->GetDocument() : nullptr)) {
        m_bOpen = 0;
        LogFileError(source, EVENT_FILE_OPEN, LogTextNotSpecified());
        return false;
    }
    // Lines consumed before the model was saved are passed over; a counter beyond the end of the
    // file simply leaves nothing more to read.
    CString skipped;
    for (int i = 0; i < m_nLinesRead && file.ReadLine(skipped); ++i) {}
    m_bOpen = 1;
    return true;
}

bool GenerationFileCursor::NextLine(CString& line) {
    if (!file.ReadLine(line)) return false;
    ++m_nLinesRead;
    return true;
}

void GenerationFileCursor::Close() {
    file.Close();
    m_bOpen = 0;
    m_nLinesRead = 0;
}

void GenerationFileCursor::CloseIfChanged(int inUse, const CString& oldName, const CString& newName,
                                          const CKorvexDoc* document) {
    if (!m_bOpen && !file.IsOpen()) return;
    if (!inUse || NamesAnotherFile(oldName, newName, document)) Close();
}

int CLoadGenerationFiles::ElapsedRunSeconds(CKorvexDoc* document) {
    if (!document) return 0;
    double days = document->GetSimulationTime().m_dt - document->GetStartDateTime().m_dt;
    return int(days * 86400.0 + 0.000005787037037037037);
}

namespace {
// Adds dt to x one float addition at a time, as a step does, at most `most` times and no more once
// done(x) holds (done must stay true as x grows); answers the additions made. Within one binade
// of x, from the second addition made in it on (from the first unless dt ties), every addition
// adds the same amount (a tie in the rounding leaves the sum's last bit even, and then it stays
// even) while the exact sum stays below the binade's top: such runs are taken at once, their sums
// exact in a double (multiples of the binade's unit below its top).
// The biased exponent of a float: equal for two positive floats of one binade.
unsigned BinadeOf(float x) { return std::bit_cast<std::uint32_t>(x) >> 23; }

// With beforeLast, also the sum before the last addition made (x itself when none was made).
// threshold, when a number, is the value done compares the sum against (done(x) is x > threshold
// or x >= threshold): the first sum of a run that is done is then found from it, not searched for.
template <class Done>
long long AddStepsUntil(float& x, float dt, long long most, Done done, float* beforeLast = nullptr,
                        double threshold = std::numeric_limits<double>::quiet_NaN()) {
    if (beforeLast) *beforeLast = x;
    long long made = 0;
    bool inBinade = false;  // the last addition was made in x's binade
    const bool runs = dt > 0.0f && std::isfinite(dt);
    // Below a few steps the binades hold runs of a few additions, which cost less made one at a
    // time than worked out (a source's time starts there after every load).
    if (runs) {
        const float plainBelow = 16.0f * dt;
        for (int plain = 0; plain < 32 && x < plainBelow && made < most && !done(x); ++plain) {
            if (beforeLast) *beforeLast = x;
            x += dt;
            ++made;
        }
    }
    while (made < most && !done(x)) {
        const float next = x + dt;
        // dt rounds away against x: no addition moves it again, and done stays false.
        if (runs && next == x) {
            if (beforeLast) *beforeLast = x;
            return most;
        }
        const unsigned binade = BinadeOf(x);
        // Normal, positive and far below the largest float; the sign bit makes a negative x's
        // binade too large.
        const bool normal = runs && binade != 0 && binade <= 250 && BinadeOf(next) == binade;
        const double add = double(next) - double(x);
        // The first addition in a binade adds the same amount as the rest unless dt lies halfway
        // between two multiples of the binade's unit (a tie, whose rounding depends on the last
        // bit of the sum): without a tie the run starts at once.
        if (normal && !inBinade && binade > 23) {
            const double halfUnit = double(std::bit_cast<float>((binade - 23) << 23)) * 0.5;
            inBinade = std::abs(double(dt) - add) != halfUnit;
        }
        if (!normal || !inBinade || !(next > x)) {
            inBinade = normal;
            if (beforeLast) *beforeLast = x;
            x = next;
            ++made;
            continue;
        }
        const double top = double(std::bit_cast<float>((binade + 1) << 23));
        // The additions that stay below the top: the j-th of them starts from x + (j - 1) add.
        const double room = top - double(x) - double(dt);
        long long run = std::max(0LL, (long long)(room / add)) + 1;
        while (run > 1 && !(top - double(x) - double(run - 1) * add > double(dt))) --run;
        while (top - double(x) - double(run) * add > double(dt)) ++run;
        run = std::min(run, most - made);
        // The first addition of the run after which done holds, if any.
        auto after = [&](long long j) { return float(double(x) + double(j) * add); };
        if (done(after(run))) {
            long long low = 0, high = run;  // done(after(low)) false, done(after(high)) true
            if (!std::isnan(threshold) && run > 1) {
                // The sums of the run are exact, so the first one that is done lies one addition
                // either side of (threshold - x) / add; the two nearest are tried first (the
                // search below still settles it whatever the quotient's rounding).
                const double q = std::floor((threshold - double(x)) / add);
                const long long c = (long long)std::clamp(q, 1.0, double(run - 1));
                if (done(after(c))) {
                    high = c;
                    if (c > 1 && !done(after(c - 1))) low = c - 1;
                } else {
                    low = c;
                    (done(after(c + 1)) ? high : low) = c + 1;
                }
            }
            while (high - low > 1) {
                const long long mid = low + (high - low) / 2;
                (done(after(mid)) ? high : low) = mid;
            }
            run = high;
        }
        if (beforeLast) *beforeLast = after(run - 1);
        x = after(run);
        made += run;
        inBinade = double(x) < top;  // a sum that reached the top starts the next binade
    }
    return made;
}
}  // namespace

float CLoadGenerationFiles::AddSteps(float elapsed, float dt, long long steps) {
    if (steps > 0) AddStepsUntil(elapsed, dt, steps, [](float) { return false; });
    return elapsed;
}

long long CLoadGenerationFiles::SubStepsUntilPast(float elapsed, float interval, float dt, bool orReached,
                                                  float* beforePast) {
    constexpr long long kLongest = 1 << 22;
    if (!(dt > 0.0f) || std::isnan(interval)) return -1;
    auto past = [&](float e) { return orReached ? e >= interval : e > interval; };
    const long long steps = AddStepsUntil(elapsed, dt, kLongest, past, beforePast, double(interval));
    return past(elapsed) ? steps : -1;
}

long long CKeptStepSum::SleepUntilPast(float elapsed, float interval, float dt, bool orReached) {
    float beforePast = 0.0f;
    const long long steps = CLoadGenerationFiles::SubStepsUntilPast(elapsed, interval, dt, orReached, &beforePast);
    if (steps <= 1) return 0;
    Keep(elapsed, dt, steps - 1, beforePast);
    return steps - 1;
}

float CKeptStepSum::Add(float from, float dt, long long steps) const {
    auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    if (steps == m_steps && same(from, m_from) && same(dt, m_dt)) return m_sum;
    return CLoadGenerationFiles::AddSteps(from, dt, steps);
}

void CLoadGenerationFiles::ResolvePendingPaths() const {
    const CString modelFile = m_strPathBase;
    m_strPathBase = CString();
    for (CString* path : {&m_strDistributionFile, &m_strGenerationFile, &m_strBarcodeFile})
        if (!path->IsEmpty()) ResolvePathRelativeTo(*path, modelFile);
}

// ---- Shared readers ------------------------------------------------------------------------------

bool CLoadGenerationFiles::TakeField(CString& rest, CString& field) {
    int comma = rest.Find(',');
    if (comma < 0) {
        field = rest;
        rest = CString();
        return false;
    }
    field = rest.Left(comma);
    rest = rest.Mid(comma + 1);
    return true;
}

bool CLoadGenerationFiles::ParseTimeOfDay(CString text, int& hours, int& minutes, int& seconds) {
    text.Trim();
    if (text.GetLength() != 8 || text[2] != ':' || text[5] != ':') return false;
    hours = std::atoi(text.Left(2).c_str());
    minutes = std::atoi(text.Mid(3, 2).c_str());
    seconds = std::atoi(text.Mid(6, 2).c_str());
    return true;
}

int CLoadGenerationFiles::RunSecondsAt(CKorvexDoc* document, int hours, int minutes, int seconds) {
    COleDateTime start = document ? document->GetStartDateTime() : COleDateTime();
    double startDay = std::floor(start.m_dt);
    COleDateTime moment(startDay + (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0);
    return int((moment - start).GetTotalSeconds());
}

bool CLoadGenerationFiles::TimeOfDayToSeconds(const CString& text, float& seconds, CKorvexDoc* document) {
    int h = 0, m = 0, s = 0;
    if (!ParseTimeOfDay(text, h, m, s)) return false;
    seconds = float(RunSecondsAt(document, h, m, s));
    return true;
}

// ---- Distribution file ---------------------------------------------------------------------------

void CLoadGenerationFiles::ReadNextDistributionBand(CGLElement* source, float& accumulatedTime) {
    ResolvePaths();
    m_bBandReady = 0;
    if (!m_distribution.EnsureOpen(m_strDistributionFile, source)) return;
    CString line;
    if (!m_distribution.NextLine(line)) return;

    CString rest = line, startText, endText;
    int h1 = 0, m1 = 0, s1 = 0, h2 = 0, m2 = 0, s2 = 0;
    bool ok = TakeField(rest, startText) && TakeField(rest, endText) && ParseTimeOfDay(startText, h1, m1, s1) &&
              ParseTimeOfDay(endText, h2, m2, s2);
    int count = ok ? std::atoi(rest.c_str()) : 0;
    const bool boxLines = m_lineForm == BOX_LINES;
    if (!ok && boxLines) {
        LogFileError(source, EVENT_FILE_FORMAT, LogTextTimeFormatError(m_strDistributionFile, line));
        return;
    }
    // A band without a positive count has no interval between its loads: it is left out.
    if (!ok || (count <= 0 && !boxLines)) {
        LogFileError(source, EVENT_FILE_FORMAT, LogTextDataFormatError(m_strDistributionFile, line));
        return;
    }
    CKorvexDoc* document = source ? source->GetDocument() : nullptr;
    int start = RunSecondsAt(document, h1, m1, s1);
    int end = RunSecondsAt(document, h2, m2, s2);
    m_fBandStart = float(start);
    m_fBandEnd = float(end);
    m_fBandInterval = count > 0 ? float(end - start) / float(count) : std::numeric_limits<float>::infinity();
    m_bBandReady = 1;
    accumulatedTime = m_fBandInterval / 2.0f;
}

// ---- Generation file -----------------------------------------------------------------------------

void CLoadGenerationFiles::ReadNextGenerationRecord(CGLElement* source) {
    ResolvePaths();
    m_bGenRecordReady = 0;
    if (!m_generation.EnsureOpen(m_strGenerationFile, source)) return;
    CString line;
    if (!m_generation.NextLine(line)) return;

    // Bank, bay and level, then the columns switched on, in their order.
    const bool boxLines = m_lineForm == BOX_LINES;
    int expected[3 + COL_COUNT];
    int count = 0;
    if (!boxLines)
        for (int i = 0; i < 3; ++i) expected[count++] = -1 - i;
    for (int c = 0; c < COL_COUNT; ++c)
        if (m_bGenColumn[c]) expected[count++] = c;

    CString fields[3 + COL_COUNT];
    CString rest = line;
    for (int i = 0; i < count; ++i) {
        if (!TakeField(rest, fields[i]) && i + 1 < count) {
            LogFileError(source, EVENT_FILE_FORMAT,
                         boxLines ? LogTextDataFormatError(m_strGenerationFile, line) : LogTextNotSpecified());
            return;
        }
    }

    // Check the time before anything changes, so that a rejected line leaves the record as it was.
    CKorvexDoc* document = source ? source->GetDocument() : nullptr;
    float time = m_fRecTime;
    for (int i = 0; i < count; ++i) {
        if (expected[i] == COL_TIME && !TimeOfDayToSeconds(fields[i], time, document)) {
            LogFileError(source, EVENT_FILE_FORMAT, LogTextTimeFormatError(m_strGenerationFile, line));
            return;
        }
    }
    for (int i = 0; i < count; ++i) {
        CString text = fields[i];
        switch (expected[i]) {
        case -1: m_nRecBank = std::atoi(text.c_str()); break;
        case -2: m_nRecBay = std::atoi(text.c_str()); break;
        case -3: m_nRecLevel = std::atoi(text.c_str()); break;
        case COL_BARCODE: m_strRecBarcode = text.Trim(); break;
        case COL_TIME: m_fRecTime = time; break;
        case COL_DESTINATION: m_strRecDestination = text.Trim(); break;
        case COL_LOAD_COUNT: m_nRecLoadCount = std::atoi(text.c_str()); break;
        case COL_LOAD_BARCODE: m_strRecLoadBarcode = text.Trim(); break;
        default: break;
        }
    }
    m_bGenRecordReady = 1;
}

// ---- Barcode file --------------------------------------------------------------------------------

bool CLoadGenerationFiles::LookupBarcodeRecord(CGLElement* source, CString barcode, float& length, float& height,
                                               float& width, float& red, float& green, float& blue) {
    ResolvePaths();
    barcode.Trim();
    CGenerationLineFile file;
    if (!file.Open(m_strBarcodeFile, source ? source->GetDocument() : nullptr)) {
        LogFileError(source, EVENT_FILE_OPEN, LogTextNotSpecified());
        return false;
    }
    CString line;
    while (file.ReadLine(line)) {
        CString rest = line, key;
        bool more = TakeField(rest, key);
        if (key.Trim() != barcode) continue;

        const int wanted = m_bBarcodeRGB ? 6 : 3;
        float values[6] = {};
        for (int i = 0; i < wanted; ++i) {
            CString field;
            if (!more) {
                LogFileError(source, EVENT_FILE_FORMAT, LogTextDataFormatError(m_strBarcodeFile, line));
                return false;
            }
            more = TakeField(rest, field);
            values[i] = ReadReal(field);
        }
        length = values[0], height = values[1], width = values[2];
        if (m_bBarcodeRGB) red = values[3], green = values[4], blue = values[5];
        return true;
    }
    return false;
}

void CLoadGenerationFiles::CloseFiles() {
    m_distribution.Close();
    m_generation.Close();
    m_bBandReady = 0;
    m_bGenRecordReady = 0;
}

void CLoadGenerationFiles::RecordFileNames(CArchive& ar, int& useDistribution, int& useGeneration,
                                           bool relativeToModel) {
    const bool storing = ar.IsStoring();
    if (storing) ResolvePaths();
    RecordInt(ar, useDistribution);
    RecordPath(ar, m_strDistributionFile, false);
    RecordInt(ar, useGeneration);
    RecordPath(ar, m_strGenerationFile, false);
    RecordPath(ar, m_strBarcodeFile, false);
    if (!storing) ResolvePathsLater(relativeToModel ? RecordModelFile(ar) : CString());
}
