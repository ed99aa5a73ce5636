/*
 * Answers a program's UI requests from queues filled in advance, so dialogs, sheets, pickers and
 * printing run to their end without a screen. RunModal and RunModalSheet open a window on a stack
 * view, let a queued script or the default button close it, then call HostClosed and run posted
 * work. Modeless windows are listed, with a heap view, until DestroyDialog or DestroySheet takes
 * them off. Timers run on a clock that only AdvanceTime moves, and posted work waits in a queue
 * for RunPosted. Message boxes and pickers write their answer through WriteLog.
 */
#include "fw/ui/HeadlessUiHost.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "fw/ui/Dialog.h"
#include "fw/ui/PreviewView.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/SheetStrip.h"

namespace {

// Whether the window is still on the host's list of open modeless windows.
template <class Window>
bool IsListed(const std::vector<Window*>& open, const Window* window) {
    // Only addresses are compared and the window is not dereferenced, so the question may be asked
    // after the window was deleted.
    return std::find(open.begin(), open.end(), window) != open.end();
}

// Takes a modeless window off the list. A window not on it is a modal one: its view closes with
// the window's result. Answers whether the window was on the list.
template <class Window>
bool TakeOffModelessList(std::vector<Window*>& open, Window& window) {
    auto it = std::find(open.begin(), open.end(), &window);
    if (it == open.end()) {
        // Closing the view only sets the flag that RunModal or RunModalSheet tests. HostClosed is
        // left to them, which is why false tells the caller to stop here.
        if (window.IsModal() && window.GetView()) window.GetView()->Close(window.GetResult());
        return false;
    }
    // The entry goes before the caller runs HostClosed, so a second destroy request made from
    // there finds nothing to take off.
    open.erase(it);
    return true;
}

// Deletes the view the host made for a modeless window, when the host still keeps it.
template <class View, class Shown>
void DeleteKeptView(std::vector<View*>& views, const Shown* view) {
    // Works from the bare pointer because the window that knew the view may be gone by now. A view
    // the host does not hold, null included, is left alone.
    auto v = std::find(views.begin(), views.end(), view);
    if (v == views.end()) return;
    delete *v;
    views.erase(v);
}

}  // namespace

// A dialog shown nowhere: it only remembers that the dialog asked to close.
class CHeadlessUiHost::View : public IDialogView {
public:
    void ControlChanged(UINT) override {}
    void TitleChanged() override {}
    void WindowRectChanged() override {}
    void FocusControl(UINT) override {}
    // RunModal tests the closed flag to learn whether the dialog is done, but takes the result
    // from the dialog itself.
    void Close(int result) override {
        closed = true;
        this->result = result;
    }
    bool closed = false;
    int result = 0;
};

class CHeadlessUiHost::SheetView : public ISheetView {
public:
    // Makes one view for each page the sheet has when it is shown. PageAdded and PageRemoved then
    // keep the list in step with the page indices.
    explicit SheetView(int pages) {
        for (int i = 0; i < pages; ++i) m_pages.push_back(std::make_unique<View>());
    }
    void ActivePageChanged(int) override {}
    void ApplyEnabledChanged(bool) override {}
    void TitleChanged() override {}
    IDialogView* PageView(int index) override {
        return (index >= 0 && size_t(index) < m_pages.size()) ? m_pages[size_t(index)].get() : nullptr;
    }
    void PageAdded(int index) override {
        // An index equal to the page count appends: with 3 pages, index 3 is accepted and index 4
        // is ignored.
        if (index >= 0 && size_t(index) <= m_pages.size()) m_pages.insert(m_pages.begin() + index, std::make_unique<View>());
    }
    void PageRemoved(int index) override {
        // Erasing deletes the page's view, so a pointer got earlier from PageView for this page
        // must not be used afterwards.
        if (index >= 0 && size_t(index) < m_pages.size()) m_pages.erase(m_pages.begin() + index);
    }
    void Close(int result) override {
        closed = true;
        this->result = result;
    }
    bool closed = false;
    int result = 0;

