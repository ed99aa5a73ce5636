// The IP device: amounts between IP devices (distributing, taking input, the sink), the loads it
// takes in, the switch and divide types, its parameters, reset and record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ElementParamCache.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ui/ContextMenuHost.h"
#include "devices/conveyors/GatewayTestSupport.h"
#include "logic/rules/IpDeviceModel.h"

namespace {

std::vector<double> Shares(CGLIntelligentDevice2* d) { return d->GetOutShares().vec(); }

// A pallet holding two boxes and a carton of five, all elements of the model.
CGLPallet* PalletOfSeven(IpModel& m, CGLElement* sender) {
    auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, "PALLET", 1, &m.doc, sender);
    pallet->GetChildList()->AddTail(m.Add(new CGLBox, "BOX1"));
    pallet->GetChildList()->AddTail(m.Add(new CGLBox, "BOX2"));
    auto* carton = m.Add(new CGLBoxOfCarton, "CARTON5");
    carton->SetQuantity(5);
    pallet->GetChildList2()->AddTail(carton);
    pallet->SetParent(sender);
    return pallet;
}

} // namespace

TEST(IpDevice, ParametersComeInOrderBeforeTheRuleDevicesOwn) {
    IpModel m;
    CGLIntelligentDevice2* d = m.Ip("D");
    CPtrList list;
    d->BuildParameterList(&list);
    const std::vector<std::string> expected = {
        "Out", "Prop_BarCode", "Prop_Capacity", "Capacity", "Hold", "Hold_H", "Hold_L", "Net_hold", "Sum",
        "Prop_Convert_in", "Prop_Convert_out", "Convert_in", "Convert_out", "Priority_in", "Priority_out",
        "Ungen_sum", "In_flag", "Out_flag", "Sum_flag", "Ungen_flag", "Sink_flag", "DeviceType", "SwitchType",
        "Sink", "BarCode", "PreviousSwitch", "NextSwitch", "Ungen_max", "Ungen_work", "In_max", "In_work"};
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    ASSERT_GT(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(expected.size())), expected);
    // The rule device's own follow, each name once.
    EXPECT_NE(std::find(names.begin(), names.end(), "Float"), names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "BarCode"), 1);
    DeleteParameterList(&list);

    // Through the value protocol: both sink names reach one member; In_max below 1 is 1.
    CMessageValue v;
    v.SetBool(TRUE);
    ASSERT_TRUE(CElementParamCache::Instance().SetValueByName(d, "Sink_flag", v));
    EXPECT_EQ(d->GetSink(), 1);
    v.SetDouble(2.5);
    ASSERT_TRUE(CElementParamCache::Instance().SetValueByName(d, "Capacity", v));
    EXPECT_DOUBLE_EQ(d->GetFlowCapacity(), 2.5);
    v.SetInt(0);
    ASSERT_TRUE(CElementParamCache::Instance().SetValueByName(d, "In_max", v));
    EXPECT_EQ(d->GetInMax(), 1);
}

TEST(IpDevice, DistributingSharesTheStockByRoomInMapOrder) {
    // Stock 5, capacity 4, dt 0.5: E (Hold_H 0.5) fills up in the first round and F takes the rest;
    // a full G in between takes nothing and adds nothing to the leftover.
    for (bool withFull : {false, true}) {
        SCOPED_TRACE(withFull);
        IpModel m;
        CGLIntelligentDevice2* d = m.Ip("D");
        CGLIntelligentDevice2* e = m.Ip("E");
        CGLIntelligentDevice2* g = withFull ? m.Ip("G") : nullptr;
        CGLIntelligentDevice2* f = m.Ip("F");
        e->SetHoldH(0.5);
        f->SetHoldH(10.0);
        IpModel::Connect(d, e);
        if (g) {
            g->SetHoldH(2.0);
            g->SetHold(2.0);
            IpModel::Connect(d, g);
        }
        IpModel::Connect(d, f);
        d->SetStock(5.0);
        d->SetFlowCapacity(4.0);
        IpModel::Step(d, 0.5f);
        EXPECT_DOUBLE_EQ(d->GetOfferTo(e), 0.5);
        EXPECT_DOUBLE_EQ(d->GetOfferTo(f), 1.5);
        if (g) {
            EXPECT_DOUBLE_EQ(d->GetOfferTo(g), 0.0);
        }
        EXPECT_DOUBLE_EQ(d->GetStock(), 3.0);
        EXPECT_DOUBLE_EQ(d->GetOut(), 2.0);
        EXPECT_DOUBLE_EQ(d->GetNetHold(), 5.0);
        // What E and F leave untaken returns to the stock in the next step before sharing anew.
        IpModel::Step(d, 0.5f);
        EXPECT_DOUBLE_EQ(d->GetStock() + d->GetOut(), 5.0);
    }
}

