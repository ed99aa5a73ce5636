// Elevator 4: the loop and its levels, adopted sections, the chain's advance, hand-overs and parking,
// the random loading order, the platform count that loads limit, the record, copies, instances,
// the sheet and the add row.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ElevatorTestSupport.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/lifting/GLElevator4.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "propsheet/GeneralDialog.h"

namespace {

class Elevator4Test : public ElevatorDocTest {
protected:
    CGLElevator4* AddElevator(const std::string& name = "ELEVATOR_00001") { return Add(new CGLElevator4, name); }
    // Sections take the lowest free level, so the order of the calls decides the level. No size is
    // set here, because the elevator gives an adopted section its width, length, height and form.
    CGLIOSection* AddSection(CGLElevator4* e, const std::string& name) {
        auto* s = Add(new CGLIOSection, name);
        EXPECT_EQ(e->AddIOSection(s), 1);
        return s;
    }
    void Step(CGLElevator4* e, const std::vector<CGLIOSection*>& sections, float dt = 0.1f) {
        e->UpdateStep(dt, FALSE, nullptr);
        for (CGLIOSection* s : sections) s->UpdateStep(dt, FALSE, nullptr);
    }
};

TEST_F(Elevator4Test, TheDefaultLoopHasElevenLevelsAndTheChainAdvancesAtItsSpeed) {
    CGLElevator4* e = AddElevator();
    EXPECT_FLOAT_EQ(e->StraightLength(), 6.75f);
    // Two straight runs and two half circles of radius 0.25 make 2 * 6.75 + 3.1416 * 0.5 =
    // 15.0708. Platforms 0.6 apart fit in 25 times, taking 15.0, which is the platform count
    // checked below.
    EXPECT_NEAR(e->LoopLength(), 15.0708f, 1e-4f);
    // Level 1 is 0.65 above level 0 and the rest follow 0.6 apart, so level 10 is at 0.85 + 9 *
    // 0.6 = 6.25.
    const float levels[] = {0.2f, 0.85f, 1.45f, 2.05f, 2.65f, 3.25f, 3.85f, 4.45f, 5.05f, 5.65f, 6.25f};
    for (int j = 0; j < 11; ++j) EXPECT_NEAR(e->LevelHeight(j), levels[j], 1e-5f) << j;
    // Platform 0 at 0.85 has passed level 1 going up; platform 1 at 0.25 only level 0.
    EXPECT_EQ(e->GetPlatformLevel(0), 2);
    EXPECT_EQ(e->GetPlatformLevel(1), 1);
    e->ApplyProperties();
    EXPECT_EQ(e->GetLevelCount(), 11);
    EXPECT_EQ(e->GetPlatformCount(), 25);

    e->UpdateStep(0.1f, FALSE, nullptr);  // nothing assigned: the chain starts
    EXPECT_EQ(e->GetTransportState(), 1);
    EXPECT_FLOAT_EQ(e->GetChainPosition(), 0.85f);
    for (int i = 0; i < 100; ++i) e->UpdateStep(0.1f, FALSE, nullptr);
    // The first step just started the chain. The 100 steps since then are 10 s at 0.2 per second,
    // so it has gone from 0.85 to 2.85.
    EXPECT_NEAR(e->GetChainPosition(), 2.85f, 1e-4f);
    EXPECT_EQ(e->GetTransportState(), 1);
}

// A platform space of next to nothing (from a damaged record or a parameter) puts a platform above
// the first level at a level beyond every one, not at a level no int holds.
TEST_F(Elevator4Test, APlatformFarAboveTheTopLevelStandsAboveEveryLevel) {
    CGLElevator4* e = AddElevator();
    e->SetFirstLevelHeight(0.1f);
    // A height divided by a space this small is far larger than an int can hold, and C++ leaves
    // the conversion of such a float undefined. The level is therefore checked twice, once after
    // the direct call and once after a step, which must not bring it back into range.
    for (float space : {1e-30f, 1e-38f}) {
        SCOPED_TRACE(space);
        e->SetPlatformSpace(space);
        e->UpdatePlatformLevels();
        EXPECT_GT(e->GetPlatformLevel(0), e->GetLevelCount());
        e->UpdateStep(0.1f, FALSE, nullptr);
        EXPECT_GT(e->GetPlatformLevel(0), e->GetLevelCount());
    }
}

TEST_F(Elevator4Test, SectionsStandOnTheDescendingSideOnePerLevel) {
    CGLElevator4* e = AddElevator();
    e->SetLevelCount(3);
    // Each section stands 0.3 above the height of its level: 0.2, 0.85 and 1.45 become 0.5, 1.15
    // and 1.75. The positive z is the descending side.
    const float y[] = {0.5f, 1.15f, 1.75f};
    const float z = (0.78f + 1.2f + 0.5f - 0.075f + 0.25f) / 2.0f;
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        CGLIOSection* s = AddSection(e, "IOSECTION_0000" + std::to_string(j + 2));
        EXPECT_EQ(e->GetSection(j), s);
        EXPECT_FLOAT_EQ(s->GetWidth(), 0.75f);
        EXPECT_FLOAT_EQ(s->GetLength(), 0.78f);
        EXPECT_FLOAT_EQ(s->GetHeight(), 0.2f);
        EXPECT_EQ(s->GetForm(), 2);
        EXPECT_NEAR(s->GetY(), y[j], 1e-5f);
        EXPECT_NEAR(s->GetZ(), z, 1e-5f);
        EXPECT_EQ(s->GetParent(), e);
    }
    const int before = doc.GetModelList().GetCount();
    ASSERT_TRUE(RunCommand(e, 33116));  // every level taken: refused and removed
    EXPECT_EQ(doc.GetModelList().GetCount(), before);
    // Fewer levels remove the sections above from the model.
    CGLElement* top = e->GetSection(2);
    e->SetLevelCount(2);
    EXPECT_FALSE(doc.IsInModel(top));
    EXPECT_EQ(e->GetSection(2), nullptr);
}

