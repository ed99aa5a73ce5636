// The customer pallet: stacking of box records, moving pieces with the picking order stamped on
// them, its record, pushed loads, the product master's pallets and conversions, and the commands
// that place pallets and boxes.
#include <memory>
#include <set>

#include "PradolDocFixture.h"
#include "core/CollectionRoutines.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The sizes run length, height, width, which the layout lays along x, y and z. The record belongs
// to the caller until AddBox returns 1. After a 0 it is still the caller's to delete.
CPradolDummyBox* Box(float length, float height, float width, const char* code = "P", int count = 1) {
    auto* box = new CPradolDummyBox(0, 0, 0, "BOX2_", length, height, width, 0.2f, 0.4f, 0.6f);
    box->SetCode(code);
    box->SetCount(count);
    return box;
}

// Index 0 is the first box added and the highest index is the top one, the box that TransferPieces
// and TakeLastLoad reach first. The result is null for an index past the end or an entry of
// another class. A CPradolDummyPallet passes the cast, since it derives from CPradolDummyBox.
CPradolDummyBox* BoxAt(CPradolPallet& pallet, int index) {
    POSITION pos = pallet.GetBoxList().FindIndex(index);
    return pos ? DynamicDownCast<CPradolDummyBox>(pallet.GetBoxList().GetAt(pos)) : nullptr;
}

// An archive built without bytes writes and one built from bytes reads, so the same Serialize
// serves both ways. Comparing two such buffers checks every stored field at once, including those
// without a getter.
std::vector<uint8_t> Store(CObject& object) {
    CArchive out;
    object.Serialize(out);
    return out.TakeBuffer();
}

class PradolPalletTest : public PradolDocFixture {
protected:
    // Add enters the pallet in m_doc under its name, so the tests use the plain pointer and never
    // delete it.
    CPradolPallet* NewPallet(const char* name) {
        auto* pallet = new CPradolPallet(0, 0, 0, name, 0, &m_doc, nullptr);
        return Add(pallet, name);
    }
    // Builds the picking instruction that TransferPieces and StampOrder read. Code packs several
    // values parted by semicolons: "BC1;DEST9" gives barcode BC1 and destination DEST9. DenNo and
    // BatchNo travel as separate strings.
    std::unique_ptr<CMessage> BarDest(const char* code, const char* den, const char* batch) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand("SET_BARDEST");
        message->SetString("Code", code);
        message->SetString("DenNo", den);
        message->SetString("BatchNo", batch);
        return message;
    }
    // The product master is one global object, so a test that needs products reads its own table
    // first instead of relying on what an earlier test left. Rows are tab-separated and end in CR
    // LF.
    int ReadProducts(const std::string& text) {
        return thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("products.txt", text).c_str());
    }
};

