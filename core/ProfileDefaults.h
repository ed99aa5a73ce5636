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
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "fw/ProfileFile.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

// The settings file the devices use: the application sets it at start-up (LocateSettingsFile);
// until then, and after ResetDefaultParametersPath, the per-user one ($XDG_CONFIG_HOME/korvex/
// "Vemo.ini", found when first asked for), never the current folder's. Empty: nothing is read or
// written.
const CString& GetDefaultParametersPath();
void SetDefaultParametersPath(const CString& path);
void ResetDefaultParametersPath();

// The element's defaults, read (write 0) or written (write 1), with the common steps: nothing
// without a settings path or when the file can neither be opened nor created; a file created just
// now is written whatever was asked. write/read run the class's WriteDefaultParameters and
// ReadDefaultParameters with the path.
void SyncDefaultSection(int write, const std::function<void(const CString& path)>& writeKeys,
                        const std::function<void(const CString& path)>& readKeys);
// The device's default keys written to (write != 0) or read from section of the settings file,
// through its own write and read functions (each given the section and the file).
template <class T>
void SyncDefaultSectionThrough(T* device, int write, const char* section, void (T::*writeKeys)(CString, CString),
                               void (T::*readKeys)(CString, CString)) {
    SyncDefaultSection(
        write, [=](const CString& path) { (device->*writeKeys)(section, path); },
        [=](const CString& path) { (device->*readKeys)(section, path); });
}

// "%-f" of the value, and the C library's numeric value of a text (0 when it starts with none).
CString FormatProfileFloat(float value);
double ParseProfileNumber(const char* text);

// What one key of a list read handed to its setter, in the order the keys were read.
struct ProfileKeptValue {
    const char* key = nullptr;  // the name as the key list gives it
    bool found = false;         // false: the key was missing or -1 and written back
    double number = 0.0;        // the value handed over (flags, whole numbers and floats exactly)
    CString text;               // the value handed over by a text key
};
using ProfileKeptValues = std::vector<ProfileKeptValue>;

// Where one key list goes: its section, the settings file and the direction. Reading, the keys
// come through one reader of the section: the file is looked at and the section found once for
// the whole list.
//
// A read can also note the value each key hands to its setter (record), and a later read of the
// same list can hand those values over again without the file (replay), for a caller that knows
// the file still reads the same. A replayed key that was not found, or a key asked otherwise than
// noted, ends the replay: that key and the ones after it are read from the file.
struct ProfileTarget {
    ProfileTarget(CString section, CString path, bool write) : section(std::move(section)), path(std::move(path)), write(write) {}

    CString section;
    CString path;
    bool write = false;
    mutable std::optional<fw::ProfileSectionReader> reader;
    ProfileKeptValues* record = nullptr;
    mutable const ProfileKeptValues* replay = nullptr;
    mutable size_t nextReplayed = 0;

