#pragma once
// A double-fork crane in a running document whose events are recorded (no stored defaults read),
// with its rack laid out and pallets stored in its cells.
#include <array>

#include "CraneRunSupport.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "fw/ui/HeadlessUiHost.h"

class BrelCraneTest : public CraneRunTest {
protected:
    using Cell = std::array<int, 3>;

    void SetUp() override {
        CraneRunTest::SetUp();
        ui.SetKeyHeld(UiKey::Control, true);  // no stored defaults
        brel = new CGLBrelMultiCrane;
        brel->SetDeviceNameEx("MULTI_CRANE_00001", FALSE);
        brel->SetDocument(&doc);
        doc.AddElement(brel, TRUE);
        crane = brel;
        KeepLogLines();
    }
    void TearDown() override {
        brel->DestroyProperties();
        CraneRunTest::TearDown();
    }
    void Layout(int doubleRack, int bays, int levels) {
        brel->SetDoubleRack(doubleRack);
        brel->SetBayCount(bays);
        brel->SetLevelCount(levels);
        brel->UpdateRackLayout();
    }
    CGLPallet* StoreOn(const char* name, Cell c) {
        CGLPallet* p = AddPalletToDocument(doc, name, c[0], c[1], c[2]);
        const int stored = c[0] == 1   ? brel->AddPalletToRack1(p)
                           : c[0] == 2 ? brel->AddPalletToRack2(p)
                           : c[0] == 3 ? brel->AddPalletToRack3(p)
                                       : brel->AddPalletToRack4(p);
        EXPECT_EQ(stored, 1) << name;
        return p;
    }

    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CGLBrelMultiCrane* brel = nullptr;
};
