// The automated-warehouse host with its stock database: host requests, stock allocation into
// retrieval entries, labels and shortages, the reports of retrieved, depalletized and stored
// pallets, storage locations for received pallets, and the host being Off Line.
#include <gtest/gtest.h>

#include <filesystem>

#include "AutoWareHouseSIMFixture.h"
#include "common/StockDatabaseFixture.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/buffers/GroupInfoEntry.h"
#include "devices/buffers/ShkoConv.h"
#include "devices/buffers/ShkoStation.h"
#include "devices/conveyors/decision/GLEntryDecisionPoint.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "fw/CodePage.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "wms/LabelDataTemp.h"
#include "wms/LabelInfo.h"
#include "wms/ProductLabel.h"
#include "wms/ShkaDataTemp.h"
#include "wms/ShkoDataInfo.h"
#include "wms/ShkoDataListEntry.h"
#include "wms/StockDatabase.h"
#include "wms/WareHouseInfo.h"
#include "wms/ZaikoMentePage.h"

namespace {

// The communication element's side: every telegram the host sends, its eleven values as text.
class TelegramRecorder : public CGLElement {
public:
    // The tests pick values by position: 0 to 3 are the four header names, 4 the kind, 5 the
    // status, 6 the sub kind, 7 the code, 8 the length, 9 the count and 10 the data.
    std::vector<std::vector<std::string>> sent;
    int SendSocketData(CString h1, CString h2, CString h3, CString h4, CString kind, CString status, CString subKind,
                       CString code, int length, int count, CString data) override {
        sent.push_back({h1.str(), h2.str(), h3.str(), h4.str(), kind.str(), status.str(), subKind.str(), code.str(),
                        std::to_string(length), std::to_string(count), data.str()});
        return 1;
    }
};

// A gate that keeps the storage locations it is told.
class RecordingGate : public CGLEntryDecisionPoint {
public:
    std::vector<std::string> told;
    void SetEntryDecision(CString barcode, int bank, int bay, int level, CString destination) override {
        // One line per answer, for example "PAL777 2 3 10 '01'" for bank 2, bay 3, level 10. The
        // quotes make an empty destination visible.
        told.push_back(FormatString("%s %d %d %d '%s'", barcode.c_str(), bank, bay, level, destination.c_str()).str());
    }
};

std::string Padded(std::string text, size_t width) {
    // Also cuts a text longer than the width, so the result has exactly the width asked for.
    text.resize(width, ' ');
    return text;
}

// An instruction line: field 1, product, packing count, quantity, station.
std::string InstructionLine(const std::string& field1, const std::string& product, const std::string& pack,
                            const std::string& quantity, const std::string& station) {
    // Field 1 has to be three characters long, otherwise the replace changes the line's length and
    // shifts the columns after it.
    std::string line(242, ' ');
    line.replace(0, 3, field1);
    line.replace(18, product.size(), product);
    // Right-aligned in a field of nine: "10" starts at 149 + 9 - 2 = 156 and ends at 157. The
    // quantity is placed the same way from column 182. A number longer than nine digits would run
    // into the field before it.
    line.replace(149 + 9 - pack.size(), pack.size(), pack);
    line.replace(182 + 9 - quantity.size(), quantity.size(), quantity);
    line.replace(193, station.size(), station);
    return line;
}

std::string LabelLine(const std::string& product, const std::string& quantity) {
    std::string line(312, ' ');
    line.replace(0, 3, "LBL");
    line.replace(3, product.size(), product);
    // The quantity ends at column 151, directly before the "L007" that the tests look for in the
    // label's details.
    line.replace(143 + 9 - quantity.size(), quantity.size(), quantity);
    line.replace(152, 4, "L007");
    return line;
}

std::string InquiryRecord(char kind, const std::string& file) {
    // Makes 34 characters: three zeros, the kind and the file name. The tests use kind '1' for a
    // file of instructions and '3' for a file of label records.
    std::string record = "000";
    record += kind;
    record += file.substr(0, 30);
    record.resize(4 + 30, ' ');  // the file name's field is 30 characters wide
    return record;
}

class HostReportsTest : public AutoWareHouseTest {
protected:
    void SetUp() override {
        // The database file has to be there before the host is switched to it. The fixture then
        // opens a second connection to the same file, so the tests check what the host really
        // wrote and not what it holds in memory.
        WriteFile("autowarehouse.mdb", "");
        sim->SetUseDataBase(1);
        sim->SwitchStockDatabase(1);
        ASSERT_NE(sim->GetStockDatabase(), nullptr);
        fixture = std::make_unique<FixtureConnection>(scratch.file("autowarehouse.mdb"));
        socket = Add(new TelegramRecorder, "SOCKET_DEVICE_00001");
        sim->AddControlLink1("SocketDeviceConnect", socket);
    }
    void AddStock(const std::string& location, const std::string& pallet, const std::string& product,
                  const std::string& loaded, const std::string& arrival = "20240101", const std::string& status = "1") {
        // OR IGNORE lets two stock rows share a location, as the two products of PAL012 do in the
        // stock page test. The location then keeps the status of the first call. The values are
        // joined into the statement as they are, so they must not contain quotes.
        fixture->Exec("INSERT OR IGNORE INTO tanakanri VALUES('" + location + "','" + status + "')");
        fixture->Exec("INSERT INTO zaikokanri VALUES('" + location + "','" + pallet + "',' ','" + product +
                      "','  ','             ','  ','  ','    ','" + loaded + "','         ',' ','" + arrival + "','00000','0')");
    }
    int Request(const char* code, const std::string& data, int count = 1, const char* kind = "REQUEST ") {
        // The length sent is that of the data, but the count is free, so a test can claim more
        // records than it sends.
        return sim->ReceiveTerminalRequest("WMS010000", "APP100000", "        ", "WMS010000", kind, "A", "  ", code,
                                        int(data.size()), count, CString(data.c_str()));
    }
    int Inquiry(const std::string& instructions) {
        // Each call overwrites the instruction file, so an inquiry reads just the lines given to
        // it.
        WriteFile("Shkosiji.txt", instructions);
        return Request("INQUIRY ", InquiryRecord('1', "Shkosiji.txt"));
    }
    // A depalletizing entry of pallet PAL012 at 00110101, not done, whose one label picked the
    // count of the product, reported finished.
    void ReportPicked(const char* product, const char* picked) {
        auto* entry = new CShkoDataListEntry;
        entry->m_strLocation = "00110101";
        entry->m_strPalletID = "PAL012";
        entry->m_strKind = "DEP001001";
        auto* label = new CProductLabel;
        label->m_strText1 = product;
        label->m_strText4 = picked;
        entry->m_labels.AddTail(label);
        // The entry has to be in the sent list before the report, because the host passes by an
        // entry it doesn't hold. The last argument of the report, 0, says the pallet is not done,
        // so its stock row is reduced by the picks and not removed.
        Sent().AddTail(entry);
        sim->ReportStationFinished(1, "STATION01", "PAL012", entry, 0);
    }
    // The host's own lists, not copies: what a test adds here is what the host finds when a report
    // comes in.
    CObList& Pending() { return sim->GetRetrievalLists().m_pending; }
    CObList& Sent() { return sim->GetRetrievalLists().m_sent; }
    static CShkoDataListEntry* At(CObList& list, int i) {
        // The index has to exist, as GetAt can't take the null position FindIndex returns past the
        // end. That is why the tests assert the count first.
        return static_cast<CShkoDataListEntry*>(list.GetAt(list.FindIndex(i)));
    }