TEST_F(Elevator4Test, ALoadIsTakenGoingDownAndTheLastDeliveryParksThePlatform) {
    CGLElevator4* e = AddElevator();
    // The destination has to be the lower section. Loads are taken going down, so a pallet from
    // level 1 at 0.85 comes to level 0 at 0.2 after sinking 0.65, about 33 steps of 0.02, without
    // a trip round the loop.
    CGLIOSection* out = AddSection(e, "IOSECTION_00002");  // level 0
    CGLIOSection* in = AddSection(e, "IOSECTION_00003");   // level 1
    std::vector<CGLIOSection*> sections{out, in};
    e->Reset();
    e->UpdateStep(0.1f, FALSE, nullptr);
    // Empty, the first platform that passes a level going down parks there.
    for (int i = 0; i < 2000 && e->GetTransportState() != 2; ++i) Step(e, sections);
    ASSERT_EQ(e->GetTransportState(), 2);
    const float parked = e->GetChainPosition();
    for (int i = 0; i < 50; ++i) Step(e, sections);
    EXPECT_FLOAT_EQ(e->GetChainPosition(), parked);

    CGLPallet* pallet = Pallet("PALLET_00004", "IOSECTION_00002");
    e->WakeUp();
    ASSERT_EQ(in->AcceptLoad(pallet), 1);
    for (int i = 0; i < 3000 && !e->GetCarriedLoadCount(); ++i) Step(e, sections);
    ASSERT_EQ(e->GetCarriedLoadCount(), 1);
    EXPECT_EQ(pallet->GetParent(), e);
    for (int i = 0; i < 3000 && out->GetIOSectionMember() != pallet; ++i) Step(e, sections);
    EXPECT_EQ(out->GetIOSectionMember(), pallet);
    EXPECT_EQ(e->GetCarriedLoadCount(), 0);
    // The platform that delivered stays at level 0 and the chain stands.
    EXPECT_GE(e->GetTransferPlatform(0), 0);
    const float delivered = e->GetChainPosition();
    for (int i = 0; i < 50; ++i) e->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(e->GetChainPosition(), delivered);
    EXPECT_EQ(e->GetTransportState(), 2);
}