    // Opens the sheet's strip of its own controls, when it has one, before the sheet opens.
    void OpenStrip(UiHost* host, CPropertySheet& sheet) {
        // The strip is remembered so that CloseStrip can reach it without searching the sheet
        // again. It opens as non-modal on a view of its own, apart from the page views.
        m_pStrip = FindSheetStrip(sheet);
        if (m_pStrip) m_pStrip->HostOpen(host, &m_stripView, false);
    }
    // Closes the strip before its sheet closes (the sheet may delete it).
    void CloseStrip() {
        // A strip that has already closed gets no second HostClosed, and clearing the pointer
        // makes a repeated call do nothing.
        if (m_pStrip && m_pStrip->IsOpen()) m_pStrip->HostClosed();
        m_pStrip = nullptr;
    }

private:
    std::vector<std::unique_ptr<View>> m_pages;  // each page's view stays where it is
    View m_stripView;
    CDialog* m_pStrip = nullptr;
};

CHeadlessUiHost::CHeadlessUiHost() = default;

CHeadlessUiHost::~CHeadlessUiHost() {
    // Frees the views of modeless windows that are still shown. DeleteKeptView removes a view from
    // its list as it deletes it, so none is deleted twice.
    for (View* v : m_views) delete v;
    for (SheetView* v : m_sheetViews) delete v;
}

void CHeadlessUiHost::WriteLog(const CString& line) {
    // Keeping records and feeding the sink are independent: with records off, the sink still gets
    // the line.
    if (m_bKeepRecords) m_log.push_back(line);
    if (m_sink) m_sink(line);
}

// ---- dialogs ----

namespace {

UINT DefaultButtonOf(const CDialog& dlg) {
    // The first match in control order wins. A default button that is disabled or hidden is passed
    // over, and IDOK stands in when none is left.
    for (const DialogControl& c : dlg.Controls())
        if (c.kind == ControlKind::Button && c.Has(StyleDefault) && c.enabled && c.visible) return c.id;
    return IDOK;
}

CString DialogName(const CDialog& dlg) {
    // A dialog of template 101 titled Options becomes: dialog 101 "Options". Without a title only
    // the number is given.
    return dlg.GetWindowText().IsEmpty() ? FormatString("dialog %u", dlg.GetTemplateId())
                                         : FormatString("dialog %u \"%s\"", dlg.GetTemplateId(),
                                                        dlg.GetWindowText().c_str());
}

}  // namespace

int CHeadlessUiHost::RunModal(CDialog& dlg) {
    View view;
    // An initialisation that fails, or that already closed the view, skips both the script and the
    // default button. The closing steps at the end run all the same.
    if (dlg.HostOpen(this, &view, true) && !view.closed) {
        if (!m_dialogScripts.empty()) {
            // The script leaves the queue before it runs, so a modal dialog opened from inside it
            // takes the next script and not this one again.
            DialogScript script = std::move(m_dialogScripts.front());
            m_dialogScripts.pop_front();
            script(dlg);
            if (!view.closed) {
                WriteLog(CString("Modal ") + DialogName(dlg) + " left open by its script: closed with Cancel");
                dlg.EndDialog(IDCANCEL);
            }
        } else {
            UINT button = DefaultButtonOf(dlg);
            WriteLog(CString("Modal ") + DialogName(dlg) + FormatString(": default button %u", button));
            // When the click is not accepted, the command is sent directly, which also covers the
            // IDOK that DefaultButtonOf gives for a dialog without a usable default button.
            if (!dlg.UserClick(button)) dlg.OnCommand(button);
            if (!view.closed) {
                WriteLog(CString("Modal ") + DialogName(dlg) + " refused its default button: cancelled");
                dlg.OnCommand(IDCANCEL);
                // EndDialog is the last resort for a dialog whose own handling of Cancel does not
                // close it.
                if (!view.closed) dlg.EndDialog(IDCANCEL);
            }
        }
    }
    // Read the result before HostClosed, since the dialog may not exist after it.
    int result = dlg.GetResult();
    dlg.HostClosed();  // may delete the dialog
    // Work posted while the dialog ran is done before the caller gets its result.
    RunPosted();
    return result;
}

bool CHeadlessUiHost::ShowModeless(CDialog& dlg) {
    CDialog* key = &dlg;
    View* view = new View;
    // View and dialog are listed before HostOpen so that a DestroyDialog call during
    // initialisation finds both and can clean up. The saved address is all that is used
    // afterwards.
    m_views.push_back(view);
    m_modeless.push_back(key);
    dlg.HostOpen(this, view, false);
    // The dialog may have destroyed (and deleted) itself during initialisation.
    return IsListed(m_modeless, key);
}