    std::unique_ptr<FixtureConnection> fixture;
    TelegramRecorder* socket = nullptr;
};

TEST_F(HostReportsTest, AnInquiryAllocatesTheOldestExactPalletOfGroupZeroAndAnswersWithoutShortage) {
    // Four candidates for 30 pieces. PAL012 holds only 12, PAL030 arrived a day after PAL031, and
    // PAL130 is the oldest but its location starts with 1, outside group 0. That leaves PAL031.
    AddStock("00110101", "PAL012", "PRODUCT000002", "00012");
    AddStock("00110102", "PAL030", "PRODUCT000002", "00030", "20240102");
    AddStock("00110103", "PAL031", "PRODUCT000002", "00030", "20240101");
    AddStock("10110101", "PAL130", "PRODUCT000002", "00030", "20231231");
    ASSERT_EQ(Inquiry(InstructionLine("002", "PRODUCT000002", "10", "000000030", "APP002001") + "\n"), 1);
    ASSERT_EQ(Pending().GetCount(), 1);
    CShkoDataListEntry* entry = At(Pending(), 0);
    EXPECT_EQ(entry->m_strLocation, "00110103");
    EXPECT_EQ(entry->m_strPalletID, "PAL031");
    EXPECT_EQ(entry->m_bLastRow, 1);
    EXPECT_EQ(entry->m_strLoadedQty, "000000030");
    EXPECT_EQ(entry->m_strPlannedQty, "000000030");
    EXPECT_EQ(CountLogged("SetHikiTable:APP002001, Location=00110103, PalletID=PAL031"), 1);
    EXPECT_EQ(fixture->Column("SELECT PALLEID FROM zaikokanri WHERE HIKIATEINFO = '1'"),
              std::vector<std::string>{"PAL031"});
    EXPECT_FALSE(std::filesystem::exists(scratch.file("APP100000KEPPIN002.dat")));
    ASSERT_EQ(socket->sent.size(), 1u);
    // The names come back with sender and receiver exchanged. The data is field 1 followed by 30
    // blanks where a shortage file would be named, 33 characters in all.
    EXPECT_EQ(socket->sent[0], (std::vector<std::string>{"APP100000", "WMS010000", "        ", "APP100000", "REPLY   ",
                                                         "A", "  ", "INQUIRY ", "33", "1", "002" + std::string(30, ' ')}));
    // The instruction is dropped from the list once it has been allocated and answered.
    EXPECT_TRUE(sim->GetInstructionList().m_list.IsEmpty());
}

TEST_F(HostReportsTest, AShortAllocationWritesTheShortageFileAndNamesIt) {
    // The stock is 20 + 5 = 25 against 30 ordered, so both pallets are allocated and the file
    // reports 25. The second instruction finds nothing and is reported with 0.
    AddStock("00110101", "PAL020", "PRODUCT000002", "00020");
    AddStock("00110102", "PAL005", "PRODUCT000002", "00005");
    ASSERT_EQ(Inquiry(InstructionLine("007", "PRODUCT000002", "10", "30", "APP002001") + "\n" +
                      InstructionLine("007", "NOSTOCK", "10", "5", "APP002001") + "\n"),
              1);
    ASSERT_EQ(Pending().GetCount(), 2);
    // Reads both flags in one number: 10 means the first entry has 0 and the second has 1, so just
    // the final entry of the instruction is marked as its last row.
    EXPECT_EQ(At(Pending(), 0)->m_bLastRow + At(Pending(), 1)->m_bLastRow * 10, 10);
    std::ifstream file(scratch.file("APP100000KEPPIN007.dat"));
    ASSERT_TRUE(file.good());
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("PRODUCT000002"), std::string::npos);
    EXPECT_NE(text.find("000000025XX"), std::string::npos);
    EXPECT_NE(text.find("000000000XX"), std::string::npos);
    // The rows for the two short instructions follow each other without a line break.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0][10], "007APP100000KEPPIN007.dat" + std::string(12, ' '));
}

TEST_F(HostReportsTest, InstructionColumnsCountBytesOfTheSystemCodePage) {
    // The code page is state of the whole process, so it is put back after the inquiry for the
    // tests that follow.
    const fw::CodePage saved = fw::GetSystemCodePage();
    fw::SetSystemCodePage(fw::CodePage::Gb18030);
    AddStock("00110101", "PAL030", "PRODUCT000002", "00030");
    // Field 5 holds a character of two bytes in the file: the columns after it stay in place.
    std::string line = InstructionLine("002", "PRODUCT000002", "10", "30", "APP002001");
    // Takes the place of two blanks. Once ToSystem has converted the line the character is two
    // bytes again, so the line in the file keeps its 242 bytes.
    line.replace(49, 2, "中");
    ASSERT_EQ(Inquiry(fw::ToSystem(line) + "\n"), 1);
    fw::SetSystemCodePage(saved);
    ASSERT_EQ(Pending().GetCount(), 1);
    // Field 5 runs from column 49 to 148, 100 bytes: two for the character and 98 blanks. Counted
    // in characters instead, the packing count at 149 and the quantity after it would be read one
    // column off.
    EXPECT_EQ(At(Pending(), 0)->m_strField5, ("中" + std::string(98, ' ')).c_str());
    EXPECT_EQ(At(Pending(), 0)->m_strStdPackCount, "000000010");
    EXPECT_EQ(At(Pending(), 0)->m_strPlannedQty, "000000030");
}

