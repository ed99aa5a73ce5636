// The footprint-turning device: the turned hand-over with its room test and arrival event, the
// refusal paths, the record with its skipped spare int, the parameters, popup, sheet and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/GlFeedback.h"
#include "common/GlTestContext.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "custom/ksv/GLKSVDevice1.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// A next device with a fixed room that takes or refuses what it is handed.
class RoomDevice : public CGLElement {
public:
    float room = 0.0f;
    BOOL takes = TRUE;
    CGLElement* askedWith = nullptr;
    // Holds -1 after a request without a load, which no real length can be mistaken for.
    float askedLength = 0.0f;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override {
        askedWith = sender;
        askedLength = load ? load->GetLength() : -1.0f;
        return room;
    }
    // The parent changes only when the load is taken, so a load's parent shows whether the
    // hand-over happened.
    BOOL AcceptLoad(CGLElement* load) override {
        if (takes) load->SetParent(this);
        return takes;
    }
};

class KSVDevice1Test : public ::testing::Test {
protected:
    // The name is set before the element enters the document. The device and next members below
    // are initialised through this method, so doc must stay declared ahead of them.
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        doc.AddElement(element, TRUE);
        return element;
    }
    // The sides differ, so a turn shows in the footprint: 1.2 by 0.8 becomes 0.8 by 1.2.
    CGLElement* Pallet() {
        CGLElement* box = doc.CreateBox();
        box->SetLength(1.2f);
        box->SetWidth(0.8f);
        return box;
    }

    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLKSVDevice1* device = Add(new CGLKSVDevice1, "KSV1");
    RoomDevice* next = Add(new RoomDevice, "NEXT");
};

TEST_F(KSVDevice1Test, DefaultsAfterCreation) {
    EXPECT_FLOAT_EQ(device->GetLength(), 0.4f);
    EXPECT_FLOAT_EQ(device->GetWidth(), 0.4f);
    EXPECT_FLOAT_EQ(device->GetHeight(), 0.3f);
    EXPECT_FLOAT_EQ(device->GetColor1Red(), 0.4f);
    EXPECT_FLOAT_EQ(device->GetColor1Green(), 0.6f);
    EXPECT_FLOAT_EQ(device->GetColor1Blue(), 0.2f);
    EXPECT_EQ(device->GetSpare(), 1);
}

