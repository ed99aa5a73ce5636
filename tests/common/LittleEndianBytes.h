#pragma once
// Little-endian values as bytes, for tests that assemble binary files and records by hand.
#include <cstdint>
#include <cstring>
#include <string>

namespace le {

inline std::string U16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
inline std::string F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return U32(bits);
}

} // namespace le
