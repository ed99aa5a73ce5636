// The sources that release loads at a rate per minute, the carton source and the file-driven part
// source, side by side: when a load is due, what stops them, and what becomes of a load that finds
// no room or that the next device refuses.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ModelFileBytes.h"
#include "common/ScratchDir.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLCartonSource.h"
#include "devices/loads/sources/GLFromFilePartSource.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// The next device: room as set, takes what it is offered unless told to refuse.
class Receiver : public CGLElement {
public:
    bool refuse = false;
    float space = 100.0f;
    std::vector<CGLElement*> taken;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        if (refuse) return 0;
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
};

enum class Kind { Carton, FromFile };
const char* KindName(Kind k) { return k == Kind::Carton ? "carton source" : "file-driven source"; }

class RateSourceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    // Written where the model looks for it (the data folder while it is not saved).
    void WriteBytes(const std::string& name, const std::string& bytes) { WriteModelFile(&doc, name, bytes); }
    Receiver* next = nullptr;

    void SetUp() override {
        doc.SetHost(&host);
        WriteBytes("partsource.dat", "P1\nP2\nP3\nP4\nP5\nP6\nP7\nP8\nP9\n");
        next = new Receiver;
        next->SetDeviceNameEx("NEXT", FALSE);
        next->SetElementNumberOnly(1);
        doc.AddElement(next, TRUE);
        doc.SetRunningNumber(1);
        CGLCartonSource::ResetSharedCounters();
    }
    void TearDown() override { doc.OnCloseDocument(); }

    // A source of the kind, placed as the add command does, feeding the receiver.
    CGLElement* Make(Kind kind) {
        CString name;
        CGLElement* source = nullptr;
        if (kind == Kind::Carton) {
            const int n = doc.MakeUniqueName("CARTONSOURCE_", name);
            source = new CGLCartonSource(0, 0, 0, name, n, 0, &doc);
        } else {
            const int n = doc.MakeUniqueName("FROM_FILE_PART_SOURCE_", name);
            source = new CGLFromFilePartSource(0, 0, 0, name, n, 0, &doc);
        }
        doc.AddElement(source, TRUE);
        source->SetNextDevice(next);
        return source;
    }
    // Types the frequency into the sheet and applies it.
    int ApplyFrequency(CGLElement* source, float frequency) {
        EXPECT_EQ(source->EditProperties(), 1);
        CGeneralDialog* sheet = source->GetPropertySheet();
        sheet->m_generalPage.SetDlgItemText(CGeneralDialogPage1::IDC_SPEED1, FormatString("%g", frequency).c_str());
        const int applied = sheet->OnApplyButton();
        source->DestroyProperties();
        return applied;
    }
    static float Interval(CGLElement* source) {
        if (auto* c = DynamicDownCast<CGLCartonSource>(source)) return c->GetInterval();
        return static_cast<CGLFromFilePartSource*>(source)->GetInterval();
    }
    // The steps (from 1) at which the receiver took a load.
    std::vector<int> StepsWithLoads(CGLElement* source, int n, float dt) {
        std::vector<int> out;
        for (int i = 1; i <= n; ++i) {
            const size_t before = next->taken.size();
            source->UpdateStep(dt, FALSE, nullptr);
            if (next->taken.size() > before) out.push_back(i);
        }
        return out;
    }
};

