#include "app/MainFrame.h"

#include <algorithm>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/ExternalControlServer.h"
#include "app/FrameHost.h"
#include "app/LogOptionsDlg.h"
#include "core/ElementLoadTracker.h"
#include "core/InstanceCounters.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/LocationMasterExport.h"
#include "core/doc/MasterDataExport.h"
#include "core/doc/SimulationDefinition.h"
#include "devices/conveyors/sorters/SortingLineCommand.h"
#include "fw/DateTime.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobManagerCommands.h"
#include "view/KorvexView.h"
#include "worker/WorkerDistanceDlg.h"

namespace {

// Items of the environment menu's customer tools that are commands of other menus.
constexpr UINT kCustomerJobManagerTool = 33636;
constexpr UINT kSatelliteForkCraneTool = 33629;  // the satellite-fork crane's add command

// Characters (not bytes) of a UTF-8 text.
int CountChars(const char* s, size_t bytes) {
    int n = 0;
    for (size_t i = 0; i < bytes; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Byte offset of character number `chars` of a UTF-8 text.
size_t CharOffset(const std::string& s, int chars) {
    size_t i = 0;
    for (int n = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == chars) return i;
            ++n;
        }
    }
    return s.size();
}

}  // namespace

CMainFrame::CMainFrame(CFrameHost& host, std::function<void()> onTick)
    : m_host(host), m_onTick(std::move(onTick)), m_wndMessageBar(IDD_MESSAGE_BAR),
      m_pControlServer(std::make_unique<CExternalControlServer>(*this)) {
    m_bars = {
        {IDR_MAINFRAME, true},  {IDR_DEVICEBAR, true},    {IDR_VIEWBAR, true},     {AFX_IDW_STATUS_BAR, true},
        {ID_TIME_BAR, true},    {ID_LOCATION_BAR, false}, {ID_MESSAGE_BAR, true},  {ID_LAYER_BAR, false},
        {ID_PROPERTY_BAR, false},
    };
    // Elements made by their creation operation are numbered from 1 again.
    ResetElementInstanceCounter();
    BuildMessageBar();
    m_wndTimeBar.SetCommandTarget(&m_model.commands);
    m_wndLayerBar.OnCommandId(CLayerBar::ID_APPLY_LAYERS, [this] { OnApplyLayers(); });
    // The property bar's buttons are handled by the active document.
    for (UINT id : {UINT(CDeviceCommDlg::IDC_APPLY), UINT(CDeviceCommDlg::IDC_COLOR1_BUTTON),
                    UINT(CDeviceCommDlg::IDC_COLOR1_BUTTON + 1), UINT(CDeviceCommDlg::IDC_COLOR1_BUTTON + 2)})
        m_wndPropertyBar.OnCommandId(id, [this, id] { m_model.commands.Execute(id); });
}

CMainFrame::~CMainFrame() {
    m_pControlServer->Stop();
    if (GetFrameCommandTable() == &m_model.commands) SetFrameCommandTable(nullptr);
    if (m_nTickTimerId) m_host.KillTickTimer(m_nTickTimerId);
    m_pActiveChild = nullptr;
    while (!m_children.empty()) DestroyChild(m_children.back().get());
    m_host.DestroyFrameWindow();
}

void CMainFrame::BuildMessageBar() {
    m_wndMessageBar.SetWindowText("消息栏");
    m_wndMessageBar.AddControl(IDC_MESSAGE_TEXT, ControlKind::Edit, "", {}, StyleMultiLine | StyleReadOnly);
}