// Expected positions are box centres measured from the middle of a pallet 1.0 long and 1.0 wide.
// Boxes fill a row along x, then rows along z, then layers along y.
TEST_F(PradolPalletTest, BoxesGoInRowsAndLayersWithTheGapsAndEqualFitsStartANewRow) {
    CPradolPallet* pallet = NewPallet("P1");
    for (int i = 0; i < 4; ++i) ASSERT_EQ(pallet->AddBox(Box(0.3f, 0.2f, 0.2f)), 1);
    // With an edge gap of 0.03 the first row starts at -0.47, so a box 0.3 long has its centre at
    // -0.32. The next follows at -0.32 + 0.3 + 0.01 = -0.01. After the third, 0.02 is left before
    // the edge gap, so the fourth returns to x -0.32.
    const float xs[] = {-0.32f, -0.01f, 0.30f, -0.32f};
    // A width of 0.2 puts the first row at -0.47 + 0.1 = -0.37 and the second at -0.37 + 0.2 +
    // 0.01 = -0.16.
    const float zs[] = {-0.37f, -0.37f, -0.37f, -0.16f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(BoxAt(*pallet, i)->GetPositionX(), xs[i], 1e-5) << i;
        EXPECT_NEAR(BoxAt(*pallet, i)->GetPositionZ(), zs[i], 1e-5) << i;
        EXPECT_FLOAT_EQ(BoxAt(*pallet, i)->GetPositionY(), 0.0f);
    }
    // These boxes hold one piece each, so boxes and pieces agree here. GetCount adds up pieces,
    // which the later tests tell apart from GetBoxCount.
    EXPECT_EQ(pallet->GetBoxCount(), 4);
    EXPECT_EQ(pallet->GetLoadCount(), 4);
    EXPECT_EQ(pallet->GetCount(), 4);

    // No gaps: a 0.5 box leaves exactly 0.5 of the row, so the next starts a new row; a row of
    // 0.25 that exactly fills the rest of the depth starts a layer above.
    CPradolPallet* tight = NewPallet("P2");
    // All four gaps must be zero for the fit to be exact. Any one of them left over would make the
    // boxes overflow and hide the case of equality.
    tight->SetXGap(0);
    tight->SetZGap(0);
    tight->SetXEdgeGap(0);
    tight->SetZEdgeGap(0);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(tight->AddBox(Box(0.5f, 0.3f, 0.25f)), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(BoxAt(*tight, i)->GetPositionX(), -0.25f, 1e-5) << i;
        // Rows are 0.25 deep: centres at -0.375, -0.125 and 0.125. They use 0.75 of the depth,
        // leaving exactly the 0.25 the fourth box needs.
        EXPECT_NEAR(BoxAt(*tight, i)->GetPositionZ(), -0.375f + 0.25f * float(i), 1e-5) << i;
        EXPECT_FLOAT_EQ(BoxAt(*tight, i)->GetPositionY(), 0.0f);
    }
    EXPECT_NEAR(BoxAt(*tight, 3)->GetPositionZ(), -0.375f, 1e-5);
    // An exact fit counts as no room, so the fourth box returns to the first row's z and rests at
    // 0.3, the height of the layer below.
    EXPECT_NEAR(BoxAt(*tight, 3)->GetPositionY(), 0.3f, 1e-5);

    // A new x gap lays the boxes out again.
    pallet->SetXGap(0.0f);
    // The second box now touches the first: -0.32 + 0.3 + 0 = -0.02, where it stood at -0.01
    // before.
    EXPECT_NEAR(BoxAt(*pallet, 1)->GetPositionX(), -0.02f, 1e-5);
}

TEST_F(PradolPalletTest, ARecordOfUnknownProductTakesThePalletsProduct) {
    CPradolPallet* pallet = NewPallet("P1");
    pallet->SetCode("X1");
    pallet->SetPerCase(6);
    pallet->SetPerPallet(20);
    // This box is built directly because Box() would give it a code and a count. Only a record
    // without a code of its own is meant to take over the pallet's code, pieces per case and boxes
    // per pallet.
    auto* box = new CPradolDummyBox(0, 0, 0, "BOX2_", 0.3f, 0.2f, 0.3f, 0.5f, 0.5f, 0.5f);
    ASSERT_EQ(pallet->AddBox(box), 1);
    EXPECT_EQ(box->GetCode(), CString("X1"));
    EXPECT_EQ(box->GetCount(), 6);
    EXPECT_EQ(box->GetPerPallet(), 20);
    // The pallet's total has to include the 6 pieces the box took over during AddBox, not the
    // count it arrived with.
    EXPECT_EQ(pallet->GetCount(), 6);
}

