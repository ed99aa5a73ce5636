// The chute controller: branch and sort codes of loads from their order's sorter tables, marking
// the last load of a chute group, numbering and unlinking the chute stations, the chute table and
// its look-ups, the record and the sheet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer3.h"
#include "devices/conveyors/decision/GLTDecisionPointConveyer.h"
#include "devices/conveyors/sorters/GLShooter.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ProfileFile.h"
#include "fw/UserFolders.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// A next device that takes every load offered.
class TakingDevice : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    BOOL AcceptLoad(CGLElement* load) override {
        load->SetParent(this);
        return 1;
    }
};

class ShooterTest : public ConveyorTest {
protected:
    void SetUp() override {
        shooter = new CGLShooter;
        shooter->SetDeviceNameEx("SORTER_00001", FALSE);
        shooter->SetDocument(&m_doc);
        m_doc.AddElement(shooter, TRUE);
        next = new TakingDevice;
        next->SetDeviceNameEx("NEXT", FALSE);
        m_doc.AddElement(next, TRUE);
        shooter->SetNextDevice(next);
        for (const char* product : {"P1", "P2"}) {
            auto* record = new CProductMaster;
            record->SetUnitDimensions(1, 0.2f, 0.2f, 0.2f);
            ASSERT_TRUE(m_doc.GetProductMasterDB()->AddProductMaster(product, record));
        }
    }
    static COrderData* Row(const char* barcode, const char* destination, const char* option, const char* product,
                           int quantity) {
        auto* row = new COrderData;
        row->SetBarCode(barcode);
        row->SetDestination(destination);
        row->SetOption(option);
        row->SetProductID(product);
        row->SetQuantity(quantity);
        return row;
    }
    // Order ORD1 (ID A1): B1 and B2 to chute 3 with sort code 0007; B1 holds 2 P1, B2 1 P2.
    void AddOrder() {
        auto* info = new COrderInfo("A1", "picking", "", "01");
        auto* section = new COrderSection;
        auto* sorter = new CObList;
        sorter->AddTail(Row("B1", "3", "0007", "", 0));
        sorter->AddTail(Row("B2", "3", "0007", "", 0));
        auto* products = new CObList;
        products->AddTail(Row("B1", "", "", "P1", 2));
        products->AddTail(Row("B2", "", "", "P2", 1));
        ASSERT_TRUE(section->AddOrderList("SORTER_TABLE", sorter));
        ASSERT_TRUE(section->AddOrderList("PRODUCT_TABLE", products));
        info->m_listPicking.AddTail(section);
        ASSERT_TRUE(m_doc.GetOrderFileDB()->AddOrderInfo("ORD1", info));
    }
    CGLPallet* Pallet(const char* barcode, const char* product, int quantity) {
        auto* pallet = new CGLPallet;
        pallet->SetElementNumberOnly(++m_number);
        m_doc.AddElement(pallet, TRUE);
        pallet->SetDimensions(1.0f, 1.0f, 1.0f);
        pallet->SetBarcode(barcode);
        pallet->SetSequenceId("A1");
        if (product) {
            auto* carton = static_cast<CGLBoxOfCarton*>(m_doc.CreateBoxOfCarton());
            carton->SetDimensions(0.2f, 0.2f, 0.2f);
            carton->SetProductCode(product);
            carton->SetQuantity(quantity);
            EXPECT_TRUE(pallet->AcceptLoad(carton));
        }
        return pallet;
    }
    CGLShooter* shooter = nullptr;
    TakingDevice* next = nullptr;
};

}  // namespace

TEST_F(ShooterTest, LoadsGetTheirChutesBranchAndSortCodeAndTheLastOfAGroupIsMarked) {
    AddOrder();
    EXPECT_EQ(shooter->ReadDataFile("ORD1"), -1);
    CGLPallet* first = Pallet("B1", "P1", 2);
    ASSERT_TRUE(shooter->AcceptLoad(first));
    EXPECT_EQ(first->GetBunkiCode(), "001");
    EXPECT_EQ(first->GetShiwakeCode(), "0007");
    EXPECT_EQ(first->GetPickState(), 0) << "B2 of the group is still outstanding";
    EXPECT_EQ(first->GetParent(), next);
    CGLPallet* second = Pallet("B2", "P2", 1);
    ASSERT_TRUE(shooter->AcceptLoad(second));
    EXPECT_EQ(second->GetBunkiCode(), "001");
    EXPECT_EQ(second->GetShiwakeCode(), "0007");
    EXPECT_EQ(second->GetPickState(), 1);
    CGLPallet* unknown = Pallet("B9", nullptr, 0);
    ASSERT_TRUE(shooter->AcceptLoad(unknown));
    EXPECT_EQ(unknown->GetBunkiCode(), "0");
    EXPECT_EQ(unknown->GetShiwakeCode(), "9999");
    // Without a next device the load is refused.
    shooter->SetNextDevice(nullptr);
    EXPECT_FALSE(shooter->AcceptLoad(Pallet("B1", nullptr, 0)));
}

