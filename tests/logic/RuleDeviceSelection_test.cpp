// Selecting an intelligent point or a batch device shows the devices its rules lead to in code 2
// and the devices that feed it in code 3, as a conveyor shows its fixed connections; deselecting
// clears them. Both the document's selection and the view's click selection show them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/DocTestSupport.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "logic/batch/GLBatchDevice.h"
#include "logic/rules/GLIntelligentPoint.h"

namespace {

struct Case {
    const char* label;
    std::function<CGLElement*()> make;
};

class RuleDeviceSelectionTest : public ::testing::TestWithParam<Case> {
protected:
    RecordingHost host;
    CKorvexDoc doc;
    int numbers = 0;
    CGLElement* device = nullptr;
    CGLElement *before = nullptr, *next1 = nullptr, *next2 = nullptr, *bystander = nullptr;

    void SetUp() override {
        doc.SetHost(&host);
        before = Add(new CGLElement, "S");
        device = Add(GetParam().make(), "RULES");
        next1 = Add(new CGLElement, "A");
        next2 = Add(new CGLElement, "B");
        bystander = Add(new CGLElement, "C");
        // A rule device keeps its connections in its own tables, not in the fixed fields.
        for (CGLElement* n : {next1, next2}) ASSERT_TRUE(ConnectElements(device, n, 0, 0, 0));
        ASSERT_TRUE(ConnectElements(before, device, 0, 0, 0));
        ASSERT_EQ(device->GetNextDevice(), nullptr);
    }
    void TearDown() override { doc.OnCloseDocument(); }
    CGLElement* Add(CGLElement* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++numbers);
        doc.AddElement(e, TRUE);
        return e;
    }
    std::string Codes() const {
        std::string out;
        for (CGLElement* e : {before, next1, next2, bystander}) out += std::to_string(e->GetHighlightCode());
        return out;
    }
};

TEST_P(RuleDeviceSelectionTest, SelectingShowsTheRuleDevicesAndDeselectingClearsThem) {
    ASSERT_EQ(Codes(), "0000");
    ASSERT_TRUE(doc.SelectElement(device));
    EXPECT_EQ(Codes(), "3220");
    doc.ClearSelection();
    EXPECT_EQ(Codes(), "0000");

    // The view's selection by click goes through the shared display routine.
    SetConnectionDisplay(device, 1);
    EXPECT_EQ(Codes(), "3220");
    SetConnectionDisplay(device, 0);
    EXPECT_EQ(Codes(), "0000");
}

INSTANTIATE_TEST_SUITE_P(RuleDevices, RuleDeviceSelectionTest,
                         ::testing::Values(Case{"IntelligentPoint", [] { return new CGLIntelligentPoint; }},
                                           Case{"BatchDevice", [] { return new CGLBatchDevice; }}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

}  // namespace