// A box 0.9 by 0.9 fills a layer, because the usable area is 0.94 by 0.94, so every further box
// must go on top.
TEST_F(PradolPalletTest, TheLimitRefusesABoxAboveThePalletHeight) {
    CPradolPallet* pallet = NewPallet("P1");
    pallet->SetLimit(1);
    pallet->SetHeight(0.5f);
    EXPECT_FLOAT_EQ(pallet->GetFreeHeight(), 0.5f);
    ASSERT_EQ(pallet->AddBox(Box(0.9f, 0.3f, 0.9f)), 1);
    // The unique_ptr keeps the box while the pallet may refuse it. The second box would reach 0.3
    // + 0.3 = 0.6, above the height of 0.5, so AddBox returns 0 and leaves ownership here.
    std::unique_ptr<CPradolDummyBox> second(Box(0.9f, 0.3f, 0.9f));
    EXPECT_EQ(pallet->AddBox(second.get()), 0);
    // A full pallet answers a negative entry space, so a device asking for room cannot take the
    // answer for a small but usable gap.
    EXPECT_FLOAT_EQ(pallet->GetEntrySpace(nullptr, nullptr), -1.0f);
    EXPECT_EQ(pallet->GetBoxCount(), 1);

    // Without the limit boxes keep stacking.
    pallet->SetLimit(0);
    EXPECT_FLOAT_EQ(pallet->GetFreeHeight(), 10.0f);
    // The same box is offered again, which shows that the refusal left it usable. release() hands
    // it over, since the pallet now keeps it.
    EXPECT_EQ(pallet->AddBox(second.release()), 1);
}

TEST_F(PradolPalletTest, TransferSplitsTheTopBoxAndStampsTheOrder) {
    CPradolPallet* source = NewPallet("SRC");
    CPradolPallet* target = NewPallet("DST");
    source->AddBox(Box(0.3f, 0.2f, 0.3f, "P", 12));
    source->AddBox(Box(0.3f, 0.2f, 0.3f, "P", 12));
    source->AddJob(BarDest("BC1;DEST9", "D1", "B1"));
    // Pieces come off the top box. It holds 12 and 5 are wanted, so it stays with 7 and a new
    // record of 5 goes to the target, carrying the values of the instruction. The source total
    // falls from 24 to 19.
    EXPECT_EQ(source->TransferPieces(target, 5), 5);
    EXPECT_EQ(source->GetCount(), 19);
    EXPECT_EQ(BoxAt(*source, 1)->GetCount(), 7);
    ASSERT_EQ(target->GetBoxCount(), 1);
    EXPECT_EQ(target->GetCount(), 5);
    CPradolDummyBox* moved = BoxAt(*target, 0);
    EXPECT_EQ(moved->GetBarcode(), CString("BC1"));
    EXPECT_EQ(moved->GetDestination(), CString("DEST9"));
    EXPECT_EQ(moved->GetDenNo(), CString("D1"));
    EXPECT_EQ(moved->GetBatchNo(), CString("B1"));
    EXPECT_EQ(moved->GetCode(), CString("P"));

    // Whole boxes move as they are; more than there is moves what there is.
    EXPECT_EQ(source->TransferPieces(target, 100), 19);
    EXPECT_EQ(source->GetBoxCount(), 0);
    EXPECT_EQ(target->GetCount(), 24);
    EXPECT_EQ(target->GetBoxCount(), 3);

    // No target: an error line, nothing moves.
    EXPECT_EQ(target->TransferPieces(nullptr, 3), 0);
    EXPECT_EQ(CountLogged("CPradolPallet::PickupPallet() ERROR!"), 1);
}

