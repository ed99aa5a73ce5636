/*
 * Pins down how a plain CGLElement behaves: starting values, naming, copying, layers, links,
 * parent lookup and destruction. The tests share no state; each builds its own elements. Where the
 * order or number of virtual calls matters, a small local subclass records the call and passes it
 * on to the base, so the element still changes as usual. Elements handed to a document are made
 * with new because the document deletes them.
 */
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "tests/core/TestDevices.h"

TEST(GLElement, NewElementHasItsDefaults) {
    CGLElement e;
    EXPECT_EQ(e.GetColor1Red(), 1.0f);
    EXPECT_EQ(e.GetColor1Green(), 1.0f);
    EXPECT_EQ(e.GetColor1Blue(), 0.0f);
    for (float c : {e.GetColor2Red(), e.GetColor2Green(), e.GetColor2Blue(), e.GetColor3Red(), e.GetColor3Green(),
                    e.GetColor3Blue()})
        EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(e.GetName(), "UNKNOWN");
    EXPECT_EQ(e.GetSubName(), "UNKNOWN");
    EXPECT_EQ(e.GetBarcode(), "UNKNOWN");
    EXPECT_EQ(e.GetDestination(), "UNKNOWN");
    EXPECT_EQ(e.GetNote(), "unspecified");
    EXPECT_EQ(e.GetAreaName(), "");
    EXPECT_EQ(e.GetEntrySpace(nullptr, nullptr), 10.0f);
    EXPECT_EQ(e.GetLayerMask(), 1);
    EXPECT_EQ(e.GetPower(), 1);
    EXPECT_EQ(e.IsDrawable(), 1);
    EXPECT_EQ(e.GetElementNumber(), 1);
    EXPECT_EQ(e.GetPrevNumber(), 1);
    EXPECT_EQ(e.GetSpeed(), 1.0f);
    EXPECT_EQ(e.GetLength(), 1.0f);
    EXPECT_EQ(e.GetWidth(), 1.0f);
    EXPECT_EQ(e.GetHeight(), 1.0f);
    EXPECT_EQ(e.GetScaleX(), 1.0f);
    EXPECT_EQ(e.GetUniformScale(), 1.0f);
    EXPECT_EQ(e.GetAlpha(), 1.0f);
    EXPECT_EQ(e.GetVersion(), 21);
    EXPECT_EQ(e.GetLegacyVersion(), 6);
    EXPECT_EQ(e.GetFlags(), 0);
    EXPECT_EQ(e.IsModified(), 1);
    EXPECT_EQ(e.GetCapacity(), 0);
    EXPECT_EQ(e.IsVisible(), 1);
    EXPECT_EQ(e.GetDisplayFlag4(), 1);
    EXPECT_EQ(e.GetDocument(), nullptr);
    EXPECT_EQ(e.GetParent(), nullptr);
    EXPECT_EQ(e.GetNextDevice(), nullptr);
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CGLElement)));
    EXPECT_EQ(RUNTIME_CLASS(CGLElement)->m_wSchema, VERSIONABLE_SCHEMA | 1);
}

TEST(GLElement, InitResetsChangedSettingsThroughTheVirtualSetter) {
    struct Spy : CGLElement {
        int calls = 0;
        void SetBankBayLevel(int a, int b, int c) override { ++calls; CGLElement::SetBankBayLevel(a, b, c); }
    } e;
    e.SetColor1(0.1f, 0.2f, 0.3f);
    e.SetBankBayLevel(3, 4, 5);
    e.SetPower(0);
    e.SetFlags(0x8000);
    e.SetAttribute("k", "v");
    CMapStringToString* kept = e.GetAttributes();
    e.Init();
    // One call comes from the test's own SetBankBayLevel(3, 4, 5) and one from Init. The base
    // constructor cannot reach this override, because the object is not yet a Spy while it runs.
    EXPECT_EQ(e.calls, 2);
    EXPECT_EQ(e.GetBank(), 0);
    EXPECT_EQ(e.GetColor1Red(), 1.0f);
    EXPECT_EQ(e.GetColor1Blue(), 0.0f);
    EXPECT_EQ(e.GetPower(), 1);
    EXPECT_EQ(e.GetFlags(), 0);
    // Init forgets an attribute map without freeing it; free it here.
    EXPECT_EQ(e.GetAttributes(), nullptr);
    delete kept;
}

TEST(GLElement, RenumberingKeepsThePrefixAndCanBeUndone) {
    CGLElement e;
    e.SetDeviceNameEx("CONVEYER_00001", FALSE);
    // The last five characters give way to the zero-padded number. The old name moves to the sub
    // name and the old number 1 to the previous number; the restore below brings both back.
    e.SetDeviceName(7);
    EXPECT_EQ(e.GetName(), "CONVEYER_00007");
    EXPECT_EQ(e.GetSubName(), "CONVEYER_00001");
    EXPECT_EQ(e.GetElementNumber(), 7);
    EXPECT_EQ(e.GetPrevNumber(), 1);
    e.RestoreDeviceName();
    EXPECT_EQ(e.GetName(), "CONVEYER_00001");
    EXPECT_EQ(e.GetElementNumber(), 1);
}