TEST(IpDevice, ADeviceWithoutFlowCapacityOffersNothingAndMakesNoShares) {
    // A next device with room, but nothing to share out in a step: the share list stays as it was
    // (a saved record writes its length).
    IpModel m;
    CGLIntelligentDevice2* d = m.Ip("D");
    CGLIntelligentDevice2* e = m.Ip("E");
    e->SetHoldH(1.0);
    IpModel::Connect(d, e);
    d->SetStock(5.0);
    d->SetFlowCapacity(0.0);
    IpModel::Step(d, 0.5f);
    EXPECT_TRUE(Shares(d).empty());
    EXPECT_DOUBLE_EQ(d->GetStock(), 5.0);
    EXPECT_DOUBLE_EQ(d->GetOut(), 0.0);
}

TEST(IpDevice, TakingInputSharesTheRoomAmongTheOffers) {
    struct Case {
        double room;
        double offer1, offer2;
        int sumFlag1;
        double stock, left1, left2, sum1, sum2;
    } cases[] = {
        {3.0, 5.0, 1.0, 1, 3.0, 3.0, 0.0, 2.0, 1.0},  // a second round gives the first the second's rest
        {2.0, 3.0, 1.0, 1, 2.0, 2.0, 0.0, 1.0, 1.0},  // no leftover, one round
        {3.0, 5.0, 1.0, 0, 3.0, 3.0, 0.0, 0.0, 1.0},  // without Sum_flag the first counts nothing
        {9.0, 5.0, 1.0, 1, 6.0, 0.0, 0.0, 5.0, 1.0},  // room for all: everything is taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room + 10 * c.offer1);
        IpModel m;
        CGLIntelligentDevice2* p1 = m.Ip("P1");
        CGLIntelligentDevice2* p2 = m.Ip("P2");
        CGLIntelligentDevice2* r = m.Ip("R");
        IpModel::Connect(p1, r);
        IpModel::Connect(p2, r);
        p1->SetSumFlag(c.sumFlag1);
        p1->SetOutShare(0, c.offer1);
        p2->SetOutShare(0, c.offer2);
        r->SetHoldH(c.room);
        IpModel::Step(r, 1.0f);
        EXPECT_DOUBLE_EQ(r->GetStock(), c.stock);
        EXPECT_DOUBLE_EQ(p1->GetOfferTo(r), c.left1);
        EXPECT_DOUBLE_EQ(p2->GetOfferTo(r), c.left2);
        EXPECT_DOUBLE_EQ(p1->GetSum(), c.sum1);
        EXPECT_DOUBLE_EQ(p2->GetSum(), c.sum2);
        EXPECT_DOUBLE_EQ(p1->GetOut(), c.left1);
        EXPECT_DOUBLE_EQ(r->GetHold(), c.stock);
    }
}

TEST(IpDevice, LoadsJoinTheSendersQueueUntilTheInputStepTakesThem) {
    IpModel m;
    CGLElement* s = m.Add(new CGLElement, "S");
    CGLIntelligentDevice2* r = m.Ip("R");
    IpModel::Connect(s, r);
    r->SetPropConvertIn(0.5);
    r->SetInMax(2);
    EXPECT_EQ(r->GetEntrySpace(s, nullptr), 10.0f);
    ASSERT_TRUE(r->AcceptLoad(Carton(s, 6)));
    EXPECT_DOUBLE_EQ(r->GetInAmounts()[0], 3.0);
    EXPECT_EQ(r->GetEntrySpace(s, nullptr), 10.0f);
    CGLPallet* pallet = PalletOfSeven(m, s);
    pallet->SetBarcode("P7");
    ASSERT_TRUE(r->AcceptLoad(pallet));
    EXPECT_DOUBLE_EQ(r->GetInAmounts()[0], 6.5);
    EXPECT_EQ(r->GetInQueues()[0].vec(), (std::vector<double>{3.0, 3.5}));
    EXPECT_EQ(r->GetInBarcodes()[0], CString("P7"));
    EXPECT_EQ(r->GetEntrySpace(s, nullptr), 0.0f);

    // Capacity 4 over 1 s takes 4: the first slot is used up and 1 comes off the second, which
    // moves to the front.
    r->SetFlowCapacity(4.0);
    IpModel::Step(r, 1.0f);
    EXPECT_DOUBLE_EQ(r->GetStock(), 4.0);
    EXPECT_DOUBLE_EQ(r->GetInWork(), 2.5);
    EXPECT_EQ(r->GetInQueues()[0].vec(), (std::vector<double>{2.5, 0.0}));
    EXPECT_EQ(r->GetEntrySpace(s, nullptr), 10.0f);
    EXPECT_EQ(r->GetBarcode(), CString("P7"));
    m.doc.OnCloseDocument();
}