void CHeadlessUiHost::DestroyDialog(CDialog& dlg) {
    // For a modal dialog this call has only closed the view; RunModal does the rest once the
    // script or command returns.
    if (!TakeOffModelessList(m_modeless, dlg)) return;
    // The view pointer must be fetched while the dialog still exists. The view itself is deleted
    // last, so that the dialog can still use it during HostClosed.
    IDialogView* view = dlg.GetView();
    dlg.HostClosed();  // may delete the dialog
    DeleteKeptView(m_views, view);
}

// ---- sheets ----

int CHeadlessUiHost::RunModalSheet(CPropertySheet& sheet) {
    SheetView view(sheet.GetPageCount());
    // The strip is opened even if the sheet then fails to open, so CloseStrip below runs on every
    // path.
    view.OpenStrip(this, sheet);
    if (sheet.HostOpen(this, &view, true) && !view.closed) {
        if (!m_sheetScripts.empty()) {
            // Taken off the queue first, as in RunModal, so that a nested sheet gets the next
            // script.
            SheetScript script = std::move(m_sheetScripts.front());
            m_sheetScripts.pop_front();
            script(sheet);
            if (!view.closed) {
                WriteLog(CString("Sheet \"") + sheet.GetTitle() + "\" left open by its script: closed with Cancel");
                sheet.EndDialog(IDCANCEL);
            }
        } else {
            WriteLog(CString("Sheet \"") + sheet.GetTitle() + "\": OK");
            if (!sheet.PressOK()) {
                WriteLog(CString("Sheet \"") + sheet.GetTitle() + "\" refused OK: cancelled");
                sheet.PressCancel();
            }
        }
    }
    // The order matters: the result is read and the strip closed while the sheet, which may delete
    // the strip, is still there.
    int result = sheet.GetResult();
    view.CloseStrip();
    sheet.HostClosed();
    RunPosted();
    return result;
}

bool CHeadlessUiHost::ShowModelessSheet(CPropertySheet& sheet) {
    CPropertySheet* key = &sheet;
    SheetView* view = new SheetView(sheet.GetPageCount());
    // Listed before the strip and the sheet open, so that a DestroySheet call made while opening
    // can find the window and its view.
    m_sheetViews.push_back(view);
    m_modelessSheets.push_back(key);
    view->OpenStrip(this, sheet);
    sheet.HostOpen(this, view, false);
    return IsListed(m_modelessSheets, key);
}

void CHeadlessUiHost::DestroySheet(CPropertySheet& sheet) {
    if (!TakeOffModelessList(m_modelessSheets, sheet)) return;
    ISheetView* view = sheet.GetView();
    auto v = std::find(m_sheetViews.begin(), m_sheetViews.end(), view);
    // Looked up in the host's own list to get the SheetView type, which knows the strip; the sheet
    // hands out only the interface.
    if (v != m_sheetViews.end()) (*v)->CloseStrip();
    sheet.HostClosed();  // may delete the sheet
    DeleteKeptView(m_sheetViews, view);
}

void CHeadlessUiHost::ActivateSheet(CPropertySheet& sheet) {
    WriteLog(CString("Sheet \"") + sheet.GetTitle() + "\" activated");
}

// ---- message boxes and pickers ----

int CHeadlessUiHost::MessageBox(const char* text, const char* caption, UINT type) {
    MessageBoxRecord record;
    record.text = text ? text : "";
    record.caption = caption ? caption : "";
    record.type = type;
    bool scripted = !m_boxAnswers.empty();
    if (scripted) {
        // A queued answer is returned as it stands, without comparing it with the buttons that
        // type offers.
        record.answer = m_boxAnswers.front();
        m_boxAnswers.pop_front();
    } else {
        record.answer = MessageBoxDefaultAnswer(type);
    }
    if (m_bKeepRecords) m_boxes.push_back(record);
    WriteLog(FormatString("MessageBox [%s] %s -> %s%s", record.caption.c_str(), record.text.c_str(),
                          DialogResultName(record.answer), scripted ? "" : " (default)"));
    return record.answer;
}

