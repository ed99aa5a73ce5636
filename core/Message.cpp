#include "core/Message.h"

KX_IMPLEMENT_SERIAL(CMessage, CObject, 1)

void CMessage::Serialize(CArchive& /*ar*/) {}