TEST_F(HostReportsTest, AnInstructionCodeThatCouldNameAnotherFolderWritesNoShortageFile) {
    // With this folder present, the code "a/b" would name a file b.dat inside it that could really
    // be created. Without the folder the write would fail by itself and the check would prove
    // nothing.
    std::filesystem::create_directories(scratch.path() / "APP100000KEPPINa");
    for (const std::string code : {"../", "a/b", "a\\b", "c:x", "a.."}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(Inquiry(InstructionLine(code, "NOSTOCK", "10", "5", "APP002001") + "\n"), 1);
        EXPECT_EQ(CountLogged("SetHikiTable: the instruction code " + code + " can not name a shortage file"), 1);
    }
    // Walks the subfolders too, so a file that ended up inside the prepared folder would be found.
    for (const auto& item : std::filesystem::recursive_directory_iterator(scratch.path()))
        EXPECT_EQ(item.path().filename().string().find(".dat"), std::string::npos) << item.path();
}

TEST_F(HostReportsTest, OtherStationsMakeNoEntryAndAnswerWithTheirFieldOne) {
    // There is enough stock for the order, so the missing entry comes from the station's name,
    // which starts with neither APP nor DEP, and not from a shortage.
    AddStock("00110101", "PAL030", "PRODUCT000002", "00030");
    ASSERT_EQ(Inquiry(InstructionLine("004", "PRODUCT000002", "10", "30", "XYZ002001") + "\n"), 1);
    EXPECT_TRUE(Pending().IsEmpty());
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0][10], "004" + std::string(30, ' '));
    EXPECT_TRUE(sim->GetInstructionList().m_list.IsEmpty());
}

TEST_F(HostReportsTest, DepalletizingRowsAreLabelledInPacksAgainstTheLabelRecords) {
    AddStock("00110101", "PAL012", "PRODUCT000002", "00012");
    WriteFile("Shkolabl.txt", LabelLine("PRODUCT000002", "5") + "\n" + LabelLine("PRODUCT000002", "10") + "\n");
    // The label records have to be loaded before the instructions, since the labels are made while
    // the stock is allocated.
    ASSERT_EQ(Request("INQUIRY ", InquiryRecord('3', "Shkolabl.txt")), 1);
    ASSERT_EQ(sim->GetLabelList().m_list.GetCount(), 2);
    ASSERT_EQ(Inquiry(InstructionLine("005", "PRODUCT000002", "4", "12", "DEP001001") + "\n"), 1);
    ASSERT_EQ(Pending().GetCount(), 1);
    CShkoDataListEntry* entry = At(Pending(), 0);
    std::vector<std::string> counts;
    for (CObject* o : entry->m_labels) counts.push_back(static_cast<CProductLabel*>(o)->m_strText2.str());
    // The 12 pieces are first cut by the label records and then by the packing count of 4. The
    // first record takes 5, labelled as 4 + 1. The second could take 10 but gets the 7 that are
    // left, labelled as 4 + 3.
    EXPECT_EQ(counts, (std::vector<std::string>{"000000004", "000000001", "000000004", "000000003"}));
    auto* first = static_cast<CProductLabel*>(entry->m_labels.GetHead());
    EXPECT_EQ(first->m_strText3, "00110101");
    // The label keeps a detail from the record it was cut from; "L007" is the text at column 152
    // of the label line.
    auto* info = static_cast<CLabelInfo*>(first->m_details.GetHead());
    EXPECT_EQ(info->m_strText3, "L007");
    EXPECT_EQ(fixture->Column("SELECT HIKIATESU FROM zaikokanri"), std::vector<std::string>{"00012"});
}

TEST_F(HostReportsTest, APackingCountOfZeroLabelsTheWholeCountOnce) {
    AddStock("00110101", "PAL012", "PRODUCT000002", "00012");
    // The record's 20 pieces cover the whole order of 12, so the label records don't split it.
    // With no packing count to cut by, one label of 12 is left.
    WriteFile("Shkolabl.txt", LabelLine("PRODUCT000002", "20") + "\n");
    ASSERT_EQ(Request("INQUIRY ", InquiryRecord('3', "Shkolabl.txt")), 1);
    ASSERT_EQ(Inquiry(InstructionLine("005", "PRODUCT000002", "0", "12", "DEP001001") + "\n"), 1);
    ASSERT_EQ(Pending().GetCount(), 1);
    ASSERT_EQ(At(Pending(), 0)->m_labels.GetCount(), 1);
    EXPECT_EQ(static_cast<CProductLabel*>(At(Pending(), 0)->m_labels.GetHead())->m_strText2, "000000012");
}

class ShippingTest : public HostReportsTest {
protected:
    void SetUp() override {
        // The base part comes first: it opens the database and links the socket that the stock and
        // the inquiry below need.
        HostReportsTest::SetUp();
        // 12 + 18 = 30, so the order uses up both pallets and makes two entries of one
        // instruction.
        AddStock("00110101", "P00001", "PRODUCT000002", "00012");
        AddStock("00110102", "P00002", "PRODUCT000002", "00018");
        ASSERT_EQ(Inquiry(InstructionLine("002", "PRODUCT000002", "10", "30", "APP002001") + "\n"), 1);
        ASSERT_EQ(Pending().GetCount(), 2);
        crane001 = AddCrane("CRANE001");
        sim->AddGroupInfoCraneList("0CRANE001011");
        // The first digit is the group, followed by the station and its conveyor. The conveyor of
        // that name is linked to the crane below, and the arrival reports use it too.
        sim->AddGroupInfoStationList("0APP002001CONV0000121");
        crane001->AddControlLink1("ControlConnect4", Add(new CGLConveyer, "CONV00001"));
        // Drops the answer to the inquiry, so the counts in the tests start from zero.
        socket->sent.clear();
    }
    WorkRecordingCrane* crane001 = nullptr;
};