TEST(GLElement, RenumberingSuffixes) {
    struct Case { const char* name; int number; const char* expected; };
    // Number 100000 has six digits and only 00000 appears in the name, which keeps its length. A
    // name with fewer than five characters, such as AB or the empty one, has no prefix to keep and
    // becomes the five digits alone.
    for (const Case& c : {Case{"PALLET_00001", 123, "PALLET_00123"}, Case{"PALLET_00001", 100000, "PALLET_00000"},
                          Case{"X_12345", 99999, "X_99999"}, Case{"AB", 5, "00005"}, Case{"", 12, "00012"}}) {
        CGLElement e;
        e.SetDeviceNameEx(c.name, FALSE);
        e.SetDeviceName(c.number);
        EXPECT_EQ(e.GetName(), c.expected) << c.name << " " << c.number;
    }
}

TEST(GLElement, CheckedRenameRefusesANameTakenInTheDocument) {
    CKorvexDoc doc;
    auto* a = new CGLElement;
    auto* b = new CGLElement;
    a->SetDeviceNameEx("BOX_00001", FALSE);
    b->SetDeviceNameEx("BOX_00002", FALSE);
    b->SetElementNumberOnly(2);
    doc.AddElement(a, TRUE);
    doc.AddElement(b, TRUE);
    // TRUE asks for the check against the other elements of the document: a name in use is
    // answered with 0 and the old name stays.
    EXPECT_EQ(b->SetDeviceNameEx("BOX_00001", TRUE), 0);
    EXPECT_EQ(b->GetName(), "BOX_00002");
    EXPECT_EQ(b->SetDeviceNameEx("BOX_00009", TRUE), 1);
    EXPECT_EQ(b->GetName(), "BOX_00009");
    // Without the check the same duplicate is accepted, so a caller that passes FALSE has to see
    // to uniqueness itself.
    EXPECT_EQ(b->SetDeviceNameEx("BOX_00001", FALSE), 1);
}

TEST(GLElement, CopySetsPositionBeforeRotationAndHeightLast) {
    struct Recorder : CGLElement {
        std::string calls;
        void SetXZ(float x, float z) override { calls += "XZ "; CGLElement::SetXZ(x, z); }
        void SetXRotation(float a) override { calls += "RX "; CGLElement::SetXRotation(a); }
        void SetY(float y) override { calls += "Y "; CGLElement::SetY(y); }
        void SetBarcode(CString b) override { calls += "B "; CGLElement::SetBarcode(b); }
    };
    CGLElement source;
    source.SetPosition(1, 2, 3);
    source.SetRotation(10, 20, 30);
    source.SetBarcode("PAL");
    source.SetColor2(0.5f, 0.25f, 0.125f);
    source.SetDeviceNameEx("SRC_00004", FALSE);
    Recorder target;
    target.SetGrouped(1);
    source.Copy(&target);
    // SetXZ comes before SetXRotation, and SetY after everything else recorded. Only the four
    // overridden setters leave a trace, so the string does not tell when the other rotations or
    // the colours are copied.
    EXPECT_EQ(target.calls, "XZ RX B Y ");
    EXPECT_EQ(target.GetX(), 1.0f);
    EXPECT_EQ(target.GetY(), 2.0f);
    EXPECT_EQ(target.GetZ(), 3.0f);
    EXPECT_EQ(target.GetZRotation(), 30.0f);
    EXPECT_EQ(target.GetColor2Green(), 0.25f);
    EXPECT_EQ(target.GetName(), "UNKNOWN");
}

TEST(GLElement, BaseTakesMessagesOverAndDeletesThem) {
    // Under the address sanitizer a message the base kept or freed twice would be reported.
    CGLElement e;
    e.ReceiveMessage(std::make_unique<CMessage>());
    e.AddJob(std::make_unique<CMessage>());
    e.ReceiveMessage(nullptr);
}