int CMainFrame::OnCreate() {
    m_model.title = "Korvex";
    BuildCommands();
    SetFrameCommandTable(&m_model.commands);  // context-menu choices are routed here
    BuildMenus();
    // File, edit and run commands on the standard tool bar; the run commands are the document's.
    std::vector<UINT> standard = m_appToolItems;
    if (!standard.empty()) standard.push_back(0);
    for (UINT id : {UINT(CKorvexDoc::ID_START_STOP), UINT(CKorvexDoc::ID_RESET), 0u, UINT(ID_APP_EXIT), 0u,
                    UINT(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS), 0u, UINT(CKorvexView::ID_RUBBER_BAND_ZOOM),
                    UINT(CKorvexView::ID_SAVE_SCREEN)})
        standard.push_back(id);
    // The active view's editing modes.
    standard.push_back(0);
    for (UINT id : {UINT(CKorvexView::ID_MOVE_BY_DRAG), UINT(CKorvexView::ID_PICKABLE_BOXES),
                    UINT(CKorvexView::ID_MOVE_SUB_DEVICES), UINT(CKorvexView::ID_WHEEL_HEIGHT),
                    UINT(CKorvexView::ID_DIRECT_GROUP_SELECT)})
        standard.push_back(id);
    // The layer switches of the active view.
    standard.push_back(0);
    for (UINT id : CKorvexView::kLayerCommands) standard.push_back(id);
    m_model.toolBars = {
        {IDR_MAINFRAME, "Standard", standard, true},
        {IDR_DEVICEBAR, "Device", DeviceToolBarButtons(), true},
        {IDR_VIEWBAR, "View", ViewToolBarButtons(), true},
    };
    // The standard and device bars dock at the top, the view bar on the left.
    m_toolBars.clear();
    for (const ToolBarModel& bar : m_model.toolBars)
        m_toolBars.push_back(
            std::make_unique<CCoolBar>(bar, bar.barId == IDR_VIEWBAR ? CCoolBar::DockLeft : CCoolBar::DockTop));
    m_model.statusPanes = {"CAP", "NUM", "SCRL"};
    if (!CreateDialogBars()) return -1;
    if (!m_host.CreateFrameWindow(*this)) return -1;
    SetClockText(COleDateTime::GetCurrentTime().Format("%H:%M:%S"));
    for (const BarState& bar : m_bars) m_host.ShowBar(bar.barId, bar.visible);
    return 0;
}

