// korvex-run with a movable stock that was saved with a request waiting: the racks roll, the
// events tell when they start and when the aisle opens, and the saved model keeps the new layout
// with the racks' loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/racks/GLMovableRack.h"
#include "devices/storage/stocks/GLMovableStock.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Four racks of cell width 1.0 with an aisle of 2.5 at 0.5 m/s; a pallet in racks 2 and 3 each;
// bank 3 asked for.
void BuildShelvingModel(CKorvexDoc& doc) {
    // Control held gives the built-in defaults; what the model needs beyond them is set explicitly
    // below.
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    auto* stock = new CGLMovableStock(0, 0, 0, "MOVABLE_STOCK_00001", 1, &doc);
    stock->SetRackCount(4.0f);
    stock->SetRackCellWidth(1.0f);
    stock->SetRackSeparation(2.5f);
    stock->SetSpeed(0.5f);
    stock->SetPair(0);
    // The setters above come before this call, and the racks are fetched only after it.
    stock->ApplyProperties();
    doc.AddElement(stock, TRUE);
    const char* names[] = {"PALLET_00002", "PALLET_00003"};
    for (int i = 0; i < 2; ++i) {
        auto* pallet = new CGLPallet(0, 0, 0, names[i], i + 2, &doc, nullptr);
        doc.AddElement(pallet, TRUE);
        int merged = 0;
        // Racks count from 0, so 2 and 3 are the last two of the four. Both pallets go into cell
        // (1, 2), the cell read back after the run.
        stock->GetMovableRack(2 + i)->StoreLoad(pallet, 1, 2, &merged);
    }
    // The stock has number 1 and the pallets 2 and 3, so 3 is the last number in use.
    doc.SetRunningNumber(3);
    // The request is made before the document is saved and no step is run here, so the host
    // program has to take it up from the file.
    stock->RequestOpenDoor(nullptr, 3);
}

// A last line without a newline still counts, and an empty text gives an empty list.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(part) != std::string::npos) out.push_back(line);
        start = end + 1;
    }
    return out;
}

} // namespace

TEST(KorvexRunMovableStock, ASavedRequestOpensItsAisleInTheRun) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildShelvingModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("shelving.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("shelving.emu") + " --seconds 6 --step 0.0625 --save " + dir.file("saved.emu"), status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<std::string> events = LinesWith(out, ":Stock Condition is ");
    // The aisle of 2.5 m at 0.5 m/s takes 2.5 / 0.5 = 5 s: the racks start at 00:00:00 and the
    // aisle is open at 00:00:05, inside the 6 s run.
    ASSERT_EQ(events.size(), 2u) << out;
    EXPECT_NE(events[0].find("00:00:00"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find(":Stock Condition is STOCK_MOVING 3"), std::string::npos) << events[0];
    EXPECT_NE(events[1].find("00:00:05"), std::string::npos) << events[1];
    EXPECT_NE(events[1].find(":Stock Condition is STOCK_OPEN 3"), std::string::npos) << events[1];

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* stock = DynamicDownCast<CGLMovableStock>(doc.FindElementByName("MOVABLE_STOCK_00001"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetStockState(), CGLMovableStock::kOpen);
    // Racks 0 and 1 stand side by side and end at 1.0 + 1.0 = 2.0. The aisle of 2.5 follows, so
    // rack 2 stands at 4.5 and rack 3 at 5.5.
    const float x[] = {0.0f, 1.0f, 4.5f, 5.5f};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(stock->GetMovableRack(i), nullptr);
        EXPECT_NEAR(stock->GetMovableRack(i)->GetX(), x[i], 1e-5) << i;
    }
    // The loads must still be in the racks they were stored in, PALLET_00002 in rack 2 and
    // PALLET_00003 in rack 3, after the move and the save.
    for (int i = 0; i < 2; ++i) {
        CObList* cell = stock->GetMovableRack(2 + i)->GetCellList(1, 2);
        ASSERT_NE(cell, nullptr) << i;
        ASSERT_EQ(cell->GetCount(), 1) << i;
        EXPECT_EQ(static_cast<CGLElement*>(cell->GetHead())->GetName(), CString(i == 0 ? "PALLET_00002" : "PALLET_00003"));
    }
    doc.OnCloseDocument();
}
