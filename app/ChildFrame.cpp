/*
 * Ties one view to its document and to the main frame, and keeps the device-library pop-up of the
 * menu bar. The constructor attaches the view to the document and the destructor detaches it; the
 * bar, placement and full-screen calls pass on to the main frame or its host. The library menu is
 * rebuilt from disk each time it is put in or a folder is chosen, and the document's entry list is
 * refilled in the same walk, so both follow one order.
 */
#include "app/ChildFrame.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "app/DocumentWindows.h"
#include "core/doc/KorvexDoc.h"
#include "app/FrameHost.h"
#include "app/MainFrame.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "view/KorvexView.h"

namespace {

const StringTableEntry kChildFrameStrings[] = {
    {CChildFrame::IDS_LIBRARY_MENU, nullptr, "设备库文件(&L)"},
    {CChildFrame::IDS_CHOOSE_LIBRARY_FOLDER, nullptr, "指定文件夹(&F)"},
    {CChildFrame::IDS_LIBRARY_FOLDER_PROMPT, nullptr, "请选择存放设备库的文件夹。"},
    {CChildFrame::ID_TOGGLE_LIBRARY_MENU, nullptr, "设备库文件菜单的表示/非表示\n设备库文件菜单表示的切换"},
};
const StringTableRegistrar kRegisterChildFrameStrings(kChildFrameStrings,
                                                      sizeof(kChildFrameStrings) / sizeof(kChildFrameStrings[0]));

constexpr size_t kLibraryMenuPosition = 10;

struct FolderEntry {
    std::string name;
    bool folder;
};

// The entries of a folder in the order the Windows file system gives them: by name, letters
// compared in upper case. "." and ".." are not entries; a link to a folder is left out (following
// it could list a folder inside itself without end), a link to a file counts as the file.
std::vector<FolderEntry> ReadFolder(const CString& folder) {
    namespace fs = std::filesystem;
    // A folder that cannot be opened sets ec, the loop is not entered and the answer is an empty
    // list.
    std::vector<FolderEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(fw::ResolvePath(folder).str(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        // The queries have error codes of their own: the loop ends on ec, and one unreadable entry
        // must not cut the listing short.
        std::error_code linkEc, statEc;
        const bool isLink = e.is_symlink(linkEc);
        const bool isFolder = e.is_directory(statEc);
        if (isLink && isFolder) continue;
        entries.push_back({e.path().filename().string(), isFolder});
    }
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of non-ASCII names can be.
    auto upper = [](const std::string& s) {
        std::string u = s;
        for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
        return u;
    };
    // Upper case matters for characters between the two letter ranges: "AB" comes before "a_1"
    // because 'B' is below '_', while a lower-case comparison would turn them round. Names that
    // differ only in case fall back to their own bytes, so the order stays fixed.
    std::sort(entries.begin(), entries.end(), [&](const FolderEntry& a, const FolderEntry& b) {
        const std::string ua = upper(a.name), ub = upper(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return entries;
}

// The length test keeps the substr start from wrapping below zero. "Rack.PRT" passes.
bool IsLibraryFileName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".prt";
}

}  // namespace

CChildFrame::CChildFrame(CMainFrame& mainFrame, CDocumentWindows& doc, std::unique_ptr<CKorvexView> view)
    : m_mainFrame(mainFrame), m_document(doc), m_pView(std::move(view)) {
    m_pView->SetDocument(&doc.GetDocument());
    m_pView->SetParentFrame(this);
    // The new view takes the document's layers and light (its first update).
    m_pView->OnUpdate();
    // The document gets a plain pointer while this frame owns the view, so the destructor has to
    // remove it before m_pView is released.
    m_document.AddView(m_pView.get());
    m_strTitle = doc.GetTitle();
    m_pView->AddViewCommands(m_viewCommands);
    AddFrameCommands();
    m_viewCommands.SetFirst(&doc.GetCommands());
}

void CChildFrame::AddFrameCommands() {
    m_viewCommands.Add(ID_TOGGLE_LIBRARY_MENU, kToggleLibraryMenuText, [this] { OnToggleLibraryMenu(); },
                       [this](CCmdUI& ui) { OnUpdateToggleLibraryMenu(ui); });
    m_viewCommands.Add(ID_CHOOSE_LIBRARY_FOLDER, LoadUiString(IDS_CHOOSE_LIBRARY_FOLDER),
                       [this] { OnChooseLibraryFolder(); });
}

CChildFrame::~CChildFrame() {
    m_document.RemoveView(m_pView.get());
    m_pView->OnDestroy();
}

CKorvexDoc* CChildFrame::GetDocument() const { return &m_document.GetDocument(); }

CString CChildFrame::GetDocumentTitle() const { return m_document.GetTitle(); }

void CChildFrame::SetWindowText(const CString& title) {
    if (title == m_strTitle) return;
    m_strTitle = title;
    m_mainFrame.GetHost().SetChildTitle(*this, title);
}

void CChildFrame::EnterFullScreen() { m_mainFrame.EnterFullScreen(); }

BOOL CChildFrame::IsFullScreen() const { return m_mainFrame.IsFullScreen(); }

void CChildFrame::RefreshLocationBar() { m_mainFrame.GetLocationBar().Refresh(GetDocument()); }

void CChildFrame::ShowSelectionInBars() {
    CKorvexDoc* doc = GetDocument();
    m_mainFrame.GetLocationBar().Refresh(doc);
    m_mainFrame.GetPropertyBar().SetElementList(&doc->GetSelection(), doc);
    m_mainFrame.GetLayerBar().ShowSelection(&doc->GetSelection());
}

BOOL CChildFrame::ExecuteCommand(UINT id) { return m_mainFrame.GetModel().commands.Execute(id); }

BOOL CChildFrame::ResizeViewClient(int width, int height) {
    // Tested before the cascade, so a refused size moves no window.
    if (width <= 0 || height <= 0) return FALSE;
    CFrameHost& host = m_mainFrame.GetHost();
    host.CascadeChildren();
    // The view that asks records the movie: its own window takes the size (it is the active one
    // whenever the command comes from the menu).
    return host.ResizeChildClient(*this, width, height);
}

void CChildFrame::SetWindowPlacement(const Placement& placement) {
    m_placement = placement;
    m_mainFrame.GetHost().ApplyChildPlacement(*this);
}

const CChildFrame::Placement& CChildFrame::GetWindowPlacement() const {
    // The host reads into copies, so a failed read leaves the stored placement whole.
    int showCmd = m_placement.showCmd;
    int rect[4];
    std::copy_n(m_placement.normalPosition, 4, rect);
    if (m_mainFrame.GetHost().ReadChildPlacement(const_cast<CChildFrame&>(*this), showCmd, rect)) {
        m_placement.showCmd = showCmd;
        std::copy_n(rect, 4, m_placement.normalPosition);
    }
    return m_placement;
}

// ---- Device-library menu --------------------------------------------------------------------------

int CChildFrame::FindLibraryMenu() const {
    return FindMenuItemByText(m_mainFrame.GetModel().menu.Popups(), LoadUiString(IDS_LIBRARY_MENU));
}

void CChildFrame::RedrawMenuBar() { m_mainFrame.GetHost().MenusChanged(); }

void CChildFrame::OnToggleLibraryMenu() {
    CMenuModel& menuBar = m_mainFrame.GetModel().menu;
    const int pos = FindLibraryMenu();
    if (pos >= 0) {
        menuBar.RemovePopup(size_t(pos));
    } else {
        // The first item goes in before the rebuild, because RebuildLibraryMenu keeps item 0 and
        // replaces whatever follows it.
        MenuItem& popup = menuBar.InsertPopup(kLibraryMenuPosition, LoadUiString(IDS_LIBRARY_MENU));
        CMenuModel::AddCommand(popup, ID_CHOOSE_LIBRARY_FOLDER, LoadUiString(IDS_CHOOSE_LIBRARY_FOLDER));
        RebuildLibraryMenu();
    }
    RedrawMenuBar();
}

void CChildFrame::OnUpdateToggleLibraryMenu(CCmdUI& ui) { ui.SetCheck(FindLibraryMenu() >= 0 ? 1 : 0); }

void CChildFrame::OnChooseLibraryFolder() {
    CKorvexDoc* doc = GetDocument();
    CString folder;
    // The backslash is added because ListLibraryFiles joins folder and file name without a
    // separator. A cancelled picker leaves the document's folder alone.
    if (GetUiHost().PickFolder(LoadUiString(IDS_LIBRARY_FOLDER_PROMPT),
                               fw::ResolvePath(doc->GetDeviceLibraryFolder()), folder))
        doc->SetDeviceLibraryFolder(folder + "\\");
    RebuildLibraryMenu();
    RedrawMenuBar();
}

void CChildFrame::RebuildLibraryMenu() {
    const int pos = FindLibraryMenu();
    if (pos < 0) return;
    MenuItem& popup = m_mainFrame.GetModel().menu.Popups()[size_t(pos)];
    // Item 0 is the folder command and stays.
    if (popup.items.size() > 1) popup.items.erase(popup.items.begin() + 1, popup.items.end());
    CMenuModel::AddSeparator(popup);
    CKorvexDoc* doc = GetDocument();
    doc->GetLibraryEntries().RemoveAll();
    int counter = 0;
    // With no file listed, the sub-menus have been dropped again as well, so the last item is the
    // separator just added and pop_back removes exactly that.
    if (ListLibraryFiles(popup, doc->GetDeviceLibraryFolder(), counter) == 0) popup.items.pop_back();
}

// counter runs on through the recursion, which keeps item ids unique across folders. Folder paths
// enter the entry list but take no id: a folder A with x.prt, followed by y.prt, gives the entries
// A\, A\x.prt, y.prt and the items 40000 for x.prt and 40001 for y.prt. Item n is therefore the
// n-th entry that is not a folder, not the n-th entry.
int CChildFrame::ListLibraryFiles(MenuItem& menu, const CString& folder, int& counter) {
    CStringList& entries = GetDocument()->GetLibraryEntries();
    int listed = 0;
    for (const FolderEntry& e : ReadFolder(folder)) {
        const CString name(e.name.c_str());
        const CString path = folder + name;
        if (e.folder) {
            entries.AddTail(path + "\\");
            // The sub-menu is filled from the pop-up just appended (a file item of the same name
            // further up must not take its place).
            menu.items.push_back(MenuItem{MenuItem::Kind::Popup, 0, name, {}});
            // The recursion appends to the sub-menu's own items and not to menu.items, so the
            // reference from back() stays valid during the call.
            const int inside = ListLibraryFiles(menu.items.back(), path + "\\", counter);
            if (inside == 0) menu.items.pop_back();
            listed += inside;
        } else if (IsLibraryFileName(e.name) && counter < int(kMaxLibraryFiles)) {
            entries.AddTail(path);
            CMenuModel::AddCommand(menu, ID_FIRST_LIBRARY_FILE + UINT(counter), name);
            ++counter;
            ++listed;
        }
    }
    return listed;
}