TEST(IpDevice, EntrySpaceIsNoneForSwitchesDivideDevicesAndAFullSender) {
    IpModel m;
    CGLElement* s = m.Add(new CGLElement, "S");
    CGLIntelligentDevice2* r = m.Ip("R");
    IpModel::Connect(s, r);
    struct Case {
        int type, inFlag;
        CGLElement* sender;
        float space;
    } cases[] = {{0, 1, s, 10.0f}, {1, 1, s, 0.0f}, {2, 1, s, 0.0f}, {0, 0, s, 0.0f}, {0, 1, nullptr, 0.0f}};
    for (const Case& c : cases) {
        r->SetDeviceType(c.type);
        r->SetInFlag(c.inFlag);
        EXPECT_EQ(r->GetEntrySpace(c.sender, nullptr), c.space) << c.type << c.inFlag;
    }
    // With the input counted in the hold, a load must also fit under Hold_H.
    r->SetDeviceType(0);
    r->SetInFlag(1);
    r->SetHoldIncludesInput(1);
    r->SetHoldH(5.0);
    r->SetInMax(2);
    ASSERT_TRUE(r->AcceptLoad(Carton(s, 2)));
    std::unique_ptr<CGLBoxOfCarton> small(Carton(s, 4)), large(Carton(s, 6));
    EXPECT_EQ(r->GetEntrySpace(s, small.get()), 10.0f);
    EXPECT_EQ(r->GetEntrySpace(s, large.get()), 0.0f);
    EXPECT_EQ(r->GetEntrySpace(s, nullptr), 0.0f);
    m.doc.OnCloseDocument();
}

TEST(IpDevice, SinkPassesOnItsCapacityEachStep) {
    IpModel m;
    CGLIntelligentDevice2* d = m.Ip("D");
    d->SetSink(1);
    d->SetOut(3.0);
    d->SetStock(4.0);
    d->SetFlowCapacity(4.0);
    IpModel::Step(d, 0.5f);
    EXPECT_DOUBLE_EQ(d->GetOut(), 1.0);
    EXPECT_DOUBLE_EQ(d->GetSum(), 2.0);
    IpModel::Step(d, 0.5f);
    EXPECT_DOUBLE_EQ(d->GetOut(), 0.0);
    EXPECT_DOUBLE_EQ(d->GetStock(), 2.0);
    EXPECT_DOUBLE_EQ(d->GetSum(), 5.0);
    // Less in stock than the capacity: the stock ends at 0 and counts what it held.
    d->SetOut(1.0);
    d->SetStock(0.5);
    d->SetFlowCapacity(2.0);
    IpModel::Step(d, 1.0f);
    EXPECT_DOUBLE_EQ(d->GetStock(), 0.0);
    EXPECT_DOUBLE_EQ(d->GetSum(), 6.5);
}

TEST(IpDevice, ItsVariablesAreReadAndWrittenByNameThroughTheElement) {
    IpModel m;
    CGLIntelligentDevice2* d = m.Ip("D");
    d->SetSink(1);
    d->SetStock(4.0);
    d->SetFlowCapacity(4.0);
    IpModel::Step(d, 0.5f);
    CGLElement* element = d;
    CMessageValue value;
    ASSERT_EQ(element->GetValueByName("Sum", value), 1);
    EXPECT_EQ(value.GetText(), CString("2.000000"));
    value.SetInt(3);
    ASSERT_EQ(element->SetValueByName("Ungen_sum", value), 1);
    EXPECT_EQ(d->GetUngenSum(), 3);
    value.SetDouble(7.5);
    ASSERT_EQ(element->SetValueByName("Sum", value), 1);
    EXPECT_DOUBLE_EQ(d->GetSum(), 7.5);
    // The rule device's own variables answer too; an unknown name leaves the value alone.
    EXPECT_EQ(element->GetValueByName("Float", value), 1);
    EXPECT_EQ(element->GetValueByName("NoSuchVariable", value), 0);
}

TEST(IpDevice, AHostsGetValueAndSetValueMessagesReachTheVariables) {
    // The IP device answers through its parameter list, a plain rule device through the lookup its
    // rules use; an unknown name is answered as such and nothing else changes.
    IpModel m;
    CGLIntelligentDevice2* d = m.Ip("D");
    CGLBatchDevice* rules = m.Add(new CGLBatchDevice, "BATCH_1");
    TestGateway gateway;
    for (CGLBatchDevice* device : {static_cast<CGLBatchDevice*>(d), rules}) {
        SCOPED_TRACE(device->GetName().c_str());
        device->AddNamedLink1(&gateway);
        gateway.received.clear();
        const bool ip = device == d;
        const char* variable = ip ? "Sum" : "Float1";

        auto set = Message("SetValue");
        set->SetString(variable, "7.5");
        set->GetValueObject(variable)->SetVariable();
        device->ReceiveMessage(std::move(set));
        EXPECT_TRUE(gateway.received.empty());  // every name taken: no answer
        if (ip) EXPECT_DOUBLE_EQ(d->GetSum(), 7.5);
        else EXPECT_FLOAT_EQ(rules->GetFloatItem(0), 7.5f);

        auto get = Message("GetValue");
        get->SetVariable(variable);
        device->ReceiveMessage(std::move(get));
        ASSERT_EQ(gateway.received.size(), 1u);
        EXPECT_EQ(gateway.received[0]->GetCommand(), "Answer(GetValue)");
        EXPECT_EQ(gateway.received[0]->GetSender(), device->GetName());
        EXPECT_DOUBLE_EQ(atof(gateway.received[0]->GetValueObject(variable)->GetText().c_str()), 7.5);

        auto unknown = Message("SetValue");
        unknown->SetString("NoSuchVariable", "1");
        unknown->GetValueObject("NoSuchVariable")->SetVariable();
        device->ReceiveMessage(std::move(unknown));
        ASSERT_EQ(gateway.received.size(), 2u);
        EXPECT_EQ(gateway.received[1]->GetCommand(), "Answer(SetValue(ERROR))");
        EXPECT_EQ(gateway.received[1]->GetDestination(), "HOST");
        device->ReceiveMessage(Message("NoSuchCommand"));  // dropped
        EXPECT_EQ(gateway.received.size(), 2u);
        device->GetNamedLinks1().RemoveAll();
    }
}

