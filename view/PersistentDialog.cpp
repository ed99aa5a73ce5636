/*
 * Saves control values as text in an ini file and puts them back, for dialogs that register their
 * controls and, through two free functions, for dialogs that pass a table instead. Both ways share
 * ApplyText and ReadText, which convert between text and control state by the control's class, and
 * both use the same section and key names. The path is shared by the whole process. A registered
 * dialog adds its controls before it restores, and saves while the controls still exist.
 */
#include "view/PersistentDialog.h"

#include <algorithm>
#include <cstdlib>

#include "fw/Archive.h"
#include "fw/IniFile.h"
#include "fw/Path.h"
#include "view/WindowCapture.h"

namespace {

// Empty until first use. Setting it to null or to an empty text makes the next
// EnsureDialogDefaultsPath choose the default path again.
CString g_iniPath;

CString SectionName(UINT templateId) { return FormatString("IDD%u", templateId); }
CString KeyName(UINT id) { return FormatString("IDC%u", id); }

CString ClassNameOf(const CDialog& dlg, UINT id) {
    const DialogControl* c = dlg.GetControl(id);
    return c ? CString(c->ClassName()) : CString();
}

// Sets a control from its stored text; false when its class keeps no value.
bool ApplyText(CDialog& dlg, UINT id, const CString& text) {
    const DialogControl* c = dlg.GetControl(id);
    if (!c) return false;
    CString cls = c->ClassName();
    if (cls == "Edit") {
        dlg.SetDlgItemText(id, text);
    } else if (cls == "ComboBox") {
        // A drop-down list keeps the index of its choice, while a combo box that can be typed in
        // keeps its text. atoi turns text that is no number into 0, so index 0 is then selected.
        if (c->Has(StyleDropList)) dlg.SetCurSel(id, std::atoi(text));
        else dlg.SetDlgItemText(id, text);
    } else if (cls == "Button") {
        dlg.CheckDlgButton(id, std::atoi(text));
    } else if (cls == "SysTabControl32") {
        dlg.SetCurSel(id, std::atoi(text));
    } else {
        return false;
    }
    return true;
}

// Reads a control into text; false (text untouched) when its class keeps no value.
bool ReadText(const CDialog& dlg, UINT id, CString& text) {
    const DialogControl* c = dlg.GetControl(id);
    if (!c) return false;
    CString cls = c->ClassName();
    if (cls == "Edit" || (cls == "ComboBox" && !c->Has(StyleDropList))) text = dlg.GetDlgItemText(id);
    else if (cls == "ComboBox" || cls == "SysTabControl32") text = FormatString("%d", dlg.GetCurSel(id));
    else if (cls == "Button") text = FormatString("%d", dlg.IsDlgButtonChecked(id));
    else return false;
    return true;
}

}  // namespace

CString EnsureDialogDefaultsPath() {
    if (g_iniPath.IsEmpty()) {
        g_iniPath = fw::JoinPath(fw::GetProgramWriteFolder(), "DialogDefaults.ini");
    }
    // Tested on each call, not just when the path is set, so a file deleted while the program runs
    // is made again.
    if (!fw::FileExists(g_iniPath)) fw::WriteFileBytes(g_iniPath.str(), {});
    return g_iniPath;
}

CString GetDialogDefaultsPath() { return g_iniPath; }

void SetDialogDefaultsPath(const char* path) { g_iniPath = path ? path : ""; }

CPersistentDialog::CPersistentDialog(UINT templateId, CDialog* parent) : CDialog(templateId, parent) {
    EnsureDialogDefaultsPath();
}

CPersistentDialog::~CPersistentDialog() = default;

BOOL CPersistentDialog::Create(UINT templateId, CDialog* parent) {
    m_nTemplateId = templateId;
    return CDialog::Create(templateId, parent);
}

void CPersistentDialog::AddControl(UINT id, const char* defaultText) {
    ControlRecord record;
    record.id = id;
    record.className = ClassNameOf(*this, id).Left(256);
    record.stored = defaultText ? defaultText : "";
    auto it = std::find_if(m_records.begin(), m_records.end(), [id](const ControlRecord& r) { return r.id == id; });
    // A control registered again loses its old record and moves to the end, which makes it the
    // newest in VisitOrder.
    if (it != m_records.end()) m_records.erase(it);
    m_records.push_back(record);
}

