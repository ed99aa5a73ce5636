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
    Bytes& Word(uint16_t v) {
        data.push_back(uint8_t(v));
        data.push_back(uint8_t(v >> 8));
        return *this;
    }
    // A new-class tag: the tag, the schema and the class name with its 16-bit length.
    Bytes& NewClass(const char* name, uint16_t schema) {
        const std::string text(name);
        Word(0xFFFF).Word(schema).Word(uint16_t(text.size()));
        data.insert(data.end(), text.begin(), text.end());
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