TEST_F(ShooterTest, AnOrderReadTwiceNeedsTwiceItsQuantities) {
    AddOrder();
    shooter->ReadDataFile("ORD1");
    shooter->ReadDataFile("ORD1");
    CGLPallet* b2 = Pallet("B2", "P2", 1);
    CGLPallet* b1 = Pallet("B1", "P1", 2);
    ASSERT_TRUE(shooter->AcceptLoad(b2));
    ASSERT_TRUE(shooter->AcceptLoad(b1));
    EXPECT_EQ(b1->GetPickState(), 0) << "2 of the 4 P1 now required";
    CGLPallet* more = Pallet("B1", "P1", 2);
    ASSERT_TRUE(shooter->AcceptLoad(more));
    EXPECT_EQ(more->GetPickState(), 0) << "B2 is still short of its second P2";
    EXPECT_EQ(shooter->ReadDataFile("NO_SUCH_ORDER"), -1);
}

TEST_F(ShooterTest, BranchCodesCoverChutesOneToTwentyNine) {
    EXPECT_EQ(CGLShooter::MakeBranchCode("1"), "1");
    EXPECT_EQ(CGLShooter::MakeBranchCode("29"), CString('0', 28) + "1");
    for (const char* other : {"30", "0", "-1", "9999", "x"}) EXPECT_EQ(CGLShooter::MakeBranchCode(other), "0") << other;
}

TEST_F(ShooterTest, ChuteStationsAreNumberedInLinkOrderAndUnlinkedOnBothSides) {
    auto* dp = new CGLDecisionPointConveyer;
    auto* conveyor = AddConveyor("PLAIN");
    auto* three = new CGLDecisionPointConveyer3;
    auto* t = new CGLTDecisionPointConveyer;
    std::vector<CGLElement*> linked{dp, conveyor, three, t};
    for (CGLElement* e : linked) {
        if (e != conveyor) m_doc.AddElement(e, TRUE);
        shooter->AddControlLink1("ControlConnect1", e);
        e->AddControlLink1("ControlConnect1", shooter);
    }
    // The document's commands 33764 and 33765 act on the selected controller.
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    m_doc.SelectElement(shooter);
    ASSERT_TRUE(commands.Update(33764).m_bEnabled);
    commands.Execute(33764);
    EXPECT_EQ(dp->GetStationNumber(), 0);
    EXPECT_EQ(three->GetStationNumber(), 2);
    EXPECT_EQ(three->GetStationNumber2(), 3);
    EXPECT_EQ(t->GetStationNumber(), 4);
    for (auto* point : {dp, static_cast<CGLDecisionPointConveyer*>(three), static_cast<CGLDecisionPointConveyer*>(t)})
        EXPECT_EQ(point->GetBranchCondition(), 3);
    commands.Execute(33765);
    EXPECT_TRUE(shooter->GetControlLinks1().IsEmpty());
    for (CGLElement* e : linked) EXPECT_TRUE(e->GetControlLinks1().IsEmpty()) << e->GetName();
}

