// Per-type default parameters of the straight conveyor in the settings file ("Vemo.ini", section
// "Conveyer"): written by the make-default command, read whenever a conveyor is initialised.
// A key that is missing when reading is written from the current value.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "devices/conveyors/GLConveyer.h"
#include "fw/Path.h"
#include "fw/ProfileFile.h"

namespace {

CString g_defaultsFile = "Vemo.ini";

// One key of the section: the text written for the current value, and what a stored text does.
struct DefaultKey {
    CString key;
    std::function<CString()> text;
    std::function<void(const CString&)> apply;
};

// "%-f" text of a value; the integer part of that text (cut at the ".") for whole-number keys.
CString FloatText(double value) { return FormatString("%-f", value); }
CString WholeText(double value) {
    CString text = FloatText(value);
    const int dot = text.Find('.');
    return dot >= 0 ? text.Left(dot) : text;
}
CString BoolText(int flag) { return flag ? "TRUE" : "FALSE"; }
int ParseBool(const CString& text) { return text.CompareNoCase("TRUE") == 0 ? 1 : 0; }

using FloatGet = std::function<float()>;
using FloatSet = std::function<void(float)>;

void AddColor(std::vector<DefaultKey>& keys, int n, FloatGet r, FloatSet sr, FloatGet g, FloatSet sg, FloatGet b,
              FloatSet sb) {
    const char* names[3] = {"Red", "Green", "Blue"};
    FloatGet gets[3] = {r, g, b};
    FloatSet sets[3] = {sr, sg, sb};
    for (int i = 0; i < 3; ++i) {
        FloatGet get = gets[i];
        FloatSet set = sets[i];
        keys.push_back({FormatString("Color_%d_%s", n, names[i]), [get] { return WholeText(double(get() * 255.0f)); },
                        [set](const CString& t) { set(float(std::atof(t)) / 255.0f); }});
    }
}

std::vector<DefaultKey> BuildKeys(CGLConveyer* c) {
    std::vector<DefaultKey> keys;
    keys.push_back({"Speed", [c] { return FloatText(double(c->GetSpeed() * 60.0f)); },
                    [c](const CString& t) { c->SetSpeed(float(c->ParseFloat(t)) / 60.0f); }});
    keys.push_back({"Length", [c] { return FloatText(c->GetLength()); },
                    [c](const CString& t) { c->SetLength(float(c->ParseFloat(t))); }});
    keys.push_back({"Height", [c] { return FloatText(c->GetHeight()); },
                    [c](const CString& t) { c->SetHeight(float(c->ParseFloat(t))); }});
    keys.push_back({"Width", [c] { return FloatText(c->GetWidth()); },
                    [c](const CString& t) { c->SetWidth(float(c->ParseFloat(t))); }});
    AddColor(
        keys, 1, [c] { return c->GetColor1Red(); }, [c](float v) { c->SetColor1Red(v); },
        [c] { return c->GetColor1Green(); }, [c](float v) { c->SetColor1Green(v); },
        [c] { return c->GetColor1Blue(); }, [c](float v) { c->SetColor1Blue(v); });
    AddColor(
        keys, 2, [c] { return c->GetColor2Red(); }, [c](float v) { c->SetColor2Red(v); },
        [c] { return c->GetColor2Green(); }, [c](float v) { c->SetColor2Green(v); },
        [c] { return c->GetColor2Blue(); }, [c](float v) { c->SetColor2Blue(v); });
    AddColor(
        keys, 3, [c] { return c->GetColor3Red(); }, [c](float v) { c->SetColor3Red(v); },
        [c] { return c->GetColor3Green(); }, [c](float v) { c->SetColor3Green(v); },
        [c] { return c->GetColor3Blue(); }, [c](float v) { c->SetColor3Blue(v); });
    keys.push_back({"Form_1", [c] { return WholeText(c->GetForm() + 1); },
                    [c](const CString& t) { c->SetForm(std::atoi(t) - 1); }});
    keys.push_back({"Form_2", [c] { return WholeText(c->GetForm2() + 1); },
                    [c](const CString& t) { c->SetForm2(std::atoi(t) - 1); }});
    keys.push_back({"Form_3", [c] { return WholeText(c->GetForm3() + 1); },
                    [c](const CString& t) { c->SetForm3(std::atoi(t) - 1); }});
    keys.push_back({"Arrow", [c] { return BoolText(c->GetDisplayFlag2()); },
                    [c](const CString& t) { c->SetDisplayFlag2(ParseBool(t)); }});
    keys.push_back({"Legs", [c] { return BoolText(c->GetLegs()); },
                    [c](const CString& t) { c->SetLegs(ParseBool(t)); }});
    return keys;
}

// Marks a key that is absent from the section.
const char* const kAbsent = "\x01";

} // namespace

CString CGLConveyer::GetDefaultsFile() { return g_defaultsFile; }
void CGLConveyer::SetDefaultsFile(const CString& path) { g_defaultsFile = path; }

void CGLConveyer::SyncDefaultParameters(int write) {
    const CString file = GetDefaultsFile();
    if (file.IsEmpty()) return;
    // A settings file that does not exist yet is created with the current values.
    if (!fw::FileExists(fw::ResolvePath(file))) write = 1;
    if (write) WriteDefaultParameters(kDefaultsSection, file);
    else ReadDefaultParameters(kDefaultsSection, file);
}

void CGLConveyer::WriteDefaultParameters(const char* section, const char* file) {
    for (const DefaultKey& k : BuildKeys(this))
        if (!fw::WriteProfileString(file, section, k.key, k.text())) return;  // not writable: nothing more
}

void CGLConveyer::ReadDefaultParameters(const char* section, const char* file) {
    for (const DefaultKey& k : BuildKeys(this)) {
        const CString stored = fw::ReadProfileString(file, section, k.key, kAbsent);
        if (stored == kAbsent) fw::WriteProfileString(file, section, k.key, k.text());
        else k.apply(stored);
    }
}