bool CHeadlessUiHost::PickFile(FileDialogRequest& request) {
    // The request is recorded before the answer is filled in, so the record shows what the caller
    // asked for.
    if (m_bKeepRecords) m_fileRequests.push_back(request);
    std::optional<CString> answer;
    if (!m_fileAnswers.empty()) {
        // A queued empty optional is a deliberate cancel and uses up its place in the queue. It
        // ends the same way as having no answer queued.
        answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
    }
    WriteLog(FormatString("FileDialog [%s] %s -> %s", request.title.c_str(), request.open ? "open" : "save",
                          answer ? answer->c_str() : "(cancelled)"));
    if (!answer) return false;
    request.path = *answer;
    // Any earlier paths are replaced, so an accepted request holds exactly one path, the same as
    // in path.
    request.paths.assign(1, *answer);
    return true;
}

bool CHeadlessUiHost::PickFolder(const char* title, const char* initialDir, CString& folder) {
    if (m_bKeepRecords) m_folderRequests.push_back({title ? title : "", initialDir ? initialDir : ""});
    std::optional<CString> answer;
    if (!m_folderAnswers.empty()) {
        answer = m_folderAnswers.front();
        m_folderAnswers.pop_front();
    }
    WriteLog(FormatString("FolderDialog [%s] -> %s", title ? title : "", answer ? answer->c_str() : "(cancelled)"));
    // On a cancel the caller's folder keeps its old value.
    if (!answer) return false;
    folder = *answer;
    return true;
}

bool CHeadlessUiHost::PickColor(COLORREF& color) {
    std::optional<COLORREF> answer;
    if (!m_colorAnswers.empty()) {
        answer = m_colorAnswers.front();
        m_colorAnswers.pop_front();
    }
    // The value is written as six hexadecimal digits, so 255 appears as 0000FF.
    WriteLog(answer ? FormatString("ColorDialog -> %06X", unsigned(*answer)) : CString("ColorDialog -> (cancelled)"));
    if (!answer) return false;
    color = *answer;
    return true;
}

bool CHeadlessUiHost::PickFont(FontChoice& font) {
    std::optional<FontChoice> answer;
    if (!m_fontAnswers.empty()) {
        answer = m_fontAnswers.front();
        m_fontAnswers.pop_front();
    }
    // Only the face name is logged, while the caller receives the whole choice.
    WriteLog(CString("FontDialog -> ") + (answer ? answer->face : CString("(cancelled)")));
    if (!answer) return false;
    font = *answer;
    return true;
}

// ---- timers and posted work ----

void CHeadlessUiHost::SetTimer(CDialog& dlg, UINT id, UINT elapseMs) {
    // At least 1 ms: with a period of 0 the due time would not move on and AdvanceTime would fire
    // this timer forever.
    UINT period = std::max<UINT>(elapseMs, 1);
    for (Timer& t : m_timers)
        if (t.dlg == &dlg && t.id == id) {
            // Setting a running timer again restarts it instead of adding a second one. A 50 ms
            // timer set at 100 is due at 150; set again at 120, it is due at 170.
            t.period = period;
            t.due = m_now + period;
            return;
        }
    m_timers.push_back({&dlg, id, period, m_now + period, {}});
}

UINT CHeadlessUiHost::StartTimer(UINT elapseMs, std::function<void()> fire) {
    UINT period = std::max<UINT>(elapseMs, 1);
    // Counting up before use makes 1 the first number. The null dialog in the entry keeps these
    // numbers apart from the ids that dialogs choose themselves.
    UINT id = ++m_nNextTimerId;
    m_timers.push_back({nullptr, id, period, m_now + period, std::move(fire)});
    return id;
}

void CHeadlessUiHost::StopTimer(UINT timerId) {
    // The test for a null dialog spares a dialog's timer that happens to have the same id. An
    // unknown id removes nothing.
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return !t.dlg && t.id == timerId; }),
                   m_timers.end());
}

bool CHeadlessUiHost::HasTimer(UINT timerId) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return !t.dlg && t.id == timerId; });
}

void CHeadlessUiHost::KillTimer(CDialog& dlg, UINT id) {
    // Both the dialog and the id must match, since two dialogs may use the same id.
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.dlg == &dlg && t.id == id; }),
                   m_timers.end());
}

