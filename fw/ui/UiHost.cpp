/*
 * Keeps the pointer to the current host, which it does not own, and the helpers that go through
 * it. Message boxes ask GetUiHost at each call, so a newly set host serves the very next one.
 */
#include "fw/ui/UiHost.h"

#include <cstdio>

#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PreviewView.h"
#include "fw/ui/StringTable.h"

namespace {

UiHost* g_host = nullptr;

UiHost& DefaultHost() {
    // Built and set up on the first call that finds no current host; later calls reuse it.
    static CHeadlessUiHost host;
    static bool ready = false;
    if (!ready) {
        // Nothing reads this host's records back: what it is shown goes to standard error only.
        host.SetKeepRecords(false);
        host.SetLogSink([](const CString& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        ready = true;
    }
    return host;
}

}  // namespace

UiHost& GetUiHost() { return g_host ? *g_host : DefaultHost(); }

UiHost* SetUiHost(UiHost* host) {
    // Handing back the old pointer is what lets ScopedUiHost scopes nest and restore in reverse
    // order.
    UiHost* previous = g_host;
    g_host = host;
    return previous;
}

const char* DefaultMessageBoxCaption() { return "Korvex"; }

int UiMessageBox(const char* text, UINT type, const char* caption) {
    return GetUiHost().MessageBox(text, caption ? caption : DefaultMessageBoxCaption(), type);
}

int UiMessageBox(UINT stringId, UINT type, const char* caption) {
    return UiMessageBox(LoadUiString(stringId), type, caption);
}

bool UiHost::ShowPrintPreview(std::unique_ptr<CPreviewView> /*preview*/) { return false; }

int PageSetupRequest::PaperWidth() const {
    if (paper < 0 || size_t(paper) >= papers.size()) return 0;
    const PrinterPaper& p = papers[size_t(paper)];
    // Papers are stored upright: one 8000 wide and 11000 high answers 11000 here in landscape, and
    // PaperHeight then answers 8000.
    return orientation == DMORIENT_LANDSCAPE ? p.height : p.width;
}

int PageSetupRequest::PaperHeight() const {
    if (paper < 0 || size_t(paper) >= papers.size()) return 0;
    const PrinterPaper& p = papers[size_t(paper)];
    return orientation == DMORIENT_LANDSCAPE ? p.width : p.height;
}
