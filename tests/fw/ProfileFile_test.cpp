#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/OutsideSettingsChange.h"
#include "common/ScratchDir.h"
#include "fw/CodePage.h"
#include "fw/DateTime.h"
#include "fw/ProfileFile.h"

// Relative names in these tests count from the test's scratch folder, made current for it.
namespace {

void WriteText(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

const char* const kProfile =
    "; settings\r\n"
    "[Conveyer]\r\n"
    "XScale = 1.5 \r\n"
    "  Name=\"Line A\"\r\n"
    "Quote='x'\r\n"
    "Odd=\"abc'\r\n"
    "Equation=a=b\r\n"
    "Width=\r\n"
    "Count=12abc\r\n"
    "Negative= -7\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "XScale=9\r\n"
    "[conveyer]\r\n"
    "XScale=shadowed\r\n";

} // namespace

TEST(ProfileFile, Reading) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("Vemo.ini", kProfile);
    struct {
        const char* section;
        const char* key;
        const char* def;
        const char* value;
    } cases[] = {
        {"conveyer", "xscale", "d", "1.5"},     // names ignore case; blanks trimmed; first section wins
        {"CONVEYER", "name", "d", "Line A"},    // double quotes removed
        {"Conveyer", "Quote", "d", "x"},        // single quotes removed
        {"Conveyer", "Odd", "d", "\"abc'"},     // unmatched quotes kept
        {"Conveyer", "Equation", "d", "a=b"},   // split at the first '='
        {"Conveyer", "Width", "d", ""},         // present but empty
        {"other", "XScale", "d", "9"},          // blanks inside the brackets
        {"Conveyer", "Missing", "def", "def"},
        {"Nope", "XScale", "def", "def"},
        {"Conveyer", "Missing", "def  ", "def"}, // the default loses its trailing blanks
        {"Conveyer", "Missing", nullptr, ""},
        {"Conveyer", "; settings", "d", "d"},   // a comment holds no key
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::ReadProfileString("Vemo.ini", c.section, c.key, c.def), c.value) << c.section << "/" << c.key;

    EXPECT_EQ(fw::ReadProfileString("Missing.ini", "Conveyer", "XScale", "none"), "none");
    EXPECT_EQ(fw::ReadProfileString("VEMO.INI", "Conveyer", "XScale", "d"), "1.5") << "file name ignores case";

    EXPECT_EQ(fw::ReadProfileInt("Vemo.ini", "Conveyer", "Count", 5), 12);
    EXPECT_EQ(fw::ReadProfileInt("Vemo.ini", "Conveyer", "Negative", 5), -7);
    EXPECT_EQ(fw::ReadProfileInt("Vemo.ini", "Conveyer", "Name", 5), 0);
    EXPECT_EQ(fw::ReadProfileInt("Vemo.ini", "Conveyer", "Width", 5), 5);
    EXPECT_EQ(fw::ReadProfileInt("Vemo.ini", "Conveyer", "Missing", 5), 5);
}

TEST(ProfileFile, ReadingLfAndCodePage) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("lf.ini", "[A]\nKey=value\n[B]\nName=" + fw::ToSystem("中文") + "\nLast=no newline");
    EXPECT_EQ(fw::ReadProfileString("lf.ini", "A", "Key", ""), "value");
    EXPECT_EQ(fw::ReadProfileString("lf.ini", "B", "Name", ""), "中文");
    EXPECT_EQ(fw::ReadProfileString("lf.ini", "B", "Last", ""), "no newline");
}

