// The temporary-placement area in its least form: the loads it takes, the arrivals it reports to a
// linked work recorder, and a held load replaced by name.
#include <gtest/gtest.h>

#include <vector>

#include "common/ScratchDir.h"
#include "core/DummyBox.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Keeps the loads it is handed (as a recorder sees them), and takes none.
class ArrivalSpy : public CGLElement {
public:
    BOOL AcceptLoad(CGLElement* load) override {
        seen.push_back(load);
        return 1;
    }
    std::vector<CGLElement*> seen;
};

class KariokiTest : public ::testing::Test {
protected:
    KariokiTest() { ui.SetKeyHeld(UiKey::Control, true); }
    ~KariokiTest() override { doc.OnCloseDocument(); }
    CGLElement* Load(const char* name, int number) {
        auto* load = new CGLElement;
        load->SetDeviceNameEx(name, FALSE);
        load->SetElementNumberOnly(number);
        doc.AddElement(load, TRUE);
        return load;
    }
    static std::vector<CGLElement*> Children(CGLElement* e) {
        std::vector<CGLElement*> out;
        for (CObject* o : *e->GetChildList()) out.push_back(static_cast<CGLElement*>(o));
        return out;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
};

TEST_F(KariokiTest, ReportsEveryLoadButPlaceholdersToTheLinkedRecorder) {
    auto* area = new CGLKarioki(1.0f, 0.0f, 2.0f, "KARIOKI_00001", 1, &doc);
    doc.AddElement(area, TRUE);
    EXPECT_EQ(area->GetName(), CString("KARIOKI_00001"));
    EXPECT_FLOAT_EQ(area->GetZ(), 2.0f);
    ArrivalSpy recorder;
    area->AddControlLink2("RecorderTargetDeviceConnect", &recorder);
    CGLElement* load = Load("PALLET_00002", 2);
    auto* placeholder = new CDummyBox;
    EXPECT_EQ(area->AcceptLoad(load), 1);
    EXPECT_EQ(area->AcceptLoad(placeholder), 1);
    EXPECT_EQ(recorder.seen, std::vector<CGLElement*>{load});
    EXPECT_EQ(Children(area), (std::vector<CGLElement*>{load, placeholder}));
    EXPECT_EQ(load->GetParent(), area);
    area->GetChildList()->RemoveValue(placeholder);
    delete placeholder;
    area->RemoveControlLink2(&recorder);
    // Made by its class name, as the model file and the add-device command make it.
    const CRuntimeClass* cls = CRuntimeClass::FromName("CGLKarioki");
    ASSERT_NE(cls, nullptr);
    delete cls->CreateObject();
}

TEST_F(KariokiTest, ReplacesTheFirstHeldLoadOfTheName) {
    auto* area = new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_00001", 1, &doc);
    doc.AddElement(area, TRUE);
    auto* placeholder = new CDummyBox;
    placeholder->SetDeviceNameEx("PALLET_00004", FALSE);
    CGLElement* other = Load("PALLET_00003", 3);
    CGLElement* held = Load("PALLET_00004", 4);
    for (CGLElement* e : {static_cast<CGLElement*>(placeholder), other, held}) area->AcceptLoad(e);
    held->SetPosition(0.5f, 0.1f, 0.7f);
    CGLElement* replayed = Load("PALLET_00009", 9);

    EXPECT_EQ(area->ReplaceLoadByName("PALLET_00005", replayed), 0);
    EXPECT_EQ(replayed->GetParent(), nullptr);
    EXPECT_EQ(area->ReplaceLoadByName("PALLET_00004", replayed), 1);
    EXPECT_EQ(Children(area), (std::vector<CGLElement*>{placeholder, other, replayed}));
    EXPECT_EQ(replayed->GetParent(), area);
    EXPECT_FLOAT_EQ(replayed->GetX(), 0.5f);
    EXPECT_FLOAT_EQ(replayed->GetY(), 0.1f);
    EXPECT_FLOAT_EQ(replayed->GetZ(), 0.7f);
    EXPECT_TRUE(doc.GetDeferredList().Find(held) != nullptr);
    EXPECT_EQ(held->GetParent(), nullptr);
    area->GetChildList()->RemoveValue(placeholder);
    delete placeholder;
}

}  // namespace
