#pragma once
// CGLElement: the base of every object that can stand in a model (devices, loads, shapes). It
// holds what the document, the views and the model file treat alike, and declares the one table of
// virtual operations that every element class extends, in a fixed order.
#include <array>
#include <cstdint>
#include <memory>

#include "core/AxisRotation.h"
#include "core/ElementGeometry.h"
#include "core/LinkInfo.h"
#include "fw/BlockPool.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/Prefetch.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"
#include "gfx/ElementStateFlags.h"

class CArchive;
class CBmfGraphic;
class CConnectionInfo;
class CDXFDataEntry;
class CDXFFileEntry;
class CElementSnapshot;
class CGL3DSGraphic;
class CGLCamera;
class CGeneralDialog;
class CParameterSheetBuilder;
class CRemovalRound;
class CKorvexDoc;
class DrawingView;
class CMessage;
class CMessageValue;
class CUndoCommand;
class CVect3f;

class CGLElement : public CObject {
    KX_DECLARE_SERIAL(CGLElement)
public:
    // Elements of a size are kept together, each on a cache line of its own (fw/BlockPool.h): a
    // step over a large model reads one line per element and few page-table entries.
    KX_POOLED_ALLOCATION()

    // Bits of m_nFlags.
    enum : int {
        FLAG_HANDING_OVER = 0x0400,     // a load while it is handed over to the next device
        FLAG_TRANSPARENT = int(kElementStateTransparent),  // colours are set with m_fAlpha
        FLAG_OVERLAY = int(kElementStateOverlay),  // a translucent overlay drawn in the transparent pass
        FLAG_HIGHLIGHTED = 0x8000,
        FLAG_MATRIX_SAVED = 0x10000,    // the saved modelview matrix is valid
        FLAG_DISPLAY_BIT = 0x20000,
        FLAG_RUN_BIT = 0x40000,         // run-time bit of derived classes, cleared by Reset
    };

    // One occupancy key: who occupies the element there (highest priority first) and who waits.
    struct OccupancyRecord {
        int count = 0;
        int busyCount = 0;
        CObList occupants{10};
        CListT<int> occupantPriorities;
        CObList waiting{10};
        CListT<int> waitingPriorities;
    };

    CGLElement();
    CGLElement(const CGLElement&) = delete;
    CGLElement& operator=(const CGLElement&) = delete;

    // ---- 1. Framework operations --------------------------------------------------------------
    ~CGLElement() override;
    // The base record of the model file (current or legacy layout); derived classes call it first.
    void Serialize(CArchive& ar) override;
    void ForgetFailedRead() override;
    virtual void AssertValid() {}
    virtual void Dump() {}

    // ---- 2. Queries of storage devices, loads and carriers ------------------------------------
    virtual bool IsLocationInRange(CString area, int bank, int a, int b, float* length, float* width, float* height) { return false; }
    virtual bool GetChildElements(CObList* out);  // both child lists appended; true when out is non-empty
    virtual CString GetLoadText() { return CString(); }
    virtual bool QueryElementList(CObList* list) { return false; }
    virtual int FindProductOnLoad(int bank, int bay, int level, CString code, CString unit, int count, int& taken) { return 0; }
    // A new carton of up to one pack of the unit of the product taken from the element's stock, or null.
    virtual CGLElement* GetProductQuantity(CString code, CString unit, int count, int& taken) { return nullptr; }
    virtual bool TakeChildByBarcode(CGLElement** out, CString barcode);
    // A new carton of up to count pieces of the product taken from the element's loads, or null.
    virtual CGLElement* TakeProduct(CString code, CString ticket, int unit, int count, int& taken) { return nullptr; }
    virtual void SetLoadInfo(CObject* record) {}
    virtual int GetLoadInfo() { return 0; }
    virtual void DropStaleConnections();
    virtual int IsDirectionShown() { return 0; }
    virtual void ShowDirection(BOOL on) {}
    // Turns the direction in which the device takes loads in (the devices that show it).
    virtual void ChangePutInDirection() {}
    // Turns the direction in which the device gives loads out, or in which it arranges them.
    virtual void ChangeTakeOutDirection() {}
    // Switches the device's arrangement-direction marker to the opposite.
    virtual void ToggleArrangeDirectionDisplay() {}
    // Switches an obstacle to its next street type.
    virtual void CycleStreetType() {}
    virtual BOOL IsLockedByGroup();          // any enclosing group locked
    virtual CGLElement* GetAttachedChild() { return m_pAttachedChild; }
    // Keeps the current modelview matrix of the graphics context (16 doubles).
    virtual void SaveModelMatrix();
    // Loads the kept matrix when it is valid: 1; else 0.
    virtual BOOL LoadModelMatrix();
    // All six zero except the second, which is the height.
    virtual void GetMotionValues(double* x, double* y, double* z, double* rx, double* ry, double* rz);
    virtual BOOL AttachChild(CGLElement* child);
    virtual int QueryGroupState();  // 0 when not grouped; else the group's answer

    // ---- 3. Frames ----------------------------------------------------------------------------
    // An element's frame chain: the element, then its group while grouped, else its carrier while
    // it is not drawn by itself, up to a top-level element or the last group. The rotation
    // conversions answer both angle solutions (x1, y1, z1, x2, y2, z2) of the composed rotation.
    virtual void LocalToWorldRotation(double ax, double ay, double az, double* o1, double* o2, double* o3, double* o4, double* o5, double* o6);
    virtual void WorldToLocalRotation(double ax, double ay, double az, double* o1, double* o2, double* o3, double* o4, double* o5, double* o6);
    virtual void WorldToLocalRotationFor(int part, double ax, double ay, double az, double* o1, double* o2, double* o3, double* o4, double* o5, double* o6);
    // Hooks of carriers that turn their children; the base adds nothing.
    virtual void AddChildRotationToWorld(CAxisRotationList* list, CGLElement* child) {}
    virtual void AddChildRotationFromWorld(CAxisRotationList* list, CGLElement* child) {}
    virtual void ReservedRotationHook() {}
    virtual void AddPartRotation(CAxisRotationList* list, int part) {}
    virtual int ChildPointToWorld(CVect3f& p, CGLElement* child) { PointToWorld(p); return 1; }
    virtual void PointToWorld(CVect3f& p);  // a point of this element's frame into the world
    virtual void WorldPointToLocal(CVect3f& p);
    virtual void WorldPointToLocal2(CVect3f& p, int arg);
    virtual int ChildPointFromParent(CVect3f& p, CGLElement* child) { PointFromParent(p); return 1; }
    virtual int ChildPointFromParent2(CVect3f& p, int arg) { PointFromParent(p); return 1; }
    virtual void PointFromParent(CVect3f& p);  // one level: the holder's frame into this one
    virtual void GetWorldPosition(float* x, float* y, float* z);

    // ---- 4. Stock and kind queries ------------------------------------------------------------
    virtual int RemoveStockObject(CObject* object) { return 0; }
    virtual int FindInElementList(CGLElement* element, int* index) { return 0; }
    virtual BOOL IsWorker() { return 0; }
    virtual BOOL IsGroup() { return 0; }
    virtual int RemoveStockObjects(CObList* list) { return 0; }
    virtual int ContainsStockObject(CObject* object) { return 0; }
    virtual CGLElement* GetTopParent();

