// The chute controller's host telegrams: the chute assignment, batch start and end, chute
// assignment tables and closing, and the replies through the linked socket device.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/GLElementCommands.h"
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "devices/conveyors/sorters/GLShooter.h"
#include "fw/Path.h"
#include "fw/ProfileFile.h"
#include "fw/UserFolders.h"
#include "fw/RelativeName.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

extern char** environ;

namespace {
constexpr UINT kMsgNoAssignmentFile = 505;
constexpr UINT kMsgNoScript = 519;
const StringTableEntry kTelegramStrings[] = {{kMsgNoAssignmentFile, nullptr, "找不到滑梯型传送带站点的分配数据文件。"},
                                             {kMsgNoScript, nullptr, "无法生成FTP报告用的ini文件。"}};
// The user's settings for the upload (never stored in the model): section and keys of the
// settings file in the user's configuration folder.
const char* const kSettingsSection = "Shooter Controller";
const char* const kDefaultFtpLogin = "tupex";

bool WriteOwnerOnlyFile(const CString& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    return ::close(fd) == 0 && ok;
}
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
        if (!link->m_pElement) return 0;
        return link->m_pElement->SendSocketData(telegram.senderId, telegram.receiverId, telegram.employee, telegram.area,
                                                telegram.kind, telegram.replyFlag, telegram.replyDetail,
                                                telegram.command, telegram.dataLength, telegram.recordNo, telegram.data);
    }
    return 0;
}

// ---- Request entry ------------------------------------------------------------------------------

int CGLShooter::ReceiveTerminalRequest(CString sender, CString receiver, CString employee, CString area, CString kind,
                                       CString status, CString subKind, CString code, int dataLength,
                                       int recordCount, CString data) {
    return ReceiveHostRequest({sender, receiver, employee, area, kind, status, subKind, code, dataLength, recordCount,
                               data});
}

int CGLShooter::ReceiveTerminalReply(CString sender, CString receiver, CString employee, CString area, CString code,
                                     int dataLength, CString data) {
    HostTelegram telegram;
    telegram.senderId = sender, telegram.receiverId = receiver, telegram.employee = employee, telegram.area = area;
    telegram.command = code, telegram.dataLength = dataLength, telegram.data = data;
    return ReceiveHostData(telegram);
}

// The controller's own id on the host line (the sender of its batch-end reply). A telegram
// addressed to another receiver is still handled, and logged.
void CGLShooter::CheckReceiver(const HostTelegram& telegram) {
    CString receiver = telegram.receiverId;
    receiver.TrimRight();
    if (!receiver.IsEmpty() && receiver != "WCS100000")
        LogHostEvent(GetName() + " " + telegram.command + " addressed to " + receiver + ".");
}

int CGLShooter::ReceiveHostRequest(const HostTelegram& telegram) {
    m_strEmployee = telegram.employee;
    m_strArea = telegram.area;
    CheckReceiver(telegram);
    const CString data = ReceivedData(telegram);
    if (telegram.command == "DCASSORT") return LoadChuteAssignment(telegram);
    if (telegram.command == "DCALLGO ") {
        if (data.GetLength() != 3 || data != m_strBatchNo) return 0;
        m_bBatchActive = 1;
        if (m_pDocument) m_tBatchStart = m_pDocument->GetSimulationTime();
        for (CHomeNoInfo* chute : m_listChutes) chute->m_bActive = 1;
        return 1;
    }
    if (telegram.command == "DCALLEND") {
        if (data.GetLength() != 3 || data != m_strBatchNo || !m_bBatchActive) return 0;
        m_bBatchActive = 0;
        UploadBatchReport();
        return 1;
    }
    return 0;
}

CString CGLShooter::ModelFolder() { return ::ModelFolder(m_pDocument); }

void CGLShooter::UploadBatchReport() {
    const CString reportName = "DCALLENDCSB111100" + FormatString("%03d", std::atoi(m_strBatchNo.c_str()));
    const CString folder = ModelFolder();
    // The report: one line per report row (no device fills them yet).
    if (!WriteOwnerOnlyFile(fw::JoinPath(folder, reportName), std::string())) {
        UiMessageBox(kMsgNoScript);
        return;
    }
    const CString settings = fw::JoinPath(fw::GetUserConfigFolder(), "Vemo.ini");
    const CString user = fw::ReadProfileString(settings.c_str(), kSettingsSection, "FtpUser", kDefaultFtpLogin);
    const CString password = fw::ReadProfileString(settings.c_str(), kSettingsSection, "FtpPassword", kDefaultFtpLogin);
    const std::string script = ("open " + m_strHostAddress + "\nuser " + user + "\n" + password + "\nprompt\nput " +
                                reportName + "\nclose\nbye\n")
                                   .str();
    if (!WriteOwnerOnlyFile(fw::JoinPath(fw::GetUserDataFolder(), "FTPShooter.ini"), script)) {
        UiMessageBox(kMsgNoScript);
        return;
    }
    // The model's batch file runs only when the user allows it, only from the model's folder and
    // without a shell.
    const CString batchFile = fw::JoinPath(folder, m_strBatchFile);
    if (fw::ReadProfileInt(settings.c_str(), kSettingsSection, "RunBatchFile", 0) && fw::IsRelativeNameInside(m_strBatchFile)) {
        const std::string path = batchFile.str();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0)
            LogHostEvent(GetName() + " batch file " + batchFile + " started.");
        else LogHostEvent(GetName() + " batch file " + batchFile + " could not be started.");
    } else {
        LogHostEvent(GetName() + " batch file " + batchFile + " not started: the settings do not allow it.");
    }
    HostTelegram reply;
    reply.senderId = "WCS100000";
    reply.receiverId = "WMS010000";
    reply.employee = m_strEmployee;
    reply.area = "CSB111100";
    reply.kind = "REPLY   ";
    reply.replyFlag = CString(" ");
    reply.replyDetail = "  ";
    reply.command = "DCALLEND";
    reply.data = FormatString("%-3s%-30s", m_strBatchNo.Left(3).c_str(), reportName.Left(30).c_str());
    reply.dataLength = reply.data.GetLength();
    reply.recordNo = 1;
    SendHostTelegram(reply);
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
    const CString folder = ModelFolder();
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
    reply.replyFlag = CString("A");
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
    CheckReceiver(telegram);
    const CString data = ReceivedData(telegram);
    const CString& command = telegram.command;
    if (command == "SYTWARI1") {
        // Every record whose chute number was received; a record cut short gives the slots past
        // the end of the data an empty code.
        int records = 0;
        while (records < kMaxChuteRecords && records * kChuteRecordLength + 2 <= data.GetLength()) ++records;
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
