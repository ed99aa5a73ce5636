#pragma once
// CMainFrame: the MDI main frame. It owns the bars around the model windows (three tool bars, the
// status bar, the time bar, the message bar and the hidden location, layer and property bars),
// the message window, full-screen mode, the MDI children and the tick pump: a one-shot 20 ms
// timer whose event, guarded against re-entry, runs the application's tick, which arms the next
// one as its last step. The window itself comes from the host (CFrameHost).
#include <functional>
#include <memory>
#include <vector>

#include "app/CoolBar.h"
#include "app/LayerBar.h"
#include "app/StartupFrame.h"
#include "app/TimingDialogBar.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/Dialog.h"
#include "app/DeviceCommDlg.h"
#include "app/LocationBar.h"

class CChildFrame;
class CDocumentWindows;
class CExternalControlServer;
class CFrameHost;
class CKorvexView;

class CMainFrame {
public:
    enum : UINT {
        // Bars.
        IDR_MAINFRAME = 128,          // standard tool bar
        IDR_DEVICEBAR = 129,          // device tool bar
        IDR_VIEWBAR = 167,            // view tool bar
        AFX_IDW_TOOLBAR = 59392,
        AFX_IDW_STATUS_BAR = 59393,
        ID_TIME_BAR = 106,
        ID_MESSAGE_BAR = 121,
        ID_LOCATION_BAR = 201,
        ID_LAYER_BAR = 33275,
        ID_PROPERTY_BAR = 33283,
        IDD_MESSAGE_BAR = 120,
        IDC_MESSAGE_TEXT = 1130,
        // Commands.
        ID_VIEW_DEVICEBAR = 32984,
        ID_VIEW_VIEWBAR = 32985,
        ID_FULL_SCREEN = 33269,
        // The Window menu's list of the open model windows: one command per window, every open
        // window listed (the first nine with their digit as the mnemonic).
        AFX_IDM_FIRST_MDICHILD = 0xFF00,
        kWindowListCount = 64,
        ID_RUBBER_BAND = 32788,                   // the view's commands on the view tool bar
        ID_AUTO_CONNECT_ON_DROP = 32998,
        ID_AUTO_CONNECT_ON_DESIGNATION = 32999,
        // The document's editing commands in the Edit menu.
        ID_EDIT_DELETE = 32777,
        ID_EDIT_SELECT_ALL = 57642,
        ID_EDIT_GROUP = 32870,
        ID_EDIT_UNGROUP = 32871,
        // The tick message and its timer.
        WM_TICK = 0x0400 + 6,
        kTickDelayMs = 20,
        kTickResolutionMs = 10,
        // The message window keeps at most this many characters before a line is appended ...
        kMessageTextLimit = 10000,
        // ... and drops this many from its start when it reaches the limit.
        kMessageTextCut = 5000,
    };

    // onTick is the application's tick; it re-arms the timer itself (ArmTickTimer).
    CMainFrame(CFrameHost& host, std::function<void()> onTick);
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Builds the bars and the menus and asks the host for the window; -1 when that fails.
    int OnCreate();
    FrameModel& GetModel() { return m_model; }
    CFrameHost& GetHost() { return m_host; }

    // ---- The tick pump --------------------------------------------------------------------------
    // Arms the next tick: a one-shot timer of 20 ms whose event calls OnTickMessage.
    void ArmTickTimer();
    // The tick message: dropped while a tick runs, put off to the next timer while a model is
    // read; otherwise runs the application's tick.
    int OnTickMessage();
    BOOL IsBusy() const { return m_bBusy; }
    UINT GetTickTimerId() const { return m_nTickTimerId; }

    // ---- Message window and time bar ------------------------------------------------------------
    // Appends text + CR LF; a window holding 10000 characters or more first loses its first 5000.
    int AppendMessageText(const CString& text);
    CString GetMessageText() const;
    // The time bar's wall clock, simulated clock, simulated date and execution time: each sets its
    // control only when the text differs from the one it set last.
    void SetClockText(const CString& text);
    void SetSimTimeText(const CString& text);
    void SetSimDateText(const CString& text);
    void SetRunTimeText(const CString& text);
    void SetFrameTimeText(const CString& text);
    CTimingDialogBar& GetTimeBar() { return m_wndTimeBar; }
    CDialog& GetMessageBar() { return m_wndMessageBar; }
    // How many times a time-bar control's text was set (the setters skip repeated texts).
    int GetTimeBarTextSets() const { return m_nTimeBarTextSets; }

    // ---- Bars --------------------------------------------------------------------------------------
    bool IsBarVisible(UINT barId) const;
    // The three tool bars (standard, device, view), made by OnCreate from the frame's model.
    const std::vector<std::unique_ptr<CCoolBar>>& GetToolBars() const { return m_toolBars; }
    CCoolBar* FindToolBar(UINT barId) const;
    void ShowControlBar(UINT barId, bool visible);
    // The dialog bars in the order the frame made them, with the side each docks on
    // (CInitDialogBar::Dock*); the host docks them when it builds the window.
    struct DialogBarEntry {
        UINT barId;
        CDialog* bar;
        DWORD dockSide;
    };
    const std::vector<DialogBarEntry>& GetDialogBars() const { return m_dialogBars; }
    CLocationBar& GetLocationBar() { return m_wndLocationBar; }
    CLayerBar& GetLayerBar() { return m_wndLayerBar; }
    CDeviceCommDlg& GetPropertyBar() { return m_wndPropertyBar; }
    // Commands 33275 and 33283: toggle the layer bar or the property bar; a bar that becomes
    // visible shows the selection of the active window's document.
    void OnViewLayerBar();
    void OnViewPropertyBar();
    // The layer bar's "设定" button: the bar applies its layers to the selection, and the active
    // document is marked modified and redrawn.
    void OnApplyLayers();
    // A document is closing: the bars filled from its selection let it go.
    void ForgetDocument(const class CKorvexDoc& doc);

