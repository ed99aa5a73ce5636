// Reading the distribution, generation and barcode files of a load source: fields, time fields,
// line ends, resuming after a reload, and the events logged for faulty files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "common/DocTestSupport.h"
#include "common/ModelFileBytes.h"
#include "common/ScratchDir.h"
#include "devices/loads/sources/LoadGenerationFiles.h"

namespace {

class GenerationFilesTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    RecordingHost host;
    CKorvexDoc doc;
    // Written where the model looks for it (the data folder while it is not saved).
    void WriteBytes(const std::string& name, const std::string& bytes) { WriteModelFile(&doc, name, bytes); }
    ScriptedElement source{"PALLET_SOURCE_00001", 1};
    CLoadGenerationFiles files;

    void SetUp() override {
        doc.SetHost(&host);
        doc.SetStartDateTime(COleDateTime(2004, 9, 7, 0, 0, 0));
        source.SetDocument(&doc);
    }
    void StartAt(int h, int m, int s) { doc.SetStartDateTime(COleDateTime(2004, 9, 7, h, m, s)); }
    // Only the listed columns of the generation line switched on.
    void Columns(std::initializer_list<int> on) {
        for (int& c : files.m_bGenColumn) c = 0;
        for (int c : on) files.m_bGenColumn[c] = 1;
    }
    std::string LastMessage() const { return host.messages.empty() ? std::string() : host.messages.back(); }
};

TEST_F(GenerationFilesTest, DistributionBandsSpreadTheirLoadsOverTheBand) {
    StartAt(8, 0, 0);
    WriteBytes("Distribution.dat", "08:00:00,09:00:00,4\n08:00:00,09:00:00,4,x\r\n 09:00:00 ,09:30:00,3");
    float accumulated = -1;
    files.ReadNextDistributionBand(&source, accumulated);
    ASSERT_TRUE(files.m_bBandReady);
    EXPECT_EQ(files.m_fBandStart, 0.0f);
    EXPECT_EQ(files.m_fBandEnd, 3600.0f);
    EXPECT_EQ(files.m_fBandInterval, 900.0f);
    EXPECT_EQ(accumulated, 450.0f);

    files.ReadNextDistributionBand(&source, accumulated);
    ASSERT_TRUE(files.m_bBandReady);
    EXPECT_EQ(files.m_fBandInterval, 900.0f);

    files.ReadNextDistributionBand(&source, accumulated);
    ASSERT_TRUE(files.m_bBandReady);
    EXPECT_EQ(files.m_fBandStart, 3600.0f);
    EXPECT_EQ(files.m_fBandEnd, 5400.0f);
    EXPECT_EQ(files.m_fBandInterval, 600.0f);
    EXPECT_EQ(accumulated, 300.0f);

    files.ReadNextDistributionBand(&source, accumulated);
    EXPECT_FALSE(files.m_bBandReady);
    EXPECT_EQ(files.m_distribution.m_nLinesRead, 3);
    EXPECT_TRUE(host.messages.empty());
}

// Run seconds are truncated toward zero after a half-second margin is added, so a whole second
// before the start comes out one second nearer to it.
TEST_F(GenerationFilesTest, ABandBeforeTheRunStartIsNegative) {
    StartAt(8, 0, 0);
    WriteBytes("Distribution.dat", "07:00:00,07:30:00,2\n");
    float accumulated = 0;
    files.ReadNextDistributionBand(&source, accumulated);
    ASSERT_TRUE(files.m_bBandReady);
    EXPECT_EQ(files.m_fBandStart, -3599.0f);
    EXPECT_EQ(files.m_fBandEnd, -1799.0f);
}