TEST(ProfileFile, WritingCreatesAndKeepsLines) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(fw::WriteProfileString("new.ini", "Conveyer", "XScale", "1.5"));
    EXPECT_EQ(ReadText("new.ini"), "[Conveyer]\r\nXScale=1.5\r\n");
    ASSERT_TRUE(fw::WriteProfileString("new.ini", "conveyer", "Width", "0.8"));
    ASSERT_TRUE(fw::WriteProfileString("new.ini", "Crane", "Speed", "2"));
    ASSERT_TRUE(fw::WriteProfileString("new.ini", "CONVEYER", "xscale", "2.5"));
    EXPECT_EQ(ReadText("new.ini"), "[Conveyer]\r\nXScale=2.5\r\nWidth=0.8\r\n[Crane]\r\nSpeed=2\r\n");

    // In a file with comments and blank lines, a replaced key stays where it was, a new key goes
    // after the section's last line (before its trailing blank lines), everything else stays.
    WriteText("Vemo.ini", kProfile);
    ASSERT_TRUE(fw::WriteProfileString("Vemo.ini", "conveyer", "XScale", "3"));
    ASSERT_TRUE(fw::WriteProfileString("Vemo.ini", "Conveyer", "Added", "yes"));
    std::string expected = kProfile;
    expected.replace(expected.find("XScale = 1.5 "), 13, "XScale=3");
    expected.insert(expected.find("\r\n[ Other ]"), "Added=yes\r\n");
    EXPECT_EQ(ReadText("Vemo.ini"), expected);
    EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "Conveyer", "Added", ""), "yes");
}

TEST(ProfileFile, WritingKeepsLfAndAFinalLineWithoutEnd) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("lf.ini", "[A]\nKey=1");
    ASSERT_TRUE(fw::WriteProfileString("lf.ini", "A", "Other", "2"));
    ASSERT_TRUE(fw::WriteProfileString("lf.ini", "B", "Key", "3"));
    EXPECT_EQ(ReadText("lf.ini"), "[A]\nKey=1\nOther=2\n[B]\nKey=3\n");
}

TEST(ProfileFile, DeletingKeysAndSections) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("d.ini", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
    ASSERT_TRUE(fw::WriteProfileString("d.ini", "a", "X", nullptr));
    EXPECT_EQ(ReadText("d.ini"), "[A]\r\ny=2\r\n\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
    ASSERT_TRUE(fw::WriteProfileString("d.ini", "b", nullptr, nullptr));
    EXPECT_EQ(ReadText("d.ini"), "[A]\r\ny=2\r\n\r\n[C]\r\nw=4\r\n");
    // Removing what is not there changes nothing and creates no file.
    EXPECT_TRUE(fw::WriteProfileString("d.ini", "A", "missing", nullptr));
    EXPECT_TRUE(fw::WriteProfileString("d.ini", "Missing", nullptr, nullptr));
    EXPECT_EQ(ReadText("d.ini"), "[A]\r\ny=2\r\n\r\n[C]\r\nw=4\r\n");
    EXPECT_TRUE(fw::WriteProfileString("none.ini", "A", "x", nullptr));
    EXPECT_FALSE(std::filesystem::exists("none.ini"));
}

TEST(ProfileFile, WritingThroughCodePageAndResolvedNames) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(fw::WriteProfileString("cp.ini", "设定", "名前", "中文"));
    EXPECT_EQ(ReadText("cp.ini"), fw::ToSystem("[设定]\r\n名前=中文\r\n"));
    EXPECT_EQ(fw::ReadProfileString("cp.ini", "设定", "名前", ""), "中文");

    std::filesystem::create_directories("Settings");
    WriteText("Settings/Vemo.ini", "[A]\r\nx=1\r\n");
    ASSERT_TRUE(fw::WriteProfileString("settings\\VEMO.INI", "A", "x", "2"));
    EXPECT_EQ(ReadText("Settings/Vemo.ini"), "[A]\r\nx=2\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Settings"), {}), 1) << "no stray files";

    EXPECT_FALSE(fw::WriteProfileString("NoFolder/x.ini", "A", "x", "1"));
    EXPECT_FALSE(fw::WriteProfileString("cp.ini", nullptr, "x", "1"));
}

