// The chute controller's host telegrams: the chute assignment, batch start and end, chute
// assignment tables and closing, and the replies through the linked socket device.
#include <cstdlib>
#include <vector>

#include "core/GLElementCommands.h"
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLShooter.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {
constexpr UINT kMsgNoAssignmentFile = 505;
const StringTableEntry kTelegramStrings[] = {{kMsgNoAssignmentFile, nullptr, "找不到滑梯型传送带站点的分配数据文件。"}};
const StringTableRegistrar kRegisterTelegramStrings(kTelegramStrings,
                                                    sizeof(kTelegramStrings) / sizeof(kTelegramStrings[0]));

constexpr int kAssignmentLineLength = 21;
constexpr int kChuteRecordLength = 62;
constexpr int kMaxChuteRecords = 20;
constexpr int kLevelError = 1;
constexpr int kKindSystemMessage = 12;
}  // namespace

void CGLShooter::LogHostEvent(const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(kLevelError, kKindSystemMessage, this, text);
}

CString CGLShooter::ReceivedData(const HostTelegram& telegram) {
    const int length = telegram.dataLength < 0 ? 0 : telegram.dataLength;
    return telegram.data.Left(length < telegram.data.GetLength() ? length : telegram.data.GetLength());
}

CHomeNoInfo* CGLShooter::FindChuteFrom(POSITION& pos, const CString& homeNo) {
    while (pos) {
        CHomeNoInfo* chute = m_listChutes.GetNext(pos);
        if (chute->m_strHomeNo == homeNo) return chute;
    }
    return nullptr;
}

int CGLShooter::SendHostTelegram(const HostTelegram& telegram) {
    for (CObject* o : m_lstControlLinks1) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "SocketDeviceConnect") continue;
        if (auto* socket = dynamic_cast<HostTelegramSink*>(link->m_pElement)) return socket->SendHostTelegram(telegram);
        return 0;
    }
    return 0;
}

// ---- Request entry ------------------------------------------------------------------------------

int CGLShooter::ReceiveHostRequest(const HostTelegram& telegram) {
    m_strEmployee = telegram.employee;
    m_strArea = telegram.area;
    const CString data = ReceivedData(telegram);
    if (telegram.command == "DCASSORT") return LoadChuteAssignment(telegram);
    if (telegram.command == "DCALLGO ") {
        if (data.GetLength() != 3 || data != m_strBatchNo) return 0;
        m_bBatchActive = 1;
        if (m_pDocument) m_tBatchStart = m_pDocument->GetSimulationTime();
        for (CHomeNoInfo* chute : m_listChutes) chute->m_bActive = 1;
        return 1;
    }
    if (telegram.command == "DCALLEND")
        LogHostEvent(GetName() + " DCALLEND " + data + " not handled: the batch report upload is not built.");
    return 0;
}

int CGLShooter::LoadChuteAssignment(const HostTelegram& telegram) {
    Reset();
    const CString data = ReceivedData(telegram);
    if (data.GetLength() != 33) {
        LogHostEvent(GetName() + FormatString(" DCASSORT with %d data characters ignored.", data.GetLength()));
        return 0;
    }
    m_strBatchNo = data.Left(3);
    CString name = data.Mid(3, 30);
    name.Trim();
    // Names stay inside the model's folder: no absolute path, drive or "..".
    std::vector<CString> lines;
    bool readError = false;
    const CString folder = m_pDocument && !m_pDocument->GetPathName().IsEmpty()
                               ? fw::GetPathFolder(m_pDocument->GetPathName())
                               : fw::GetUserDataFolder();
    if (!fw::IsRelativeNameInside(name) || !ReadTextLines(fw::ResolvePath(fw::JoinPath(folder, name)), lines, readError)) {
        UiMessageBox(kMsgNoAssignmentFile);
        Reset();
        return 0;
    }
    for (const CString& line : lines) {
        if (line.GetLength() != kAssignmentLineLength) continue;
        const CString number = line.Mid(3, 2);
        const int n = std::atoi(number.c_str());
        if (n < 1 || n > 20) continue;
        CHomeNoInfo* chute = FindChute(number);
        if (!chute) continue;
        chute->m_bActive = 0;
        if (CHomeNo* slot = chute->FindSlot(CHomeNo::kFreeCode)) {
            slot->m_strCode = line.Mid(5, 4);
            slot->m_nFlag = 0;
        }
    }
    HostTelegram reply;
    reply.senderId = telegram.receiverId;
    reply.receiverId = telegram.senderId;
    reply.employee = telegram.employee;
    reply.area = telegram.area;
    reply.kind = "REPLY   ";
    reply.replyFlag = "A";
    reply.replyDetail = "  ";
    reply.command = "DCASSORT";
    reply.data = FormatString("%-3s", m_strBatchNo.c_str());
    reply.dataLength = reply.data.GetLength();
    reply.recordNo = 1;
    SendHostTelegram(reply);
    return 1;
}

// ---- Second entry -------------------------------------------------------------------------------

int CGLShooter::ReceiveHostData(const HostTelegram& telegram) {
    m_strEmployee = telegram.employee;
    m_strArea = telegram.area;
    const CString data = ReceivedData(telegram);
    const CString& command = telegram.command;
    if (command == "SYTWARI1") {
        // Whole records inside the received data only.
        int records = data.GetLength() / kChuteRecordLength;
        if (records > kMaxChuteRecords) records = kMaxChuteRecords;
        POSITION pos = m_listChutes.GetHeadPosition();
        for (int r = 0; r < records; ++r) {
            const CString record = data.Mid(r * kChuteRecordLength, kChuteRecordLength);
            CHomeNoInfo* chute = FindChuteFrom(pos, record.Left(2));
            if (!chute) break;
            int i = 0;
            for (CHomeNo* slot : chute->m_listHomeNo) slot->m_strCode = record.Mid(2 + 4 * i++, 4);
        }
        return 1;
    }
    if (command != "BATKAISI" && command != "SYTKANRY" && command != "BATOWARI") return 0;
    const int needed = command == "SYTKANRY" ? 6 : 4;
    if (data.GetLength() < needed) {
        LogHostEvent(GetName() + " " + command + FormatString(" with %d data characters ignored.", data.GetLength()));
        return 0;
    }
    const CString batch = data.Mid(2, 2);
    if (command == "BATKAISI") {
        m_strBatchNo = batch;
        m_bBatchActive = 1;
        if (m_pDocument) m_tBatchStart = m_pDocument->GetSimulationTime();
        POSITION pos = m_listChutes.GetHeadPosition();
        for (int i = 0; i < 20 && 4 + 2 * i + 2 <= data.GetLength(); ++i) {
            const CString number = data.Mid(4 + 2 * i, 2);
            if (number == "00") continue;
            CHomeNoInfo* chute = FindChuteFrom(pos, number);
            if (!chute) break;
            chute->m_bActive = 1;
        }
        return 1;
    }
    if (batch != m_strBatchNo) return 0;
    if (command == "SYTKANRY") {
        if (CHomeNoInfo* chute = FindChute(data.Mid(4, 2))) chute->m_bActive = 0;
        return 1;
    }
    m_bBatchActive = 0;
    return 1;
}
