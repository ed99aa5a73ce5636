// The automated-warehouse host's telegrams: the outside host's requests and the replies it sends
// through its communication element.
#include <algorithm>

#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "fw/RelativeName.h"
#include "wms/WareHouseInfo.h"

namespace {

// Characters per record, used to work out how many whole records a telegram can hold.
constexpr int kIncomeRecord = 201;
// Three characters that are not read here, one for the file kind and 30 for the file name.
constexpr int kInquiryRecord = 34;

}  // namespace

// Codes and kinds are eight characters wide and padded with blanks, so the comparisons need the
// trailing blanks. A line status of 0 answers 1 without looking at the request; an unknown kind or
// code answers 0.
int CGLAutoWareHouseSIM::ReceiveTerminalRequest(CString /*header1*/, CString /*header2*/, CString /*header3*/,
                                                CString /*header4*/, CString kind, CString /*status*/,
                                                CString /*subKind*/, CString code, int dataLength, int recordCount,
                                                CString data) {
    if (!m_nLineStatus) return 1;
    if (kind != "REQUEST ") return 0;
    // Only whole records inside the data received count, whatever the telegram claims.
    const int received = std::max(0, std::min(dataLength, data.GetLength()));
    if (code == "INCOME  ") {
        if (!m_pWareHouseInfo) return 0;
        // Income is taken whole or not at all: 450 characters hold two records, so a claim of
        // three is refused.
        if (recordCount < 0 || recordCount > received / kIncomeRecord) {
            Log(FormatString("INCOME: %d records claimed, %d characters received", recordCount, received));
            return 0;
        }
        return m_pWareHouseInfo->AddPalletEntry(recordCount, data.Left(recordCount * kIncomeRecord));
    }
    if (code == "INQUIRY ") {
        const int whole = received / kInquiryRecord;
        // An inquiry is shortened instead: 100 characters hold two records, so with three claimed
        // the first two are still read.
        if (recordCount > whole) {
            Log(FormatString("INQUIRY: %d records claimed, %d characters received", recordCount, received));
            if (whole == 0) return 0;
        }
        const int count = std::min(recordCount, whole);
        for (int i = 0; i < count; ++i) {
            const CString record = data.Mid(kInquiryRecord * i, kInquiryRecord);
            const char fileKind = record[3];
            if (fileKind != '1' && fileKind != '3') continue;
            CString name = record.Mid(4, 30);
            // The name is padded with blanks to 30 characters; they have to go before it is
            // checked and used.
            name.TrimRight(' ');
            // The name comes from the outside host, so it must pass this check before a reader
            // gets it. A refused name skips its own record only.
            if (!fw::IsRelativeNameInside(name)) {
                Log("INQUIRY: file name refused: " + name);
                continue;
            }
            if (fileKind == '1') ReadSijiFileAndHiki(name);
            else ReadLabelFile(name);
        }
        return 1;
    }
    if (code == "APPALLGO") {
        SetAllGo(1);
        return 1;
    }
    return 0;
}

// Only the first linked peer gets the telegram, and its answer is the result. A line status of 0
// gives 1 with nothing sent; no peer gives 0.
int CGLAutoWareHouseSIM::SendSocketData(CString header1, CString header2, CString header3, CString header4,
                                        CString kind, CString status, CString subKind, CString code, int dataLength,
                                        int recordCount, CString data) {
    if (!m_nLineStatus) return 1;
    for (POSITION pos = FindControlLink1("SocketDeviceConnect"); pos;) {
        CGLElement* peer = GetNextControlLinkElement("SocketDeviceConnect", pos);
        if (!peer) continue;
        return peer->SendSocketData(header1, header2, header3, header4, kind, status, subKind, code, dataLength,
                                    recordCount, data);
    }
    return 0;
}

int CGLAutoWareHouseSIM::SendReply(const CString& status, const CString& subKind, const CString& code,
                                   const CString& data) {
    // The data of the last reply is kept, except for inquiry replies, which leave the earlier data
    // in place.
    if (code != "INQUIRY ") m_strLastTelegramData = data;
    return SendSocketData("APP100000", "WMS010000", "        ", "APP100000", "REPLY   ", status, subKind, code,
                          data.GetLength(), 1, data);
}