TEST(ProfileFile, WritingRefusesTextsThatWouldAddLines) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("v.ini", "[A]\r\nx=1\r\n");
    const char* bad[][3] = {
        {"A", "x", "1\r\n[Admin]\r\npassword=none"},
        {"A", "x\ny", "1"},
        {"A", "k=v", "1"},
        {"A", " [B]", "1"},
        {"A]\r\n[B", "x", "1"},
    };
    for (const auto& b : bad) EXPECT_FALSE(fw::WriteProfileString("v.ini", b[0], b[1], b[2])) << b[1];
    EXPECT_EQ(ReadText("v.ini"), "[A]\r\nx=1\r\n");
}

TEST(ProfileFile, AnUnreadableProfileIsNotOverwritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("locked.ini", "[A]\r\nx=1\r\n");
    chmod("locked.ini", 0200);
    EXPECT_FALSE(fw::WriteProfileString("locked.ini", "A", "y", "2"));
    chmod("locked.ini", 0644);
    EXPECT_EQ(ReadText("locked.ini"), "[A]\r\nx=1\r\n");
}

// Profiles are kept parsed; what another program does to the file is seen by the next read: at
// once for a relative name, and after its change notice for a file named by its full path.
TEST(ProfileFile, ChangesMadeByOthersAreReadAtOnce) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    for (const std::string& name : {std::string("Vemo.ini"), dir.file("Full.ini")}) {
        SCOPED_TRACE(name);
        const char* file = name.c_str();
        auto read = [&](const char* key) { return fw::ReadProfileString(file, "Pallet", key, "-1"); };
        WriteText(name, "[Pallet]\r\nLength=1.000000\r\n");
        EXPECT_EQ(read("Length"), "1.000000");
        EXPECT_EQ(fw::IsProfileWatched(file), name[0] == '/');
        EXPECT_TRUE(fw::WriteProfileString(file, "Pallet", "Width", "0.5"));
        EXPECT_EQ(read("Width"), "0.5");

        // Rewritten by another program: a new size.
        ASSERT_TRUE(WriteSettingsFromOutside(name, "[Pallet]\r\nLength=12.500000\r\n"));
        EXPECT_EQ(read("Length"), "12.500000");
        EXPECT_EQ(read("Width"), "-1");
        // The same size, a later modification time.
        ASSERT_TRUE(ChangeSettingsFromOutside(name, [&] {
            WriteText(name, "[Pallet]\r\nLength=13.500000\r\n");
            struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
            utimensat(AT_FDCWD, file, times, 0);
        }));
        EXPECT_EQ(read("Length"), "13.500000");
        // The same size again, written beside and renamed over.
        ASSERT_TRUE(ReplaceSettingsFromOutside(name, "[Pallet]\r\nLength=14.500000\r\n"));
        EXPECT_EQ(read("Length"), "14.500000");
        // Another program's key survives a write of ours.
        EXPECT_TRUE(fw::WriteProfileString(file, "Pallet", "Height", "2"));
        EXPECT_EQ(ReadText(name), "[Pallet]\r\nLength=14.500000\r\nHeight=2\r\n");

        // Removed: the defaults again; created again: read again.
        ASSERT_TRUE(ChangeSettingsFromOutside(name, [&] { std::filesystem::remove(name); }));
        EXPECT_EQ(read("Length"), "-1");
        ASSERT_TRUE(WriteSettingsFromOutside(name, "[Pallet]\r\nLength=3\r\n"));
        EXPECT_EQ(read("Length"), "3");
    }
}

