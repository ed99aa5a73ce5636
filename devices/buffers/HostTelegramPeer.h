#pragma once
// CHostTelegramPeer: what a communication element offers the automated-warehouse host for sending
// a telegram to the outside host: the eleven values of one telegram (four header texts, kind,
// status, sub-kind, code, data length, record count, data), passed on unchanged; its result is the
// host's result.
#include "fw/String.h"

class CHostTelegramPeer {
public:
    virtual ~CHostTelegramPeer() = default;
    virtual int SendHostTelegram(const CString& header1, const CString& header2, const CString& header3,
                                 const CString& header4, const CString& kind, const CString& status,
                                 const CString& subKind, const CString& code, int dataLength, int recordCount,
                                 const CString& data) = 0;
};