TEST_F(PradolPalletTest, ABoxTheTargetRefusesStaysOnTheSource) {
    // Two full targets: one refuses a split part, the other a whole box.
    CPradolPallet* targets[2];
    for (int i = 0; i < 2; ++i) {
        targets[i] = NewPallet(i == 0 ? "DST1" : "DST2");
        targets[i]->SetLimit(1);
        // Each target already carries a layer 0.3 high. Another box would reach 0.6 against a
        // limit of 0.5, so neither target can take anything.
        targets[i]->SetHeight(0.5f);
        targets[i]->AddBox(Box(0.9f, 0.3f, 0.9f, "P", 1));
    }
    CPradolPallet* source = NewPallet("SRC");
    source->AddBox(Box(0.9f, 0.3f, 0.9f, "P", 12));
    source->AddBox(Box(0.9f, 0.3f, 0.9f, "P", 12));
    // Five of 12 needs a split. When the target refuses the new part, its pieces must return to
    // the top box, or the source would lose 5 of its 24.
    EXPECT_EQ(source->TransferPieces(targets[0], 5), 0);
    EXPECT_EQ(source->GetCount(), 24);
    EXPECT_EQ(BoxAt(*source, 1)->GetCount(), 12);
    // Twelve is exactly the top box, so it would move whole without a split. The refused box must
    // be back on the source, still counted.
    EXPECT_EQ(source->TransferPieces(targets[1], 12), 0);
    EXPECT_EQ(source->GetBoxCount(), 2);
    EXPECT_EQ(source->GetCount(), 24);
    for (CPradolPallet* target : targets) EXPECT_EQ(target->GetCount(), 1);
}

TEST_F(PradolPalletTest, StampOrderMarksTheOtherPalletsTopRecords) {
    CPradolPallet* picker = NewPallet("PICK");
    CPradolPallet* other = NewPallet("OTHER");
    // With nothing to stamp the answer is 0. The other pallet has no boxes yet and the picker has
    // no instruction.
    EXPECT_EQ(picker->StampOrder(other, 2), 0);
    for (int i = 0; i < 3; ++i) other->AddBox(Box(0.3f, 0.2f, 0.3f, "OLD", 2));
    picker->SetCode("NEW");
    picker->SetProductName("Goods");
    picker->AddJob(BarDest("BC1;DEST9;X", "D1", "B1"));
    // The 2 counts box records, not pieces: the top two of three are marked although each holds 2
    // pieces. The result is 1 for success, not the number marked. No box changes pallets.
    EXPECT_EQ(picker->StampOrder(other, 2), 1);
    EXPECT_EQ(BoxAt(*other, 0)->GetCode(), CString("OLD"));
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(BoxAt(*other, i)->GetCode(), CString("NEW"));
        EXPECT_EQ(BoxAt(*other, i)->GetProductName(), CString("Goods"));
        // "BC1;DEST9;X" has a third part, and the destination must end at the second semicolon
        // instead of taking the rest of the text.
        EXPECT_EQ(BoxAt(*other, i)->GetDestination(), CString("DEST9"));
        EXPECT_EQ(BoxAt(*other, i)->GetDenNo(), CString("D1"));
    }
    // The other pallet itself takes the order too, so its own code, barcode, destination, batch
    // and slip number match the boxes on top, even though its lowest box keeps OLD.
    EXPECT_EQ(other->GetCode(), CString("NEW"));
    EXPECT_EQ(other->GetBarcode(), CString("BC1"));
    EXPECT_EQ(other->GetDestination(), CString("DEST9"));
    EXPECT_EQ(other->GetBatchText(), CString("B1"));
    EXPECT_EQ(other->GetDenNo(), CString("D1"));
}

