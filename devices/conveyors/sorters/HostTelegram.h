#pragma once
// A fixed-width host telegram as the chute controller sees it: the eleven fields of a request (the
// second entry uses sender, receiver, Employee, Area, Cmd, DataLength and Data), and the device a
// controller hands its replies to. The receiving side keeps the fields' padding blanks.
#include "fw/String.h"

struct HostTelegram {
    CString senderId, receiverId, employee, area;
    CString kind, replyFlag, replyDetail, command;
    int dataLength = 0;
    int recordNo = 0;
    CString data;
};

// What the controller's replies are handed to: the device linked as "SocketDeviceConnect".
class HostTelegramSink {
public:
    virtual ~HostTelegramSink() = default;
    // 1 when the telegram was taken.
    virtual int SendHostTelegram(const HostTelegram& telegram) = 0;
};
