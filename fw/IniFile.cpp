/*
 * Reads and writes through the fw profile functions, passing the stored path with each call and
 * keeping no file contents itself. CIniSection adds its section name and forwards to CIniFile.
 * Reads answer TRUE whatever happened, so the result does not tell whether the key exists.
 */
#include "fw/IniFile.h"

#include <cstring>

#include "fw/CodePage.h"
#include "fw/ExecutablePath.h"
#include "fw/Path.h"
#include "fw/ProfileFile.h"

namespace {
// The longest prefix of a UTF-8 text of at most maxBytes bytes that ends on a whole character.
size_t WholeCharacterPrefix(const CString& s, size_t maxBytes) {
    size_t n = size_t(s.GetLength());
    if (n <= maxBytes) return n;
    // Steps back over UTF-8 continuation bytes: "aé" takes 3 bytes, and a limit of 2 cuts it to 1.
    n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(s.str()[n]) & 0xC0) == 0x80) --n;
    return n;
}
} // namespace

CIniFile::CIniFile(const char* path) {
    if (path) m_strPath = path;
    else m_strPath = fw::GetProgramWriteFolder() + GetExecutableTitle() + ".ini";
}

BOOL CIniFile::ReadString(const char* section, const char* key, char* buffer, int size, const char* def) const {
    if (!buffer || size <= 0) return TRUE;
    buffer[0] = '\0';
    CString value = fw::ReadProfileString(m_strPath, section, key, def);
    // One byte is held back for the terminator, so a size of 1 yields an empty string.
    size_t n = WholeCharacterPrefix(value, size_t(size) - 1);
    memcpy(buffer, value.c_str(), n);
    buffer[n] = '\0';
    return TRUE;
}

BOOL CIniFile::ReadString(const char* section, const char* key, CString& out, const char* def) const {
    // Read as through a 1024-byte buffer: at most 1023 bytes of the file's text.
    out = CString(fw::CutToSystemBytes(fw::ReadProfileString(m_strPath, section, key, def).view(), 1023));
    return TRUE;
}

BOOL CIniFile::WriteString(const char* section, const char* key, const char* value) {
    return fw::WriteProfileString(m_strPath, section, key, value);
}

CIniSection::CIniSection(const char* section, const char* path) : CIniFile(path), m_strSection(section ? section : "") {}

BOOL CIniSection::ReadString(const char* key, CString& out, const char* def) const {
    // The section's own ReadString hides the inherited overloads, so the call names the base
    // class.
    return CIniFile::ReadString(m_strSection, key, out, def);
}

BOOL CIniSection::WriteString(const char* key, const char* value) {
    return CIniFile::WriteString(m_strSection, key, value);
}
