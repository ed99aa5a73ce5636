#include <gtest/gtest.h>

#include "app/DllVersion.h"

namespace {

CString Fixture(const char* name) { return CString(KORVEX_TEST_FIXTURE_DIR) + "/lib" + name + ".so"; }

TEST(DllVersion, AnswersTheLibrarysVersionThroughItsExport) {
    DLLVERSIONINFO info;
    ASSERT_TRUE(GetDllVersion(Fixture("VersionLibrary"), &info));
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 10u);
    EXPECT_EQ(info.dwBuildNumber, 2600u);
    EXPECT_EQ(GetDllVersionNumber(Fixture("VersionLibrary")), 610);
}

TEST(DllVersion, UnreadableVersionsAreFalseAndZero) {
    // No such library (the common-controls library of the old desktop is never here), a library
    // without the export, and one whose export fails.
    const char* libraries[] = {"comctl32.dll", "libm.so.6", nullptr};
    for (const char* name : libraries) {
        CString library = name ? CString(name) : Fixture("RefusingVersionLibrary");
        DLLVERSIONINFO info{};
        EXPECT_FALSE(GetDllVersion(library, &info)) << library;
        EXPECT_EQ(GetDllVersionNumber(library), 0) << library;
    }
    EXPECT_FALSE(GetDllVersion(Fixture("VersionLibrary"), nullptr));
}

}  // namespace