TEST_F(PradolPalletTest, RecordRoundTripsAndOlderVersionsKeepTheirDefaults) {
    CPradolPallet* pallet = NewPallet("P1");
    pallet->SetCode("C");
    pallet->SetPerCase(4);
    // A fresh pallet has the flag at 1, so storing 0 proves that the value came from the record
    // and not from the constructor.
    pallet->SetHeightCutOff(0);
    pallet->SetShiwakeCode2("BATCH");
    pallet->SetDenNo("DEN");
    pallet->AddJob(BarDest("A;B", "D", "X"));
    pallet->AddBox(Box(0.3f, 0.2f, 0.3f, "C", 4));
    // A pallet record may lie among the boxes with boxes of its own, so the round trip must
    // restore its class as well as the list nested in it.
    auto* inner = new CPradolDummyPallet(0, 0, 0, "DUMMY_PALLET_", 0.4f, 0.1f, 0.4f, 1, 0, 0);
    inner->GetBoxList().AddTail(Box(0.1f, 0.1f, 0.1f, "Q", 2));
    pallet->AddBox(inner);
    const std::vector<uint8_t> bytes = Store(*pallet);

    CPradolPallet back;
    CArchive in(bytes);
    back.Serialize(in);
    // Reading must stop exactly at the end. A field written but not read, or read twice, would
    // shift whatever follows the pallet in a larger archive.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(Store(back), bytes);
    EXPECT_EQ(back.GetBoxCount(), 2);
    EXPECT_EQ(back.GetPickJobCount(), 1);
    EXPECT_EQ(back.GetHeightCutOff(), 0);
    EXPECT_EQ(back.GetDenNo(), CString("DEN"));
    ASSERT_NE(DynamicDownCast<CPradolDummyPallet>(BoxAt(back, 1)), nullptr);
    EXPECT_EQ(static_cast<CPradolDummyPallet*>(BoxAt(back, 1))->GetBoxList().GetCount(), 1);

    // A version-1 record: no gaps, order texts, instructions or cut-off flag.
    CPradolPallet source;
    CArchive v1;
    // The qualified call writes only the base element's part, so the pallet's part can be written
    // by hand in the old layout. The fields below must keep this order and these widths, since the
    // archive carries no names.
    source.CGLElement::Serialize(v1);
    v1 << int32_t(1) << int32_t(0) << 0.03f << 0.0f << 0.03f << 0.94f << 1.0f << 0.94f << 0.0f << 0.0f
       << CString("V1") << CString("N") << int32_t(3) << int32_t(2) << int32_t(1);
    // The box list is empty, yet the record stores a count of 3 and the pallet reports 3 after
    // reading. The total is thus taken from the record, not added up from the boxes.
    CObList empty;
    SerializeOwnedObList(v1, empty, RUNTIME_CLASS(CObject));
    CPradolPallet old;
    // Values other than the defaults show whether reading leaves a field alone or resets it.
    old.SetXGap(0.5f);
    old.SetHeightCutOff(0);
    CArchive v1in(v1.GetBuffer());
    old.Serialize(v1in);
    EXPECT_TRUE(v1in.IsAtEnd());
    EXPECT_EQ(old.GetCode(), CString("V1"));
    EXPECT_EQ(old.GetCount(), 3);
    EXPECT_FLOAT_EQ(old.GetXGap(), 0.5f) << "a version-1 record keeps the gaps it finds";
    CPradolPallet fresh;
    // The same bytes go into an untouched pallet, so the constructor's values show through: x gap
    // 0.01, edge gap 0.03 and cut-off flag 1.
    CArchive v1again(v1.GetBuffer());
    fresh.Serialize(v1again);
    EXPECT_FLOAT_EQ(fresh.GetXGap(), 0.01f);
    EXPECT_FLOAT_EQ(fresh.GetXEdgeGap(), 0.03f);
    EXPECT_EQ(fresh.GetHeightCutOff(), 1);
}

TEST_F(PradolPalletTest, APushedLoadIsConsumedAndForgottenWhenDeleted) {
    CPradolPallet* pallet = NewPallet("P1");
    auto* load = Add(new CPradolBox, "LOAD1");
    // An accepted load becomes a child of the pallet and goes on the document's deferred list. It
    // is still held, so the next load is refused until it has left the model.
    ASSERT_EQ(pallet->AcceptLoad(load), 1);
    EXPECT_EQ(CountLogged("LOAD1 arrived at here."), 1);
    EXPECT_TRUE(m_doc.GetDeferredList().Find(load) != nullptr);
    EXPECT_EQ(load->GetParent(), pallet);
    auto* second = Add(new CPradolBox, "LOAD2");
    EXPECT_EQ(pallet->AcceptLoad(second), 0);
    // Removing the load must clear the pallet's pointer to it. Otherwise the pallet would keep a
    // pointer to an element that is gone and refuse every later load.
    m_doc.RemoveElement(load, 0);
    EXPECT_EQ(pallet->GetHeldLoad(), nullptr);
    EXPECT_EQ(pallet->AcceptLoad(second), 1);
    pallet->SetPower(0);
    EXPECT_EQ(pallet->AcceptLoad(Add(new CPradolBox, "LOAD3")), 0);
}

