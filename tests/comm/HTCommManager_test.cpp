// The handheld-terminal manager: its terminal pools and their record, the telegrams the workers'
// logins, reports and queries send through the linked socket device, and the host's answers that
// reach the waiting worker.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/GLHTCommManager.h"
#include "comm/HTTelegrams.h"
#include "comm/NSocketCom.h"
#include "core/ElementContextMenus.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/PalletProductsLinkInfo.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/picking/PickingInfo.h"
#include "propsheet/GeneralDialog.h"
#include "worker/WorkerTestSupport.h"

namespace {

using Fields = std::vector<std::string>;

// The socket device the manager sends through: it notes the values of each telegram and answers
// `answer`; without the short form it refuses short telegrams.
class SocketDouble : public CGLElement {
public:
    // The name is what script parameters look up: a keyword given "SOCK" finds this device, which
    // is no manager, and a terminal record keyed "SOCK" finds an element that is no worker.
    explicit SocketDouble(const char* name) { SetDeviceNameEx(name, FALSE); }
    bool IsSteppable() override { return false; }

    // Both send methods return this value. 0 plays a refusal, and the telegram is still noted in
    // that case, so a refused send also shows up in `sent`.
    int answer = 1;
    bool shortForm = true;
    std::vector<Fields> sent;

    // The full form notes eleven values: sender, receiver, employee, area, kind, status, mode,
    // code, data length, record count, data. The code therefore sits at index 7 and the data at
    // index 10.
    int SendSocketData(CString s, CString r, CString e, CString a, CString k, CString st, CString m, CString c, int len,
                       int count, CString d) override {
        sent.push_back({s.str(), r.str(), e.str(), a.str(), k.str(), st.str(), m.str(), c.str(), std::to_string(len),
                        std::to_string(count), d.str()});
        return answer;
    }
    // The short form notes seven values, with the code at index 4 and the data at index 6. Index 4
    // of a full telegram is the kind, so a check on Last()[4] must know which form was sent.
    int SendShortSocketData(CString s, CString r, CString e, CString a, CString c, int len, CString d) override {
        // Refusing comes before noting, so after a refusal Last() still gives the telegram before
        // it.
        if (!shortForm) return 0;
        sent.push_back({s.str(), r.str(), e.str(), a.str(), c.str(), std::to_string(len), d.str()});
        return answer;
    }
};

std::vector<std::string> SequenceNumbers(const CGLCommunicationManager& m, int pool) {
    std::vector<std::string> out;
    for (CManDeviceEntry* r : m.GetPool(pool)) out.push_back(r->m_strSequenceNo.str());
    return out;
}

// A setup call replaces the name and the count text every time but only ever adds records. Going
// from 30 to 20 leaves 30 records while the count text reads "20", so that text is no measure of
// the pool's size.
TEST(CommunicationManagerPools, GrowWithContinuingNumbersAndNeverShrink) {
    CGLCommunicationManager m;
    m.SetupPool3("HTT", "3");
    EXPECT_EQ(SequenceNumbers(m, 3), (std::vector<std::string>{"000001", "000002", "000003"}));
    m.SetupPool3("HTT", "5");
    EXPECT_EQ(SequenceNumbers(m, 3), (std::vector<std::string>{"000001", "000002", "000003", "000004", "000005"}));
    m.SetupPool3("HTX", "30");
    m.SetupPool3("HTY", "20");
    EXPECT_EQ(m.GetPool(3).GetCount(), 30);
    EXPECT_EQ(m.GetPool(3).GetTail()->m_strSequenceNo, "000030");
    EXPECT_EQ(m.GetPoolCountText(3), "20");
    EXPECT_EQ(m.GetPoolName(3), "HTY");
    for (CManDeviceEntry* r : m.GetPool(3)) {
        // A free record shows both marks: the use flag is 0 and the code is eight letters Z.
        EXPECT_EQ(r->m_nInUse, 0);
        EXPECT_EQ(r->m_strCode, "ZZZZZZZZ");
    }
    // Four digits in pools 1 and 2; a count text without a leading digit counts 0.
    m.SetupPool1("P1", "2x");
    // "2x" is read up to its first non-digit and gives 2; "x2" gives 0, so pool 2 stays empty.
    m.SetupPool2("P2", "x2");
    EXPECT_EQ(SequenceNumbers(m, 1), (std::vector<std::string>{"0001", "0002"}));
    EXPECT_TRUE(m.GetPool(2).IsEmpty());
    // More records than the numbers can tell apart are not made.
    m.SetupPool2("P2", "10005");
    // Four digits end at 9999, so a request for 10005 stops there instead of repeating or widening
    // a number.
    EXPECT_EQ(m.GetPool(2).GetCount(), 9999);
    EXPECT_EQ(m.GetPool(2).GetTail()->m_strSequenceNo, "9999");
}

// Allocation marks a record as used and fills its texts but leaves the code alone. The second
// argument of FindRecord3 picks the text to compare: 1 the sequence number, 3 the code, 4 the
// worker key.
TEST(CommunicationManagerPools, AllocateTakesTheFirstFreeRecordAndFindMatchesByKind) {
    CGLCommunicationManager m;
    m.SetupPool1("P1", "2");
    m.SetupPool3("HTT", "2");
    CManDeviceEntry* r1 = m.AllocateRecord1("W1", "E1", "ABC", "T", "P");
    ASSERT_NE(r1, nullptr);
    // Pool 1 fills the area with zeros to nine characters, so "ABC" becomes "ABC000000". Pool 3
    // stores it as given.
    EXPECT_EQ(r1->m_strArea, "ABC000000");
    CManDeviceEntry* r3 = m.AllocateRecord3("W1", "E1", "ABC", "T", "P");
    ASSERT_NE(r3, nullptr);
    EXPECT_EQ(r3->m_strArea, "ABC");
    EXPECT_EQ(r3->m_strSequenceNo, "000001");
    EXPECT_EQ(m.AllocateRecord3("W2", "E2", "A", "T", "P")->m_strSequenceNo, "000002");
    // Both records of pool 3 are taken by now, and allocating does not enlarge the pool: the
    // caller gets a null pointer and must check for it.
    EXPECT_EQ(m.AllocateRecord3("W3", "E3", "A", "T", "P"), nullptr);

    EXPECT_EQ(m.FindRecord3("W1", 4), r3);
    EXPECT_EQ(m.FindRecord3("000002", 1)->m_strWorkerKey, "W2");
    r3->m_strCode = "LOGIN   ";
    EXPECT_EQ(m.FindRecord3("LOGIN   ", 3), r3);
    // W2's record is in use, yet it still carries the free code because no telegram has gone out
    // for it. The code alone does not tell whether a terminal is taken.
    EXPECT_EQ(m.FindRecord3("ZZZZZZZZ", 3)->m_strWorkerKey, "W2");
    // W1 is a worker key, so a search by another kind does not find it; the next line shows that
    // letter case counts too.
    EXPECT_EQ(m.FindRecord3("W1", 2), nullptr);
    EXPECT_EQ(m.FindRecord3("w1", 4), nullptr);
    // A free record that still carries the name is passed over.
    r3->Release();
    EXPECT_EQ(m.FindRecord3("W1", 4), nullptr);
    // By code the same free record is found, unlike by worker key. Releasing it put the free code
    // back, and the next allocation takes it again as the first free one.
    EXPECT_EQ(m.FindRecord3("ZZZZZZZZ", 3), r3);
    EXPECT_EQ(m.AllocateRecord3("W4", "E4", "A", "T", "P"), r3);
}

TEST(HTTelegrams, ProductItemsAndTheProductBlock) {
    // The 36 characters are reordered: the first 15 stay, the last four ("6789") move up behind
    // them, and the 17 between ("P" to "5") close the item.
    EXPECT_EQ(ht::ProductItem("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), "ABCDEFGHIJKLMNO6789PQRSTUVWXYZ012345");
    // A short product text gives a shorter item, never a read past its end.
    EXPECT_EQ(ht::ProductItem("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP");
    const CString items[3] = {"I1", "I2", "I3"};
    const int amounts[3] = {1, 2, 3};
    const CString block = ht::ProductBlock(items, amounts, 3);
    // A full block has nine places of 41 characters, 36 for the item and 5 for the amount, which
    // makes 369. Each two-character item is 34 short of 36, so three of them give 369 - 102 = 267.
    ASSERT_EQ(block.GetLength(), 369 - 3 * 34);  // items of two characters here
    const std::string full = ht::ProductBlock(items, amounts, 3).str();
    EXPECT_EQ(full.substr(0, 21), "I100001I200002I300003");
    // The six places without a product are filled with zeros, item part included, so the host
    // still receives nine places.
    EXPECT_EQ(full.substr(21), std::string(6 * 41, '0'));
    EXPECT_EQ(ht::CodeNumber("SHIPMENT"), 20);
    // Codes and kinds match on their full eight characters. One letter less gives 0 for a code,
    // and blanks at the end, as in "FINISH  ", belong to the text.
    EXPECT_EQ(ht::CodeNumber("SHIPMEN"), 0);
    EXPECT_EQ(ht::KindNumber("FINISH  "), 4);
    EXPECT_EQ(ht::KindNumber(""), 5);
    // A field cuts a text that is too long: ten characters become the first eight.
    EXPECT_EQ(ht::Field("E123456789", 8), "E1234567");
}

// ---- The manager in a model -----------------------------------------------------------------

class HTCommManagerTest : public WorkerRunFixture {
protected:
    CGLHTCommManager* m = nullptr;
    SocketDouble* socket = nullptr;

    // The base setup has to run first, since Add puts the elements into the model it prepares. The
    // manager reaches the socket through its control link, so without the last line no telegram
    // would be sent.
    void SetUp() override {
        WorkerRunFixture::SetUp();
        m = Add(new CGLHTCommManager);
        m->SetDeviceNameEx("HT1", FALSE);
        socket = Add(new SocketDouble("SOCK"));
        m->AddControlLink1(CGLCommunicationManager::kSocketLink, socket);
    }
    // Logs the worker in with a full telegram and returns its record from pool 3, or null if none
    // was taken. The check inside is non-fatal because a fatal one cannot stand in a function that
    // returns a value.
    CManDeviceEntry* Login(const char* worker, const char* employee = "E7") {
        EXPECT_EQ(m->FormatHostHeader(worker, employee, "AREA", "TYPE", "PROC"), "1");
        return m->FindRecord3(worker, 4);
    }
    // Gives an empty list when nothing was sent, so a caller that indexes the result needs a
    // telegram before it.
    Fields Last() const { return socket->sent.empty() ? Fields{} : socket->sent.back(); }
    // The returned pointer leads into `link`, so the link must outlive its use. All products share
    // one text and differ only in the amount.
    static CObList* Products(CPalletProductsLinkInfo& link, std::initializer_list<int> amounts) {
        for (int a : amounts) link.AddProductAmount("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", a);
        return &link.m_listProductAmounts;
    }
};

TEST_F(HTCommManagerTest, ANewManagerHoldsThirtyFreeTerminals) {
    EXPECT_EQ(SequenceNumbers(*m, 3).front(), "000001");
    EXPECT_EQ(SequenceNumbers(*m, 3).back(), "000030");
    EXPECT_EQ(m->GetHostEquipmentName(), "HTT");
    const MenuItem popup = LoadElementPopup(CGLHTCommManager::kPopup);
    bool offersSocketLink = false;
    for (const MenuItem& item : popup.items) offersSocketLink |= item.id == 33140;
    EXPECT_TRUE(offersSocketLink);
}

// The expected bytes are built by hand in file order and compared whole, so a changed order, width
// or additional field shows at once. Existing files depend on this layout.
TEST_F(HTCommManagerTest, TheRecordIsTheElementRecordThenTheCountsNamesAndPools) {
    // One terminal record as its table gives it.
    CManDeviceEntry entry;
    entry.m_nInUse = 1;
    entry.m_strCode = "LOGIN   ", entry.m_strSequenceNo = "000001", entry.m_strEmployee = "E7";
    entry.m_strArea = "00000830", entry.m_strField5 = "F5", entry.m_strField4 = "F4", entry.m_strWorkerKey = "W1";
    // These three get values other than their defaults on purpose: if one of them were written,
    // the comparison below would fail.
    entry.m_strKind = "REQUEST ", entry.m_nEndPending = 1, entry.m_nItemCount = 2;
    CArchive own;
    entry.Serialize(own);
    CArchive expectedEntry;
    expectedEntry << int32_t(0) << int32_t(1) << CString("LOGIN   ") << CString("000001") << CString("E7")
                  << CString("00000830") << CString("F5") << CString("F4") << CString("W1");
    EXPECT_EQ(own.GetBuffer(), expectedEntry.GetBuffer());

    CGLHTCommManager saved;
    saved.SetupPool1("P1", "1");
    saved.SetupPool2("P2", "2");
    CManDeviceEntry* taken = saved.AllocateRecord3("W1", "E7", "00000830", "F4", "F5");
    taken->m_strCode = "LOGIN   ";
    taken->m_strKind = "REQUEST ";
    taken->m_nEndPending = 1;
    CArchive written;
    written.m_pDocument = &doc;
    saved.Serialize(written);

    CArchive expected;
    expected.m_pDocument = &doc;
    // The base part comes from the element's own method, which leaves the check to what the
    // manager adds behind it.
    saved.CGLElement::Serialize(expected);
    // The pools are written in the order 2, 1, 3, for the count texts with their names and then
    // for the records. A reader that went 1, 2, 3 would mix up the pools.
    expected << int32_t(0) << CString("2") << CString("P2") << CString("1") << CString("P1") << CString("30")
             << CString("HTT");
    for (int pool : {2, 1, 3}) {
        expected.WriteCount(uint32_t(saved.GetPool(pool).GetCount()));
        for (CManDeviceEntry* r : saved.GetPool(pool)) expected.WriteObject(r);
    }
    EXPECT_EQ(written.GetBuffer(), expected.GetBuffer());

    CGLHTCommManager back;
    // This takes a record before loading. Since the first record then belongs to W1 and the pool
    // still counts 30, loading replaces the records and does not append to them.
    back.AllocateRecord3("OLD", "", "", "", "");
    CArchive reading(written.TakeBuffer());
    reading.m_pDocument = &doc;
    back.Serialize(reading);
    ASSERT_EQ(back.GetPool(3).GetCount(), 30);
    ASSERT_EQ(back.GetPool(2).GetCount(), 2);
    ASSERT_EQ(back.GetPool(1).GetCount(), 1);
    CManDeviceEntry* first = back.GetPool(3).GetHead();
    EXPECT_EQ(first->m_strSequenceNo, "000001");
    EXPECT_EQ(first->m_nInUse, 1);
    EXPECT_EQ(first->m_strCode, "LOGIN   ");
    EXPECT_EQ(first->m_strWorkerKey, "W1");
    // The telegram memory and the pending flags stay out of the file.
    EXPECT_EQ(first->m_strKind, "");
    EXPECT_EQ(first->m_nEndPending, 0);
    EXPECT_EQ(back.GetPool(1).GetHead()->m_strSequenceNo, "0001");
}

// Parameter 9 is the equipment name and parameter 10 the maximum. Applying them also sets up pool
// 3, so 35 adds five records to the thirty at once, with no reset.
TEST_F(HTCommManagerTest, TheSheetAppliesTheEquipmentThroughThePool) {
    ASSERT_EQ(m->EditProperties(), 1);
    CGeneralDialog* sheet = m->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[9], "装置No.");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[10], "Equipment Max OI");
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[10], "30");
    sheet->m_parameterPage.m_strParam[9] = "HTX";
    sheet->m_parameterPage.m_strParam[10] = "35";
    ASSERT_TRUE(sheet->PressApply());
    EXPECT_EQ(m->GetPool(3).GetCount(), 35);
    EXPECT_EQ(m->GetHostEquipmentName(), "HTX");
    m->DestroyProperties();
}

// The sender is the equipment name followed by the record's sequence number, "HTT" and "000001".
// That is also how a host answer finds its way back to the record.
TEST_F(HTCommManagerTest, LoginTakesOneTerminalPerWorker) {
    ASSERT_NE(Login("W1"), nullptr);
    // The area argument "AREA" does not appear here: the login sends "00000830" in its place. The
    // length 25 counts the data text, which starts with the employee in eight characters.
    EXPECT_EQ(Last(), (Fields{"HTT000001", "NUX100000", "E7", "00000830", "REQUEST ", " ", "  ", "LOGIN   ", "25", "1",
                              "E7      999     00005    "}));
    EXPECT_EQ(m->FindRecord3("W1", 4)->m_strCode, "LOGIN   ");
    // Again for W1: nothing sent.
    EXPECT_EQ(m->FormatHostHeader("W1", "E7", "", "", ""), "1");
    EXPECT_EQ(socket->sent.size(), 1u);
    ASSERT_NE(Login("W2", "E1234567890"), nullptr);
    EXPECT_EQ(Last()[0], "HTT000002");
    EXPECT_EQ(Last()[10].substr(0, 8), "E1234567");

    // A refused telegram leaves the record in use with its former memory.
    socket->answer = 0;
    // The text methods answer "1" or "0" and others the numbers 1 or 0. A refusal keeps the old
    // code because the record takes over a telegram's values only after the socket accepts it.
    EXPECT_EQ(m->FormatHostBody4("W1", "S12345"), 0);
    EXPECT_EQ(m->FindRecord3("W1", 4)->m_strCode, "LOGIN   ");
    // Without a record, or without a socket device: nothing, 0.
    socket->answer = 1;
    EXPECT_EQ(m->FormatHostBody4("W9", "S12345"), 0);
    // With the link gone the login fails, and W3 must not be left holding a terminal that no
    // telegram stands for.
    m->RemoveControlLink1(socket);
    EXPECT_EQ(m->FormatHostHeader("W3", "E3", "", "", ""), "0");
    EXPECT_EQ(m->FindRecord3("W3", 4), nullptr);
}

// With a maximum of 1 and a reset manager, W1 uses up the one terminal. W2 gets "0" and the host
// hears nothing of the attempt.
TEST_F(HTCommManagerTest, AFullPoolRefusesTheLogin) {
    m->SetEquipmentMaxCount("1");
    m->Reset();
    ASSERT_NE(Login("W1"), nullptr);
    EXPECT_EQ(m->FormatHostHeader("W2", "E2", "", "", ""), "0");
    EXPECT_EQ(socket->sent.size(), 1u);
}

TEST_F(HTCommManagerTest, RequestsAndResultsCarryTheirLayouts) {
    Login("W1");
    // The 10 is the list's block size for growing, not a count of entries, so the bare
    // CStringList(10) further down is an empty list.
    CStringList list(10);
    list.AddTail("R1");
    list.AddTail("R22");
    struct Row {
        std::function<int()> send;
        Fields fields;  // kind, status, mode, code, length, records, data
    };
    // Lists are joined without separators: "R1" and "R22" give "R1R22" with length 5 and 2
    // records, and an empty list is still sent with 0 and 0. Requests have fixed widths: 8 + 15 =
    // 23, or 8 + 8 + 15 = 31 where "PAL123456" is cut to eight. The label request puts 15 blanks
    // before its eight-character label.
    const Row rows[] = {
        {[&] { return m->FormatHostBody4("W1", "S12345"); },
         {"REQUEST ", " ", "  ", "SHIPMENT", "23", "1", "E7      S12345         "}},
        {[&] { return m->FormatHostBody("W1", "P1"); },
         {"REQUEST ", " ", "  ", "ARRIVAL ", "23", "1", "E7      P1             "}},
        {[&] { return m->FormatHostBody2("W1", "PAL123456"); },
         {"REQUEST ", " ", "  ", "PICKING ", "31", "1", "E7      PAL12345               "}},
        {[&] { return m->FormatHostBody3("W1", "X"); },
         {"REQUEST ", " ", "  ", "RESTORE ", "31", "1", "E7      X                      "}},
        {[&] { return m->SendShippingLabelRequest("W1", "L"); },
         {"REQUEST ", " ", "  ", "SHPLABEL", "23", "1", "               L       "}},
        {[&] { return m->SendStoreRequest("W1", "S"); }, {"REQUEST ", " ", "  ", "STORE   ", "31", "1", "S" + std::string(30, ' ')}},
        {[&] { return m->SendArrivalResultA("W1", "A"); }, {"RESULT  ", "A", "  ", "ARRIVAL ", "23", "1", "A" + std::string(22, ' ')}},
        {[&] { return m->SendArrivalResultList("W1", list); }, {"RESULT  ", "E", "M1", "ARRIVAL ", "5", "2", "R1R22"}},
        {[&] { return m->SendStoreResultList("W1", list); }, {"RESULT  ", "A", "  ", "STORE   ", "5", "2", "R1R22"}},
        {[&] { return m->SendPickingResultList("W1", CStringList(10)); }, {"RESULT  ", "A", "  ", "PICKING ", "0", "0", ""}},
        {[&] { return m->SendRestoreResultA("W1", list); }, {"RESULT  ", "A", "  ", "RESTORE ", "5", "2", "R1R22"}},
        {[&] { return m->SendShipmentResultList("W1", list); }, {"RESULT  ", "A", "  ", "SHIPMENT", "5", "2", "R1R22"}},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(row.send(), 1) << row.fields[3];
        const Fields sent = Last();
        EXPECT_EQ(Fields(sent.begin() + 4, sent.end()), row.fields);
        EXPECT_EQ(sent[0], "HTT000001");
        const CManDeviceEntry* r = m->FindRecord3("W1", 4);
        // An accepted telegram leaves its code, kind, status and mode in the record. Later answers
        // are compared with this memory, so it must follow the last telegram sent.
        EXPECT_EQ(r->m_strCode, row.fields[3]);
        EXPECT_EQ(r->m_strKind, row.fields[0]);
        EXPECT_EQ(r->m_strStatus, row.fields[1]);
        EXPECT_EQ(r->m_strMode, row.fields[2]);
    }
}

// Passes the manager's values through the real record builder, to show that their widths fit. The
// part before the data takes 87 characters and the data 23, which gives 110.
TEST_F(HTCommManagerTest, TheSocketChannelWritesTheRequestAsOneRecord) {
    Login("W1");
    ASSERT_EQ(m->FormatHostBody4("W1", "S12345"), 1);
    const Fields f = Last();
    // The record carries the time of building, so the clock is held still; the stamp then reads
    // 20240102030405. The clock is declared before its scope and therefore outlives it.
    fw::ManualClock at(COleDateTime(2024, 1, 2, 3, 4, 5));
    fw::ScopedClock scoped(at);
    const std::string record = CNSocketCom::BuildRecord(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                                                        std::stoi(f[8]), std::stoi(f[9]), f[10]);
    EXPECT_EQ(record,
              "HTT000001NUX100000E7      00000830 20240102030405O  1  1REQUEST    SHIPMENT      23   1E7      "
              "S12345         ");
    EXPECT_EQ(record.size(), 110u);
}

// With BuildHostMessage the login goes out in the short form. The employee, area, type and process
// texts follow each other with two characters each, giving "E1A1T1P1".
TEST_F(HTCommManagerTest, ProductReportsAndTheShortForms) {
    CGLInstructionListMan* w = AddWorker("W1");
    (void)w;
    ASSERT_EQ(m->BuildHostMessage("W1", "E1", "A1", "T1", "P1"), "1");
    EXPECT_EQ(Last(), (Fields{"HTT000001", "NUX100000", "E1", "A1", "HNTANTOU", "8", "E1A1T1P1"}));
    CPalletProductsLinkInfo link;
    // The telegram itself carries just the pallet and the second text. The products are stored in
    // the record, as items and as the finished block, for the exchange that the host's
    // acknowledgements drive.
    ASSERT_EQ(m->FormatHostRecord("W1", "PAL1", "X2", Products(link, {1, 2, 3})), "1");
    EXPECT_EQ(Last()[4], "HPPALEID");
    EXPECT_EQ(Last()[6], "PAL1X2");
    // This points at the manager's own record, so the checks below see later changes through it.
    const CManDeviceEntry* r = m->FindRecord3("W1", 4);
    EXPECT_EQ(r->m_nItemCount, 3);
    const std::string item = "ABCDEFGHIJKLMNO6789PQRSTUVWXYZ012345";
    EXPECT_EQ(r->m_strItems[2], item.c_str());
    EXPECT_EQ(r->m_strProductBlock.str(),
              item + "00001" + item + "00002" + item + "00003" + std::string(6 * 41, '0'));
    EXPECT_EQ(r->m_strProductBlock.GetLength(), 369);
    // The end of the job waits for the product exchange.
    const size_t before = socket->sent.size();
    // "1" means accepted here, not sent: the telegram count stays the same and the end is only
    // noted in the record.
    EXPECT_EQ(m->FormatHostField("W1"), "1");
    EXPECT_EQ(socket->sent.size(), before);
    EXPECT_EQ(r->m_nEndPending, 1);

    EXPECT_EQ(m->SendHostMessage3("W1", "L1"), 1);
    EXPECT_EQ(Last()[4], "HSLABELR");
    EXPECT_EQ(Last()[6], "L1 ");
    CPickingInfo picking;
    // Each count is written with five digits: 12 and 34 become "00012" and "00034".
    picking.m_nPickingCount = 12;
    picking.m_nOuterCount = 34;
    EXPECT_EQ(m->FormatHostNumber("W1", &picking), "1");
    EXPECT_EQ(Last()[4], "HSKAKUTE");
    EXPECT_EQ(Last()[6], "0001200034");
    EXPECT_EQ(m->SendAKakute("W1", "K"), 1);
    EXPECT_EQ(Last()[4], "HAKAKUTE");
    // A device without the short form: 0, the record keeps its code.
    socket->shortForm = false;
    EXPECT_EQ(m->FormatHostRecord2("W1", "LOC", nullptr), "0");
    EXPECT_EQ(r->m_strCode, "HAKAKUTE");
    EXPECT_EQ(r->m_nItemCount, 0);  // the (empty) list is stored all the same
}

// Each acknowledgement triggers the next telegram: item, item, block, end. With two products the
// first two answers send an item each, and the third finds none left and sends the block.
TEST_F(HTCommManagerTest, ThePalletProductExchangeRunsOnTheAcknowledgements) {
    CGLInstructionListMan* w = AddWorker("W1");
    m->BuildHostMessage("W1", "E1", "A1", "T1", "P1");
    CPalletProductsLinkInfo link;
    // State 9 is the worker waiting for the host. It is set by hand so that the change to 0 shows
    // which acknowledgement lets the worker go on.
    w->m_nState = 9;
    m->FormatHostRecord("W1", "PAL1", "", Products(link, {1, 2}));
    const std::string item = "ABCDEFGHIJKLMNO6789PQRSTUVWXYZ012345";
    // The receiver text names the terminal and so selects the record. These answers carry no data,
    // only their code.
    auto reply = [&](const char* code) { return m->ReceiveTerminalReply("NUX100000", "HTT000001", "E1", "A1", code, 0, ""); };
    EXPECT_EQ(reply("EMARVTRK"), 1);  // type 3: first item
    EXPECT_EQ(Last()[4], "HPLABELR");
    EXPECT_EQ(Last()[6], item);
    EXPECT_EQ(m->FormatHostField("W1"), "1");  // end pending
    EXPECT_EQ(reply("EMARVLST"), 1);  // type 4: second item
    EXPECT_EQ(Last()[4], "HPLABELR");
    EXPECT_EQ(reply("EMARVLST"), 1);  // no item left: the block
    EXPECT_EQ(Last()[4], "HPKAKUTE");
    EXPECT_EQ(Last()[6].size(), 369u);
    // Acknowledged: the pending end goes out and the worker moves on.
    EXPECT_EQ(reply("FTPARVDT"), 1);
    EXPECT_EQ(Last()[4], "HSYURYOU");
    EXPECT_EQ(Last()[6], "00000000");
    EXPECT_EQ(w->m_nState, 0);
    // The end acknowledged: the terminal is free again.
    w->m_nState = 9;
    EXPECT_EQ(reply("FTPARVDT"), 1);
    EXPECT_EQ(w->m_nState, 0);
    // The record is fetched by sequence number because a free record is not found by its worker
    // key.
    const CManDeviceEntry* r = m->FindRecord3("000001", 1);
    EXPECT_EQ(r->m_nInUse, 0);
    EXPECT_EQ(r->m_strCode, "ZZZZZZZZ");
    EXPECT_EQ(reply("FTPARVDT"), 0);
    EXPECT_EQ(reply("INCOME  "), 0);  // type 7 is not handled
}

// A login that arrives while the end of work is unacknowledged is held back and still answered
// "1". Sending it at once would let the coming acknowledgement of the end free a terminal that had
// just been logged in.
TEST_F(HTCommManagerTest, ALoginDuringTheEndOfWorkFollowsItsAcknowledgement) {
    CGLInstructionListMan* w = AddWorker("W1");
    m->BuildHostMessage("W1", "E1", "AREA", "T1", "P1");
    // No product exchange is open, so the end goes out immediately here instead of being noted as
    // pending.
    m->FormatHostField("W1");
    EXPECT_EQ(Last()[4], "HSYURYOU");
    w->m_nState = 9;
    EXPECT_EQ(m->BuildHostMessage("W1", "E1", "AREA", "T1", "P1"), "1");
    EXPECT_EQ(m->FindRecord3("W1", 4)->m_nLoginPending, 1);
    EXPECT_EQ(m->ReceiveTerminalReply("NUX100000", "HTT000001", "E1", "", "FTPARVDT", 0, ""), 1);
    EXPECT_EQ(Last()[4], "HNTANTOU");
    // Two characters of each text again: "E1", "AR" from "AREA", "T1" and "P1".
    EXPECT_EQ(Last()[6], "E1ART1P1");
    EXPECT_EQ(m->FindRecord3("W1", 4)->m_nLoginPending, 0);
    EXPECT_EQ(w->m_nState, 0);  // the reply's employee is the record's: login accepted
}

// The keyword sends the label query and leaves the worker waiting. The answer is parsed into a
// CPickingInfo, put into a list under the variable named by PickingInfo, and the location goes to
// the one named by NLocation.
TEST_F(HTCommManagerTest, PickingDataReachesTheWorkerThatAskedByLabel) {
    CGLInstructionListMan* w = AddWorker("W1");
    m->BuildHostMessage("W1", "E1", "A1", "T1", "P1");
    Queue(w, "QUERY_PICKING_INFO2",
          {{"CommManager", "HT1"}, {"LabelNo", "L1"}, {"NLocation", "@n"}, {"PickingDevice", "@d"}, {"Location", "@l"},
           {"PickingInfo", "@p"}, {"Status", "@s"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(w->m_nState, 9);
    EXPECT_EQ(Last()[4], "HSLABELR");
    // The layout is 8 characters of location, 15 of product, 25 that are skipped, 17 more of
    // product, then two counts of 5. The product text is joined from its two parts to 32
    // characters.
    const CString data = CString("LOC00001ABCDEFGHIJKLMNO") + CString('-', 25) + "PQRSTUVWXYZ012345" + "00012" + "00034";
    m->ReceiveTerminalReply("NUX100000", "HTT000001", "E1", "A1", "EMSHPLST", 0, data);  // no type: nothing
    EXPECT_EQ(w->m_nState, 9);
    m->ReceiveTerminalReply("NUX100000", "HTT000001", "E1", "A1", "STORE   ", int(data.GetLength()), data);
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_EQ(w->GetParameters().GetValue("@n").str(), "LOC00001");
    auto* list = DynamicDownCast<CObListObject>(w->GetParameters().GetObject("@p"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_objects.GetCount(), 1);
    auto* record = DynamicDownCast<CPickingInfo>(list->m_objects.GetHead());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_strLocation, "LOC00001");
    EXPECT_EQ(record->m_strSyouhinCode, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(record->m_nPickingCount, 12);
    EXPECT_EQ(record->m_nStockCount, 34);
    // Short data gives short fields and zero counts; a terminal held by another class answers 0.
    std::unique_ptr<CPickingInfo> cut(ht::ParsePickingRecord("LOC1"));
    EXPECT_EQ(cut->m_strLocation, "LOC1");
    EXPECT_EQ(cut->m_strSyouhinCode, "");
    EXPECT_EQ(cut->m_nPickingCount, 0);
    // This takes the second terminal under the socket device's name. The lookup then gives an
    // element of another class, and the answer has to be refused instead of being treated as a
    // worker's.
    m->AllocateRecord3("SOCK", "E", "A", "T", "P");
    EXPECT_EQ(m->ReceiveTerminalReply("NUX100000", "HTT000002", "E", "A", "STORE   ", 5, "LOC01"), 0);
}

// Starts with W1 logged in on the first terminal, ready to receive host answers. The record's area
// is set to the one that Reply sends.
class HTReplyTest : public HTCommManagerTest {
protected:
    CGLInstructionListMan* w = nullptr;
    void SetUp() override {
        HTCommManagerTest::SetUp();
        w = AddWorker("W1");
        Login("W1", "E1");
        m->FindRecord3("W1", 4)->m_strArea = "A1";
        // A stand-by instruction that reports itself started and waits 5.0, longer than one step
        // of 1.0. Queued behind a request it shows progress: while it is in the queue the worker
        // still waits, and an empty queue means it has begun.
        w->RegisterInstruction("T_WAIT", [](CGLInstructionListMan& worker, CMessage*, int* started) {
            worker.m_fWaitTime = 5.0f;
            worker.m_fWaitElapsed = 0.0f;
            worker.m_nState = 6;
            *started = 1;
            return 0;
        });
    }
    // The length is taken from the data, but the record count is free, so a test can announce more
    // records than the data holds.
    int Reply(const char* kind, const char* status, const char* code, int count, const CString& data,
              const char* receiver = "HTT000001") {
        return m->ReceiveTerminalRequest("NUX100000", receiver, "E1", "A1", kind, status, "  ", code,
                                         data.GetLength(), count, data);
    }
    // The queue holds pointers, so each message taken out is deleted here.
    void ClearQueue() {
        while (!w->GetInstructions().IsEmpty()) delete w->GetInstructions().RemoveHead();
    }
    std::vector<std::string> Records(const char* name) {
        auto* list = DynamicDownCast<CStringListObject>(w->GetParameters().GetObject(name));
        return list ? Names(list->m_texts) : std::vector<std::string>{"<none>"};
    }
};

TEST_F(HTReplyTest, APickingReplyFillsTheListAndTheWorkerGoesOn) {
    Queue(w, "REQUEST_PICKING", {{"CommunicationManager", "HT1"}, {"PalletID", "P"}, {"PickingReplyInfo", "@r"}});
    Queue(w, "T_WAIT");
    w->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(w->m_nState, 9);
    // The keyword itself creates the empty list, before any answer is there.
    EXPECT_EQ(Records("@r"), std::vector<std::string>{});
    EXPECT_EQ(w->m_strReplyListName, "@r");  // the worker's reply list from now on
    // A further step changes nothing while the host is silent: T_WAIT stays queued until the reply
    // sets the state back to 0.
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"T_WAIT"});
    // The record must hold PICKING as its last code when the answer arrives, or the answer would
    // be ignored.
    ASSERT_EQ(m->FormatHostBody2("W1", "P"), 1);

    // A picking record is 271 characters long, and the reply is cut into as many pieces as its
    // count says.
    const CString data = CString('a', 271) + CString('b', 271);
    EXPECT_EQ(Reply("REPLY   ", " ", "PICKING ", 2, data), 1);
    EXPECT_EQ(Records("@r"), (std::vector<std::string>{std::string(271, 'a'), std::string(271, 'b')}));
    EXPECT_EQ(w->m_nState, 0);
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_TRUE(QueuedKeywords(w).empty());  // the next instruction started
    // A second reply appends to the same list; short data gives shorter and empty records.
    EXPECT_EQ(Reply("REPLY   ", " ", "PICKING ", 3, "xyz"), 1);
    EXPECT_EQ(Records("@r").size(), 5u);
    EXPECT_EQ(Records("@r")[2], "xyz");
    EXPECT_EQ(Records("@r")[4], "");
}

// The return value tells whether the answer was understood for a taken terminal, not whether it
// had an effect. A PICKING reply after a STORE request returns 1 and still leaves the list and the
// worker alone.
TEST_F(HTReplyTest, AnswersThatDoNotFitTheLastTelegramAreIgnored) {
    Queue(w, "REQUEST_PICKING", {{"CommunicationManager", "HT1"}, {"PalletID", "P"}, {"PickingReplyInfo", "@r"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(m->SendStoreRequest("W1", "S"), 1);
    EXPECT_EQ(Reply("REPLY   ", " ", "PICKING ", 1, CString('a', 271)), 1);
    EXPECT_EQ(Reply("FINISH  ", " ", "PICKING ", 0, ""), 1);
    EXPECT_EQ(Reply("RESULT  ", " ", "PICKING ", 0, ""), 0);
    EXPECT_EQ(Reply("REPLY   ", " ", "FTPARVDT", 0, ""), 0);
    EXPECT_EQ(Reply("REPLY   ", " ", "PICKING", 0, ""), 0);  // no such code
    EXPECT_EQ(Reply("ANSWER  ", " ", "PICKING ", 0, ""), 0);  // no such kind
    EXPECT_EQ(Reply("REPLY   ", " ", "LOGIN   ", 0, ""), 1);
    EXPECT_EQ(Reply("REPLY   ", " ", "STORE   ", 1, "s", "HTT000002"), 0);  // a free terminal
    EXPECT_EQ(Reply("REPLY   ", " ", "STORE   ", 1, "s", "HTT0"), 0);
    // A negative answer is shown and changes nothing.
    ASSERT_EQ(m->FormatHostBody2("W1", "P"), 1);
    // Collects the message boxes for as long as the scope object lives, so the negative answer can
    // be read instead of waiting for a key.
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    // Status "N" marks the refusal. The text shows the length in eight digits and the count in
    // four: 542 becomes "00000542" and 2 becomes "0002".
    EXPECT_EQ(Reply("REPLY   ", "N", "PICKING ", 2, CString('a', 542)), 1);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes().front().text.str(),
              "受到了否定应答。请重新启动\nFrom:NUX100000To:HTT000001EmployeeID:E1Area:A1Cmd:PICKING "
              "DataLength:00000542RecordNo:0002");
    EXPECT_EQ(w->m_nState, 9);
    EXPECT_TRUE(Records("@r").empty());
    EXPECT_EQ(m->FindRecord3("W1", 4)->m_strCode, "PICKING ");
    // The arrival finish hands two texts to the variables the worker's DestID and Floor texts name.
    w->m_strDestCode = "@area";
    w->m_strTargetFloor = "@loc";
    CStringList one(10);
    one.AddTail("X");
    // Sent first so that ARRIVAL is the record's last code; otherwise the finish below would not
    // be taken up.
    ASSERT_EQ(m->SendArrivalResultList("W1", one), 1);
    // The first 9 characters go to the area variable and the next 15 to the location, so the last
    // two of the 26 are dropped.
    EXPECT_EQ(Reply("FINISH  ", " ", "ARRIVAL ", 1, "AREA12345LOCATION000000001"), 1);
    EXPECT_EQ(w->GetParameters().GetValue("@area").str(), "AREA12345");
    EXPECT_EQ(w->GetParameters().GetValue("@loc").str(), "LOCATION0000000");
    EXPECT_EQ(w->m_nState, 0);
    // After a reset every terminal is free: its identifier answers 0.
    m->Reset();
    EXPECT_EQ(Reply("REPLY   ", " ", "LOGIN   ", 0, ""), 0);
}

// The reply is still accepted and the worker released, although its records have no list to go to.
// Keeping the worker waiting would stop its script for good.
TEST_F(HTReplyTest, AReplyForAVariableWithoutAListIsDropped) {
    Queue(w, "REQUEST_SHIPMENT", {{"CommunicationManager", "HT1"}, {"NiawaseListNo", "1"}, {"ShipmentInfo", "@s"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(w->m_nState, 9);
    ASSERT_EQ(m->FormatHostBody4("W1", "S"), 1);
    // The script put another object there meanwhile: the records go nowhere else.
    w->GetParameters().SetObject("@s", new CObListObject);
    EXPECT_EQ(Reply("REPLY   ", " ", "SHIPMENT", 1, CString('a', 230)), 1);
    auto* other = DynamicDownCast<CObListObject>(w->GetParameters().GetObject("@s"));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->m_objects.IsEmpty());
    EXPECT_EQ(w->m_nState, 0);
}

// ---- The keywords -----------------------------------------------------------------------------

TEST_F(HTReplyTest, KeywordsCheckTheirManager) {
    struct Row {
        const char* keyword;
        std::initializer_list<std::pair<const char*, const char*>> args;
        bool fails;
    };
    // A request fails without a proper manager, whereas RESULT_PICKING and RESULT_SHIPMENT go
    // through without one. RESULT_ARRIVAL_EM1 has a good manager here and fails because "@none"
    // holds no list. The argument name of LOGIN is spelled with its own capital C.
    const Row rows[] = {
        {"LOGIN", {{"CommuniCationManager", "HT1"}}, false},
        {"LOGIN", {{"CommuniCationManager", "SOCK"}}, true},
        {"REQUEST_PICKING", {{"CommunicationManager", "SOCK"}, {"PickingReplyInfo", "@r"}}, true},
        {"REQUEST_SHIPMENT", {{"CommunicationManager", "NONE"}, {"ShipmentInfo", "@r"}}, true},
        {"RESULT_PICKING", {{"CommunicationManager", "NONE"}}, false},
        {"RESULT_SHIPMENT", {}, false},
        {"RESULT_ARRIVAL_EM1", {{"CommunicationManager", "HT1"}, {"PalletProductsLinkInfo", "@none"}}, true},
        {"GET_INFO_FROM_PALLETIZE_STATION", {{"Device", "HT1"}, {"PalletProductsLinkInfo", "@i"}}, true},
    };
    for (const Row& row : rows) {
        // Each row needs an empty queue, a worker with no running instruction and no old boxes;
        // otherwise the wait or the message of the row before would decide its result.
        ClearQueue();
        w->FinishInstruction();
        boxes.clear();
        Queue(w, row.keyword, row.args);
        Queue(w, "T_WAIT");
        w->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_EQ(!boxes.empty(), row.fails) << row.keyword;
        if (row.fails && !boxes.empty()) {
            EXPECT_NE(boxes.front().find(std::string("不能正常执行命令(") + row.keyword + ")"), std::string::npos);
        }
    }
    // A new request starts an empty list.
    w->FinishInstruction();
    ClearQueue();
    // An old list with one entry is put there first, to show that the request does not append to
    // what an earlier one left.
    w->GetParameters().SetObject("@r", new CStringListObject);
    DynamicDownCast<CStringListObject>(w->GetParameters().GetObject("@r"))->m_texts.AddTail("old");
    Queue(w, "REQUEST_PICKING", {{"CommunicationManager", "HT1"}, {"PickingReplyInfo", "@r"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 9);
    EXPECT_TRUE(Records("@r").empty());
    // The list's variable name is also kept in the terminal record, where the reply can find it.
    EXPECT_EQ(m->FindRecord3("W1", 4)->m_strReplyListName, "@r");
    // With the list in place the arrival result is done.
    w->FinishInstruction();
    boxes.clear();
    Queue(w, "RESULT_ARRIVAL_EM1", {{"CommunicationManager", "HT1"}, {"PalletProductsLinkInfo", "@r"}});
    Queue(w, "T_WAIT");
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_TRUE(boxes.empty());
    // The result keyword finished and T_WAIT started within the same step, so it did not wait for
    // an answer.
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{});
}

// The station's open pallet takes the location and the bank, bay and level it names; the carried
// pallet takes the variable's string list in place of its own. Without such a pallet, or with a
// variable holding no list, the instruction fails.
TEST_F(HTReplyTest, PalletKeywordsGiveThePalletItsLocationAndStoreInformation) {
    auto* station = Add(new CGLEntryPalletizeStation);
    station->SetDeviceNameEx("ST1", FALSE);
    // Runs one keyword from a clean start and returns true when no message box appeared, which is
    // how a failing instruction makes itself known.
    auto run = [&](const char* keyword, std::initializer_list<std::pair<const char*, const char*>> args) {
        ClearQueue();
        w->FinishInstruction();
        boxes.clear();
        Queue(w, keyword, args);
        Queue(w, "T_WAIT");
        w->UpdateStep(1.0f, FALSE, nullptr);
        return boxes.empty();
    };
    EXPECT_FALSE(run("SET_LOCATION_INTO_PALLET", {{"Device", "ST1"}, {"VemoLocation", "03-02-05-04"}}));  // no pallet
    auto* open = Add(new CGLPalletOfBara);
    // Accepting the load makes it the station's open pallet, and that is what the keyword looks
    // for: the same call failed before this line.
    ASSERT_TRUE(station->AcceptLoad(open));
    EXPECT_TRUE(run("SET_LOCATION_INTO_PALLET", {{"Device", "ST1"}, {"VemoLocation", "03-02-05-04"}}));
    EXPECT_EQ(open->GetLocationText(), "03-02-05-04");
    int bank = 0, bay = 0, level = 0;
    open->GetBankBayLevel(&bank, &bay, &level);
    // Bank, bay and level come from the second to fourth parts of "03-02-05-04", giving 2, 5 and
    // 4; the leading 03 is in none of them.
    EXPECT_EQ(std::vector<int>({bank, bay, level}), std::vector<int>({2, 5, 4}));
    EXPECT_FALSE(run("SET_LOCATION_INTO_PALLET", {{"Device", "HT1"}, {"VemoLocation", "03-02-05-04"}}));

    EXPECT_FALSE(run("SET_INFO_INTO_PALLET", {{"StorePalletInfo", "@info"}}));  // nothing carried
    auto* carried = Add(new CGLPalletOfBara);
    // The keyword looks for the carried pallet among the worker's children, so the link is made in
    // both directions by hand.
    carried->SetParent(w);
    w->GetChildList()->AddTail(carried);
    CStringList old;
    old.AddTail("old");
    carried->SetStoreInfoList(old);
    EXPECT_FALSE(run("SET_INFO_INTO_PALLET", {{"StorePalletInfo", "@info"}}));  // no list there
    // The failed instruction leaves the pallet's own list as it was; it is replaced only once the
    // variable holds a list.
    EXPECT_EQ(Names(carried->GetStoreInfoList()), std::vector<std::string>{"old"});
    auto* info = new CStringListObject;
    info->m_texts.AddTail("L1");
    info->m_texts.AddTail("L2");
    w->GetParameters().SetObject("@info", info);
    EXPECT_TRUE(run("SET_INFO_INTO_PALLET", {{"StorePalletInfo", "@info"}}));
    EXPECT_EQ(Names(carried->GetStoreInfoList()), (std::vector<std::string>{"L1", "L2"}));
    // The pallet was added to the model as well as to the worker's children, so both links are
    // undone before the fixture is taken down.
    w->GetChildList()->RemoveAll();
    carried->SetParent(nullptr);
}

}  // namespace
