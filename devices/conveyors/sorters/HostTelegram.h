#pragma once
// A fixed-width host telegram as the chute controller sees it: the eleven fields of a request (the
// second entry uses sender, receiver, Employee, Area, Cmd, DataLength and Data). The receiving
// side keeps the fields' padding blanks.
#include "fw/String.h"

struct HostTelegram {
    CString senderId, receiverId, employee, area;
    CString kind, replyFlag, replyDetail, command;
    int dataLength = 0;
    int recordNo = 0;
    CString data;
};