TEST_F(ShippingTest, ArrivalsReportEachPalletThenTheInstructionThenTheCompletion) {
    ASSERT_EQ(Request("APPALLGO", ""), 1);
    // The request alone isn't what the test relies on: after this step both works are with the
    // crane and both entries are in the sent list. The recording crane only keeps the works, so
    // the tests report the arrivals themselves.
    sim->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(crane001->works.size(), 2u);
    ASSERT_EQ(Sent().GetCount(), 2);

    EXPECT_EQ(sim->ReportShippingToSTConveyer(0, "CONV00001", "P00001"), 0);
    // The first arrival sends one telegram, M2 for the pallet, with 232 characters of data.
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0][5] + socket->sent[0][6] + socket->sent[0][7], "EM2APPALLGO");
    EXPECT_EQ(socket->sent[0][10].size(), 232u);
    EXPECT_EQ(socket->sent[0][8], "232");

    EXPECT_EQ(sim->ReportShippingToSTConveyer(0, "CONV00001", "P00002"), 0);
    // The last pallet sends two more telegrams: its own M2 and then M1 for the whole instruction.
    ASSERT_EQ(socket->sent.size(), 3u);
    EXPECT_EQ(socket->sent[2][6], "M1");
    const std::string& summary = socket->sent[2][10];
    // The data ends in two nine-digit totals, each 12 + 18 = 30. They are cleared once sent, as
    // the next check shows, so a following instruction starts from 0.
    EXPECT_EQ(summary.substr(summary.size() - 18), "000000030000000030");
    EXPECT_EQ(sim->GetTotal1() + sim->GetTotal2(), 0);
    EXPECT_EQ(sim->GetAllGo(), 1);

    // With no entry left, one more arrival on the station's conveyor, even of an unknown pallet,
    // sends the completion. It carries no data, returns 1 and takes the all-go flag back to 0.
    EXPECT_EQ(sim->ReportShippingToSTConveyer(0, "CONV00001", "P00009"), 1);
    ASSERT_EQ(socket->sent.size(), 4u);
    EXPECT_EQ(socket->sent[3][5] + socket->sent[3][6] + socket->sent[3][7], "A  APPALLGO");
    EXPECT_EQ(socket->sent[3][10], "");
    EXPECT_EQ(sim->GetAllGo(), 0);

    host.messages.clear();
    // A conveyor that belongs to no station leaves a log line and nothing else.
    EXPECT_EQ(sim->ReportShippingToSTConveyer(0, "ELSEWHERE", "P00009"), 0);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(CountLogged("ReportShippingToSTConveyer, ELSEWHERE,P00009 was arrived"), 1);
}

TEST_F(ShippingTest, OffLineTheReportsChangeTheListsAndTotalsButSendNothing) {
    ASSERT_EQ(Request("APPALLGO", ""), 1);
    // The pallets have to be sent out while the line is still on, so that an arrival can be
    // reported after it goes off.
    sim->UpdateStep(0.1f, FALSE, nullptr);
    sim->SetLineStatus(0);
    // Requests off line are still answered with 1 but change nothing: the receiving record that
    // follows is not kept.
    EXPECT_EQ(Request("APPALLGO", ""), 1);
    EXPECT_EQ(Request("INCOME  ", std::string(201, 'X')), 1);
    EXPECT_EQ(sim->GetWareHouseInfo().GetCount(), 0);
    EXPECT_EQ(sim->ReportShippingToSTConveyer(0, "CONV00001", "P00001"), 0);
    EXPECT_EQ(Sent().GetCount(), 1);
    // The first pallet's 12 pieces are counted, and its telegram of 232 characters is made up and
    // kept as the last one, though the socket never gets it.
    EXPECT_EQ(sim->GetTotal1(), 12);
    EXPECT_EQ(sim->GetLastTelegramData().GetLength(), 232);
    EXPECT_TRUE(socket->sent.empty());
}

// A retrieval run end to end: the host's work goes to a real crane, which takes the pallet out of
// its cell and sets it on the output conveyor of the station; the conveyor's arrival report closes
// the entry and answers the host.
TEST_F(HostReportsTest, ARetrievalThroughARealCraneReportsThePalletAndClosesItsEntry) {
    AddStock("00110101", "P00001", "PRODUCT000002", "00030");
    // A plain crane is needed here, because the fixture's recording crane keeps the works without
    // carrying them out.
    auto* real = Add(new CGLCrane, "CRANE001");
    real->SetBayCount(16);
    real->SetLevelCount(10);
    real->UpdateRackLayout();
    sim->AddControlLink1("ControlConnect5", real);
    real->AddControlLink2("ControlConnect5", sim);
    auto* conveyor = Add(new CGLConveyer, "CONV00001");
    conveyor->SetLength(4.0f);  // room for the crane's 2 m pallet
    real->AddControlLink1("ControlConnect4", conveyor);
    conveyor->AddControlLink2("ControlConnect4", real);
    conveyor->AddControlLink1("ControlConnect4", sim);  // the host hears of arrivals on this link
    sim->AddGroupInfoCraneList("0CRANE001011");
    sim->AddGroupInfoStationList("0APP002001CONV0000121");
    // The station's exit number 3 is the second column of the crane's first output row.
    ASSERT_EQ(real->AttachOutputSectionAt(conveyor, 2, 0), 1);

    // The interval is set before the run starts. A step of 1/16 second has an exact binary value,
    // so the steps add up without rounding.
    doc.OnFixedInterval();
    doc.SetFixedStep(1.0 / 16);
    doc.SetRunLength(0);
    doc.OnStartStop();
    ASSERT_EQ(Inquiry(InstructionLine("002", "PRODUCT000002", "10", "30", "APP002001") + "\n"), 1);
    ASSERT_EQ(Pending().GetCount(), 1);
    socket->sent.clear();
    ASSERT_EQ(Request("APPALLGO", ""), 1);
    // Ends as soon as both lists are empty. The limit is 16 * 600 = 9600 steps, 600 simulated
    // seconds, so a retrieval that gets stuck fails the checks below and doesn't hang the test.
    for (int n = 0; n < 16 * 600 && (!Pending().IsEmpty() || !Sent().IsEmpty()); ++n) doc.Tick(0.0);
    doc.OnStartStop();

    ASSERT_EQ(conveyor->GetChildList()->GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(conveyor->GetChildList()->GetHead())->GetBarcode(), "P00001");
    EXPECT_TRUE(Pending().IsEmpty());
    EXPECT_TRUE(Sent().IsEmpty());
    std::vector<std::string> replies;
    for (const auto& telegram : socket->sent) replies.push_back(telegram[5] + telegram[6] + telegram[7]);
    // One M2 for the pallet and one M1 for the instruction, the same pair the recorded arrivals
    // give for a last pallet.
    EXPECT_EQ(replies, (std::vector<std::string>{"EM2APPALLGO", "EM1APPALLGO"}));
    EXPECT_EQ(CountLogged("ReportShippingToSTConveyer, CONV00001,P00001 was arrived"), 1);
}

