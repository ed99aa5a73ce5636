// Sources wired straight to a part sink: every load made and taken is drawn by its carrier, so the
// view's own pass draws none of them at its carrier-local coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLCargoCartSource.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

class SourceToSinkTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
    }
    // The source and a sink that keeps what it takes; the model runs for whole seconds, with
    // before() called ahead of each second.
    CGLPartSink* Run(CKorvexDoc& doc, CGLElement* source, const char* name, int seconds,
                     const std::function<void()>& before) {
        doc.SetHost(&host);
        doc.AddElement(source, TRUE);
        source->SetDeviceNameEx(name, FALSE);
        source->SetElementNumberOnly(1);
        auto* sink = new CGLPartSink;
        doc.AddElement(sink, TRUE);
        sink->SetDeviceNameEx("PART_SINK_00001", FALSE);
        sink->SetElementNumberOnly(2);
        sink->SetInterval(100000.0f);
        doc.SetRunningNumber(2);
        source->SetNextDevice(sink);
        source->Reset();
        sink->Reset();
        doc.OnFixedInterval();
        doc.SetFixedStep(1.0);
        doc.SetMaxStep(1.0);
        doc.OnStartStop();
        for (int i = 0; i < seconds; ++i) {
            if (before) before();
            doc.Tick(0.0);
        }
        return sink;
    }
};

TEST_F(SourceToSinkTest, NoLoadHandedFromASourceToASinkIsDrawnByTheView) {
    struct Case {
        const char* name;
        std::function<CGLElement*()> make;
        std::function<void(CGLElement*)> everySecond;
    } cases[] = {
        {"PART_SOURCE_00001", [] { return new CGLPartSource; }, nullptr},
        {"PALLET_SOURCE_00001", [] { return new CGLPalletSource; }, nullptr},
        {"CARGO_00001", [] { return new CGLCargoCartSource; },
         [](CGLElement* s) { static_cast<CGLCargoCartSource*>(s)->RequestCargoCart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGLElement* source = c.make();
        std::function<void()> before;
        if (c.everySecond) before = [&] { c.everySecond(source); };
        CKorvexDoc doc;
        CGLPartSink* sink = Run(doc, source, c.name, 60, before);
        ASSERT_GT(sink->GetChildList()->GetCount(), 1);
        for (CObject* o : *sink->GetChildList()) {
            auto* load = static_cast<CGLElement*>(o);
            EXPECT_EQ(load->GetParent(), sink) << load->GetName().c_str();
            EXPECT_FALSE(load->IsDrawable()) << load->GetName().c_str();
        }
        // The view's pass over the model list draws the two devices and nothing else.
        std::string drawn;
        for (CObject* o : doc.GetModelList()) {
            auto* e = static_cast<CGLElement*>(o);
            if (e->IsDrawable()) drawn += std::string(e->GetName().c_str()) + " ";
        }
        EXPECT_EQ(drawn, std::string(c.name) + " PART_SINK_00001 ");
    }
}

}  // namespace