// A band without a positive count would make an infinite interval (0) or a load every step
// (negative); such a band, and one with faulty times, is logged and left out.
TEST_F(GenerationFilesTest, FaultyDistributionLinesAreLoggedAndSkipped) {
    const char* faulty[] = {"08:00:00,09:00:00,0", "08:00:00,09:00:00,-4", "08:00:00,09:00:00,x", "8:00:00,09:00:00,4",
                            "08:00:00;09:00:00;4", ""};
    for (const char* line : faulty) {
        host.messages.clear();
        files.CloseFiles();
        WriteBytes("Distribution.dat", std::string(line) + "\n08:00:00,10:00:00,2\n");
        float accumulated = 7;
        files.ReadNextDistributionBand(&source, accumulated);
        EXPECT_FALSE(files.m_bBandReady) << line;
        EXPECT_EQ(accumulated, 7.0f) << line;
        EXPECT_EQ(LastMessage(), std::string("PALLET_SOURCE_00001, Data Format Error. File Distribution.dat Data ") + line);
        files.ReadNextDistributionBand(&source, accumulated);
        EXPECT_TRUE(files.m_bBandReady) << line;
        EXPECT_EQ(files.m_fBandInterval, 3600.0f) << line;
    }
}

TEST_F(GenerationFilesTest, FullGenerationLine) {
    WriteBytes("Generation.dat", "1,2,3, P001 ,00:10:00, GATE1 ,5, B01 ,ignored\n");
    files.ReadNextGenerationRecord(&source);
    ASSERT_TRUE(files.m_bGenRecordReady);
    EXPECT_EQ(files.m_nRecBank, 1);
    EXPECT_EQ(files.m_nRecBay, 2);
    EXPECT_EQ(files.m_nRecLevel, 3);
    EXPECT_EQ(files.m_strRecBarcode, CString("P001"));
    EXPECT_EQ(files.m_fRecTime, 600.0f);
    EXPECT_EQ(files.m_strRecDestination, CString("GATE1"));
    EXPECT_EQ(files.m_nRecLoadCount, 5);
    EXPECT_EQ(files.m_strRecLoadBarcode, CString("B01"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GenerationFilesTest, SwitchedOffColumnsTakeNoPlaceAndKeepTheirValues) {
    Columns({CLoadGenerationFiles::COL_BARCODE});
    files.m_nRecLoadCount = 9;
    WriteBytes("Generation.dat", "1,2,3,P001\n4,5,6\n7,8,9,P002,00:10:00\n");
    files.ReadNextGenerationRecord(&source);
    ASSERT_TRUE(files.m_bGenRecordReady);
    EXPECT_EQ(files.m_strRecBarcode, CString("P001"));
    EXPECT_EQ(files.m_strRecDestination, CString("UNKNOWN"));
    EXPECT_EQ(files.m_strRecLoadBarcode, CString("b00001"));
    EXPECT_EQ(files.m_nRecLoadCount, 9);

    // The line ends before the barcode column: rejected, but consumed.
    files.ReadNextGenerationRecord(&source);
    EXPECT_FALSE(files.m_bGenRecordReady);
    EXPECT_EQ(LastMessage(), "PALLET_SOURCE_00001, is not specified.");
    EXPECT_EQ(files.m_nRecBank, 1);

    files.ReadNextGenerationRecord(&source);
    ASSERT_TRUE(files.m_bGenRecordReady);
    EXPECT_EQ(files.m_nRecBank, 7);
    EXPECT_EQ(files.m_strRecBarcode, CString("P002"));
}

TEST_F(GenerationFilesTest, GenerationTimeFields) {
    Columns({CLoadGenerationFiles::COL_TIME});
    StartAt(0, 5, 0);
    struct {
        const char* line;
        bool ok;
        float seconds;
    } cases[] = {
        {"1,1,1, 00:10:00 ", true, 300.0f}, {"1,1,1,00:00:00", true, -299.0f}, {"1,1,1,23:59:59", true, 86099.0f},
        {"1,1,1,0:10:00", false, 0}, {"1,1,1,00-10-00", false, 0}, {"1,1,1,00:10:000", false, 0}, {"1,1,1,", false, 0},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        files.CloseFiles();
        WriteBytes("Generation.dat", std::string(c.line) + "\n");
        files.ReadNextGenerationRecord(&source);
        EXPECT_EQ(bool(files.m_bGenRecordReady), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(files.m_fRecTime, c.seconds) << c.line;
            EXPECT_TRUE(host.messages.empty()) << c.line;
        } else {
            EXPECT_EQ(LastMessage(), std::string("PALLET_SOURCE_00001, Time Format Error. File Generation.dat Data ") + c.line);
        }
    }
}

TEST_F(GenerationFilesTest, TimeOfDayParsing) {
    int h = -1, m = -1, s = -1;
    EXPECT_TRUE(CLoadGenerationFiles::ParseTimeOfDay("\t12:34:56  ", h, m, s));
    EXPECT_EQ(h * 10000 + m * 100 + s, 123456);
    EXPECT_FALSE(CLoadGenerationFiles::ParseTimeOfDay("12:3:456", h, m, s));
    EXPECT_FALSE(CLoadGenerationFiles::ParseTimeOfDay("", h, m, s));
    float seconds = 0;
    StartAt(23, 0, 0);
    EXPECT_TRUE(CLoadGenerationFiles::TimeOfDayToSeconds("23:00:01", seconds, &doc));
    EXPECT_EQ(seconds, 1.0f);
    EXPECT_FALSE(CLoadGenerationFiles::TimeOfDayToSeconds("23:00", seconds, &doc));
}

TEST_F(GenerationFilesTest, ResumesAfterTheConsumedLinesAndStartsOverAfterClose) {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += std::to_string(i) + ",0,0,P,00:00:00,D,1,B\r\n";
    WriteBytes("Generation.dat", text);
    // As loaded from a model saved after ten lines were consumed.
    files.m_generation.m_nLinesRead = 10;
    files.ReadNextGenerationRecord(&source);
    ASSERT_TRUE(files.m_bGenRecordReady);
    EXPECT_EQ(files.m_nRecBank, 11);
    EXPECT_EQ(files.m_generation.m_nLinesRead, 11);

    files.CloseFiles();
    EXPECT_EQ(files.m_generation.m_nLinesRead, 0);
    EXPECT_FALSE(files.m_bGenRecordReady);
    files.ReadNextGenerationRecord(&source);
    EXPECT_EQ(files.m_nRecBank, 1);

    // A counter beyond the file's end leaves nothing to read.
    files.CloseFiles();
    files.m_generation.m_nLinesRead = 40;
    files.ReadNextGenerationRecord(&source);
    EXPECT_FALSE(files.m_bGenRecordReady);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GenerationFilesTest, MissingFilesAreLoggedAtEveryRead) {
    float accumulated = 0;
    files.ReadNextGenerationRecord(&source);
    files.ReadNextDistributionBand(&source, accumulated);
    float l = 0, h = 0, w = 0, r = 0, g = 0, b = 0;
    EXPECT_FALSE(files.LookupBarcodeRecord(&source, "B01", l, h, w, r, g, b));
    files.ReadNextGenerationRecord(&source);
    ASSERT_EQ(host.messages.size(), 4u);
    for (const auto& m : host.messages) EXPECT_EQ(m, "PALLET_SOURCE_00001, is not specified.");

    // Once the file exists the next read takes its first line.
    WriteBytes("Generation.dat", "5,6,7,P,00:00:00,D,1,B");
    files.ReadNextGenerationRecord(&source);
    EXPECT_TRUE(files.m_bGenRecordReady);
    EXPECT_EQ(files.m_nRecBank, 5);
}

TEST_F(GenerationFilesTest, BarcodeLookup) {
    for (const char* eol : {"\n", "\r\n"}) {
        WriteBytes("Barcode.dat", std::string("A,9,9,9") + eol + "B01,0.3,0.2,0.4" + eol + "B01,1,1,1" + eol +
                                      "C02 ,0.5,0.6,0.7,0.1,0.2,0.3");
        float l = 0, h = 0, w = 0, r = -1, g = -1, b = -1;
        ASSERT_TRUE(files.LookupBarcodeRecord(&source, " B01", l, h, w, r, g, b));
        EXPECT_FLOAT_EQ(l, 0.3f);
        EXPECT_FLOAT_EQ(h, 0.2f);
        EXPECT_FLOAT_EQ(w, 0.4f);
        EXPECT_EQ(r, -1.0f);  // colours only with the colour columns on

        files.m_bBarcodeRGB = 1;
        ASSERT_TRUE(files.LookupBarcodeRecord(&source, "C02", l, h, w, r, g, b));
        EXPECT_FLOAT_EQ(w, 0.7f);
        EXPECT_FLOAT_EQ(b, 0.3f);
        files.m_bBarcodeRGB = 0;

        EXPECT_FALSE(files.LookupBarcodeRecord(&source, "b01", l, h, w, r, g, b));
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(GenerationFilesTest, BarcodeLineWithoutItsFieldsIsAFormatError) {
    WriteBytes("Barcode.dat", "B01,0.3,0.2\nB01,1,1,1\n");
    float l = 5, h = 5, w = 5, r = 0, g = 0, b = 0;
    EXPECT_FALSE(files.LookupBarcodeRecord(&source, "B01", l, h, w, r, g, b));
    EXPECT_EQ(l, 5.0f);
    EXPECT_EQ(LastMessage(), "PALLET_SOURCE_00001, Data Format Error. File Barcode.dat Data B01,0.3,0.2");

    files.m_bBarcodeRGB = 1;
    WriteBytes("Barcode.dat", "B01,0.3,0.2,0.4,1,1\n");
    EXPECT_FALSE(files.LookupBarcodeRecord(&source, "B01", l, h, w, r, g, b));
}

TEST_F(GenerationFilesTest, LinesAreInTheSystemCodePage) {
    // "目的" in GB18030.
    WriteBytes("Generation.dat", "1,2,3,P,00:00:00,\xC4\xBF\xB5\xC4,1,B\n");
    files.ReadNextGenerationRecord(&source);
    ASSERT_TRUE(files.m_bGenRecordReady);
    EXPECT_EQ(files.m_strRecDestination, CString("目的"));
}

} // namespace

// ---- Sums of sub-steps -----------------------------------------------------------------------------

namespace {
// The sums as a source's steps make them: one float addition after another.
float AddedOneByOne(float elapsed, float dt, long long steps) {
    for (; steps > 0; --steps) elapsed += dt;
    return elapsed;
}
long long CountedOneByOne(float elapsed, float interval, float dt, bool orReached) {
    long long steps = 0;
    while (!(orReached ? elapsed >= interval : elapsed > interval)) {
        if (++steps > (1 << 22)) return -1;
        elapsed += dt;
    }
    return steps;
}
}  // namespace

TEST(SubStepSums, AreTheSumsOfOneAdditionAtATimeToTheLastBit) {
    // Steps of every kind: decimal fractions, a step whose rounding ties in some binades
    // (3 * 2^-24 is 1.5 units of [1, 2)), steps far below and far above the start, starts at zero,
    // below zero, in the subnormal range, one unit above 1 (an odd last bit, where the first
    // addition of a run rounds otherwise than the rest), on and just below a power of two.
    const float steps[] = {0.1f, 0.05f, 0.0333333f, 0.02f, 1.0f / 60.0f, 0.3f, 3.0f * 0x1p-24f, 0x1p-30f, 7.5f, 1e-3f};
    const float starts[] = {0.0f, -0.25f, 1e-40f, 0.1f, 1.0f, 1.0f + 0x1p-23f, 0x1p4f - 0x1p-20f, 0x1p4f, 3.7f, 59.95f, 1000.0f, 1e7f};
    const long long counts[] = {0, 1, 2, 3, 7, 100, 999, 5000};
    for (float dt : steps)
        for (float start : starts)
            for (long long n : counts) {
                const float want = AddedOneByOne(start, dt, n);
                const float got = CLoadGenerationFiles::AddSteps(start, dt, n);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
                    << "start " << start << " dt " << dt << " n " << n << ": " << got << " != " << want;
            }
}

TEST(SubStepSums, AKeptSumServesOnlyTheStartStepAndCountItWasKeptFor) {
    // A sum kept for 0.3 + 399 steps of 0.1: a marker value shows whether it was taken.
    CKeptStepSum kept;
    const float marker = -7.0f;
    kept.Keep(0.3f, 0.1f, 399, marker);
    struct Case {
        float from, dt;
        long long steps;
        bool takesKept;
    };
    const Case cases[] = {
        {0.3f, 0.1f, 399, true},
        {0.3f, 0.1f, 398, false},
        {0.3f, 0.1f, 400, false},
        {std::nextafter(0.3f, 1.0f), 0.1f, 399, false},
        {0.3f, std::nextafter(0.1f, 1.0f), 399, false},
        {-0.3f, 0.1f, 399, false},
    };
    for (const Case& c : cases) {
        const float want = c.takesKept ? marker : AddedOneByOne(c.from, c.dt, c.steps);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(kept.Add(c.from, c.dt, c.steps)), std::bit_cast<std::uint32_t>(want))
            << c.from << " + " << c.steps << " x " << c.dt;
    }
    // Nothing kept: every sum is added.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(CKeptStepSum().Add(0.0f, 0.1f, 10)),
              std::bit_cast<std::uint32_t>(AddedOneByOne(0.0f, 0.1f, 10)));
}

TEST(SubStepSums, ASourceSleepsForAllTheStepsButTheOneThatPassesAndWakesToTheirSum) {
    struct Case {
        float elapsed, interval, dt;
        bool orReached;
    };
    const Case cases[] = {
        {0.0f, 5.0f, 0.1f, false},     {0.0f, 5.0f, 0.25f, false},  {0.0f, 5.0f, 0.25f, true},
        {0.0731f, 44.0f, 0.05f, false}, {4.95f, 5.0f, 0.1f, false},  {4.85f, 5.0f, 0.1f, false},
        {0.0f, 0.0f, 0.1f, false},     {0.0f, 0.0f, 0.1f, true},    {6.0f, 5.0f, 0.1f, false},
        {0.0f, 60.0f, 1.0f / 60, true}, {1e9f, 2e9f, 0.1f, false},
    };
    for (const Case& c : cases) {
        CKeptStepSum kept;
        const long long idle = kept.SleepUntilPast(c.elapsed, c.interval, c.dt, c.orReached);
        const long long counted = CountedOneByOne(c.elapsed, c.interval, c.dt, c.orReached);
        EXPECT_EQ(idle, std::max(counted - 1, 0LL))
            << c.elapsed << " to " << c.interval << " by " << c.dt << (c.orReached ? " (or reached)" : "");
        // Waking after the whole sleep, and after part of it, gives the sums the steps give.
        for (long long passes : {idle, idle / 2})
            EXPECT_EQ(std::bit_cast<std::uint32_t>(kept.Add(c.elapsed, c.dt, passes)),
                      std::bit_cast<std::uint32_t>(AddedOneByOne(c.elapsed, c.dt, passes)))
                << c.elapsed << " + " << passes << " x " << c.dt;
    }
}

TEST(SubStepSums, CountTheStepsUntilPastAsOneAdditionAtATime) {
    struct Case {
        float elapsed, interval, dt;
    };
    const Case cases[] = {
        {0.0f, 60.0f, 0.1f},     {0.0f, 20.0f, 0.1f},       {5.3f, 44.0f, 0.1f},     {0.0f, 5.0f, 0.1f},
        {0.0f, 1.0f, 0.1f},      {0.0f, 0.3f, 0.1f},        {0.0f, 0.0f, 0.1f},      {-2.0f, 3.0f, 0.05f},
        {0.0f, 7.0f, 1.0f / 60}, {1.0f, 2.0f, 3.0f * 0x1p-24f}, {0.0f, 16.0f, 0.0333333f}, {0.0f, 1e9f, 0.1f},
        {61.0f, 60.0f, 0.1f},    {0.0f, 100.0f, 7.5f},      {0.0f, 3600.0f, 0.02f},  {1e-40f, 1e-3f, 1e-6f},
    };
    for (const Case& c : cases)
        for (bool orReached : {false, true}) {
            float beforePast = -1.0f;
            const long long steps = CLoadGenerationFiles::SubStepsUntilPast(c.elapsed, c.interval, c.dt, orReached, &beforePast);
            EXPECT_EQ(steps, CountedOneByOne(c.elapsed, c.interval, c.dt, orReached))
                << c.elapsed << " to " << c.interval << " by " << c.dt << (orReached ? " (or reached)" : "");
            // The time one sub-step short of passing, to the last bit.
            if (steps >= 1) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(beforePast),
                          std::bit_cast<std::uint32_t>(AddedOneByOne(c.elapsed, c.dt, steps - 1)))
                    << c.elapsed << " to " << c.interval << " by " << c.dt << (orReached ? " (or reached)" : "");
            }
        }
    // A sum that stops growing never passes: no answer.
    EXPECT_EQ(CLoadGenerationFiles::SubStepsUntilPast(1e9f, 2e9f, 0.1f), -1);
}

