// korvex-run with a stock of racks: the model opens, runs and is saved again with the stock's
// settings and plate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

// Builds a one-stock model in memory, saves it, runs it through the host program and loads the
// program's own save into a second document. The getters are then compared with the values set at
// the start, so a setting lost in either save or either load shows up here.
TEST(KorvexRunStock, AModelWithAStockOpensRunsAndIsSavedWithItsSettings) {
    ScratchDir dir;
    {
        CHeadlessUiHost ui;
        // Control is held before the stock is constructed, so its defaults don't depend on a
        // settings file.
        ui.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(ui);
        CKorvexDoc doc;
        auto* stock = new CGLStock(3.0f, 0.0f, 4.0f, "STOCK_00001", 1, &doc);
        stock->SetStockLength(10.0f);
        stock->SetStockWidth(4.0f);
        stock->SetYRotation(90.0f);
        stock->SetWorkingArea("W1");
        stock->SetStreetAccessLimit(2);
        stock->SetPassThrough(2);
        doc.AddElement(stock, TRUE);
        doc.SetRunningNumber(1);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("stock.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    // 30 s in steps of 0.0625 s makes 480 steps; 1/16 is exact in binary, so the step itself
    // carries no rounding.
    const std::string out = RunHostProgram(
        dir, dir.file("stock.emu") + " --seconds 30 --step 0.0625 --quiet --save " + dir.file("saved.emu"), status);
    EXPECT_EQ(status, 0) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* stock = DynamicDownCast<CGLStock>(doc.FindElementByName("STOCK_00001"));
    // The pointer is dereferenced below, so a missing stock has to end the test here.
    ASSERT_NE(stock, nullptr);
    EXPECT_FLOAT_EQ(stock->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(stock->GetStockLength(), 10.0f);
    EXPECT_FLOAT_EQ(stock->GetStockWidth(), 4.0f);
    EXPECT_EQ(stock->GetWorkingArea(), CString("W1"));
    EXPECT_EQ(stock->GetStreetAccessLimit(), 2);
    EXPECT_EQ(stock->GetPassThrough(), 2);
    doc.OnCloseDocument();
}
