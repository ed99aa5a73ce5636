// The floor section of a lifting carrier: loads from the line become the carrier's transport jobs
// and go to it once it stands ready here; loads the carrier drops are announced to the job manager
// and pushed on; messages, the sheet, the defaults, the reference points and the records.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/GatewayTestSupport.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A lifting carrier as the section sees it.
class Carrier : public CGLElement {
public:
    // The tests call the section's UpdateStep themselves, so the carrier only answers questions
    // and keeps what it is given.
    bool IsSteppable() override { return false; }
    // 1 means the carrier stands ready. Tests set stopped to 0 to keep loads on the section, since
    // nothing is offered while it is 0.
    int IsStopped() override { return stopped; }
    CString GetDestination() override { return destination; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return entrySpace; }
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back(std::move(message)); }
    // The section offers a load through this call and reads the answer: 1 means taken, 0 means the
    // load stays. The offer is noted before the decision, so refused offers would count too.
    // Taking a load makes the carrier its parent, which is what the tests check after a hand-over.
    int OnStatusChanged(CGLElement* load, CGLElement*) override {
        offers.push_back(step);
        if (!takes) return 0;
        load->SetParent(this);
        return 1;
    }
    int stopped = 1;
    CString destination;
    float entrySpace = 1.0f;
    bool takes = true;
    // Number of the update being run, set by StepsUntilOffered before each one, so that offers
    // holds step numbers and two equal entries mean two loads offered in one step.
    int step = 0;
    std::vector<int> offers;
    std::vector<std::unique_ptr<CMessage>> jobs;
};

// A next device that takes loads while it has room.
class NextDevice : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    // Refusing is separate from having no room: with refuse set, GetEntrySpace still answers 2.0,
    // so the section tries the hand-over and must cope with the 0. A refused load keeps its
    // parent.
    BOOL AcceptLoad(CGLElement* load) override {
        if (refuse) return 0;
        load->SetParent(this);
        taken.push_back(load);
        return 1;
    }
    float space = 2.0f;
    bool refuse = false;
    std::vector<CGLElement*> taken;
};

// A job manager that keeps the requests it is handed.
class RecordingManager : public CGLJobManager {
public:
    // The request arrives as a bare pointer and is owned here from then on. The cast is unchecked,
    // so only CJobInfo objects may be passed. The requests and heads lists grow together, one
    // entry each per call.
    void ReceiveJobRequest(CObject* request, int atHead) override {
        requests.emplace_back(static_cast<CJobInfo*>(request));
        heads.push_back(atHead);
    }
    std::vector<std::unique_ptr<CJobInfo>> requests;
    std::vector<int> heads;
};

// Writes the section by a direct Serialize call, without the object reference that streaming a
// pointer would put in front, so the first byte returned is the first byte of the record. The
// document goes in through the archive because the section may have none of its own.
std::vector<uint8_t> Record(CGLIOSection& section, CKorvexDoc* doc) {
    CArchive out;
    out.m_pDocument = doc;
    section.Serialize(out);
    return out.TakeBuffer();
}

// Returns an empty string when the file cannot be opened, so a later search in the text fails
// instead of the read.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class IOSectionTest : public InOutSectionFixture {
protected:
    void SetUp() override {
        InOutSectionFixture::SetUp();
        // The carrier comes first because the section's constructor takes it as parent, and the
        // section's position is relative to it. The x of 1.3 happens to equal the default length
        // of 1.3; the two are independent, which matters when reading the expected numbers below.
        carrier = Add(new Carrier, "LIFT_1");
        section = Add(new CGLIOSection(1.3f, 3.0f, 0.8f, "IOSECTION_00001", 1, &doc, carrier), "IOSECTION_00001");
        // Naming this section as the destination makes the carrier serve it by default; a test
        // that wants it unserved has to change this.
        carrier->destination = section->GetName();
        next = Add(new NextDevice, "NEXT");
        section->SetNextDevice(next);
    }
    // Steps in quarter seconds; the step in which the carrier was first offered a load, 0 if never.
    int StepsUntilOffered(int steps) {
        // Counting starts at 1 so that 0 is left to mean that no offer came. The first entry of
        // offers is returned, so a caller that runs this twice must clear the list in between, or
        // the old step number comes back after one update.
        for (int i = 1; i <= steps; ++i) {
            carrier->step = i;
            section->UpdateStep(0.25f, FALSE, nullptr);
            if (!carrier->offers.empty()) return carrier->offers.front();
        }
        return 0;
    }

    CHeadlessUiHost ui;
    // Declared after ui on purpose: members are built in this order and destroyed in reverse, so
    // the host exists for as long as the guard refers to it.
    ScopedUiHost scopedUi{ui};
    Carrier* carrier = nullptr;
    CGLIOSection* section = nullptr;
    NextDevice* next = nullptr;
};

}  // namespace