TEST_F(ShooterTest, TheChuteTableIsKeptInTheRecordAndAnsweredByItsLookUps) {
    ASSERT_EQ(shooter->GetChuteTable().GetCount(), CGLShooter::kChuteCount);
    CHomeNoInfo* chute = shooter->FindChute("05");
    ASSERT_NE(chute, nullptr);
    chute->m_listHomeNo.GetHead()->m_strCode = "A001";
    EXPECT_EQ(shooter->GetChuteNo("A001"), "99") << "no batch runs";
    shooter->SetBatchActive(1);
    shooter->SetBatchNo("A07");
    EXPECT_EQ(shooter->GetChuteNo("A001"), "05");
    EXPECT_EQ(shooter->GetActiveChuteNo("A001"), "") << "the chute is inactive";
    chute->m_bActive = 1;
    EXPECT_EQ(shooter->GetActiveChuteNo("A001"), "05");
    EXPECT_EQ(shooter->GetChuteNo("B001"), "99");
    EXPECT_EQ(shooter->GetReserveChuteNo(""), "00");
    EXPECT_EQ(shooter->GetReserveChuteNo("A001"), "00");

    shooter->SetNextDevice(nullptr);  // the record alone, without the objects it names
    CArchive out;
    out.m_pDocument = &m_doc;
    shooter->Serialize(out);
    const std::vector<uint8_t> bytes = out.GetBuffer();
    CArchive in(bytes);
    in.m_pDocument = &m_doc;
    in.SetObjectSchema(1);
    CGLShooter copy;
    copy.Serialize(in);
    // The stored entries replace the table built at creation.
    EXPECT_EQ(copy.GetChuteTable().GetCount(), CGLShooter::kChuteCount);
    EXPECT_EQ(copy.GetChuteNo("A001"), "05");
    EXPECT_EQ(copy.GetBatchNo(), "A07");
    EXPECT_EQ(copy.GetBatchFile(), "SHOOTER.BAT");
    EXPECT_EQ(copy.GetHostAddress(), "127.0.0.1");
    CArchive again;
    again.m_pDocument = &m_doc;
    copy.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), bytes);

    // A reset builds the table again and keeps the batch.
    copy.Reset();
    EXPECT_EQ(copy.GetChuteNo("A001"), "99");
    EXPECT_EQ(copy.IsBatchActive(), 1);
}

TEST_F(ShooterTest, AVersionFourRecordGetsTheNewSizeAndColour) {
    CGLShooter old;
    old.SetDimensions(1.0f, 1.0f, 1.0f);
    old.SetColor1(1.0f, 1.0f, 0.0f);
    CArchive record;
    old.CGLElement::Serialize(record);
    record << int32_t(4) << int32_t(0) << COleDateTime() << CString() << CString("12") << CString() << int32_t(0)
           << int32_t(0);
    for (int lists = 0; lists < 3; ++lists) record.WriteCount(0);
    CArchive in(record.GetBuffer());
    CGLShooter read;
    read.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_FLOAT_EQ(read.GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(read.GetWidth(), 0.3f);
    EXPECT_FLOAT_EQ(read.GetHeight(), 0.2f);
    EXPECT_FLOAT_EQ(read.GetColor1Red(), 0.6f);
    EXPECT_FLOAT_EQ(read.GetColor1Blue(), 0.1f);
    EXPECT_EQ(read.GetBatchNo(), "12");
    EXPECT_EQ(read.GetChuteTable().GetCount(), CGLShooter::kChuteCount) << "no stored entries: the built table stays";
}

TEST_F(ShooterTest, TheAddDeviceRowPlacesAControllerWithItsTableAndDefaults) {
    RecordingHost host;
    m_doc.SetHost(&host);
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33157).m_bEnabled);
    const int before = m_doc.GetModelList().GetCount();
    commands.Execute(33157);
    m_doc.OnPlacementClick();
    ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1);
    auto* placed = DynamicDownCast<CGLShooter>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName().Left(7), "SORTER_");
    EXPECT_EQ(placed->GetChuteTable().GetCount(), CGLShooter::kChuteCount);
    EXPECT_FLOAT_EQ(placed->GetLength(), 0.3f);
    EXPECT_EQ(placed->HasDefaultParameters(), 1);
    // Placed by the mode: the caption flag is set, and kept by the record.
    EXPECT_EQ(placed->GetCaptionFlag(), 1);
    EXPECT_EQ(shooter->GetCaptionFlag(), 0);
    placed->SetNextDevice(nullptr);
    CArchive out;
    out.m_pDocument = &m_doc;
    placed->Serialize(out);
    CArchive in(out.GetBuffer());
    in.m_pDocument = &m_doc;
    in.SetObjectSchema(1);
    CGLShooter read;
    read.Serialize(in);
    EXPECT_EQ(read.GetCaptionFlag(), 1);
    m_doc.SetHost(nullptr);
}