TEST(IpDevice, SharesBelongToPositionsAndAReconnectedDeviceMovesToTheEnd) {
    IpModel m;
    CGLIntelligentDevice2* d = m.Ip("D");
    CGLIntelligentDevice2* a = m.Ip("A");
    CGLIntelligentDevice2* b = m.Ip("B");
    IpModel::Connect(d, a);
    IpModel::Connect(d, b);
    d->SetOutShare(0, 1.0);
    d->SetOutShare(1, 2.0);
    IpModel::Connect(d, a);
    EXPECT_EQ(CGLIntelligentDevice2::PositionIn(d->GetNextDeviceMap(), a), 1);
    EXPECT_DOUBLE_EQ(d->GetOfferTo(a), 2.0);
    EXPECT_DOUBLE_EQ(d->GetOfferTo(b), 1.0);
    // A receiver outside the map has no offer.
    EXPECT_EQ(d->SetOfferRemainder(d, 0.0), 0);
}

TEST(IpDevice, SwitchOffersItsOutToTheSelectedNextDevice) {
    IpModel m;
    CGLIntelligentDevice2* sw = m.Ip("SW");
    CGLIntelligentDevice2* n1 = m.Ip("N1");
    CGLIntelligentDevice2* n2 = m.Ip("N2");
    IpModel::Connect(sw, n1);
    IpModel::Connect(sw, n2);
    sw->SetDeviceType(1);
    sw->SetSwitchType(1);
    sw->SetNextSwitch(1);
    sw->SetOut(5.0);
    EXPECT_DOUBLE_EQ(sw->GetOfferTo(n2), 5.0);
    EXPECT_DOUBLE_EQ(sw->GetOfferTo(n1), 0.0);
    EXPECT_EQ(sw->SetOfferRemainder(n1, 0.0), 0);
    EXPECT_EQ(sw->SetOfferRemainder(n2, 1.0), 1);
    EXPECT_DOUBLE_EQ(sw->GetSum(), 4.0);
    EXPECT_DOUBLE_EQ(sw->GetOut(), 1.0);
}

