/*
 * Moves settings between the callers' variables or an element and the settings file, one key at a
 * time. The Sync functions share one rule: with write 0 and a stored key the value is taken from
 * the file, otherwise the current value is stored, so a reading pass also fills in the missing
 * keys. Values reach the file as text, through one formatter for floats and another for colour
 * components. Nothing is cached here, so the file is the only state the functions share.
 */
#include "devices/loads/LoadIniDefaults.h"

#include <cstdio>
#include <cstdlib>

#include "core/GLElement.h"
#include "fw/ProfileFile.h"

const char* const kDeviceDefaultsFile = "Vemo.ini";

namespace {

// The stored text of the key, or false when the key is not stored.
bool ReadStored(const char* section, const char* key, CString& text) {
    // Two different defaults tell an absent key from one stored with either value.
    text = fw::ReadProfileString(kDeviceDefaultsFile, section, key, "\x01");
    // An absent key gives "\x01" here and "\x02" below, hence false. The text then holds the
    // marker, so callers may use it only after true.
    if (text != "\x01") return true;
    return fw::ReadProfileString(kDeviceDefaultsFile, section, key, "\x02") != "\x02";
}

void Store(const char* section, const char* key, const CString& text) {
    fw::WriteProfileString(kDeviceDefaultsFile, section, key, text.c_str());
}

// A colour component as a whole number 0 to 255: its "%-f" text cut at the decimal point.
CString ColorText(float component) {
    // The fraction is cut, not rounded: 0.5 gives 127.5, "127.500000" and then "127", which reads
    // back as about 0.498.
    CString text = FormatIniFloat(component * 255.0f);
    int dot = text.Find('.');
    return dot >= 0 ? text.Left(dot) : text;
}

} // namespace

CString FormatIniFloat(float value) { return FormatString("%-f", double(value)); }

void SyncIniFloat(const char* section, int write, const char* key, float& value) {
    CString text;
    if (!write && ReadStored(section, key, text)) value = float(std::atof(text.c_str()));
    else Store(section, key, FormatIniFloat(value));
}

void SyncIniBool(const char* section, int write, const char* key, int& value) {
    CString text;
    // Upper and lower case and surrounding blanks do not matter, but any other text, "1" included,
    // reads as 0.
    if (!write && ReadStored(section, key, text)) value = text.Trim().CompareNoCase("TRUE") == 0 ? 1 : 0;
    else Store(section, key, value ? "TRUE" : "FALSE");
}

void SyncIniDimensions(const char* section, int write, CGLElement* element) {
    float length = element->GetLength(), height = element->GetHeight(), width = element->GetWidth();
    SyncIniFloat(section, write, "Length", length);
    SyncIniFloat(section, write, "Height", height);
    SyncIniFloat(section, write, "Width", width);
    // The element is changed only when reading. A key that was missing leaves its local as the
    // getter gave it, so the setter puts back the same size.
    if (write) return;
    element->SetLength(length);
    element->SetHeight(height);
    element->SetWidth(width);
}

namespace {

// The accessor pointers let one loop serve both colours.
struct ColorKey {
    const char* key;
    float (CGLElement::*get)();
    void (CGLElement::*set)(float);
};

template <size_t N>
void SyncIniColorKeys(const char* section, int write, CGLElement* element, const ColorKey (&parts)[N]) {
    for (const auto& p : parts) {
        CString text;
        // The stored whole number is scaled back to a fraction: "51" becomes 51 / 255 = 0.2.
        if (!write && ReadStored(section, p.key, text)) (element->*p.set)(float(std::atoi(text.c_str())) / 255.0f);
        else Store(section, p.key, ColorText((element->*p.get)()));
    }
}

} // namespace

void SyncIniColor1(const char* section, int write, CGLElement* element) {
    const ColorKey parts[] = {{"Color_1_Red", &CGLElement::GetColor1Red, &CGLElement::SetColor1Red},
                              {"Color_1_Green", &CGLElement::GetColor1Green, &CGLElement::SetColor1Green},
                              {"Color_1_Blue", &CGLElement::GetColor1Blue, &CGLElement::SetColor1Blue}};
    SyncIniColorKeys(section, write, element, parts);
}

void SyncIniColor2(const char* section, int write, CGLElement* element) {
    const ColorKey parts[] = {{"Color_2_Red", &CGLElement::GetColor2Red, &CGLElement::SetColor2Red},
                              {"Color_2_Green", &CGLElement::GetColor2Green, &CGLElement::SetColor2Green},
                              {"Color_2_Blue", &CGLElement::GetColor2Blue, &CGLElement::SetColor2Blue}};
    SyncIniColorKeys(section, write, element, parts);
}

void SyncIniOneBased(const char* section, int write, const char* key, int& value) {
    CString text;
    // A value of 0 is stored as "1" and comes back as 0. Both directions must keep the same shift.
    if (!write && ReadStored(section, key, text)) value = std::atoi(text.c_str()) - 1;
    else Store(section, key, FormatString("%d", value + 1));
}

int PrepareIniDefaultsFile() {
    // Opening for reading and writing only tells whether the file is there.
    if (FILE* f = std::fopen(kDeviceDefaultsFile, "r+b")) {
        std::fclose(f);
        return 1;
    }
    // This mode empties a file that exists, so it is tried only after the opening above has
    // failed.
    if (FILE* f = std::fopen(kDeviceDefaultsFile, "w+b")) {
        std::fclose(f);
        return 2;
    }
    return 0;
}