TEST_F(ShooterTest, TheSheetIsTheSortersAndTheParametersAreItsOwn) {
    ASSERT_EQ(shooter->EditProperties(), 1);
    CGeneralDialog* sheet = shooter->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Sorter");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Sorter");
    shooter->DestroyProperties();
    CPtrList list;
    shooter->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    DeleteParameterList(&list);
    for (const char* name : {"BarCode", "DestinationElementName", "GetSiwakeCode"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const char* name : {"Color2", "Color3"}) EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;

    // The parameter file's groups: the common ones but speed, barcode, colours 2 and 3 and form.
    shooter->BuildGroupedParameterList(&list);
    std::vector<std::string> groups;
    for (void* p : list) groups.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    DeleteParameterList(&list);
    EXPECT_NE(std::find(groups.begin(), groups.end(), "Dimention"), groups.end());
    EXPECT_NE(std::find(groups.begin(), groups.end(), "Color1"), groups.end());
    for (const char* gone : {"Speed", "BarCode", "Color2", "Color3", "Form"})
        EXPECT_EQ(std::find(groups.begin(), groups.end(), gone), groups.end()) << gone;
}

// ---- Host telegrams ---------------------------------------------------------------------------------

namespace {

// The socket device double: keeps every telegram handed to it.
class RecordingSocket : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    int SendSocketData(CString sender, CString receiver, CString employee, CString area, CString kind, CString status,
                       CString subKind, CString code, int dataLength, int recordCount, CString data) override {
        sent.push_back({sender, receiver, employee, area, kind, status, subKind, code, dataLength, recordCount, data});
        return 1;
    }
    std::vector<HostTelegram> sent;
};

class ShooterTelegramTest : public ShooterTest {
protected:
    void SetUp() override {
        ShooterTest::SetUp();
        socket = new RecordingSocket;
        socket->SetDeviceNameEx("SOCKET", FALSE);
        m_doc.AddElement(socket, TRUE);
        shooter->AddControlLink1("SocketDeviceConnect", socket);
    }
    static HostTelegram Telegram(const char* command, const std::string& data) {
        HostTelegram t;
        t.senderId = "WMS010000";
        t.receiverId = "WCS100000";
        t.employee = "EMP1    ";
        t.area = "CSB111100";
        t.command = command;
        t.data = data.c_str();
        t.dataLength = int(data.size());
        t.recordNo = 1;
        return t;
    }
    // A DCASSORT telegram naming a file of the data folder with these lines.
    HostTelegram Assignment(const char* batch, const char* file, const std::string& lines) {
        std::ofstream(std::string(fw::GetUserDataFolder().c_str()) + file, std::ios::binary) << lines;
        std::string data = std::string(batch) + file;
        data.resize(33, ' ');
        return Telegram("DCASSORT", data);
    }
    // The telegram as a socket device hands it over, through the element's slots.
    int Request(const HostTelegram& t) {
        CGLElement* element = shooter;
        return element->ReceiveTerminalRequest(t.senderId, t.receiverId, t.employee, t.area, t.kind, t.replyFlag,
                                               t.replyDetail, t.command, t.dataLength, t.recordNo, t.data);
    }
    int Data(const HostTelegram& t) {
        CGLElement* element = shooter;
        return element->ReceiveTerminalReply(t.senderId, t.receiverId, t.employee, t.area, t.command, t.dataLength,
                                             t.data);
    }
    RecordingSocket* socket = nullptr;
};

}  // namespace