void CMainFrame::BuildCommands() {
    CCommandTable& c = m_model.commands;
    c.Add(ID_APP_EXIT, "退出(&X)", [this] {
        if (!onQueryClose || onQueryClose()) GetUiHost().RequestQuit();
    });
    // The document's make-default command: named here for its tool-bar button, run by the document.
    c.Add(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS, "默认参数", {}).toolTip = "选择的设备的当前参数设定为设备默认参数。";
    auto toggle = [this](UINT command, const char* text, UINT barId) {
        m_model.commands.Add(command, text, [this, barId] { ToggleBar(barId); },
                             [this, barId](CCmdUI& ui) { ui.SetCheck(IsBarVisible(barId) ? 1 : 0); });
    };
    // The external control server: started on its port, stopped; the start item tells whether it runs.
    c.Add(CExternalControlServer::ID_CONTROL_SERVER_START, "セッション開始",
          [this] { m_pControlServer->Start(CExternalControlServer::kDefaultPort); },
          [this](CCmdUI& ui) {
              const bool running = m_pControlServer->IsRunning() != FALSE;
              ui.SetCheck(running ? 1 : 0);
              ui.Enable(running ? FALSE : TRUE);
              ui.SetText(running ? "通信中" : "セッション開始");
          });
    c.Add(CExternalControlServer::ID_CONTROL_SERVER_STOP, "TCP Server停止", [this] { m_pControlServer->Stop(); },
          [this](CCmdUI& ui) { ui.Enable(m_pControlServer->IsRunning()); });
    toggle(AFX_IDW_TOOLBAR, "工具栏(&T)", IDR_MAINFRAME);
    toggle(AFX_IDW_STATUS_BAR, "状态栏(&S)", AFX_IDW_STATUS_BAR);
    toggle(ID_VIEW_DEVICEBAR, "设备栏(&D)", IDR_DEVICEBAR);
    toggle(ID_VIEW_VIEWBAR, "视图控制栏(&V)", IDR_VIEWBAR);
    toggle(ID_TIME_BAR, "时间栏", ID_TIME_BAR);
    toggle(ID_MESSAGE_BAR, "消息栏", ID_MESSAGE_BAR);
    toggle(ID_LOCATION_BAR, "位置栏", ID_LOCATION_BAR);
    for (UINT i = 0; i < kWindowListCount; ++i) {
        c.Add(AFX_IDM_FIRST_MDICHILD + i, "", [this, i] { ActivateChildWindow(i); }, [this, i](CCmdUI& ui) {
            const bool listed = i < m_children.size();
            ui.Show(listed);
            if (!listed) return;
            ui.SetText(FormatString(i < 9 ? "&%u %s" : "%u %s", i + 1, m_children[i]->GetWindowText().c_str()));
            ui.SetCheck(m_children[i].get() == m_pActiveChild ? 1 : 0);
        });
    }
    c.Add(ID_LAYER_BAR, "图层栏(&R)", [this] { OnViewLayerBar(); },
          [this](CCmdUI& ui) { ui.SetCheck(IsBarVisible(ID_LAYER_BAR) ? 1 : 0); });
    c.Add(ID_PROPERTY_BAR, "属性栏(&P)", [this] { OnViewPropertyBar(); },
          [this](CCmdUI& ui) { ui.SetCheck(IsBarVisible(ID_PROPERTY_BAR) ? 1 : 0); });
    // The property bar's "设定": its fields go to the selection, the document is modified and
    // every view redrawn. Its colour buttons open the picker.
    c.Add(CDeviceCommDlg::IDC_APPLY, "设定", [this] {
        m_wndPropertyBar.ApplyToElements();
        if (CKorvexDoc* doc = m_wndPropertyBar.GetDocument() ? m_wndPropertyBar.GetDocument() : ActiveDocument()) {
            doc->SetModifiedFlag();
            doc->RedrawAllViews();
        }
    });
    for (int n = 1; n <= 3; ++n)
        c.Add(CDeviceCommDlg::IDC_COLOR1_BUTTON + UINT(n - 1), "...", [this, n] { m_wndPropertyBar.ChooseColor(n); });
    // The library menu's switch, run and checked by the active model window.
    c.Add(CChildFrame::ID_TOGGLE_LIBRARY_MENU, CChildFrame::kToggleLibraryMenuText, {});
    c.Add(ID_FULL_SCREEN, "全画面显示(&F)", [this] { OnFullScreen(); },
          [this](CCmdUI& ui) { ui.SetCheck(m_bFullScreen ? 1 : 0); });
    // The document's run commands on the tool bar carry their names here; without an active
    // model window nothing handles them and they are disabled.
    // The view's rubber band and the automatic-connection switches, run and checked by the
    // active model window's view.
    // Their prompts and tool tips are the parts of their commands' strings.
    c.Add(ID_RUBBER_BAND, "选择", {});
    c.Add(ID_AUTO_CONNECT_ON_DROP, "自动连接距离内自动连接", {});
    c.Add(ID_AUTO_CONNECT_ON_DESIGNATION, "指定设备的自动连接", {});
    // The active view's layer switches and label switches.
    for (int i = 0; i < 8; ++i) c.Add(CKorvexView::kLayerCommands[i], CKorvexView::LayerCommandText(i + 1), {});
    c.Add(CKorvexView::ID_SHOW_NAME_TIPS, "显示设备名(&N)", {});
    c.Add(CKorvexView::ID_SHOW_CONNECTION_NAMES, "显示连接名(&C)", {});
    // The active view's picture and movie commands.
    c.Add(CKorvexView::ID_SAVE_SCREEN, "在位图文件中保存画面(&B)...", {}).toolTip = "位图文件中保存画面";
    c.Add(CKorvexView::ID_MOVIE_SETTINGS, "视频输出设置(&O)...", {});
    c.Add(CKorvexView::ID_MOVIE_START, "开始制作AVI文件(&M)", {}).toolTip = "制作AVI文件";
    c.Add(CKorvexView::ID_MOVIE_STOP, "停止制作AVI文件(&S)", {}).toolTip = "停止制作AVI文件";
    // The active view's projection, camera and viewpoint commands.
    for (const CKorvexView::CameraCommandText& text : CKorvexView::GetCameraCommandTexts())
        CKorvexView::AddCameraCommand(c, text.id, {});
    // The active view's mode switches.
    for (const CKorvexView::ModeCommandText& text : CKorvexView::GetModeCommandTexts())
        CKorvexView::AddModeCommand(c, text.id, {});
    c.Add(CKorvexDoc::ID_START_STOP, "开始", {});
    c.Add(CKorvexDoc::ID_RESET, "重置", {});
    // The add-device commands carry their texts here for the menus and the device tool bar; the
    // active model window's document runs them (disabled without one).
    size_t count = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(count);
    for (size_t i = 0; i < count; ++i) c.Add(rows[i].id, rows[i].text, {}).toolTip = rows[i].text;
}

void CMainFrame::BuildDeviceMenus() {
    constexpr size_t kConveyorPopup = 0, kRackPopup = 2;
    size_t rowCount = 0, popupCount = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(rowCount);
    const char* const* popups = GetAddDeviceMenuPopups(popupCount);
    MenuItem& devices = m_model.menu.AddPopup("设备(&D)");
    for (size_t p = 0; p < popupCount; ++p) {
        MenuItem& popup = CMenuModel::AddPopup(devices, popups[p]);
        for (size_t i = 0; i < rowCount; ++i)
            if (rows[i].menu == 1 && rows[i].popup == int(p)) CMenuModel::AddCommand(popup, rows[i].id);
        // The racks' pop-up ends with the wizard that lays out a whole stock of racks at once.
        if (p == kRackPopup) CMenuModel::AddCommand(popup, CKorvexDoc::ID_RACK_WIZARD, "制作货架向导(&W)...");
        // The conveyors' pop-up ends with the command that lays out a whole sorting line.
        if (p == kConveyorPopup) CMenuModel::AddCommand(popup, ID_MAKE_SORTING_CONVEYORS, "自动制作分类传送带(&A)...");
    }
    MenuItem& special = m_model.menu.AddPopup("特殊设备(&T)");
    for (size_t i = 0; i < rowCount; ++i)
        if (rows[i].menu == 2) CMenuModel::AddCommand(special, rows[i].id);
}