TEST_F(HostReportsTest, ADepalletizingEntryReportedDoneFreesItsLocationAndStartsTheNextBatch) {
    AddStock("00110101", "PAL012", "PRODUCT000002", "00012");
    sim->AddGroupInfoStationList("1DEP001001STATION0111");
    // Marked busy first, so the 0 checked at the end has to come from the report.
    sim->SetShkoStationFlag(1, "DEP001001", 1);
    auto* op = Add(new CGLBatchOperator, "BATCH_OPERATOR_00001");
    auto* batch = new CGLBatchOperatorInfo("next.csv", "DEP001001", "1", "", "");
    batch->m_nStatus = CGLBatchOperatorInfo::kRunning;
    op->AddBatch(batch);
    sim->SetLineStatus(0);
    CGLBatchOperatorInfo trigger("", "", "SK", "", "");
    // Reading the trigger makes the operator the host's rule device, which the assertion below
    // confirms. The running batch for DEP001001 belongs to that operator, and the finished report
    // later closes it.
    sim->ReadTriggerFile(&trigger, op);
    sim->SetLineStatus(1);
    ASSERT_EQ(sim->GetRuleDevice(), op);
    auto* entry = new CShkoDataListEntry;
    entry->m_strLocation = "00110101";
    entry->m_strPalletID = "PAL012";
    entry->m_strKind = "DEP001001";
    entry->m_strField1 = "005";
    entry->m_strLoadedQty = "000000012";
    entry->m_strPlannedQty = "000000012";
    // As the last row of its instruction, the entry brings the M1 and the completion as well as
    // its own M2.
    entry->m_bLastRow = 1;
    Sent().AddTail(entry);
    sim->SetAllGo(1);
    // The final 1 says the pallet is done: its stock row is deleted and its location goes to
    // status 0, without any look at picked counts.
    sim->ReportStationFinished(1, "STATION01", "PAL012", entry, 1);
    EXPECT_TRUE(Sent().IsEmpty());
    EXPECT_EQ(fixture->Column("SELECT status FROM tanakanri WHERE location = '00110101'"),
              std::vector<std::string>{"0"});
    EXPECT_TRUE(fixture->Column("SELECT PALLEID FROM zaikokanri").empty());
    CShkoStation* station = sim->FindGroup(1)->FindStation("DEP001001");
    EXPECT_EQ(station->m_bBusy, 0);
    EXPECT_EQ(station->FindConveyor("STATION01")->m_nFreeCount, 2);
    EXPECT_EQ(batch->m_nStatus, CGLBatchOperatorInfo::kFinished);
    ASSERT_EQ(socket->sent.size(), 3u);  // M2, M1 and the completion with field 1
    EXPECT_EQ(socket->sent[2][10], "005");
    EXPECT_EQ(sim->GetAllGo(), 0);
    // An entry the host no longer holds is passed by.
    sim->ReportStationFinished(1, "STATION01", "PAL012", entry, 1);
    EXPECT_EQ(socket->sent.size(), 3u);
}

TEST_F(HostReportsTest, ADepalletizingEntryNotDoneSubtractsEachLabelsPickedCount) {
    AddStock("00110101", "PAL012", "PRODUCT000002", "00012");
    // Puts the row in the state of a fully allocated pallet, so the subtraction can be seen in
    // both columns.
    fixture->Exec("UPDATE zaikokanri SET HIKIATESU = '00012', HIKIATEINFO = '2'");
    auto* entry = new CShkoDataListEntry;
    entry->m_strLocation = "00110101";
    entry->m_strPalletID = "PAL012";
    entry->m_strKind = "DEP001001";
    // Two labels of one product add up: 3 + 2 = 5 off 12 leaves 7, both in the loaded and in the
    // allocated count.
    for (const char* picked : {"3", "2"}) {
        auto* label = new CProductLabel;
        label->m_strText1 = "PRODUCT000002";
        label->m_strText4 = picked;
        entry->m_labels.AddTail(label);
    }
    Sent().AddTail(entry);
    sim->ReportStationFinished(1, "STATION01", "PAL012", entry, 0);
    EXPECT_TRUE(Sent().IsEmpty());
    EXPECT_EQ(fixture->Query("SELECT SEKISAISU, HIKIATESU FROM zaikokanri"),
              (Rows{{"00007", "00007"}}));
}