TEST_F(ShooterTelegramTest, AnAssignmentFillsTheChutesSlotsAndIsAnswered) {
    const std::string line = "xxx05A001yyyyyyyyyyyy\n";
    ASSERT_EQ(Request(Assignment("007", "assign.txt", line + "xxx21B001yyyyyyyyyyyy\nxxx05C001yyyyyyyyyyy\n\n")), 1);
    CHomeNoInfo* chute = shooter->FindChute("05");
    EXPECT_EQ(chute->m_listHomeNo.GetHead()->m_strCode, "A001");
    EXPECT_EQ(chute->FindSlot("C001"), nullptr) << "a line of 20 characters is skipped";
    EXPECT_EQ(chute->m_bActive, 0);
    EXPECT_EQ(shooter->FindChute("21")->FindSlot("B001"), nullptr);
    EXPECT_EQ(shooter->GetBatchNo(), "007");
    ASSERT_EQ(socket->sent.size(), 1u);
    const HostTelegram& reply = socket->sent[0];
    EXPECT_EQ(reply.senderId, "WCS100000");
    EXPECT_EQ(reply.receiverId, "WMS010000");
    EXPECT_EQ(reply.employee, "EMP1    ");
    EXPECT_EQ(reply.kind, "REPLY   ");
    EXPECT_EQ(reply.replyFlag, "A");
    EXPECT_EQ(reply.replyDetail, "  ");
    EXPECT_EQ(reply.command, "DCASSORT");
    EXPECT_EQ(reply.dataLength, 3);
    EXPECT_EQ(reply.recordNo, 1);
    EXPECT_EQ(reply.data, "007");

    // Sixteen codes for one chute: the fifteen slots take the first fifteen.
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += FormatString("xxx07%04dyyyyyyyyyyyy\n", i + 1).str();
    ASSERT_EQ(shooter->ReceiveHostRequest(Assignment("008", "many.txt", sixteen)), 1);
    EXPECT_NE(shooter->FindChute("07")->FindSlot("0015"), nullptr);
    EXPECT_EQ(shooter->FindChute("07")->FindSlot("0016"), nullptr);
    EXPECT_EQ(shooter->FindChute("05")->FindSlot("A001"), nullptr) << "a new assignment starts from a fresh table";

    // Data of 32 characters, a name leaving the folder or a missing file: tables reset, no reply.
    HostTelegram shortData = Assignment("009", "assign.txt", line);
    shortData.data = shortData.data.Left(32);
    shortData.dataLength = 32;
    HostTelegram outside = Assignment("009", "assign.txt", line);
    outside.data = CString("009") + "../assign.txt                 ";
    HostTelegram missing = Assignment("009", "assign.txt", line);
    missing.data = CString("009") + "none.txt                      ";
    for (const HostTelegram& t : {shortData, outside, missing}) {
        EXPECT_EQ(shooter->ReceiveHostRequest(t), 0) << t.data.str();
        EXPECT_EQ(shooter->FindChute("07")->FindSlot("0000"), shooter->FindChute("07")->m_listHomeNo.GetHead());
    }
    EXPECT_EQ(socket->sent.size(), 2u);
}

TEST_F(ShooterTelegramTest, BatchTelegramsStartCloseAndEndTheBatch) {
    ASSERT_EQ(shooter->ReceiveHostRequest(Assignment("007", "assign.txt", "xxx05A001yyyyyyyyyyyy\n")), 1);
    EXPECT_EQ(shooter->ReceiveHostRequest(Telegram("DCALLGO ", "0070")), 0);
    EXPECT_EQ(shooter->ReceiveHostRequest(Telegram("DCALLGO ", "008")), 0);
    EXPECT_EQ(shooter->ReceiveHostRequest(Telegram("DCALLGO ", "007")), 1);
    EXPECT_EQ(shooter->IsBatchActive(), 1);
    EXPECT_EQ(shooter->GetActiveChuteNo("A001"), "05");

    // Chute tables: records for chutes 03 then 01; the second is not found after 03.
    std::string records = "03" + std::string(60, 'K') + "01" + std::string(60, 'L');
    EXPECT_EQ(Data(Telegram("SYTWARI1", records)), 1);
    EXPECT_NE(shooter->FindChute("03")->FindSlot("KKKK"), nullptr);
    EXPECT_EQ(shooter->FindChute("01")->FindSlot("LLLL"), nullptr);
    // A last record cut short still fills its chute; the slots past the data get empty codes.
    EXPECT_EQ(Data(Telegram("SYTWARI1", "03" + std::string(60, 'P') + "05MMMM")), 1);
    EXPECT_NE(shooter->FindChute("03")->FindSlot("PPPP"), nullptr);
    auto& slots05 = shooter->FindChute("05")->m_listHomeNo;
    ASSERT_EQ(slots05.GetCount(), 15);
    EXPECT_EQ(slots05.GetHead()->m_strCode, "MMMM");
    EXPECT_EQ(slots05.GetTail()->m_strCode, "");

    std::string start = "xx1205";
    for (int i = 0; i < 19; ++i) start += "00";
    EXPECT_EQ(shooter->ReceiveHostData(Telegram("BATKAISI", start)), 1);
    EXPECT_EQ(shooter->GetBatchNo(), "12");
    EXPECT_EQ(shooter->FindChute("05")->m_bActive, 1);
    EXPECT_EQ(shooter->ReceiveHostData(Telegram("SYTKANRY", "xx1305")), 0);
    EXPECT_EQ(shooter->ReceiveHostData(Telegram("SYTKANRY", "xx1205")), 1);
    EXPECT_EQ(shooter->FindChute("05")->m_bActive, 0);
    EXPECT_EQ(shooter->ReceiveHostData(Telegram("BATOWARI", "xx1")), 0) << "short data";
    EXPECT_EQ(shooter->ReceiveHostData(Telegram("BATOWARI", "xx12")), 1);
    EXPECT_EQ(shooter->IsBatchActive(), 0);
    EXPECT_EQ(shooter->ReceiveHostData(Telegram("UNKNOWN ", "xx12")), 0);
    // A telegram for another receiver is still handled.
    HostTelegram other = Telegram("BATOWARI", "xx12");
    other.receiverId = "WCS200000";
    EXPECT_EQ(shooter->ReceiveHostData(other), 1);
    // A DataLength beyond the data received counts only what came.
    HostTelegram longer = Telegram("BATOWARI", "xx1");
    longer.dataLength = 40;
    EXPECT_EQ(shooter->ReceiveHostData(longer), 0);
}