    // ---- MDI children ------------------------------------------------------------------------------
    // A new child window of the document showing the view; null when the host cannot make it.
    CChildFrame* CreateChild(CDocumentWindows& doc, std::unique_ptr<CKorvexView> view);
    // Closes the child's window and deletes it with its view.
    void DestroyChild(CChildFrame* child);
    // The child window's close box: the last window of a document with unsaved changes asks
    // first (onQueryCloseDocument); FALSE when it stays open.
    BOOL OnCloseChild(CChildFrame* child);
    // The Window menu's choice: the index-th child window (in the order they opened) comes to
    // the front as the active one.
    void ActivateChildWindow(size_t index);
    // The host tells which child became active (null: none); the time bar then shows its
    // document's timing.
    void OnChildActivated(CChildFrame* child);
    CChildFrame* MDIGetActive() const { return m_pActiveChild; }
    const std::vector<std::unique_ptr<CChildFrame>>& GetChildren() const { return m_children; }
    // A child window closed (the document goes with its last window).
    std::function<void(CDocumentWindows&)> onChildClosed;
    // Asked before a document's last window closes by its close box; false keeps it open.
    std::function<bool(CDocumentWindows&)> onQueryCloseDocument;
    // Asked before the program quits (the Exit command); false keeps it running.
    std::function<bool()> onQueryClose;

    // ---- External control ------------------------------------------------------------------------
    // The server an outside control system drives the program through; commands 41047 (start, on
    // port 700) and 41048 (stop).
    CExternalControlServer& GetControlServer() { return *m_pControlServer; }

    // ---- Full screen -------------------------------------------------------------------------------
    void EnterFullScreen();
    // Command 33269: leaves when on, else enters.
    void OnFullScreen();
    // A key went down (ESC leaves full screen); the key goes on in every case.
    void PreTranslateKeyDown(UINT key);
    BOOL IsFullScreen() const { return m_bFullScreen; }

    // ---- Application commands in the menus (print set-up in File; help and About in Help) ----
    // Called before OnCreate; the commands are in the frame's command table. File items first
    // (0: a separator), the recent-file items before Exit, the tool items at the start of the
    // standard tool bar.
    void AddApplicationMenus(std::vector<UINT> fileItems, std::vector<UINT> helpItems,
                             std::vector<UINT> recentItems = {}, std::vector<UINT> toolItems = {});

private:
    struct BarState {
        UINT barId;
        bool visible;
    };
    void BuildCommands();
    void BuildMenus();
    // The device menu (a pop-up per device family) and the special-device menu, from the
    // add-device table; the device tool bar's buttons.
    void BuildDeviceMenus();
    static std::vector<UINT> DeviceToolBarButtons();
    // The view tool bar: full screen, the rubber band and connection switches, then the view's
    // projection, camera and viewpoint commands.
    static std::vector<UINT> ViewToolBarButtons();
    // The frame's commands ask the active child's document first (none without an active child).
    void RouteCommandsToActiveDocument();
    void BuildMessageBar();
    // Makes the time, location, layer and property bars; FALSE when one cannot be made.
    BOOL CreateDialogBars();
    class CKorvexDoc* ActiveDocument() const;
    void ToggleBar(UINT barId);
    void SetTimeBarText(UINT controlId, CString& last, const CString& text);
    void RestoreBarsAfterFullScreen();
    void LeaveFullScreen();
    BarState* FindBar(UINT barId);
    const BarState* FindBar(UINT barId) const;

    CFrameHost& m_host;
    std::function<void()> m_onTick;
    FrameModel m_model;
    CTimingDialogBar m_wndTimeBar;
    CDialog m_wndMessageBar;
    CLocationBar m_wndLocationBar;
    CLayerBar m_wndLayerBar;
    CDeviceCommDlg m_wndPropertyBar;
    std::vector<DialogBarEntry> m_dialogBars;
    std::vector<std::unique_ptr<CCoolBar>> m_toolBars;
    std::vector<BarState> m_bars;
    int m_bBusy = 0;
    UINT m_nTickTimerId = 0;
    CString m_strLastClock, m_strLastSimTime, m_strLastSimDate, m_strLastRunTime, m_strLastFrameTime;
    int m_nTimeBarTextSets = 0;
    // Message window: its text and its length in characters.
    CString m_strMessages;
    int m_nMessageChars = 0;
    std::vector<std::unique_ptr<CChildFrame>> m_children;
    CChildFrame* m_pActiveChild = nullptr;
    // Full screen: the bars' visibility when it was entered, the child's maximised state.
    std::vector<BarState> m_savedBars;
    BOOL m_bChildMaximized = FALSE;
    BOOL m_bFullScreen = FALSE;
    // Application commands the menus show.
    std::vector<UINT> m_appFileItems, m_appHelpItems, m_appRecentItems, m_appToolItems;
    std::unique_ptr<CExternalControlServer> m_pControlServer;
};