bool CHeadlessUiHost::HasTimer(const CDialog& dlg, UINT id) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.dlg == &dlg && t.id == id; });
}

void CHeadlessUiHost::AdvanceTime(unsigned ms) {
    // Work already posted runs before the clock moves, so timers it starts count from the old time
    // and can still fire in this call.
    RunPosted();
    unsigned long long target = m_now + ms;
    for (;;) {
        // The earliest timer is searched anew in each round because a callback may add or remove
        // timers. With equal due times the one earlier in the list fires first. A 30 ms timer
        // started at 0 fires at 30, 60 and 90 during AdvanceTime(100) and is then due at 120.
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == m_timers.end() || next->due > target) break;
        // The clock stands at the due time during the callback, so a timer started there counts
        // from that moment and not from the target.
        m_now = next->due;
        // The next due time is set, and dialog and id are copied, before the callback: a change to
        // the timer list may leave the iterator invalid.
        next->due += next->period;
        CDialog* dlg = next->dlg;
        UINT id = next->id;
        if (dlg) {
            dlg->HostTimer(id);  // may kill timers or destroy the dialog
        } else {
            // A copy and not a move, because the entry needs its function again for the next
            // period.
            std::function<void()> fire = next->fire;  // the timer may be stopped while it fires
            fire();
        }
        // Work posted by this timer runs before the next timer fires, at the same clock time.
        RunPosted();
    }
    m_now = target;
}

void CHeadlessUiHost::RunPosted() {
    while (!m_posted.empty()) {
        // The entry is removed before it runs, so a nested RunPosted, such as the one at the end
        // of RunModal, does not run it twice. Work posted meanwhile is done in this same loop.
        std::function<void()> fn = std::move(m_posted.front());
        m_posted.pop_front();
        fn();
    }
}

// ---- the machine ----

void CHeadlessUiHost::SetKeyHeld(UiKey key, bool held) { m_keys[int(key)] = held; }

// The key is used directly as an index into the three entries of m_keys, so its value must be 0 to
// 2.
bool CHeadlessUiHost::IsKeyHeld(UiKey key) { return m_keys[int(key)]; }

bool CHeadlessUiHost::GetMainWindowRect(UiRect& rect) {
    // Without a rectangle set, the caller's rect is left unchanged.
    if (!m_mainRect) return false;
    rect = *m_mainRect;
    return true;
}

bool CHeadlessUiHost::ShellOpen(const char* path) {
    WriteLog(CString("Shell open \"") + (path ? path : "") + "\": nothing to open it with");
    return false;
}

// ---- printers ----