TEST(GLElement, UnchangedClassAnswersTheNeutralDefaults) {
    CGLElement e;
    int count = -1;
    EXPECT_EQ(e.GetReadValueSchema(&count), "");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(e.GetWriteValueSchema(&count), "");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(e.GetTypeCodeEx(), -1);
    EXPECT_EQ(e.FindConveyorIndex(nullptr), -1);
    EXPECT_EQ(e.GetArrowState(), 1);
    EXPECT_EQ(e.IsNonShapeElement(), 1);
    EXPECT_EQ(e.GetItemCount(), 1);
    EXPECT_EQ(e.ConfigureController(), 1);
    EXPECT_EQ(e.SetBoxText(0, 0), 1);
    EXPECT_EQ(e.TakeChildLoad(nullptr), 1);
    EXPECT_TRUE(e.IsSteppable());
    EXPECT_FALSE(e.HasOutline());
    EXPECT_FALSE(e.IsPlaceholder());
    EXPECT_EQ(e.CreateInstance(), nullptr);
    EXPECT_EQ(e.GetVolume(), 1.0f);
    EXPECT_EQ(e.GetDimensionForKind(0, 1), -1.0f);
    EXPECT_EQ(e.GetDimensionForKind(0, 0), 0.0f);
    // The array has no starting values, so GetMotionValues must write all six: the height goes
    // into the second and 0 into the rest.
    double v[6];
    e.SetHeight(2.5f);
    e.GetMotionValues(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(v[1], 2.5);
    EXPECT_EQ(v[0] + v[2] + v[3] + v[4] + v[5], 0.0);
}

TEST(GLElement, LayerMaskIgnoresZeroAndChangesByBit) {
    CGLElement e;
    e.SetLayerMask(0);
    EXPECT_EQ(e.GetLayerMask(), 1);
    // Layer n is bit n: 1 | 8 gives 9, and taking layer 0 away afterwards leaves 8.
    EXPECT_EQ(e.ChangeLayer(3, TRUE), 9);
    EXPECT_TRUE(e.IsOnLayer(3));
    EXPECT_EQ(e.ChangeLayer(0, FALSE), 8);
    EXPECT_EQ(e.ChangeLayer(3, FALSE), 0);  // answered, not stored
    EXPECT_EQ(e.GetLayerMask(), 8);
}

TEST(GLElement, ControlLinksAreOwnedAndNotDoubled) {
    CGLElement a, b;
    a.AddControlLink1("ControlConnect1", &b);
    // The same name with the same target is not stored twice, while another name to the same
    // target is, so three calls give two records.
    a.AddControlLink1("ControlConnect1", &b);
    a.AddControlLink1("ControlConnect2", &b);
    a.AddControlLink2("ShadowLink", &b);
    EXPECT_EQ(a.GetControlLinks1().GetCount(), 2);
    a.RemoveControlLinks1("ControlConnect2");
    EXPECT_EQ(a.GetControlLinks1().GetCount(), 1);
    a.SetHighlightColor(4);
    a.RemoveControlLinks2("ShadowLink");
    EXPECT_EQ(a.GetControlLinks2().GetCount(), 0);
    EXPECT_EQ(a.GetHighlightCode(), 0);
    // The remaining record is deleted with the element.
}

TEST(GLElement, QueryViaParentStopsAtARackOrADrawnHolder) {
    struct Rack : CGLElement { int IsLocationRack() override { return 1; } };
    Rack rack;
    CTestCarrier pallet;
    CGLElement carton;
    // An undrawn pallet does not end the search, which goes on to its parent. That parent is a
    // rack, so the answer is the pallet's own place 2, 3, 4.
    pallet.SetDrawable(0);
    pallet.SetBankBayLevel(2, 3, 4);
    pallet.Put(&carton);
    pallet.SetParent(&rack);
    int bank = -1, bay = -1, level = -1;
    EXPECT_EQ(carton.QueryViaParent(&bank, &bay, &level), 1);
    EXPECT_EQ(bank, 2);
    EXPECT_EQ(bay, 3);
    EXPECT_EQ(level, 4);

    CGLElement conveyor;  // drawn, not a rack
    pallet.SetParent(&conveyor);
    EXPECT_EQ(carton.QueryViaParent(&bank, &bay, &level), 1);
    // The search now ends at a drawn element that is no rack: it still answers 1, but with place
    // 0, 0, 0 instead of the pallet's 2, 3, 4.
    EXPECT_EQ(bank + bay + level, 0);
    CGLElement loose;
    EXPECT_EQ(loose.QueryViaParent(&bank, &bay, &level), 0);
    // The carton is declared after the pallet and so is destroyed first; the pallet must not list
    // it any more by then.
    pallet.Children().RemoveAll();
}

TEST(GLElement, DestructionRemovesTheAttachedChildFromTheDocument) {
    CKorvexDoc doc;
    auto* holder = new CGLElement;
    auto* child = new CGLElement;
    doc.AddElement(holder, TRUE);
    doc.AddElement(child, TRUE);
    EXPECT_EQ(holder->AttachChild(child), 1);
    CGLElement other;
    // An element holds one attached child at a time, so the second is refused and the first stays.
    EXPECT_EQ(holder->AttachChild(&other), 0);
    EXPECT_EQ(child->GetParent(), holder);
    doc.RemoveElement(holder, 1);
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);  // the child went with it (the sanitizer sees no leak)
}