TEST_F(RateSourceTest, LoadsComeWhenTheTimeSinceTheLastExceedsTheInterval) {
    struct Case {
        const char* what;
        std::function<void(CGLElement*, Receiver*)> setup;
        int steps;
        std::vector<int> loadsAt;
    };
    const std::vector<Case> cases = {
        // 1.5 s per load: 2.0 s > 1.5 s at step 4; starting again from 0, not 0.5, step 8 is next.
        {"40 per minute", [](CGLElement*, Receiver*) {}, 9, {4, 8}},
        {"power off", [](CGLElement* s, Receiver*) { s->SetPower(0); }, 9, {}},
        {"no next device", [](CGLElement* s, Receiver*) { s->SetNextDevice(nullptr); }, 9, {}},
        {"no room", [](CGLElement*, Receiver* r) { r->space = 0.05f; }, 9, {}},
    };
    for (Kind kind : {Kind::Carton, Kind::FromFile}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(KindName(kind)) + ": " + c.what);
            next->taken.clear();
            next->space = 100.0f;
            CGLElement* source = Make(kind);
            ASSERT_EQ(ApplyFrequency(source, 40.0f), 1);
            EXPECT_EQ(Interval(source), 1.5f);
            if (auto* cartons = DynamicDownCast<CGLCartonSource>(source)) cartons->SetRemainingCount(10);
            c.setup(source, next);
            const int before = doc.GetModelList().GetCount();
            EXPECT_EQ(StepsWithLoads(source, c.steps, 0.5f), c.loadsAt);
            // Every load taken is in the document, no other.
            EXPECT_EQ(doc.GetModelList().GetCount(), before + int(c.loadsAt.size()));
            source->SetNextDevice(nullptr);
            doc.RemoveElement(source, 1);
        }
    }
}

TEST_F(RateSourceTest, AFrequencyOfZeroStopsTheSourceAndANegativeOneIsRefused) {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    struct Case {
        Kind kind;
        float typed;
        const char* message;  // null: applied
        float interval;
    };
    const std::vector<Case> cases = {
        {Kind::Carton, 0.0f, nullptr, kNever},
        {Kind::FromFile, 0.0f, nullptr, kNever},
        // The carton source counts whole cartons per minute: half a carton is none.
        {Kind::Carton, 0.5f, nullptr, kNever},
        {Kind::FromFile, 0.5f, nullptr, 120.0f},
        // Negative values stop at the row's own range check.
        {Kind::Carton, -20.0f, "Please enter a number between 0 and 12000.", 2.0f},
        {Kind::FromFile, -20.0f, "Please enter a number between 0 and 12000.", 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " " + std::to_string(c.typed));
        next->taken.clear();
        CGLElement* source = Make(c.kind);
        if (auto* cartons = DynamicDownCast<CGLCartonSource>(source)) cartons->SetRemainingCount(10);
        ASSERT_EQ(ApplyFrequency(source, 30.0f), 1);
        ASSERT_EQ(Interval(source), 2.0f);
        const size_t boxes = ui.MessageBoxes().size();
        EXPECT_EQ(ApplyFrequency(source, c.typed), c.message ? 0 : 1);
        EXPECT_EQ(Interval(source), c.interval);
        if (!c.message) {
            EXPECT_EQ(ui.MessageBoxes().size(), boxes);
            if (c.interval == kNever) {
                // Nothing comes, however long the source runs; a rate set again restarts it, the
                // first load at once (the time waited counts).
                EXPECT_EQ(StepsWithLoads(source, 50, 10.0f), std::vector<int>{});
                ASSERT_EQ(ApplyFrequency(source, 60.0f), 1);
                EXPECT_EQ(StepsWithLoads(source, 3, 0.75f), (std::vector<int>{1, 3}));
            }
        } else {
            ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(ui.MessageBoxes().back().text, CString(c.message));
            // The sheet shows the frequency that was kept.
            EXPECT_EQ(source->EditProperties(), 1);
            EXPECT_EQ(source->GetPropertySheet()->m_generalPage.m_fSpeed1, 30.0f);
            source->DestroyProperties();
        }
        source->SetNextDevice(nullptr);
        doc.RemoveElement(source, 1);
    }
}

TEST_F(RateSourceTest, ALoadWithoutRoomIsDeletedAndItsNumberGivenBack) {
    for (Kind kind : {Kind::Carton, Kind::FromFile}) {
        SCOPED_TRACE(KindName(kind));
        CGLElement* source = Make(kind);
        next->space = 0.0f;
        const int number = doc.GetRunningNumber();
        const int count = doc.GetModelList().GetCount();
        source->UpdateStep(2.0f, FALSE, nullptr);
        EXPECT_EQ(doc.GetRunningNumber(), number);
        EXPECT_EQ(doc.GetModelList().GetCount(), count);
        // Room again: the load comes at the next step, with the number it would have had.
        next->space = 100.0f;
        ASSERT_EQ(StepsWithLoads(source, 1, 0.1f), std::vector<int>{1});
        EXPECT_EQ(next->taken.back()->GetElementNumber(), number + 1);
        next->taken.clear();
    }
}