TEST_F(IOSectionTest, ALoadFromTheLineBecomesATransportJobAndGoesToTheReadyCarrier) {
    CGLBox* p1 = NewLoad("P1");
    ASSERT_TRUE(section->AcceptLoad(p1));
    bool logged = false;
    for (const std::string& line : host.messages) logged |= line == "IOSECTION_00001,P1 arrived at here.";
    EXPECT_TRUE(logged);
    ASSERT_EQ(carrier->jobs.size(), 1u);
    const CMessage& job = *carrier->jobs[0];
    // The command stays empty; the carrier has to recognise the job by its parameters, of which
    // there are exactly six.
    EXPECT_EQ(job.GetCommand(), "");
    struct Param {
        const char* name;
        const char* type;
    } const params[] = {{"m_fXDestination", "FLOAT"},       {"m_fYDestination", "FLOAT"},
                        {"m_fZDestination", "FLOAT"},       {"m_strDestinationElementName", "STRING"},
                        {"m_nMessageType", "INTEGER"},      {"m_strPalletName", "STRING"}};
    ASSERT_EQ(job.GetParameterCount(), 6);
    for (const Param& p : params) {
        ASSERT_NE(job.GetValueObject(p.name), nullptr) << p.name;
        EXPECT_EQ(job.GetValueObject(p.name)->GetTypeName(), p.type) << p.name;
    }
    EXPECT_FLOAT_EQ(job.GetFloat("m_fXDestination"), 1.3f);
    // The job aims at the top of the section: its y of 3.0 plus the default height of 0.3. The x
    // and z are the section's own position, unchanged.
    EXPECT_FLOAT_EQ(job.GetFloat("m_fYDestination"), 3.3f);
    EXPECT_FLOAT_EQ(job.GetFloat("m_fZDestination"), 0.8f);
    EXPECT_EQ(job.GetString("m_strDestinationElementName"), "IOSECTION_00001");
    EXPECT_EQ(job.GetInt("m_nMessageType"), 2);
    EXPECT_EQ(job.GetString("m_strPalletName"), "P1");

    EXPECT_EQ(StepsUntilOffered(12), 8);  // 2 s of process time in quarter seconds
    EXPECT_EQ(section->GetLoadCount(), 0);
    // The timer returns to zero with the hand-over, so the next load waits its full time again.
    EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
    EXPECT_EQ(p1->GetParent(), carrier);
}

TEST_F(IOSectionTest, ResetClearsTheRunTimeBitsAndTheHeldLoads) {
    ASSERT_TRUE(section->AcceptLoad(NewLoad("P1")));
    // The flags Reset must leave alone: all but the low twelve bits and the run bit. Taken before
    // the next line sets 0x001 and the run bit, so both have to be cleared again for the
    // comparison to hold.
    const int kept = section->GetFlags() & ~(0xFFF | CGLElement::FLAG_RUN_BIT);
    section->SetFlags(section->GetFlags() | 0x001 | CGLElement::FLAG_RUN_BIT);
    EXPECT_TRUE(section->Reset());
    EXPECT_EQ(section->GetFlags(), kept);
    EXPECT_EQ(section->GetLoadCount(), 0);
}

