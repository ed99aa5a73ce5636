/*
 * Feeds the calculator seconds and counts per named state, then reads back totals, rates and
 * counts. Time reaches the total when it is added under the empty name or with a last argument of
 * 1; a named state with 0 there keeps its time to itself. A named rate is that state's time over
 * the total, while the empty name asks for the sum of the states' times over one interval per
 * state. Both are capped at 1, and a zero divisor from a missing total or interval gives -1. The
 * last tests pin the stored record and how damaged ones are read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/doc/GeneralOperationRateCalc.h"
#include "fw/Archive.h"

namespace {
const CString kBusy = "稼働率";
}

TEST(GeneralOperationRateCalc, NewCalculator) {
    CGeneralOperationRateCalc c;
    // With a total of 0 there is nothing to divide by, so a named rate is -1 even for an unknown
    // state. The aggregate over no states is 0 instead.
    EXPECT_EQ(c.GetRate(kBusy), -1.0);
    EXPECT_EQ(c.GetRate(""), 0.0);
    EXPECT_EQ(c.GetInterval(), 600.0);
    EXPECT_EQ(c.GetTotalTime(), 0.0);
    EXPECT_FALSE(c.IsIntervalElapsed());
    int n = 7;
    // A failed lookup still writes the output, so the 7 becomes 0 and callers cannot keep an old
    // count by accident.
    EXPECT_FALSE(c.GetStateCount(kBusy, n));
    EXPECT_EQ(n, 0);
}

TEST(GeneralOperationRateCalc, BusyAndIdleTimeOverAnInterval) {
    CGeneralOperationRateCalc c;
    // The last argument of 1 puts each second into both the state and the total. With the 450 s
    // added below under the empty name, the total is 150 + 450 = 600, exact in doubles because the
    // steps are whole numbers.
    for (int i = 0; i < 150; ++i) c.AddStateTime(1.0, kBusy, 1);
    c.AddStateCount(kBusy, 1);
    c.AddStateCount(kBusy, 2);
    EXPECT_FALSE(c.IsIntervalElapsed());
    for (int i = 0; i < 450; ++i) c.AddStateTime(1.0, "", 0);
    EXPECT_EQ(c.GetTotalTime(), 600.0);
    EXPECT_TRUE(c.IsIntervalElapsed());
    // 150 s of 600 s is 0.25. Once there is a total, an unknown state rates 0 and no longer -1.
    EXPECT_DOUBLE_EQ(c.GetRate(kBusy), 0.25);
    EXPECT_EQ(c.GetRate("待機"), 0.0);
    EXPECT_DOUBLE_EQ(c.GetRate(""), 0.25);   // one state: its time over one interval
    int n = 0;
    EXPECT_TRUE(c.GetStateCount(kBusy, n));
    EXPECT_EQ(n, 3);

    // Reset keeps the states with nothing in them.
    c.Reset();
    EXPECT_EQ(c.GetTotalTime(), 0.0);
    EXPECT_EQ(c.GetRate(kBusy), -1.0);
    EXPECT_TRUE(c.GetStateCount(kBusy, n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(c.GetRate(""), 0.0);
}

TEST(GeneralOperationRateCalc, RateIsLimitedToOne) {
    CGeneralOperationRateCalc c;
    c.AddStateTime(10.0, "", 0);
    c.AddStateTime(50.0, kBusy, 0);   // the state's time, not the total
    EXPECT_EQ(c.GetTotalTime(), 10.0);
    // 50 s over a total of 10 s would be 5, so the cap applies.
    EXPECT_EQ(c.GetRate(kBusy), 1.0);
    // Aggregate over several states: times over one interval each.
    c.SetInterval(20.0);
    c.AddStateTime(30.0, "2", 0);
    // Two states hold 50 + 30 = 80 s. Over two intervals of 20 s that is 2, capped to 1; with 100
    // s it is 80 / 200 = 0.4.
    EXPECT_EQ(c.GetRate(""), 1.0);
    c.SetInterval(100.0);
    EXPECT_DOUBLE_EQ(c.GetRate(""), 80.0 / 200.0);
    c.SetInterval(0.0);
    EXPECT_EQ(c.GetRate(""), -1.0);
}

TEST(GeneralOperationRateCalc, CountsAndMeasuringFlag) {
    CGeneralOperationRateCalc c;
    int n = -1;
    c.AddStateCount("1", 5);   // unknown: nothing happens
    EXPECT_FALSE(c.GetStateCount("1", n));
    EXPECT_EQ(n, 0);
    c.SetStateCount("1", 5);   // creates the state
    EXPECT_TRUE(c.GetStateCount("1", n));
    EXPECT_EQ(n, 5);

    // The flag stops time only: the total stays 0, while the count still grows from 5 to 7.
    c.m_bMeasuring = FALSE;
    c.AddStateTime(5.0, "1", 1);
    c.AddStateTime(5.0, "", 0);
    EXPECT_EQ(c.GetTotalTime(), 0.0);
    c.AddStateCount("1", 2);
    EXPECT_TRUE(c.GetStateCount("1", n));
    EXPECT_EQ(n, 7);
}

TEST(GeneralOperationRateCalc, RecordIsByteExactAndRoundTrips) {
    CGeneralOperationRateCalc c;
    c.SetInterval(300.0);
    c.AddStateTime(12.5, kBusy, 1);
    c.AddStateTime(2.5, "", 0);
    c.AddStateCount(kBusy, 4);

    // The record is spelled out field by field, so a changed order or width fails here before it
    // makes stored models unreadable.
    CArchive expected;
    expected << int32_t(1) << int32_t(1) << 15.0 << 300.0;
    expected.WriteCount(1);
    expected << kBusy;
    const char* name = "CGeneralOperationRateCalcValue";
    // The first object of a class is preceded by the new-class tag 0xFFFF, the schema number, the
    // name's length and the name without its terminating zero.
    expected << uint16_t(0xFFFF) << uint16_t(1) << uint16_t(std::strlen(name));
    expected.Write(name, std::strlen(name));
    expected << int32_t(1) << 12.5 << int32_t(4);

    CArchive out;
    c.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    CGeneralOperationRateCalc back;
    back.SetStateCount("old", 1);   // replaced by what is read
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetInterval(), 300.0);
    EXPECT_EQ(back.GetTotalTime(), 15.0);
    EXPECT_EQ(back.m_mapStates.GetCount(), 1);
    EXPECT_DOUBLE_EQ(back.GetRate(kBusy), 12.5 / 15.0);
    int n = 0;
    EXPECT_TRUE(back.GetStateCount(kBusy, n));
    EXPECT_EQ(n, 4);
}

namespace {
// The calculator's fields before its state map: measuring, total 1 s, interval 600 s; then the count.
void WriteHeader(CArchive& ar, uint32_t states) {
    ar << int32_t(1) << int32_t(1) << 1.0 << 600.0;
    ar.WriteCount(states);
}
} // namespace

// A damaged record that names one state record for two states is refused (it would be freed twice);
// a state stored twice keeps the later record.
TEST(GeneralOperationRateCalc, DamagedStateMapIsRefusedOrRepaired) {
    CGeneralOperationRateCalcValue a, b;
    a.m_nCount = 1;
    b.m_nCount = 2;
    {
        CArchive ar;
        WriteHeader(ar, 2);
        ar << CString("x");
        ar.WriteObject(&a);
        ar << CString("y");
        ar.WriteObject(&a);   // back-reference to the same record
        CArchive in(ar.GetBuffer());
        CGeneralOperationRateCalc c;
        EXPECT_THROW(c.Serialize(in), CArchiveException);
    }
    {
        CArchive ar;
        // The count must match the three pairs that follow. The two records for "x" are separate
        // objects, so replacing the first is no double ownership, and the null record for "z"
        // reads as a state with count 0.
        WriteHeader(ar, 3);
        ar << CString("x");
        ar.WriteObject(&a);
        ar << CString("x");
        ar.WriteObject(&b);
        ar << CString("z");
        ar.WriteObject(nullptr);
        CArchive in(ar.GetBuffer());
        CGeneralOperationRateCalc c;
        c.Serialize(in);
        int n = 0;
        EXPECT_TRUE(c.GetStateCount("x", n));
        EXPECT_EQ(n, 2);
        EXPECT_TRUE(c.GetStateCount("z", n));
        EXPECT_EQ(n, 0);
    }
}