// Failures the host cannot answer with are written as error event lines: a shortage file that
// cannot be written (the reply still names it) and picks that no stock row takes.
TEST_F(HostReportsTest, FailuresBehindTheRepliesAreWrittenAsErrorLines) {
    // Static because the document is given its address and is closed only in the fixture's
    // destructor, after the locals of this test are gone.
    static CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    doc.GetLogFiles().Open("", "host", FALSE);
    std::vector<std::string> lines;
    CEventLog* log = doc.GetLogFiles().GetEventLog();
    ASSERT_NE(log, nullptr);
    log->SetLineListener([&lines](const CString& line) { lines.push_back(line.str()); });
    // Counts the lines that start with the error prefix and contain the text, so the same words
    // logged at another level don't count.
    auto errors = [&lines](const std::string& text) {
        const std::string head = CEventLog::GetLevelPrefix(EVENT_LEVEL_ERROR).str();
        int n = 0;
        for (const std::string& line : lines) n += line.rfind(head, 0) == 0 && line.find(text) != std::string::npos;
        return n;
    };

    // A folder with the file's name makes opening it for writing fail, whatever rights the test
    // runs with.
    std::filesystem::create_directories(scratch.path() / "APP100000KEPPIN008.dat");
    ASSERT_EQ(Inquiry(InstructionLine("008", "NOSTOCK", "10", "5", "APP002001") + "\n"), 1);
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0][10], "008APP100000KEPPIN008.dat" + std::string(12, ' '));
    EXPECT_EQ(errors("the shortage file APP100000KEPPIN008.dat can not be written"), 1);

    AddStock("00110101", "PAL012", "PRODUCT000002", "00012");
    // The stock row is for another product, so the 3 pieces find nothing to come off. One error
    // line is written and the row stays as it was.
    ReportPicked("OTHER", "3");
    EXPECT_EQ(errors("ConsumeAllocation: "), 1);
    EXPECT_EQ(fixture->Query("SELECT SEKISAISU, HIKIATESU FROM zaikokanri"), (Rows{{"00012", "00000"}}));
    // The listener refers to a local vector, and the log outlives this test body, so it is taken
    // off before the vector goes.
    log->SetLineListener(nullptr);
}

// The pallet rows keep a short code without its padding; the picks reach them all the same.
TEST_F(HostReportsTest, PicksOfAShortProductCodeAreTakenFromItsRow) {
    // A received pallet's record: the count, then pallet (8), two fields (30), code (15), two
    // fields (116), quantity (8) and the rest (24).
    const std::string received = "0001" + Padded("PAL012", 8) + std::string(30, 'x') + Padded("00002", 15) +
                                 std::string(116, 'y') + "00000002" + std::string(24, 'z');
    // The record part is 201 characters, 8 + 30 + 15 + 116 + 8 + 24, after the four of the count.
    // The code goes in with 15 characters and is stored as "00002".
    ASSERT_TRUE(sim->GetStockDatabase()->StorePalletProducts("00110101", received.c_str()));
    ASSERT_EQ(fixture->Query("SELECT SHOCD, SEKISAISU FROM zaikokanri"), (Rows{{"00002", "00002"}}));
    ReportPicked("00002", "3");
    // Nothing stops the counts at zero: 2 - 3 is stored as "-0001" and 0 - 3 as "-0003", five
    // characters with the sign.
    EXPECT_EQ(fixture->Query("SELECT SEKISAISU, HIKIATESU FROM zaikokanri"), (Rows{{"-0001", "-0003"}}));
}

// A depalletizing station takes 3 of the pallet's 10 pieces and sends the pallet back: it writes
// what was picked into the labels, spread over the product's labels up to each one's quantity, and
// the host leaves 7 in the stock record.
TEST_F(HostReportsTest, APalletTheStationSendsBackHalfPickedKeepsWhatWasNotTaken) {
    AddStock("00110101", "PB1", "PRODUCT000002", "00010");
    // All ten pieces are allocated, as for a pallet already brought out, so both columns have to
    // drop by the picked count.
    fixture->Exec("UPDATE zaikokanri SET HIKIATESU = '00010', HIKIATEINFO = '2'");
    auto* station = Add(new CGLDePalletizingStation, "DE_PALLETIZING_STATION_00002");
    // The station reaches the host over this link when it sends the pallet back.
    station->AddControlLink1("ControlConnect4", sim);
    auto* output = Add(new CGLOutputSection(1.0f, 0.0f, 0.0f, "OUTPUT_00003", 3, &doc, station), "OUTPUT_00003");
    output->SetProcessTime(0.0f);
    ASSERT_EQ(station->AddOutputSection(output), 1);
    auto* cases = Add(new CGLConveyer(3.0f, 0.0f, 0.0f, "CONVEYER_00004", 4, &doc), "CONVEYER_00004");
    cases->SetLength(20.0f);
    output->SetNextDevice(cases);

    auto* bara = new CGLPalletOfBara(0, 0, 0, "PALLET_OF_BARA_00009", 9, &doc, nullptr);
    doc.AddElement(bara, TRUE);
    bara->SetBarcode("PB1");
    // Ten cartons of one piece each match the 00010 of the stock row.
    for (int i = 0; i < 10; ++i) {  // ten pieces, one a case
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode("PRODUCT000002");
        carton->SetQuantity(1);
        carton->SetInnerPieces(1);
        carton->SetInnersPerOuter(1);
        carton->SetOuterPieces(1);
        bara->AcceptLoad(carton);
    }
    // The pallet keeps what is not picked as its loads: it goes back not done.
    auto* kept = Add(new CGLBoxOfCarton, "KEPT");
    kept->SetParent(bara);
    bara->GetChildList()->AddTail(kept);
    auto* pattern = new CPickingPattern;
    // The key is the pallet's barcode; SelectPattern is later called with that pallet.
    pattern->m_strKey = "PB1";
    auto* line = new CPatternLine;
    line->m_strProductCode = "PRODUCT000002";
    line->m_strQuantity = "3";
    for (const char* code : {"C1", "C2", "C3"}) {
        auto* c = new CPatternCaseEntry;
        c->m_strBarcode = code;
        c->m_strQuantity = "1";
        line->m_Cases.AddTail(c);
    }
    pattern->m_Lines.AddTail(line);
    station->AddPickingPattern(pattern);

    // The host's entry: two labels of the product (2 and 8 pieces) and one of another product.
    auto* entry = new CShkoDataListEntry;
    entry->m_strLocation = "00110101";
    entry->m_strPalletID = "PB1";
    entry->m_strKind = "DEP001001";
    std::vector<CProductLabel*> labels;
    // The other product's label stands between the two, to show that the picks pass over it. Of
    // the 3 pieces the first label can take 2 and the last gets the remaining 1.
    for (auto [product, quantity] : {std::pair{"PRODUCT000002", "000000002"}, std::pair{"PRODUCT000009", "000000005"},
                                     std::pair{"PRODUCT000002", "000000008"}}) {
        auto* label = new CProductLabel;
        label->m_strText1 = product;
        label->m_strText2 = quantity;
        entry->m_labels.AddTail(label);
        labels.push_back(label);
    }
    // The same entry goes to the host's sent list and to the station, so that the host knows it
    // when the station reports it back.
    Sent().AddTail(entry);
    station->AddRetrievalEntry(entry);

    ASSERT_EQ(station->SelectPattern(bara), 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(station->TakeNextPatternCase(bara), 1) << i;
        output->UpdateStep(0.5f, FALSE, nullptr);
        // Forty steps of 0.1 second are 4 seconds on the conveyor, to clear its start before the
        // next case is taken.
        for (int k = 0; k < 40; ++k) cases->UpdateStep(0.1f, FALSE, nullptr);  // the case moves on
    }
    EXPECT_EQ(line->m_strRunningTotal, "00003");
    ASSERT_FALSE(bara->GetChildList()->IsEmpty());
    ASSERT_EQ(station->ReturnPatternPallet(bara), 1);
    // Undoes the link made by hand above before the document closes, since this load was also
    // added to the document in its own right.
    bara->GetChildList()->RemoveAll();
    kept->SetParent(nullptr);
    EXPECT_TRUE(Sent().IsEmpty());
    EXPECT_EQ(fixture->Query("SELECT SEKISAISU, HIKIATESU FROM zaikokanri"), (Rows{{"00007", "00007"}}));
}

