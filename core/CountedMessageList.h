#pragma once
// A device record's list of messages with a 32-bit count: the count, then each message as an
// object reference. Reading appends to the list, which owns the messages; a negative count is
// damage, and a null reference is skipped or, for a record that never stores one, damage too.
#include "fw/List.h"

class CArchive;

enum class NullMessage { Skipped, Refused };

void SerializeCountedMessages(CArchive& ar, CObList& list, NullMessage null = NullMessage::Skipped);