TEST(SubStepSums, CountTheStepsUntilPastForEveryIntervalOfASourcesRange) {
    // Whole intervals from 1 s to 60 s from starts a source is left with after a load (zero, a
    // remainder of a step, just off a step) by steps whose sums land on the interval exactly
    // (0.25, 0.5) or never (0.1, 0.05, 1/60): the first sum past (or reaching) the interval and the
    // sum one step before it, to the last bit.
    const float steps[] = {0.1f, 0.05f, 1.0f / 60.0f, 0.25f, 0.5f};
    for (float dt : steps) {
        const float starts[] = {0.0f, dt / 3.0f, dt * 0.999f, std::nextafter(dt, 0.0f), 0x1p-20f};
        for (int whole = 1; whole <= 60; ++whole)
            for (float start : starts)
                for (bool orReached : {false, true}) {
                    const float interval = float(whole);
                    float beforePast = -1.0f;
                    const long long steps =
                        CLoadGenerationFiles::SubStepsUntilPast(start, interval, dt, orReached, &beforePast);
                    const long long want = CountedOneByOne(start, interval, dt, orReached);
                    ASSERT_EQ(steps, want) << start << " to " << interval << " by " << dt << (orReached ? " (or reached)" : "");
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(beforePast),
                              std::bit_cast<std::uint32_t>(AddedOneByOne(start, dt, want - 1)))
                        << start << " to " << interval << " by " << dt << (orReached ? " (or reached)" : "");
                }
    }
}

