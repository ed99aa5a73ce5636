#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "common/FileBytes.h"
#include "common/OutsideSettingsChange.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/GLElement.h"
#include "core/ProfileDefaults.h"
#include "fw/ProfileFile.h"

namespace {

CString Stored(const char* key) { return fw::ReadProfileString(SettingsFile(), "Test", key, "<none>"); }

// One key of each form over the element base's own accessors.
struct FormCase {
    const char* name;
    std::function<void(const ProfileTarget&, CGLElement*)> sync;
};

const FormCase kForms[] = {
    {"float", [](auto& t, auto* e) { ProfileSyncFloat(t, "Length", e, &CGLElement::GetLength, &CGLElement::SetLength); }},
    {"whole", [](auto& t, auto* e) { ProfileSyncTruncatedFloat(t, "Height", e, &CGLElement::GetHeight, &CGLElement::SetHeight); }},
    {"int", [](auto& t, auto* e) { ProfileSyncInt(t, "Bank", e, &CGLElement::GetBank, &CGLElement::SetBank); }},
    {"one-based", [](auto& t, auto* e) { ProfileSyncOneBased(t, "Form_1", e, &CGLElement::GetForm, &CGLElement::SetForm); }},
    {"per minute", [](auto& t, auto* e) { ProfileSyncPerMinute(t, "Speed", e, &CGLElement::GetSpeed, &CGLElement::SetSpeed); }},
    {"flag", [](auto& t, auto* e) { ProfileSyncBool(t, "Arrow", e, &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2, TRUE); }},
    {"text", [](auto& t, auto* e) { ProfileSyncString(t, "Barcode", e, &CGLElement::GetBarcode, &CGLElement::SetBarcode); }},
    {"colour", [](auto& t, auto* e) { ProfileSyncColorComponent(t, "Color_4_Red", e, &CGLElement::GetColor2Red, &CGLElement::SetColor2Red); }},
};

class ProfileDefaultsTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CGLElement element;
    void Write() {
        for (const FormCase& f : kForms) f.sync({"Test", SettingsFile(), true}, &element);
    }
    void Read() {
        for (const FormCase& f : kForms) f.sync({"Test", SettingsFile(), false}, &element);
    }
};

TEST_F(ProfileDefaultsTest, EachFormWritesItsText) {
    element.SetLength(1.5f);
    element.SetHeight(2.75f);
    element.SetBank(16777217);  // kept with the precision of a float
    element.SetForm(2);
    element.SetSpeed(0.5f);
    element.SetDisplayFlag2(0);
    element.SetBarcode("B-17");
    element.SetColor2Red(0.5f);
    Write();
    const struct {
        const char* key;
        const char* text;
    } expected[] = {{"Length", "1.500000"}, {"Height", "2"},       {"Bank", "16777216"}, {"Form_1", "3"},
                    {"Speed", "30.000000"}, {"Arrow", "FALSE"},    {"Barcode", "B-17"},  {"Color_4_Red", "127"}};
    for (const auto& e : expected) EXPECT_EQ(Stored(e.key), CString(e.text)) << e.key;
}

