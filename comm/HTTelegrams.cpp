#include "comm/HTTelegrams.h"

#include <cstdio>

#include "logic/picking/PickingInfo.h"

namespace ht {

const char* const kCodes[kCodeCount] = {
    "FTPARVDT", "FTPTRKDV", "EMARVTRK", "EMARVLST", "ARRIVAL ", "STORE   ", "INCOME  ", "STRSHEAL", "INQUIRY ",
    "APPALLGO", "OUTCOME ", "PICKING ", "SHPLABEL", "RESTORE ", "DCASSORT", "DCALLGO ", "DCALLEND", "TSASSORT",
    "EMSHPLST", "SHIPMENT", "EXCHANGE", "SUPPLY  ", "CHECK   ", "INVENTRY", "LOGIN   ",
};

const char* const kKinds[kKindCount] = {"REQUEST ", "REPLY   ", "RESULT  ", "FINISH  ", ""};

int CodeNumber(const CString& code) {
    for (int i = 0; i < kCodeCount; ++i)
        if (code == kCodes[i]) return i + 1;
    return 0;
}

int KindNumber(const CString& kind) {
    for (int i = 0; i < kKindCount; ++i)
        if (kind == kKinds[i]) return i + 1;
    return 0;
}

CString Field(const CString& value, int width) {
    CString text = value.Left(width);
    while (text.GetLength() < width) text += ' ';
    return text;
}

CString ProductItem(const CString& product) {
    return product.Mid(0, 13) + product.Mid(13, 2) + product.Mid(32, 4) + product.Mid(15, 13) + product.Mid(28, 2) +
           product.Mid(30, 2);
}

CString ProductBlock(const CString items[], const int amounts[], int count) {
    CString block;
    for (int i = 0; i < kProductSlots; ++i) {
        if (i < count) {
            char amount[16];
            std::snprintf(amount, sizeof amount, "%05d", amounts[i]);
            block += items[i] + amount;
        } else {
            block += CString('0', kSlotWidth);
        }
    }
    return block;
}

void CutRecords(const CString& data, int size, int count, CStringList& records) {
    for (int i = 0; i < count; ++i) records.AddTail(data.Mid(i * size, size));
}

namespace {

// The leading decimal digits of the text; 0 without any.
int Digits(const CString& text) {
    int value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

CPickingInfo* ParsePickingRecord(const CString& data) {
    auto* record = new CPickingInfo;
    record->m_strLocation = data.Mid(0, 8);
    record->m_strSyouhinCode = data.Mid(8, 15) + data.Mid(48, 17);
    record->m_nPickingCount = Digits(data.Mid(65, 5));
    record->m_nStockCount = Digits(data.Mid(70, 5));
    return record;
}

}  // namespace ht