void CPersistentDialog::AddControls(int count, const PersistentControlDefault* controls) {
    for (int i = 0; i < count; ++i) AddControl(controls[i].id, controls[i].text);
}

std::vector<size_t> CPersistentDialog::VisitOrder() const {
    // Buckets by (id >> 4) % 17 in ascending order, the newest entry first within a bucket.
    std::vector<size_t> order;
    // Going backwards puts the newest first, and the stable sort keeps that order within a bucket.
    // Ids 1000 and 1007 both give 62 % 17 = 11, so the one registered later is visited first.
    for (size_t i = m_records.size(); i-- > 0;) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return (m_records[a].id >> 4) % 17 < (m_records[b].id >> 4) % 17;
    });
    return order;
}

std::vector<const CPersistentDialog::ControlRecord*> CPersistentDialog::Records() const {
    std::vector<const ControlRecord*> records;
    for (size_t i : VisitOrder()) records.push_back(&m_records[i]);
    return records;
}

BOOL CPersistentDialog::RestoreControlValues() {
    if (m_nTemplateId == 0) return FALSE;
    const CIniSection ini(SectionName(m_nTemplateId), EnsureDialogDefaultsPath());
    for (ControlRecord& r : m_records) {
        CString value;
        ini.ReadString(KeyName(r.id), value, r.stored);
        // The text from the file replaces the registered default, so a second restore falls back
        // on the last value read, not on the first default.
        r.stored = value;
    }
    bool all = true;
    for (size_t i : VisitOrder()) {
        ControlRecord& r = m_records[i];
        r.current = r.stored;
        // ApplyText stands before "&& all" so that it still runs for the remaining controls after
        // one has failed.
        all = ApplyText(*this, r.id, r.current) && all;
    }
    return all ? TRUE : FALSE;
}

BOOL CPersistentDialog::SaveControlValues() {
    if (m_nTemplateId == 0) return FALSE;
    for (ControlRecord& r : m_records) {
        // A control that cannot be read keeps its stored text, which the loop below still writes.
        if (!ReadText(*this, r.id, r.current)) continue;
        // The comparison needs the earlier text, so it comes before stored is overwritten. Saving
        // does not clear the mark.
        if (r.current != r.stored) r.changed = 1;
        r.stored = r.current;
    }
    CIniSection ini(SectionName(m_nTemplateId), EnsureDialogDefaultsPath());
    for (const ControlRecord* r : Records()) ini.WriteString(KeyName(r->id), r->stored);
    return TRUE;
}

BOOL RestoreDialogValues(CDialog& dlg, UINT templateId, int count, const PersistentControlDefault* controls) {
    CString path = EnsureDialogDefaultsPath();
    if (templateId == 0) return FALSE;
    const CIniSection ini(SectionName(templateId), path);
    bool all = true;
    for (int i = 0; i < count; ++i) {
        CString text;
        ini.ReadString(KeyName(controls[i].id), text, controls[i].text);
        all = ApplyText(dlg, controls[i].id, text) && all;
    }
    return all ? TRUE : FALSE;
}

BOOL SaveDialogValues(CDialog& dlg, UINT templateId, int count, const PersistentControlDefault* controls) {
    CString path = EnsureDialogDefaultsPath();
    if (templateId == 0) return FALSE;
    CIniSection ini(SectionName(templateId), path);
    bool all = true;
    for (int i = 0; i < count; ++i) {
        // The default text stands in for a control that cannot be read, so its key is still
        // written although the result is FALSE.
        CString text = controls[i].text;
        all = ReadText(dlg, controls[i].id, text) && all;
        ini.WriteString(KeyName(controls[i].id), text);
    }
    return all ? TRUE : FALSE;
}

BOOL CPersistentDialog::PreTranslateMessage(const DialogInput& input) {
    if (!m_bCaptureKeys) return FALSE;
    CDialog* target = m_pCaptureWindow ? m_pCaptureWindow : this;
    return CaptureKeyFilter(target, input);
}