    // ---- 5. Undo lists and snapshots ----------------------------------------------------------
    virtual BOOL RemoveFromListA(CUndoCommand* command);
    virtual void RemoveManyFromListA(CObList* list);
    virtual BOOL RemoveFromListB(CUndoCommand* command);
    virtual void RemoveManyFromListB(CObList* list);
    virtual BOOL HasListedObjects();
    virtual BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value, CElementSnapshot* snapshot);
    virtual BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value, CElementSnapshot* snapshot);
    virtual CElementSnapshot* CreateSnapshot();
    virtual void FillSnapshot(CElementSnapshot* snapshot);
    virtual void RestoreSnapshot(CElementSnapshot* snapshot);
    virtual void AddToListA(CUndoCommand* command);
    virtual CUndoCommand* PeekTailA();
    virtual CUndoCommand* PeekHeadA();
    virtual CUndoCommand* PeekTailB();
    virtual int PopHeadB();
    virtual int PopHeadA();
    virtual int MoveTailBToA();
    virtual void DeleteAllB();
    virtual void DeleteAllA();
    virtual void AddToListB(CUndoCommand* command);

    // ---- 6. Names and connections -------------------------------------------------------------
    virtual CString GetSubName() { return m_strSubName; }
    virtual void SetSubName(CString name) { m_strSubName = name; }
    virtual BOOL CanConnectTo(CGLElement* element) { return 1; }
    virtual BOOL CanConnectFrom(CGLElement* element) { return 1; }
    // The element takes part in a connection through a new straight conveyor, as its source (124)
    // and as its target (125).
    virtual BOOL QueryFlag124() { return 0; }
    virtual BOOL QueryFlag125() { return 0; }
    virtual BOOL DisconnectPreviousDevices(CGLElement* element);  // null: every incoming link
    virtual BOOL DisconnectNextDevices(CGLElement* element);      // null: every outgoing link
    virtual BOOL RemoveMergeDevice(CGLElement* element) { return 0; }
    virtual BOOL RemoveMergeBranchDevice(CGLElement* element) { return 0; }

    // ---- 7. Device-specific queries and settings with neutral defaults ------------------------
    virtual void SetHoistTarget(CGLElement* worker, CGLElement* load, float x, float y, float z) {}
    virtual void SetHoistTarget2(CGLElement* target, float x, float y, float z) {}
    virtual bool FindLocationCode(CString text, CString& location) { return false; }
    virtual BOOL IsReversed() { return 0; }
    virtual void SetLoadRoute(CStringList* route) {}
    virtual void SetRouteText(CString text) {}
    virtual CString GetRouteText() { return CString(); }
    virtual int CountChildProducts(CString code, CString ticket, int count) { return 0; }
    virtual int SumChildProducts(CString code, CString ticket) { return 0; }
    virtual void RemoveHeldObject(CGLElement* element) {}
    virtual BOOL GetArrowState() { return 1; }
    // The element takes named-port connections.
    virtual BOOL QueryFlag86() { return 1; }
    virtual int IsNonShapeElement() { return 1; }
    virtual CGLElement* ReleaseHeld(CGLElement* element) { return nullptr; }
    virtual bool IsPalDepalDevice() { return false; }
    virtual void DecrementCount() {}
    virtual int IsRackKind() { return 0; }
    virtual CGLElement* CreateCartLoad() { return nullptr; }
    virtual int IsLocationRack() { return 0; }
    virtual int QueryViaParent(int* bank, int* bay, int* level);
    virtual float GetVolume() { return GetLength() * GetWidth() * GetHeight(); }
    virtual void SetVolume(float volume) {}
    virtual void ShiftBoundingBox(float dx, float dy, float dz);  // both points of segment 0
    virtual void HasProductCode(CMapStringToPtr* map) {}
    virtual void AddProductCode(CMapStringToPtr* map) {}
    virtual CString GetTraceCode() { return CString(); }
    virtual void SetTraceCode(CString code) {}
    virtual int GetTypeCodeEx() { return -1; }
    virtual int GetColorMode() { return m_nColorMode; }
    virtual void SetColorMode(int mode) { m_nColorMode = mode; }
    virtual void OnModelLoaded() {}
    virtual float GetLength() { return m_fLength; }
    virtual float GetLengthFor(int kind) { return m_fLength; }
    virtual void OnNameChanged() {}
    virtual int GetSegmentCount() { return 0; }
    virtual float GetCarryLength() { return m_fLength; }
    virtual void SetWorkMode(CString mode) {}
    virtual CString GetKubunText(int kind) { return CString(); }
    virtual void SetKubunText(int kind, CString text) {}
    virtual int GetJobCount() { return 0; }
    virtual void CollectMembers() {}
    // The batch-end mark of a load: the last product of its batch.
    virtual void SetBatchLast(int flag) {}
    virtual int IsBatchLast() { return 0; }
    // The replenishment-shortage flag of a pallet.
    virtual int IsReplenishShortage() { return 0; }
    // The load is the last product of its palletizing.
    virtual int IsPalletizingEndProduct() { return 0; }
    // A chute with cases reserved for it, or a pack station holding a reserved placeholder.
    virtual int HasReservedCase() { return 0; }

    // ---- 8. Stepping and kind flags -----------------------------------------------------------
    virtual bool IsSteppable() { return true; }
    virtual bool IsPalletizingStation() { return false; }
    virtual bool GetPalDepalFlags() { return false; }
    virtual bool IsMovableStock() { return false; }
    virtual bool IsStockKind() { return false; }
    virtual bool GetEntryInfo(int* a, int* b);  // both zero, false
    virtual bool GetExitInfo(int* a, int* b);   // both zero, false
    virtual bool IsConveyorKind() { return false; }
    // 1 for the straight conveyor (and the conveyors that move loads as it does); turn and curve
    // conveyors and every other element answer 0.
    virtual int IsStraightConveyer() { return 0; }
    virtual bool IsConveyorKind2() { return false; }
    virtual BOOL IsHighlighted() { return (m_nFlags & FLAG_HIGHLIGHTED) != 0; }
    virtual void SetHighlighted(BOOL on);
    virtual double GetChildProductTotal() { return 0.0; }
    virtual int IsAvailable() { return 1; }
    virtual bool IsPlaceholder() { return false; }
    virtual int GetLimit() { return 0; }
    virtual void SetLimit(int limit) {}
    virtual float GetFloatMember() { return m_fFloatMember; }
    virtual void SetFloatMember(float value) { m_fFloatMember = value; }
    // How long a stored load is still held where it stands (a rack counts it down).
    float GetHoldTime() const { return m_fSpare4; }
    void SetHoldTime(float seconds) { m_fSpare4 = seconds; }
    virtual void CopyPositionFrom(CGLElement* other);
    virtual float GetChildLength() { return m_fLength; }
    virtual float GetChildWidth() { return m_fWidth; }
    virtual float GetChildHeight() { return m_fHeight; }
    virtual CString GetLocationText() { return CString(); }
    virtual bool IsFull() { return false; }
    virtual bool IsOverLimit() { return false; }
    virtual int CountContents() { return 0; }
    virtual bool FindLocation(CString code, CString destination, CString unit, CString& location) { return false; }
    virtual void GetPackUnitInfo(int unit) {}
    virtual int GetPackUnit() { return 0; }
    virtual void SetSectionName(CString name) {}
    virtual CString GetGroupText() { return CString(); }
    virtual void SetPurpose(int purpose) {}
    virtual int GetPurpose() { return 0; }

    // ---- 9. Subsets and attributes ------------------------------------------------------------
    virtual CConnectionInfo* GetConnectionInfo();  // created on demand
    virtual void MaskExternalConnections(CObList* subset);
    virtual void DeleteConnectionInfo();
    // Asked for the element to go to next for a destination key: the base only switches its light
    // off and answers none.
    virtual CGLElement* ClearBrighten(CString /*key*/) { m_bBrighten = 0; return nullptr; }
    virtual void ReservedHookA() {}
    virtual int SetAttribute(CString key, CString value);
    virtual BOOL RemoveAttribute(CString key);
    virtual void DeleteAttributes();
    virtual int GetPickState() { return 0; }
    virtual void SetPickState(int state) {}
    virtual BOOL AcceptLoadList(CGLElement* load, int depth) { return AcceptLoad(load); }
    // A human figure (the workers that are drawn as people answer 1).
    virtual int IsAnimatedMan() { return 0; }
    virtual BOOL IsBusy() { return 0; }
    virtual int GetStockMember() { return 0; }

    // ---- 10. Scale and searches ---------------------------------------------------------------
    virtual float GetScaleX() { return m_fScaleX; }
    virtual void SetScaleX(float v) { m_fScaleX = v; }
    virtual float GetScaleY() { return m_fScaleY; }
    virtual void SetScaleY(float v) { m_fScaleY = v; }
    virtual float GetScaleZ() { return m_fScaleZ; }
    virtual void SetScaleZ(float v) { m_fScaleZ = v; }
    virtual CString GetShiwakeText() { return CString(); }
    virtual int StartJobByName(CString name) { return 0; }
    virtual void HandleLoadRequest(CGLElement* requester) {}
    virtual int GetTrackMember() { return m_nTrackMember; }
    virtual void SetTrackMember(int value) { m_nTrackMember = value; }
    virtual CGLElement* FindLoadAt(int depth, CString text, BOOL remove, int kind);
    virtual CGLElement* FindLoadInList(CObList* list, int depth, CString text, BOOL remove, int kind);
    virtual BOOL CollectEmptyLoadsByBarcode(int depth, CString barcode, CObList* out);
    virtual BOOL CollectLoadsByBarcode(int depth, CString barcode, CObList* out);
    virtual BOOL CollectLoadsByBarcodePath(int depth, CString barcode, CString outerBarcode, CObList* out);

    // ---- 11. Parameters and stepping ----------------------------------------------------------
    // The flat parameter list of the class (the base: the common flat list); one list serves
    // every element of a class, so it must not depend on the element's state.
    virtual void BuildParameterList(CPtrList* list);
    // The grouped list of the XML device-parameter file; the base adds nothing.
    virtual void BuildGroupedParameterList(CPtrList* list) {}
    virtual void UpdateFollower(float dt, BOOL logFlag, CGLElement* follower, CGLElement* source);
    virtual BOOL IsPowerOff() { return m_bPower == 0; }
    virtual void BeforeUpdateStep() {}
    virtual BOOL GetDocumentStopped() { return m_bDocStopped; }
    virtual BOOL IsSteppedByPrevious() { return FALSE; }
    virtual BOOL RefreshDocumentStopped();
    virtual int ReleaseChildren() { return 0; }
    virtual float GetPickTime() { return 0.0f; }
    virtual float GetDeliverTime() { return 0.0f; }
    virtual void SetPickTime(float t) {}
    virtual void SetDeliverTime(float t) {}
    virtual void ReservedSetterA() {}
    virtual void DetachFromControlLinks();
    virtual int PickProductsFromLocation() { return 0; }
    virtual int ResetInstructionState() { return 0; }
    virtual int ResetInstructionState2() { return 0; }
    virtual BOOL HasLoad();
    virtual CString GetAreaName() { return m_strAreaName; }
    virtual void SetAreaName(CString name) { m_strAreaName = name; }

    // ---- 12. Jobs and files -------------------------------------------------------------------
    virtual void OnJobLog(CString name) {}
    virtual void OnJobObject(CString name) {}
    virtual void RequestJob(CString requester, CString location, int jobFile, CGLElement* load) {}
    virtual void ReceiveJobRequest(CObject* request, int atHead) {}
    virtual void GetDataFileName(CString key, CString fileName) {}
    virtual void ReleaseMemory(int op, CString* path) {}
    // A sub-command file chosen for the key (a job manager's "SubCommandFile1"); the base keeps none.
    virtual void GetSubCommandFileName(CString key, CString path) {}
    virtual void BeginConnectToNext() {}  // the base has no view to arm
    virtual int MoveTailAToB();

    // ---- 13. Crane and selection flags --------------------------------------------------------
    virtual int IsCraneIOEnabled(int row, int column) { return 0; }
    virtual int IsCraneModeEnabled(int n) { return 0; }
    virtual int IsCraneIOEnabled2(int row, int column) { return 0; }
    virtual int HasCraneIOLogic(int n) { return 0; }
    virtual int CanBeSelected() { return 1; }
    virtual void ChangeSpeed(float speed) { SetSpeed(speed); }
    virtual float GetCurrentSpeed() { return GetSpeed(); }
    virtual void ShowConnectionHighlights(BOOL on);
    virtual bool TakeFirstChild(CGLElement** out) { return TakeChildByBarcode(out, CString()); }
    virtual bool TakeFirstChild2(CGLElement** out) { return TakeChildByBarcode(out, CString()); }
    virtual CGLElement* FindChildForKind(CString barcode, int kind);
    virtual float GetLoadPosition(CGLElement* load) { return 0.0f; }
    // For plug-in devices: the active view's inverse rotation (9 doubles, by rows) and its
    // modelview matrix (16 doubles); null here.
    virtual const double* GetDllValue1() { return nullptr; }
    virtual const double* GetDllValue2() { return nullptr; }
    virtual void RestrictToSet(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode);
    virtual int GetDllValue3() { return 0; }
    virtual int LoadDeviceDll() { return 0; }
    virtual int GetItemCount() { return 1; }

    // ---- 14. Timer and links ------------------------------------------------------------------
    virtual int ClearTimer();
    virtual BOOL IsTimerRunning();
    virtual void AdvanceTimer(float dt);
    virtual void SetTimerValue(float limit);
    virtual void DetachLinkList1();
    virtual void DetachControlLinks1(CString name);  // empty name: every record
    virtual void DetachControlLinks2(CString name);

    // ---- 15. Positions (the base answers its own position) ------------------------------------
    virtual void GetPosition(float* x, float* y, float* z);
    // The point of a named input (a lifter's floor, one input of a multi-input device); an empty
    // name asks for the device's plain approach point.
    virtual void GetPositionAt(CString input, float* x, float* y, float* z) { GetPosition(x, y, z); }
    virtual void GetEntryPosition(int j, float* x, float* y, float* z) { GetPosition(x, y, z); }
    virtual void GetExitPosition(float* x, float* y, float* z) { GetPosition(x, y, z); }
    virtual void GetExitPositionAt(CString port, float* x, float* y, float* z) { GetExitPosition(x, y, z); }
    virtual void GetCenterPosition(float* x, float* y, float* z) { GetPosition(x, y, z); }
    virtual void GetEntryPositionAt(CString port, float* x, float* y, float* z) { GetCenterPosition(x, y, z); }
    virtual void GetConnectionPosition(CGLElement* element, float* x, float* y, float* z) { GetExitPosition(x, y, z); }
    virtual BOOL GetPositionFor(int kind, float* x, float* y, float* z) { GetPosition(x, y, z); return 0; }
    virtual BOOL GetConnectionPoint(int index, float* x, float* y, float* z) { GetCenterPosition(x, y, z); return 1; }
    virtual void GetLoadPositionFor(CGLElement* load, float* x, float* y, float* z) { GetPosition(x, y, z); }
    virtual void GetLoadPositionFor2(CGLElement* load, float* x, float* y, float* z) { GetPosition(x, y, z); }
    virtual void GetLoadPositionFor3(CGLElement* load, float* x, float* y, float* z) { GetPosition(x, y, z); }
    // A point of the current drawing transform into world coordinates, given the view's camera
    // modelview matrix (16 doubles) and the inverse of its rotation (9 doubles, by rows).
    virtual void ProjectToScreen(const double* cameraMatrix, const double* cameraInverseRotation, float x, float y, float z, float* sx, float* sy, float* sz);
    // m_fViewX/Y/Z = (translation of the current modelview matrix - camera position) times the
    // camera's orientation (9 doubles, by rows).
    virtual void UpdateViewPosition(const double* cameraPosition, const double* cameraOrientation);
    virtual void SetAnimationValue(int value) {}
    virtual int IsOccupied() { return 0; }
    virtual int IsNextOccupied() { return 0; }

    // ---- 16. Value protocol (the base has no variables) ---------------------------------------
    virtual CString GetReadValueSchema(int* count) { *count = 0; return CString(); }
    virtual CString GetWriteValueSchema(int* count) { *count = 0; return CString(); }
    // Writes the current value and its type into value; 0 (value untouched) for an unknown name.
    virtual int GetValueByName(CString name, CMessageValue& value) { return 0; }
    // Sets the variable from the value's text; 0 when the name is unknown.
    virtual int SetValueByName(CString name, CMessageValue& value) { return 0; }

    // ---- 17. Selection and links --------------------------------------------------------------
    virtual int OnGroupEvent(int event, CGLElement* source);  // 0 without a group; else the group's answer
    virtual int SetSelected(int state);  // answers the highlight code before the call
    virtual int ApplySelectionColor();   // sets the tint of a selected or highlighted element
    virtual void SetHighlightColor(int code) { m_nHighlight = code; m_bFlag4 = 0; m_bAppearanceChanged = 1; }
    virtual void SelectHeldObjects();
    virtual void RemoveNamedLink1(CString name) { m_mapNamed1.RemoveKey(name); }
    virtual void DetachNamedLinks1();
    virtual void DetachLinkList2();
    virtual void RemoveFromLinkList1(CGLElement* element) { m_lstLinks1.RemoveValue(element); }
    virtual void RemoveFromLinkList2(CGLElement* element) { m_lstLinks2.RemoveValue(element); }
    virtual void RemoveControlLink1(CGLElement* element);
    virtual void RemoveControlLink2(CGLElement* element);
    virtual void RemoveControlLinks1(CString name);
    virtual void RemoveControlLinks2(CString name);
    virtual void RemoveNamedLink2(CString name) { m_mapNamed2.RemoveKey(name); }
    virtual void DetachNamedLinks2();
    // Points both named-connection maps again at the document's elements of those names; a name
    // the document no longer holds is removed. Without a document nothing changes.
    virtual void ResolveNamedConnections();

    // ---- 18. Messages and children ------------------------------------------------------------
    // Takes the message over; the base deletes it unread.
    virtual void ReceiveMessage(std::unique_ptr<CMessage> message);
    virtual void DrawOctagon(float diameter, float height, int solid);
    virtual int GetLoadCount() { return m_lstChildren.GetCount() + m_lstChildren2.GetCount(); }
    virtual CGLElement* TakeLastLoad();
    virtual void* GetConnectionName(CString name) { return nullptr; }
    virtual int Init();
    virtual BOOL RemovePreviousDevice(CGLElement* element);
    // The base drops its link of that kind whatever the argument; several outputs compare it.
    virtual void DisconnectNextDevice(CGLElement* element);
    virtual void DisconnectBranchNextDevice(CGLElement* element);
    virtual void DisconnectBranchNextDevice2(CGLElement* element);
    virtual BOOL RemovePreviousBranchDevice(CGLElement* element);
    virtual BOOL RemovePreviousBranchDevice2(CGLElement* element);
    // Takes the job message over; the base deletes it unread.
    virtual void AddJob(std::unique_ptr<CMessage> message);
    virtual int AddOutputSection(CGLElement* section) { return 0; }
    virtual int AddInputSection(CGLElement* section) { return 0; }
    virtual int AddIOSection(CGLElement* section) { return 0; }
    virtual BOOL Reset();
    // The device's file reset: its data files back to their defaults (the base has none).
    virtual void GetDataFilePath() {}
    virtual int ConfigureController() { return 1; }
    virtual void ReservedHookB() {}
    // The element's own pop-up of the element context menus at the cursor; the base shows the plain
    // element pop-up (properties, the turns, reset and delete) for classes without one of their own.
    virtual void GetContextMenu(DrawingView* view, int x, int y);
    virtual void ReservedSetterB() {}
    virtual int AddPalletToRack(CGLElement* pallet) { return 0; }
    virtual int AddPalletToRack2(CGLElement* pallet) { return 0; }
    virtual int GetLocationCode(CGLElement* load, int* bank, int* bay, int* level) { return 0; }
    virtual int OnStatusChanged(CGLElement* load, CGLElement* source) { return 0; }
    virtual int NotifyStatusChanged(CGLElement* load, CGLElement* source) { return OnStatusChanged(load, source); }
    virtual int ReservedTextQueryA() { return 0; }

    // ---- 19. Hand-over and placement ----------------------------------------------------------
    virtual BOOL AcceptLoad(CGLElement* load) { return 0; }  // the base refuses every load
    virtual BOOL CanAcceptLoad(CGLElement* load) { return 0; }
    virtual BOOL AcceptLoadFromPrevious(CGLElement* load) { return AcceptLoad(load); }
    virtual BOOL AcceptLoadFromNext(CGLElement* load) { return AcceptLoad(load); }
    virtual BOOL AddLoadByName(CGLElement* load, CString name) { return AcceptLoad(load); }
    virtual void Draw(DrawingView* view, int showAll, int solid) {}
    virtual int MoveBy(float dx, float dy, float dz);
    virtual void SetDestination(CString text) { m_strDestination = text; }
    virtual void SetBank(int bank) { m_nBank = bank; }
    virtual void SetBay(int bay) { m_nBay = bay; }
    virtual void SetLevel(int level) { m_nLevel = level; }
    virtual void SetBankBayLevel(int bank, int bay, int level) { m_nBank = bank; m_nBay = bay; m_nLevel = level; }
    virtual void SetDeviceName(int number);
    virtual void RestoreDeviceName();
    virtual int IsBoxValue(int position) { return 0; }
    virtual int SetBoxValue(int position) { return 0; }
    virtual int ClearCodeDigit(int position) { return 0; }
    virtual int SetBoxText(int from, int to) { return 1; }
    virtual int FindConveyorIndex(CGLElement* current) { return -1; }
    virtual int ReservedQueryA() { return 0; }
    virtual void ReservedHookC() {}
    virtual int ReservedQueryB() { return 0; }
    virtual void ReservedHookD() {}
    virtual void ReservedHookE() {}
    virtual int ReservedQueryC() { return 0; }
    virtual void ReservedSetterC() {}
    virtual void ReservedSetterD() {}

    // ---- 20. Setters (each stores its argument unless noted) ----------------------------------
    virtual void SetGrouped(int grouped) { m_bGrouped = grouped; }
    virtual void SetGroup(CGLElement* group) { m_pGroup = group; }
    virtual void SetStopped(int stopped) { m_bStopped = stopped; }
    virtual void SetX(float x) { m_fPositionX = x; }
    virtual void SetY(float y) { m_fPositionY = y; }
    virtual void SetZ(float z) { m_fPositionZ = z; }
    virtual void SetPosition(float x, float y, float z) { m_fPositionX = x; m_fPositionY = y; m_fPositionZ = z; }
    virtual void SetXRotation(float angle);  // stored within [-180, 180]
    virtual void SetYRotation(float angle);
    virtual void SetZRotation(float angle);
    virtual void SetRotation(float x, float y, float z) { m_fRotationX = x; m_fRotationY = y; m_fRotationZ = z; }
    virtual void SetDrawable(int drawable) { m_bDrawable = drawable; }
    // The element's status value, the integer IsDrawable answers: a carrier sets 0 on every load
    // it makes or takes, so the load is drawn by its carrier (in the carrier's frame) and never
    // by the view's own pass.
    void SetStatusValue(int value) { SetDrawable(value); }
    virtual void SetTypeFlag(int flag) { m_nTypeFlag = flag; }
    virtual int SetDeviceNameEx(CString name, BOOL check);
    virtual void SetBarcode(CString barcode) { m_strBarcode = barcode; }
    virtual void SetXZ(float x, float z) { m_fPositionX = x; m_fPositionZ = z; }
    virtual void SetLength(float v) { m_fLength = v; }
    virtual void SetHeight(float v) { m_fHeight = v; }
    virtual void SetWidth(float v) { m_fWidth = v; }
    virtual void SetDimensions(float length, float width, float height) { m_fLength = length; m_fWidth = width; m_fHeight = height; }
    virtual void SetDocument(CKorvexDoc* document) { m_pDocument = document; }
    virtual void SetParent(CGLElement* parent) { m_pParent = parent; m_bModified = 1; }
    virtual void SetColor1Red(float v) { m_fColor1R = v; }
    virtual void SetColor2Red(float v) { m_fColor2R = v; }
    virtual void SetColor3Red(float v) { m_fColor3R = v; }
    virtual void SetColor1Green(float v) { m_fColor1G = v; }
    virtual void SetColor2Green(float v) { m_fColor2G = v; }
    virtual void SetColor3Green(float v) { m_fColor3G = v; }
    virtual void SetColor1Blue(float v) { m_fColor1B = v; }
    virtual void SetColor2Blue(float v) { m_fColor2B = v; }
    virtual void SetColor3Blue(float v) { m_fColor3B = v; }
    virtual void SetForm(int form) { m_nForm = form; }
    virtual void SetFloor(int floor) { m_nFloor = floor; }
    virtual void SetLocked(int locked) { m_bLocked = locked; }
    // Asks the powered power controllers linked under "ControlConnect1" .. "ControlConnect8" of
    // the second control-link list to switch this element; without one the power is set directly.
    virtual void RequestPower(int value);
    // A power controller's side of RequestPower: handles the request of the requester on the
    // given port and answers TRUE; every other element (and a switched-off controller) answers FALSE.
    virtual BOOL HandlePowerRequest(CGLElement* requester, int value, int port) {
        (void)requester; (void)value; (void)port;
        return FALSE;
    }
    virtual void SetPower(int power) { WakeUp(); m_bPower = power; }
    // A load's AGV-request flags: 4 marks a load a car was sent to fetch. Not saved.
    int GetAGVRequestFlags() const { return m_nAGVRequestFlags; }
    void SetAGVRequestFlags(int flags) { m_nAGVRequestFlags = flags; }
    // A sleeper wakes: what its step does can depend on the device after it.
    virtual void SetNextDevice(CGLElement* element) {
        WakeUp();
        m_pNextDevice = element;
    }
    virtual void AddNamedLink1(CGLElement* element);
    virtual void AddNamedLink2(CGLElement* element);
    virtual void AddToLinkList1(CGLElement* element);
    virtual void AddToLinkList2(CGLElement* element);
    virtual void AddControlLink1(CString name, CGLElement* element);
    virtual void AddControlLink2(CString name, CGLElement* element);
    virtual void SetPreviousDevice(CGLElement* element) { m_pPreviousDevice = element; }
    virtual void SetPreviousDevice2(CGLElement* element) { m_pPreviousDevice2 = element; }
    virtual void SetPreviousDevice3(CGLElement* element) { m_pPreviousDevice3 = element; }
    virtual void SetPreviousDevice4(CGLElement* element) { m_pPreviousDevice4 = element; }
    virtual void SetBranchNextDevice(CGLElement* element) { m_pBranchNextDevice = element; }
    virtual void SetBranchNextDevice2(CGLElement* element) { m_pBranchNextDevice2 = element; }
    virtual void SetPreviousBranchDevice(CGLElement* element) { m_pPreviousBranchDevice = element; }
    virtual void SetPreviousBranchDevice2(CGLElement* element) { m_pPreviousBranchDevice2 = element; }
    virtual void AddPreviousDevice(CGLElement* element, int kind, int side) {}
    virtual void SetLoad(CGLElement* load) { m_pLoad = load; }
    virtual void SetUserValue1(float v) { m_fUserValue1 = v; }
    virtual void SetUserValue2(float v) { m_fUserValue2 = v; }
    virtual void SetUserValue3(float v) { m_fUserValue3 = v; }
    virtual void SetOffsetX(float v) { m_fOffsetX = v; }
    virtual void SetOffsetY(float v) { m_fOffsetY = v; }
    virtual void SetOffsetZ(float v) { m_fOffsetZ = v; }
    virtual void SetSpeed(float speed) { m_fSpeed = speed; }
    virtual void SetUniformScale(float scale) { m_fUniformScale = scale; }
    virtual void SetVisible(int visible) { m_bVisible = visible; }
    virtual void SetDisplayFlag2(int v) { m_bDisplayFlag2 = v; }
    virtual void SetDisplayFlag3(int v) { m_bDisplayFlag3 = v; }
    virtual void SetDisplayFlag4(int v) { m_bDisplayFlag4 = v; }
    virtual void SetViewState(int state) { m_nViewState = state; }

    // ---- 21. Getters and searches -------------------------------------------------------------
    virtual int GetViewState() { return m_nViewState; }
    virtual CGLElement* FindChildByNumber(int number);
    virtual CGLElement* FindChildByName(CString name);
    virtual CGLElement* CreateInstance() { return nullptr; }
    virtual BOOL IsVisible() { return m_bVisible; }
    virtual int GetDisplayFlag2() { return m_bDisplayFlag2; }
    virtual int GetDisplayFlag3() { return m_bDisplayFlag3; }
    virtual int GetDisplayFlag4() { return m_bDisplayFlag4; }
    virtual BOOL IsDrawable() final { return m_bDrawable; }
    virtual int GetTypeFlag() { return m_nTypeFlag; }
    virtual CString GetBarcode() { return m_strBarcode; }
    virtual CString GetName() { return m_strName; }
    virtual BOOL IsGrouped() { return m_bGrouped; }
    virtual float GetWidth() { return m_fWidth; }
    virtual float GetHeight() { return m_fHeight; }
    virtual float GetColor1Red() { return m_fColor1R; }
    virtual float GetColor2Red() { return m_fColor2R; }
    virtual float GetColor3Red() { return m_fColor3R; }
    virtual float GetColor1Green() { return m_fColor1G; }
    virtual float GetColor2Green() { return m_fColor2G; }
    virtual float GetColor3Green() { return m_fColor3G; }
    virtual float GetColor1Blue() { return m_fColor1B; }
    virtual float GetColor2Blue() { return m_fColor2B; }
    virtual float GetColor3Blue() { return m_fColor3B; }
    virtual int GetForm() { return m_nForm; }
    virtual int GetFloor() { return m_nFloor; }
    virtual float GetEntrySpace(CGLElement* sender, CGLElement* load) { return m_fEntrySpace; }
    virtual float GetEntrySpaceOfNext(CGLElement* sender, CGLElement* load) { return m_fEntrySpace; }
    virtual float GetFreeSpaceFromHead(CGLElement* a, CGLElement* b) { return GetEntrySpace(a, b); }
    virtual float GetFreeSpaceFromTail(CGLElement* a, CGLElement* b) { return GetEntrySpace(a, b); }
    virtual float GetX() final { return m_fPositionX; }
    virtual float GetY() { return m_fPositionY; }
    virtual float GetZ() { return m_fPositionZ; }
    virtual float GetXRotation() { return m_fRotationX; }
    virtual float GetYRotation() final { return m_fRotationY; }
    virtual float GetZRotation() { return m_fRotationZ; }
    virtual float GetUserValue1() { return m_fUserValue1; }
    virtual float GetUserValue2() { return m_fUserValue2; }
    virtual float GetUserValue3() { return m_fUserValue3; }
    virtual float GetWorldX();  // offset + position, through the group when grouped
    virtual float GetWorldY();
    virtual float GetWorldZ();
    virtual float GetOffsetX() { return m_fOffsetX + m_fPositionX; }
    virtual float GetOffsetY() { return m_fOffsetY + m_fPositionY; }
    virtual float GetOffsetZ() { return m_fOffsetZ + m_fPositionZ; }
    virtual CGLElement* GetNextDevice() { return m_pNextDevice; }
    virtual float GetSpeed() { return m_fSpeed; }
    virtual float GetUniformScale() { return m_fUniformScale; }
    virtual CString GetDestination() { return m_strDestination; }
    virtual int GetBank() { return m_nBank; }
    virtual int GetBay() { return m_nBay; }
    virtual int GetLevel() { return m_nLevel; }
    virtual int GetBankBayLevel(int* bank, int* bay, int* level);
    virtual int IsStopped() { return m_bStopped; }
    virtual CKorvexDoc* GetDocument() { return m_pDocument; }
    virtual CGLElement* GetParent() { return m_pParent; }
    virtual CGLElement* GetGroup() { return m_pGroup; }
    virtual void GetParentName(CString& name);
    virtual void SetParentName(CString name);
    virtual CGLElement* GetLoad() { return m_pLoad; }
    virtual CGLElement* GetLoad2() { return m_pLoad2; }
    virtual CGLElement* GetIOSectionMember() { return nullptr; }
    virtual CGLElement* GetPreviousDevice() { return m_pPreviousDevice; }
    virtual CGLElement* GetPreviousDevice2() { return m_pPreviousDevice2; }
    virtual CGLElement* GetPreviousDevice3() { return m_pPreviousDevice3; }
    virtual CGLElement* GetPreviousDevice4() { return m_pPreviousDevice4; }
    virtual CGLElement* GetPreviousBranchDevice() { return m_pPreviousBranchDevice; }
    virtual CGLElement* GetPreviousBranchDevice2() { return m_pPreviousBranchDevice2; }
    virtual CGLElement* GetBranchNextDevice() { return m_pBranchNextDevice; }
    virtual CGLElement* GetBranchNextDevice2() { return m_pBranchNextDevice2; }

    // ---- 22. Text fields of loads and locations (empty texts, 0, or nothing) ------------------
    virtual void ReservedHookF() {}
    virtual void ReservedHookG() {}
    virtual void SetBoxFlagText(CString text) {}
    virtual void SetAreaFlagText(CString text) {}
    virtual CString GetBunkiCode() { return CString(); }
    virtual void SetCartText(CString text) {}
    virtual CString GetCartText() { return CString(); }
    virtual void ReservedSetterE() {}
    virtual void SetFloorId(int id) {}
    virtual void ReservedSetterF() {}
    virtual void ReservedSetterG() {}
    virtual void ReservedSetterH() {}
    virtual void ReservedTextSetterA(CString text) {}
    virtual void ReservedTextSetterB(CString text) {}
    virtual void ReservedTextSetterC(CString text) {}
    virtual void SetShiwakeCode2(CString text) {}
    virtual void SetSequenceId(CString text) {}
    virtual CString GetSequenceId() { return CString(); }
    virtual CString GetJobText() { return CString(); }
    virtual CString GetLocationName() { return CString(); }
    virtual bool IsValidLocation(int bank, int bay, int level) { return false; }
    virtual void ReservedTextSetterD(CString text) {}
    virtual void ReservedTextSetterE(CString text) {}
    virtual void ReservedTextSetterF(CString text) {}
    virtual void ReservedTextSetterG(CString text) {}
    virtual void ReservedTextSetterH(CString text) {}
    virtual void ReservedTextSetterI(CString text) {}
    virtual int ReservedQueryD() { return 0; }
    virtual int GetFloorId() { return 0; }
    virtual int ReservedQueryE() { return 0; }
    virtual int ReservedQueryF() { return 0; }
    virtual int ReservedQueryG() { return 0; }
    virtual CString ReservedTextA() { return CString(); }
    virtual CString ReservedTextB() { return CString(); }
    virtual CString ReservedTextC() { return CString(); }
    virtual CString GetBatchText() { return CString(); }
    virtual CString ReservedTextD() { return CString(); }
    virtual CString ReservedTextE() { return CString(); }
    virtual CString ReservedTextF() { return CString(); }
    virtual CString ReservedTextG() { return CString(); }
    virtual CString ReservedTextH() { return CString(); }
    virtual CString ReservedTextI() { return CString(); }
    virtual int TakeChildLoad(CGLElement* load) { return 1; }  // stores nothing
    virtual void ReservedHookH() {}
    virtual void ReservedHookI() {}
    virtual void ReservedHookJ() {}
    virtual void DeleteStoredLoads() {}

    // ---- 23. Core run-time operations ---------------------------------------------------------
    virtual void RotateBy(float dx, float dy, float dz);  // ignored while grouped; wraps once at 360
    virtual float GetInputOffset() { return 0.0f; }
    virtual int IsSelected() { return m_nSelected; }
    virtual BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source);
    virtual BOOL IsLocked() { return m_bLocked; }
    virtual int GetPower() { return m_bPower; }
    virtual BOOL IsVisible2() { return m_bVisible; }
    virtual int EditProperties() { return 0; }
    // A double click on the element, the only one selected: the base answers TRUE and the view opens
    // the element's window (its property sheet, as the properties command). An element without a
    // window of its own overrides it to do nothing and answer FALSE.
    virtual BOOL OpenView() { return TRUE; }
    virtual int ApplyProperties() { m_bModified = 1; return 0; }
    virtual void DestroyProperties();  // deletes the open sheet and its builder
    virtual void Copy(CGLElement* target);
    virtual void RemoveReference(CGLElement* element);
    virtual int GetElementNumber() { return m_nNumber; }
    virtual void DrawBox(float x, float y, float z, int solid);
    virtual void DrawCornerBox(float x, float y, float z, int solid);
    virtual void DrawFloorBox(float x, float y, float z, int solid);
    virtual void HighlightLinkedElements(BOOL on);
    virtual BOOL RemoveLinksTo(CGLElement* element);
    // A routing device drops the element from its device tables (removal, disconnection); false here.
    virtual bool ForgetDevice(CGLElement* element) { return false; }
    // Whether the element's class keeps device tables (overrides ForgetDevice): the document tells
    // only those of a removal, instead of every element of the model.
    virtual bool HoldsDeviceTables() const { return false; }
    // Whether one of the elements of the round, all about to be removed together, may be in this
    // element's device tables. The document tells a holder that answers false of none of them;
    // the base answers true, so that a holder without an answer of its own is told of each.
    virtual bool MayHoldAnyOf(const CRemovalRound& round) const {
        (void)round;
        return true;
    }
    // The document's removal round that this element is to leave in (0: none); see CKorvexDoc.
    unsigned GetRemovalRound() const { return m_nRemovalRound; }
    void SetRemovalRound(unsigned round) { m_nRemovalRound = round; }
    // Another element of the model was renamed from oldName; the base keeps no names.
    virtual void OnElementRenamed(const CString& oldName) {}
    // A picking job manager reports the job of the record done; the base ignores it.
    virtual void OnPickingDone(CGLElement* manager, CObject* record) {}
    // A case was put on a pallet this element holds (the pallet tells its parent); the base ignores it.
    virtual void OnCaseArrived(CGLElement* pallet, CGLElement* child) {}

    // ---- 24. Rack and location operations (0 or nothing) --------------------------------------
    virtual int GetCraneDestination(int* bank, int* bay, int* level) { return 0; }
    virtual int QueryLocationForLoad(CGLElement* load) { return 0; }
    virtual int StoreInRack(int bank, int bay, int level) { return 0; }
    virtual int FindRackForLoad(int* bank, int* bay, int* level) { return 0; }
    virtual int PutToLocation(float x, float z, int bank, int bay, float* outX, float* outZ) { return 0; }
    virtual int ReserveLocation(float x, float z, CGLElement* target) { return 0; }
    virtual int GetLocationState(float x, float z, int bank, int bay, float* outX, float* outZ) { return 0; }
    virtual int SetLocationForLoad(CGLElement* load) { return 0; }
    virtual int TakeFromLocation(float x, float z, int bank, int bay, CPtrList* route, float limit) { return 0; }
    virtual int SetLocationLoad(int bank, int bay, int level, float* x, float* y, float* z) { return 0; }
    virtual int FindProductLocation(CGLElement* load, int* bank, int* bay, int* level, int mode) { return 0; }
    virtual int GetRackLocation(int* bank, int* bay, int* level) { return 0; }

    // ---- 25. Host and terminal communication (0 or the empty text) ----------------------------
    // The requests and reports of a worker to a communication manager take the worker's name
    // first; the manager answers later through the worker's answer operations. The base ignores them.
    // Host telegrams: the long form carries sender, receiver, employee, area, kind, status,
    // sub-kind, command code, data length, record count and data; the short form sender,
    // receiver, employee, area, command code, data length and data. A socket device hands an
    // arriving telegram to the element linked to it (Receive...); an element sends one through
    // the element it is linked to as "SocketDeviceConnect" (Send...).
    virtual int ReceiveTerminalRequest(CString sender, CString receiver, CString employee, CString area, CString kind,
                                       CString status, CString subKind, CString code, int dataLength, int recordCount,
                                       CString data) { return 0; }
    virtual int ReceiveTerminalReply(CString sender, CString receiver, CString employee, CString area, CString code,
                                     int dataLength, CString data) { return 0; }
    virtual int SendSocketData(CString sender, CString receiver, CString employee, CString area, CString kind,
                               CString status, CString subKind, CString code, int dataLength, int recordCount,
                               CString data) { return 0; }
    virtual int SendShortSocketData(CString sender, CString receiver, CString employee, CString area, CString code,
                                    int dataLength, CString data) { return 0; }
    virtual CString GetHostEquipmentName() { return CString(); }
    virtual int ParseCommandCode(CString code, CString path, CString text3, CString text4) { return 0; }
    virtual int SendHostCommand(CString worker, CString palletId, CString mode) { return 0; }
    virtual int QueryPickingInfo(CString worker) { return 0; }
    virtual int SendHostMessage1(CString worker, CString palletId) { return 0; }
    virtual int SendHostMessage2(CString worker, CString pickingListNo) { return 0; }
    virtual int SendHostMessage3(CString worker, CString labelNo) { return 0; }
    virtual int SendHostMessage4(CString worker, CString palletId) { return 0; }
    virtual int QueryShippingLocation(CString worker) { return 0; }
    virtual int SendHostMessage5(CString worker, CString palletId, CString mode) { return 0; }
    virtual int SendHostMessage6(CString worker, CString home, CString product, int count) { return 0; }
    virtual int SendHostMessage7(CString worker, CString palletId) { return 0; }
    virtual int QueryNextDeliveryInfo(CString worker) { return 0; }
    // The object is the one the worker's variable holds (null when none); the caller keeps it.
    virtual int RequestLabelInfo(CString worker, CObject* object) { return 0; }
    virtual CString FormatHostNumber(CString worker, CObject* record) { return CString(); }
    virtual CString FormatHostField(CString worker) { return CString(); }
    virtual int SendHostMessage8(CString worker, CString location) { return 0; }
    virtual int SendHostMessage9(CString worker, CString location) { return 0; }
    virtual int ReportDeliverComplete(CString worker, CObject* info) { return 0; }
    virtual int ReportPickingComplete(CString worker) { return 0; }
    virtual int ReportPickingComplete2(CString worker) { return 0; }
    virtual CString FormatHostRecord(CString worker, CString text1, CString text2, CObList* products) { return CString(); }
    virtual CString FormatHostRecord2(CString worker, CString location, CObList* products) { return CString(); }
    virtual int ReportPickingComplete3(CString worker) { return 0; }
    virtual CString BuildHostMessage(CString worker, CString employee, CString area, CString type, CString process) { return CString(); }
    virtual CString GetShiwakeCode() { return CString(); }
    virtual void SetShiwakeCode(CString code) {}
    virtual CObList* GetChildList() { return &m_lstChildren; }
    virtual CObList* GetChildList2() { return &m_lstChildren2; }
    virtual int GetMergeCount() { return 0; }
    virtual CString FormatHostHeader(CString key, CString employee, CString area, CString type, CString process) { return CString(); }
    virtual CString FormatHostBody() { return CString(); }
    virtual CString FormatHostFieldA() { return CString(); }
    virtual CString FormatHostFieldB() { return CString(); }
    virtual CString FormatHostFieldC() { return CString(); }
    virtual CString FormatHostFieldD() { return CString(); }
    virtual CString FormatHostBody2() { return CString(); }
    virtual CString FormatHostFieldE() { return CString(); }
    virtual CString FormatHostBody3() { return CString(); }
    virtual CString FormatHostFieldF() { return CString(); }
    virtual CString FormatHostBody4() { return CString(); }
    virtual CString FormatHostFieldG() { return CString(); }
    virtual CString FormatHostBody5() { return CString(); }

    // ---- 26. Worker queries (0) ---------------------------------------------------------------
    virtual int InstructionQueryA() { return 0; }
    virtual int InstructionQueryB() { return 0; }
    virtual int InstructionQueryC() { return 0; }
    virtual int InstructionQueryD() { return 0; }
    virtual int ReservedQueryH() { return 0; }
    virtual int InstructionQueryE() { return 0; }

    // ---- 27. Layers, occupancy and colours ----------------------------------------------------
    virtual int ChangeLayer(int bit, BOOL add);
    virtual void SetLayerMask(int mask) { if (mask != 0) m_nLayerMask = mask; }  // 0 is never stored
    virtual BOOL IsOnLayer(int bit);
    virtual int GetLayerMask() { return m_nLayerMask; }
    // Links the element to the target through a new straight conveyor from its exit to the
    // target, at its own speed, recorded as one creation for undo.
    virtual void InsertConveyorTo(CGLElement* target);
    virtual BOOL ReserveAccess(CGLElement* object, CString key, int* full, int* managed, int priority, int reserved);
    virtual void ReleaseAccess(CGLElement* object, CString key, int* full, int* occupied);
    virtual int GetCapacity() { return m_nCapacity; }
    virtual int GetAccessCapacity(CString key, CGLElement* object);
    virtual void SetCapacity(int capacity) { m_nCapacity = capacity; }
    virtual void DrawOverlay(DrawingView* view, int showAll, int solid) {}
    virtual void SetGLColor(float r, float g, float b);  // with m_fAlpha while transparent
    virtual void SetGLColorD(double r, double g, double b);
    virtual void SetGLColorV(const float rgb[3]);
    virtual void SetTransparency(BOOL on, float alpha);
    virtual BOOL GetDisplayBit() { return (m_nFlags & FLAG_DISPLAY_BIT) != 0; }
    virtual void SetDisplayBit(BOOL on);
    virtual void InvalidateSavedMatrix() { m_nFlags &= ~FLAG_MATRIX_SAVED; }

    // ---- 28. Imported models ------------------------------------------------------------------
    virtual float GetDrawValue1() { return m_fModelSizeX; }
    virtual void SetDrawValue1(float v) { m_fModelSizeX = v; }
    virtual float GetDrawValue2() { return m_fModelSizeY; }
    virtual void SetDrawValue2(float v) { m_fModelSizeY = v; }
    virtual float GetDrawValue3() { return m_fModelSizeZ; }
    virtual void SetDrawValue3(float v) { m_fModelSizeZ = v; }
    virtual float GetModelOffsetX() { return m_fModelOffsetX; }
    virtual void SetModelOffsetX(float v) { m_fModelOffsetX = v; }
    virtual float GetModelOffsetY() { return m_fModelOffsetY; }
    virtual void SetModelOffsetY(float v) { m_fModelOffsetY = v; }
    virtual float GetModelOffsetZ() { return m_fModelOffsetZ; }
    virtual void SetModelOffsetZ(float v) { m_fModelOffsetZ = v; }
    virtual float GetModelRotX() { return m_fModelRotX; }
    virtual void SetModelRotX(float v) { m_fModelRotX = v; }
    virtual float GetModelRotY() { return m_fModelRotY; }
    virtual void SetModelRotY(float v) { m_fModelRotY = v; }
    virtual float GetModelRotZ() { return m_fModelRotZ; }
    virtual void SetModelRotZ(float v) { m_fModelRotZ = v; }
    virtual int NeedsModelRebuild() { return m_bModelRebuild; }
    virtual void SetDisplayList(int rebuild) { m_bModelRebuild = rebuild; }
    // The imported DXF drawing at the model offset and rotation, scaled from its own size (the
    // draw values) to the element's length, width and height.
    virtual void DrawImportedModel(DrawingView* view);
    // Calls the drawing's display list, compiled anew first when the rebuild flag is set.
    virtual void DrawModel(DrawingView* view, float sx, float sy, float sz);
    // Compiles the drawing into the list, millimetres to metres times the scales; the drawing's
    // (x, y, z) is drawn at (x, z, -y).
    virtual void BuildDisplayList(int list, CDXFDataEntry* drawing, float sx, float sy, float sz);
    // The extents of the drawing's 3D faces (from 10000 / -10000 for minimum and maximum) and the
    // sizes between them (0 without faces).
    virtual void MeasureDxfDrawing(CDXFDataEntry* drawing, float minimum[3], float maximum[3], float size[3]);
    // The size of a drawing in metres, from the corners of its 3D faces: along x, -y and z, each
    // the whole millimetres between the largest and the smallest value times 0.001; 20.0 each for a
    // drawing without 3D faces.
    static void ComputeDXFExtents(const CDXFDataEntry* drawing, float* length, float* width, float* height);
    virtual void SwapTexture(CDXFFileEntry* file, CDXFDataEntry* data) {}
    virtual void RestoreTexture() {}
    // While the element shows a drawing another element lent it (a load that passed a translater):
    // answers TRUE with the element's own pair, set aside meanwhile; RestoreTexture puts that pair
    // back. The base never borrows and answers FALSE.
    virtual BOOL GetSetAsideDrawing(CDXFFileEntry** file, CDXFDataEntry** data) { return FALSE; }
    // The drawing records the element deletes with itself: the pair it shows unless held as another
    // element's (a record read a second time), or its own pair set aside while it borrows one. Null
    // where there is none.
    void GetOwnDrawingRecords(const CObject* own[2]);
    // A record once held as another element's, and no longer shown, is forgotten (it may be freed).
    void ForgetForeignDrawingRecords();
    // The BMF model the element carries (owned); setting one deletes the one held before.
    CBmfGraphic* GetBmfModel() { return m_pBmfModel; }
    void SetBmfModel(CBmfGraphic* model);
    virtual CGL3DSGraphic* Get3dsModel() { return m_p3dsModel; }
    virtual void Clear3dsModel() { m_p3dsModel = nullptr; }  // without deleting
    virtual void Set3dsModel(CGL3DSGraphic* model) { m_p3dsModel = model; }
    virtual float GetAlpha() { return m_fAlpha; }
    virtual void SetAlpha(float alpha) { m_fAlpha = alpha; }

    // ---- 29. Reset operations and load values -------------------------------------------------
    virtual void ClearReservations();
    virtual void GetAttribute(int mode, CString key, CString* text) {}  // loads with a text map answer it
    virtual void ForEachChildList(CMapStringToPtr* map1, CMapStringToPtr* map2, int mode) {}
    // Pallet units a load counts as (loose-piece pallets and plain pallets 1).
    virtual int SumInstructionValue() { return 0; }
    // Case units carried: inner cartons, folding containers with their contents.
    virtual int CheckChildren() { return 0; }
    virtual int CountChildren(int flag) { return 0; }
    virtual int ReadDataFile(CString path) { return 0; }
    virtual void WriteRecorderData(int depth, CGLElement* load) {}
    // The batch operator's notice that the batch of this file is finished; the answer is the
    // device's own (the operator ignores it).
    virtual int OnMessageHook(CString text) { return 0; }
    virtual void SetLoadValueA(int value) {}
    virtual int HasPendingList() { return 0; }
    virtual int GetLoadValueA() { return 0; }
    virtual void SetLoadValueB(int value) {}
    virtual void SetLoadValueC(int value) {}
    virtual int GetLoadValueB() { return 0; }
    virtual bool HasOutline() { return false; }
    virtual void DrawOutline(DrawingView* view) {}
    virtual CGLElement* GetLastLoad(CGLElement* sender);
    virtual void RemoveAttributeIfAny(CString key);
    virtual BOOL LookupAttribute(CString key, CString& value);
    virtual void SetColor1(float r, float g, float b) { SetColor1Red(r); SetColor1Green(g); SetColor1Blue(b); }
    virtual void SetColor2(float r, float g, float b) { SetColor2Red(r); SetColor2Green(g); SetColor2Blue(b); }
    virtual void SetColor3(float r, float g, float b) { SetColor3Red(r); SetColor3Green(g); SetColor3Blue(b); }
    virtual void AfterCreate() {}

    // ---- 30. Conveyor and decision-point values (0 or 0.0; setters do nothing) ----------------
    virtual int IsFeedingDevice(CGLElement* element) { return 0; }
    virtual void OnLoadsMoved() {}
    virtual float GetDimensionForKind(int kind, int flag) { return flag ? -1.0f : 0.0f; }
    virtual float GetDimensionForKind2(int flag, int kind, float value) { return flag ? -1.0f : 0.0f; }
    virtual int ComputeCurve(int side, float angle, float* x, float* z, float otherX, float otherZ) { return 0; }
    virtual void SetCurveAngle(float angle) {}
    virtual float GetCurveAngle() { return 0.0f; }
    virtual void SetDecisionValue(int value) {}
    virtual int GetDecisionFlags() { return 0; }
    virtual void SetDecisionValue2(int value) {}
    virtual int GetDecisionValue() { return 0; }
    virtual void SetDecisionValue3(int value) {}
    virtual float GetDecisionTime() { return 0.0f; }
    virtual void SetMergeTime(float t) {}
    virtual float GetMergeTime() { return 0.0f; }
    // The branch angle of a decision-point conveyor and the merge angle of a merge conveyor.
    virtual float GetDecisionAngle() { return 0.0f; }
    virtual void SetMergeAngle(float angle) {}
    virtual float GetMergeAngle() { return 0.0f; }
    virtual int IsTransportDevice() { return 0; }
    virtual int AddPalletToRack3(CGLElement* pallet) { return 0; }
    virtual int AddPalletToRack4(CGLElement* pallet) { return 0; }
    virtual int GetIOSectionValue() { return 0; }
    virtual void GetPositionAt2(float* x, float* y, float* z) { GetPosition(x, y, z); }
    virtual void GetPositionAt3(float* x, float* y, float* z) { GetPosition(x, y, z); }
    virtual int GetConveyorValue() { return 0; }
    virtual float GetHandOverOffset(CGLElement* requester, CGLElement* load, float position) { return 0.0f; }
    virtual int IsConveyorKind3() { return 0; }
    virtual void SyncDefaultParameters(int write) {}
    virtual int HasDefaultParameters() { return 0; }
    // Which parameter set of its class the element uses (0 the ordinary one); a non-zero pattern
    // gets a descriptor list of its own in the XML device-parameter file.
    virtual int GetParameterPattern() { return 0; }
    virtual void OnParametersLoaded() {}

    // ---- 31. Carrier operations of the conveyor family ----------------------------------------
    // Belt-type motion: all loads of the carrier move together (0 here).
    virtual int IsBeltType() { return 0; }
    // A routing device appends the devices a load may go to next; the base adds nothing.
    virtual void GetPossibleNextDevices(CObList* list) {}
    // Takes a load put down at a position along the element (the worker's put command); 0 here.
    virtual BOOL AcceptLoadAt(CGLElement* load, double position) { return 0; }
    // Sub-step marker: RefreshStepMarker marks the element as moved in the current sub-step (the
    // marker becomes the negation of the document's step parity); an element whose marker differs
    // from the parity has been moved in this sub-step. These, the position along x, the rotation
    // about y and the drawable flag are read for every carried load in every step: they are final,
    // so those calls go straight to them.
    virtual int GetStepMarker() final { return m_nStepMarker; }
    virtual int RefreshStepMarker() final;
    // RefreshStepMarker for a caller that has read the step parity of document doc (1 without a
    // document): an element in that document is marked without asking it again.
    void RefreshStepMarkerIn(const CKorvexDoc* doc, int parity) {
        if (m_pDocument == doc) m_nStepMarker = parity ? 0 : 1;
        else RefreshStepMarker();
    }
    // Idle sleep: a device whose step would change nothing leaves the document's passes until
    // something that can give it work wakes it (a load, a message, an edit, its timer, start, stop,
    // reset). The pass reads IsAsleep only; WakeUp costs one test while awake. A device that never
    // calls FallAsleep is stepped every sub-step.
    bool IsAsleep() const { return m_nSleepState != 0; }
    void WakeUp() {
        if (m_nSleepState) WakeFromSleep();
    }
    // Replays, on waking, the passes of sub-step dt the device slept through exactly as its step
    // would have run them awake (a free-running timer, an accumulated interval).
    virtual void CatchUpIdleSteps(float dt, long long passes) {}
    // Called on every wake, after the catch-up (also when no pass was missed).
    virtual void OnWokenFromSleep() {}

