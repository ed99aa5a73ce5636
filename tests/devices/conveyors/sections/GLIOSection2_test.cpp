// The in/out section of a crane: its record, its room, the input direction's work for the crane,
// the output direction's rest and hand-over, the transfer offsets the crane travels to and reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"

namespace {

std::vector<uint8_t> RecordOf(CGLIOSection2& section) {
    CArchive out;
    section.Serialize(out);
    return out.TakeBuffer();
}

class IOSection2Test : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        crane = new CGLCrane;
        crane->SetDeviceNameEx("CRANE_00001", FALSE);
        crane->SetDocument(&doc);
        doc.AddElement(crane, TRUE);
    }
    CGLIOSection2* Section(int direction) {
        auto* section = new CGLIOSection2;
        section->SetDeviceNameEx("IOSECTION_00001", FALSE);
        section->SetDocument(&doc);
        doc.AddElement(section, TRUE);
        section->SetMode(direction);
        crane->AddIOSection(section);
        return section;
    }
    CGLPallet* Pallet(const char* name) {
        auto* pallet = new CGLPallet;
        pallet->SetDeviceNameEx(name, FALSE);
        pallet->SetDocument(&doc);
        doc.AddElement(pallet, TRUE);
        return pallet;
    }
    void Step(CGLIOSection2* section, float seconds) {
        for (int i = 0; i < int(seconds * 16 + 0.5f); ++i) section->UpdateStep(1.0f / 16, FALSE, nullptr);
    }

    ScratchDir dir;
    RecordingHost host;
    CKorvexDoc doc;
    CGLCrane* crane = nullptr;
};

}  // namespace

TEST(GLIOSection2Record, TheWholeRecordReadsBackToTheSameBytes) {
    CGLIOSection2 a;
    a.SetDeviceNameEx("IOSECTION_00009", FALSE);
    a.SetWorkCount(2);
    a.SetMode(1);
    a.SetInputPriority(-3);
    a.SetDeliveryReserved(1);
    a.SetInputRotateFrom(2);
    a.SetBarLength(5.5f);
    a.SetJobRequestGroup("G7");
    a.SetConveyerKind(2);
    a.SetState(CGLIOSection2::HandToNext);
    const std::vector<uint8_t> first = RecordOf(a);
    CGLIOSection2 b;
    CArchive in(first);
    b.Serialize(in);
    EXPECT_EQ(b.GetWorkCount(), 2);
    EXPECT_EQ(b.GetMode(), 1);
    EXPECT_EQ(b.GetDirection(), 1);
    EXPECT_EQ(b.GetInputPriority(), -3);
    EXPECT_EQ(b.GetDeliveryReserved(), 1);
    EXPECT_EQ(b.GetState(), CGLIOSection2::HandToNext);
    EXPECT_FLOAT_EQ(b.GetBarLength(), 5.5f);
    EXPECT_EQ(b.GetJobRequestGroup(), "G7");
    EXPECT_EQ(RecordOf(b), first);

    // Behind the element part: the common version 5 and, after the section base, the version 11.
    CArchive element;
    a.CGLElement::Serialize(element);
    const size_t base = element.TakeBuffer().size();
    ASSERT_GT(first.size(), base + 4);
    EXPECT_EQ(first[base], 5);
}

