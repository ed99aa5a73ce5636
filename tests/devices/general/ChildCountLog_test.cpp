// The child-count log switch of the devices that count their loads into the periodic log line: set
// through a device's parameter list or its sheet, or read from the element record, it survives a
// save and a reopen, the device's own accessors answer it, and the run's log line carries the count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/ParameterList.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/straight/GLConveyer2.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "devices/conveyors/turns/GLRightTurnConveyer.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/vehicles/GLDecisionPointCarTrack.h"
#include "devices/vehicles/GLLeftCurveCarTrackBase.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Checks the child-count log switch on a table of device families with one shared test. Families
// supplies a factory, a way to switch on and the accessors for each family. The test builds three
// devices per family, switches on two of them in different ways, saves, and reads the bytes into a
// second document. Families that write the log line then also run there, and their setters are
// swapped between two log lines to see the columns follow.
enum class Route { Parameter, Sheet };

// One row of the test table. The accessors may be empty, and calling an empty std::function
// throws, so own is tested before use. setOwn is called without a test, so a row with
// writesLogLine set must supply a setter.
struct Family {
    const char* label;
    std::function<CGLElement*()> make;
    Route route;
    // The family's own accessors: reads the switch / sets it (null: the family has none).
    std::function<int(CGLElement*)> own;
    std::function<void(CGLElement*, int)> setOwn;
    bool writesLogLine;
};

// T is given explicitly at each call, which lets a member pointer of a base class, such as
// CGLConveyer's getter for CGLConveyer2, convert to one of T.
template <class T>
Family Make(const char* label, Route route, bool logs, int (T::*get)() = nullptr, void (T::*set)(int) = nullptr) {
    Family f{label, [] { return new T; }, route, nullptr, nullptr, logs};
    // The cast back to T holds because make in the same row creates a T. Without a getter or
    // setter the function stays empty, which is how the test recognises a family without
    // accessors.
    if (get) f.own = [get](CGLElement* e) { return (static_cast<T*>(e)->*get)(); };
    if (set) f.setOwn = [set](CGLElement* e, int on) { (static_cast<T*>(e)->*set)(on); };
    return f;
}

std::vector<Family> Families() {
    using P = Route;
    // Four rows set the log flag: decision point, merge, left/right merge and part sink. The final
    // count of sleeping devices depends on this choice, so a new logging row may change it.
    return {
        Make<CGLConveyer>("straight", P::Sheet, false, &CGLConveyer::GetBoxCountLogFlag,
                          &CGLConveyer::SetBoxCountLogFlag),
        Make<CGLConveyer2>("block sections", P::Parameter, false, &CGLConveyer::GetBoxCountLogFlag,
                           &CGLConveyer::SetBoxCountLogFlag),
        Make<CGLRightTurnConveyer>("turn", P::Sheet, false, &CGLConveyer::GetBoxCountLogFlag,
                                   &CGLConveyer::SetBoxCountLogFlag),
        Make<CGLLeftTurnCurveConveyer>("turn curve", P::Parameter, false, &CGLConveyer::GetBoxCountLogFlag,
                                       &CGLConveyer::SetBoxCountLogFlag),
        Make<CGLDecisionPointConveyer>("decision point", P::Parameter, true,
                                       &CGLDecisionPointConveyer::GetLogChildElementCount,
                                       &CGLDecisionPointConveyer::SetLogChildElementCount),
        Make<CGLSectionConveyer>("section", P::Sheet, false),
        Make<CGLPalDepalSectionConveyer>("palletizing section", P::Sheet, false),
        Make<CGLCrossConveyer>("cross", P::Sheet, false),
        Make<CGLMergeConveyer>("merge", P::Sheet, true, &CGLMergeConveyer::GetBoxCountLogFlag,
                               &CGLMergeConveyer::SetBoxCountLogFlag),
        Make<CGLLRMergeConveyer>("left/right merge", P::Parameter, true, &CGLLRMergeConveyer::GetBoxCountLogFlag,
                                 &CGLLRMergeConveyer::SetBoxCountLogFlag),
        Make<CGLPartSink>("part sink", P::Parameter, true, &CGLPartSink::GetLogChildCount,
                          &CGLPartSink::SetLogChildCount),
        Make<CGLLeftCurveCarTrackBase>("left curve car track", P::Parameter, false,
                                       &CGLLeftCurveCarTrackBase::GetLogChildElementCount,
                                       &CGLLeftCurveCarTrackBase::SetLogChildElementCount),
        Make<CGLDecisionPointCarTrack>("decision-point car track", P::Sheet, false),
    };
}

// Gives each device a fixed name, since the test finds it by that name after the reload and the
// log columns are built from it.
CGLElement* Add(CKorvexDoc& doc, CGLElement* e, const char* name, int number) {
    doc.AddElement(e, TRUE);
    e->SetDeviceNameEx(name, FALSE);
    e->SetElementNumberOnly(number);
    return e;
}