TEST_F(PradolPalletTest, ProductMasterPacksAQuantityOntoNewPallets) {
    // Columns 3 and 4 are boxes per pallet and pieces per box, then length, height and width. The
    // result is a success flag, not a row count: two rows still give 1.
    ASSERT_EQ(ReadProducts("P\tGoods\t3\t4\t0.3\t0.2\t0.2\r\nZ\tGoods\t0\t4\t0.3\t0.2\t0.2\r\n"), 1);
    CObList made;
    EXPECT_EQ(thePradolProductMaster.CreatePallets(&m_doc, "NONE", 25, made), 0);
    EXPECT_TRUE(made.IsEmpty());
    EXPECT_EQ(thePradolProductMaster.CreatePallet(&m_doc, "NONE"), nullptr);

    ASSERT_EQ(thePradolProductMaster.CreatePallets(&m_doc, "P", 25, made), 3);
    // 25 pieces at 4 a box make six full boxes and one with a single piece. At 3 boxes a pallet
    // the seven are dealt out as 3, 3 and 1, holding 12, 12 and 1 pieces.
    const int boxes[] = {3, 3, 1}, pieces[] = {12, 12, 1};
    int i = 0;
    for (CObject* o : made) {
        auto* pallet = DynamicDownCast<CPradolPallet>(o);
        ASSERT_NE(pallet, nullptr);
        EXPECT_EQ(pallet->GetName().Left(8), "PALLET2_");
        EXPECT_EQ(pallet->GetName().GetLength(), 13);
        EXPECT_EQ(pallet->GetBoxCount(), boxes[i]);
        EXPECT_EQ(pallet->GetCount(), pieces[i]);
        EXPECT_EQ(pallet->GetForm(), 3);
        EXPECT_FLOAT_EQ(pallet->GetXGap(), 0.0f);
        EXPECT_FLOAT_EQ(pallet->GetZGap(), 0.0f);
        EXPECT_EQ(pallet->GetCode(), CString("P"));
        EXPECT_EQ(m_doc.FindElementByName(pallet->GetName()), pallet);
        EXPECT_EQ(CountLogged(pallet->GetName().str()), 1) << "entered with its addition line";
        ++i;
    }
    // The list only points at the pallets, which stay in the document. It is emptied so that the
    // next call starts with no entries.
    made.RemoveAll();
    // Nine pieces at 4 a box give boxes of 4, 4 and 1. A per-pallet figure of 0 counts as 1, hence
    // three pallets.
    EXPECT_EQ(thePradolProductMaster.CreatePallets(&m_doc, "Z", 9, made), 3) << "per-pallet 0: a pallet per box";

    made.RemoveAll();
    // A row whose code is PALLET describes the pallet itself: its three sizes, three colour parts
    // and form. Without such a row the form is 3, as checked above.
    ASSERT_EQ(ReadProducts("PALLET\t\t\t\t1.2\t0.15\t1.0\t0.1\t0.2\t0.3\t2\r\nP\tGoods\t3\t4\t0.3\t0.2\t0.2\r\n"), 1);
    CPradolPallet* sized = thePradolProductMaster.CreatePallet(&m_doc, "P");
    ASSERT_NE(sized, nullptr);
    EXPECT_FLOAT_EQ(sized->GetLength(), 1.2f);
    EXPECT_FLOAT_EQ(sized->GetHeight(), 0.15f);
    EXPECT_FLOAT_EQ(sized->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(sized->GetColor1Red(), 0.1f);
    EXPECT_FLOAT_EQ(sized->GetColor1Green(), 0.2f);
    EXPECT_FLOAT_EQ(sized->GetColor1Blue(), 0.3f);
    EXPECT_EQ(sized->GetForm(), 2);
}

TEST_F(PradolPalletTest, ConversionsKeepBoxesCountLayoutAndWarehouse) {
    CPradolPallet* pallet = NewPallet("P1");
    pallet->SetCode("C");
    pallet->SetWarehouseName("WH1");
    // Counts 1 to 4 make each box recognisable, so a changed order would show. The fourth box
    // opens a second row, which leaves the layout cursor in the middle of a layer.
    for (int i = 1; i <= 4; ++i) pallet->AddBox(Box(0.3f, 0.2f, 0.2f, "C", i));
    // The cursor is read before the conversion, because that empties the pallet and puts it on the
    // deferred list. The pallet built from the record must go on placing boxes from the same spot.
    const float cursorX = pallet->GetCursorX(), cursorZ = pallet->GetCursorZ(), remainX = pallet->GetRemainX();
    CPradolDummyPallet* record = thePradolProductMaster.ToDummyPallet(pallet, &m_doc);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetBoxList().GetCount(), 4);
    EXPECT_EQ(pallet->GetBoxCount(), 0);
    EXPECT_TRUE(m_doc.GetDeferredList().Find(pallet) != nullptr);
    EXPECT_EQ(record->GetWarehouseName(), CString("WH1"));

    CPradolPallet* back = thePradolProductMaster.ToPallet(record, &m_doc);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName().Left(8), "PALLET2_");
    EXPECT_EQ(back->GetBoxCount(), 4);
    EXPECT_EQ(back->GetCount(), 10);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BoxAt(*back, i)->GetCount(), i + 1);
    EXPECT_FLOAT_EQ(back->GetCursorX(), cursorX);
    EXPECT_FLOAT_EQ(back->GetCursorZ(), cursorZ);
    EXPECT_FLOAT_EQ(back->GetRemainX(), remainX);
    EXPECT_EQ(back->GetWarehouseName(), CString("WH1"));
    EXPECT_EQ(back->GetBarcode(), CString("C"));

    auto* element = Add(new CPradolBox, "B_EL");
    element->SetCode("BC");
    element->SetCount(9);
    CPradolDummyBox* boxRecord = thePradolProductMaster.ToDummyBox(element, &m_doc);
    EXPECT_EQ(boxRecord->GetCount(), 9);
    EXPECT_TRUE(m_doc.GetDeferredList().Find(element) != nullptr);
    CPradolBox* box = thePradolProductMaster.ToBox(boxRecord, &m_doc);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName().Left(5), "BOX2_");
    EXPECT_EQ(box->GetName().GetLength(), 10);
    EXPECT_EQ(box->GetBarcode(), CString("BC"));
    EXPECT_EQ(box->GetCount(), 9);

    // The top record of a pallet as an element: a pallet record becomes a container pallet.
    auto* inner = new CPradolDummyPallet(0, 0, 0, "DUMMY_PALLET_", 0.4f, 0.1f, 0.4f, 1, 0, 0);
    // The pallet record is added last and so lies on top. The first TakeLastLoad returns it and
    // the second returns the box of 4, leaving 1 + 2 + 3 = 6 pieces.
    back->AddBox(inner);
    auto* taken = DynamicDownCast<CPradolPallet>(back->TakeLastLoad());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetForm(), 3);
    EXPECT_EQ(back->GetBoxCount(), 4);
    auto* takenBox = DynamicDownCast<CPradolBox>(back->TakeLastLoad());
    ASSERT_NE(takenBox, nullptr);
    EXPECT_EQ(takenBox->GetCount(), 4);
    EXPECT_EQ(back->GetCount(), 6);
}