TEST(IpDevice, SwitchPositionsMoveByCommandWithinTheirSide) {
    IpModel m;
    CGLIntelligentDevice2* sw = m.Ip("SW");
    CGLIntelligentDevice2* n1 = m.Ip("N1");
    CGLIntelligentDevice2* n2 = m.Ip("N2");
    CGLIntelligentDevice2* lone = m.Ip("LONE");
    IpModel::Connect(sw, n1);
    IpModel::Connect(sw, n2);
    lone->SetDeviceType(1);
    struct Case {
        CGLIntelligentDevice2* device;
        int previousSide, start;
        const char* command;
        int end;
        BOOL head, tail;
    } cases[] = {
        {sw, 0, 1, "NEXT", 1, FALSE, TRUE},  {sw, 0, 0, "PREV", 0, TRUE, FALSE},
        {sw, 0, 0, "TAIL", 1, FALSE, TRUE},  {sw, 0, 1, "HEAD", 0, TRUE, FALSE},
        {sw, 0, 0, "NEXT", 1, FALSE, TRUE},  {sw, 0, 1, "LEFT", 1, FALSE, TRUE},
        {lone, 0, 0, "HEAD", 0, TRUE, FALSE}, {lone, 0, 0, "TAIL", 0, TRUE, FALSE},
        {lone, 1, 0, "NEXT", 0, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        if (c.previousSide) c.device->SetPreviousSwitch(c.start);
        else c.device->SetNextSwitch(c.start);
        c.device->SwitchByCommand(c.previousSide, c.command);
        EXPECT_EQ(c.previousSide ? c.device->GetPreviousSwitch() : c.device->GetNextSwitch(), c.end);
        EXPECT_EQ(c.device->IsSwitchAtHead(c.previousSide), c.head);
        EXPECT_EQ(c.device->IsSwitchAtTail(c.previousSide), c.tail);
    }
}

TEST(IpDevice, PriorityListsOrderByKeyAndKeepTheMapOrderOfTies) {
    IpModel m;
    CGLIntelligentDevice2* sw = m.Ip("SW");
    CGLIntelligentDevice2* a = m.Ip("A");
    CGLIntelligentDevice2* b = m.Ip("B");
    CGLIntelligentDevice2* c = m.Ip("C");
    sw->SetDeviceType(1);
    for (CGLIntelligentDevice2* d : {a, b, c}) IpModel::Connect(sw, d);
    for (CGLIntelligentDevice2* d : {a, b, c}) IpModel::Connect(d, sw);
    a->SetPriorityIn(3);
    b->SetPriorityIn(1);
    c->SetPriorityIn(3);
    EXPECT_EQ(sw->GetNextPriorityList(), (std::vector<CGLIntelligentDevice2*>{b, a, c}));
    a->SetPriorityOut(2);
    b->SetPriorityOut(1);
    c->SetPriorityOut(2);
    EXPECT_EQ(sw->GetPreviousPriorityList(), (std::vector<CGLIntelligentDevice2*>{b, a, c}));
    // In connection order there is no list to keep.
    sw->SetSwitchType(1);
    c->SetPriorityIn(0);
    EXPECT_EQ(sw->GetNextPriorityList(), (std::vector<CGLIntelligentDevice2*>{b, a, c}));
    // A deleted neighbour leaves the lists.
    m.doc.RemoveElement(b, TRUE);
    EXPECT_EQ(sw->GetNextPriorityList(), (std::vector<CGLIntelligentDevice2*>{a, c}));
}

TEST(IpDevice, ADeviceRemovedWithOthersLeavesEveryListOfTheDevicesThatNameIt) {
    // R names each new device on one side only (the removed device's own links do not lead back
    // to R), or a switch in priority order keeps it in a priority list after it left the switch's
    // map. Each is removed together with a box nobody holds, after earlier such removals asked R
    // and SW while they did not name it yet.
    IpModel m;
    m.doc.OnFixedInterval();
    m.doc.SetFixedStep(0.1);
    m.doc.SetRunLength(0);
    CGLIntelligentDevice2* r = m.Ip("R");
    CGLIntelligentDevice2* sw = m.Ip("SW");
    sw->SetDeviceType(1);
    auto removeWithABox = [&m](CGLElement* element) {
        m.doc.ScheduleDeletion(m.Add(new CGLBox, "LOOSE"));
        if (element) m.doc.ScheduleDeletion(element);
        m.doc.OnStartStop();
        m.doc.Tick(0.0);
        m.doc.OnStartStop();
    };
    removeWithABox(nullptr);
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        CGLIntelligentDevice2* d = m.Ip(("D" + std::to_string(k)).c_str());
        switch (k % 4) {
        case 0: r->SetNextDevice(d); break;
        case 1: r->SetPreviousDevice(d); break;
        case 2:  // named in R's next map and links
            r->SetNextDevice(d);
            IpModel::Step(r, 0.1f);
            break;
        default:  // in SW's priority list alone
            IpModel::Connect(sw, d);
            d->SetPriorityIn(1);
            ASSERT_EQ(sw->GetNextPriorityList(), (std::vector<CGLIntelligentDevice2*>{d}));
            sw->GetNextDeviceMap().RemoveKey(d->GetName());
            break;
        }
        removeWithABox(d);
        EXPECT_EQ(r->GetNextDeviceMap().GetOrderCount(), 0);
        EXPECT_EQ(r->GetPreviousDeviceMap().GetOrderCount(), 0);
        EXPECT_TRUE(sw->GetNextPriorityList().empty());
    }
    // The links R made stand for no removed device: a step reads none (the sanitizers would see it).
    IpModel::Step(r, 0.1f);
}

TEST(IpDevice, SingleOutputSwitchTakesItsSourcesOffer) {
    for (int switchType : {1, 0}) {
        SCOPED_TRACE(switchType);
        IpModel m;
        CGLIntelligentDevice2* src = m.Ip("SRC");
        CGLIntelligentDevice2* sw = m.Ip("SW");
        CGLIntelligentDevice2* n = m.Ip("N");
        IpModel::Connect(src, sw);
        IpModel::Connect(sw, n);
        src->SetBarcode("ABC");
        sw->SetDeviceType(1);
        sw->SetSwitchType(switchType);
        sw->SetOut(1.0);
        src->SetOutShare(0, 4.0);
        IpModel::Step(sw, 1.0f);
        if (switchType == 0) {
            // The priority list was still empty: nothing selected, the list built for next time.
            EXPECT_DOUBLE_EQ(sw->GetOut(), 1.0);
            EXPECT_DOUBLE_EQ(src->GetOfferTo(sw), 4.0);
            EXPECT_EQ(sw->GetPreviousPriorityList().size(), 1u);
            IpModel::Step(sw, 1.0f);
        }
        EXPECT_DOUBLE_EQ(sw->GetOut(), 4.0);
        EXPECT_DOUBLE_EQ(src->GetOfferTo(sw), 1.0);
        EXPECT_EQ(sw->GetBarcode(), CString("ABC"));
        EXPECT_DOUBLE_EQ(sw->GetOfferTo(n), 4.0);
    }
}