// The picked counts go to the labels of each product in order, none above a label's quantity.
TEST(DePalletizingPickedCounts, ThePiecesTakenAreSpreadOverTheProductsLabels) {
    CPickingPattern pattern;
    // The padded code still counts as P1 although a character follows the blanks, so P1 has 4 + 3
    // = 7 pieces over two lines, and P2 has 1.
    for (auto [product, total] : {std::pair{"P1           X", "00004"}, std::pair{"P2", "00001"}, std::pair{"P1", "00003"}}) {
        auto* line = new CPatternLine;
        line->m_strProductCode = product;
        line->m_strRunningTotal = total;
        pattern.m_Lines.AddTail(line);
    }
    CShkoDataListEntry entry;
    for (auto [product, quantity] : {std::pair{"P1", "000000005"}, std::pair{"P2", "000000003"},
                                     std::pair{"P1", "000000001"}, std::pair{"P1", "000000009"},
                                     std::pair{"P3", "000000002"}}) {
        auto* label = new CProductLabel;
        label->m_strText1 = product;
        label->m_strText2 = quantity;
        entry.m_labels.AddTail(label);
    }
    CGLDePalletizingStation::WritePickedCounts(&pattern, entry);
    std::vector<std::string> written;
    for (CObject* o : entry.m_labels) written.push_back(static_cast<CProductLabel*>(o)->m_strText4.str());
    // P1's 7 pieces fill its first label with 5, the next with 1, and the last gets the 1 left of
    // its possible 9. P2 writes 1 of 3. P3 has no line in the pattern and is written as zero, not
    // left empty.
    EXPECT_EQ(written, (std::vector<std::string>{"00005", "00001", "00001", "00001", "00000"}));
}

// The stock maintenance page on the host: a pallet's two rows are looked up and stepped through,
// and a signed change accepted on one of them reaches its row when the sheet is confirmed.
TEST_F(HostReportsTest, TheStockPageStepsThroughAPalletsRowsAndChangesOneOnOk) {
    AddStock("00110101", "PAL012", "PRODUCT000002", "00012");
    AddStock("00110101", "PAL012", "PRODUCT000005", "00004");
    AddStock("00110102", "PAL077", "PRODUCT000002", "00009");
    CZaikoMentePage page;
    page.SetHost(sim);
    // A pallet without rows leaves nothing chosen, and the same page can then look up another one.
    page.m_strPalletID = "PAL999";
    page.LookUpPallet();
    EXPECT_EQ(page.m_bPalletChosen, 0);
    EXPECT_TRUE(page.m_records.IsEmpty());

    page.m_strPalletID = "PAL012";
    page.LookUpPallet();
    ASSERT_EQ(page.m_bPalletChosen, 1);
    EXPECT_EQ(page.m_strRecordCount, "2");
    EXPECT_EQ(page.m_strProductCode, "PRODUCT000002");
    EXPECT_EQ(page.m_strLoadedQty, "00012");
    page.StepRecord(1);
    EXPECT_EQ(page.m_strProductCode, "PRODUCT000005");
    EXPECT_EQ(page.m_strLoadedQty, "00004");
    // Back to the first row before the change, as the change applies to the row being shown.
    page.StepRecord(-1);
    EXPECT_EQ(page.m_strProductCode, "PRODUCT000002");

    // 5 off the first row.
    page.ToggleSign();
    EXPECT_EQ(page.m_strSign, "-");
    page.m_strAmount = "5";
    // Accepting only keeps the change in the page; the stock row is written by OnApply.
    page.AcceptChange();
    ASSERT_EQ(page.m_bAmountChosen, 1);
    page.OnApply();
    // 12 - 5 = 7 on the row that was shown. The pallet's other product and the other pallet's row
    // of the same product both stay as they were.
    EXPECT_EQ(fixture->Query("SELECT PALLEID, SHOCD, SEKISAISU FROM zaikokanri ORDER BY PALLEID, SHOCD"),
              (Rows{{"PAL012", "PRODUCT000002", "00007"}, {"PAL012", "PRODUCT000005", "00004"},
                    {"PAL077", "PRODUCT000002", "00009"}}));
}