TEST_F(IOSectionTest, TheCarriersDestinationDecidesWhetherTheSectionIsServed) {
    struct Case {
        // Besides the section's own name, the text "NO CONDITION" also counts as a match. With any
        // other name the load is not offered in twelve steps, although eight would be enough.
        const char* destination;
        int offeredAt;
    } const cases[] = {{"OTHER", 0}, {"NO CONDITION", 8}, {"IOSECTION_00001", 8}};
    for (const Case& c : cases) {
        carrier->destination = c.destination;
        // Without this the step number of the case before would still be at the front of the list
        // and be returned at once.
        carrier->offers.clear();
        ASSERT_TRUE(section->AcceptLoad(NewLoad(c.destination)));
        EXPECT_EQ(StepsUntilOffered(12), c.offeredAt) << c.destination;
        if (!c.offeredAt) {
            // The timer does not run at all while the carrier is bound elsewhere. The load is
            // still held, and in single mode it would block the next case, so Reset removes it.
            EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
            section->Reset();
        }
    }
}

TEST_F(IOSectionTest, SingleModeRefusesASecondLoadAndDoubleModeHoldsOneWaiting) {
    // A carrier that is not ready keeps the loads in place, so that the limits on holding can be
    // checked without a hand-over in between.
    carrier->stopped = 0;
    ASSERT_TRUE(section->AcceptLoad(NewLoad("A")));
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_FALSE(section->AcceptLoad(NewLoad("B")));
    section->Reset();

    // Switches to double mode, with a first place where loads arrive and a second from which they
    // go to the carrier. One update moves A2 to the second place and frees the first for B2; C2
    // then finds both taken.
    section->SetTrackMember(1);
    CGLBox* a = NewLoad("A2");
    CGLBox* b = NewLoad("B2");
    ASSERT_TRUE(section->AcceptLoad(a));
    section->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(section->GetSecondHeldLoad(), a);  // moved on
    ASSERT_TRUE(section->AcceptLoad(b));
    EXPECT_FALSE(section->AcceptLoad(NewLoad("C2")));
    section->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(section->GetFirstHeldLoad(), b);  // waits while the second place is taken
    // Once the carrier stands ready the timer runs; in double mode it is not reset after the first
    // hand-over, so the waiting load moves on and is handed over in the same step.
    carrier->stopped = 1;
    // Eight steps again, not six: the two updates made while the carrier was not ready added
    // nothing to the timer.
    EXPECT_EQ(StepsUntilOffered(12), 8);
    EXPECT_EQ(carrier->offers, (std::vector<int>{8, 8}));
    EXPECT_EQ(section->GetLoadCount(), 0);
    EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
}

TEST_F(IOSectionTest, TakenLoadsTurnByTheInputRotation) {
    // The mode alone does not turn anything; ApplyProperties derives the angle from it. Mode 2
    // gives +90 degrees, mode 1 gives -90 and mode 0 none.
    section->SetInputRotationMode(2);
    section->ApplyProperties();
    CGLBox* in = NewLoad("IN");
    in->SetRotation(0.0f, 170.0f, 0.0f);
    ASSERT_TRUE(section->AcceptLoad(in));
    // 170 + 90 = 260, which is brought back into range as 260 - 360 = -100.
    EXPECT_FLOAT_EQ(in->GetYRotation(), -100.0f);
    CGLBox* out = NewLoad("OUT");
    out->SetRotation(0.0f, 300.0f, 0.0f);
    // A delivered load has its own place, so it is accepted although IN is still on the section.
    // It turns by the same angle: 300 + 90 = 390, which becomes 30.
    ASSERT_TRUE(section->AcceptOutgoingLoad(out));
    EXPECT_FLOAT_EQ(out->GetYRotation(), 30.0f);
}

