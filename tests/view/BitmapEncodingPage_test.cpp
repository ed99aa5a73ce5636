// The bitmap encoding page of screen saving (what it starts on, what it keeps after a save and
// the bitmap it encodes) and the save folder and file names kept for the run.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/BitmapEncodingPage.h"
#include "view/ScreenSaveNames.h"

namespace {

using P = CBitmapEncodingPage;

class BitmapEncodingPageTest : public ::testing::Test {
protected:
    BitmapEncodingPageTest() { SetDialogDefaultsPath(scratch.file("DialogDefaults.ini").c_str()); }
    ~BitmapEncodingPageTest() override { SetDialogDefaultsPath(""); }
    CString Stored() {
        return fw::ReadProfileString(scratch.file("DialogDefaults.ini").c_str(), "IDD384", "IDC2078", "(none)");
    }
    // The compression field of a packed DIB's header.
    static DWORD Compression(const PackedDib& dib) {
        return dib.size() < 20 ? DWORD(-1) : DWORD(dib[16]) | DWORD(dib[17]) << 8 | DWORD(dib[18]) << 16 | DWORD(dib[19]) << 24;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    // A 4 x 2 picture of one colour.
    std::vector<BYTE> pixels = std::vector<BYTE>(4 * 2 * 4, 0x80);
};

TEST_F(BitmapEncodingPageTest, StartsOnRle8AndAfterASuccessfulSaveShowsTheEncodingUsed) {
    {
        P page;
        ASSERT_TRUE(page.Create(P::IDD));
        EXPECT_EQ(page.GetItemCount(P::IDC_ENCODING), 2);
        EXPECT_EQ(page.GetItemText(P::IDC_ENCODING, 0), "RGB(没有压缩)");
        EXPECT_EQ(page.GetDlgItemText(P::IDC_ENCODING), "RLE 8");
        EXPECT_EQ(Compression(page.EncodePicture(pixels.data(), 32, 4, 2)), 1u);
        // The user picks RGB and the save succeeds: the dialog stores the page's values.
        page.UserSelect(P::IDC_ENCODING, P::ENCODING_RGB);
        EXPECT_EQ(Compression(page.EncodePicture(pixels.data(), 32, 4, 2)), 0u);
        ASSERT_TRUE(page.SaveControlValues());
        page.DestroyWindow();
    }
    EXPECT_EQ(Stored(), "0");
    {
        // A cancelled dialog: the choice is not stored.
        P page;
        ASSERT_TRUE(page.Create(P::IDD));
        EXPECT_EQ(page.GetDlgItemText(P::IDC_ENCODING), "RGB(没有压缩)");
        page.UserSelect(P::IDC_ENCODING, P::ENCODING_RLE8);
        page.DestroyWindow();
    }
    P page;
    ASSERT_TRUE(page.Create(P::IDD));
    EXPECT_EQ(page.GetEncoding(), P::ENCODING_RGB);
    EXPECT_EQ(Stored(), "0");
    page.DestroyWindow();
}

TEST_F(BitmapEncodingPageTest, WithoutASelectionNothingIsEncoded) {
    P page;
    ASSERT_TRUE(page.Create(P::IDD));
    page.SetCurSel(P::IDC_ENCODING, -1);
    EXPECT_EQ(page.GetEncoding(), -1);
    EXPECT_TRUE(page.EncodePicture(pixels.data(), 32, 4, 2).empty());
    page.DestroyWindow();
}

class ScreenSaveNamesTest : public ::testing::Test {
protected:
    ScreenSaveNamesTest() { ResetScreenSaveNames(); }
    ~ScreenSaveNamesTest() override { ResetScreenSaveNames(); }
    ScratchDir scratch;
};

TEST_F(ScreenSaveNamesTest, TheFolderStartsAtTheModelsFolderAndABrowsedOneStays) {
    EXPECT_EQ(GetScreenSaveFolder(), ".");
    CKorvexDoc doc;
    doc.SetPathName("/models/hall/plant.emu");
    EXPECT_EQ(ResolveScreenSaveFolder(&doc), "/models/hall");
    struct Case {
        const char* picked;
        const char* folder;
    };
    for (const Case& c : {Case{"D:\\shots\\plant001.bmp", "D:\\shots"}, Case{"/data/shots/a.bmp", "/data/shots"},
                          Case{"a.bmp", "."}}) {
        KeepBrowsedScreenSaveFolder(c.picked);
        EXPECT_EQ(GetScreenSaveFolder(), c.folder) << c.picked;
    }
    // A later dialog keeps a folder that is not "." and takes a stored one only when it exists.
    KeepBrowsedScreenSaveFolder("/data/shots/a.bmp");
    EXPECT_EQ(ResolveScreenSaveFolder(&doc), "/data/shots");
    UseStoredScreenSaveFolder("/no/such/folder/here");
    EXPECT_EQ(GetScreenSaveFolder(), "/data/shots");
    std::filesystem::create_directory("kept");
    CString kept(std::filesystem::absolute("kept").string());
    UseStoredScreenSaveFolder(kept);
    EXPECT_EQ(GetScreenSaveFolder(), kept);
}

TEST_F(ScreenSaveNamesTest, ProposalsNumberEachBaseNameFromOne) {
    EXPECT_EQ(ProposeScreenSaveName("plant"), "plant001");
    EXPECT_EQ(ProposeScreenSaveName("plant"), "plant002");
    EXPECT_EQ(ProposeScreenSaveName("hall"), "hall001");
    EXPECT_EQ(GetScreenSaveBaseName(), "hall");
    EXPECT_EQ(ProposeScreenSaveName("plant"), "plant001");
}

}  // namespace