TEST_F(ProfileDefaultsTest, StoredTextsAreReadByForm) {
    struct Case {
        const char* key;
        const char* stored;
        std::function<void(CGLElement&)> check;
    };
    const Case cases[] = {
        {"Speed", "30.000000", [](CGLElement& e) { EXPECT_FLOAT_EQ(e.GetSpeed(), 0.5f); }},
        {"Form_1", "1", [](CGLElement& e) { EXPECT_EQ(e.GetForm(), 0); }},
        {"Color_4_Red", "255", [](CGLElement& e) { EXPECT_FLOAT_EQ(e.GetColor2Red(), 1.0f); }},
        {"Arrow", "true", [](CGLElement& e) { EXPECT_TRUE(e.GetDisplayFlag2()); }},
        {"Arrow", "True", [](CGLElement& e) { EXPECT_TRUE(e.GetDisplayFlag2()); }},
        {"Arrow", "1", [](CGLElement& e) { EXPECT_FALSE(e.GetDisplayFlag2()); }},
        {"Arrow", "yes", [](CGLElement& e) { EXPECT_FALSE(e.GetDisplayFlag2()); }},
        {"Bank", "7.9", [](CGLElement& e) { EXPECT_EQ(e.GetBank(), 7); }},
        {"Height", "2.5", [](CGLElement& e) { EXPECT_FLOAT_EQ(e.GetHeight(), 2.5f); }},
        {"Length", "abc", [](CGLElement& e) { EXPECT_FLOAT_EQ(e.GetLength(), 0.0f); }},
        // Present but empty: applied as 0, the empty text or FALSE.
        {"Length", "", [](CGLElement& e) { EXPECT_FLOAT_EQ(e.GetLength(), 0.0f); }},
        {"Barcode", "", [](CGLElement& e) { EXPECT_EQ(e.GetBarcode(), CString()); }},
        {"Arrow", "", [](CGLElement& e) { EXPECT_FALSE(e.GetDisplayFlag2()); }},
        {"Form_1", "", [](CGLElement& e) { EXPECT_EQ(e.GetForm(), -1); }},
    };
    for (const Case& c : cases) {
        CGLElement e;
        e.SetLength(9.0f), e.SetBarcode("keep"), e.SetDisplayFlag2(1);
        Write();
        ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Test", c.key, c.stored));
        for (const FormCase& f : kForms) f.sync({"Test", SettingsFile(), false}, &e);
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        c.check(e);
    }
}

TEST_F(ProfileDefaultsTest, MinusOneCountsAsMissingAndIsRewrittenFromTheElement) {
    for (const char* stored : {"-1", "-1.0", "-1.000000"}) {
        ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Test", "Length", stored));
        element.SetLength(1.25f);
        Read();
        EXPECT_FLOAT_EQ(element.GetLength(), 1.25f) << stored;
        EXPECT_EQ(Stored("Length"), CString("1.250000")) << stored;
    }
    // A missing flag is written with the class's default, not the element's value.
    element.SetDisplayFlag2(0);
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Test", "Arrow", nullptr));
    Read();
    EXPECT_EQ(Stored("Arrow"), CString("TRUE"));
    EXPECT_FALSE(element.GetDisplayFlag2());
}

// A device reads its whole list through one target: keys written in between (missing ones, taken
// from the element) are in the file for the keys after them, and the next device's read sees what
// another program wrote meanwhile.
TEST_F(ProfileDefaultsTest, OneTargetReadsTheWholeListAndTheNextSeesOutsideChanges) {
    WriteBytes(SettingsFile(), "[Test]\r\nHeight=4\r\nSpeed=-1\r\n[Other]\r\nLength=7\r\n");
    element.SetLength(1.5f);
    element.SetSpeed(0.25f);
    element.SetBarcode("B-1");
    {
        const ProfileTarget target{"Test", SettingsFile(), false};
        for (const FormCase& f : kForms) f.sync(target, &element);
    }
    EXPECT_FLOAT_EQ(element.GetHeight(), 4.0f);
    EXPECT_FLOAT_EQ(element.GetLength(), 1.5f);
    EXPECT_FLOAT_EQ(element.GetSpeed(), 0.25f);
    for (const auto& [key, text] : {std::pair{"Length", "1.500000"}, {"Speed", "15.000000"}, {"Barcode", "B-1"}, {"Height", "4"}})
        EXPECT_EQ(Stored(key), CString(text)) << key;
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Other", "Length", "-"), "7");

    // Another program's file, written beside and renamed over.
    std::string text = ReadBytes(SettingsFile());
    text.replace(text.find("Length=1.500000"), 15, "Length=8.000000");
    ASSERT_TRUE(ReplaceSettingsFromOutside(SettingsFile(), text));
    element.SetLength(1.5f);
    SyncDefaultSection(
        0, [](const CString&) {},
        [&](const CString& path) {
            const ProfileTarget target{"Test", path, false};
            for (const FormCase& f : kForms) f.sync(target, &element);
        });
    EXPECT_FLOAT_EQ(element.GetLength(), 8.0f);
}