// Switches the device on the way a user would, by the route of its family. A failed ASSERT leaves
// only this helper, so the caller checks the flag itself afterwards.
void SwitchOn(const Family& f, CGLElement* e) {
    if (f.route == Route::Parameter) {
        CPtrList list;
        e->BuildParameterList(&list);
        CGLElementParamProperty* row = FindParameter(&list, "LogChildElementCount");
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->SetValueFromText(e, "1", ""));
        // The row found above belongs to this list, so the list may go only after the value has
        // been set.
        DeleteParameterList(&list);
        return;
    }
    ASSERT_EQ(e->EditProperties(), 1);
    CGeneralDialog* sheet = e->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->m_dataLogPage.m_bLogShown, 1);
    // The page must show the switch as off first; otherwise applying a 1 would prove nothing.
    EXPECT_EQ(sheet->m_dataLogPage.m_bLogVariable, 0);
    sheet->m_dataLogPage.m_bLogVariable = 1;
    sheet->OnApplyButton();
    e->DestroyProperties();
}

class ChildCountLogTest : public ::testing::Test {
protected:
    // The clock stands still unless a test moves it. It is declared before the scope that installs
    // it, as is the UI host, so each outlives its scope.
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 10, 0, 0), 1000.0};
    fw::ScopedClock scopedClock{clock};
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
};

} // namespace

TEST_F(ChildCountLogTest, TheSwitchIsSavedWithTheElementAndPutsTheCountIntoTheLogLine) {
    int asleep = 0;  // switched on while asleep
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.label);
        // Declared outside the block so that the bytes are all that survives of the first
        // document; what is found later must come from them.
        std::vector<uint8_t> bytes;
        {
            RecordingHost host;
            CKorvexDoc doc;
            doc.SetHost(&host);
            CGLElement* routed = Add(doc, f.make(), "ROUTED", 1);
            CGLElement* record = Add(doc, f.make(), "RECORD", 2);
            // The control device: never switched on before the save, it shows that loading does
            // not set the flag by itself.
            Add(doc, f.make(), "OFF", 3);
            SwitchOn(f, routed);
            EXPECT_EQ(routed->GetChildCountLogFlag(), 1);
            if (f.own) {
                EXPECT_EQ(f.own(routed), 1);
            }
            // A record whose element part has the switch set.
            record->SetChildCountLogFlag(1);
            bytes = doc.SaveToBytes();
        }
        RecordingHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        ASSERT_TRUE(doc.LoadFromBytes(bytes));
        for (const char* name : {"ROUTED", "RECORD", "OFF"}) {
            CGLElement* e = doc.FindElementByName(name);
            ASSERT_NE(e, nullptr) << name;
            const int on = CString(name) != "OFF";
            EXPECT_EQ(e->GetChildCountLogFlag(), on) << name;
            if (f.own) {
                EXPECT_EQ(f.own(e), on) << name;
            }
        }
        // The other families have shown their saved flag by now; the run below is only for those
        // with a log column.
        if (!f.writesLogLine) continue;

        doc.SetLogging(TRUE, 0.5f);
        doc.SetMaxStep(0.1);
        doc.OnFixedInterval();
        // The fixed step equals the logging interval of 0.5 given above, so each Tick below is
        // expected to bring a new line.
        doc.SetFixedStep(0.5);
        doc.OnStartStop();
        doc.Tick(0.01);
        ASSERT_FALSE(host.messages.empty());
        const std::string line = host.messages.back();
        EXPECT_EQ(line.substr(0, 2), ",,");
        // The column is the device name with _BOX_COUNT, followed by the count, which is 0 because
        // no loads were added.
        EXPECT_NE(line.find("ROUTED_BOX_COUNT,0,"), std::string::npos) << line;
        EXPECT_NE(line.find("RECORD_BOX_COUNT,0,"), std::string::npos) << line;
        EXPECT_EQ(line.find("OFF_BOX_COUNT"), std::string::npos) << line;

        // The family's own setter switches the element's flag: off leaves the device out of the next
        // line; on brings in one that idled without loads, asleep or not.
        CGLElement* off = doc.FindElementByName("OFF");
        // Read before the setter runs, as switching on could itself change the state.
        asleep += off->IsAsleep() ? 1 : 0;
        f.setOwn(doc.FindElementByName("ROUTED"), 0);
        f.setOwn(off, 1);
        doc.Tick(0.01);
        // Takes the newest message, as the first line is still in the list and has the columns the
        // other way round.
        const std::string next = host.messages.back();
        EXPECT_EQ(next.find("ROUTED_BOX_COUNT"), std::string::npos) << next;
        EXPECT_NE(next.find("OFF_BOX_COUNT,0,"), std::string::npos) << next;
        EXPECT_EQ(doc.FindElementByName("ROUTED")->GetChildCountLogFlag(), 0);
        EXPECT_EQ(off->GetChildCountLogFlag(), 1);
    }
    // Makes sure the sleeping case was really tried: three of the four logging families idle
    // asleep here. Without this check the loop would also pass if none slept.
    EXPECT_EQ(asleep, 3);  // the merge conveyors and the sink
}