std::vector<UINT> CMainFrame::ViewToolBarButtons() {
    using V = CKorvexView;
    return {ID_FULL_SCREEN, 0, ID_RUBBER_BAND, ID_AUTO_CONNECT_ON_DROP, ID_AUTO_CONNECT_ON_DESIGNATION, 0,
            // The projection switch and fitting the model.
            V::ID_TOGGLE_ORTHO, V::ID_FIT_MODEL, 0,
            // Showing every device and frames only.
            V::ID_SHOW_ALL, V::ID_FRAMES_ONLY, 0,
            // The held motions of the camera.
            V::ID_MOVE_X_PLUS, V::ID_MOVE_X_MINUS, V::ID_MOVE_Z_PLUS, V::ID_MOVE_Z_MINUS, V::ID_TURN_LEFT,
            V::ID_TURN_RIGHT, V::ID_ZOOM_IN, V::ID_ZOOM_OUT, 0,
            // The camera: its steps, walk-through, camera elements, stereo and the viewpoint schedule.
            V::ID_CAMERA_STEPS, V::ID_WALK_THROUGH, V::ID_CAMERA_ELEMENT_VIEW, V::ID_STEREO, V::ID_VIEWPOINT_PLAYBACK, 0,
            // Saved viewpoints and the recorded path.
            V::ID_ANIMATE_CAMERA, V::ID_EDIT_VIEWPOINT_TIMES, V::ID_PLAY_PATH, V::ID_PLAY_PATH_BACK};
}

std::vector<UINT> CMainFrame::DeviceToolBarButtons() {
    size_t count = 0;
    const UINT* buttons = GetAddDeviceToolBar(count);
    return std::vector<UINT>(buttons, buttons + count);
}

