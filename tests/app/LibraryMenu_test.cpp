// The device-library pop-up of the main frame's menu bar: shown and hidden by the active model
// window, filled from the document's library folder, its items merging library files.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"

namespace fs = std::filesystem;

namespace {

// A menu as text: "id:text" for commands, "-" for separators, "text[...]" for pop-ups.
std::string Render(const std::vector<MenuItem>& items) {
    std::string out;
    for (const MenuItem& item : items) {
        // The bar goes before each item except the first. A pop-up's items are rendered by a
        // nested call with its own empty string, so a folder s holding one file reads
        // "s[40002:d.prt]".
        if (!out.empty()) out += "|";
        switch (item.kind) {
        case MenuItem::Kind::Separator: out += "-"; break;
        case MenuItem::Kind::Popup: out += item.text.str() + "[" + Render(item.items) + "]"; break;
        case MenuItem::Kind::Command: out += std::to_string(item.id) + ":" + item.text.str(); break;
        }
    }
    return out;
}

// Parent folders are made first, so a test can name a file in a subfolder directly. Without bytes
// the file is empty, which is enough for the listing, as that goes by name.
void Touch(const fs::path& path, const std::vector<uint8_t>& bytes = {}) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(fw::WriteFileBytes(path.string(), bytes));
}

// The application is declared after the scratch folder, the headless interface and the frame host,
// so it is destroyed before them. ExitInstance runs in the destructor body, when every member is
// still alive.
class LibraryMenuTest : public ::testing::Test {
public:
    LibraryMenuTest() : scope(ui) {
        ui.SetKeyHeld(UiKey::Control, true);  // devices read from a stream keep built-in defaults
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
        windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu");
        // The folder ends in a backslash because entries are the folder text with the file name
        // appended; the expected entries below are built from this same string.
        library = (scratch.path() / "lib").string() + "\\";
        Doc().SetDeviceLibraryFolder(library.c_str());
        fs::create_directory(scratch.path() / "lib");
    }
    ~LibraryMenuTest() override { app.ExitInstance(); }

    CKorvexDoc& Doc() { return windows->GetDocument(); }
    CMainFrame& Frame() { return *app.GetMainFrame(); }
    const CCommandTable& Commands() { return Frame().GetModel().commands; }
    const std::vector<MenuItem>& MenuBar() { return Frame().GetModel().menu.Popups(); }
    int PopupPosition() { return FindMenuItemByText(MenuBar(), "设备库文件(&L)"); }
    std::string Popup() {
        const int pos = PopupPosition();
        // "(none)" tells a bar without the pop-up from a pop-up that is there but has no items.
        return pos < 0 ? std::string("(none)") : Render(MenuBar()[size_t(pos)].items);
    }
    std::vector<std::string> Entries() {
        std::vector<std::string> out;
        // GetNext returns the entry at pos and moves pos on; it becomes null after the last entry,
        // which ends the loop.
        for (POSITION pos = Doc().GetLibraryEntries().GetHeadPosition(); pos;)
            out.push_back(Doc().GetLibraryEntries().GetNext(pos).str());
        return out;
    }
    fs::path Lib(const char* name) { return scratch.path() / "lib" / name; }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
    CDocumentWindows* windows = nullptr;
    std::string library;  // the library folder as the document holds it
};

