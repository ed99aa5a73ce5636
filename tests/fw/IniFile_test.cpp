/*
 * Checks profile access through CIniFile, which takes the section in each call, and CIniSection,
 * which is built with one. Values are written to an ini file in a scratch folder and read back, so
 * the write must come before the read that expects it. The last test uses no scratch folder,
 * because it looks at the running program's own paths.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <cstring>
#include <string>

#include "common/ScratchDir.h"
#include "fw/CodePage.h"
#include "fw/ExecutablePath.h"
#include "fw/IniFile.h"
#include "fw/Path.h"

// Relative names in these tests count from the test's scratch folder, made current for it.
TEST(IniFile, AbsentKeysGiveTheDefault) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    CIniFile ini("Dialogs.ini");
    // The stale text shows that a read of an absent key overwrites the output, even when the
    // default is left out and the result is empty.
    CString out = "stale";
    EXPECT_TRUE(ini.ReadString("Dlg", "Edit1", out, "default"));
    EXPECT_EQ(out, "default");
    out = "stale";
    EXPECT_TRUE(ini.ReadString("Dlg", "Edit1", out));
    EXPECT_EQ(out, "");

    ASSERT_TRUE(ini.WriteString("Dlg", "Edit1", "42"));
    EXPECT_TRUE(ini.ReadString("Dlg", "Edit1", out, "default"));
    EXPECT_EQ(out, "42");
}

TEST(IniFile, LongValuesAreCut) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    CIniFile ini("long.ini");
    std::string value;
    for (int i = 0; i < 1500; ++i) value += char('a' + i % 26);
    ASSERT_TRUE(ini.WriteString("S", "Long", value.c_str()));

    CString out;
    EXPECT_TRUE(ini.ReadString("S", "Long", out));
    EXPECT_EQ(out, CString(value.substr(0, 1023)));

    char buffer[10];
    // With no zero byte in the buffer beforehand, the terminator after the 9 characters has to
    // come from ReadString.
    memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(ini.ReadString("S", "Long", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, value.substr(0, 9).c_str());

    // The cut falls on a whole character: 1023 file bytes hold 511 two-byte characters.
    std::string wide;
    for (int i = 0; i < 600; ++i) wide += "中";
    ASSERT_TRUE(ini.WriteString("S", "Wide", wide.c_str()));
    EXPECT_TRUE(ini.ReadString("S", "Wide", out));
    EXPECT_EQ(fw::SystemByteLength(out.view()), 1022u);
    // The limit counts code page bytes, but the string holds UTF-8: 511 characters are 1022 bytes
    // in the file and 1533 here.
    EXPECT_EQ(out.GetLength(), 511 * 3);
    // This limit counts UTF-8 bytes: two characters take 6 of the 7, and a third would need 9.
    EXPECT_TRUE(ini.ReadString("S", "Wide", buffer, 8));
    EXPECT_STREQ(buffer, "中中");  // 7 bytes available, two whole characters
}

TEST(IniFile, SectionsOnOneFileAreSeparate) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    CIniSection first("First", "shared.ini");
    CIniSection second("Second", "shared.ini");
    ASSERT_TRUE(first.WriteString("Key", "one"));
    ASSERT_TRUE(second.WriteString("Other", "two"));

    CString out;
    first.ReadString("Other", out, "absent");
    EXPECT_EQ(out, "absent");
    second.ReadString("Key", out, "absent");
    EXPECT_EQ(out, "absent");
    first.ReadString("Key", out);
    EXPECT_EQ(out, "one");
    second.ReadString("Other", out);
    EXPECT_EQ(out, "two");
    EXPECT_EQ(first.GetSection(), "First");
}

TEST(IniFile, WriteFailureIsReported) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    // The parent folder does not exist, and the write reports failure instead of creating it.
    CIniSection section("S", "missing-folder/x.ini");
    EXPECT_FALSE(section.WriteString("Key", "v"));
}

TEST(IniFile, ProgramProfileAndExecutablePaths) {
    EXPECT_EQ(GetExecutableTitle(), "test_fw");
    CString folder = GetExecutableDirectory();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.Right(1), "/");
    EXPECT_TRUE(fw::FileExists(folder + "test_fw"));

    CIniFile ini;
    EXPECT_EQ(fw::GetPathFileName(ini.GetPath()), "test_fw.ini");
    EXPECT_TRUE(fw::IsWritableFolder(fw::GetPathFolder(ini.GetPath())));
}