    fw::ProfileSectionReader& Reader() const {
        if (!reader) reader.emplace(path, section);
        return *reader;
    }
    // The noted value of the key when replaying and the key comes as noted and was found.
    const ProfileKeptValue* Replayed(const char* key) const {
        if (!replay) return nullptr;
        if (nextReplayed < replay->size()) {
            const ProfileKeptValue& kept = (*replay)[nextReplayed];
            if (kept.found && (kept.key == key || std::strcmp(kept.key, key) == 0)) {
                ++nextReplayed;
                return &kept;
            }
        }
        replay = nullptr;
        return nullptr;
    }
    void Note(const char* key, bool found, double number, CString text = CString()) const {
        if (record) record->push_back({key, found, number, std::move(text)});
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

// Reads one key (or takes its replayed value), hands the value convert makes of the stored
// number and text to the setter and notes it; writing, stores the current text.
template <class V, class T, class Set, class Convert>
void SyncValue(const ProfileTarget& t, const char* key, T* e, Set set, CurrentText current, bool withText,
               Convert convert) {
    if (const ProfileKeptValue* kept = t.Replayed(key)) {
        if constexpr (std::is_same_v<V, CString>) std::invoke(set, e, kept->text);
        else std::invoke(set, e, V(kept->number));
        return;
    }
    CString stored;
    double number = 0.0;
    if (!SyncText(t, key, current, withText ? &stored : nullptr, number)) {
        if (!t.write) t.Note(key, false, 0.0);
        return;
    }
    V value = convert(number, stored);
    if constexpr (std::is_same_v<V, CString>) t.Note(key, true, 0.0, value);
    else t.Note(key, true, double(value));
    std::invoke(set, e, std::move(value));
}
} // namespace profile_detail

template <class T, class Get, class Set>
void ProfileSyncFloat(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    profile_detail::SyncValue<float>(
        t, key, e, set, [&] { return FormatProfileFloat(float(std::invoke(get, e))); }, false,
        [](double number, const CString&) { return float(number); });
}

template <class T, class Get, class Set>
void ProfileSyncTruncatedFloat(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    profile_detail::SyncValue<float>(
        t, key, e, set, [&] { return profile_detail::WholeText(float(std::invoke(get, e))); }, false,
        [](double number, const CString&) { return float(number); });
}

template <class T, class Get, class Set>
void ProfileSyncInt(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    profile_detail::SyncValue<int>(
        t, key, e, set, [&] { return profile_detail::IntText(int(std::invoke(get, e))); }, false,
        [](double number, const CString&) { return int(number); });
}

template <class T, class Get, class Set>
void ProfileSyncOneBased(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    profile_detail::SyncValue<int>(
        t, key, e, set, [&] { return profile_detail::IntText(int(std::invoke(get, e)) + 1); }, false,
        [](double number, const CString&) { return int(number - 1.0); });
}

template <class T, class Get, class Set>
void ProfileSyncPerMinute(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    profile_detail::SyncValue<float>(
        t, key, e, set, [&] { return FormatProfileFloat(float(std::invoke(get, e)) * 60.0f); }, false,
        [](double number, const CString&) { return float(number * double(0.016666668f)); });
}

// A missing key is written with missingDefault (the class's built-in default), not the current value.
template <class T, class Get, class Set>
void ProfileSyncBool(const ProfileTarget& t, const char* key, T* e, Get get, Set set, BOOL missingDefault) {
    const BOOL value = t.write ? BOOL(std::invoke(get, e) ? TRUE : FALSE) : missingDefault;
    profile_detail::SyncValue<BOOL>(
        t, key, e, set, [&] { return CString(value ? "TRUE" : "FALSE"); }, true,
        [](double, const CString& stored) { return stored.CompareNoCase("TRUE") == 0 ? TRUE : FALSE; });
}

template <class T, class Get, class Set>
void ProfileSyncString(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    profile_detail::SyncValue<CString>(
        t, key, e, set, [&] { return CString(std::invoke(get, e)); }, true,
        [](double, const CString& stored) { return stored; });
}

template <class T, class Get, class Set>
void ProfileSyncColorComponent(const ProfileTarget& t, const char* key, T* e, Get get, Set set) {
    profile_detail::SyncValue<float>(
        t, key, e, set, [&] { return profile_detail::ColorComponentText(float(std::invoke(get, e))); }, false,
        [](double number, const CString&) { return profile_detail::ColorComponentValue(number); });
}

// "Color_n_Red", "Color_n_Green", "Color_n_Blue" through the element's colour-n getters and setters.
void ProfileSyncColor1(const ProfileTarget& t, CGLElement* e);
void ProfileSyncColor2(const ProfileTarget& t, CGLElement* e);
void ProfileSyncColor3(const ProfileTarget& t, CGLElement* e);
// "Length", "Height", "Width" and colour 1's components; with colour 2, its components too.
void SyncSizeAndColourDefaults(CGLElement* element, const ProfileTarget& target, bool withColour2);