TEST_F(PradolPalletTest, CommandsPlacePalletsAndPlaceholderBoxes) {
    for (UINT id : {33064u, 33065u, 33066u}) {
        const AddDeviceRow* row = FindAddDeviceRow(id);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(IsAddDeviceRowEnabled(*row)) << id;
    }
    CPradolPallet* pallet = NewPallet("P1");
    m_doc.SelectElement(pallet);
    // The flag is cleared first, so that the check below proves the box commands marked the
    // document as changed.
    m_doc.SetModifiedFlag(FALSE);
    for (int i = 0; i < 3; ++i) m_doc.OnAddDevice(33066);
    ASSERT_EQ(pallet->GetBoxCount(), 3);
    // The placeholder box is 0.3 long and 0.3 wide: x runs as in the first layout test, while z is
    // -0.47 + 0.15 = -0.32.
    const float xs[] = {-0.32f, -0.01f, 0.30f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(BoxAt(*pallet, i)->GetPositionX(), xs[i], 1e-5);
        EXPECT_NEAR(BoxAt(*pallet, i)->GetPositionZ(), -0.32f, 1e-5);
        EXPECT_FLOAT_EQ(BoxAt(*pallet, i)->GetRed(), 0.5f);
    }
    EXPECT_EQ(pallet->GetCount(), 3);
    EXPECT_TRUE(m_doc.IsModified());

    auto* stock = Add(new CPradolStock, "STOCK1");
    m_doc.SelectElement(stock);
    const int before = int(m_doc.GetModelList().GetCount());
    m_doc.OnAddDevice(33065);
    ASSERT_EQ(int(m_doc.GetModelList().GetCount()), before + 1);
    // New elements go to the end of the model list, so the tail is the pallet the command has just
    // made.
    auto* put = DynamicDownCast<CPradolPallet>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->GetParent(), stock);
    EXPECT_TRUE(stock->GetChildList()->Find(put) != nullptr);
    // Each further pallet put there takes a cell of its own.
    std::set<int> cells{put->GetBank() * 10000 + put->GetBay() * 100 + put->GetLevel()};
    for (int i = 0; i < 2; ++i) {
        // The command acts on the selection, so the stock is selected again each time, whatever
        // the previous command left selected.
        m_doc.SelectElement(stock);
        m_doc.OnAddDevice(33065);
        auto* next = DynamicDownCast<CPradolPallet>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetParent(), stock) << i;
        cells.insert(next->GetBank() * 10000 + next->GetBay() * 100 + next->GetLevel());
    }
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_EQ(stock->GetChildList()->GetCount(), 3);

    m_doc.OnAddDevice(33064);
    // Command 33064 places its pallet through a click, unlike 33065, which puts one straight into
    // the selected stock.
    m_doc.OnPlacementClick();
    auto* placed = DynamicDownCast<CPradolPallet>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName().Left(8), "PALLET2_");
}

TEST_F(PradolPalletTest, SheetLaysTheBoxesOutAgain) {
    CPradolPallet* pallet = NewPallet("P1");
    pallet->AddBox(Box(0.3f, 0.2f, 0.2f));
    pallet->AddBox(Box(0.3f, 0.2f, 0.2f));
    ASSERT_EQ(pallet->EditProperties(), 1);
    CGeneralDialog* sheet = pallet->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), CString("Pallet2 Parameters"));
    // The gap changes while the sheet is open. Applying must keep 0.1, giving -0.32 + 0.3 + 0.1 =
    // 0.08 for the second box, and not return to the gap the sheet was opened with.
    pallet->SetXGap(0.1f);
    EXPECT_EQ(pallet->ApplyProperties(), 1);
    EXPECT_NEAR(BoxAt(*pallet, 1)->GetPositionX(), 0.08f, 1e-5);
    pallet->DestroyProperties();
}

}  // namespace
