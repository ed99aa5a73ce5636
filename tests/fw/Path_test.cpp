/*
 * Checks how Windows-style names are mapped onto a case-sensitive file system, how paths are split
 * and joined, and which folders the program uses for its own data. Tests that touch files first
 * make a scratch folder current, then create entries there and query them by relative or absolute
 * name. The current folder and the environment belong to the whole process, so environment changes
 * are confined to blocks by ScopedEnv.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/ScratchDir.h"
#include "fw/Path.h"
#include "fw/UserFolders.h"

namespace fs = std::filesystem;

namespace {

// Creates or truncates a file to one byte, making its parent folders first. A bare name such as
// "a.txt" has an empty parent path, which names no folder to create, so "." stands in for it.
void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

// Sets an environment variable for a scope and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv or unsetenv runs, since either call may invalidate
        // the pointer from getenv.
        if (const char* old = std::getenv(name)) m_old = old;
        // A null value removes the variable for the scope, which is different from setting it to
        // an empty string.
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name.c_str(), m_old->c_str(), 1);
        else unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    // Empty when the variable was not set before, so the destructor unsets it; a variable that was
    // set to "" is restored as "".
    std::optional<std::string> m_old;
};

} // namespace

// Relative names in these tests count from the test's scratch folder, made current for it.
TEST(Path, ResolvesWindowsNamesCaseInsensitively) {
    ScratchDir dir;
    // The relative names here are counted from the scratch folder.
    std::filesystem::current_path(dir.path());
    Touch("data/Job1.dat");
    Touch("Models/Plant A/line.emu");
    fs::create_directories("EmptyFolder");

    // A drive prefix is dropped and backslashes become slashes. Each component then takes the
    // spelling found on disk; from the first one not found, the rest keeps the given spelling. So
    // "emptyfolder\Sub\X.dat" becomes "EmptyFolder/Sub/X.dat".
    struct {
        const char* given;
        const char* resolved;
    } cases[] = {
        {"Data\\JOB1.DAT", "data/Job1.dat"},
        {"data/Job1.dat", "data/Job1.dat"},
        {"C:\\NoSuchRoot\\job1.dat", "/NoSuchRoot/job1.dat"},
        {"c:data\\job1.DAT", "data/Job1.dat"},
        {"models\\plant a\\LINE.EMU", "Models/Plant A/line.emu"},
        {".\\DATA\\.\\JOB1.dat", "./data/./Job1.dat"},
        {"Data\\new file.txt", "data/new file.txt"},             // file to be created
        {"emptyfolder\\Sub\\X.dat", "EmptyFolder/Sub/X.dat"},    // missing below a found folder
        {"Nowhere\\Data\\Job1.dat", "Nowhere/Data/Job1.dat"},
        {"DATA\\", "data/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::ResolvePath(c.given), c.resolved) << c.given;

    // Absolute paths resolve below the root they name.
    std::string root = dir.path().string();
    EXPECT_EQ(fw::ResolvePath(CString(root + "/DATA/JOB1.DAT")), CString(root + "/data/Job1.dat"));
    // A drive prefix in front of a rooted path with mixed separators must give the same result as
    // the plain path.
    CString windows = "C:" + CString(root + "\\DATA\\JOB1.DAT");
    EXPECT_EQ(fw::ResolvePath(windows), CString(root + "/data/Job1.dat"));
}

TEST(Path, ExactNameWinsAndTiesAreStable) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    Touch("a.txt");
    Touch("A.TXT");
    EXPECT_EQ(fw::ResolvePath("a.txt"), "a.txt");
    EXPECT_EQ(fw::ResolvePath("A.TXT"), "A.TXT");
    // Neither file matches exactly, so byte order decides: 'A' (0x41) sorts before 'a' (0x61),
    // whatever order the folder lists them in.
    EXPECT_EQ(fw::ResolvePath("a.Txt"), "A.TXT");  // first in byte order
}

TEST(Path, Parts) {
    // The folder keeps its trailing separator, so folder plus name gives back the path, and title
    // plus extension gives back the name. The extension starts at the last dot of the file name:
    // "plant.v2.emu" splits into "plant.v2" and ".emu", while the dot in "dir.d/file" is not
    // counted.
    struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* title;
        const char* ext;
    } cases[] = {
        {"data/Job1.dat", "data/", "Job1.dat", "Job1", ".dat"},
        {"C:\\models\\plant.v2.emu", "C:\\models\\", "plant.v2.emu", "plant.v2", ".emu"},
        {"/usr/bin/korvex", "/usr/bin/", "korvex", "korvex", ""},
        {"noext", "", "noext", "noext", ""},
        {"dir/", "dir/", "", "", ""},
        {"dir.d/file", "dir.d/", "file", "file", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::GetPathFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(fw::GetPathFileName(c.path), c.name) << c.path;
        EXPECT_EQ(fw::GetPathTitle(c.path), c.title) << c.path;
        EXPECT_EQ(fw::GetPathExtension(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(fw::JoinPath("a", "b.txt"), "a/b.txt");
    EXPECT_EQ(fw::JoinPath("a/", "b.txt"), "a/b.txt");
    EXPECT_EQ(fw::JoinPath("a\\", "b.txt"), "a\\b.txt");
    // An empty folder adds no separator, as a leading slash would turn the relative name into an
    // absolute one.
    EXPECT_EQ(fw::JoinPath("", "b.txt"), "b.txt");
    EXPECT_EQ(fw::JoinPath("a", "/b"), "a/b");
}

TEST(Path, ExistenceAndWritableFolders) {
    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    Touch("f.txt");
    fs::create_directories("sub");
    EXPECT_TRUE(fw::FileExists("f.txt"));
    EXPECT_FALSE(fw::FileExists("sub"));
    EXPECT_TRUE(fw::FolderExists("sub"));
    EXPECT_FALSE(fw::FolderExists("f.txt"));

    EXPECT_TRUE(fw::IsWritableFolder("sub"));
    // An empty folder name means the current folder, which matches what GetPathFolder returns for
    // a bare file name.
    EXPECT_TRUE(fw::IsWritableFolder(""));
    EXPECT_TRUE(fs::is_empty("sub")) << "the probe file is removed again";
    EXPECT_FALSE(fw::IsWritableFolder("missing"));
    // Root is not held back by permission bits, so the refusal can only be expected for other
    // users.
    if (geteuid() != 0) {
        fs::create_directories("locked");
        chmod("locked", 0555);
        EXPECT_FALSE(fw::IsWritableFolder("locked"));
        chmod("locked", 0755);
    }
}

TEST(Path, ProgramAndUserFolders) {
    CString exe = fw::GetExecutablePath();
    EXPECT_EQ(fw::GetPathFileName(exe), "test_fw");
    EXPECT_TRUE(fw::FileExists(exe));

    ScratchDir dir;
    std::filesystem::current_path(dir.path());
    std::string root = dir.path().string();
    {
        // The folder does not exist yet: the call creates it as well as naming it. The blocks
        // expect different answers, so the variables must be read afresh on each call.
        ScopedEnv xdg("XDG_DATA_HOME", (root + "/xdg").c_str());
        EXPECT_EQ(fw::GetUserDataFolder(), CString(root + "/xdg/korvex/"));
        EXPECT_TRUE(fs::is_directory(root + "/xdg/korvex"));
    }
    {
        // A relative XDG path does not count, and the lookup falls back to the default below HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", root.c_str());
        EXPECT_EQ(fw::GetUserDataFolder(), CString(root + "/.local/share/korvex/"));
        EXPECT_TRUE(fs::is_directory(root + "/.local/share/korvex"));
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", (root + "/config").c_str());
        EXPECT_EQ(fw::GetUserConfigFolder(), CString(root + "/config/korvex/"));
        EXPECT_TRUE(fs::is_directory(root + "/config/korvex"));
        // What the program writes for itself goes there, never beside the program.
        EXPECT_EQ(fw::GetProgramWriteFolder(), CString(root + "/config/korvex/"));
    }
    {
        // HOME is redirected too, so the fallback folder is looked for in the scratch folder and
        // not in the real home.
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", root.c_str());
        EXPECT_EQ(fw::GetUserConfigFolder(), CString(root + "/.config/korvex/"));
    }
}