protected:
    // Called by a device at the end of its own step in a document pass that changed nothing and
    // left it nothing to do until woken; with wakeAfterPasses >= 0 the document wakes it itself
    // for the pass that many passes after the next one. Refused outside a document's pass and while
    // the document keeps every device awake.
    void FallAsleep(long long wakeAfterPasses = -1);
    // For an element asleep without a timer that is handed work it will do alone for a known number
    // of its steps (a conveyor given a load to carry while it sleeps empty): it stays asleep as
    // from now, and the document wakes it for its step after the next `passes` steps of its slot,
    // which the wake replays. The passes slept through before now are not replayed, so only an
    // element whose replay of them would do nothing may call it. False, and nothing changes,
    // unless it is asleep without a timer during a pass of its document that lets devices sleep.
    bool SleepOnFor(long long passes);

private:
    void WakeFromSleep();

public:
    // ---- Non-virtual operations ---------------------------------------------------------------
    // The four previous-device links (null where unset), and whether a device is one of them.
    std::array<CGLElement*, 4> PreviousDeviceLinks() const {
        return {m_pPreviousDevice, m_pPreviousDevice2, m_pPreviousDevice3, m_pPreviousDevice4};
    }
    bool ListsPreviousDevice(const CGLElement* device) const {
        return m_pPreviousDevice == device || m_pPreviousDevice2 == device || m_pPreviousDevice3 == device ||
               m_pPreviousDevice4 == device;
    }
    // Cache hints for a wake that is coming (hints only: nothing is read through them and nothing
    // changes). A wake reads the element's first lines (its class, flags, links and load list, and
    // the control link lists a load's arrival and departure look at) and its sleep fields, which
    // share their line with the first fields of its own class; the step after it reads the first
    // load and the devices it is linked to. A caller that knows a wake is due a few passes ahead
    // asks for these in stages, each after the lines the last one read.
    KORVEX_HINT_INLINE void PrefetchWakeLines() const {
        const auto at = [this](const void* member) {
            return reinterpret_cast<const char*>(member) - reinterpret_cast<const char*>(this);
        };
        PrefetchBytes(this, 0, at(&m_lstControlLinks2) + std::ptrdiff_t(sizeof m_lstControlLinks2));
        PrefetchBytes(this, at(&m_nAsleepSince), std::ptrdiff_t(sizeof(CGLElement)) + 160);
    }
    // The next stage: the node of the first load, the next device's wake lines and the previous
    // devices' first lines (reads the element's own first lines).
    KORVEX_HINT_INLINE void PrefetchLinkedLines() const {
        if (!m_lstChildren.IsEmpty()) __builtin_prefetch(m_lstChildren.GetHeadPosition());
        if (m_pNextDevice) m_pNextDevice->PrefetchWakeLines();
        for (const CGLElement* previous : PreviousDeviceLinks())
            if (previous) __builtin_prefetch(previous);
    }
    // The last stage: the first load's first line (reads the node of the first load), and what the
    // next device links to (reads its first lines): a load handed on after the wake reaches it, and
    // it looks at the device after it.
    KORVEX_HINT_INLINE void PrefetchFirstLoad() const {
        if (!m_lstChildren.IsEmpty()) PrefetchBytes(m_lstChildren.GetHead(), 0, 64);
        if (m_pNextDevice) m_pNextDevice->PrefetchLinkedLines();
    }
    // The switch to draw the element's coordinate axes with its body (kept in the record's fifth
    // spare integer; a group keeps a switch of its own).
    BOOL AreAxesVisible() const { return m_nSpare5; }
    void SetAxesVisible(BOOL on) { m_nSpare5 = on; }
    int* GetAxesVisibleVariable() { return &m_nSpare5; }
    // The views' device commands hand the single selected element to these; no element type acts
    // on them.
    void OnAccessDatabase() {}
    void OnControlDevice() {}
    void OnStartSimulationHook() {}
    void OnAddPallet() {}
    void OnRemovePallet() {}
    // The GL line pattern of a drawing's line type (2 0xF8F8, 3 0xE0E0, 4 0xFF18, 5 0xFCCC, any
    // other 0xFFFF) with the factor, and line stippling on.
    static void SetLineStipple(int factor, int type);
    // Writes the reader's pairs of the imported drawing to a DXF file the user names (".dxf" is
    // added to a name without extension), then "0" and "EOF"; nothing when the dialog is
    // cancelled or the file cannot be made.
    void ExportDxfDrawing();
    CString GetNote() const { return m_strNote; }
    void SetNote(const CString& note) { m_strNote = note; }
    void SetElementNumberOnly(int number);
    int GetPrevNumber() const { return m_nPrevNumber; }
    int GetFlags() const { return m_nFlags; }
    void SetFlags(int flags) { m_nFlags = flags; }
    // The draw prologue, run once the element's own transform is in place: the draw mode for the
    // view's current pass (0 normal, 1 overlay, 2 deferred, 3 transparent redraw), whether the
    // children and the body are drawn, keeping the matrix in the opaque pass or reloading it in the
    // transparent one. Without a view the pass is the opaque one; without a document no display
    // option is set.
    int GetElementDrawMode(DrawingView* view, int* drawChildren, int* drawBody);
    float GetEntrySpaceMember() const { return m_fEntrySpace; }
    void SetEntrySpace(float space) { m_fEntrySpace = space; }
    // The first child of both child lists that answers IsStopped; null if none.
    CGLElement* FindStoppedChild();
    CObList& GetChildList3() { return m_lstChildren3; }
    CObList& GetLinkList1() { return m_lstLinks1; }
    CObList& GetLinkList2() { return m_lstLinks2; }
    CObList& GetControlLinks1() { return m_lstControlLinks1; }
    CObList& GetControlLinks2() { return m_lstControlLinks2; }
    CMapStringToPtr& GetNamedLinks1() { return m_mapNamed1; }
    CMapStringToPtr& GetNamedLinks2() { return m_mapNamed2; }
    CMapStringToString* GetAttributes() { return m_pAttributes; }
    // Occupancy record of a key, or null.
    OccupancyRecord* FindOccupancy(const CString& key);
    CObList* GetUndoList() { return m_pUndoList; }
    CObList* GetRedoList() { return m_pRedoList; }
    float GetTimerLimit() const { return m_fTimerLimit; }
    float GetTimerElapsed() const { return m_fTimerElapsed; }
    int GetLegacyVersion() const { return m_nLegacyVersion; }
    int GetVersion() const { return m_nVersion; }
    int IsModified() const { return m_bModified; }
    void SetModified(int modified) { m_bModified = BYTE(modified); }
    int IsBrighten() const { return m_bBrighten; }
    void SetBrighten(int on) { m_bBrighten = on; }
    int GetHighlightCode() const { return m_nHighlight; }
    int GetLoadedVersion() const { return m_nLoadedVersion; }
    void SetWriteMask(int mask) { m_nWriteMask = mask; }
    CDXFDataEntry* GetDxfData() { return m_pDxfData; }
    CDXFFileEntry* GetDxfDrawing() { return m_pDxfDrawing; }
    // After a damaged load: forgets every reference of the base to an element the tracker saw
    // deleted (connection fields, held loads, carrier, group, child and link lists, control links
    // and named links). Classes with element lists of their own add theirs.
    virtual void DropDeletedReferences(const class CElementLoadTracker& tracker);
    int GetWriteMask() const { return m_nWriteMask; }
    CObList& GetUniqueList1() { return m_lstUnique1; }
    CObList& GetUniqueList2() { return m_lstUnique2; }

    // Control links by name: the first record with the name (or null), the element of the record
    // at pos moving pos to the next record with the name, the number of records with the name.
    POSITION FindControlLink1(CString name);
    POSITION FindControlLink2(CString name);
    CGLElement* GetNextControlLinkElement(CString name, POSITION& pos);
    int CountControlLinks1(CString name);
    int CountControlLinks2(CString name);
    int HasNoControlLink1(CString name);
    // The first job manager or job-request router linked under the name in the first list; the
    // second form answers a job manager only when its job text fits the job.
    CGLElement* FindJobManagerLink(CString name);
    CGLElement* FindJobManagerLinkFor(CString name, CString job);
    // The element's registrations of outside hosts (it owns them): AddUnique1 keeps a report-event
    // registration unless one for the same report event is there, AddUnique2 an update-event
    // registration unless one for the same update event is there. Both answer the entry's position;
    // the message is taken over only when it was added.
    POSITION AddUnique1(std::unique_ptr<CMessage>& message);
    POSITION AddUnique2(std::unique_ptr<CMessage>& message);
    // Deletes every registration of both lists.
    void DeleteUniqueLists();
    // The element's previous device forgets its next-device link to it, and the element forgets
    // the previous device.
    void DetachFromPreviousDevice();
    // Makes the other element this element's next device: 0 when it is null or already has a
    // previous device; else this element drops its next device and the two are linked; 1.
    int ConnectBefore(CGLElement* other);
    // Makes this element the other's next device: 0 when the other is null or already has a next
    // device; else this element leaves its previous device and the two are linked; 1. No undo
    // record, no log.
    int ConnectAfter(CGLElement* other);
    // Whether the element's turn about y points it the other way round: 1 for a whole half turn
    // or when the rest of the whole degrees by 180 (with their sign) reaches 90 either way.
    int IsRotationReversed();
    // One device event in the document's message output: the element's name, "D", the other
    // element's name (empty without one) and the text, separated by commas.
    void LogDeviceEvent(CGLElement* other, const CString& text);
    // The height the element is bound for (a crane sets it to the height it travels to).
    virtual float GetDestinationY() { return m_fDestinationY; }
    void SetDestinationY(float y) { m_fDestinationY = y; }
    // Set when an instruction of the element's script failed; not saved.
    int GetErrorMark() const { return m_bErrorMark; }
    void SetErrorMark(int mark) { m_bErrorMark = mark; }
    // The log switch: while set, the element adds its load count to the periodic log line
    // ("LogChildElementCount"). Saved with the base record.
    int GetChildCountLogFlag() const { return m_bLogChildElementCount; }
    void SetChildCountLogFlag(int on) { m_bLogChildElementCount = on; }
    // Writes the snapshot's links, connections, lock flag and place in the carrier into the element.
    void RestoreLinksFromSnapshot(CElementSnapshot* snapshot);
    CGeneralDialog* GetPropertySheet() const { return m_pPropertySheet; }
    CParameterSheetBuilder* GetSheetBuilder() const { return m_pSheetBuilder; }
    // Keeps the open sheet and its builder (the element deletes both in DestroyProperties).
    void SetPropertySheet(CGeneralDialog* sheet, CParameterSheetBuilder* builder) {
        m_pPropertySheet = sheet;
        m_pSheetBuilder = builder;
    }
    // A deleted element closes its open sheet without writing anything back.
    void CloseOpenPropertySheet();

    // ---- Members, in declaration order ---------------------------------------------------------