TEST_F(ProfileDefaultsTest, ReadingStoredKeysLeavesTheFileAsItWas) {
    element.SetLength(2.0f);
    Write();
    const std::string before = ReadBytes(SettingsFile());
    element.SetLength(5.0f);
    Read();
    EXPECT_FLOAT_EQ(element.GetLength(), 2.0f);
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
}

TEST_F(ProfileDefaultsTest, TheCommonStepsCreateTheFileOrStopWithoutOne) {
    int writes = 0, reads = 0;
    auto run = [&](int write) {
        SyncDefaultSection(write, [&](const CString&) { ++writes; }, [&](const CString&) { ++reads; });
    };
    run(0);  // no file yet: created, and written whatever was asked
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(reads, 0);
    run(0);
    EXPECT_EQ(reads, 1);
    run(1);
    EXPECT_EQ(writes, 2);

    // No settings path, or a file that can neither be opened nor created: nothing at all.
    const CString previous = GetDefaultParametersPath();
    SetDefaultParametersPath("");
    run(1);
    SetDefaultParametersPath("missing-folder/Vemo.ini");
    run(1);
    SetDefaultParametersPath(previous);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(reads, 1);
}

// Every value a read of the whole list handed to the setters, noted and handed over again without
// the file: the element ends as the read left the first one, whatever the file says meanwhile,
// and the file is not touched.
TEST_F(ProfileDefaultsTest, NotedValuesAreHandedOverAgainWithoutTheFile) {
    WriteBytes(SettingsFile(), "[Test]\r\nLength=1.5\r\nHeight=2.5\r\nBank=7.9\r\nForm_1=3\r\nSpeed=30\r\n"
                           "Arrow=true\r\nBarcode=B-9\r\nColor_4_Red=51\r\n");
    ProfileKeptValues noted;
    CGLElement read;
    {
        ProfileTarget target{"Test", SettingsFile(), false};
        target.record = &noted;
        for (const FormCase& f : kForms) f.sync(target, &read);
    }
    ASSERT_EQ(noted.size(), std::size(kForms));
    const std::string changed = "[Test]\r\nLength=9\r\nHeight=9\r\nBank=9\r\nForm_1=9\r\nSpeed=9\r\nArrow=FALSE\r\n"
                                "Barcode=other\r\nColor_4_Red=9\r\n";
    WriteBytes(SettingsFile(), changed);
    CGLElement replayed;
    {
        ProfileTarget target{"Test", SettingsFile(), false};
        target.replay = &noted;
        for (const FormCase& f : kForms) f.sync(target, &replayed);
    }
    const struct {
        const char* what;
        std::function<double(CGLElement&)> value;
        double expected;
    } fields[] = {
        {"length", [](CGLElement& e) { return e.GetLength(); }, 1.5},
        {"height", [](CGLElement& e) { return e.GetHeight(); }, 2.5},
        {"bank", [](CGLElement& e) { return e.GetBank(); }, 7},
        {"form", [](CGLElement& e) { return e.GetForm(); }, 2},
        {"speed", [](CGLElement& e) { return e.GetSpeed(); }, 0.5},
        {"flag", [](CGLElement& e) { return e.GetDisplayFlag2(); }, 1},
        {"colour", [](CGLElement& e) { return e.GetColor2Red(); }, double(0.2f)},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(f.value(replayed), f.value(read)) << f.what;
        EXPECT_NEAR(f.value(replayed), f.expected, 1e-6) << f.what;
    }
    EXPECT_EQ(replayed.GetBarcode(), CString("B-9"));
    EXPECT_EQ(ReadBytes(SettingsFile()), changed);
}