void CMainFrame::BuildMenus() {
    MenuItem& file = m_model.menu.AddPopup("文件(&F)");
    auto addItems = [](MenuItem& popup, const std::vector<UINT>& ids) {
        for (UINT id : ids) {
            if (id == 0) CMenuModel::AddSeparator(popup);
            else CMenuModel::AddCommand(popup, id);
        }
        if (!ids.empty()) CMenuModel::AddSeparator(popup);
    };
    addItems(file, m_appFileItems);
    // The document's items are named here: the menus are built before any document is open.
    CMenuModel::AddCommand(file, CKorvexView::ID_OPEN_DEVICE_LIBRARY, "打开设备库(&L)...");
    CMenuModel::AddCommand(file, CKorvexDoc::ID_EXPORT_PARAMETERS, "保存设备的参数(&P)...");
    CMenuModel::AddCommand(file, CKorvexDoc::ID_SAVE_PARAMETERS_XML, "以XML格式保存设备参数(&E)...");
    CMenuModel::AddCommand(file, CKorvexDoc::ID_READ_PARAMETERS_XML, "以XML格式读取设备参数(&F)...");
    CMenuModel::AddCommand(file, ID_READ_SIMULATION_DEFINITION, "读取模拟定义文件...");
    CMenuModel::AddCommand(file, CKorvexDoc::ID_LIBRARY_PASTE_SETTINGS, "设备库的粘贴设定(&M)...");
    CMenuModel::AddSeparator(file);
    addItems(file, m_appRecentItems);
    CMenuModel::AddCommand(file, ID_APP_EXIT);
    // The document's editing commands (enabled while a model window is active).
    MenuItem& edit = m_model.menu.AddPopup("编辑(&E)");
    // The active view's clipboard and undo commands.
    CMenuModel::AddCommand(edit, CKorvexView::ID_EDIT_UNDO, "撤销(&U)\tCtrl+Z");
    CMenuModel::AddCommand(edit, CKorvexView::ID_EDIT_REDO, "恢复(&R)\tCtrl+Y");
    CMenuModel::AddSeparator(edit);
    CMenuModel::AddCommand(edit, CKorvexView::ID_EDIT_CUT, "剪切(&X)\tCtrl+X");
    CMenuModel::AddCommand(edit, CKorvexView::ID_EDIT_COPY, "复制(&C)\tCtrl+C");
    CMenuModel::AddCommand(edit, CKorvexView::ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V");
    CMenuModel::AddCommand(edit, CKorvexView::ID_MULTIPLE_COPY, "多个复制(&F)...");
    CMenuModel::AddCommand(edit, CKorvexView::ID_DUPLICATE_SELECTION, "在原位置复制(&I)");
    CMenuModel::AddSeparator(edit);
    CMenuModel::AddCommand(edit, ID_EDIT_DELETE, "删除(&D)");
    CMenuModel::AddCommand(edit, ID_EDIT_SELECT_ALL, "全部选择(&A)");
    CMenuModel::AddSeparator(edit);
    CMenuModel::AddCommand(edit, ID_EDIT_GROUP, "组合(&G)");
    CMenuModel::AddCommand(edit, ID_EDIT_UNGROUP, "取消组合(&U)");
    CMenuModel::AddSeparator(edit);
    CMenuModel::AddCommand(edit, CKorvexDoc::ID_PASTE_SETTINGS, "对粘贴的设定&O)");
    CMenuModel::AddCommand(edit, CKorvexDoc::ID_UNDO_SETTINGS, "对还原的设定(&S)");
    MenuItem& view = m_model.menu.AddPopup("表示(&V)");
    for (UINT id : std::initializer_list<UINT>{AFX_IDW_TOOLBAR, ID_VIEW_DEVICEBAR, ID_VIEW_VIEWBAR, AFX_IDW_STATUS_BAR, ID_TIME_BAR,
                    ID_MESSAGE_BAR, ID_LOCATION_BAR, ID_LAYER_BAR, ID_PROPERTY_BAR, UINT(CChildFrame::ID_TOGGLE_LIBRARY_MENU)})
        CMenuModel::AddCommand(view, id);
    CMenuModel::AddSeparator(view);
    CMenuModel::AddCommand(view, CKorvexView::ID_SHOW_NAME_TIPS);
    CMenuModel::AddCommand(view, CKorvexView::ID_SHOW_CONNECTION_NAMES);
    CMenuModel::AddCommand(view, CKorvexView::ID_TOGGLE_GRID, "网格(&G)");
    CMenuModel::AddSeparator(view);
    for (UINT id : {UINT(CKorvexView::ID_SAVE_SCREEN), UINT(CKorvexView::ID_MOVIE_SETTINGS),
                    UINT(CKorvexView::ID_MOVIE_START), UINT(CKorvexView::ID_MOVIE_STOP)})
        CMenuModel::AddCommand(view, id);
    BuildDeviceMenus();
    MenuItem& environment = m_model.menu.AddPopup("环境(&R)");
    CMenuModel::AddCommand(environment, CKorvexDoc::ID_CHANGE_MAXIMUM_STEP, "更改最大时间间隔(&M)");
    CMenuModel::AddSeparator(environment);
    CMenuModel::AddCommand(environment, CKorvexDoc::ID_ANIMATION, "动画(&A)");
    CMenuModel::AddCommand(environment, CKorvexDoc::ID_REDRAW_INTERVAL, "按间隔重绘(&I)");
    CMenuModel::AddSeparator(environment);
    CMenuModel::AddCommand(environment, CKorvexDoc::ID_UNITS, "单位指定(&U)");
    CMenuModel::AddCommand(environment, CKorvexDoc::ID_ENVIRONMENT_SETTINGS, "环境的设定(&O)");
    CMenuModel::AddCommand(environment, CLogOptionsDlg::ID_LOG_OPTIONS, "设置日志选项");
    CMenuModel::AddCommand(environment, CKorvexView::ID_LIGHT_SETTINGS, "光源设置");
    CMenuModel::AddCommand(environment, CKorvexView::ID_STEREO_PRESETS, "设置立体参数");
    CMenuModel::AddSeparator(environment);
    CMenuModel::AddCommand(environment, CKorvexView::ID_CAMERA_ELEMENT_VIEW, "用摄像机观看");
    CMenuModel::AddCommand(environment, CKorvexView::ID_NEXT_CAMERA, "下一个摄像机");
    CMenuModel::AddSeparator(environment);
    for (UINT id : CKorvexView::kProjectionCommands) CMenuModel::AddCommand(environment, id);
    CMenuModel::AddSeparator(environment);
    // The location-master exports, ahead of the special tools.
    CMenuModel::AddCommand(environment, ID_LOCATION_MASTER_LIST, "生成位置管理器");
    CMenuModel::AddSeparator(environment);
    CMenuModel::AddCommand(environment, ID_EXPORT_PRODUCT_TOTALS, "出库数据的按Section计算商品信息");
    // The customer's job-manager tool has no action of its own: its item stays greyed.
    CMenuModel::AddCommand(environment, kCustomerJobManagerTool, "工作管理器(QTX专用)");
    CMenuModel::AddCommand(environment, ID_EXPORT_PRODUCT_MASTER, "QTX专用工具1");
    CMenuModel::AddCommand(environment, ID_EXPORT_DESTINATION_MASTER, "QTX专用工具2");
    CMenuModel::AddCommand(environment, ID_EXPORT_CATEGORY_MASTER, "QTX专用工具3");
    CMenuModel::AddCommand(environment, ID_EXPORT_DEVICE_MASTER, "QTX专用工具4");
    CMenuModel::AddCommand(environment, ID_LOCATION_MASTER_CSV, "QTX专用工具5");
    // Arms the satellite-fork crane, as its row of the device menu does.
    CMenuModel::AddCommand(environment, kSatelliteForkCraneTool, "QTX专用工具6");
    CMenuModel::AddCommand(environment, CKorvexDoc::ID_DROP_STALE_CONNECTIONS, "QTX专用工具7");
    // The distances the workers walked for each job manager.
    CMenuModel::AddCommand(environment, CWorkerDistanceDlg::ID_WORKER_DISTANCE, "WorkerDistance...");
    // Every job manager of the model reads its job files again.
    CMenuModel::AddCommand(environment, ID_RELOAD_ALL_JOB_FILES, "执行再读取所有TM的命令");
    CMenuModel::AddSeparator(environment);
    CMenuModel::AddCommand(environment, CExternalControlServer::ID_CONTROL_SERVER_START);
    CMenuModel::AddCommand(environment, CExternalControlServer::ID_CONTROL_SERVER_STOP);
    MenuItem& viewpoints = m_model.menu.AddPopup("视点(&P)");
    CMenuModel::AddCommand(viewpoints, CKorvexView::ID_VIEW_ORIGIN, "初始视点(&H)");
    CMenuModel::AddSeparator(viewpoints);
    for (UINT id : {UINT(CKorvexView::ID_SAVE_VIEWPOINT), UINT(CKorvexView::ID_NEXT_VIEWPOINT),
                    UINT(CKorvexView::ID_PREVIOUS_VIEWPOINT), UINT(CKorvexView::ID_DELETE_VIEWPOINTS), 0u,
                    UINT(CKorvexView::ID_RECORD_PATH), UINT(CKorvexView::ID_DELETE_PATH)}) {
        if (id == 0) CMenuModel::AddSeparator(viewpoints);
        else CMenuModel::AddCommand(viewpoints, id);
    }
    MenuItem& window = m_model.menu.AddPopup("窗口(&W)");
    CMenuModel::AddCommand(window, ID_FULL_SCREEN);
    // The open model windows, in the order they opened; the active one is checked.
    CMenuModel::AddSeparator(window);
    for (UINT i = 0; i < kWindowListCount; ++i) CMenuModel::AddCommand(window, AFX_IDM_FIRST_MDICHILD + i);
    if (!m_appHelpItems.empty()) {
        MenuItem& help = m_model.menu.AddPopup("帮助(&H)");
        for (UINT id : m_appHelpItems) CMenuModel::AddCommand(help, id);
    }
}

void CMainFrame::AddApplicationMenus(std::vector<UINT> fileItems, std::vector<UINT> helpItems,
                                     std::vector<UINT> recentItems, std::vector<UINT> toolItems) {
    m_appFileItems = std::move(fileItems);
    m_appHelpItems = std::move(helpItems);
    m_appRecentItems = std::move(recentItems);
    m_appToolItems = std::move(toolItems);
}

// ---- The tick pump ------------------------------------------------------------------------------

void CMainFrame::ArmTickTimer() {
    m_nTickTimerId = m_host.StartTickTimer(kTickDelayMs, [this] { OnTickMessage(); });
}

int CMainFrame::OnTickMessage() {
    // A tick message that comes while a tick runs (from a loop of a message box the tick opened)
    // is dropped: the running tick arms the next timer when it ends.
    if (m_bBusy) return 0;
    m_nTickTimerId = 0;
    // One that comes while a model or an element stream is read (from the loop of a box a device
    // raised as its record was read) waits for the next timer: the run would make and delete
    // elements that the read counts as its own.
    if (CElementLoadTracker::Active()) {
        ArmTickTimer();
        return 0;
    }
    m_bBusy = 1;
    if (m_onTick) m_onTick();
    m_bBusy = 0;
    return 0;
}

// ---- Message window and time bar ----------------------------------------------------------------

int CMainFrame::AppendMessageText(const CString& text) {
    CString line = text + "\r\n";
    if (m_nMessageChars >= int(kMessageTextLimit)) {
        std::string& s = m_strMessages.str();
        // The first 5000 characters go, and with them the rest of the line they end in: the
        // window never starts in the middle of a line.
        size_t cut = CharOffset(s, kMessageTextCut);
        if (cut > 0 && cut < s.size() && s[cut - 1] != '\n') {
            const size_t lineEnd = s.find('\n', cut);
            cut = lineEnd == std::string::npos ? s.size() : lineEnd + 1;
        }
        m_nMessageChars -= CountChars(s.data(), cut);
        s.erase(0, cut);
    }
    m_strMessages += line;
    m_nMessageChars += CountChars(line.c_str(), size_t(line.GetLength()));
    m_wndMessageBar.SetDlgItemText(IDC_MESSAGE_TEXT, m_strMessages);
    return 0;
}

CString CMainFrame::GetMessageText() const { return m_strMessages; }

void CMainFrame::SetTimeBarText(UINT controlId, CString& last, const CString& text) {
    if (last == text) return;
    last = text;
    m_wndTimeBar.SetDlgItemText(controlId, text);
    ++m_nTimeBarTextSets;
}

void CMainFrame::SetClockText(const CString& text) {
    SetTimeBarText(CTimingDialogBar::IDC_WALL_CLOCK, m_strLastClock, text);
}
void CMainFrame::SetSimTimeText(const CString& text) {
    SetTimeBarText(CTimingDialogBar::IDC_SIM_CLOCK, m_strLastSimTime, text);
}
void CMainFrame::SetSimDateText(const CString& text) {
    SetTimeBarText(CTimingDialogBar::IDC_SIM_DATE, m_strLastSimDate, text);
}
void CMainFrame::SetRunTimeText(const CString& text) {
    SetTimeBarText(CTimingDialogBar::IDC_EXECUTION_TIME, m_strLastRunTime, text);
}
void CMainFrame::SetFrameTimeText(const CString& text) {
    SetTimeBarText(CTimingDialogBar::IDC_FRAME_TIME, m_strLastFrameTime, text);
}

// ---- Bars ---------------------------------------------------------------------------------------

CMainFrame::BarState* CMainFrame::FindBar(UINT barId) {
    for (BarState& b : m_bars)
        if (b.barId == barId) return &b;
    return nullptr;
}

const CMainFrame::BarState* CMainFrame::FindBar(UINT barId) const {
    return const_cast<CMainFrame*>(this)->FindBar(barId);
}

bool CMainFrame::IsBarVisible(UINT barId) const {
    const BarState* b = FindBar(barId);
    return b && b->visible;
}

void CMainFrame::ShowControlBar(UINT barId, bool visible) {
    BarState* b = FindBar(barId);
    if (!b) return;
    b->visible = visible;
    m_host.ShowBar(barId, visible);
}

CCoolBar* CMainFrame::FindToolBar(UINT barId) const {
    for (const auto& bar : m_toolBars)
        if (bar->GetBarId() == barId) return bar.get();
    return nullptr;
}

void CMainFrame::ToggleBar(UINT barId) { ShowControlBar(barId, !IsBarVisible(barId)); }

// ---- MDI children -------------------------------------------------------------------------------

CChildFrame* CMainFrame::CreateChild(CDocumentWindows& doc, std::unique_ptr<CKorvexView> view) {
    auto child = std::make_unique<CChildFrame>(*this, doc, std::move(view));
    CChildFrame* raw = child.get();
    m_children.push_back(std::move(child));
    if (!m_host.CreateChildWindow(*raw)) {
        m_children.pop_back();
        return nullptr;
    }
    if (!m_pActiveChild) OnChildActivated(raw);
    return raw;
}

void CMainFrame::DestroyChild(CChildFrame* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](auto& c) { return c.get() == child; });
    if (it == m_children.end()) return;
    std::unique_ptr<CChildFrame> owned = std::move(*it);
    m_children.erase(it);
    if (m_pActiveChild == child) OnChildActivated(m_children.empty() ? nullptr : m_children.back().get());
    m_host.DestroyChildWindow(*owned);
    CDocumentWindows& doc = owned->GetDocumentWindows();
    owned.reset();
    if (onChildClosed) onChildClosed(doc);
}