protected:
    // What stepping a plain element and moving a carried load read sits at the start of the
    // object, in its first cache line: the power flag, the sub-step marker (a carried load's, read
    // by its carrier; it starts equal to the document's first step parity: not moved yet), the
    // document the marker is refreshed from, the position and turn, the length and the two flags
    // read with it on every move. The other members follow in their usual order.
    int m_bPower = 1;
    std::int16_t m_nStepMarker = 1;
    std::uint16_t m_nSleepState = 0;  // SLEEP_* bits
    CKorvexDoc* m_pDocument = nullptr;
    float m_fPositionX = 0, m_fPositionY = 0, m_fPositionZ = 0;
    float m_fRotationX = 0, m_fRotationY = 0, m_fRotationZ = 0;
    float m_fLength = 1;
    int m_bDrawable = 1;
    int m_bGrouped = 0;
    float m_fWidth = 1, m_fHeight = 1;
    // The floor a load's arrival reads and sets.
    int m_nFloor = 0;
    // A hand-over reads the links and the carrier of both sides and the load's state flags; a wake
    // reads every previous device (the feeders it may have to wake).
    CGLElement* m_pNextDevice = nullptr;
    CGLElement* m_pPreviousDevice = nullptr;
    CGLElement* m_pPreviousDevice2 = nullptr;
    CGLElement* m_pPreviousDevice3 = nullptr;
    CGLElement* m_pPreviousDevice4 = nullptr;
    CGLElement* m_pParent = nullptr;
    int m_nFlags = 0;
    float m_fEntrySpace = 10;
    float m_fSpeed = 1;
    CObList m_lstChildren{10};      // carried loads, head = front (entered first)
    // The footprint of a load whose GetLength / GetWidth answer it (boxes, pallets), remembered
    // for the rotation and sizes it was worked out for.
    CFootprintMemo m_footprint;
    float m_fScaleX = 1, m_fScaleY = 1, m_fScaleZ = 1;
    CObList m_lstControlLinks1{10};  // owned CLinkInfo records
    CObList m_lstControlLinks2{10};  // owned CLinkInfo records
    float m_fColor1R = 1, m_fColor1G = 1, m_fColor1B = 0;
    float m_fColor2R = 1, m_fColor2G = 1, m_fColor2B = 1;
    float m_fColor3R = 1, m_fColor3G = 1, m_fColor3B = 1;
    int m_bBrighten = 0;
    int m_bVisible = 1, m_bDisplayFlag2 = 1, m_bDisplayFlag3 = 1, m_bDisplayFlag4 = 1;
    int m_nBank = 0, m_nBay = 0, m_nLevel = 0;
    CString m_strName;
    CString m_strSubName;
    CString m_strBarcode;
    CString m_strDestination;
    int m_nLegacyVersion = 6;
    int m_nLoadMark = 0;
    int m_nSpare1 = 0;
    int m_nTrackMember = 0;
    CGLElement* m_pGroup = nullptr;
    CGLElement* m_pLoad = nullptr;
    CGLElement* m_pLoad2 = nullptr;
    int m_nSpare2 = 0;
    CMapStringToString* m_pAttributes = nullptr;
    int m_nViewState = 0;
    CGLElement* m_pAttachedChild = nullptr;
    double* m_pSavedMatrix = nullptr;
    int m_nLayerMask = 1;
    CString m_strNote;
    CBmfGraphic* m_pBmfModel = nullptr;
    int m_bLogChildElementCount = 0;  // the log switch
    int m_nForm = 0;
    float m_fUniformScale = 1;
    int m_nSelected = 0;
    float m_fSpare4 = 0;
    float m_fFloatMember = 0;
    int m_nSpare5 = 0;
    int m_nColorMode = 0;
    int m_bLocked = 0;
    int m_nNumber = 1;
    int m_nPrevNumber = 1;
    CGLElement* m_pBranchNextDevice = nullptr;
    CGLElement* m_pPreviousBranchDevice = nullptr;
    CGLElement* m_pBranchNextDevice2 = nullptr;
    CGLElement* m_pPreviousBranchDevice2 = nullptr;
    CObList m_lstChildren2{10};
    CObList m_lstChildren3{10};
    CObList m_lstLinks1{10};
    CObList m_lstLinks2{10};
    CConnectionInfo* m_pConnectionInfo = nullptr;
    int m_nModelList = 0;
    CDXFFileEntry* m_pDxfDrawing = nullptr;
    CDXFDataEntry* m_pDxfData = nullptr;
    // The drawing records the element's record named that another element of the archive had
    // taken already (a drawing a load borrowed): held, never deleted by this element.
    CDXFFileEntry* m_pForeignDxfDrawing = nullptr;
    CDXFDataEntry* m_pForeignDxfData = nullptr;
    float m_fModelSizeX = 0, m_fModelSizeY = 0, m_fModelSizeZ = 0;
    float m_fModelOffsetX = 0, m_fModelOffsetY = 0, m_fModelOffsetZ = 0;
    float m_fModelRotX = 0, m_fModelRotY = 0, m_fModelRotZ = 0;
    int m_bModelRebuild = 0;
    CGeneralDialog* m_pPropertySheet = nullptr;
    CParameterSheetBuilder* m_pSheetBuilder = nullptr;
    float m_fAlpha = 1;
    CObList* m_pUndoList = nullptr;  // list A, owned commands
    CObList* m_pRedoList = nullptr;  // list B, owned commands
    int m_nAGVRequestFlags = 0;
    unsigned m_nRemovalRound = 0;
    CGL3DSGraphic* m_p3dsModel = nullptr;
    int m_nWriteMask = 0;
    int m_bErrorMark = 0;
    BYTE m_bModified = 1;
    BYTE m_bFlag2 = 1;
    BYTE m_bAppearanceChanged = 0;
    BYTE m_bFlag4 = 0;
    int m_nHighlight = 0;
    CString m_strAreaName;
    int m_nVersion = 21;
    int m_nLoadedVersion = 0;
    float m_fRefPointX = 0, m_fRefPointY = 0, m_fRefPointZ = 0;
    float m_aSegment0[6] = {};
    float m_aSegments[6][2] = {};
    float m_fViewX = 0, m_fViewY = 0, m_fViewZ = 0;
    float m_fOffsetX = 0, m_fOffsetY = 0, m_fOffsetZ = 0;
    float m_fUserValue1 = 0, m_fUserValue2 = 0, m_fUserValue3 = 0;
    float m_fTimerLimit = 0, m_fTimerElapsed = 0;
    float m_fDestinationY = 0;  // not saved: the classes that set it keep their own target
    int m_bStopped = 0;
    int m_bDocStopped = 0;
    float m_fSpare7 = 10;
    int m_nTypeFlag = 0;
    CMapStringToPtr m_mapNamed1{10};
    CMapStringToPtr m_mapNamed2{10};
    CObList m_lstUnique1{10};  // owned report-event registrations
    CObList m_lstUnique2{10};  // owned update-event registrations
    CMapStringToPtr m_mapSpare1{10};
    CMapStringToPtr m_mapSpare2{10};
    int m_nCapacity = 0;
    CMapStringT<OccupancyRecord*> m_mapOccupancy{10};
    // The document's pass count when the element fell asleep (idle sleep), the pass its timer wakes
    // it for, the step slot it fell asleep in and the document's slot round then (the slot holds it
    // still while the round is the same).
    long long m_nAsleepSince = 0;
    long long m_nWakePass = 0;
    int m_nSleepSlot = -1;
    unsigned m_nSleepSlotRound = 0;
    enum : std::uint16_t { SLEEP_ASLEEP = 1, SLEEP_TIMER = 2 };
};