TEST_F(HostReportsTest, AReceivedPalletGetsAFreeLocationAndIsConfirmedWhenStored) {
    auto* gate = Add(new RecordingGate, "ENTRY_DECISION_POINT_00001");
    // No receiving record has come for this pallet yet, so the gate is told zeros and an empty
    // destination. It still gets an answer.
    sim->AssignStorageLocation("ENTRY_DECISION_POINT_00001", "PAL777", 1, nullptr);
    EXPECT_EQ(gate->told, std::vector<std::string>{"PAL777 0 0 0 ''"});

    // The digits of the location come back in the answer: group 1, destination 01, bank 2, bay 03,
    // level 10. Status 0 marks it free.
    fixture->Exec("INSERT INTO tanakanri VALUES('10120310','0')");
    std::string record(201, ' ');
    record.replace(0, 6, "PAL777");
    record.replace(38, 13, "PRODUCT000009");
    record.replace(169, 8, "00000025");
    ASSERT_EQ(Request("INCOME  ", record), 1);
    sim->AssignStorageLocation("ENTRY_DECISION_POINT_00001", "PAL777", 1, nullptr);
    ASSERT_EQ(gate->told.size(), 2u);
    // The status goes from 0 to 3 when the location is given out and to 1 when the pallet is
    // stored, so a location on its way to being filled is not the same as a filled one.
    EXPECT_EQ(gate->told[1], "PAL777 2 3 10 '01'");
    EXPECT_EQ(fixture->Column("SELECT status FROM tanakanri WHERE location = '10120310'"),
              std::vector<std::string>{"3"});
    EXPECT_EQ(fixture->Column("SELECT SHOCD FROM zaikokanri WHERE LOCATION = '10120310'"),
              std::vector<std::string>{"PRODUCT000009"});

    // Bank 2, bay 3 and level 10 in group 1 at CRANE101 lead back to location 10120310. The
    // confirmation then returns the receiving record unchanged.
    sim->ReportStorageFinished(1, "CRANE101", "PAL777", 2, 3, 10);
    EXPECT_EQ(fixture->Column("SELECT status FROM tanakanri WHERE location = '10120310'"),
              std::vector<std::string>{"1"});
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0][7], "INCOME  ");
    EXPECT_EQ(socket->sent[0][10], record);
}

TEST_F(HostReportsTest, ACraneGetsTheLabelsOfALocationAndAPickedPalletBackEndsItsStationsWork) {
    AddStock("10120310", "PAL555", "PRODUCT000009", "00025", "20240101", "2");
    int confirmed = 0;
    CStringList labels;
    CString palletId;
    sim->GetLocationLabels(1, "CRANE101", 2, 3, 10, &confirmed, &labels, &palletId);
    EXPECT_EQ(confirmed, 1);
    ASSERT_EQ(labels.GetCount(), 1);
    // Each label is the product, a second count, here 00000, and the loaded count, joined by
    // commas.
    EXPECT_EQ(labels.GetHead(), "PRODUCT000009,00000,00025");
    EXPECT_EQ(palletId, "PAL555");
    // Level 9 has no stock row. The results of the call before must not survive, so the flag and
    // the pallet are cleared.
    sim->GetLocationLabels(1, "CRANE101", 2, 3, 9, &confirmed, &labels, &palletId);
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(palletId, "");

    sim->AddGroupInfoStationList("1DEP001001STATION0111");
    sim->SetShkoStationFlag(1, "DEP001001", 1);
    auto* entry = new CShkoDataListEntry;
    entry->m_strLocation = "10120310";
    entry->m_strPalletID = "PAL555";
    entry->m_strKind = "DEP001001";
    Sent().AddTail(entry);
    // The pallet is still in the sent list, so storing it again ends that entry: the location goes
    // from 2 back to 1 and its station is no longer busy.
    sim->ReportStorageFinished(1, "CRANE101", "PAL555", 2, 3, 10);
    EXPECT_TRUE(Sent().IsEmpty());
    EXPECT_EQ(fixture->Column("SELECT status FROM tanakanri WHERE location = '10120310'"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(sim->FindGroup(1)->FindStation("DEP001001")->m_bBusy, 0);
    EXPECT_TRUE(socket->sent.empty());  // no receiving instruction: nothing to confirm
}

TEST_F(HostReportsTest, RequestsAreCheckedAgainstTheDataTheyCarry) {
    EXPECT_EQ(Request("INQUIRY ", InquiryRecord('3', "Shkolabl.txt"), 1, "REPLY   "), 0);
    // A receiving record is 201 characters, so 200 can't hold the one claimed. The request is
    // refused with 0 and nothing is kept from it.
    EXPECT_EQ(Request("INCOME  ", std::string(200, 'X')), 0);  // one record claimed, 200 characters
    EXPECT_EQ(sim->GetWareHouseInfo().GetCount(), 0);
    EXPECT_EQ(CountLogged("INCOME: 1 records claimed, 200 characters received"), 1);

    WriteFile("Shkolabl.txt", LabelLine("PRODUCT000002", "5") + "\n");
    // For an inquiry a wrong count isn't fatal: three records are claimed, the one that is there
    // is read, and the answer is 1.
    EXPECT_EQ(Request("INQUIRY ", InquiryRecord('3', "Shkolabl.txt"), 3), 1);
    EXPECT_EQ(sim->GetLabelList().m_list.GetCount(), 1);
    // A name that leads out of the document's folder is logged and not read. The request is still
    // answered with 1, and the label list keeps its single record.
    EXPECT_EQ(Request("INQUIRY ", InquiryRecord('3', "../Shkolabl.txt")), 1);
    EXPECT_EQ(Request("INQUIRY ", InquiryRecord('3', "/etc/passwd")), 1);
    EXPECT_EQ(sim->GetLabelList().m_list.GetCount(), 1);
    EXPECT_EQ(CountLogged("INQUIRY: file name refused"), 2);
}

TEST_F(HostReportsTest, AProductCodeWithQuotesAllocatesNothingAndLeavesTheTables) {
    AddStock("00110101", "PAL030", "PRODUCT000002", "00030");
    // A copy of all the rows, to show that nothing in them changed, not even an allocation.
    const Rows before = fixture->Query("SELECT * FROM zaikokanri");
    // The code is 29 characters from column 18, so it ends before field 5 at column 49 and arrives
    // whole. Taken as plain text it matches no product.
    ASSERT_EQ(Inquiry(InstructionLine("002", "X'; DELETE FROM zaikokanri;--", "10", "30", "APP002001") + "\n"), 1);
    EXPECT_TRUE(Pending().IsEmpty());
    EXPECT_EQ(fixture->Query("SELECT * FROM zaikokanri"), before);
    EXPECT_EQ(fixture->Column("SELECT count(*) FROM tanakanri"), std::vector<std::string>{"1"});
}

}  // namespace