TEST(SubStepSums, CountAndSumAsOneAdditionAtATimeOnRandomStartsIntervalsAndSteps) {
    // Steps of any size, and steps that tie in some binades (an odd number of half units of a
    // binade, whose first addition there rounds by the sum's last bit); starts at zero, within a
    // step, up to two hundred steps on; intervals up to a few thousand steps away, some exactly on
    // a sum: the count until past (or reached), the sum one step short of it, and the sum of a
    // given number of steps, to the last bit.
    std::mt19937 random(20261217);
    auto uniform = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int i = 0; i < 20000; ++i) {
        float dt = 0.0f;
        switch (i % 3) {
            case 0: dt = float(std::exp(uniform(std::log(1e-4), std::log(5.0)))); break;
            case 1: dt = std::ldexp(float(2 * (random() % 64) + 1), int(random() % 16) - 31); break;
            default: dt = std::array{0.1f, 0.05f, 0.02f, 1.0f / 60.0f, 0.25f}[random() % 5]; break;
        }
        float start = 0.0f;
        switch (random() % 3) {
            case 0: break;
            case 1: start = float(uniform(0.0, dt)); break;
            default: start = float(uniform(0.0, 200.0 * double(dt))); break;
        }
        float interval = start + float(uniform(0.0, 3000.0)) * dt;
        if (random() % 5 == 0) interval = AddedOneByOne(start, dt, static_cast<long long>(random() % 3000));
        const bool orReached = random() % 2 != 0;
        SCOPED_TRACE(testing::Message() << std::hexfloat << start << " to " << interval << " by " << dt
                                        << (orReached ? " (or reached)" : ""));
        float beforePast = -1.0f;
        const long long steps = CLoadGenerationFiles::SubStepsUntilPast(start, interval, dt, orReached, &beforePast);
        ASSERT_EQ(steps, CountedOneByOne(start, interval, dt, orReached));
        if (steps >= 1) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(beforePast), std::bit_cast<std::uint32_t>(AddedOneByOne(start, dt, steps - 1)));
        }
        const long long n = static_cast<long long>(random() % 3000);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(CLoadGenerationFiles::AddSteps(start, dt, n)),
                  std::bit_cast<std::uint32_t>(AddedOneByOne(start, dt, n)))
            << n << " steps";
    }
}