TEST_F(KSVDevice1Test, HandOverTable) {
    struct Case {
        const char* what;
        bool hasNext;
        int power;
        float room;
        BOOL takes;
        BOOL answer;
        float length, width;  // the load's footprint afterwards
    };
    // The limit is half the turned length, 0.8 / 2 = 0.4, so a room of 0.5 is enough and 0.3 is
    // not. Half the unturned length would be 0.6 and would refuse the first case. In the third
    // case the load is turned, refused by the next device and has to be turned back.
    const Case cases[] = {
        {"room for half the turned length", true, 1, 0.5f, TRUE, 1, 0.8f, 1.2f},
        {"too little room", true, 1, 0.3f, TRUE, 0, 1.2f, 0.8f},
        {"room reported, then refused", true, 1, 0.5f, FALSE, 0, 1.2f, 0.8f},
        {"powered off", true, 0, 0.5f, TRUE, 0, 1.2f, 0.8f},
        {"no next device", false, 1, 0.5f, TRUE, 0, 1.2f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Link, power, room and willingness are set anew in each pass, because the two devices are
        // shared by all the cases.
        device->SetNextDevice(c.hasNext ? next : nullptr);
        device->SetPower(c.power);
        next->room = c.room;
        next->takes = c.takes;
        CGLElement* load = Pallet();
        EXPECT_EQ(device->AcceptLoad(load), c.answer);
        EXPECT_FLOAT_EQ(load->GetLength(), c.length);
        EXPECT_FLOAT_EQ(load->GetWidth(), c.width);
        EXPECT_EQ(load->GetParent() == next, c.answer != 0);
        // The next device is consulted only with power on and a link present. During a hand-over
        // the device names itself as the sender.
        if (c.hasNext && c.power) {
            EXPECT_EQ(next->askedWith, device);
        }
    }
}

// The query turns the load for the time of the question: the next device sees a length of 0.8,
// while the caller finds 1.2 by 0.8 unchanged afterwards.
TEST_F(KSVDevice1Test, EntrySpaceAsksForTheTurnedLoadAndPutsItBack) {
    CGLElement* load = Pallet();
    EXPECT_EQ(device->GetEntrySpace(nullptr, load), 0.0f);  // no next device
    device->SetNextDevice(next);
    next->room = 0.7f;
    EXPECT_FLOAT_EQ(device->GetEntrySpace(next, load), 0.7f);
    EXPECT_EQ(next->askedWith, next);  // the sender is handed on
    EXPECT_FLOAT_EQ(next->askedLength, 0.8f);
    EXPECT_FLOAT_EQ(load->GetLength(), 1.2f);
    EXPECT_FLOAT_EQ(load->GetWidth(), 0.8f);
    // Without a load there is nothing to turn, and the question still goes through to the next
    // device.
    EXPECT_FLOAT_EQ(device->GetEntrySpace(nullptr, nullptr), 0.7f);
    EXPECT_FLOAT_EQ(next->askedLength, -1.0f);
    // The next device would still report 0.7; without power the answer is 0 all the same.
    device->SetPower(0);
    EXPECT_EQ(device->GetEntrySpace(nullptr, load), 0.0f);
}

TEST_F(KSVDevice1Test, ATakenLoadIsLoggedAsArrived) {
    ScratchDir logDir;
    // The clock fixes the name of the log file: the 7th at 14:02 gives the 071402 in the name read
    // below.
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    doc.GetLogFiles().Open("", "model", TRUE);
    device->SetNextDevice(next);
    // 0.3 is below the needed 0.4, so this load is refused and must leave no arrival line.
    next->room = 0.3f;
    CGLElement* refused = Pallet();
    EXPECT_FALSE(device->AcceptLoad(refused));
    next->room = 0.5f;
    CGLElement* taken = Pallet();
    EXPECT_TRUE(device->AcceptLoad(taken));
    const std::vector<std::string> events = ReadLogLines("model_071402.LOG");
    doc.GetLogFiles().Close();
    // The settings are a local of this test while the document belongs to the fixture, so the
    // pointer is withdrawn before it dangles.
    doc.SetLogSettings(nullptr);
    std::vector<std::string> arrivals;
    for (const std::string& line : events)
        if (line.find(" arrived at here.") != std::string::npos) arrivals.push_back(line);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_NE(arrivals[0].find(",ARRIVE,KSV1," + std::string(taken->GetName().c_str()) + " arrived at here."),
              std::string::npos)
        << arrivals[0];
}

TEST_F(KSVDevice1Test, TheRecordWritesTheSpareAndSkipsItOnReading) {
    device->SetLength(0.7f);
    device->SetColor1Red(0.9f);
    CArchive base;
    // The qualified call writes the base part alone; the whole record must be exactly that part
    // followed by one 32-bit 1.
    device->CGLElement::Serialize(base);
    CArchive whole;
    device->Serialize(whole);
    CArchive expected;
    expected.Write(base.GetBuffer().data(), base.GetBuffer().size());
    expected << int32_t(1);
    EXPECT_EQ(whole.GetBuffer(), expected.GetBuffer());

    // Whatever the file holds there, the device keeps 1.
    CArchive odd;
    odd.Write(base.GetBuffer().data(), base.GetBuffer().size());
    odd << int32_t(42);
    CGLKSVDevice1 read;
    CArchive in(odd.GetBuffer());
    read.Serialize(in);
    // Reaching the end shows that the number was consumed. Left unread, it would shift whatever
    // follows the device in a model file.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetSpare(), 1);

    device->SetNextDevice(next);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    auto* again = DynamicDownCast<CGLKSVDevice1>(loaded.FindElementByName("KSV1"));
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->GetLength(), 0.7f);
    EXPECT_FLOAT_EQ(again->GetColor1Red(), 0.9f);
    // The link must lead into the loaded document, not back to the one that was saved.
    EXPECT_EQ(again->GetNextDevice(), loaded.FindElementByName("NEXT"));
    EXPECT_EQ(loaded.SaveToBytes(), bytes);
}

TEST_F(KSVDevice1Test, ParametersPopupSheetAndDrawing) {
    CPtrList list;
    device->BuildParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    // The names are copied out before the list is freed, so the later checks do not touch deleted
    // parameters.
    DeleteParameterList(&list);
    CPtrList baseList;
    CGLElement plain;
    plain.CGLElement::BuildParameterList(&baseList);
    const std::vector<std::string> baseNames = ParameterNames(&baseList);
    DeleteParameterList(&baseList);
    EXPECT_EQ(std::find(names.begin(), names.end(), "Form"), names.end());
    for (const std::string& n : names) EXPECT_EQ(n.find("Color2"), std::string::npos) << n;
    for (const std::string& n : names) EXPECT_EQ(n.find("Color3"), std::string::npos) << n;
    // A list shorter than the base class's shows that the device takes inherited parameters out.
    EXPECT_LT(names.size(), baseNames.size());

    const MenuItem popup = LoadElementPopup(kPartSourcePopup);
    ASSERT_FALSE(popup.items.empty());
    EXPECT_EQ(popup.items.front().id, 32783u);

    ASSERT_EQ(device->EditProperties(), 1);
    CGeneralDialog* sheet = device->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(device->EditProperties(), 1);  // brought to the front, not built again
    EXPECT_EQ(device->GetPropertySheet(), sheet);
    // The sheet stays open after EditProperties returns, so it is taken down explicitly before the
    // drawing part.
    device->DestroyProperties();

    // The drawing check needs a GL context and comes last, so the checks above do not depend on
    // one.
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    GLint viewport[4];
    // Feedback mode returns the transformed primitives instead of pixels, so a non-empty result
    // means that something was drawn inside the view volume.
    const std::vector<GLfloat> drawn = RecordFeedback(GL_3D, [&] { device->Draw(nullptr, 1, 1); }, viewport);
    EXPECT_FALSE(drawn.empty());
}

}  // namespace