BOOL CMainFrame::OnCloseChild(CChildFrame* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](auto& c) { return c.get() == child; });
    if (it == m_children.end()) return FALSE;
    CDocumentWindows& doc = child->GetDocumentWindows();
    const auto windows = std::count_if(m_children.begin(), m_children.end(),
                                       [&doc](auto& c) { return &c->GetDocumentWindows() == &doc; });
    if (windows == 1 && onQueryCloseDocument && !onQueryCloseDocument(doc)) return FALSE;
    DestroyChild(child);
    return TRUE;
}

void CMainFrame::ActivateChildWindow(size_t index) {
    if (index >= m_children.size()) return;
    CChildFrame* child = m_children[index].get();
    m_host.ActivateChild(*child);
    if (m_pActiveChild != child) OnChildActivated(child);
}

void CMainFrame::OnChildActivated(CChildFrame* child) {
    m_pActiveChild = child;
    RouteCommandsToActiveDocument();
    // The time bar shows the active document's step, run length, clock and time mode at once.
    if (CKorvexDoc* doc = ActiveDocument()) {
        doc->PushTimingToBar();
        SetSimTimeText(doc->GetTimeText());
        SetSimDateText(doc->GetDateText());
        SetRunTimeText(doc->GetElapsedText());
    }
    m_wndTimeBar.UpdateCommandUI();
}