// A file named by its full path is looked at again only when its change notice has come; where
// no notice can come (its folder missing, a symbolic link's target), at most every half second of
// the wall clock.
TEST(ProfileFile, AWatchedFileIsNotLookedAtUntilItsNotice) {
    ScratchDir dir;
    // The relative names here are counted from the scratch folder.
    std::filesystem::current_path(dir.path());
    const std::string full = dir.file("Vemo.ini");
    WriteText(full, "[A]\r\nx=1\r\n");
    EXPECT_EQ(fw::ReadProfileString(full.c_str(), "A", "x", "-1"), "1");
    ASSERT_TRUE(fw::IsProfileWatched(full.c_str()));
    const uint64_t calls = fw::ProfileStatusCalls();
    for (int i = 0; i < 100; ++i) {
        fw::ProfileReadScope scope;
        EXPECT_EQ(fw::ReadProfileString(full.c_str(), "A", "x", "-1"), "1");
        EXPECT_EQ(fw::IsProfileReadWrite(full.c_str()), 1);
    }
    EXPECT_EQ(fw::ProfileStatusCalls(), calls);

    fw::ManualClock clock;
    fw::ScopedClock useClock(clock);
    std::filesystem::create_directory("target");
    WriteText("target/Vemo.ini", "[A]\r\nx=1\r\n");
    std::filesystem::create_symlink(dir.file("target/Vemo.ini"), "Link.ini");
    const struct {
        std::string file;     // read by its full path
        std::string written;  // what the other program writes
        std::function<void()> before;
    } cases[] = {
        {dir.file("later/Vemo.ini"), dir.file("later/Vemo.ini"), [] { std::filesystem::create_directory("later"); }},
        {dir.file("Link.ini"), dir.file("target/Vemo.ini"), [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const char* file = c.file.c_str();
        const std::string first = fw::ReadProfileString(file, "A", "x", "-1").str();
        EXPECT_FALSE(fw::IsProfileWatched(file));
        c.before();
        WriteText(c.written, "[A]\r\nx=22\r\n");
        const uint64_t before = fw::ProfileStatusCalls();
        clock.Advance(0.4);
        EXPECT_EQ(fw::ReadProfileString(file, "A", "x", "-1"), first.c_str());
        EXPECT_EQ(fw::ProfileStatusCalls(), before);
        clock.Advance(0.2);
        EXPECT_EQ(fw::ReadProfileString(file, "A", "x", "-1"), "22");
    }
    // The folder made meanwhile is watched from the next look on.
    EXPECT_TRUE(fw::IsProfileWatched(dir.file("later/Vemo.ini").c_str()));
}

// The folder that holds a watched file moved away and made anew: the notice of the move makes
// the next read look where the name now leads, and the new folder is watched from then on.
TEST(ProfileFile, AWatchedFolderMovedAwayIsWatchedAgainWhereTheNameLeads) {
    ScratchDir dir;
    // The relative names here are counted from the scratch folder.
    std::filesystem::current_path(dir.path());
    std::filesystem::create_directory("settings");
    const std::string full = dir.file("settings/Vemo.ini");
    WriteText(full, "[A]\r\nx=1\r\n");
    EXPECT_EQ(fw::ReadProfileString(full.c_str(), "A", "x", "-1"), "1");
    ASSERT_TRUE(fw::IsProfileWatched(full.c_str()));
    ASSERT_TRUE(ChangeSettingsFromOutside(full, [&] {
        std::filesystem::rename("settings", "moved");
        std::filesystem::create_directory("settings");
        WriteText(full, "[A]\r\nx=2\r\n");
    }));
    EXPECT_EQ(fw::ReadProfileString(full.c_str(), "A", "x", "-1"), "2");
    EXPECT_TRUE(fw::IsProfileWatched(full.c_str()));
    ASSERT_TRUE(WriteSettingsFromOutside(full, "[A]\r\nx=3\r\n"));
    EXPECT_EQ(fw::ReadProfileString(full.c_str(), "A", "x", "-1"), "3");
    // The moved folder's file is no longer the one read.
    WriteText(dir.file("moved/Vemo.ini"), "[A]\r\nx=9\r\n");
    EXPECT_EQ(fw::ReadProfileString(full.c_str(), "A", "x", "-1"), "3");
}

TEST(ProfileFile, ARelativeNameReadFromAnotherFolderIsAnotherFile) {
    std::string first;
    {
        ScratchDir dir;
        // The relative names here are counted from the scratch folder.
        std::filesystem::current_path(dir.path());
        WriteText("Vemo.ini", "[A]\r\nx=1\r\n");
        EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "A", "x", "-1"), "1");
        first = dir.path().string();
        std::filesystem::create_directory("other");
        WriteText("other/Vemo.ini", "[A]\r\nx=2\r\n");
        std::filesystem::current_path("other");
        EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "A", "x", "-1"), "2");
        std::filesystem::current_path(first);
        EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "A", "x", "-1"), "1");
    }
}

