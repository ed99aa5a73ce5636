/*
 * Checks the conversions between the internal metres, metres per second and seconds and the units
 * shown to the user. Units are chosen by a small integer code or by their display name, and the
 * by-name functions give the same results as going from name to code to factor. Unknown codes and
 * names leave the value unchanged.
 */
#include <gtest/gtest.h>

#include "core/UnitConversion.h"

TEST(UnitConversion, ByCode) {
    using Fn = double (*)(int, double);
    // The functions take the unit code first and the value second, so one pointer type serves all
    // rows.
    const struct {
        Fn fn;
        const char* name;
        int code;
        double in, out;
    } cases[] = {
        {MetresToLengthUnit, "m->mm", 0, 1.5, 1500},
        {MetresToLengthUnit, "m->cm", 1, 1.5, 150},
        {MetresToLengthUnit, "m->m", 2, 1.5, 1.5},
        {MetresToLengthUnit, "m->inch", 3, 0.0254, 1},
        {MetresToLengthUnit, "m->feet", 4, 0.305, 1},
        {MetresToLengthUnit, "m->?", 5, 1.5, 1.5},
        {MetresToLengthUnit, "m->?", -1, 1.5, 1.5},
        {LengthUnitToMetres, "mm->m", 0, 1500, 1.5},
        {LengthUnitToMetres, "cm->m", 1, 150, 1.5},
        {LengthUnitToMetres, "inch->m", 3, 100, 2.54},
        {LengthUnitToMetres, "feet->m", 4, 100, 30.5},  // a foot counts as 30.5 cm
        {LengthUnitToMetres, "?->m", 7, 3, 3},
        {SpeedToDisplayUnit, "m/s->m/min", 0, 1, 60},
        {SpeedToDisplayUnit, "code 1", 1, 1, 6000},
        {SpeedToDisplayUnit, "code 2", 2, 1, 600000},
        {SpeedToDisplayUnit, "code 3", 3, 2, 2},
        {SpeedToMetresPerSecond, "m/min->m/s", 0, 60, 1},
        {SpeedToMetresPerSecond, "code 1", 1, 6000, 1},
        {SpeedToMetresPerSecond, "code 2", 2, 600000, 1},
        {SpeedToMetresPerSecond, "code 3", 3, 2, 2},
        {SecondsToTimeUnit, "s", 0, 90, 90},
        {SecondsToTimeUnit, "min", 1, 90, 1.5},
        {SecondsToTimeUnit, "h", 2, 5400, 1.5},
        {SecondsToTimeUnit, "?", 3, 90, 90},
        {TimeUnitToSeconds, "min", 1, 1.5, 90},
        {TimeUnitToSeconds, "h", 2, 1.5, 5400},
        {TimeUnitToSeconds, "?", 9, 1.5, 1.5},
    };
    // The row's name and code are printed on failure, as the loop otherwise hides which case
    // broke.
    for (const auto& c : cases) EXPECT_NEAR(c.fn(c.code, c.in), c.out, 1e-9) << c.name << " " << c.code;
    // These two demand the exact result, which is stricter than the tolerance used for the table.
    EXPECT_EQ(LengthUnitToMetres(4, 100), 30.5);
    EXPECT_EQ(SpeedToDisplayUnit(0, 1), 60);
}

TEST(UnitConversion, NamesAndCodes) {
    const char* lengths[] = {"mm", "cm", "m", "inch", "feet"};
    for (int code = 0; code < 5; ++code) {
        EXPECT_EQ(GetLengthUnitName(code), lengths[code]);
        EXPECT_EQ(GetLengthUnitCode(lengths[code]), code);
    }
    EXPECT_EQ(GetLengthUnitName(5), "");
    EXPECT_EQ(GetLengthUnitName(-1), "");
    // An unknown name gives the code one past the last valid one: 5 for lengths, 3 for times and
    // speeds. Those codes convert by a factor of 1.
    EXPECT_EQ(GetLengthUnitCode("MM"), 5);  // exact comparison
    EXPECT_EQ(GetLengthUnitCode(""), 5);

    const char* times[] = {"秒", "分", "时间"};
    for (int code = 0; code < 3; ++code) {
        EXPECT_EQ(GetTimeUnitName(code), times[code]);
        EXPECT_EQ(GetTimeUnitCode(times[code]), code);
    }
    // The unknown time unit is named by a single space, whereas lengths and speeds give an empty
    // text.
    EXPECT_EQ(GetTimeUnitName(3), " ");
    EXPECT_EQ(GetTimeUnitCode("sec"), 3);

    // Codes 0 to 2 share one name though their factors differ, so a speed name leads back only to
    // code 0.
    for (int code = 0; code < 3; ++code) EXPECT_EQ(GetSpeedUnitName(code), "m/分");
    EXPECT_EQ(GetSpeedUnitName(3), "");
    EXPECT_EQ(GetSpeedUnitCode("m/分"), 0);
    EXPECT_EQ(GetSpeedUnitCode("m/s"), 3);
    EXPECT_EQ(GetSpeedUnitCode("m/min"), 3);
}

TEST(UnitConversion, ByUnitName) {
    EXPECT_NEAR(LengthToMetresByUnitName("mm", 250), 0.25, 1e-12);
    EXPECT_EQ(LengthToMetresByUnitName("yard", 250), 250);
    // The name maps to code 0, metres per minute: 90 / 60 = 1.5.
    EXPECT_NEAR(SpeedToMetresPerSecondByUnitName("m/分", 90), 1.5, 1e-12);
    EXPECT_EQ(SpeedToMetresPerSecondByUnitName("m/s", 90), 90);  // other speed texts unchanged
    EXPECT_EQ(TimeToSecondsByUnitName("时间", 2), 7200);
    EXPECT_EQ(TimeToSecondsByUnitName("分", 2), 120);
    EXPECT_EQ(TimeToSecondsByUnitName("hour", 2), 2);
}