TEST_F(Elevator4Test, RandomOrderDrawsFromTheRunsGeneratorAndRepeatsWithTheSeed) {
    // Each run builds its own document, elevator and sections, so nothing carries over from one
    // run to the next except the random generator. The trace holds the chain position after each
    // step and the carried count at the end, which makes a different choice of load show up as a
    // different stop.
    auto run = [this](uint32_t seed) {
        CKorvexDoc local;
        auto* e = new CGLElevator4;
        e->SetDeviceNameEx("ELEVATOR_00001", FALSE);
        e->SetDocument(&local);
        local.AddElement(e, TRUE);
        e->SetLoadingOrder(1);
        std::vector<CGLIOSection*> sections;
        for (int j = 0; j < 4; ++j) {
            auto* s = new CGLIOSection;
            s->SetDeviceNameEx(("IOSECTION_0001" + std::to_string(j)).c_str(), FALSE);
            s->SetDocument(&local);
            local.AddElement(s, TRUE);
            e->AddIOSection(s);
            sections.push_back(s);
        }
        // Seeded after the model is built and before the first step, so both runs enter the loop
        // with the generator in the same state.
        fw::SeedRunRandom(seed);
        std::vector<float> trace;
        for (int i = 0; i < 1500; ++i) {
            if (i % 100 == 0)
                for (size_t j = 1; j < sections.size(); ++j)
                    if (sections[j]->GetEntrySpace(nullptr, nullptr) > 0.0f) {
                        auto* p = new CGLPallet;
                        p->SetDeviceNameEx(("PALLET_" + std::to_string(i) + "_" + std::to_string(j)).c_str(), FALSE);
                        p->SetDocument(&local);
                        p->SetDestination("IOSECTION_00010");
                        local.AddElement(p, TRUE);
                        sections[j]->AcceptLoad(p);
                    }
            e->UpdateStep(0.1f, FALSE, nullptr);
            for (CGLIOSection* s : sections) s->UpdateStep(0.1f, FALSE, nullptr);
            trace.push_back(e->GetChainPosition());
        }
        trace.push_back(float(e->GetCarriedLoadCount()));
        local.OnCloseDocument();
        return trace;
    };
    // The floats are compared exactly: with the same seed, the same steps have to give the same
    // bits, not just close values.
    const std::vector<float> first = run(7), again = run(7);
    EXPECT_EQ(first, again);
    fw::ResetRunRandom();
}

TEST_F(Elevator4Test, LoweringThePlatformCountStopsAboveTheHighestLoadedPlatform) {
    CGLElevator4* e = AddElevator();
    CGLIOSection* in = AddSection(e, "IOSECTION_00002");
    e->Reset();
    // No section has this name, so the load finds nowhere to get off and stays on its platform
    // while the count is changed.
    CGLPallet* pallet = Pallet("PALLET_00003", "NOWHERE");
    ASSERT_EQ(in->AcceptLoad(pallet), 1);
    std::vector<CGLIOSection*> sections{in};
    for (int i = 0; i < 3000 && !e->GetCarriedLoadCount(); ++i) Step(e, sections);
    ASSERT_EQ(e->GetCarriedLoadCount(), 1);
    int loaded = -1;
    for (int k = 0; k < 25; ++k)
        if (e->GetPlatformLoad(k) == pallet) loaded = k;
    ASSERT_GE(loaded, 0);
    // The count can't fall below the loaded platform's index plus one: a load on platform 7 would
    // keep 8 platforms. With a single load on board, that platform is also the highest loaded one.
    e->SetPlatformCount(1);
    EXPECT_EQ(e->GetPlatformCount(), loaded + 1);
    EXPECT_EQ(e->GetPlatformLoad(loaded), pallet);
    e->SetPlatformCount(30);
    EXPECT_EQ(e->GetPlatformCount(), 30);
    // A count above 100 is ignored and the old one stays, not cut down to 100. A record with 101
    // platforms is refused as well, by an exception.
    e->SetPlatformCount(101);
    EXPECT_EQ(e->GetPlatformCount(), 30);
}