TEST_F(IOSection2Test, AnInputLoadSendsTheCraneItsStoringWorkAndTakesNoMoreUntilTaken) {
    CGLIOSection2* section = Section(0);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 1.0f);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(crane, nullptr), 0.0f);  // never room for the crane itself
    CGLPallet* p = Pallet("P1");
    p->SetYRotation(300.0f);
    section->SetInputRotateFrom(1);
    ASSERT_TRUE(section->AcceptLoad(p));
    EXPECT_FLOAT_EQ(p->GetYRotation(), 390.0f - 360.0f);
    EXPECT_EQ(p->GetParent(), section);
    EXPECT_FLOAT_EQ(p->GetX(), 0.5f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    ASSERT_EQ(crane->GetWorkList().GetCount(), 1);
    const auto* work = static_cast<CMessage*>(crane->GetWorkList().GetHead());
    EXPECT_EQ(work->GetInt("m_nMessageType"), 2);
    EXPECT_EQ(work->GetString("SectionType"), "IOSection2");
    EXPECT_EQ(work->GetString("m_strDestinationElementName"), "IOSECTION_00001");
    EXPECT_EQ(work->GetString("m_strPalletName"), "P1");
    EXPECT_EQ(work->GetInt("m_nNyuSyukoMode"), 4);
    EXPECT_FLOAT_EQ(float(work->GetFloat("ZDisplacement")), 0.8f);
    EXPECT_NEAR(work->GetFloat("m_fXDestination"), 1.3, 1e-5);
    EXPECT_NEAR(work->GetFloat("m_fYDestination"), 1.0, 1e-5);  // the deck of a 1 m high section
    EXPECT_NEAR(work->GetFloat("m_fZDestination"), 0.8, 1e-5);

    // The crane is not there: the section keeps waiting.
    Step(section, 5.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
    // The crane stands at it: the wait time runs, then the load is offered.
    crane->SetDestination("IOSECTION_00001");
    crane->SetStopped(1);
    crane->SetArmMode(0);
    crane->SetJobState(5);
    Step(section, 1.9375f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitTransfer);
    Step(section, 0.0625f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::HandToCrane);  // the wait used the whole sub-step
    Step(section, 0.0625f);
    EXPECT_EQ(p->GetParent(), crane);
    EXPECT_EQ(section->GetLoadCount(), 0);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
}

TEST_F(IOSection2Test, AnOutputLoadRestsForTheWaitTimeAndGoesOnWhenTheNextDeviceHasRoom) {
    CGLIOSection2* section = Section(1);
    EXPECT_FLOAT_EQ(section->GetYRotation(), 90.0f);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("PART_SINK_00001", FALSE);
    sink->SetDocument(&doc);
    doc.AddElement(sink, TRUE);
    section->SetNextDevice(sink);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(sink, nullptr), 0.0f);  // only the crane delivers
    EXPECT_FLOAT_EQ(section->GetEntrySpace(crane, nullptr), 1.0f);
    section->SetDeliveryReserved(1);
    CGLPallet* p = Pallet("P2");
    p->SetBarcode("");
    ASSERT_TRUE(section->AcceptLoad(p));
    EXPECT_EQ(p->GetBarcode(), "UnKnown");
    EXPECT_EQ(section->GetDeliveryReserved(), 0);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitTransfer);
    EXPECT_TRUE(crane->GetWorkList().IsEmpty());
    Step(section, 2.0f);
    EXPECT_EQ(p->GetParent(), section);
    EXPECT_EQ(section->GetState(), CGLIOSection2::HandToNext);
    Step(section, 0.0625f);
    EXPECT_EQ(p->GetParent(), sink);
    EXPECT_FLOAT_EQ(p->GetYRotation(), 180.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
}

TEST_F(IOSection2Test, TheTransferOffsetFollowsTheSlotTheFacingAndTheKind) {
    CGLIOSection2* section = Section(0);
    section->SetLength(1.2f);
    const struct { int count; float rotation; int index; float offset; } cases[] = {
        {1, -90.0f, 1, 0.0f}, {2, 90.0f, 1, -0.2f}, {2, -90.0f, 1, 0.2f}, {2, 90.0f, 2, 0.2f}};
    for (const auto& c : cases) {
        section->SetWorkCount(c.count);
        section->SetYRotation(c.rotation);
        EXPECT_NEAR(section->GetTransferOffset(c.index, 1.0f), c.offset, 1e-5) << c.count << " " << c.rotation;
    }
    // Under another parent only the conveyor kind has an offset.
    CGLIOSection2 loose;
    loose.SetLength(1.2f);
    loose.SetYRotation(90.0f);
    EXPECT_FLOAT_EQ(loose.GetTransferOffset(1, 1.0f), 0.0f);
    loose.SetForm(3);
    loose.UpdateSectionKind();
    EXPECT_NEAR(loose.GetTransferOffset(1, 1.0f), 0.1f, 1e-5);
    // The crane travels to the section's offset from its platform's centre.
    section->SetWorkCount(1);
    section->SetYRotation(-90.0f);
    EXPECT_NEAR(crane->ComputeTransferOffset(section, 1, 1.0f), 0.6f - 0.8f, 1e-5);
}

TEST_F(IOSection2Test, ResetRemovesTheLoadsAndPlacesTheStoredModeAgain) {
    CGLIOSection2* section = Section(1);
    CGLPallet* p = Pallet("P3");
    ASSERT_TRUE(section->AcceptLoad(p));
    section->SetDeliveryReserved(1);
    EXPECT_TRUE(section->Reset());
    EXPECT_EQ(section->GetLoadCount(), 0);
    EXPECT_EQ(doc.FindElementByName("P3"), nullptr);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
    EXPECT_EQ(section->GetDirection(), 1);
    EXPECT_EQ(section->GetDeliveryReserved(), 0);
    EXPECT_EQ(section->GetIOSectionValue(), 1);
}