TEST_F(IOSectionTest, ADeliveredLoadIsAnnouncedRestsAndLeavesOnlyWhenTheNextDeviceTakesIt) {
    auto* manager = Add(new RecordingManager, "JM_1");
    // The section finds its job manager through this named link, so it must be set before the load
    // is delivered, when the request is sent.
    section->AddControlLink1("JobRequestConnect1", manager);
    CGLBox* load = NewLoad("OUT", 1.0f);
    ASSERT_TRUE(section->AcceptOutgoingLoad(load));
    EXPECT_FALSE(section->AcceptOutgoingLoad(NewLoad("SECOND")));
    EXPECT_FALSE(load->IsDrawable());
    EXPECT_EQ(section->GetIOSectionMember(), load);
    // No room on the output side while a delivered load is there. Once it has left, the room is
    // the section's length again, 1.3.
    EXPECT_FLOAT_EQ(section->GetOutputEntrySpace(nullptr, nullptr), 0.0f);
    ASSERT_EQ(manager->requests.size(), 1u);
    const CJobInfo& job = *manager->requests[0];
    // The request names the section as the requesting device and carries the load's name in
    // m_strTrueRequestDeviceName. It is passed with atHead 0, and once only: the refused second
    // load sends none.
    EXPECT_EQ(job.m_strRequestDeviceName, "IOSECTION_00001");
    EXPECT_EQ(job.m_strRequestLocation, "");
    EXPECT_EQ(job.m_strJobRequestGroup, "");
    EXPECT_EQ(job.m_nJobType, 1);
    EXPECT_EQ(job.m_strTrueRequestDeviceName, "OUT");
    EXPECT_EQ(manager->heads, std::vector<int>{0});

    // Inbound loads wait while a delivered one is on the section, even for a ready carrier.
    ASSERT_TRUE(section->AcceptLoad(NewLoad("IN")));
    next->refuse = true;
    // Eight quarter seconds complete the 2 s of rest, so the last of these steps tries the
    // hand-over and is refused.
    for (int i = 1; i <= 8; ++i) section->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(section->GetIOSectionMember(), load);  // refused: still here, offered again
    EXPECT_TRUE(carrier->offers.empty());
    next->refuse = false;
    // A single step is enough now: a refusal does not restart the timer, so the load is offered
    // again without another 2 s of rest.
    section->UpdateStep(0.25f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(section->GetIOSectionMember(), nullptr);
    EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
    EXPECT_FLOAT_EQ(section->GetOutputEntrySpace(nullptr, nullptr), 1.3f);
}

TEST_F(IOSectionTest, ADeliveredLoadGoesOnInTheEighthQuarterSecondWhenItFits) {
    struct Case {
        float space;
        int leftAt;
    } const cases[] = {{2.0f, 8}, {1.0f, 0}};  // a load as long as the room does not fit
    for (const Case& c : cases) {
        // The load is 1.0 long. With 2.0 free it leaves in step 8; with exactly 1.0 free it stays
        // for all twelve steps, so the room must be greater than the length, not equal to it.
        next->space = c.space;
        next->taken.clear();
        ASSERT_TRUE(section->AcceptOutgoingLoad(NewLoad("OUT", 1.0f)));
        int leftAt = 0;
        for (int i = 1; i <= 12 && !leftAt; ++i) {
            section->UpdateStep(0.25f, FALSE, nullptr);
            if (!next->taken.empty()) leftAt = i;
        }
        EXPECT_EQ(leftAt, c.leftAt) << c.space;
        // Removes the load that did not fit; a delivered load left behind would make the section
        // refuse the next one.
        section->Reset();
    }
}

TEST_F(IOSectionTest, TheReferencePointsFollowTheCarrierWithoutADraw) {
    // With this turn the length runs along z. The section's centre lies at 10 + 1.3 = 11.3 and 5 +
    // 0.8 = 5.8, and the exit half a length further on, 5.8 + 0.65 = 6.45, raised by the height to
    // y 3.3.
    section->SetYRotation(-90.0f);
    carrier->SetPosition(10.0f, 0.0f, 5.0f);
    float x, y, z;
    section->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 11.3f, 1e-4f);
    EXPECT_NEAR(y, 3.3f, 1e-4f);
    EXPECT_NEAR(z, 6.45f, 1e-4f);
    // Despite its name this answers the entry end, 5.8 - 0.65 = 5.15, the same point the draw test
    // reads from GetEntryPoint. The middle is in GetCentrePoint, which UpdateReferencePoints
    // fills, and lies at the base height of 3.0.
    section->GetCenterPosition(&x, &y, &z);
    EXPECT_NEAR(x, 11.3f, 1e-4f);
    EXPECT_NEAR(y, 3.3f, 1e-4f);
    EXPECT_NEAR(z, 5.15f, 1e-4f);
    section->UpdateReferencePoints(nullptr);
    const float* centre = section->GetCentrePoint();
    EXPECT_NEAR(centre[0], 11.3f, 1e-4f);
    EXPECT_NEAR(centre[1], 3.0f, 1e-4f);
    EXPECT_NEAR(centre[2], 5.8f, 1e-4f);
}