TEST_F(Elevator4Test, TheRecordRoundTripsReadsVersionOneAndRefusesDamagedCounts) {
    CGLElevator4 e;
    e.SetLoadingOrder(1);
    e.SetVerticalSpeed(0.3f);
    CArchive first;
    e.Serialize(first);
    CGLElevator4 back;
    CArchive in(first.GetBuffer());
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetLoadingOrder(), 1);
    EXPECT_FLOAT_EQ(back.GetVerticalSpeed(), 0.3f);
    CArchive second;
    back.Serialize(second);
    EXPECT_EQ(second.GetBuffer(), first.GetBuffer());

    const size_t base = [] {
        CGLElevator4 element;
        CArchive ar;
        element.CGLElement::Serialize(ar);
        return ar.GetBuffer().size();
    }();
    const size_t levels = base + 4 + 15 * 4 + 4;
    const size_t platforms = levels + 4 + 4 + 3 * 4;
    std::vector<uint8_t> bytes = first.GetBuffer();
    // Version 1: the same record without the loading order.
    {
        std::vector<uint8_t> v1 = bytes;
        const int32_t one = 1;
        std::memcpy(&v1[base], &one, 4);
        // The record ends with the loading order, 4 bytes, and the 2-byte count of an empty object
        // list. Cutting out those 4 bytes and setting the version to 1 gives the older layout, and
        // the order then reads as 0 although the saved elevator had 1.
        const size_t order = v1.size() - 2 - 4;  // the loading order before the empty object list
        v1.erase(v1.begin() + long(order), v1.begin() + long(order) + 4);
        CGLElevator4 old;
        CArchive oldIn(v1);
        old.Serialize(oldIn);
        EXPECT_TRUE(oldIn.IsAtEnd());
        EXPECT_EQ(old.GetLoadingOrder(), 0);
    }
    // Each entry holds an offset, the default count expected there and a count too large to
    // accept. The expected value is checked first, so a changed layout fails at the ASSERT and not
    // by damaging another field.
    struct Damage {
        size_t at;
        int32_t expected, value;
    } damages[] = {{levels, 11, 33}, {platforms, 25, 101}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.value);
        std::vector<uint8_t> damaged = bytes;
        int32_t check = 0;
        std::memcpy(&check, &damaged[d.at], 4);
        ASSERT_EQ(check, d.expected);
        std::memcpy(&damaged[d.at], &d.value, 4);
        CArchive broken(damaged);
        CGLElevator4 target;
        EXPECT_THROW(target.Serialize(broken), CArchiveException);
    }
}

TEST_F(Elevator4Test, InstancesCopiesTheSheetAndTheAddRow) {
    // The number in the name comes from a counter shared by the whole test program, so it has to
    // be reset for 00001 to be predictable. An instance made this way starts with ELEVATOR3_,
    // while the add row below gives ELEVATOR_.
    ResetElementInstanceCounter();
    std::unique_ptr<CGLElement> made(CGLElevator4().CreateInstance());
    ASSERT_TRUE(dynamic_cast<CGLElevator4*>(made.get()));
    EXPECT_EQ(made->GetName(), CString("ELEVATOR3_00001"));
    EXPECT_EQ(made->GetDocument(), nullptr);
    EXPECT_FLOAT_EQ(made->GetX(), 0.0f);

    CGLElevator4 source, copy;
    source.SetCraneHeight(9.0f);
    source.SetOutputHeight(0.3f);
    source.SetChainPosition(4.0f);
    source.Copy(&copy);
    EXPECT_FLOAT_EQ(copy.GetCraneHeight(), 9.0f);
    EXPECT_FLOAT_EQ(copy.GetHeight(), 9.0f);
    EXPECT_FLOAT_EQ(copy.GetOutputHeight(), 0.3f);
    // The copy takes over the dimensions but not the running state: the source's chain is at 4.0
    // and the copy's is at 0.
    EXPECT_FLOAT_EQ(copy.GetChainPosition(), 0.0f);

    const AddDeviceRow* row = FindAddDeviceRow(33617);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    auto* e = dynamic_cast<CGLElevator4*>(PlaceThroughAddCommand(doc, 33617));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetName(), FormatString("ELEVATOR_%05d", e->GetElementNumber()));
    ASSERT_TRUE(e->EditProperties());
    CGeneralDialog* sheet = e->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Elevator4"));
    EXPECT_EQ(sheet->m_parameterPage.m_bSelectShown[1], 1);
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[1], 0);  // arrival order
    e->DestroyProperties();
    e->SetLoadingOrder(1);
    // The sheet was destroyed before the order changed, so this call builds a new one, and its
    // selection has to come from the elevator's present loading order.
    ASSERT_TRUE(e->EditProperties());
    sheet = e->GetPropertySheet();
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[1], 1);  // random
    EXPECT_TRUE(ui.MessageBoxes().empty());
    e->ApplyProperties();
    e->DestroyProperties();
    EXPECT_EQ(e->HasDefaultParameters(), 0);
    CPtrList flat{10};
    e->BuildParameterList(&flat);
    for (const char* name : {"Length", "VerticalSpeed", "CraneHeight", "PalletsVisible", "NumOfFloors"})
        EXPECT_TRUE(FindParameter(&flat, name)) << name;
    DeleteParameterList(&flat);
}

}  // namespace
