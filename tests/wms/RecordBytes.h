#pragma once
// The archive bytes of a record for tests: little-endian 32-bit integers and short texts (a length
// byte and the characters), and a record written to or read from such bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "fw/Archive.h"

struct Bytes {
    std::vector<uint8_t> data;
    Bytes& Int(int32_t v) {
        for (int i = 0; i < 4; ++i) data.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& Text(const char* s) {
        const std::string text(s);
        data.push_back(uint8_t(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
};

template <class Record>
std::vector<uint8_t> Store(Record& record) {
    CArchive out;
    record.Serialize(out);
    const auto& buffer = out.GetBuffer();
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

template <class Record>
void Load(Record& record, const std::vector<uint8_t>& bytes) {
    CArchive in(bytes);
    record.Serialize(in);
}
