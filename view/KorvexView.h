#pragma once
// CKorvexView: the OpenGL 3D view of a document. It keeps the camera (orbit angles, distance,
// target, the orthographic projections), the camera animation and held motion keys, the rendering
// options, and the matrices of its last render that elements read while they draw. It draws into
// the context its window host gives (CViewHost); nothing here depends on a window system.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/LocalMatrixCalculator.h"
#include "core/doc/LightSettings.h"
#include "fw/DateTime.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/OwnerNotifyTarget.h"
#include "gfx/DrawingView.h"
#include "gfx/GLFontCache.h"
#include "view/ConnectionLabelList.h"
#include "view/DeviceNameWnd.h"
#include "view/PageSettings.h"
#include "view/ViewFrame.h"
#include "view/ViewScene.h"

class CArchive;
class CAviWriter;
class CCmdUI;
class CDXFDataEntry;
class CCommandTable;
struct CommandEntry;
class CDialog;
class CGLElement;
class CKorvexDoc;
class CLightDialog;
class CPreviewView;
struct PageSetupRequest;
class CViewHost;
class UiPagePainter;
class CViewPoint;
struct CViewStateRecord;

class CKorvexView : public CObject, public DrawingView, public COwnerNotifyTarget {
    KX_DECLARE_DYNCREATE(CKorvexView)
public:
    // Orthographic projections (m_nProjection).
    enum { PROJ_FRONT = 0, PROJ_REAR, PROJ_PLAN, PROJ_BOTTOM, PROJ_LEFT, PROJ_RIGHT };
    // Entries of the selection buffer of a pick render.
    static constexpr int kSelectBufferSize = 2048;

    CKorvexView();
    ~CKorvexView() override;
    CKorvexView(const CKorvexView&) = delete;
    CKorvexView& operator=(const CKorvexView&) = delete;