TEST_F(IOSectionTest, MessagesAnswerThroughTheGatewayAndMakeLoads) {
    auto* gateway = Add(new TestGateway, "GW");
    // Answers go to the gateway whose name the message carries, looked up among these links. A
    // name that is not linked produces no answer and no error.
    section->GetNamedLinks1().SetAt("GW", gateway);
    // The box has to stay on the section, both for the ChildCount of 1 and for the refusal of the
    // added box further down.
    carrier->stopped = 0;
    ASSERT_TRUE(section->AcceptLoad(NewLoad("BOX")));
    auto get = Message("GetValue");
    get->SetGateway("GW");
    get->SetVariable("ChildCount");
    section->ReceiveMessage(std::move(get));
    ASSERT_EQ(gateway->received.size(), 1u);
    EXPECT_EQ(gateway->received[0]->GetCommand(), "Answer(GetValue)");
    EXPECT_EQ(gateway->received[0]->GetSender(), "IOSECTION_00001");
    EXPECT_EQ(gateway->received[0]->GetValueObject("ChildCount")->GetTypeName(), "INTEGER");
    EXPECT_EQ(gateway->received[0]->GetInt("ChildCount"), 1);

    auto nobody = Message("GetValue");
    nobody->SetGateway("NOBODY");
    nobody->SetVariable("ChildCount");
    section->ReceiveMessage(std::move(nobody));
    EXPECT_EQ(gateway->received.size(), 1u);

    // Three of the names are events the section can report; "Foo" is not one of them and is
    // dropped, which leaves three subscriptions.
    for (const char* event : {"ArrivedBox", "ConditionChange", "AddBoxToNextDevice", "Foo"}) {
        auto m = Message("SetReportEvent");
        m->SetReportEventName(event);
        section->ReceiveMessage(std::move(m));
    }
    EXPECT_EQ(section->GetReportSubscriptions().GetCount(), 3);
    section->ReceiveMessage(Message("ResetMessage"));
    EXPECT_EQ(section->GetReportSubscriptions().GetCount(), 0);

    // "AddBox" on the occupied section: the refused box is gone after the tick.
    const int models = doc.GetModelList().GetCount();
    section->ReceiveMessage(Message("AddBox"));
    Tick(0.25f);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);

    int count = 0;
    // The schema lists name and type in pairs, and count is the number of pairs, not of words.
    // EntrySpace and ChildCount are absent from the write schema, so they can only be read.
    EXPECT_EQ(section->GetReadValueSchema(&count), "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER");
    EXPECT_EQ(count, 4);
    EXPECT_EQ(section->GetWriteValueSchema(&count), "Speed,FLOAT,Power,BOOL");
    EXPECT_EQ(count, 2);
}

TEST_F(IOSectionTest, TheSheetSetsTheInputRotation) {
    ASSERT_EQ(section->EditProperties(), 1);
    CGeneralDialog* sheet = section->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "IOSection Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "IOSection");
    EXPECT_TRUE(sheet->m_generalPage.m_bDoubleModeShown);
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    // Entry 1 of the parameter page's selections is the input rotation, and its value is the mode.
    // Pressing OK also applies it, so the angle of 90 follows without a separate call.
    sheet->m_parameterPage.m_nSelect[1] = 2;
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_EQ(section->GetInputRotationMode(), 2);
    EXPECT_FLOAT_EQ(section->GetInputRotation(), 90.0f);
    section->DestroyProperties();
}