TEST_F(RateSourceTest, TheFileDrivenSourceCanLeaveTheWaitingTimeOutOfTheInterval) {
    auto* source = static_cast<CGLFromFilePartSource*>(Make(Kind::FromFile));
    source->SetAddFailureTimeMode(1);
    next->space = 0.0f;
    for (int i = 0; i < 3; ++i) source->UpdateStep(0.75f, FALSE, nullptr);
    EXPECT_EQ(source->GetElapsed(), 0.75f);  // the due step counted, the waiting ones not
    source->SetAddFailureTimeMode(0);
    source->UpdateStep(0.75f, FALSE, nullptr);
    EXPECT_EQ(source->GetElapsed(), 1.5f);
}

TEST_F(RateSourceTest, ARefusedLoadLeavesTheModelAndNothingIsUsedUp) {
    auto* cartons = static_cast<CGLCartonSource*>(Make(Kind::Carton));
    auto* parts = static_cast<CGLFromFilePartSource*>(Make(Kind::FromFile));
    next->refuse = true;
    const int number = doc.GetRunningNumber();
    const int count = doc.GetModelList().GetCount();
    for (CGLElement* source : {static_cast<CGLElement*>(cartons), static_cast<CGLElement*>(parts)}) {
        EXPECT_EQ(source->UpdateStep(2.0f, FALSE, nullptr), 0);
        EXPECT_EQ(doc.GetModelList().GetCount(), count);
        EXPECT_EQ(doc.GetRunningNumber(), number);
    }
    EXPECT_EQ(cartons->GetRemainingCount(), 3);
    int bank = 0, bay = 0, level = 0;
    CGLCartonSource::GetSharedAddress(bank, bay, level);
    EXPECT_EQ(bay, 3);  // the address went with the refused carton

    next->refuse = false;
    parts->UpdateStep(0.1f, FALSE, nullptr);
    parts->UpdateStep(2.0f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 2u);
    EXPECT_EQ(next->taken[0]->GetBarcode(), CString("P1"));  // the refused box's line
    EXPECT_EQ(next->taken[1]->GetBarcode(), CString("P2"));
}

} // namespace

namespace {

TEST_F(RateSourceTest, AMissingFrequencyLabelIsReportedAndLeftEmpty) {
    CString label;
    ASSERT_TRUE(LoadUiString(label, 11571));
    EXPECT_EQ(label, CString("部件生成周期"));
    CStringTable::Instance().Remove(11571, "IDS_PART_FREQUANCY");
    for (Kind kind : {Kind::Carton, Kind::FromFile}) {
        SCOPED_TRACE(KindName(kind));
        CGLElement* source = Make(kind);
        const size_t boxes = ui.MessageBoxes().size();
        ASSERT_EQ(source->EditProperties(), 1);
        ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(ui.MessageBoxes().back().text, CString("Error Loading String: IDS_PART_FREQUANCY"));
        EXPECT_EQ(source->GetPropertySheet()->m_generalPage.m_strSpeed1Label, CString(""));
        source->DestroyProperties();
    }
    CStringTable::Instance().Add(11571, "IDS_PART_FREQUANCY", label.c_str());
}

TEST_F(RateSourceTest, BothShareThePartSourcesMenu) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    Make(Kind::Carton)->GetContextMenu(nullptr, 0, 0);
    Make(Kind::FromFile)->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    for (const auto& menu : menus.PopupMenus()) EXPECT_EQ(menu.title, CString("part source"));
    EXPECT_EQ(menus.PopupMenus()[0].ids, menus.PopupMenus()[1].ids);
}

} // namespace