TEST_F(LibraryMenuTest, ThePopupListsLibraryFilesOfTheFolderAndItsSubfoldersInNameOrder) {
    const std::string F = library;
    struct Case {
        const char* what;
        std::function<void(LibraryMenuTest&)> make;
        std::string popup;
        std::vector<std::string> entries;
    } cases[] = {
        {"files, an empty subfolder and a subfolder with a library",
         [](LibraryMenuTest& t) {
             // Numbers are given to files only, first those of the folder itself, then those of
             // its subfolders: a.prt 40000, B.PRT 40001, s/d.prt 40002. The empty folder e is kept
             // as an entry but gets neither a number nor a pop-up.
             for (const char* f : {"a.prt", "B.PRT", "c.txt", "s/d.prt"}) Touch(t.Lib(f));
             fs::create_directory(t.Lib("e"));
         },
         "33776:指定文件夹(&F)|-|40000:a.prt|40001:B.PRT|s[40002:d.prt]",
         {F + "a.prt", F + "B.PRT", F + "e\\", F + "s\\", F + "s\\d.prt"}},
        {"no library file anywhere: no separator, no pop-up for the subfolder",
         [](LibraryMenuTest& t) {
             Touch(t.Lib("c.txt"));
             Touch(t.Lib("sub/notes.txt"));
         },
         "33776:指定文件夹(&F)", {F + "sub\\"}},
        {"letters compare in upper case, so '_' comes after every letter",
         [](LibraryMenuTest& t) {
             // In upper case Z is 0x5A and '_' is 0x5F, so '_' sorts last; in lower case it would
             // come before 'a', 0x61. The names "prt" and "x.prt.bak" do not end in the extension
             // and are left out.
             for (const char* f : {"_x.prt", "b.prt", "C.PRT", "A.prt", "prt", "x.prt.bak"}) Touch(t.Lib(f));
         },
         "33776:指定文件夹(&F)|-|40000:A.prt|40001:b.prt|40002:C.PRT|40003:_x.prt",
         {F + "A.prt", F + "b.prt", F + "C.PRT", F + "_x.prt"}},
        {"links to folders are not followed, a link to a library file is listed",
         [](LibraryMenuTest& t) {
             Touch(t.Lib("s/d.prt"));
             // The link up leads back to the library folder itself, so following it would never
             // end. Following again would list d.prt a second time.
             fs::create_directory_symlink("..", t.Lib("s/up"));
             fs::create_directory_symlink(t.Lib("s"), t.Lib("again"));
             fs::create_symlink(t.Lib("s/d.prt"), t.Lib("link.prt"));
         },
         "33776:指定文件夹(&F)|-|40000:link.prt|s[40001:d.prt]", {F + "link.prt", F + "s\\", F + "s\\d.prt"}},
        {"a folder that is not there lists nothing", [](LibraryMenuTest& t) { fs::remove_all(t.scratch.path() / "lib"); },
         "33776:指定文件夹(&F)", {}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, so no file of an earlier case can show up in its
        // listing.
        fs::remove_all(scratch.path() / "lib");
        fs::create_directory(scratch.path() / "lib");
        c.make(*this);
        // The pop-up stays shown from one case to the next. Executing the switch again would hide
        // it, so only the first case uses the command and the later ones refill what is there.
        if (PopupPosition() < 0) {
            ASSERT_TRUE(Commands().Execute(CChildFrame::ID_TOGGLE_LIBRARY_MENU));
        } else {
            Frame().MDIGetActive()->RebuildLibraryMenu();
        }
        EXPECT_EQ(Popup(), c.popup) << c.what;
        EXPECT_EQ(Entries(), c.entries) << c.what;
    }
}

TEST_F(LibraryMenuTest, AtMostAThousandFilesAreListed) {
    // The zero-padded numbers make name order the same as number order, so the file that falls off
    // the end is f1000.prt.
    for (int i = 0; i < 1001; ++i) Touch(Lib(FormatString("f%04d.prt", i).c_str()));
    ASSERT_TRUE(Commands().Execute(CChildFrame::ID_TOGGLE_LIBRARY_MENU));
    const MenuItem& popup = MenuBar()[size_t(PopupPosition())];
    ASSERT_EQ(popup.items.size(), 1002u);  // the folder item, the separator, 1000 files
    // The first file has number 40000, so the thousandth has 40000 + 999.
    EXPECT_EQ(popup.items.back().id, 40999u);
    EXPECT_EQ(popup.items.back().text, "f0999.prt");
    EXPECT_EQ(Doc().GetLibraryEntries().GetCount(), 1000);
}

TEST_F(LibraryMenuTest, TheViewMenuSwitchShowsAndHidesThePopupAndIsCheckedWhileItIsShown) {
    // The switch sits in the View menu; without a model window it is disabled.
    const MenuItem& view = MenuBar()[size_t(FindMenuItemByText(MenuBar(), "表示(&V)"))];
    EXPECT_TRUE(std::any_of(view.items.begin(), view.items.end(), [](const MenuItem& item) {
        return item.id == UINT(CChildFrame::ID_TOGGLE_LIBRARY_MENU);
    }));
    EXPECT_EQ(Commands().Find(CChildFrame::ID_TOGGLE_LIBRARY_MENU)->text, "设备库文件(&F)");
    EXPECT_EQ(Commands().Update(CChildFrame::ID_TOGGLE_LIBRARY_MENU).m_nCheck, 0);

    Touch(Lib("a.prt"));
    const size_t bar = MenuBar().size();
    // The next position check holds only while the bar has fewer than ten pop-ups; this stops the
    // test with a clear failure if the menu grows.
    ASSERT_LT(bar, 10u);
    ASSERT_TRUE(Commands().Execute(CChildFrame::ID_TOGGLE_LIBRARY_MENU));
    EXPECT_EQ(PopupPosition(), int(bar));  // the end of a bar shorter than ten
    EXPECT_EQ(Commands().Update(CChildFrame::ID_TOGGLE_LIBRARY_MENU).m_nCheck, 1);
    EXPECT_TRUE(Commands().Update(CChildFrame::ID_CHOOSE_LIBRARY_FOLDER).m_bEnabled);
    // The number 40000 belongs to a.prt, the one file listed so far.
    EXPECT_TRUE(Commands().Update(40000).m_bEnabled);

    ASSERT_TRUE(Commands().Execute(CChildFrame::ID_TOGGLE_LIBRARY_MENU));
    EXPECT_EQ(PopupPosition(), -1);
    EXPECT_EQ(MenuBar().size(), bar);
    EXPECT_EQ(Commands().Update(CChildFrame::ID_TOGGLE_LIBRARY_MENU).m_nCheck, 0);

    // Shown again, it is filled from the folder as it is now, at position 10 of a longer bar.
    Touch(Lib("b.prt"));
    // Position 10 counts from zero and can be reached only if at least ten pop-ups stand before
    // it, so with these three the original bar needs seven or more.
    for (const char* extra : {"X1", "X2", "X3"}) Frame().GetModel().menu.AddPopup(extra);
    ASSERT_TRUE(Commands().Execute(CChildFrame::ID_TOGGLE_LIBRARY_MENU));
    EXPECT_EQ(PopupPosition(), 10);
    EXPECT_EQ(Popup(), "33776:指定文件夹(&F)|-|40000:a.prt|40001:b.prt");
}

TEST_F(LibraryMenuTest, ChoosingTheFolderSetsItAndRefillsThePopupCancelKeepsIt) {
    Touch(Lib("a.prt"));
    Touch(scratch.path() / "other" / "z.prt");
    ASSERT_TRUE(Commands().Execute(CChildFrame::ID_TOGGLE_LIBRARY_MENU));

    // Cancelled: the folder stays, and the pop-up shows what is in it now.
    Touch(Lib("b.prt"));
    // The answer is queued before the command runs, because the folder request is answered during
    // Execute.
    ui.AnswerFolder(std::nullopt);
    ASSERT_TRUE(Commands().Execute(CChildFrame::ID_CHOOSE_LIBRARY_FOLDER));
    ASSERT_EQ(ui.FolderRequests().size(), 1u);
    EXPECT_EQ(ui.FolderRequests()[0].title, "请选择存放设备库的文件夹。");
    // The request gets the folder with a slash at its end, although the document holds it with a
    // backslash.
    EXPECT_EQ(ui.FolderRequests()[0].initialDir, (scratch.path() / "lib").string() + "/");
    EXPECT_EQ(Doc().GetDeviceLibraryFolder(), library);
    EXPECT_EQ(Popup(), "33776:指定文件夹(&F)|-|40000:a.prt|40001:b.prt");

    const std::string other = (scratch.path() / "other").string();
    ui.AnswerFolder(CString(other));
    ASSERT_TRUE(Commands().Execute(CChildFrame::ID_CHOOSE_LIBRARY_FOLDER));
    // The chosen path comes without a separator at its end, and the document adds the backslash
    // that entry paths rely on.
    EXPECT_EQ(Doc().GetDeviceLibraryFolder(), other + "\\");
    EXPECT_EQ(Popup(), "33776:指定文件夹(&F)|-|40000:z.prt");
    // The entries of the former folder are gone; a refill replaces the list and does not add to
    // it.
    EXPECT_EQ(Entries(), std::vector<std::string>{other + "\\z.prt"});
}

TEST_F(LibraryMenuTest, ALibraryItemMergesItsFileIntoTheModel) {
    // A library of two conveyors of the first flow, in a subfolder after two other files.
    Touch(Lib("s/d.prt"), FirstFlowLibraryBytes());
    Touch(Lib("a.prt"));
    Touch(Lib("B.PRT"));
    fs::create_directory(Lib("e"));

    ASSERT_TRUE(Commands().Execute(CChildFrame::ID_TOGGLE_LIBRARY_MENU));
    // a.prt is 40000 and B.PRT 40001, e takes no number, so s/d.prt is 40002. The other two files
    // are empty, so a number leading to the wrong file could not produce the two conveyors.
    ASSERT_TRUE(Commands().Execute(40002));
    EXPECT_EQ(Doc().GetModelList().GetCount(), 2);
    EXPECT_NE(Doc().FindElementByName("CONVEYER_00003"), nullptr);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

}  // namespace