TEST(IpDevice, MergingDivideTakesInProportionUpToTheNextCapacity) {
    struct Case {
        const char* barcode1;
        const char* barcode2;
        const char* merged;
    } cases[] = {{"B", "A", "A"}, {"UNKNOWN", "ZED", "ZED"}, {"UNKNOWN", "", "PROP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merged);
        IpModel m;
        CGLIntelligentDevice2* p1 = m.Ip("P1");
        CGLIntelligentDevice2* p2 = m.Ip("P2");
        CGLIntelligentDevice2* dv = m.Ip("DV");
        CGLIntelligentDevice2* n = m.Ip("N");
        IpModel::Connect(p1, dv);
        IpModel::Connect(p2, dv);
        IpModel::Connect(dv, n);
        dv->SetDeviceType(2);
        dv->SetPropBarCode("PROP");
        n->SetFlowCapacity(6.0);
        p1->SetOutShare(0, 4.0);
        p2->SetOutShare(0, 2.0);
        p1->SetBarcode(c.barcode1);
        p2->SetBarcode(c.barcode2);
        IpModel::Step(dv, 0.5f);
        EXPECT_DOUBLE_EQ(dv->GetOut(), 3.0);
        EXPECT_DOUBLE_EQ(dv->GetOfferTo(n), 3.0);
        EXPECT_DOUBLE_EQ(p1->GetOfferTo(dv), 2.0);
        EXPECT_DOUBLE_EQ(p2->GetOfferTo(dv), 1.0);
        EXPECT_EQ(dv->GetBarcode(), CString(c.merged));
    }
}

TEST(IpDevice, SpreadingDivideSharesByTheNextCapacities) {
    struct Case {
        double offer, share1, share2, left;
    } cases[] = {{2.0, 0.5, 1.5, 0.0}, {10.0, 1.0, 3.0, 6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        IpModel m;
        CGLIntelligentDevice2* src = m.Ip("SRC");
        CGLIntelligentDevice2* dv = m.Ip("DV");
        CGLIntelligentDevice2* n1 = m.Ip("N1");
        CGLIntelligentDevice2* n2 = m.Ip("N2");
        IpModel::Connect(src, dv);
        IpModel::Connect(dv, n1);
        IpModel::Connect(dv, n2);
        dv->SetDeviceType(2);
        n1->SetFlowCapacity(2.0);
        n2->SetFlowCapacity(6.0);
        src->SetOutShare(0, c.offer);
        IpModel::Step(dv, 0.5f);
        EXPECT_EQ(Shares(dv), (std::vector<double>{c.share1, c.share2}));
        EXPECT_DOUBLE_EQ(src->GetOfferTo(dv), c.left);
        EXPECT_DOUBLE_EQ(dv->GetOut(), c.share1 + c.share2);
        // Taken in full, the shares count once each in the divide device's Sum.
        dv->SetOfferRemainder(n1, 0.0);
        dv->SetOfferRemainder(n2, 0.0);
        EXPECT_DOUBLE_EQ(dv->GetSum(), c.share1 + c.share2);
        EXPECT_DOUBLE_EQ(dv->GetOut(), 0.0);
    }
}

TEST(IpDevice, SpreadingDivideKeepsWhatItHeldAndReturnsWhatDoesNotFit) {
    IpModel m;
    CGLIntelligentDevice2* src = m.Ip("SRC");
    CGLIntelligentDevice2* dv = m.Ip("DV");
    CGLIntelligentDevice2* n = m.Ip("N");
    IpModel::Connect(src, dv);
    IpModel::Connect(dv, n);
    dv->SetDeviceType(2);
    n->SetFlowCapacity(4.0);
    // Held 1 from before, offered 5, room 4: the source keeps 2.
    dv->SetOutShare(0, 1.0);
    src->SetOutShare(0, 5.0);
    IpModel::Step(dv, 1.0f);
    EXPECT_DOUBLE_EQ(dv->GetOfferTo(n), 4.0);
    EXPECT_DOUBLE_EQ(src->GetOfferTo(dv), 2.0);
    // Held 6, room 4: 2 go back to the source.
    dv->SetOutShare(0, 6.0);
    IpModel::Step(dv, 1.0f);
    EXPECT_DOUBLE_EQ(dv->GetOfferTo(n), 4.0);
    EXPECT_DOUBLE_EQ(src->GetOfferTo(dv), 4.0);
}

TEST(IpDevice, DivideDeviceWithoutItsOtherSideKeepsItsShares) {
    IpModel m;
    // Merging without a next IP device.
    CGLIntelligentDevice2* p1 = m.Ip("P1");
    CGLIntelligentDevice2* p2 = m.Ip("P2");
    CGLIntelligentDevice2* merge = m.Ip("MERGE");
    IpModel::Connect(p1, merge);
    IpModel::Connect(p2, merge);
    merge->SetDeviceType(2);
    p1->SetOutShare(0, 4.0);
    p2->SetOutShare(0, 2.0);
    IpModel::Step(merge, 1.0f);
    EXPECT_DOUBLE_EQ(merge->GetOut(), 0.0);
    EXPECT_DOUBLE_EQ(p1->GetOfferTo(merge), 4.0);
    // Spreading without a previous IP device.
    CGLIntelligentDevice2* spread = m.Ip("SPREAD");
    CGLIntelligentDevice2* n = m.Ip("N");
    IpModel::Connect(spread, n);
    spread->SetDeviceType(2);
    spread->SetOutShare(0, 2.0);
    IpModel::Step(spread, 1.0f);
    EXPECT_EQ(Shares(spread), std::vector<double>{2.0});
    EXPECT_DOUBLE_EQ(spread->GetOut(), 2.0);
}

TEST(IpDevice, ResetEmptiesTheAmountsAndTakesTheUserValues) {
    IpModel m;
    CGLElement* s = m.Add(new CGLElement, "S");
    CGLIntelligentDevice2* d = m.Ip("D");
    IpModel::Connect(s, d);
    d->SetInMax(2);
    ASSERT_TRUE(d->AcceptLoad(Carton(s, 3)));
    d->SetOutShare(1, 2.0);
    d->SetOut(2.0), d->SetStock(4.0), d->SetHold(4.0), d->SetNetHold(6.0), d->SetSum(9.0);
    d->SetUngenSum(3), d->SetPreviousSwitch(1), d->SetNextSwitch(2);
    d->SetPropCapacity(2.5), d->SetPropConvertIn(1.5), d->SetPropConvertOut(3.5), d->SetPropBarCode("PB");
    d->SetFloatItem(0, 7.0f);
    ASSERT_TRUE(d->Reset());
    EXPECT_EQ(Shares(d), (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(d->GetInAmounts().vec(), std::vector<double>{0.0});
    EXPECT_EQ(d->GetInQueues()[0].vec(), (std::vector<double>{0.0, 0.0}));
    for (double v : {d->GetOut(), d->GetStock(), d->GetHold(), d->GetNetHold(), d->GetSum(), d->GetInWork()})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(d->GetUngenSum() + d->GetPreviousSwitch() + d->GetNextSwitch(), 0);
    EXPECT_DOUBLE_EQ(d->GetFlowCapacity(), 2.5);
    EXPECT_DOUBLE_EQ(d->GetConvertIn(), 1.5);
    EXPECT_DOUBLE_EQ(d->GetConvertOut(), 3.5);
    EXPECT_EQ(d->GetBarcode(), CString("PB"));
    // The rule device's variables stay.
    EXPECT_EQ(d->GetFloatItem(0), 7.0f);
    m.doc.OnCloseDocument();
}

TEST(IpDevice, ARightClickShowsItsPopupWithTheConnectionItems) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CGLIntelligentDevice2 device;
    device.GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].title, "IP device");
    const std::vector<UINT> items = {32783u, 32906u, 33000u, 32778u, 32837u, 32777u, 33690u};
    EXPECT_EQ(menus.PopupMenus()[0].ids, items);
}

TEST(IpDevice, InputComesFromNormalAndSwitchSendersAndADeletedSenderLeaves) {
    IpModel m;
    CGLIntelligentDevice2* p = m.Ip("P");
    CGLIntelligentDevice2* sw = m.Ip("SW");
    CGLIntelligentDevice2* r = m.Ip("R");
    sw->SetDeviceType(1);
    IpModel::Connect(p, r);
    IpModel::Connect(sw, r);
    p->SetOutShare(0, 2.0);
    sw->SetOut(1.5);
    r->SetHoldH(10.0);
    IpModel::Step(r, 1.0f);
    EXPECT_DOUBLE_EQ(r->GetStock(), 3.5);
    EXPECT_DOUBLE_EQ(p->GetOfferTo(r), 0.0);
    EXPECT_DOUBLE_EQ(p->GetSum(), 2.0);
    EXPECT_DOUBLE_EQ(sw->GetOut(), 0.0);
    EXPECT_DOUBLE_EQ(sw->GetSum(), 1.5);
    // A deleted sender leaves the receiver's links: the next step takes from the other alone.
    m.doc.RemoveElement(p, TRUE);
    EXPECT_EQ(r->GetPreviousDeviceMap().GetOrderCount(), 1);
    sw->SetOut(1.0);
    IpModel::Step(r, 1.0f);
    EXPECT_DOUBLE_EQ(r->GetStock(), 4.5);
    EXPECT_DOUBLE_EQ(sw->GetSum(), 2.5);
}

TEST(IpDevice, ADeletedSenderLeavesWhereverItStandsAndANewOneJoins) {
    // One to four senders offer 1, 2, 4, 8 to R; one of them is deleted, and then a new sender
    // joins, offering the next power of two. Each step R takes exactly the offers of the senders linked then, and a
    // deleted sender is read no more (the sanitizers would see it).
    for (int count = 1; count <= 4; ++count) {
        for (int gone = 0; gone < count; ++gone) {
            SCOPED_TRACE(10 * count + gone);
            IpModel m;
            CGLIntelligentDevice2* r = m.Ip("R");
            r->SetHoldH(1000.0);
            std::vector<CGLIntelligentDevice2*> senders;
            double all = 0.0;
            for (int k = 0; k < count; ++k) {
                senders.push_back(m.Ip(("P" + std::to_string(k)).c_str()));
                IpModel::Connect(senders.back(), r);
                all += double(1 << k);
            }
            auto offer = [&](double taken) {
                for (size_t k = 0; k < senders.size(); ++k)
                    if (senders[k]) senders[k]->SetOutShare(0, double(1 << k));
                IpModel::Step(r, 1.0f);
                EXPECT_DOUBLE_EQ(r->GetStock(), taken);
                for (CGLIntelligentDevice2* sender : senders) {
                    if (sender) {
                        EXPECT_DOUBLE_EQ(sender->GetOfferTo(r), 0.0);
                    }
                }
            };
            offer(all);
            m.doc.RemoveElement(senders[size_t(gone)], TRUE);
            senders[size_t(gone)] = nullptr;
            const double left = all - double(1 << gone);
            offer(all + left);
            CGLIntelligentDevice2* added = m.Ip("NEW");
            IpModel::Connect(added, r);
            senders.push_back(added);
            offer(all + 2 * left + double(1 << count));
            EXPECT_EQ(r->GetPreviousDeviceMap().GetOrderCount(), count);
        }
    }
}

// ---- Idle sleep ----------------------------------------------------------------------------------

namespace {

// A running chain A -> B -> C (C a sink), empty, ticked until all three sleep.
struct SleepingChain {
    IpModel m;
    CGLIntelligentDevice2* a = m.Ip("A");
    CGLIntelligentDevice2* b = m.Ip("B");
    CGLIntelligentDevice2* c = m.Ip("C");

    SleepingChain() {
        b->SetHoldH(2.0);
        c->SetSink(1);
        IpModel::Connect(a, b);
        IpModel::Connect(b, c);
        m.doc.OnFixedInterval();
        m.doc.SetFixedStep(0.1);
        m.doc.SetRunLength(0);
        m.doc.OnStartStop();
        for (int i = 0; i < 5; ++i) m.doc.Tick(0.0);
    }
    ~SleepingChain() { m.doc.OnStartStop(); }
    std::string Awake() const {
        std::string s;
        for (CGLIntelligentDevice2* d : {a, b, c}) s += d->IsAsleep() ? '-' : d->GetName().c_str()[0];
        return s;
    }
};

} // namespace

TEST(IpDevice, AnIdleDeviceSleepsAndWakesWithTheDevicesThatReadIt) {
    struct Case {
        const char* what;
        std::function<void(SleepingChain&)> act;
        const char* awake;
    };
    const Case cases[] = {
        {"a setting of the middle one", [](SleepingChain& s) { s.b->SetHoldH(3.0); }, "ABC"},
        {"a setting at the head", [](SleepingChain& s) { s.a->SetInFlag(0); }, "AB-"},
        {"a switch command", [](SleepingChain& s) { s.c->SwitchByCommand(0, "HEAD"); }, "-BC"},
        {"a load", [](SleepingChain& s) { EXPECT_TRUE(s.a->AcceptLoad(Carton(nullptr, 2))); }, "A--"},
        {"a barcode", [](SleepingChain& s) { s.a->SetBarcode("X1"); }, "AB-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SleepingChain s;
        ASSERT_EQ(s.Awake(), "---");
        c.act(s);
        EXPECT_EQ(s.Awake(), c.awake);
    }

    // Stock put in the head flows on once it wakes: B fills up to what the sink C offers room
    // for (a sink takes no input), the rest waits in A, and the chain sleeps again once nothing
    // moves.
    SleepingChain s;
    s.a->SetStock(5.0);
    for (int i = 0; i < 200; ++i) s.m.doc.Tick(0.0);
    EXPECT_GT(s.b->GetHold(), 1.0);
    EXPECT_NEAR(s.a->GetNetHold() + s.b->GetNetHold(), 5.0, 1e-9);
    EXPECT_EQ(s.Awake(), "---");
}

// A switch in priority order makes its list of next devices in its own step; the receivers that
// stepped before it saw no selected device and nothing offered. That step changes what they read,
// so it wakes them, though none of the switch's numbers changed.
TEST(IpDevice, ASwitchThatMakesItsPriorityListWakesTheDevicesItOffersTo) {
    IpModel m;
    CGLIntelligentDevice2* r1 = m.Ip("R1");
    CGLIntelligentDevice2* r2 = m.Ip("R2");
    CGLIntelligentDevice2* p = m.Ip("P");
    CGLIntelligentDevice2* sw = m.Ip("SW");
    IpModel::Connect(p, sw);
    IpModel::Connect(sw, r1);
    IpModel::Connect(sw, r2);
    sw->SetDeviceType(1);
    sw->SetSwitchType(1);
    sw->SetOut(2.0);
    for (CGLIntelligentDevice2* r : {r1, r2}) r->SetInFlag(0);
    m.doc.OnFixedInterval();
    m.doc.SetFixedStep(0.1);
    m.doc.SetRunLength(0);
    m.doc.OnStartStop();
    for (int i = 0; i < 5; ++i) m.doc.Tick(0.0);
    ASSERT_TRUE(sw->IsAsleep() && r1->IsAsleep() && r2->IsAsleep());
    ASSERT_TRUE(sw->GetNextPriorityList().empty());
    sw->SetSwitchType(0);
    r1->SetInFlag(1);
    for (int i = 0; i < 5; ++i) m.doc.Tick(0.0);
    EXPECT_EQ(sw->GetNextPriorityList(), (std::vector<CGLIntelligentDevice2*>{r1, r2}));
    EXPECT_LT(sw->GetOut(), 2.0);
    EXPECT_NEAR(sw->GetOut() + r1->GetNetHold(), 2.0, 1e-9);
    m.doc.OnStartStop();
}