TEST_F(IOSectionTest, ANewSectionWritesItsDefaultsAndCtrlLeavesThemUnread) {
    CGLIOSection fresh(0.0f, 0.0f, 0.0f, "IOSECTION_00002", 2, &doc, nullptr);
    const char* keys[][2] = {{"DoubleMode", "FALSE"}, {"Time", "2.000000"},  {"Length", "1.300000"},
                             {"Height", "0.300000"},  {"Width", "1.200000"}, {"Color_1_Red", "153"},
                             {"Color_1_Green", "204"}, {"Color_1_Blue", "127"}, {"Color_2_Red", "102"},
                             {"Color_2_Green", "102"}, {"Color_2_Blue", "229"}, {"Form_1", "1"}};
    const std::string text = ReadText(SettingsFile());
    // The search begins at the section's heading and each key is looked for after the one before
    // it, so the order of the keys is checked along with their values.
    size_t at = text.find("[IOSection]");
    ASSERT_NE(at, std::string::npos);
    for (const auto& key : keys) {
        const size_t found = text.find(std::string(key[0]) + "=" + key[1], at);
        EXPECT_NE(found, std::string::npos) << key[0];
        at = found;
    }

    // Shows both ways of starting: a stored value replaces the default of 2 s, but with Ctrl held
    // the constructor ignores the stored 5.5 and keeps 2.0.
    fw::WriteProfileString(SettingsFile(), "IOSection", "Time", "5.5");
    CGLIOSection reads(0.0f, 0.0f, 0.0f, "IOSECTION_00003", 3, &doc, nullptr);
    EXPECT_FLOAT_EQ(reads.GetProcessTime(), 5.5f);
    ui.SetKeyHeld(UiKey::Control, true);
    CGLIOSection held(0.0f, 0.0f, 0.0f, "IOSECTION_00004", 4, &doc, nullptr);
    EXPECT_FLOAT_EQ(held.GetProcessTime(), 2.0f);
}

TEST_F(IOSectionTest, TheRecordRoundTripsAndOlderVersionsReadWhatTheyHeld) {
    doc.SetVersionHeader(TRUE);
    // A section on its own (its carrier and next device would be written whole with it).
    CGLIOSection lone;
    lone.SetDocument(&doc);
    lone.SetInputRotationMode(1);
    lone.ApplyProperties();
    lone.SetEntrySpace(lone.GetLength() * 0.5f);  // what reading sets
    CGLBox out;
    out.SetDeviceNameEx("OUT", FALSE);
    ASSERT_TRUE(lone.AcceptOutgoingLoad(&out));
    // Written as the document writes its elements, by reference, so the load's parent is this one.
    auto write = [this](CGLIOSection& section) {
        CArchive ar;
        ar.m_pDocument = &doc;
        ar << static_cast<const CObject*>(&section);
        return ar.TakeBuffer();
    };
    const std::vector<uint8_t> bytes = write(lone);
    // The box is a local declared after the section and so is destroyed first; the section must
    // let go of it before that.
    lone.RemoveReference(&out);
    {
        CArchive in(bytes);
        in.m_pDocument = &doc;
        std::unique_ptr<CGLIOSection> read(static_cast<CGLIOSection*>(in.ReadObject(RUNTIME_CLASS(CGLIOSection))));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetInputRotationMode(), 1);
        EXPECT_FLOAT_EQ(read->GetInputRotation(), -90.0f);
        std::unique_ptr<CGLElement> readLoad(read->GetIOSectionMember());
        ASSERT_TRUE(readLoad);
        EXPECT_EQ(readLoad->GetName(), "OUT");
        EXPECT_EQ(readLoad->GetParent(), read.get());
        // The delivered load takes nothing from the entry side, so the answer is the full length,
        // not the stored 0.65.
        EXPECT_FLOAT_EQ(read->GetEntrySpace(nullptr, nullptr), 1.3f);
        // Byte equality depends on the entry space set above: reading puts half the length there,
        // and any other value in the first record would come back changed.
        EXPECT_EQ(write(*read), bytes);
        // The load and the section have separate owners here, and the load is destroyed first.
        // Both links between them are cut so that neither keeps a pointer to a deleted object.
        read->RemoveReference(readLoad.get());
        readLoad->SetParent(nullptr);
        read->SetDocument(nullptr);
    }

    // Older versions: the element part, then the version and what it held.
    CGLIOSection plain;
    CArchive elementPart;
    elementPart.m_pDocument = &doc;
    // The qualified call writes only the base class part, to which each older version's own fields
    // are then appended by hand.
    plain.CGLElement::Serialize(elementPart);
    for (int version : {1, 2}) {
        CArchive raw;
        raw.Write(elementPart.GetBuffer().data(), elementPart.GetBuffer().size());
        raw << int32_t(version) << int32_t(7) << int32_t(2);  // the int speed and the form
        if (version > 1) raw << int32_t(2) << 90.0f;
        CArchive in(raw.TakeBuffer());
        in.m_pDocument = &doc;
        CGLIOSection read;
        read.Serialize(in);
        // Version 1 ends after the form, so mode and angle keep their zero defaults; version 2
        // stores both, and they are read back as 2 and 90.
        EXPECT_EQ(read.GetInputRotationMode(), version > 1 ? 2 : 0) << version;
        EXPECT_FLOAT_EQ(read.GetInputRotation(), version > 1 ? 90.0f : 0.0f) << version;
        EXPECT_FLOAT_EQ(read.GetSpeed(), 7.0f) << version;
        EXPECT_EQ(read.GetForm(), 2) << version;
        EXPECT_EQ(read.GetIOSectionMember(), nullptr);
        // Not in the record: reading sets it to half the length, 1.3 * 0.5.
        EXPECT_FLOAT_EQ(read.GetEntrySpaceMember(), 0.65f);
    }
}