namespace {

// A headless printer's settings record: "paper;source;orientation;left;top;right;bottom".
std::vector<BYTE> PageRecord(const PageSetupRequest& r) {
    CString text = FormatString("%d;%d;%d;%d;%d;%d;%d", r.paper, r.source, r.orientation, r.margins.left,
                                r.margins.top, r.margins.right, r.margins.bottom);
    // The record is the bare text without a terminating zero; ReadPageRecord adds the end itself
    // by building a string.
    return std::vector<BYTE>(text.c_str(), text.c_str() + text.GetLength());
}

bool ReadPageRecord(const std::vector<BYTE>& bytes, PageSetupRequest& r) {
    std::string text(bytes.begin(), bytes.end());
    int v[7];
    char tail = 0;
    // The extra character at the end catches trailing text. Seven numbers alone give 7, seven
    // numbers followed by an x give 8, and six numbers give 6; only 7 is accepted.
    if (std::sscanf(text.c_str(), "%d;%d;%d;%d;%d;%d;%d%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &tail) != 7)
        return false;
    // The paper must be an index into the printer's papers. Source 0 passes even when the printer
    // lists no sources, while a higher one must be in the list.
    if (v[0] < 0 || size_t(v[0]) >= r.papers.size() || v[1] < 0 ||
        (v[1] > 0 && size_t(v[1]) >= r.sources.size()) ||
        (v[2] != PageSetupRequest::DMORIENT_PORTRAIT && v[2] != PageSetupRequest::DMORIENT_LANDSCAPE))
        return false;
    // The request is changed only after all checks have passed, so a refused record leaves it as
    // it was.
    r.paper = v[0];
    r.source = v[1];
    r.orientation = v[2];
    r.margins = {v[3], v[4], v[5], v[6]};
    return true;
}

}  // namespace

int CHeadlessUiHost::LoadPrinter(PageSetupRequest& request) {
    request.error = 0;
    const PageSetupRequest* printer = nullptr;
    if (request.deviceName.IsEmpty()) {
        if (!m_printers.empty()) printer = &m_printers.front();
        if (!printer) request.error = PageSetupRequest::PDERR_NODEFAULTPRN;
    } else {
        // The search runs to the end, so of several printers with the same name the one added last
        // is used.
        for (const PageSetupRequest& p : m_printers)
            if (p.deviceName == request.deviceName) printer = &p;
        if (!printer) request.error = PageSetupRequest::PDERR_PRINTERNOTFOUND;
    }
    if (printer) {
        PageSetupRequest loaded = *printer;
        // The record is read into a copy of the printer's entry, so its numbers are checked
        // against that printer's papers and sources. Without a record the printer's own starting
        // page stays.
        if (!request.deviceMode.empty() && !ReadPageRecord(request.deviceMode, loaded)) {
            request.error = PageSetupRequest::PDERR_DNDMMISMATCH;
        } else {
            loaded.deviceMode = PageRecord(loaded);
            // The whole request is replaced by the printer's data, error field included. On a
            // refusal only the error field of the request changes.
            request = loaded;
        }
    }
    WriteLog(CString("Printer \"") + request.deviceName + (request.error ? "\": refused" : "\": loaded"));
    return request.error ? IDCANCEL : IDOK;
}

bool CHeadlessUiHost::PickPrinter(PageSetupRequest& request) {
    std::optional<CString> name;
    if (!m_printerAnswers.empty()) {
        name = m_printerAnswers.front();
        m_printerAnswers.pop_front();
    }
    if (!name) {
        WriteLog("Printer choice: cancelled");
        return false;
    }
    // Loading goes into a separate request, so a cancelled choice or an unknown printer name
    // leaves the caller's request unchanged.
    PageSetupRequest chosen;
    chosen.deviceName = *name;
    if (LoadPrinter(chosen) != IDOK) return false;
    request = chosen;
    return true;
}

// Writes the chosen page back into the settings record, from which a later LoadPrinter restores
// it.
void CHeadlessUiHost::StorePageChoice(PageSetupRequest& request) { request.deviceMode = PageRecord(request); }

UINT CHeadlessUiHost::DoTextDrag(const TextDragRequest& request) {
    if (m_bKeepRecords) m_drags.push_back(request);
    UINT effect = DROPEFFECT_NONE;
    if (!m_dragAnswers.empty()) {
        // An effect the source does not allow is masked out: a queued copy (1) against a source
        // that allows only move (2) gives 1 & 2 = 0, which is no drop.
        effect = m_dragAnswers.front() & request.allowedEffects;
        m_dragAnswers.pop_front();
    }
    WriteLog(FormatString("drag \"%s\": %u", request.text.c_str(), effect));
    return effect;
}

void CHeadlessUiHost::Beep() {
    // The counter goes on even when records are not kept.
    ++m_nBeeps;
    WriteLog("beep");
}

// ---- window images, clipboard, printing ----

void CHeadlessUiHost::SetLetterKeyHeld(char letter, bool held) {
    // Both cases share one entry: 'c' becomes 'C' and uses index 2. Characters other than A to Z
    // are ignored.
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') m_letters[letter - 'A'] = held;
}

bool CHeadlessUiHost::IsLetterKeyHeld(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    // The range test must come first, because it keeps the index within the 26 entries; any other
    // character counts as not held.
    return letter >= 'A' && letter <= 'Z' && m_letters[letter - 'A'];
}

bool CHeadlessUiHost::GrabWindowImage(CDialog& dlg, UiImage& image) {
    if (!dlg.IsOpen()) return false;
    UiRect r = dlg.GetWindowRect();
    image.width = r.IsEmpty() ? 320 : r.Width();
    image.height = r.IsEmpty() ? 240 : r.Height();
    image.bitsPerPixel = 32;
    image.stride = image.width * 4;
    // Four bytes of 0xFF per pixel. At 320 x 240 the stride is 1280 and the buffer 307200 bytes;
    // the factors are widened first so that the product is not computed as int.
    image.bits.assign(size_t(image.stride) * size_t(image.height), 0xFF);
    return true;
}

bool CHeadlessUiHost::SetClipboardImage(const UiImage& image) {
    // The image is held apart from the clipboard's formats and bytes: it needs no OpenClipboard
    // and does not show up in IsClipboardFormatAvailable.
    m_clipboard = image;
    WriteLog(FormatString("Clipboard: image %d x %d", image.width, image.height));
    return true;
}

namespace {

// Stands in for a page while a draw callback runs. It only borrows the list it records into, and
// DrawPreview and Print create it as a local, so a callback must not keep a reference to it.
class RecordingPagePainter : public UiPagePainter {
public:
    // Images drawn go into out (none kept when it is null).
    RecordingPagePainter(const CString& job, int w, int h, std::vector<CHeadlessUiHost::PrintedImage>* out,
                         bool preview = false)
        : m_job(job), m_w(w), m_h(h), m_out(out), m_preview(preview) {}
    int PageWidth() const override { return m_w; }
    int PageHeight() const override { return m_h; }
    bool IsPreview() const override { return m_preview; }
    BOOL DrawImage(const UiImage& image, const UiRect& target) override {
        // An empty image is reported as not drawn. Any other image succeeds, even when no list is
        // there to record it.
        if (image.IsEmpty()) return FALSE;
        if (m_out) m_out->push_back({m_job, m_w, m_h, image.width, image.height, target, image});
        return TRUE;
    }

private:
    CString m_job;
    int m_w, m_h;
    std::vector<CHeadlessUiHost::PrintedImage>* m_out;
    bool m_preview;
};

}  // namespace

// ---- print previews ----

class CHeadlessUiHost::PreviewWindow : public IPreviewWindow {
public:
    // The window owns the preview model, so the model lives until the window leaves m_previews.
    PreviewWindow(CHeadlessUiHost& host, std::unique_ptr<CPreviewView> preview)
        : m_host(host), m_preview(std::move(preview)) {}
    void Redraw() override { m_host.DrawPreview(*m_preview); }
    void Close() override { m_host.ClosePreview(this); }
    CPreviewView* Preview() const { return m_preview.get(); }
    bool open = true;

private:
    CHeadlessUiHost& m_host;
    std::unique_ptr<CPreviewView> m_preview;
};

std::vector<CPreviewView*> CHeadlessUiHost::OpenPreviews() const {
    std::vector<CPreviewView*> open;
    // A closed preview stays in the list until its posted removal has run, so it has to be
    // filtered out here.
    for (const auto& w : m_previews)
        if (w->open) open.push_back(w->Preview());
    return open;
}

bool CHeadlessUiHost::ShowPrintPreview(std::unique_ptr<CPreviewView> preview) {
    if (!preview) return false;
    m_previews.push_back(std::make_unique<PreviewWindow>(*this, std::move(preview)));
    // This pointer stays valid when further previews make the vector grow, because the vector
    // holds pointers to the windows.
    PreviewWindow* window = m_previews.back().get();
    WriteLog(CString("Print preview \"") + window->Preview()->GetJob().jobName + "\": open");
    window->Preview()->HostOpened(window);
    DrawPreview(*window->Preview());
    return true;
}

void CHeadlessUiHost::DrawPreview(CPreviewView& preview) {
    // Counts every draw, the first one included, whether or not its images are recorded.
    ++m_nPreviewDraws;
    RecordingPagePainter page(preview.GetJob().jobName, m_pageWidth, m_pageHeight, m_bKeepRecords ? &m_printed : nullptr,
                              true);
    preview.DrawPage(page);
}

void CHeadlessUiHost::ClosePreview(PreviewWindow* window) {
    if (!window->open) return;
    // Marked closed before the model is told, so a Close coming back from HostClosed returns at
    // once and the removal is posted only once.
    window->open = false;
    window->Preview()->HostClosed();
    WriteLog(CString("Print preview \"") + window->Preview()->GetJob().jobName + "\": closed");
    // The model may be running one of its own commands: it goes once that has returned.
    Post([this, window] {
        std::erase_if(m_previews, [window](const auto& w) { return w.get() == window; });
    });
}

int CHeadlessUiHost::Print(const PrintRequest& job, const std::function<BOOL(UiPagePainter&)>& drawPage) {
    bool ok = true;
    if (!m_printAnswers.empty()) {
        // One answer is used up per job; only a queued false cancels, and then the page callback
        // is not called.
        ok = m_printAnswers.front();
        m_printAnswers.pop_front();
    }
    if (!ok) {
        WriteLog(CString("Print \"") + job.jobName + "\": cancelled");
        return IDCANCEL;
    }
    RecordingPagePainter page(job.jobName, m_pageWidth, m_pageHeight, m_bKeepRecords ? &m_printed : nullptr);
    // A missing callback counts as a page that was not drawn, so the job ends with IDABORT.
    BOOL drawn = drawPage ? drawPage(page) : FALSE;
    WriteLog(CString("Print \"") + job.jobName + (drawn ? "\": one page" : "\": aborted"));
    return drawn ? IDOK : IDABORT;
}

// ---- Keyboard focus and edit boxes ------------------------------------------------------------------

void CHeadlessUiHost::SetEditCanUndo(const void* window, bool canUndo) {
    // Removing first keeps each window in the list at most once, so a single call with false is
    // enough to clear it.
    std::erase(m_undoableEdits, window);
    if (canUndo) m_undoableEdits.push_back(window);
}

bool CHeadlessUiHost::IsClipboardFormatAvailable(UINT format) {
    // Looks at the announced formats, not at the bytes. A format given through SetClipboardFormats
    // is available here although GetClipboardData finds no data for it.
    return std::find(m_clipboardFormats.begin(), m_clipboardFormats.end(), format) != m_clipboardFormats.end();
}

UINT CHeadlessUiHost::RegisterClipboardFormat(const char* name) {
    const CString key = name ? name : "";
    // A known name gets its old number back: registering A, B and A again gives 0xC000, 0xC001 and
    // 0xC000. Names must not be removed or reordered, since the number is the position in the
    // list.
    for (size_t i = 0; i < m_privateFormats.size(); ++i)
        if (m_privateFormats[i] == key) return UINT(0xC000 + i);
    m_privateFormats.push_back(key);
    return UINT(0xC000 + m_privateFormats.size() - 1);
}

bool CHeadlessUiHost::OpenClipboard() {
    // A second open without a close in between is refused in the same way as a clipboard held by
    // another program.
    if (m_bClipboardHeld || m_bClipboardOpen) {
        WriteLog("Clipboard: cannot be opened");
        return false;
    }
    m_bClipboardOpen = true;
    return true;
}

void CHeadlessUiHost::CloseClipboard() { m_bClipboardOpen = false; }

bool CHeadlessUiHost::SetClipboardData(UINT format, const std::vector<BYTE>& data) {
    if (!m_bClipboardOpen) return false;
    // Each write replaces the whole contents, so after two writes only the second format and its
    // bytes remain.
    m_clipboardData.clear();
    m_clipboardData[format] = data;
    m_clipboardFormats = {format};
    WriteLog(FormatString("Clipboard: %u bytes of format %u", unsigned(data.size()), format));
    return true;
}

bool CHeadlessUiHost::GetClipboardData(UINT format, std::vector<BYTE>& data) {
    if (!m_bClipboardOpen) return false;
    auto it = m_clipboardData.find(format);
    // When the format has no bytes, the caller's buffer is left unchanged.
    if (it == m_clipboardData.end()) return false;
    data = it->second;
    return true;
}

void CHeadlessUiHost::EditCommand(const void* window, UiEditOperation op) {
    if (m_bKeepRecords) m_editOperations.push_back({window, op});
    // Undo and emptying the buffer both leave nothing to undo, so EditCanUndo answers false for
    // this window until SetEditCanUndo sets it again.
    if (op == UiEditOperation::Undo || op == UiEditOperation::EmptyUndoBuffer) SetEditCanUndo(window, false);
}

bool CHeadlessUiHost::EditCanUndo(const void* window) {
    return std::find(m_undoableEdits.begin(), m_undoableEdits.end(), window) != m_undoableEdits.end();
}