void CMainFrame::RouteCommandsToActiveDocument() {
    // The active window's view and document commands come before the frame's own.
    m_model.commands.SetFirst(m_pActiveChild ? &m_pActiveChild->GetCommands() : nullptr);
}

// ---- Full screen --------------------------------------------------------------------------------

void CMainFrame::EnterFullScreen() {
    if (m_bFullScreen || !m_pActiveChild) return;
    m_bChildMaximized = m_host.IsChildMaximized(*m_pActiveChild);
    m_savedBars = m_bars;
    for (const BarState& b : m_bars) ShowControlBar(b.barId, false);
    m_host.ShowFullScreen(m_pActiveChild);
    m_bFullScreen = TRUE;
}

void CMainFrame::RestoreBarsAfterFullScreen() {
    for (const BarState& b : m_savedBars) ShowControlBar(b.barId, b.visible);
}

void CMainFrame::LeaveFullScreen() {
    m_host.LeaveFullScreen(m_pActiveChild, m_bChildMaximized);
    m_bFullScreen = FALSE;
}

void CMainFrame::OnFullScreen() {
    if (!m_bFullScreen) {
        EnterFullScreen();
        return;
    }
    RestoreBarsAfterFullScreen();
    LeaveFullScreen();
}

void CMainFrame::PreTranslateKeyDown(UINT key) {
    constexpr UINT VK_ESCAPE = 0x1B;
    if (key == VK_ESCAPE && m_bFullScreen) {
        RestoreBarsAfterFullScreen();
        LeaveFullScreen();
    }
}

