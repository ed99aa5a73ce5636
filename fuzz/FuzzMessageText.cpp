// The device message text form: a text that reads writes back a text that reads to the same
// message, which writes a text of the same length (its entries perhaps in another order).
#include <string_view>

#include "core/Message.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/MessageCompare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMessage message;
    if (!message.FromBytes(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    CString text;
    if (!message.ToText(text)) return 0;
    CMessage back;
    FUZZ_CHECK(back.FromText(text));
    CString again;
    FUZZ_CHECK(back.ToText(again));
    FUZZ_CHECK(again.GetLength() == text.GetLength());
    FUZZ_CHECK(fuzz::SameMessage(message, back));
    return 0;
}