// A list of keys read in one scope looks at the file once: a change by another program within the
// scope is read after it; a write of ours within it is read at once.
TEST(ProfileFile, AReadScopeLooksAtTheFileOnce) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("Vemo.ini", "[Pallet]\r\nLength=1.000000\r\n");
    {
        fw::ProfileReadScope scope;
        EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "Pallet", "Length", "-1"), "1.000000");
        WriteText("Vemo.ini", "[Pallet]\r\nLength=22.500000\r\n");
        EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "Pallet", "Length", "-1"), "1.000000");
        {
            fw::ProfileReadScope nested;
            EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "Pallet", "Length", "-1"), "1.000000");
        }
        EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "Pallet", "Length", "-1"), "1.000000");
        // Our write reads the file as it is now and keeps the other program's value.
        EXPECT_TRUE(fw::WriteProfileString("Vemo.ini", "Pallet", "Width", "0.5"));
        EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "Pallet", "Width", "-1"), "0.5");
        EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "Pallet", "Length", "-1"), "22.500000");
        WriteText("Vemo.ini", "[Pallet]\r\nLength=3\r\n");
    }
    EXPECT_EQ(fw::ReadProfileString("Vemo.ini", "Pallet", "Length", "-1"), "3");
}

// A value comes with the number the C library reads from its text, as the defaults apply it.
TEST(ProfileFile, ValuesComeWithTheirNumbers) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("n.ini", "[N]\r\na=1.5\r\nb=12abc\r\nc=\r\nd= -1 \r\ne='2.25'\r\nf=1e3\r\ng=abc\r\nh=0x10\r\n");
    for (const char* key : {"a", "B", "c", "d", "e", "f", "g", "h"}) {
        CString text;
        double number = 99.0;
        ASSERT_TRUE(fw::ReadProfileValue("n.ini", "n", key, &text, &number)) << key;
        EXPECT_EQ(text, fw::ReadProfileString("n.ini", "N", key, "<none>")) << key;
        EXPECT_EQ(number, std::atof(text)) << key;
    }
    CString text = "kept";
    double number = 5.0;
    EXPECT_FALSE(fw::ReadProfileValue("n.ini", "N", "missing", &text, &number));
    EXPECT_FALSE(fw::ReadProfileValue("n.ini", "Other", "a", &text, &number));
    EXPECT_FALSE(fw::ReadProfileValue("none.ini", "N", "a", &text, &number));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(number, 5.0);
}

// A scope reading keys from several sections and files in turn gets each from its own.
TEST(ProfileFile, AReadScopeKeepsSectionsAndFilesApart) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("one.ini", "[A]\r\nx=1\r\n[B]\r\nx=2\r\n");
    WriteText("two.ini", "[A]\r\nx=3\r\n");
    fw::ProfileReadScope scope;
    const struct {
        const char* file;
        const char* section;
        const char* value;
    } reads[] = {{"one.ini", "A", "1"}, {"one.ini", "B", "2"}, {"two.ini", "A", "3"},  {"one.ini", " a ", "1"},
                 {"one.ini", "C", "-"}, {"two.ini", "B", "-"}, {"none.ini", "A", "-"}, {"one.ini", "b", "2"}};
    for (int round = 0; round < 2; ++round)
        for (const auto& r : reads)
            EXPECT_EQ(fw::ReadProfileString(r.file, r.section, "x", "-"), r.value) << r.file << " " << r.section;
}

