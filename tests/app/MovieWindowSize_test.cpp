// The movie settings through the main frame: a movie size other than the window's own cascades the
// child windows and sizes the active view's window so that its client area is exactly that size;
// the current size leaves every window alone.
#include <gtest/gtest.h>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/AviWriter.h"
#include "view/AviSettingsDialog.h"
#include "view/KorvexView.h"

namespace {

using A = CAviSettingsDialog;

// Two child windows, each with a 200 by 100 view. Window 1 is active and takes the movie commands;
// window 0 is there to show that other windows keep their size.
class MovieWindowSizeTest : public ::testing::Test {
protected:
    MovieWindowSizeTest() : scope(ui) {
        // Set before the documents are added, so that their windows are made with this view class.
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        // EXPECT rather than ASSERT, because ASSERT returns from the function and a constructor
        // does not allow that.
        EXPECT_TRUE(app.InitInstance(host, {}));
        for (const char* title : {"a.emu", "b.emu"}) {
            app.AddDocument(std::make_unique<CKorvexDoc>(), title);
            host.children.back()->GetActiveView()->OnSize(200, 100);
        }
        // Tells the frame which window is active, so that the movie command reaches the view of
        // window 1.
        app.GetMainFrame()->OnChildActivated(host.children[1]);
    }
    // Runs before the members are destroyed, so the hosts still exist while the application shuts
    // down.
    ~MovieWindowSizeTest() override { app.ExitInstance(); }

    CKorvexView& View(int n) { return *host.children[size_t(n)]->GetActiveView(); }
    bool Run(UINT id) { return app.GetMainFrame()->GetModel().commands.Execute(id) != FALSE; }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

TEST_F(MovieWindowSizeTest, AChosenSizeCascadesTheWindowsAndSizesTheActiveView) {
    struct Case {
        UINT choice;
        const char *width, *height;  // typed for the custom size
        int wantWidth, wantHeight;
    };
    int cascades = 0;
    // The order matters at the end: the last case leaves the window at 640 by 480, which the
    // checks after the loop rely on.
    for (const Case& c : {Case{A::IDC_SIZE_320, nullptr, nullptr, 320, 240},
                          Case{A::IDC_SIZE_352, nullptr, nullptr, 352, 240},
                          Case{A::IDC_SIZE_720, nullptr, nullptr, 720, 480},
                          Case{A::IDC_SIZE_CUSTOM, "333", "77", 333, 77},
                          Case{A::IDC_SIZE_640, nullptr, nullptr, 640, 480}}) {
        ui.ScriptModal([&](CDialog& d) {
            d.UserClick(c.choice);
            // A null width marks a fixed size, for which nothing is typed.
            if (c.width) {
                d.UserSetText(A::IDC_WIDTH, c.width);
                d.UserSetText(A::IDC_HEIGHT, c.height);
            }
            d.UserClick(IDOK);
        });
        ASSERT_TRUE(Run(CKorvexView::ID_MOVIE_SETTINGS));
        // The counter grows by one per case, so each chosen size must cascade exactly once.
        EXPECT_EQ(host.cascades, ++cascades) << c.wantWidth;
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // sized.
        ASSERT_FALSE(host.resizes.empty());
        EXPECT_EQ(host.resizes.back(), (TestFrameHost::Resize{host.children[1], c.wantWidth, c.wantHeight}));
        EXPECT_EQ(View(1).GetWidth(), c.wantWidth);
        EXPECT_EQ(View(1).GetHeight(), c.wantHeight);
        ASSERT_TRUE(View(1).m_pAviWriter);
        EXPECT_EQ(View(1).m_pAviWriter->GetWidth(), c.wantWidth);
        EXPECT_EQ(View(1).m_pAviWriter->GetHeight(), c.wantHeight);
    }
    // The other window's view keeps its size.
    EXPECT_EQ(View(0).GetWidth(), 200);
    EXPECT_FALSE(View(0).m_pAviWriter);

    // The current size: nothing is cascaded or sized, and the movie takes the window's size.
    const size_t resizes = host.resizes.size();
    ui.ScriptModal([](CDialog& d) {
        d.UserClick(A::IDC_SIZE_CURRENT);
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(Run(CKorvexView::ID_MOVIE_SETTINGS));
    EXPECT_EQ(host.cascades, cascades);
    EXPECT_EQ(host.resizes.size(), resizes);
    // The window still has the size of the last case, and the new movie takes it over.
    EXPECT_EQ(View(1).m_pAviWriter->GetWidth(), 640);
    EXPECT_EQ(View(1).m_pAviWriter->GetHeight(), 480);

    // Cancel changes nothing.
    ui.ScriptModal([](CDialog& d) {
        d.UserClick(A::IDC_SIZE_320);
        d.UserClick(IDCANCEL);
    });
    ASSERT_TRUE(Run(CKorvexView::ID_MOVIE_SETTINGS));
    EXPECT_EQ(host.cascades, cascades);
    EXPECT_EQ(View(1).m_pAviWriter->GetWidth(), 640);
}

TEST_F(MovieWindowSizeTest, NoSizeOfZeroOrLessReachesTheWindow) {
    CChildFrame& child = *host.children[1];
    // Bad sizes are turned away before the cascade, so the counter below is still 0.
    EXPECT_FALSE(child.ResizeViewClient(0, 240));
    EXPECT_FALSE(child.ResizeViewClient(320, -1));
    EXPECT_EQ(host.cascades, 0);
    EXPECT_TRUE(host.resizes.empty());
    EXPECT_TRUE(child.ResizeViewClient(320, 240));
    host.refuseResize = true;
    EXPECT_FALSE(child.ResizeViewClient(640, 480));
    // The refused resize still cascaded the windows first: one cascade for 320 by 240 and one for
    // 640 by 480, although the second call returned false.
    EXPECT_EQ(host.cascades, 2);
}

}  // namespace
