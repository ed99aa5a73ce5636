// The receiving side of the block link: any byte stream, in reads of any size, gives blocks that
// are accepted or refused, never a crash; every message it completes begins with a W or F header
// and, cut into blocks again, joins back into the same message.
#include <string>
#include <string_view>

#include "comm/SocketBlockAssembler.h"
#include "comm/SocketBlockSplitter.h"
#include "fuzz/FuzzSupport.h"

namespace {

void CheckRoundTrip(const std::string& message) {
    FUZZ_CHECK(message.size() >= 11);
    FUZZ_CHECK(message[3] == 'W' || message[3] == 'F');
    CSocketBlockSplitter splitter;
    bool handed = false;
    CSocketBlockAssembler assembler;
    std::string back;
    int blocks = 0;
    while (splitter.NextBlock([&](std::string& out) {
        if (handed) return false;
        handed = true;
        out = message;
        return true;
    })) {
        // Payloads holding a NUL cannot travel; the assembler never completes such a message.
        assembler.Append(splitter.GetCurrentBlock());
        assembler.Append(std::string_view("\0", 1));
        FUZZ_CHECK(assembler.Next() == CSocketBlockAssembler::Step::Accepted);
        assembler.TakeMessage(back);
        splitter.Acknowledged();
        FUZZ_CHECK(++blocks < 100000);
    }
    FUZZ_CHECK(back.size() >= 11 && back.substr(6) == message.substr(6));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the read size.
    const size_t readSize = size_t(data[0] % 64) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    CSocketBlockAssembler assembler;
    for (size_t at = 0; at < bytes.size(); at += readSize) {
        assembler.Append(bytes.substr(at, readSize));
        for (;;) {
            const CSocketBlockAssembler::Step step = assembler.Next();
            if (step == CSocketBlockAssembler::Step::NeedMore) break;
            if (step == CSocketBlockAssembler::Step::Refused) {
                // The connection would be given up; a new one starts afresh.
                assembler.Reset();
                break;
            }
            FUZZ_CHECK(assembler.GetBlock().size() >= 11);
            std::string message;
            if (assembler.TakeMessage(message)) CheckRoundTrip(message);
        }
    }
    return 0;
}