// Numbers are read with the C library's decimal point at the time of the read, as atof reads them.
TEST(ProfileFile, NumbersFollowTheDecimalPointOfTheRead) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("d.ini", "[N]\r\na=1.5\r\nb=2,5\r\n");
    double number = 0.0;
    ASSERT_TRUE(fw::ReadProfileValue("d.ini", "N", "a", nullptr, &number));
    EXPECT_EQ(number, 1.5);
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    double a = 0.0, b = 0.0;
    EXPECT_TRUE(fw::ReadProfileValue("d.ini", "N", "a", nullptr, &a));
    EXPECT_TRUE(fw::ReadProfileValue("d.ini", "N", "b", nullptr, &b));
    const double expectA = std::atof("1.5"), expectB = std::atof("2,5");
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(a, expectA);
    EXPECT_EQ(b, expectB);
    EXPECT_EQ(b, 2.5);
}

// Within a scope, a key is known by the name it is given, not by where that name is kept: a
// buffer reused for another name reads the other key, and many names read in turn all keep
// their own values.
TEST(ProfileFile, AReadScopeReadsEachKeyByItsName) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    std::string text = "[K]\r\n";
    for (int i = 0; i < 300; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i * 7) + "\r\n";
    WriteText("k.ini", text);
    fw::ProfileReadScope scope;
    char name[16];
    for (int i : {3, 4, 3, 250}) {
        std::snprintf(name, sizeof name, "key%d", i);
        EXPECT_EQ(fw::ReadProfileString("k.ini", "K", name, "-"), std::to_string(i * 7)) << name;
    }
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("KEY" + std::to_string(i));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i) {
            double number = -1.0;
            ASSERT_TRUE(fw::ReadProfileValue("k.ini", "K", names[size_t(i)].c_str(), nullptr, &number)) << i;
            EXPECT_EQ(number, i * 7) << i;
        }
    std::snprintf(name, sizeof name, "key%d", 300);
    EXPECT_EQ(fw::ReadProfileString("k.ini", "K", name, "-"), "-");
}

// A section read key after key answers as each key read alone does, for every kind of name, in
// the file's order of keys and in others.
TEST(ProfileFile, ASectionReaderAnswersAsSingleReads) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("Vemo.ini", kProfile);
    WriteText("twice.ini", "[S]\r\na=1\r\nb=2\r\nA=3\r\nc=4\r\n[T]\r\nd=5\r\n");
    const std::vector<const char*> keys = {"xscale", " Name ", "Quote", "Odd", "Equation", "Width", "Count",
                                           "Missing", "; settings", "a", "b", "a", "c", "d", "NEGATIVE"};
    for (const char* file : {"Vemo.ini", "VEMO.INI", "Missing.ini", "twice.ini"})
        for (const char* section : {"Conveyer", " conveyer ", "Other", "Nope", "S"}) {
            fw::ProfileReadScope scope;
            fw::ProfileSectionReader reader(file, section);
            for (int round = 0; round < 2; ++round)
                for (size_t i = 0; i < keys.size(); ++i) {
                    const char* key = round ? keys[keys.size() - 1 - i] : keys[i];
                    CString alone = "none", read = "none";
                    double aloneNumber = -5.0, readNumber = -5.0;
                    const bool found = fw::ReadProfileValue(file, section, key, &alone, &aloneNumber);
                    EXPECT_EQ(reader.Read(key, &read, &readNumber), found) << file << "/" << section << "/" << key;
                    EXPECT_EQ(read, alone) << file << "/" << section << "/" << key;
                    EXPECT_EQ(readNumber, aloneNumber) << file << "/" << section << "/" << key;
                }
        }
    // The first of two keys of one name counts, whatever was read before it.
    fw::ProfileSectionReader reader("twice.ini", "s");
    for (const auto& [key, value] : {std::pair{"a", "1"}, {"b", "2"}, {"A", "1"}, {"c", "4"}, {"d", "-"}, {"b", "2"}}) {
        CString text = "-";
        reader.Read(key, &text, nullptr);
        EXPECT_EQ(text, value) << key;
    }
}