// ---- Dialog bars ----------------------------------------------------------------------------------

BOOL CMainFrame::CreateDialogBars() {
    using Bar = CInitDialogBar;
    if (!m_wndTimeBar.Create(nullptr, CTimingDialogBar::IDD, Bar::DockRight, ID_TIME_BAR)) return FALSE;
    if (!m_wndLocationBar.Create(nullptr, CLocationBar::IDD, Bar::DockRight, ID_LOCATION_BAR)) return FALSE;
    m_wndLocationBar.SetOwnerFrame(this);
    if (!m_wndLayerBar.Create(nullptr, CLayerBar::IDD, Bar::DockRight, ID_LAYER_BAR)) return FALSE;
    if (!m_wndPropertyBar.Create(nullptr, CDeviceCommDlg::IDD, Bar::DockRight, ID_PROPERTY_BAR)) return FALSE;
    m_dialogBars = {
        {ID_TIME_BAR, &m_wndTimeBar, Bar::DockRight},
        {ID_LOCATION_BAR, &m_wndLocationBar, Bar::DockRight},
        {ID_MESSAGE_BAR, &m_wndMessageBar, Bar::DockBottom},
        {ID_LAYER_BAR, &m_wndLayerBar, Bar::DockRight},
        {ID_PROPERTY_BAR, &m_wndPropertyBar, Bar::DockRight},
    };
    return TRUE;
}

CKorvexDoc* CMainFrame::ActiveDocument() const { return m_pActiveChild ? m_pActiveChild->GetDocument() : nullptr; }

void CMainFrame::OnViewLayerBar() {
    bool visible = !IsBarVisible(ID_LAYER_BAR);
    ShowControlBar(ID_LAYER_BAR, visible);
    if (!visible) return;
    if (CKorvexDoc* doc = ActiveDocument()) m_wndLayerBar.ShowSelection(&doc->GetSelection());
}

void CMainFrame::OnViewPropertyBar() {
    bool visible = !IsBarVisible(ID_PROPERTY_BAR);
    ShowControlBar(ID_PROPERTY_BAR, visible);
    if (!visible) return;
    CKorvexDoc* doc = ActiveDocument();
    m_wndPropertyBar.SetElementList(doc ? &doc->GetSelection() : nullptr, doc);
}

void CMainFrame::ForgetDocument(const CKorvexDoc& doc) {
    m_wndLayerBar.ForgetSelection(&doc.GetSelection());
    m_wndPropertyBar.ForgetDocument(&doc);
}

void CMainFrame::OnApplyLayers() {
    m_wndLayerBar.ApplyToSelection();
    if (CKorvexDoc* doc = ActiveDocument()) {
        doc->SetModifiedFlag();
        doc->RedrawAllViews();
    }
}