    // ---- Window and document -------------------------------------------------------------------
    void SetDocument(CKorvexDoc* doc) { m_pDocument = doc; }
    CKorvexDoc* GetDocument() const { return m_pDocument; }
    void SetParentFrame(ViewFrame* frame) { m_pParentFrame = frame; }
    ViewFrame* GetParentFrame() const { return m_pParentFrame; }
    // The window exists: takes its host, sets the texture state once in a new context and
    // renders. A host without a context keeps the view blank (renders draw nothing).
    int OnCreate(CViewHost* host);
    // The window goes: the context is released and the host forgotten.
    void OnDestroy();
    // New client size. A height of 0 or less changes nothing; a smaller size redraws the window
    // at once; then the size is kept and the view renders.
    void OnSize(int cx, int cy);
    // Paint: the frame title becomes "<document title> : <projection>", then the view renders.
    void OnDraw();
    // Takes the stored camera, layer mask and light from the document (the view update); no render.
    void OnUpdate();
    // The view's modeless notification box, whose owner is this view (the shell gives it when it
    // makes the view's window); owned, deleted with the view.
    void SetModelessDialog(std::unique_ptr<CDialog> dialog);
    CDialog* GetModelessDialog() const { return m_pModelessDialog.get(); }
    // The box's OK and Cancel (message 0x40A) destroy its window; other messages are ignored.
    void OnOwnerNotify(UINT message, uintptr_t wParam) override;
    // "<title> : PLAN PROJECTION" and the like, from the projection settings.
    CString MakeTitle(const CString& documentTitle) const;
    const CString& GetTitle() const { return m_strTitle; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // ---- Virtual operations of the view, in their fixed order ----------------------------------
    // Appends the given records to the saved viewpoints and the recorded path; the view owns them
    // from then on (the given lists are left empty).
    virtual void AppendViewpointLists(CListT<CViewPoint*>& viewpoints, CListT<CViewPoint*>& path);
    // Applies a loaded view state: camera, layer mask, both viewpoint lists (moved out of the
    // record), the frame's window placement, the camera-element view, the steps and the reserved
    // values.
    virtual void RestoreViewState(CViewStateRecord& record);
    // Storing: writes the view's state stream from its members (loading reads it into a record
    // with CViewStateRecord::Serialize).
    virtual void SerializeViewState(CArchive& ar);
    virtual void ClearCurrentViewpoint() { m_pCurrentViewpoint = nullptr; }
    virtual void ForgetViewpoint(CViewPoint* /*record*/) { m_pCurrentViewpoint = nullptr; }
    virtual void EnterFullScreen();
    virtual BOOL IsFullScreen();
    // Takes distance, requested target, elevation, azimuth and layer mask from the record, hands
    // the layer mask to the document and remembers the record as the current one.
    virtual void ApplyViewpointRecord(CViewPoint* record);
    // The view's saved viewpoints are deleted and the given records (the newest first) become
    // the view's; the given list is left empty. No saved viewpoint is current any more.
    virtual void ReplaceViewpointList(CListT<CViewPoint*>& records);
    // Writes the camera (distance, requested target, elevation, azimuth), the document's
    // simulated time as start time and the view's layer mask into the record.
    virtual void FillViewpointRecord(CViewPoint* record);
    // ApplyViewpointRecord, then the redraw rule.
    virtual void ShowViewpointRecord(CViewPoint* record);
    // Draws one frame (the argument is not used). Answers 0 when nothing was drawn.
    virtual int Render(BOOL force);
    virtual int SetupPixelFormat();
    // The perspective the render would use at that distance in the current window.
    virtual void GetProjectionParameters(double distance, double& fovy, double& zNear, double& zFar,
                                         double& aspect);
    int IsInTransparentRedraw() override { return m_bTransparentRedraw; }
    virtual void SetInTransparentRedraw(int on) { m_bTransparentRedraw = on; }
    virtual int ToggleStereo() { return 0; }
    virtual void ToggleSwapEyes() {}
    virtual void ApplyStereoPreset(int /*index*/) {}
    // Stereo menu item: the base leaves it as it is; the stereo view checks it while stereo is on.
    virtual void UpdateStereoCommand(CCmdUI* /*pCmdUI*/) {}

    // ---- Labels, light and stereo presets (KorvexViewLabels.cpp) ---------------------------------
    enum : UINT { ID_LIGHT_SETTINGS = 33774, ID_STEREO_PRESETS = 33278 };
    // The window the view draws in (null before it exists and after it went).
    CViewHost* GetViewHost() const { return m_pHost; }
    // The window position (pixels, y down) of the element's reference point: its x and z at its
    // world height above the current floor. Nothing is written for a null element.
    void ProjectElementToScreen(CGLElement* element, double& x, double& y);
    // Command 33774: a modeless light dialog owned by this view, filled from its light.
    void OnLightSettings();
    // The light dialog's values are taken over: the document applies them to the active view.
    void ApplyLightSettings();
    // Takes the colours (alpha untouched) and the shading model.
    void ApplyLight(const CLightValues& light);
    // Command 33278: the stereo preset dialog edits the document's ten presets; OK stores them.
    void OnStereoPresets();
    // The view's open light dialogs (they tell the view when they go).
    void AddLightDialog(CLightDialog* dialog) { m_lightDialogs.push_back(dialog); }
    void ForgetLightDialog(CLightDialog* dialog);
    const std::vector<CLightDialog*>& GetLightDialogs() const { return m_lightDialogs; }
    // The device-name label and the connection-name labels.
    CDeviceNameWnd m_deviceNameWnd;
    CConnectionLabelList m_objectHolder;

    // ---- Layers, name tips, floor drawings and services (KorvexViewServices.cpp) ----------------
    enum : UINT {
        ID_LAYER_1 = 32908, ID_LAYER_2 = 32909, ID_LAYER_3 = 32910, ID_LAYER_4 = 33257,
        ID_LAYER_5 = 33258, ID_LAYER_6 = 33254, ID_LAYER_7 = 33255, ID_LAYER_8 = 33256,
        ID_SHOW_NAME_TIPS = 33641, ID_SHOW_CONNECTION_NAMES = 33643,
        ID_TOGGLE_AXES = 33690, ID_TOGGLE_GROUP_AXES = 33682,
        ID_ACCESS_DATABASE = 32938, ID_CONTROL_DEVICE = 32940, ID_START_SIMULATION_HOOK = 32980,
        ID_ADD_PALLET = 32982, ID_REMOVE_PALLET = 32983,
        ID_EDIT_ARRIVALS = 33112, ID_TRUCK_DEPARTURE = 33213,
    };
    // The layer commands in their order (layer 1 first) and the bit each switches.
    static const UINT kLayerCommands[8];
    // A layer button's text and tool tip (layer 1 to 8).
    static CString LayerCommandText(int layer);
    static CString LayerCommandPrompt(int layer);
    // Flips the bit in the layer mask and hands the mask to the document; redraws by the rule.
    void ToggleLayer(int bit);
    // The name-tip and connection-name switches (no redraw).
    void OnShowNameTips();
    void OnShowConnectionNames();
    // The current element's axes (33690), or those of the outermost group that holds it (33682).
    void OnToggleAxes();
    void OnToggleGroupAxes();
    // The device commands: with exactly one item selected the current element's hook; a redraw.
    void OnDeviceCommand(UINT id);
    // The current element's own operation registered for the command (the in-track device's
    // arrival dialog for 33112); nothing when none is selected or none is registered.
    void OnElementOperation(UINT id);
    // 33213: the message "Obsolute func", nothing else.
    void OnTruckDeparture();
    // Focus came to the view: the document shows its timing in the main frame's bar.
    void OnSetFocus();
    // The device-name tip after a pick or a mouse move (show 0 hides it); answers 1.
    int ShowNameTip(int show, int x, int y);
    // 1 when name tips are off; 0 while a mouse button is held; otherwise whether (x, y) lies
    // within 10 pixels of the last click in both directions.
    int IsMouseStill(UINT flags, int x, int y);
    // World coordinates of the ground point under the last mouse position, from the camera of
    // the last render; the orthographic projections keep the pixel size in m_fOrthoScale.
    float CursorToGroundX();
    float CursorToGroundY();
    float CursorToGroundZ();
    // The height of the document's current floor (0 for none).
    double GetCurrentFloorHeight() const;
    float GetTargetX() const { return m_fTargetX; }
    float GetTargetZ() const { return m_fTargetZ; }
    // Non-zero while the document shows every device (display option 0x40).
    int IsShowAllOn() const;
    // Compiles the drawing into display list listId (any list of that id is deleted first): the
    // drawing's y becomes -z, so it lies flat at height 0.
    void BuildFloorDrawingList(int listId, CDXFDataEntry* drawing);
    // How often floor drawing lists were compiled (renders replay them otherwise).
    int GetFloorListBuildCount() const { return m_nFloorListBuilds; }
    void AddServiceCommands(CCommandTable& table);
    int m_bShowNameTips = 1;
    int m_bShowConnectionNames = 0;

    // ---- Context --------------------------------------------------------------------------------
    void MakeCurrentGLContext();
    void ReleaseGLContext();
    // Renders now unless the document runs and its tick redraws the views.
    void RedrawByRule();

    // ---- Matrices of the last render, read by elements ------------------------------------------
    const double* GetModelViewMatrix() const { return m_camera.m_dModelview; }
    const double* GetInverseViewRotation() const { return m_camera.m_dInverseRotation; }
    const CCameraMatrices& GetCameraMatrices() const override { return m_camera; }
    void SetModelViewMatrix(const double modelview[16]) {
        std::copy(modelview, modelview + 16, m_camera.m_dModelview);
        RotationCofactors(m_camera.m_dModelview, m_camera.m_dInverseRotation);
    }
    CGLFontCache& GetFontCache() override { return m_fonts; }
    double GetAzimuth() const override { return m_fAzimuth; }
    int IsSmoothShading() const override { return m_bSmoothShading; }
    double GetElevation() const override { return m_fElevation; }

    // ---- Pick results (the evaluation of hits belongs to the mouse editing) ---------------------
    int GetLastHitCount() const { return m_nLastHitCount; }
    int GetSwapCount() const { return m_nSwapCount; }

    // ---- The floor point under the mouse ---------------------------------------------------------
    // x and z of the current floor's plane under the last mouse position (m_ptMouse), from the
    // camera as the renders set it up; FALSE when the ray there does not meet the floor.
    BOOL GetFloorPointUnderMouse(float& x, float& z);
    // Where the ray through a window point (pixels, y down) meets the horizontal plane at planeY;
    // orthographic projections give the point as it is. FALSE when the ray misses the plane.
    BOOL WindowPointToPlane(double wx, double wy, double planeY, double out[3]);
    // The world point at a window point (pixels, y down) and window depth (0 near, 1 far), and
    // the window point (y down) of a world point, from the camera as the renders set it up.
    BOOL UnProjectWindowPoint(double wx, double wy, double depth, double out[3]);
    BOOL ProjectWorldPoint(double x, double y, double z, double& wx, double& wy);
    // The pointer moved over the view (pixels, y down): kept as the mouse position.
    void OnMouseMoveAt(int x, int y);
    // A left press without modifier keys (OnLButtonDown with no flags).
    void OnLeftButtonDown(int x, int y);
    // The window asks for the pointer's shape (the pointer moved over it): while the document has
    // a placement armed the view shows the cross-hair and answers TRUE; otherwise FALSE, and the
    // window shows its own (arrow) cursor.
    BOOL OnSetCursor();
    // The placement ended: the arrow again.
    void ShowArrowCursor();

    // ---- Picking and mouse editing (KorvexViewEdit.cpp) ------------------------------------------
    // The winner of a selection buffer: the nearest record, the last of equally near ones; its
    // first name is the element number, a second name the sub-part (kept from an earlier winner
    // when the winner has one name). Records that run past size entries are not read.
    struct PickHit {
        BOOL found = FALSE;
        unsigned number = 0, subName = 0, depth = 0xFFFFFFFFu;
    };
    static PickHit FindNearestHit(int hits, const unsigned* buffer, int size);
    // The hits of a pick render: a single pick or the rubber-band selection.
    void ProcessHits(int hits, const unsigned* buffer);
    // The document's element with that running number, kept as the last hit.
    CGLElement* FindHitElement(int number);
    // Window messages (flags: MK_ bits; x, y in window pixels, y down).
    void OnLButtonDown(UINT flags, int x, int y);
    void OnLButtonUp(UINT flags, int x, int y);
    void OnLButtonDblClk(UINT flags, int x, int y);
    void OnRButtonDown(UINT flags, int x, int y);
    void OnRButtonUp(UINT flags, int x, int y);
    void OnRButtonDblClk(UINT flags, int x, int y);
    void OnMButtonDown(UINT flags, int x, int y);
    void OnMButtonUp(UINT flags, int x, int y);
    void OnMouseMove(UINT flags, int x, int y);
    BOOL OnMouseWheel(UINT flags, int delta, int x, int y);
    void OnKeyDown(UINT key);
    void OnKeyUp(UINT key);
    // Begins an undo group and records the placement of every selected element that a move
    // takes; the caller closes the group.
    void RecordSelectionMoveUndo();

    // ---- Edit commands of the view (KorvexViewEdit.cpp) -----------------------------------------
    enum : UINT {
        ID_EDIT_PROPERTIES = 32778, ID_VIEW_ORIGIN = 32779, ID_ROTATE_BY_MOUSE = 32781,
        ID_CONNECT_TO_NEXT = 32783, ID_CONNECT_TO_NEXT2 = 33102, ID_RUBBER_BAND = 32788,
        ID_DUPLICATE_SELECTION = 32792, ID_ROTATE_LEFT_90 = 32793, ID_ROTATE_RIGHT_90 = 32794,
        ID_TOGGLE_GRID = 32804, ID_PUT_ONTO = 32948,
        ID_EDIT_CUT = 57635, ID_EDIT_COPY = 57634, ID_EDIT_PASTE = 57637,
    };
    void OnEditProperties();
    void OnViewOrigin();
    void OnRotateByMouse();
    void OnConnectToNext();
    void OnPutOnto();
    void OnRubberBand();
    void OnUpdateRubberBand(CCmdUI* ui);
    void OnDuplicateSelection();
    void OnRotateLeft90();
    void OnRotateRight90();
    void OnToggleGrid();
    void OnUpdateToggleGrid(CCmdUI* ui);
    void OnUpdateEditCopy(CCmdUI* ui);
    void OnUpdateEditFromClipboard(CCmdUI* ui);

    // ---- Clipboard, device library, group and undo commands (KorvexViewEditCommands.cpp) --------
    enum : UINT {
        ID_EDIT_UNDO = 57643, ID_EDIT_REDO = 57644, ID_MULTIPLE_COPY = 33082, ID_OPEN_DEVICE_LIBRARY = 33080,
        ID_ROTATE_180 = 32830, ID_GROUP_PROPERTIES = 33679, ID_GROUP_SHOW = 33265, ID_GROUP_HIDE = 33267,
        ID_CHANGE_CONVEYOR_SPEED = 33032, ID_CHANGE_WALKING_SPEED = 33033, ID_CHANGE_PICK_TIME = 33245,
        ID_CHANGE_PLACE_TIME = 33246,
    };
    // The private clipboard format of element streams ("emulater_clip"), registered the first time
    // it is asked for.
    UINT GetClipboardFormat();
    // Copy, cut and paste act on a focused bar edit box first; otherwise copy and cut put the
    // selection's element stream on the clipboard, and paste merges the clipboard's stream at the
    // mouse, the pasted elements following the mouse until the next click.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // 33082: the copy dialog; the selection goes to the clipboard and copy i is pasted i spacings
    // (in the document's length unit) away from where it was copied.
    void OnMultipleCopy();
    // 33080: a ".prt" file chosen in the current directory's library folder is loaded.
    void OnOpenDeviceLibrary();
    // Merges the element stream of a library file into the document; the merged elements follow
    // the mouse. A file that cannot be read, or a damaged one, is reported with its path; what was
    // read whole before the damage stays in the model.
    void LoadDeviceLibrary(CKorvexDoc* document, const CString& path);
    // Undo acts on a focused bar edit box that can undo, otherwise on the document; redo always on
    // the document.
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnUpdateEditRedo(CCmdUI* ui);
    // 32830: the selection turns by 180 degrees about the vertical axis, as one undo step.
    void OnRotate180();
    // 33679: with one item selected, the property sheet of its outermost group.
    void OnGroupProperties();
    // 33265 / 33267: the selected elements (a grouped one through its outermost group) are shown
    // or hidden.
    void OnGroupShow(int visible);
    // 33032, 33033, 33245, 33246: the change-variable dialog edits one parameter of every
    // selected device of the matching kind.
    void OnChangeSelectedParameter(UINT id);
    void AddEditCommands(CCommandTable& table);
    // ---- Looking through camera elements (KorvexViewRender.cpp) ---------------------------------
    enum : UINT { ID_CAMERA_ELEMENT_VIEW = 32903, ID_NEXT_CAMERA = 33830 };
    // 32903: on, the view looks through the document's first camera (nothing changes without one);
    // off, the view returns to its orbit camera and remembers the camera.
    void OnCameraElementView();
    void OnUpdateCameraElementView(CCmdUI* ui);
    // While looking through a camera: the document's next camera, wrapping; camera view ends when
    // none is found.
    void OnNextCamera();
    // Enters the commands above and the connection commands in the table of the view's frame.
    void AddViewCommands(CCommandTable& table);

    // ---- Projections and camera navigation (KorvexViewNavigation.cpp) ---------------------------
    enum : UINT {
        ID_TOGGLE_ORTHO = 32878,
        ID_PROJECTION_FRONT = 33294, ID_PROJECTION_REAR = 33295, ID_PROJECTION_PLAN = 33296,
        ID_PROJECTION_BOTTOM = 33298, ID_PROJECTION_LEFT = 33300, ID_PROJECTION_RIGHT = 33299,
        ID_FIT_MODEL = 32886, ID_RUBBER_BAND_ZOOM = 32829,
        ID_MOVE_X_PLUS = 32915, ID_MOVE_X_MINUS = 32916, ID_MOVE_Z_PLUS = 32922, ID_MOVE_Z_MINUS = 32923,
        ID_TURN_LEFT = 32913, ID_TURN_RIGHT = 32914, ID_ZOOM_IN = 32919, ID_ZOOM_OUT = 32921,
        ID_CAMERA_STEPS = 32911, ID_WALK_THROUGH = 32901, ID_STEREO = 33270, ID_VIEWPOINT_PLAYBACK = 33273,
    };
    // The projection commands in projection order (front, rear, plan, bottom, left, right).
    static const UINT kProjectionCommands[6];
    // The texts of the camera and viewpoint commands: the menu text (empty for tool-bar commands),
    // the status prompt and the tool tip. The main frame names its menu items and buttons by them.
    struct CameraCommandText {
        UINT id;
        const char* menuText;
        const char* prompt;
        const char* toolTip;
    };
    static const std::vector<CameraCommandText>& GetCameraCommandTexts();
    static const CameraCommandText* FindCameraCommandText(UINT id);
    // Enters a command under its text and tool tip from the table above.
    static CommandEntry& AddCameraCommand(CCommandTable& table, UINT id, std::function<void()> handler,
                                          std::function<void(CCmdUI&)> update = {});
    // The frame's title names the document and the projection (the paint does it too).
    void UpdateFrameTitle();
    // A projection command: m_nProjection takes the index; in perspective the camera also moves
    // to that side (elevation and azimuth of the projection). The window is repainted.
    void OnProjection(int index);
    // 32878: orthographic on redraws; off runs the current projection's command in perspective.
    void OnToggleOrtho();
    // 32886: the target moves to the middle of the drawable elements' positions (x and z) and
    // the distance takes them in; an empty model, or one without drawable elements, changes
    // nothing.
    void OnFitModel();
    // 32829: the next rubber band zooms to its rectangle instead of selecting.
    void OnRubberBandZoom();
    // A motion flag is switched; its partner of the same pair goes off.
    void ToggleMotion(int& flag, int& partner);
    // 32911: the step dialog edits the four motion steps.
    void OnCameraSteps();
    void AddNavigationCommands(CCommandTable& table);

    // ---- Viewpoints and the camera path (KorvexViewViewpoints.cpp) -------------------------------
    enum : UINT {
        ID_SAVE_VIEWPOINT = 32889, ID_NEXT_VIEWPOINT = 32890, ID_PREVIOUS_VIEWPOINT = 32891,
        ID_DELETE_VIEWPOINTS = 32895, ID_ANIMATE_CAMERA = 32931, ID_EDIT_VIEWPOINT_TIMES = 33271,
        ID_RECORD_PATH = 32892, ID_PLAY_PATH = 32894, ID_PLAY_PATH_BACK = 32893, ID_DELETE_PATH = 33301,
    };
    // 32889: the camera is saved as the newest viewpoint at the simulated time; the previous
    // newest one is held until then.
    void OnSaveViewpoint();
    // 32890 and 32891: the next newer or older saved viewpoint (directly, or as the goal of the
    // smooth camera move while 32931 is on).
    void OnNextViewpoint();
    void OnPreviousViewpoint();
    void OnDeleteViewpoints();
    // 33271: the viewpoint time dialog.
    void OnEditViewpointTimes();
    void OnPlayPath();
    void OnPlayPathBack();
    // Where a running path playback goes on when it turns to forward (true) or backward: the
    // neighbour, in the new direction, of the frame shown last.
    POSITION ReversedPathPosition(bool forward);
    void OnDeletePath();
    // Once per frame while the schedule plays and the model runs: the camera follows the saved
    // viewpoints by their times. elapsed receives the simulated time since the start.
    void PlayViewpointSchedule(const COleDateTime& now, COleDateTimeSpan& elapsed, CListT<CViewPoint*>& list);
    // Once per frame while the path plays: the next recorded camera in the playing direction.
    void StepViewpointPath();
    // Once per frame while recording: the frame's camera becomes the newest record of the path.
    void RecordViewpointPathFrame();
    // Where the schedule's walk ends without a record to show: a movie being recorded is asked to
    // stop after its next frame (the movie writer acts on m_bStopRecording).
    void RequestMovieStopAtScheduleEnd();
    void AddViewpointCommands(CCommandTable& table);
    POSITION m_posViewpoint = nullptr;
    POSITION m_posViewpointPath = nullptr;

    // ---- Connection commands (KorvexViewConnect.cpp) --------------------------------------------
    enum : UINT {
        ID_CONNECT_FROM_BRANCH = 32824, ID_CONNECT_FROM_BRANCH2 = 32994, ID_DISCONNECT = 33000,
        ID_CONNECT_MESSAGE_DEVICE = 32861, ID_CONNECT_REFERENCE = 32906, ID_CONNECT_JOB_TARGET = 32970,
        ID_CONNECT_VIA_CONVEYOR = 33235, ID_CONNECT_VIA_SORTER = 33227,
        ID_RANGE_EXECUTE = 33715, ID_RANGE_RESELECT = 33716, ID_RANGE_ADD_REMOVE = 33717,
        ID_RANGE_CANCEL = 33718, ID_RANGE_TURN_VIEW = 33719,
        ID_AUTO_CONNECT_ON_DROP = 32998, ID_AUTO_CONNECT_ON_DESIGNATION = 32999,
        ID_CONNECTION_MENU = 33709, ID_OWN_ELEMENT_MENU = 33303,
    };
    // Connect to the next device from the first (32824) or second (32994) branch exit; remove
    // connections instead (33000).
    void OnConnectFromBranch();
    void OnConnectFromBranch2();
    void OnDisconnect();
    // Arms connect mode with one connection kind flag; the kinds that show on the device redraw.
    void OnConnectKind(int& kindFlag, bool redraw);
    // The named-port commands: the port each one links under (empty for another id).
    static CString GetNamedPortName(UINT id);
    void OnConnectNamedPort(UINT id);
    // Runs the command of port "ControlConnect" n (1 to 8); other n do nothing.
    void SelectControlPortCommand(int n);
    // The range connection's menu: execute (then cancel), select the sources again, add or remove
    // single elements, cancel, turn and pan the view.
    void OnRangeExecute();
    void OnRangeReselect();
    void OnRangeAddRemove();
    void OnRangeCancel();
    void OnRangeTurnView();
    // The document's automatic-connection switches (display option bits 4 and 8).
    void OnToggleDisplayOption(int bit);
    void OnUpdateDisplayOption(CCmdUI* ui, int bit);
    // The group menu's connection menu of the current element's type, and its own context menu.
    void OnConnectionMenu();
    void OnOwnElementMenu();
    void AddConnectCommands(CCommandTable& table);

    // ---- View modes and the mouse resize of devices (KorvexViewModes.cpp) ------------------------
    enum : UINT {
        ID_MOVE_BY_DRAG = 32869, ID_PICKABLE_BOXES = 32867, ID_SHOW_ALL = 32899, ID_FRAMES_ONLY = 32989,
        ID_ANTIALIAS = 32936, ID_DRAW_ALL = 32932, ID_MOVE_SUB_DEVICES = 32843, ID_WHEEL_HEIGHT = 32845,
        ID_DIRECT_GROUP_SELECT = 33714,
    };
    // The mode commands' menu texts (empty for tool-bar buttons) and tool tips; the main frame
    // names its buttons by them.
    struct ModeCommandText {
        UINT id;
        const char* menuText;
        const char* toolTip;
    };
    static const std::vector<ModeCommandText>& GetModeCommandTexts();
    // Enters a mode command under its text and tool tip from the table above.
    static void AddModeCommand(CCommandTable& table, UINT id, std::function<void()> handler,
                               std::function<void(CCmdUI&)> update = {});
    // The resize commands with the dimension kind (1 to 15) each one changes.
    struct ResizeCommand {
        UINT id;
        int kind;
    };
    static const std::vector<ResizeCommand>& GetResizeCommands();
    // Flips one bit of the document's display options (the others stay); redraws by the rule.
    void ToggleDisplayOption(int bit) { OnToggleDisplayOption(bit); }
    // Ends rotating and resizing with the mouse.
    void EndMouseModes();
    // A resize command: the next mouse moves change the kind's dimension of the first selected
    // element; the first move only takes the reference point.
    void OnResizeCommand(int kind);
    // One resize step: every 4 pixels sideways since the last move change the dimension by one
    // step of the document's step choice, within the element type's bounds; the new value is
    // shown beside the element.
    void OnResizeMouseMove(int x, int y);
    // The step of one resize unit for a kind, from the document's step choices and length unit.
    float GetResizeStep(int kind) const;
    // The kind's dimension of an element, and writing it.
    static float GetResizeValue(CGLElement* element, int kind);
    static void SetResizeValue(CGLElement* element, int kind, float value);
    // A value of a kind as the label shows it (lengths in the document's length unit).
    double ResizeValueForLabel(int kind, float value) const;
    void AddModeCommands(CCommandTable& table);
    int m_bResizeFirstMove = 0;
    int m_nResizeKind = 0;
    int m_ptResizeLast[2] = {0, 0};

    // ---- Printing (one page) ---------------------------------------------------------------------
    // Where the picture goes on a page: its size on the page (draw), the size rendered (bitmap,
    // at most the page's resolution divided as the settings say, or the desktop in a preview),
    // the scale against the screen render and the page position.
    struct PrintPlan {
        int drawWidth = 0, drawHeight = 0;
        int bitmapWidth = 0, bitmapHeight = 0;
        double scale = 0.0;
        int x = 0, y = 0;
    };
    // FALSE when there is no screen render to scale from.
    BOOL PlanPrint(int pageWidth, int pageHeight, bool preview, const CPageSettings& settings,
                   PrintPlan& plan) const;
    // The print command: the host's print dialog for a one-page job named after the view, then
    // the page, on the given printer choice (null: the host's default printer). TRUE when the page
    // was printed.
    BOOL OnFilePrint(const PageSetupRequest* printer = nullptr);
    // Command 57609: the print preview of the view's page, in the program's preview window
    // ("CKorvexPreviewView"). FALSE, after the command failure message, when it cannot be shown.
    enum : UINT { ID_FILE_PRINT_PREVIEW = 57609, IDS_COMMAND_FAILURE = 61705 };
    BOOL OnFilePrintPreview();
    // The preview showing this view's page (null when none is open); closed with the view.
    CPreviewView* GetPrintPreview() const { return m_pPrintPreview; }
    void ClosePrintPreview();
    void AddPrintCommands(CCommandTable& table);
    // Renders the scene off screen at the planned size and draws it onto the page; the screen
    // view is restored afterwards. FALSE when nothing could be drawn.
    BOOL OnPrint(UiPagePainter& page);
    // Display lists belong to one context: the lists of imported drawings are rebuilt and the
    // font lists dropped before and after a render in another context.
    void ResetDisplayLists();

    // ---- Saving the picture and recording movies (KorvexViewCapture.cpp) -------------------------
    enum : UINT {
        ID_SAVE_SCREEN = 32933, ID_MOVIE_START = 32934, ID_MOVIE_STOP = 32935, ID_MOVIE_SETTINGS = 33810,
        IDS_OUT_OF_MEMORY = 597,
    };
    // Renders the scene off screen: scale >= 0 gives the screen size times scale; scale < 0 keeps
    // the given size and scales by the smaller ratio to the screen size. Answers width x height
    // pixels (red, green, blue, alpha, bottom row first), or null after the out-of-memory message
    // (or when no off-screen context can be made). The screen view is rendered again afterwards.
    std::unique_ptr<BYTE[]> RenderToBuffer(double scale, int* width, int* height);
    // 32933: the save-screen dialog at the screen size; checked while an off-screen render runs.
    void OnSaveScreen();
    // 33810: the movie settings (nothing while recording); 32934 start; 32935 stop after the next
    // frame.
    void OnMovieSettings();
    void OnMovieStart();
    void OnMovieStop();
    // Render step of a recording: the frame just drawn goes to the writer; a stop request closes
    // the file and tells the user how it went.
    void RecordMovieFrame();
    // The frame just drawn as a bottom-up bitmap of 24 or 16 bits per pixel (header, then bits).
    std::vector<BYTE> ReadMovieFrame(int bitCount) const;
    void AddCaptureCommands(CCommandTable& table);
    // The texture state every context of the view starts with (clamp, nearest, decal).
    static void SetContextTextureState();
    std::unique_ptr<CAviWriter> m_pAviWriter;

    // ---- Members ---------------------------------------------------------------------------------
    // Camera.
    float m_fElevation = 0.0f, m_fAzimuth = 0.0f, m_fDistance = 0.0f;
    float m_fTargetX = 0.0f, m_fTargetY = 0.0f, m_fTargetZ = 0.0f;
    float m_fNextTargetX = 0.0f, m_fNextTargetY = 0.0f, m_fNextTargetZ = 0.0f;
    float m_fEyeX = 0.0f, m_fEyeY = 0.0f, m_fEyeZ = 0.0f;
    float m_fUpX = 0.0f, m_fUpY = 1.0f, m_fUpZ = 0.0f;
    float m_fOrthoHeight = 0.0f;
    float m_fOrthoScale = 0.0f;
    // Projection.
    int m_bOrtho = 0;
    int m_nProjection = PROJ_PLAN;
    float m_fAccumFovy = 45.0f;
    float m_fAspect = 1.0f;
    float m_fNear = 5.0f;
    float m_fFar = 150.0f;
    double m_dFloorSizeZ = 20.0, m_dFloorSizeX = 20.0, m_dFloorHeight = 0.0, m_dFloorX = 0.0, m_dFloorZ = 0.0;
    // Camera animation.
    int m_bAnimateCamera = 0;
    int m_bCameraMoving = 0;
    float m_fGoalDistance = 30.0f;
    float m_fGoalTargetX = 0.0f, m_fGoalTargetY = 0.0f, m_fGoalTargetZ = 0.0f;
    float m_fGoalElevation = 0.0f, m_fGoalAzimuth = 0.0f;
    float m_fStepX = 0.05f, m_fStepZ = 0.05f, m_fStepAngle = 1.5f, m_fZoomFactor = 0.98f;
    float m_fReservedViewValues[4] = {2.0f, 0.3f, 0.15f, 0.0f};
    int m_nReservedViewOption = 0;
    // Held motion keys.
    int m_bMoveXPlus = 0, m_bMoveXMinus = 0, m_bMoveZPlus = 0, m_bMoveZMinus = 0;
    int m_bTurnLeft = 0, m_bTurnRight = 0, m_bZoomIn = 0, m_bZoomOut = 0;
    // Rendering options.
    int m_bAntialias = 0;
    int m_bDrawAll = 0;
    int m_nLayerMask = 255;
    int m_bSmoothShading = 1;
    float m_fSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float m_fDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float m_fAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    int m_bTransparentRedraw = 0;
    int m_bViewpointPlayback = 0;
    int m_bRecordViewpointPath = 0;
    int m_bPlayViewpointPath = 0, m_bPlayViewpointPathBack = 0;
    int m_bRecording = 0, m_bStopRecording = 0;
    int m_bCameraElementView = 0;
    CGLElement* m_pCameraElement = nullptr;
    int m_nCameraElementIndex = 0;
    int m_bWalkThrough = 0;
    // Printing: the field of view is computed for 1152 x m_dPrintScale pixels.
    int m_bPrinting = 0;
    double m_dPrintScale = 1.0;
    // Picking and the overlays (set by the mouse editing).
    int m_bPickRequest = 0;
    int m_nPickX = 0, m_nPickY = 0;
    int m_bRubberBandSelectPending = 0;
    int m_bRubberBand = 0;
    int m_bLButtonDown = 0;
    int m_bRubberBandDrawPending = 0;
    int m_rcRubberBand[4] = {0, 0, 0, 0};  // left, top, right, bottom (window pixels)
    int m_bConnectMode = 0, m_bPutOntoMode = 0, m_nPickMode = 0;
    int m_bConnectFromBranch = 0, m_bConnectSecond = 0, m_bConnectThird = 0;
    // Connection kinds of the connect mode.
    int m_bKindMessageDevice = 0, m_bKindReference = 0, m_bKindJobTarget = 0;
    int m_bKindSorter = 0, m_bKindConveyor = 0, m_bKindNamedPort = 0;
    CString m_strConnectName;
    // Mouse editing.
    int m_bDirectGroupSelect = 0;
    float m_fPickHeight = 0.0f;
    CGLElement* m_pLastHit = nullptr;
    int m_ptClick[2] = {0, 0}, m_ptDrag[2] = {0, 0}, m_ptPan[2] = {0, 0}, m_ptRightClick[2] = {0, 0};
    int m_bMButtonDown = 0;
    int m_bWheelHeightMode = 0;
    int m_bMoveSubDevices = 0;
    int m_bRotateByMouse = 0, m_bRotateFirstMove = 0;
    int m_ptRotate[2] = {0, 0};
    int m_bResizeMode = 0;
    int m_bFollowMouse = 0;
    // The private clipboard format (0 until it is registered).
    UINT m_nClipboardFormat = 0;
    int m_bSpaceDown = 0;
    int m_bAutoSnapPending = 0;
    int m_nOrbitThresholdX = 0, m_nOrbitThresholdY = 0;
    int m_nWheelDelta = 0;
    // The window holds the mouse capture.
    int m_bHasCapture = 0;
    double m_dLineStartX = 0, m_dLineStartY = 0, m_dLineEndX = 0, m_dLineEndY = 0;
    // Rubber-band zoom: the armed rubber band zooms instead of selecting; a zoom to the band's
    // rectangle (m_rcRubberBand, its first corner where the drag began) waits for the next render.
    int m_bRubberBandZoom = 0;
    int m_bRubberBandZoomPending = 0;
    int m_nReadWidth = 0, m_nReadHeight = 0;
    // The last mouse position in window pixels (x right, y down), kept by the mouse handling.
    int m_ptMouse[2] = {0, 0};
    // Saved viewpoints and recorded path (owned).
    CListT<CViewPoint*> m_listViewpoints{10};
    CListT<CViewPoint*> m_listViewpointPath{10};
    CViewPoint* m_pCurrentViewpoint = nullptr;

protected:
    // One pass of the scene after the projection: eye, lights, floors, elements.
    void DrawScene(const CViewScene& scene, double floorOffset, int pass);
    // The floor plates; without drawings every floor is a plain plate.
    void DrawFloorPlates(const CViewScene& scene, int solid, bool withDrawings = true);
    // The ground grid of the current floor.
    virtual void DrawGrid(const CViewScene& scene);
    // The outlines and the element pass over the model list filtered by the layer mask; with
    // deferredPass the translucent and overlay elements are drawn again after the opaque ones.
    void DrawElements(int showAll, int solid, int layerMask, bool deferredPass);
    // The lights and buffer state every pass starts from; the stereo picture uses a fixed light
    // and leaves the blend state as it is.
    void SetSceneState(const CViewScene& scene, bool stereoLight);
    // Kept for the elements: the modelview matrix as it stands now and its rotation's adjugate.
    void KeepModelViewMatrix();
    // Hooks of the render's passes: before the projection of a pass (the viewport is set), and
    // the picture of a pass after its projection and eye.
    virtual void BeginPass() {}
    virtual void DrawPass(const CViewScene& scene, double floorOffset, int pass) { DrawScene(scene, floorOffset, pass); }
    void AnimateCamera();
    // The projection and modelview (without the floor offset) of the camera as it stands.
    void ComputeViewMatrices(double projection[16], double modelview[16]);
    void ApplyHeldKeys();
    void ComputeEye();
    // In camera-element view: eye, target, up and distance from the camera element (at least 2.0).
    // A camera that is no longer in the document's camera list ends camera view.
    void TakeCameraElementView();
    void SetProjection(double fovy, double aspect, int pass, bool jitter);
    // The ground-point steps: the window point (a, b) (from the bottom left) unprojected at the
    // depth, or at the window depth of the world origin; and the world length of a pixel from
    // U(0, 0) to U(a, b) along one axis over d pixels, kept in m_fOrthoScale.
    BOOL UnProjectGroundPoint(double a, double b, double depth, bool atOriginDepth, double out[3]);
    BOOL OrthoPixelSize(double a, double b, double d, int axis, double u0[3], double& s);
    // Hands the hits of a pick render to ProcessHits; the requests are cleared.
    virtual void EvaluatePick(int hits, const unsigned* buffer);
    // Mouse editing steps.
    void SinglePick(int hits, const unsigned* buffer);
    void RubberBandSelect(int hits, const unsigned* buffer);
    void ConnectToPicked(CGLElement* target, unsigned subName);
    void PutOntoPicked(CGLElement* target);
    BOOL DragSelection(int x, int y);
    void Orbit(int x, int y);
    void Pan(int x, int y);
    void EndConnectModes();
    // The clipboard commands end turning and resizing with the mouse.
    void EndMouseRotateAndResize();
    // The selection's element stream onto the clipboard (cut: the elements leave the model);
    // message 112 when the clipboard cannot be opened, and then nothing changes.
    void CopySelectionToClipboard(bool cut);
    // The clipboard's element stream, or messages 112 / 113; FALSE when there is none.
    BOOL ReadClipboardStream(std::vector<BYTE>& bytes);
    void ShowSelectionMenu(int x, int y);
    void ReleaseMouseCapture();
    void CaptureMouse();
    void RotateSelectionBy(float degrees);
    void DrawOverlays();
    // The rubber-band zoom of a render: the band's centre on the floor plane at planeY becomes the
    // requested target and the distance takes in the band; FALSE (nothing moves) when the band's
    // centre does not look onto the plane.
    BOOL ZoomToRubberBand(double planeY);

    CKorvexDoc* m_pDocument = nullptr;
    CPreviewView* m_pPrintPreview = nullptr;
    ViewFrame* m_pParentFrame = nullptr;
    CViewHost* m_pHost = nullptr;
    int m_nWidth = 0, m_nHeight = 0;
    CString m_strTitle;
    int m_nLastHitCount = 0;
    int m_nSwapCount = 0;
    int m_nFloorListBuilds = 0;

private:
    // The view's windows go: its labels and light dialogs with it.
    void CloseViewWindows();
    std::vector<CLightDialog*> m_lightDialogs;
    std::unique_ptr<CDialog> m_pModelessDialog;
    CCameraMatrices m_camera = IdentityCamera();
    CGLFontCache m_fonts;

    static CCameraMatrices IdentityCamera() {
        CCameraMatrices c;
        for (int i = 0; i < 16; i += 5) c.m_dModelview[i] = 1.0;
        for (int i = 0; i < 9; i += 4) c.m_dInverseRotation[i] = 1.0;
        return c;
    }
};