TEST_F(ShooterTelegramTest, ABatchEndWritesTheReportAndItsScriptAndAnswersTheHost) {
    const CString data = fw::GetUserDataFolder();
    ASSERT_EQ(shooter->ReceiveHostRequest(Assignment("A07", "assign.txt", "xxx05A001yyyyyyyyyyyy\n")), 1);
    EXPECT_EQ(shooter->ReceiveHostRequest(Telegram("DCALLEND", "A07")), 0) << "no batch runs";
    ASSERT_EQ(shooter->ReceiveHostRequest(Telegram("DCALLGO ", "A07")), 1);
    EXPECT_EQ(shooter->ReceiveHostRequest(Telegram("DCALLEND", "A08")), 0);
    EXPECT_EQ(socket->sent.size(), 1u);
    ASSERT_EQ(shooter->ReceiveHostRequest(Telegram("DCALLEND", "A07")), 1);
    EXPECT_EQ(shooter->IsBatchActive(), 0);
    EXPECT_TRUE(fw::FileExists(fw::JoinPath(data, "DCALLENDCSB111100000")));
    const CString script = fw::JoinPath(data, "FTPShooter.ini");
    std::ifstream in(script.c_str(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "open 127.0.0.1\nuser tupex\ntupex\nprompt\nput DCALLENDCSB111100000\nclose\nbye\n");
    struct stat st {};
    ASSERT_EQ(::stat(script.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(socket->sent.size(), 2u);
    const HostTelegram& reply = socket->sent[1];
    EXPECT_EQ(reply.senderId, "WCS100000");
    EXPECT_EQ(reply.receiverId, "WMS010000");
    EXPECT_EQ(reply.area, "CSB111100");
    EXPECT_EQ(reply.replyFlag, " ");
    EXPECT_EQ(reply.command, "DCALLEND");
    EXPECT_EQ(reply.data, "A07DCALLENDCSB111100000" + CString(' ', 10));
    EXPECT_EQ(reply.dataLength, 33);
}

TEST_F(ShooterTelegramTest, TheBatchFileRunsOnlyWhenTheUsersSettingsAllowIt) {
    const CString data = fw::GetUserDataFolder();
    const CString marker = fw::JoinPath(data, "started.txt");
    const CString batch = fw::JoinPath(data, "SHOOTER.BAT");
    std::ofstream(batch.c_str(), std::ios::binary) << "#!/bin/sh\ntouch '" << marker.c_str() << "'\n";
    ASSERT_EQ(::chmod(batch.c_str(), 0700), 0);
    const CString settings = fw::JoinPath(fw::GetUserConfigFolder(), "Vemo.ini");
    for (int allowed : {0, 1}) {
        ASSERT_TRUE(fw::WriteProfileString(settings.c_str(), "Shooter Controller", "RunBatchFile", allowed ? "1" : "0"));
        ASSERT_EQ(shooter->ReceiveHostRequest(Assignment("007", "assign.txt", "xxx05A001yyyyyyyyyyyy\n")), 1);
        ASSERT_EQ(shooter->ReceiveHostRequest(Telegram("DCALLGO ", "007")), 1);
        ASSERT_EQ(shooter->ReceiveHostRequest(Telegram("DCALLEND", "007")), 1);
        for (int wait = 0; allowed && wait < 100 && !fw::FileExists(marker); ++wait) ::usleep(20000);
        EXPECT_EQ(fw::FileExists(marker), allowed == 1) << allowed;
    }
    ::unlink(settings.c_str());
}
