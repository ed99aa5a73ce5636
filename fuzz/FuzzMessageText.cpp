// The device message text form: a text that reads writes back a text that reads; from then on the
// form is a fixed point: the message read back writes a text of the same length (its entries
// perhaps in another order) that reads to the same message. (The first text may differ from the
// second: a value read as a variable keeps what it held, which its text form carries but a fresh
// read of it does not.)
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
    CMessage backAgain;
    FUZZ_CHECK(backAgain.FromText(again));
    CString third;
    FUZZ_CHECK(backAgain.ToText(third));
    FUZZ_CHECK(third.GetLength() == again.GetLength());
    FUZZ_CHECK(fuzz::SameMessage(back, backAgain));
    return 0;
}
