#pragma once
// Per-device defaults in the settings file ("Vemo.ini"): one section per device kind, one key per
// parameter. Every device class with defaults lists its keys once, through the value functions
// below, and reads and writes them with that one list:
//   - writing (the make-default command, or a settings file just created) stores every key from
//     the element's current values;
//   - reading (every time a device of the kind is initialised) applies each stored key; a key that
//     is missing, or whose numeric value is exactly -1, is written from the current value instead
//     and the element keeps it.
// Value forms: float "%-f"; whole float and integer "%-f" cut at the "."; one-based integer the
// value + 1; per minute the value x 60; flag "TRUE"/"FALSE" (read: TRUE only for the text "TRUE" in
// any case); text as it stands; colour components 0..1 stored as whole numbers 0..255.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "fw/ProfileFile.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

// The settings file the devices use: the application sets it at start-up (the current directory
// + "Vemo.ini"); until then "Vemo.ini" in the current directory. Empty: nothing is read or written.
const CString& GetDefaultParametersPath();
void SetDefaultParametersPath(const CString& path);

// The element's defaults, read (write 0) or written (write 1), with the common steps: nothing
// without a settings path or when the file can neither be opened nor created; a file created just
// now is written whatever was asked. write/read run the class's WriteDefaultParameters and
// ReadDefaultParameters with the path.
void SyncDefaultSection(int write, const std::function<void(const CString& path)>& writeKeys,
                        const std::function<void(const CString& path)>& readKeys);

// "%-f" of the value, and the C library's numeric value of a text (0 when it starts with none).
CString FormatProfileFloat(float value);
double ParseProfileNumber(const char* text);

// Where one key list goes: its section, the settings file and the direction. Reading, the keys
// come through one reader of the section: the file is looked at and the section found once for
// the whole list.
struct ProfileTarget {
    ProfileTarget(CString section, CString path, bool write) : section(std::move(section)), path(std::move(path)), write(write) {}

    CString section;
    CString path;
    bool write = false;
    mutable std::optional<fw::ProfileSectionReader> reader;

    fw::ProfileSectionReader& Reader() const {
        if (!reader) reader.emplace(path, section);
        return *reader;
    }
};

namespace profile_detail {
// The element's current value as stored text, made only when it is written.
class CurrentText {
public:
    template <class F>
    CurrentText(const F& f) : m_f(&f), m_call([](const void* g) { return CString((*static_cast<const F*>(g))()); }) {}
    CString operator()() const { return m_call(m_f); }

private:
    const void* m_f;
    CString (*m_call)(const void*);
};

// Writing: stores the text. Reading: the stored text (when stored is given) and its numeric value
// when the key holds a value (numeric value not -1); otherwise stores the text and answers false.
bool SyncText(const ProfileTarget& target, const char* key, CurrentText current, CString* stored, double& number);
CString WholeText(float value);
CString IntText(int value);
CString ColorComponentText(float component);
float ColorComponentValue(double number);
} // namespace profile_detail

template <class T, class Get, class Set>
void ProfileSyncFloat(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    double number = 0.0;
    if (profile_detail::SyncText(t, key, [&] { return FormatProfileFloat(float(std::invoke(get, e))); }, nullptr, number))
        std::invoke(set, e, float(number));
}

template <class T, class Get, class Set>
void ProfileSyncTruncatedFloat(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    double number = 0.0;
    if (profile_detail::SyncText(t, key, [&] { return profile_detail::WholeText(float(std::invoke(get, e))); }, nullptr, number))
        std::invoke(set, e, float(number));
}

template <class T, class Get, class Set>
void ProfileSyncInt(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    double number = 0.0;
    if (profile_detail::SyncText(t, key, [&] { return profile_detail::IntText(int(std::invoke(get, e))); }, nullptr, number))
        std::invoke(set, e, int(number));
}

template <class T, class Get, class Set>
void ProfileSyncOneBased(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    double number = 0.0;
    if (profile_detail::SyncText(t, key, [&] { return profile_detail::IntText(int(std::invoke(get, e)) + 1); }, nullptr, number))
        std::invoke(set, e, int(number - 1.0));
}

template <class T, class Get, class Set>
void ProfileSyncPerMinute(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    double number = 0.0;
    if (profile_detail::SyncText(t, key, [&] { return FormatProfileFloat(float(std::invoke(get, e)) * 60.0f); }, nullptr, number))
        std::invoke(set, e, float(number * double(0.016666668f)));
}

// A missing key is written with missingDefault (the class's built-in default), not the current value.
template <class T, class Get, class Set>
void ProfileSyncBool(const ProfileTarget& t, const char* key, T* e, Get get, Set set, BOOL missingDefault) {
    CString stored;
    double number = 0.0;
    const BOOL value = t.write ? BOOL(std::invoke(get, e) ? TRUE : FALSE) : missingDefault;
    if (profile_detail::SyncText(t, key, [&] { return CString(value ? "TRUE" : "FALSE"); }, &stored, number))
        std::invoke(set, e, stored.CompareNoCase("TRUE") == 0 ? TRUE : FALSE);
}

template <class T, class Get, class Set>
void ProfileSyncString(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    CString stored;
    double number = 0.0;
    if (profile_detail::SyncText(t, key, [&] { return CString(std::invoke(get, e)); }, &stored, number))
        std::invoke(set, e, stored);
}

template <class T, class Get, class Set>
void ProfileSyncColorComponent(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    double number = 0.0;
    if (profile_detail::SyncText(t, key, [&] { return profile_detail::ColorComponentText(float(std::invoke(get, e))); }, nullptr, number))
        std::invoke(set, e, profile_detail::ColorComponentValue(number));
}

// "Color_n_Red", "Color_n_Green", "Color_n_Blue" through the element's colour-n getters and setters.
void ProfileSyncColor1(const ProfileTarget& t, CGLElement* e);
void ProfileSyncColor2(const ProfileTarget& t, CGLElement* e);
void ProfileSyncColor3(const ProfileTarget& t, CGLElement* e);