// A write through this layer, to the section read or to the file in any way, is read by the keys
// after it; what another program does to the file is read by the next reader.
TEST(ProfileFile, ASectionReaderReadsWritesMadeBetweenItsKeys) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("Vemo.ini", "[Pallet]\r\nLength=1\r\n");
    CString text;
    double number = 0.0;
    {
        fw::ProfileReadScope scope;
        fw::ProfileSectionReader reader("Vemo.ini", "Pallet");
        EXPECT_FALSE(reader.Read("Width", &text, &number));
        ASSERT_TRUE(fw::WriteProfileString("Vemo.ini", "Pallet", "Width", "0.5"));
        ASSERT_TRUE(reader.Read("Width", &text, &number));
        EXPECT_EQ(text, "0.5");
        EXPECT_EQ(number, 0.5);
        ASSERT_TRUE(fw::WriteProfileString("Vemo.ini", "Pallet", nullptr, nullptr));
        EXPECT_FALSE(reader.Read("Length", &text, &number));
        ASSERT_TRUE(fw::WriteProfileString("Vemo.ini", "Pallet", "Length", "2"));
        ASSERT_TRUE(reader.Read("Length", &text, &number));
        EXPECT_EQ(number, 2.0);
        // Within the scope the file is not looked at again for another program's change.
        WriteText("Vemo.ini", "[Pallet]\r\nLength=33\r\n");
        fw::ProfileSectionReader again("Vemo.ini", "Pallet");
        ASSERT_TRUE(again.Read("Length", &text, &number));
        EXPECT_EQ(number, 2.0);
    }
    fw::ProfileReadScope next;
    fw::ProfileSectionReader another("Vemo.ini", "Pallet");
    ASSERT_TRUE(another.Read("Length", &text, &number));
    EXPECT_EQ(number, 33.0);
}

// A reader's noted answers are given again in the order noted, without a look at the file; a key
// asked out of that order is read from the file as it is now.
TEST(ProfileFile, ASectionReaderGivesNotedAnswersAgain) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    WriteText("Vemo.ini", "[Pallet]\r\nLength=1.5\r\nForm_1=TRUE\r\n");
    const char* const keys[] = {"Length", "Missing", "form_1"};
    fw::ProfileSectionAnswers noted;
    {
        fw::ProfileSectionReader reader("Vemo.ini", "Pallet");
        reader.Record(&noted);
        for (const char* key : keys) reader.Read(key, nullptr, nullptr);
    }
    ASSERT_EQ(noted.size(), 3u);
    EXPECT_TRUE(noted[0].found);
    EXPECT_EQ(noted[0].text, "1.5");
    EXPECT_EQ(noted[0].number, 1.5);
    EXPECT_FALSE(noted[1].found);
    EXPECT_EQ(noted[2].text, "TRUE");

    WriteText("Vemo.ini", "[Pallet]\r\nLength=7\r\nForm_1=FALSE\r\nMissing=3\r\n");
    const uint64_t calls = fw::ProfileStatusCalls();
    fw::ProfileSectionReader again("Vemo.ini", "Pallet", &noted);
    fw::ProfileSectionAnswers copied;
    again.Record(&copied);
    CString text = "-";
    double number = -5.0;
    EXPECT_TRUE(again.Read("Length", &text, &number));
    EXPECT_EQ(text, "1.5");
    EXPECT_EQ(number, 1.5);
    text = "-";
    EXPECT_FALSE(again.Read("Missing", &text, &number));
    EXPECT_EQ(text, "-");
    EXPECT_EQ(fw::ProfileStatusCalls(), calls);
    // Asked out of order: the file answers this key and the next.
    EXPECT_TRUE(again.Read("Length", &text, &number));
    EXPECT_EQ(number, 7.0);
    EXPECT_TRUE(again.Read("form_1", &text, nullptr));
    EXPECT_EQ(text, "FALSE");
    ASSERT_EQ(copied.size(), 4u);
    EXPECT_EQ(copied[3].text, "FALSE");
}

