#include "core/ProfileDefaults.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/GLElement.h"
#include "fw/Path.h"
#include "fw/ProfileFile.h"
#include "fw/UserFolders.h"

namespace {

std::optional<CString>& DefaultsPath() {
    static std::optional<CString> path;
    return path;
}

// Opening for reading and writing only tells whether the file is there: 1 there, 2 created just
// now, 0 neither there nor creatable.
// Called within a read scope: the usual case, a settings file that is there under its own name,
// costs the scope's one status call.
int PrepareDefaultsFile(const CString& path) {
    if (path.Find('\\') < 0) {
        const int readWrite = fw::IsProfileReadWrite(path);
        if (readWrite == 1) return 1;
        if (readWrite < 0 && access(path.c_str(), R_OK | W_OK) == 0) return 1;
    }
    const CString resolved = fw::ResolvePath(path);
    if (FILE* f = std::fopen(resolved.c_str(), "r+b")) {
        std::fclose(f);
        return 1;
    }
    if (FILE* f = std::fopen(resolved.c_str(), "w+b")) {
        std::fclose(f);
        return 2;
    }
    return 0;
}

// "%-f" of the value cut before the first ".".
CString CutAtPoint(const CString& text) {
    const int dot = text.Find('.');
    return dot >= 0 ? text.Left(dot) : text;
}

} // namespace

const CString& GetDefaultParametersPath() {
    std::optional<CString>& path = DefaultsPath();
    if (!path) path = fw::GetUserConfigFolder() + "Vemo.ini";
    return *path;
}
void SetDefaultParametersPath(const CString& path) { DefaultsPath() = path; }
void ResetDefaultParametersPath() { DefaultsPath().reset(); }

void SyncDefaultSection(int write, const std::function<void(const CString& path)>& writeKeys,
                        const std::function<void(const CString& path)>& readKeys) {
    const CString path = GetDefaultParametersPath();
    if (path.IsEmpty()) return;
    // The class's keys are read as one list: the file is looked at once for all of them.
    fw::ProfileReadScope oneLook;
    const int state = PrepareDefaultsFile(path);
    if (state == 0) return;
    if (write || state == 2) writeKeys(path);
    else readKeys(path);
}

CString FormatProfileFloat(float value) { return FormatString("%-f", double(value)); }

double ParseProfileNumber(const char* text) { return text ? std::atof(text) : 0.0; }

namespace profile_detail {

bool SyncText(const ProfileTarget& target, const char* key, CurrentText current, CString* stored, double& number) {
    if (!target.write) {
        if (target.Reader().Read(key, stored, &number) && number != -1.0) return true;
        if (stored) *stored = "-1";
        number = -1.0;
    }
    fw::WriteProfileString(target.path, target.section, key, current());
    return false;
}

CString WholeText(float value) { return CutAtPoint(FormatProfileFloat(value)); }

CString IntText(int value) { return WholeText(float(value)); }

CString ColorComponentText(float component) { return WholeText(component * 255.0f); }

float ColorComponentValue(double number) { return float(number * double(0.003921569f)); }

} // namespace profile_detail

namespace {

struct ColorKeys {
    const char* red;
    const char* green;
    const char* blue;
    float (CGLElement::*getRed)();
    void (CGLElement::*setRed)(float);
    float (CGLElement::*getGreen)();
    void (CGLElement::*setGreen)(float);
    float (CGLElement::*getBlue)();
    void (CGLElement::*setBlue)(float);
};

void SyncColor(const ProfileTarget& t, CGLElement* e, const ColorKeys& k) {
    ProfileSyncColorComponent(t, k.red, e, k.getRed, k.setRed);
    ProfileSyncColorComponent(t, k.green, e, k.getGreen, k.setGreen);
    ProfileSyncColorComponent(t, k.blue, e, k.getBlue, k.setBlue);
}

// The key lists of the three colours, made once (a replay of a load's defaults runs through them
// for every load made).
constexpr ColorKeys kColor1Keys{"Color_1_Red", "Color_1_Green", "Color_1_Blue", &CGLElement::GetColor1Red,
                                &CGLElement::SetColor1Red, &CGLElement::GetColor1Green, &CGLElement::SetColor1Green,
                                &CGLElement::GetColor1Blue, &CGLElement::SetColor1Blue};
constexpr ColorKeys kColor2Keys{"Color_2_Red", "Color_2_Green", "Color_2_Blue", &CGLElement::GetColor2Red,
                                &CGLElement::SetColor2Red, &CGLElement::GetColor2Green, &CGLElement::SetColor2Green,
                                &CGLElement::GetColor2Blue, &CGLElement::SetColor2Blue};
constexpr ColorKeys kColor3Keys{"Color_3_Red", "Color_3_Green", "Color_3_Blue", &CGLElement::GetColor3Red,
                                &CGLElement::SetColor3Red, &CGLElement::GetColor3Green, &CGLElement::SetColor3Green,
                                &CGLElement::GetColor3Blue, &CGLElement::SetColor3Blue};

} // namespace

void ProfileSyncColor1(const ProfileTarget& t, CGLElement* e) { SyncColor(t, e, kColor1Keys); }

void ProfileSyncColor2(const ProfileTarget& t, CGLElement* e) { SyncColor(t, e, kColor2Keys); }

void ProfileSyncColor3(const ProfileTarget& t, CGLElement* e) { SyncColor(t, e, kColor3Keys); }

void SyncSizeAndColourDefaults(CGLElement* element, const ProfileTarget& target, bool withColour2) {
    ProfileSyncFloat(target, "Length", element, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(target, "Height", element, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(target, "Width", element, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncColor1(target, element);
    if (withColour2) ProfileSyncColor2(target, element);
}
