#pragma once
// A private profile (".ini") file, named once and read or written by section and key, and the
// same bound to one section (fw/ProfileFile.h has the reading and writing rules).
#include "fw/String.h"
#include "fw/Types.h"

class CIniFile {
public:
    // With null, the program's own profile: "<executable title>.ini" in the per-user settings
    // folder (fw::GetProgramWriteFolder), never beside the executable.
    explicit CIniFile(const char* path = nullptr);
    virtual ~CIniFile() = default;

    // Empties the buffer, then fills it with the value (cut on a whole character to size - 1
    // bytes) or the default. Always TRUE.
    BOOL ReadString(const char* section, const char* key, char* buffer, int size, const char* def = nullptr) const;
    // The value or the default, cut to its first 1023 bytes (system code page bytes, on a whole
    // character). Always TRUE.
    BOOL ReadString(const char* section, const char* key, CString& out, const char* def = nullptr) const;
    // FALSE when the file could not be written.
    BOOL WriteString(const char* section, const char* key, const char* value);

    const CString& GetPath() const { return m_strPath; }

protected:
    CString m_strPath;
};

class CIniSection : public CIniFile {
public:
    explicit CIniSection(const char* section, const char* path = nullptr);

    BOOL ReadString(const char* key, CString& out, const char* def = nullptr) const;
    BOOL WriteString(const char* key, const char* value);

    const CString& GetSection() const { return m_strSection; }

protected:
    CString m_strSection;
};