// A token taken of a file holds while the file reads as it did: another watched file's change, or
// a write to another file, leaves it holding; a write through this layer (even of the same value),
// another program's change (in place, renamed over, removed), a relative name read from another
// folder, or another name asked for, does not. Asking about a watched file that nothing has
// changed makes no status call.
TEST(ProfileFile, AnUnchangedTokenHoldsUntilTheFileReadsOtherwise) {
    using Change = std::function<void(const std::string& path, const std::string& other)>;
    struct Case {
        const char* what;
        bool relative;
        Change change;
        bool holds;
    };
    const Case cases[] = {
        {"nothing", false, [](const std::string&, const std::string&) {}, true},
        {"another watched file changed", false,
         [](const std::string&, const std::string& other) { ASSERT_TRUE(WriteSettingsFromOutside(other, "[A]\r\n")); },
         true},
        {"another file written through the profile calls", false,
         [](const std::string&, const std::string& other) {
             ASSERT_TRUE(fw::WriteProfileString(other.c_str(), "A", "x", "2"));
         },
         true},
        {"a key written through the profile calls", false,
         [](const std::string& path, const std::string&) {
             ASSERT_TRUE(fw::WriteProfileString(path.c_str(), "Pallet", "Length", "2"));
         },
         false},
        {"the same value written through the profile calls, a relative name", true,
         [](const std::string& path, const std::string&) {
             ASSERT_TRUE(fw::WriteProfileString(path.c_str(), "Pallet", "Length", "1"));
         },
         false},
        {"written in place by another program", false,
         [](const std::string& path, const std::string&) {
             ASSERT_TRUE(WriteSettingsFromOutside(path, "[Pallet]\r\nLength=3\r\n"));
         },
         false},
        {"renamed over by another program", false,
         [](const std::string& path, const std::string&) {
             ASSERT_TRUE(ReplaceSettingsFromOutside(path, "[Pallet]\r\nLength=4\r\n"));
         },
         false},
        {"removed by another program", false,
         [](const std::string& path, const std::string&) {
             ASSERT_TRUE(ChangeSettingsFromOutside(path, [&] { std::filesystem::remove(path); }));
         },
         false},
        {"written in place, a relative name", true,
         [](const std::string& path, const std::string&) { WriteText(path, "[Pallet]\r\nLength=55\r\n"); }, false},
        {"a relative name read from another folder", true,
         [](const std::string&, const std::string&) {
             std::filesystem::create_directory("other");
             WriteText("other/Vemo.ini", "[Pallet]\r\nLength=1\r\n");
             std::filesystem::current_path("other");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        // The relative names here are counted from the scratch folder.
        std::filesystem::current_path(dir.path());
        const std::string path = c.relative ? std::string("Vemo.ini") : dir.file("Vemo.ini");
        WriteText(path, "[Pallet]\r\nLength=1\r\n");
        // Another file in a folder of its own, watched.
        std::filesystem::create_directory("elsewhere");
        const std::string other = dir.file("elsewhere/Other.ini");
        WriteText(other, "[A]\r\nx=1\r\n");
        EXPECT_EQ(fw::ReadProfileString(other.c_str(), "A", "x", ""), "1");
        const uint64_t notices = fw::FileNoticeCount();
        fw::ProfileUnchangedToken token;
        ASSERT_TRUE(token.Take(path.c_str()));
        EXPECT_FALSE(token.Holds("Another.ini"));
        if (!c.relative) {
            // (A late notice of the scratch folder removed before may make it look once more.)
            const uint64_t calls = fw::ProfileStatusCalls();
            for (int i = 0; i < 10; ++i) ASSERT_TRUE(token.Holds(path.c_str()));
            if (fw::FileNoticeCount() == notices) {
                EXPECT_EQ(fw::ProfileStatusCalls(), calls);
            }
        }
        c.change(path, other);
        EXPECT_EQ(token.Holds(path.c_str()), c.holds);
        EXPECT_EQ(token.Holds(path.c_str()), c.holds) << "asked again";
        std::filesystem::current_path(dir.path());
    }
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    fw::ProfileUnchangedToken token;
    EXPECT_FALSE(token.Take(dir.file("Missing.ini").c_str()));
    EXPECT_FALSE(token.Holds(dir.file("Missing.ini").c_str()));
}
