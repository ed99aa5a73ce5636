// Integer window texts read with the C runtime's leniency and written with "%ld".
#include <gtest/gtest.h>

#include "fw/ui/Dialog.h"
#include "fw/ui/WindowText.h"

TEST(WindowText, ReadsLenientlyAndWritesSignedNumbers) {
    CDialog dlg;
    dlg.AddControl(100, ControlKind::Edit);
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit, so "+30 m" gives 30 and text without a number gives 0.
    const struct { const char* text; long value; } cases[] = {
        {"12abc", 12}, {"", 0}, {"  -7", -7}, {"abc", 0}, {"+30 m", 30}, {"2147483647", 2147483647L},
    };
    for (const auto& c : cases) {
        dlg.SetDlgItemText(100, c.text);
        // The start value -99 matches no expected one, so a reader that returned 1 without storing
        // would fail.
        long l = -99;
        int i = -99;
        EXPECT_EQ(GetWindowTextAsLong(dlg, 100, l), 1);
        EXPECT_EQ(GetWindowTextAsInt(dlg, 100, i), 1);
        EXPECT_EQ(l, c.value) << c.text;
        EXPECT_EQ(i, int(c.value)) << c.text;
    }
    EXPECT_EQ(SetWindowTextAsLong(dlg, 100, -5), 1);
    EXPECT_EQ(dlg.GetDlgItemText(100).str(), "-5");
    SetWindowTextAsLong(dlg, 100, 0);
    EXPECT_EQ(dlg.GetDlgItemText(100).str(), "0");
}