TEST_F(IOSectionTest, TheLegacyLayoutLoads) {
    // The layout is chosen by this setting of the document, which the section reaches through the
    // archive, so it must be off both when writing and when reading.
    doc.SetVersionHeader(FALSE);
    CGLIOSection written;
    written.SetLength(2.0f);
    const std::vector<uint8_t> bytes = Record(written, &doc);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), std::vector<uint8_t>(8, 0));
    CArchive in(bytes);
    in.m_pDocument = &doc;
    CGLIOSection read;
    read.Serialize(in);
    EXPECT_FLOAT_EQ(read.GetLength(), 2.0f);
    // The section was never given a document; reading takes it over from the archive.
    EXPECT_EQ(read.GetDocument(), &doc);
    EXPECT_FLOAT_EQ(read.GetEntrySpaceMember(), 1.0f);
    doc.SetVersionHeader(TRUE);
}

TEST_F(IOSectionTest, DrawnSelectedItRecordsTheSamePointsAndTheNothingFormDrawsNothing) {
    // Without a display the whole test is skipped, including the check of the recorded points
    // below.
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    // A section on its own at the origin, seen from above: the deck in colour 2 over its centre.
    CGLIOSection own;
    own.SetDocument(&doc);
    own.SetColor2(0.0f, 0.0f, 1.0f);
    own.SetDisplayFlag2(0);
    top_down_gl::Clear();
    own.Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.0f), (std::array<int, 3>{0, 0, 255}));
    // Form 4 draws nothing, so the pixel keeps the black left by Clear. The blue found before
    // shows that the same spot is covered in the default form.
    own.SetForm(4);
    top_down_gl::Clear();
    own.Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.0f), (std::array<int, 3>{0, 0, 0}));
    top_down_gl::End();

    // On its carrier, selected: the draw records the points the queries answer.
    section->SetYRotation(-90.0f);
    carrier->SetPosition(10.0f, 0.0f, 5.0f);
    doc.SelectElement(section);
    section->Draw(nullptr, 1, 1);
    // Entry, exit and centre, in the order of the drawn array below. The setup is that of the
    // reference point test, so both ways of getting the points must agree.
    const float expected[3][3] = {{11.3f, 3.3f, 5.15f}, {11.3f, 3.3f, 6.45f}, {11.3f, 3.0f, 5.8f}};
    const float* drawn[3] = {section->GetEntryPoint(), section->GetExitPoint(), section->GetCentrePoint()};
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(drawn[p][k], expected[p][k], 1e-4f) << p << "," << k;
}