// A replay hands over the noted values only while the keys come as noted and were found: from a
// key that was missing when noted (and written back), or a key asked in another order, the file
// answers that key and every one after it.
TEST_F(ProfileDefaultsTest, AReplayEndsAtAKeyNotFoundOrAskedOtherwise) {
    auto sync = [](const ProfileTarget& t, CGLElement& e, bool lengthLast) {
        if (!lengthLast) ProfileSyncFloat(t, "Length", &e, &CGLElement::GetLength, &CGLElement::SetLength);
        ProfileSyncFloat(t, "Height", &e, &CGLElement::GetHeight, &CGLElement::SetHeight);
        ProfileSyncInt(t, "Bank", &e, &CGLElement::GetBank, &CGLElement::SetBank);
        if (lengthLast) ProfileSyncFloat(t, "Length", &e, &CGLElement::GetLength, &CGLElement::SetLength);
    };
    WriteBytes(SettingsFile(), "[Test]\r\nLength=1.5\r\nHeight=-1\r\nBank=4\r\n");
    ProfileKeptValues noted;
    {
        CGLElement first;
        first.SetHeight(2.0f);
        ProfileTarget target{"Test", SettingsFile(), false};
        target.record = &noted;
        sync(target, first, false);
    }
    ASSERT_EQ(noted.size(), 3u);
    EXPECT_FALSE(noted[1].found);
    EXPECT_EQ(Stored("Height"), CString("2.000000"));
    // Changed as another program would: seen once its notice has come.
    ASSERT_TRUE(ChangeSettingsFromOutside(std::string(SettingsFile()), [] {
        WriteBytes(SettingsFile(), "[Test]\r\nLength=6\r\nHeight=5\r\nBank=3\r\n");
    }));
    const struct {
        const char* what;
        bool lengthLast;
        float length, height;
        int bank;
    } cases[] = {{"the height not found when noted", false, 1.5f, 5.0f, 3},
                 {"the length asked last", true, 6.0f, 5.0f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGLElement e;
        ProfileTarget target{"Test", SettingsFile(), false};
        target.replay = &noted;
        sync(target, e, c.lengthLast);
        EXPECT_FLOAT_EQ(e.GetLength(), c.length);
        EXPECT_FLOAT_EQ(e.GetHeight(), c.height);
        EXPECT_EQ(e.GetBank(), c.bank);
    }
}

// Each device's sync sees what another program did to the file before it (for a settings file
// named by its full path, once the change notice has come), and a file removed in between is made
// again and written. Named by its full path, the file is not looked at for each sync.
TEST_F(ProfileDefaultsTest, EachSyncSeesWhatAnotherProgramDidToTheFile) {
    const CString previous = GetDefaultParametersPath();
    // The relative name counts from the scratch folder.
    std::filesystem::current_path(dir.path());
    for (const std::string& path : {std::string("Vemo.ini"), dir.file("Vemo.ini")}) {
        SCOPED_TRACE(path);
        SetDefaultParametersPath(CString(path.c_str()));
        CString seen;
        int writes = 0;
        auto sync = [&] {
            SyncDefaultSection(0, [&](const CString&) { ++writes; },
                               [&](const CString& file) { seen = fw::ReadProfileString(file, "Test", "Length", "-1"); });
        };
        WriteBytes(path, "[Test]\r\nLength=1\r\n");
        sync();
        EXPECT_EQ(seen, "1");
        // Same size, new contents, written beside and renamed over as editors do.
        ASSERT_TRUE(ReplaceSettingsFromOutside(path, "[Test]\r\nLength=2\r\n"));
        sync();
        EXPECT_EQ(seen, "2");
        // Rewritten in place, same size again.
        ASSERT_TRUE(WriteSettingsFromOutside(path, "[Test]\r\nLength=3\r\n"));
        const uint64_t calls = fw::ProfileStatusCalls();
        sync();
        EXPECT_EQ(seen, "3");
        for (int i = 0; i < 50; ++i) sync();
        EXPECT_EQ(seen, "3");
        if (path[0] == '/') {
            EXPECT_LE(fw::ProfileStatusCalls(), calls + 1);  // the look the notice asked for
        }
        ASSERT_TRUE(ChangeSettingsFromOutside(path, [&] { ASSERT_EQ(std::remove(path.c_str()), 0); }));
        sync();
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(seen, "3");
        writes = 0;
        std::remove(path.c_str());
    }
    SetDefaultParametersPath(previous);
}

}  // namespace
