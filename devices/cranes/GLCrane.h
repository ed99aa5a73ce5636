#pragma once
// CGLCrane: the stacker crane that serves two rack sides along its aisle. This form holds the rack
// size and geometry (level and bay tables), the cell tables (a stored load and a status byte per
// cell), disabled cells and the automatic cell searches for storing and retrieval, the location
// markers and queries, and the crane's model-file record; its motion, work handling, drawing and
// sheet are in the GLCrane*.cpp files beside it.
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AccelMotion.h"
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "core/Message.h"
#include "core/Timer.h"
#include "core/doc/GeneralOperationRateCalc.h"
#include "devices/loads/CraneShippingMenu.h"
#include "fw/Array.h"
#include "fw/List.h"

struct ProfileTarget;
class CGeneralDialog;
class CParameterSheetBuilder;

struct CraneProductRequest;
class CGLCrane : public CGLElement, public CCraneIOSections {
    KX_DECLARE_SERIAL(CGLCrane)
public:
    CGLCrane();

    static constexpr int kCraneVersion = 31;
    // The document command that shows or hides the current crane's location markers.
    static constexpr UINT ID_TOGGLE_LOCATION_EDITING = 33593;
    // The document command that deletes every pallet the current crane stores.
    static constexpr UINT ID_DELETE_STORED_PALLETS = 33242;
    // The rows and columns of the two section tables.
    static constexpr int kSectionRows = 4;
    static constexpr int kSectionColumns = 16;

    // Every default of the crane: geometry, counts, fork, profiles, logic, cell tables.
    int Init() override;
    // The settings the crane shares with another crane (speeds, colours, geometry, counts); the
    // target's platform goes to 0, 0 and it lets go of its held load.
    void Copy(CGLElement* target) override;
    // The current record (version 31, older versions read with what they held), or the layout of
    // files without the model header, as the archive's document says.
    void Serialize(CArchive& ar) override;
    // The flat name list: the element's entries, then the crane's settings by key.
    void BuildParameterList(CPtrList* list) override;
    // The grouped list of the device-parameter file: dimension groups first, the rack and fork
    // colours after colour 3, the forms, the rack size and the visibility flags.
    void BuildGroupedParameterList(CPtrList* list) override;
    // After the device-parameter file: the uniform level table and the bay table again.
    void OnParametersLoaded() override;
    // A model saved with location editing on opens with it off: the markers it listed leave the
    // model once the model is bound, as when the cell tables are made again.
    void OnModelLoaded() override;
    // Has OnModelLoaded run once the model being read is bound (once, however often it is asked).
    void RunWhenModelBound(CArchive& ar);
    // The crane's sheet "Crane Parameters": its general, dimension, colour and form, parameter,
    // acceleration, level and storage-logic pages; a second call only brings it to the front.
    int EditProperties() override;
    // The sheet's rows, pages and bindings, in their order.
    virtual void AddCranePropertyPage(CParameterSheetBuilder* builder, CGeneralDialog* sheet);
    // The sheet with that caption opened (or the open one brought to the front), filled by
    // AddCranePropertyPage.
    int OpenCraneSheet(const char* caption);
    // Row groups of the sheet: switch and speeds; the dimension rows; colours 1 to 5 and the three
    // form lists; the checks of the crane's, the pallets' and the two racks' visibility; rack
    // counts, group, fork speeds, numbers, working area and fork style; the acceleration and level
    // pages.
    void AddCraneSpeedRows(CParameterSheetBuilder& builder);
    void AddCraneDimensionRows(CParameterSheetBuilder& builder, bool withPlatformLength = true);
    void AddCraneColourAndFormRows(CParameterSheetBuilder& builder, CGeneralDialog* sheet);
    void AddCraneVisibilityChecks(CParameterSheetBuilder& builder);
    void AddCraneRackRows(CParameterSheetBuilder& builder, CGeneralDialog* sheet);
    void AddCraneMotionAndLevelPages(CGeneralDialog* sheet);
    // Applying: the group number and colours 4 and 5 from the sheet; the warehouse host told to
    // read the rack sizes again; the level page (or the uniform table) and the bay table.
    void ApplySheetColours(CGeneralDialog* sheet);
    void RefreshWarehouseHost();
    void ReadLevelPage(CGeneralDialog* sheet);
    // After the builder wrote the rows back: group number and colours 4 and 5, the profiles, the
    // fork style, the rack geometry and level table, the storage and retrieval logic.
    int ApplyProperties() override;
    // The crane's own pages leave the sheet; the disabled-location records are emptied.
    void DestroyProperties() override;
    // The crane's stored defaults, section "Crane" of the settings file: written (write 1) or read
    // (write 0; missing keys are written with the current values), then the tables rebuilt.
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    // Every key of the section in its order, written or read as the target says.
    void SyncDefaultKeys(const ProfileTarget& target);
    // The keys up to "Form_3": speeds, dimensions, counts, colours and forms.
    void SyncDefaultShapeKeys(const ProfileTarget& target);
    // The uniform level table (whatever the edited flag says) and the bay table again.
    void UpdateLevelHeights();
    void SaveDefaultParameters(CString section, CString path);
    void LoadDefaultParameters(CString section, CString path);
    CString GetLocationName() override { return m_strJobArea; }
    CString GetJobArea() const { return m_strJobArea; }
    virtual CString GetJobAreaText() { return m_strJobArea; }
    virtual void SetJobArea(CString area) { m_strJobArea = area; }
    virtual int GetCraneNo() { return m_nCraneNo; }
    virtual void SetCraneNo(int number) { m_nCraneNo = number; }
    virtual int GetGroupNo() { return m_nGroupNo; }
    virtual void SetGroupNo(int number) { m_nGroupNo = number; }
    virtual float GetTravelPosition() { return m_fTravelPosition; }
    virtual void SetTravelPosition(float v) { m_fTravelPosition = v; }
    virtual float GetLiftPosition() { return m_fLiftPosition; }
    virtual void SetLiftPosition(float v) { m_fLiftPosition = v; }
    virtual int GetJobState() { return m_nJobState; }
    virtual void SetJobState(int state) { m_nJobState = state; }
    virtual float GetVerticalSpeed() { return m_fCraneVerticalSpeed; }
    virtual void SetVerticalSpeed(float v) { m_fCraneVerticalSpeed = v; }
    virtual float GetHorizontalSpeed() { return m_fCraneHorizontalSpeed; }
    virtual void SetHorizontalSpeed(float v) { m_fCraneHorizontalSpeed = v; }
    // The axis profiles' values: deceleration, slow finish time and length, acceleration, slow
    // start time and length, for the lift (V) and travel (H) axes.
    virtual float GetVAcceleration() { return m_fVAcceleration; }
    virtual void SetVAcceleration(float v) { m_fVAcceleration = v; }
    virtual float GetVSlowTime() { return m_fVSlowTime; }
    virtual void SetVSlowTime(float v) { m_fVSlowTime = v; }
    virtual float GetVSlowLength() { return m_fVSlowLength; }
    virtual void SetVSlowLength(float v) { m_fVSlowLength = v; }
    virtual float GetHAcceleration() { return m_fHAcceleration; }
    virtual void SetHAcceleration(float v) { m_fHAcceleration = v; }
    virtual float GetHSlowTime() { return m_fHSlowTime; }
    virtual void SetHSlowTime(float v) { m_fHSlowTime = v; }
    virtual float GetHSlowLength() { return m_fHSlowLength; }
    virtual void SetHSlowLength(float v) { m_fHSlowLength = v; }
    virtual float GetVUpAcceleration() { return m_fVUpAcceleration; }
    virtual void SetVUpAcceleration(float v) { m_fVUpAcceleration = v; }
    virtual float GetVStartSlowTime() { return m_fVStartSlowTime; }
    virtual void SetVStartSlowTime(float v) { m_fVStartSlowTime = v; }
    virtual float GetVStartSlowLength() { return m_fVStartSlowLength; }
    virtual void SetVStartSlowLength(float v) { m_fVStartSlowLength = v; }
    virtual float GetHUpAcceleration() { return m_fHUpAcceleration; }
    virtual void SetHUpAcceleration(float v) { m_fHUpAcceleration = v; }
    virtual float GetHStartSlowTime() { return m_fHStartSlowTime; }
    virtual void SetHStartSlowTime(float v) { m_fHStartSlowTime = v; }
    virtual float GetHStartSlowLength() { return m_fHStartSlowLength; }
    virtual void SetHStartSlowLength(float v) { m_fHStartSlowLength = v; }
    virtual float GetCraneBaseLength() { return m_fCraneBaseLength; }
    virtual void SetCraneBaseLength(float v) { m_fCraneBaseLength = v; }
    virtual float GetCraneBaseWidth() { return m_fCraneBaseWidth; }
    virtual void SetCraneBaseWidth(float v) { m_fCraneBaseWidth = v; }
    virtual float GetCranePlatformHeight() { return m_fCranePlatformHeight; }
    virtual void SetCranePlatformHeight(float v) { m_fCranePlatformHeight = v; }
    virtual float GetCranePlatformWidth() { return m_fCranePlatformWidth; }
    virtual void SetCranePlatformWidth(float v) { m_fCranePlatformWidth = v; }
    virtual float GetCraneColumnDiameter() { return m_fCraneColumnDiameter; }
    virtual void SetCraneColumnDiameter(float v) { m_fCraneColumnDiameter = v; }
    virtual float GetRackSeperation() { return m_fRackSeperation; }
    virtual void SetRackSeperation(float v) { m_fRackSeperation = v; }
    virtual float GetColor4Red() { return m_fColor4[0]; }
    virtual void SetColor4Red(float v) { m_fColor4[0] = v; }
    virtual float GetColor4Green() { return m_fColor4[1]; }
    virtual void SetColor4Green(float v) { m_fColor4[1] = v; }
    virtual float GetColor4Blue() { return m_fColor4[2]; }
    virtual void SetColor4Blue(float v) { m_fColor4[2] = v; }
    virtual void SetColor5(float r, float g, float b) { m_fColor5[0] = r, m_fColor5[1] = g, m_fColor5[2] = b; }
    virtual void GetColor5(float* r, float* g, float* b) { *r = m_fColor5[0], *g = m_fColor5[1], *b = m_fColor5[2]; }
    virtual float GetColor5Red() { return m_fColor5[0]; }
    virtual void SetColor5Red(float v) { m_fColor5[0] = v; }
    virtual float GetColor5Green() { return m_fColor5[1]; }
    virtual void SetColor5Green(float v) { m_fColor5[1] = v; }
    virtual float GetColor5Blue() { return m_fColor5[2]; }
    virtual void SetColor5Blue(float v) { m_fColor5[2] = v; }
    virtual float GetCraneArmWidth() { return m_fCraneArmWidth; }
    virtual void SetCraneArmWidth(float v) { m_fCraneArmWidth = v; }
    virtual float GetCraneArmHeight() { return m_fCraneArmHeight; }
    virtual void SetCraneArmHeight(float v) { m_fCraneArmHeight = v; }
    virtual float GetCraneArmDepth() { return m_fCraneArmDepth; }
    virtual void SetCraneArmDepth(float v) { m_fCraneArmDepth = v; }
    virtual int GetPalletVisible() { return GetDisplayFlag2(); }
    virtual int GetRack1Visible() { return m_bRack1Visible; }
    virtual void SetRack1Visible(int v) { m_bRack1Visible = v; }
    virtual int GetRack2Visible() { return m_bRack2Visible; }
    virtual void SetRack2Visible(int v) { m_bRack2Visible = v; }
    virtual int GetArmMode() { return m_nArmMode; }
    virtual void SetArmMode(int mode) { m_nArmMode = mode; }
    virtual int GetArmState() { return m_nArmState; }
    virtual void SetArmState(int state) { m_nArmState = state; }
    virtual float GetArmSpeed() { return m_fArmSpeed; }
    virtual void SetArmSpeed(float v) { m_fArmSpeed = v; }
    virtual float GetForkMotion() { return m_fForkMotion; }
    virtual void SetForkMotion(float v) { m_fForkMotion = v; }
    virtual float GetArmPosition() { return m_fArmPosition; }
    virtual void SetArmPosition(float v) { m_fArmPosition = v; }
    virtual int GetForm2() { return m_nForm2; }
    virtual void SetForm2(int form) { m_nForm2 = form; }
    virtual int GetForm3() { return m_nForm3; }
    virtual void SetForm3(int form) { m_nForm3 = form; }
    int GetArmSide() const { return m_nArmSide; }
    int GetArmOut() const { return m_bArmOut; }
    int GetStorageLogic() const { return m_nStorageLogic; }
    int GetSelectionLogic() const { return m_nSelectionLogic; }
    int GetReassignLocation() const { return m_bReassignLocation; }
    void SetStorageLogic(int logic) { m_nStorageLogic = logic; }
    int GetLocationCode() const { return m_nLocationCode; }
    int GetLocationFlags() const { return m_nLocationFlags; }
    void SetLocationFlags(int flags) { m_nLocationFlags = flags; }
    int GetSectionRows() const { return m_nSectionRows; }
    int GetSectionColumns() const { return m_nSectionColumns; }
    void SetSectionTableSize(int rows, int columns) { m_nSectionRows = rows, m_nSectionColumns = columns; }
    CGLElement* GetInputSectionAt(int row, int column) { return m_InputSectionTable[row][column]; }
    void SetInputSectionAt(int row, int column, CGLElement* section) { m_InputSectionTable[row][column] = section; }
    void SetOutputSectionAt(int row, int column, CGLElement* section) { m_OutputSectionTable[row][column] = section; }
    void SetIOSection(int n, CGLElement* input, CGLElement* output) {
        (n == 2 ? m_pInputSection2 : m_pInputSection1) = input;
        (n == 2 ? m_pOutputSection2 : m_pOutputSection1) = output;
    }
    // Input section n (1 or 2) is linked.
    int IsCraneModeEnabled(int n) override;
    // n 1 or 2: output section n is linked; n 0: any entry of the output table is.
    int HasCraneIOLogic(int n) override;
    // Row 0 or 1 and column 1 to 16 of the input (output) table hold a section.
    int IsCraneIOEnabled(int row, int column) override;
    int IsCraneIOEnabled2(int row, int column) override;
    // The output-table entry of running number 1 to 8: row (k - 1) mod 2, column (k - 1) div 2 + 1;
    // false outside that range.
    static bool OutputTablePlace(int number, int& row, int& column);
    CObList& GetWorkList() { return m_WorkList; }
    CObList& GetIOSections() { return m_IOSections; }
    CObList& GetReportEventMessages() { return m_lstUnique1; }
    CObList& GetUpdateEventMessages() { return m_lstUnique2; }
    CGLElement* GetJobPallet() const { return m_pJobPallet; }
    void SetJobPallet(CGLElement* pallet) { m_pJobPallet = pallet; }
    CAccelMotion& GetTravelMotion() { return m_TravelMotion; }
    CAccelMotion& GetLiftMotion() { return m_LiftMotion; }

    int GetBankCount() const { return m_nBankCount; }
    int GetBayCount() const { return m_nBayCount; }
    int GetLevelCount() const { return m_nLevelCount; }
    virtual void SetBankCount(int count) { m_nBankCount = count; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual void SetLevelCount(int count) { m_nLevelCount = count; }
    // Rebuilds the racks from the counts: the geometry is normalised, the status table resized
    // (the disabled cells recorded before are marked again), the cell tables resized and the level
    // and bay tables rebuilt.
    virtual void UpdateRackLayout();
    int GetLayoutUpdateCount() const { return m_nLayoutUpdates; }
    // Two rack sides always; bays and levels at least 1; the crane as high as the rack; speeds and
    // accelerations above 0 and slow phases not negative (else their defaults); the axis profiles
    // set from the bounded values.
    virtual void InitRackGeometry();
    // Each axis profile from its top speed, acceleration, slow start, deceleration and slow finish.
    void SetMotionProfiles();

    // ---- Cells ----------------------------------------------------------------------------------
    // Status bits of a cell.
    static constexpr unsigned char kCellDisabled = 0x01;
    static constexpr unsigned char kCellStoring = 0x02;
    static constexpr unsigned char kCellRetrieving = 0x04;

    // True when a value is negative or above its count (0 counts as inside).
    virtual bool IsOutsideRack(int bank, int bay, int level);
    // BayCount x ((bank - 1) x LevelCount + level - 1) + bay - 1, or -1 outside the cells.
    virtual int GetCellIndex(int bank, int bay, int level);
    virtual void GetCellLocation(int index, int& bank, int& bay, int& level);
    // Sizes the stored-load table to the rack size, every cell empty; then every stored pallet whose
    // cell still exists and is empty goes back into it, any other leaves its side and the model.
    // The location markers are removed.
    virtual void ResizeCellTables();
    // Write and clear answer the index (-1 outside the cells, where nothing is written).
    virtual int SetCellLoad(int bank, int bay, int level, CGLElement* pallet);
    virtual CGLElement* GetCellLoad(int bank, int bay, int level);
    virtual int ClearCellLoad(int bank, int bay, int level);
    // None of the three status bits set.
    virtual bool IsCellFree(int bank, int bay, int level);
    // Not disabled and holding no load (reservations are not looked at).
    virtual bool IsCellUsable(int bank, int bay, int level);
    // A free cell that holds no load (mode 0, storing) or a load (mode 1, retrieval); the location
    // is then copied to the outputs.
    virtual bool CheckCellState(int bank, int bay, int level, int& outBank, int& outBay, int& outLevel, int mode);
    virtual void SetCellStatus(int bank, int bay, int level, int status);
    unsigned char GetCellStatus(int bank, int bay, int level);
    void SetCellFlag2(int bank, int bay, int level, bool on);
    void SetCellFlag4(int bank, int bay, int level, bool on);
    // A location of the crane by its outside bank number (from the bank start number) that exists
    // and is not disabled.
    bool IsValidLocation(int bank, int bay, int level) override;
    virtual int GetBankStartNumber() { return m_nBankStartNumber; }
    virtual void SetBankStartNumber(int number) { m_nBankStartNumber = number; }
    // The aisle the crane runs in: aisle n serves banks 2n-1 and 2n, so the crane's first bank
    // gives it.
    virtual int GetAisleNumber() { return (m_nBankStartNumber + 1) / 2; }
    // Shipping orders of worker scripts. The exit is one of the crane's I/O sections by name (or
    // "CMD:ROUND_ROBIN"); one stored pallet not yet ordered out is sent there by an I/O-section
    // retrieval. By product code the picking type chooses the count asked: "OUTER_COUNT" asks the
    // outer count in containers, any other type the loose count in pieces (the product retrieval
    // picks the pallet); the asked count is shipped up to what the pallet holds and the rest is
    // short, the count not asked is short whole; the pallet's barcode is the shipping pallet id.
    // By barcode the pallet of that barcode is sent. Status 1 when a retrieval was queued; 0 with
    // nothing queued (and nothing shipped) when the exit is unknown or no such pallet is stored.
    virtual int ShipByProductCode(CString exitName, CString pickingType, CString productCode, int outerCount,
                                  int baraCount, int* shippedOuter, int* shippedBara, int* shortOuter,
                                  int* shortBara, CString* shippingPalletId);
    virtual int ShipByBarcode(CString exitName, CString shippingPalletId);

    // ---- Location markers -----------------------------------------------------------------------
    // Removes the present markers; when on, one locked location box per cell, named "EDIT_" and a
    // running number, sized to the cell, valid or invalid as the cell's bit 0x01 says.
    virtual void ShowLocationMarkers(int on);
    // Every stored pallet leaves its cell and the model, in one undo step.
    void DeleteStoredLoads() override;
    // The crane's pop-up: its I/O sections, rack pallets, placement, reset and location editing.
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // ---- Drawing ----------------------------------------------------------------------------------
    // The machine at its travel and lift positions, the rack sides with their stored pallets and
    // location markers, the carried load and the stations the crane owns, in the crane's frame
    // (side 1 at x = -RackSeperation / 2, travel towards -z); refreshes the captured frame.
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Base, mast or masts, top beam and end blocks, in colour 1.
    virtual void DrawCraneBody(int solid);
    // Platform (moving layer), fork (moving layer) and carried load (static layer).
    virtual void DrawCranePlatform(DrawingView* view, int showAll, int solid, int moving, int still);
    // The rack sides in the rack colour (moving layer), and their stored pallets and location
    // markers (static layer), in the crane's frame.
    virtual void DrawRackSides(DrawingView* view, int showAll, int solid);
    virtual void DrawRackContents(DrawingView* view, int showAll, int solid);
    // One side where the drawing stands: a frame (form 0) or supports (form 1).
    void DrawRackSide(int side, DrawingView* view, int showAll, int solid);
    // The two forks of arm mode 2 for an arm's state, stroke and fork motion.
    void DrawTwoForkArm(int armState, float stroke, float forkMotion, bool loaded, int solid);
    // The platform's form: 2 is twice as long and centred on the travel position.
    int GetPlatformKind() const { return m_nPlatformKind; }
    void SetPlatformKind(int kind) { m_nPlatformKind = kind; }
    // The frame captured at the last draw that refreshed it.
    const CLocalMatrixCalculator& GetLocalFrame() const { return m_LocalFrame; }
    int GetMarkersShown() const { return m_bMarkersShown; }
    CObList& GetLocationMarkers() { return m_LocationMarkers; }
    void CollectMembers() override;

    // ---- Location queries -----------------------------------------------------------------------
    // The first stored load (side 1, then side 2) with exactly that barcode: the job area and its
    // outside bank, bay and level; "" and zeros and false when none.
    virtual bool FindLoadLocation(CString barcode, CString& area, int& bank, int& bay, int& level);
    // "bank-bay-level" ("%02d-%02d-%02d", the load's own bank) of every stored load whose group text
    // is exactly the text.
    virtual void ListLoadLocations(CString text, CStringList& list);
    // The stored load of rack side `bank` standing at that bay and level, or null.
    virtual CGLElement* FindStoredLoadAt(int bank, int bay, int level);
    // Side 1 or 2: the stored load found there leaves its cell and its side; the cell's retrieval
    // reservation is cleared. Null for other banks and places without a load.
    virtual CGLElement* TakeLoadFromCell(int bank, int bay, int level);
    // TakeLoadFromCell at the load's own bank, bay and level; true when a load was taken.
    bool CheckLoadLocation(CGLElement* load);
    // Every stored load (side 1, then side 2) with that destination (any when empty) and route
    // text whose products of that kind sum above 0: its location name once in the list and its
    // sum added. Answers the sum.
    virtual int ListProductLocations(CString kind, CString destination, CString route, CStringList& list);
    // The side holding more loads (side 1 on a tie) gives one at a random position; null when
    // both are empty.
    virtual CGLElement* PickRandomRackSide();
    // The location names of the free cells holding a load of that sort code; the count appended.
    virtual int ListProductCells(CString code, CStringList& list);
    // The names of the job managers linked on "ControlConnect8".
    virtual void ListJobManagerNames(CStringList& list);
    // The crane's lines of the location-master export: every outside bank, bay and level (level
    // fastest), plain ("<location name>, <text>") or detailed (one line per linked job manager, or
    // one without a manager name), each ended by "\n", appended to the output.
    virtual void WriteLocationMasterLines(CString text, CString& output, int detailed);
    // "<job area>-BB-YY-LL" of an outside bank.
    CString FormatLocationName(int bank, int bay, int level);

    // Disabled cells across a change of the rack size: recorded from the status bits, then marked
    // again in the resized status table.
    virtual void StoreDisabledLocations();
    virtual void RefreshDisabledCells();
    int GetDisabledLocationCount() const { return int(m_DisabledLocations.size()); }

    // ---- Automatic cell search ------------------------------------------------------------------
    // Each search takes the bank, bay and level ranges, the outputs and the mode of CheckCellState;
    // the first cell that passes wins. The name gives the nesting, fastest axis first.
    virtual bool FindCellBankLevelBay(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                      int& outBay, int& outLevel, int mode);
    virtual bool FindCellLevelBayBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                      int& outBay, int& outLevel, int mode);
    virtual bool FindCellBankBayLevel(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                      int& outBay, int& outLevel, int mode);
    virtual bool FindCellBayLevelBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                      int& outBay, int& outLevel, int mode);
    // Every passing cell (bank, then level, then bay fastest); one of them drawn from the run's
    // generator.
    virtual bool FindRandomCell(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                int& outBay, int& outLevel, int mode);
    // Cells in order of distance from the storing source section (the search origin): the crane's
    // (bay, level) pairs sorted from the section's transfer point, the banks of the range tried in
    // ascending order for each. Nothing without a search origin.
    virtual bool FindNearestCell(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                 int& outBay, int& outLevel, int mode);
    CGLElement* GetSearchOrigin() const { return m_pSearchOrigin; }
    void SetSearchOrigin(CGLElement* section) { m_pSearchOrigin = section; }
    // The sort records built by the nearest-cell search, most recent first, one per reference name.
    CObList& GetSortDataCache() { return m_SortDataCache; }
    void ClearSortDataCache();
    ~CGLCrane() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    // The stored pallets of rack side 1 and side 2, in the order stored.
    virtual CObList& GetRackSide(int side) { return side == 2 ? GetLinkList2() : GetLinkList1(); }
    // The two link lists hold the rack sides: a device linked to the crane (a shipping controller
    // linked with its pop-up's link command) or from it keeps its own side of the link and is not
    // put among the stored pallets. When the crane leaves the model, every element of the model
    // forgets it in its link lists.
    void AddToLinkList1(CGLElement* /*element*/) override {}
    void AddToLinkList2(CGLElement* /*element*/) override {}
    void DetachLinkList2() override;
    // The pallets stored on both rack sides.
    int GetLoadCount() override { return GetStoredLoadCount(1) + GetStoredLoadCount(2); }
    virtual float GetCranePlatformLength() { return m_fCranePlatformLength; }
    virtual void SetCranePlatformLength(float v) { m_fCranePlatformLength = v; }

    // A free, empty cell for storing by the storage order; 0 inputs mean any.
    int GetCraneDestination(int* bank, int* bay, int* level) override;
    // A free cell holding a load, by the retrieval order.
    virtual bool FindRetrievalCell(int* bank, int* bay, int* level);
    int GetStorageOrder() const { return m_nStorageOrder; }
    void SetStorageOrder(int order) { m_nStorageOrder = order; }
    int GetRetrievalOrder() const { return m_nRetrievalOrder; }
    void SetRetrievalOrder(int order) { m_nRetrievalOrder = order; }

    // ---- Work list -------------------------------------------------------------------------------
    // The most messages the work list holds.
    static constexpr int kWorkListBound = 201;
    // Queues the message behind the rearmost one of a priority not above its own (ascending
    // priority, equal priorities in arrival order). A full list first drops its head, logging the
    // dropped message's kind and pallet name.
    void AddJob(std::unique_ptr<CMessage> message) override;
    bool HasWork() const { return !m_WorkList.IsEmpty(); }
    // Controllers that feed the crane hand it more work only while it holds at most 100 jobs.
    bool CanTakeMoreJobs() const { return m_WorkList.GetCount() <= 100; }
    // True when the crane can send a retrieved load somewhere: exit 0, 1 or 2 is usable, or one of
    // its I/O sections takes retrievals.
    bool HasRetrievalExit() { return HasIOConnection(); }
    // 0 with priority and arrival order; else 2 on a retrieval turn, 1 on a storing turn.
    int GetWorkSelectionMode() const { return m_nSelectionLogic == 0 ? 0 : (m_bRetrievalTurn ? 2 : 1); }
    void SetSelectionLogic(int logic) { m_nSelectionLogic = logic; }
    void SetReassignLocation(int reassign) { m_bReassignLocation = reassign; }

    // ---- Device messages -------------------------------------------------------------------------
    // One command of the device protocol; answers leave through the gateway the message names (an
    // answer without a known gateway is logged and deleted). A command list runs its sub-messages,
    // nested at most kCommandListDepth deep.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    static constexpr int kCommandListDepth = 16;
    // "Return(GetValue)" with the crane's values filled in.
    void AnswerGetValue(std::unique_ptr<CMessage> message);
    // Speeds and power applied; unknown names answered by "ERROR(SetValue)".
    void ApplySetValue(std::unique_ptr<CMessage> message);
    // A "ReportEvent" copy of each registration of that event, filled from the load; 1 when any.
    int FireReportEvent(const CString& event, CGLElement* load);
    void SendReportEvent(const CMessage& registration, const CString& event, CGLElement* load);
    CMessage* GetExecutedUpdate(const CString& workId);
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override { return 0.0f; }
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    // The first stored pallet (side 1, then side 2) of exactly that name or barcode, or null.
    CGLElement* FindStoredLoadByName(const CString& name);
    virtual CGLElement* FindStoredLoadByBarcode(const CString& barcode);
    // The flow-rack lane that takes a load of the barcode and has room (its cell in the outputs);
    // a crane without lanes finds none.
    virtual CGLElement* LookUpBarcodeCell(const CString& barcode, int& bank, int& bay, int& level, int ignoreAnnounced) {
        return nullptr;
    }
    // The pallets stored on side 1 or 2; 0 for any other side.
    int GetStoredLoadCount(int side) { return side == 1 || side == 2 ? GetRackSide(side).GetCount() : 0; }
    // Retrieval to an I/O section of a stored pallet named so, or of the pallet best suited to a
    // product request (its out values filled); false with nothing queued when none is found.
    virtual bool RequestLoadRetrievalToIOSection(const CString& sectionName, const CString& loadName);
    virtual bool RequestProductRetrieval(CraneProductRequest& request);
    // A retrieval of the pallet's cell is already in the work list (it is ordered out).
    bool IsRetrievalQueued(CGLElement* pallet);
    // The I/O section of that name, or "CMD:ROUND_ROBIN": an exit a shipping order may name.
    bool IsShippingExit(const CString& exitName);

    // ---- Storing pallets straight into the racks ------------------------------------------------
    // The pallet's own bank, bay and level checked (or a free cell chosen and written into it);
    // 1 when it may be stored, 0 with a logged line when not.
    virtual int CanStorePallet(CGLElement* pallet);
    // Side 1 or 2: 0 when the pallet is already on that side or can't be stored; else it joins the
    // side and goes into its cell. Answers 1.
    virtual int AddPalletToRack1(CGLElement* pallet);
    int AddPalletToRack2(CGLElement* pallet) override;
    int AddPalletToRack(CGLElement* pallet) override { return AddPalletToRack1(pallet); }
    // An odd bank stores on side 1, an even one on side 2, the pallet's bank rewritten to the side;
    // a negative odd bank is refused.
    int GetLocationCode(CGLElement* load, int* bank, int* bay, int* level) override;

    // ---- Jobs ------------------------------------------------------------------------------------
    // One sub-step: the timed power-off, the next job when idle, the fork, the axes and the arrival
    // steps of the job states. 0 when the crane does nothing this step.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // An idle crane with nothing queued sleeps until its operating rate's interval ends; woken it
    // adds the passes it slept through to the rate.
    void SleepWhileIdle(float dt, CGLElement* source);
    void CatchUpIdleSteps(float dt, long long passes) override;
    // The next startable work message by the selection logic, taken off the work list (null: none
    // now). Messages that can never start are dropped on the way.
    std::unique_ptr<CMessage> TakeNextWork();
    // True when the message may start now; drop set when it never can.
    bool CheckWorkMessage(CMessage& message, bool& drop);
    // Starts the job of the message's type and its axes. A start that rejects the message takes it
    // (logged and deleted); false when it did not start.
    virtual bool StartJob(std::unique_ptr<CMessage>& message);
    bool StartRetrievalToExit1Job(std::unique_ptr<CMessage>& message);
    bool StartRetrievalToExit2Job(std::unique_ptr<CMessage>& message);
    bool StartStoringJob(std::unique_ptr<CMessage>& message);
    virtual bool StartRetrievalToAnyExitJob(std::unique_ptr<CMessage>& message);
    bool StartBaraRetrievalJob(std::unique_ptr<CMessage>& message);
    bool StartRetrievalToIOSectionJob(std::unique_ptr<CMessage>& message);
    void ReadCellDestination(const CMessage& message);
    // Logs the text (level 3, kind 12), ends the job and deletes the message.
    void DropWorkMessage(std::unique_ptr<CMessage>& message, const CString& text);
    // A retrieval's cell and pallet: the cell the message names (an empty one from the barcode or a
    // random rack side), the pallet by name or at the cell, its destination, and the axes' targets;
    // false (message dropped with the text that says why) when there is none.
    bool AimAtRetrievalPallet(std::unique_ptr<CMessage>& message, const CString& barcode, const char* where,
                              const char* noPalletText);
    // The load goes onto the fork: the crane its parent, at its origin, status 0.
    void AttachLoad(CGLElement* load);
    // Arm state, current exit section and both held loads cleared, axes' done flags cleared.
    void EndJob(int state);
    // The pending pallet leaves its cell onto the fork; true when it did.
    bool PickUpPendingLoad();
    // The exit the next rotation step would choose, without using it up; true when it is free.
    virtual bool TakeNextExitName(CString& name);
    // The rotation step over output sections 1, 2, the output table and the output I/O sections:
    // the exit number and job state of the chosen exit (and the section, for an I/O section).
    bool SelectNextIOSection(int& exitNumber, int& jobState, CGLElement** section);
    int GetExitCounter() const { return m_nExitCounter; }
    // A message with a power-off time switches the crane off for that long; true then.
    bool StartPowerOffTimer(CMessage& message);
    // True while the power-off time runs (the crane does nothing); at its end the controllers
    // hear of power 1.
    bool StepPowerOff(float dt);
    // Power 0 or 1 reported to every powered power controller on "ControlConnect1" .. "8".
    void ReportPowerToControllers(int power);
    void StepOperationRate(float dt);
    CGeneralOperationRateCalc& GetOperationRate() { return m_OperationRate; }
    virtual bool HasIOConnection();
    CGLElement* GetCurrentExitSection() const { return m_pIOSection; }
    int GetExitNo() const { return m_nExitNo; }
    // The linked I/O section of that name: kind 1 input only, kind 2 output only, kind 0 an input
    // one, else an output one.
    CGLElement* FindIOSection(const CString& name, int kind);
    bool IsSectionOnPositiveSide(const CString& name);
    // The first automated-warehouse host linked on "ControlConnect5" (second control-link list),
    // or null.
    CGLElement* GetWarehouseHost();
    // One of the elements linked to the element on "ControlConnect4" (first list) bears the name.
    static bool IsLinkedOnControlConnect4(CGLElement* element, const CString& name);
    // Stores the held pallet(s) into their cells and reports the storing.
    void FinishStoring();
    // Hands the held load to the exit of the job state once the exit has room; true when handed.
    bool DeliverToExit();
    // The arrival at the cell of an exit retrieval (job states 1, 2, and 8, 9 without a fork).
    bool ArriveForExitRetrieval();
    // The arrival at the cell of an I/O-section retrieval: pick up and head for the section.
    bool HeadForIOSection();

    // ---- Stations and loads -----------------------------------------------------------------------
    // A station hands a load over (no fork transfer): 1 taken.
    BOOL AcceptLoad(CGLElement* load) override;
    // A station offers a load: the fork goes out for it in the arm modes.
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    virtual int AcceptLoadByArm(CGLElement* load);
    // The line, once a run, that a two-fork crane carries one pallet a trip.
    void TellTwoForksCarryOnePallet();
    bool HasArm() const { return m_nArmMode == 1 || m_nArmMode == 2; }
    bool IsCarrying() { return GetLoad() || GetLoad2(); }
    int StepArm(float& dt);
    int StepArmMode1(float& dt);
    int StepArmMode2(float& dt);
    bool StartPutTransfer();
    bool StartTakeTransfer();
    virtual bool FinishJob(float dt);
    virtual bool TakeJobPallet();
    int GetTransferSide(int jobState);
    // Empties the crane for a run: queued work deleted (logged), target cell and axes back to their
    // start, reservations cleared; stored pallets stay.
    BOOL Reset() override;
    // Attaches an I/O section of input or output direction beside the crane; 0 when it is not one.
    int AddIOSection(CGLElement* section) override;
    static constexpr int kIOSectionBound = 256;
    // A linked I/O section is connection kind 1 at its place in the list; kind 1 puts one back
    // there. Kind 0 is the element's own; other kinds are refused.
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    // The first free input (output) table entry, column by column: the section placed beside the
    // racks at the column's floor height. 0 when the table is full.
    int AddInputSection(CGLElement* section) override;
    int AddOutputSection(CGLElement* section) override;
    int AttachInputSectionAt(CGLElement* section, int column, int row);
    int AttachOutputSectionAt(CGLElement* section, int column, int row);
    // 1: the crane takes loads straight from its input sections when they hand them over.
    int GetInputSectionMode() const { return m_nInputSectionMode; }
    void SetInputSectionMode(int mode) { m_nInputSectionMode = mode; }
    // One carton per label ("code,text,quantity") on the pallet of loose goods.
    void CreateCartonsOnPallet(CGLElement* pallet, const CStringList& labels);
    CObList& GetIOSectionList() override { return m_IOSections; }
    // The crane's own selection, then each of its sections with what it holds: the I/O sections,
    // the two input and two output sections, and the used entries of the section tables.
    void SelectHeldObjects() override;

    // ---- Axes and fork --------------------------------------------------------------------------
    // Plans both axes from where they stand to the targets; the arrival flags are cleared. The
    // height the carriage travels to becomes the crane's destination height.
    void StartAxes();
    // The destination height of a lift target: the target above the crane's base.
    void SetDestinationForLift(double liftTarget) { SetDestinationY(float(liftTarget) + m_fCraneBaseHeight); }
    // Both axes advance by dt; dt becomes the time left once both have arrived (0 while either
    // still moves).
    void AdvanceAxes(float& dt);
    bool HaveAxesArrived() const { return m_bLiftArrived && m_bTravelArrived; }
    float GetLiftTarget() const { return m_fLiftTarget; }
    float GetTravelTarget() const { return m_fTravelTarget; }
    void SetAxisTargets(float lift, float travel) { m_fLiftTarget = lift, m_fTravelTarget = travel; }
    void SetTargetCell(int bank, int bay, int level) { m_nTargetBank = bank, m_nTargetBay = bay, m_nTargetLevel = level; }
    // The lift target of a level: its base less the crane's base height.
    float GetCellLiftTarget(int level) { return GetLevelBase(level) - m_fCraneBaseHeight; }
    // The travel target of the target bay for the fork's transfer.
    float GetCellTravelTarget();
    float GetCellTravelTargetForLoad(CGLElement* load);
    // A pallet taken up for storing, sent to the target cell when one is set: the cell written on
    // the pallet, both axes planned to it and the job's pallet let go. Answers whether one was set.
    bool SendPalletToTargetCell(CGLElement* pallet);
    // The travel target of a station along the aisle for an arm mode and a load length.
    float ComputeTransferOffset(CGLElement* station, int mode, float loadLength);
    // The travel target of a work message's station (its first or second place).
    float GetMessageTravelTarget(const CMessage& message, bool first);
    // The fork stroke towards half the rack separation (out) or 0; true when there.
    bool MoveArmStroke(int out, int side, float& dt, float& stroke);
    // The single fork's lift towards 0.04 (up) or 0; true when there, dt the overshoot time.
    bool MoveForkLift(float& lift, float& dt, int up);
    // The two forks' closing travel towards the load's width limit or open to 0.
    bool MoveForkClamp(float& travel, float& dt, int open);
    static float GetTravelTime(float distance, float speed) { return std::fabs(distance) / speed; }
    // The extent of the load along the travel axis, turned with the crane.
    float GetLoadSpan(CGLElement* load);
    float GetLoadSpan2(CGLElement* load) { return GetLoadSpan(load); }
    // 90 when the fork's load length differs from the load's span, else 0.
    float GetLoadTurnAngle(CGLElement* load);
    float GetLoadSpanTurned(CGLElement* load);
    float GetArmMotionSpeed() const { return m_fArmMotionSpeed; }
    void SetArmMotionSpeed(float v) { m_fArmMotionSpeed = v; }
    float GetArmLoadLength() const { return m_fArmLoadLength; }
    void SetArmLoadLength(float v) { m_fArmLoadLength = v; }

    // Rack geometry, metres.
    virtual float GetRackCellLength() { return m_fRackCellLength; }
    virtual void SetRackCellLength(float v) { m_fRackCellLength = v; }
    virtual float GetRackCellHeight() { return m_fRackCellHeight; }
    virtual void SetRackCellHeight(float v) { m_fRackCellHeight = v; }
    virtual float GetRack1stLevelHeight() { return m_fRack1stLevelHeight; }
    virtual void SetRack1stLevelHeight(float v) { m_fRack1stLevelHeight = v; }
    virtual float GetBeamHeight() { return m_fBeamHeight; }
    virtual void SetBeamHeight(float v) { m_fBeamHeight = v; }
    // The height of the crane's base: carriage heights are measured above it.
    virtual float GetCraneBaseHeight() { return m_fCraneBaseHeight; }
    virtual void SetCraneBaseHeight(float v) { m_fCraneBaseHeight = v; }
    virtual float GetCraneHeight() { return m_fCraneHeight; }
    virtual void SetCraneHeight(float v) { m_fCraneHeight = v; }

    // The base height of a level: below level 1 the first entry of the level table, above the
    // table its last entry (the top of the rack); 0 while the table is empty.
    virtual float GetLevelBase(int level);
    // The free height of a level: the next level's base less a beam, less this level's base.
    virtual float GetLevelClearHeight(int level);
    // The uniform level table: entry 0 at the first level's height, each further entry a cell
    // height and a beam above the one before, LevelCount + 1 entries; the crane's height and the
    // element's height become the top of the rack.
    void RebuildLevelTable();
    // The level table from individually edited heights h (h[0] the base of level 1, h[j] the free
    // height of level j) while the edited flag is on, else the uniform table; entries beyond h
    // continue uniformly. The bay table follows.
    void RebuildLevelTable(const CFloatArray& heights);
    int GetLevelHeightsEdited() const { return m_bLevelHeightsEdited; }
    void SetLevelHeightsEdited(int edited) { m_bLevelHeightsEdited = edited; }
    const CFloatArray& GetLevelTable() const { return m_LevelTable; }
    // Form 0: the two halves of the bays; form 1: one entry per bay; other forms none. The element
    // is then as wide as a cell and as long as the bays.
    void RebuildBayTable();
    const CFloatArray& GetBayTable() const { return m_BayTable; }
    virtual float GetRackCellWidth() { return m_fRackCellWidth; }
    virtual void SetRackCellWidth(float v) { m_fRackCellWidth = v; }

    // ---- Two-arm crane --------------------------------------------------------------------------
    // The record form of an owned message list (count, then each message), for the crane's kinds.
    static void SerializeOwnedMessages(CArchive& ar, CObList& list);
    // A constant-speed motion of pos towards target within dt (dt the time left on arrival).
    static bool MoveTowardAtSpeed(float& pos, float target, float speed, float& dt);
    // The two-arm crane keeps this crane's geometry, tables and job members and works on them.
    friend class CGLMultiCrane;
    // The double-fork crane's record, sheet and cell states work on them too.
    friend class CGLBrelMultiCrane;
    // The satellite-fork crane's job starts and arrivals work on the same members.
    friend class CGLSatFCrane;
    // Records as disabled locations every cell whose status has one of the bits.
    void RecordLocationsWithStatus(unsigned char bits);
    // The crane's scalar values by name (speeds, entry space, mode, counts, power); false for
    // any other name.
    bool AnswerScalarValue(const CString& name, CMessageValue* value);
    // The answer "Return(GetValue)" from the crane through its gateway.
    void ReturnGetValue(std::unique_ptr<CMessage> message);
    // A new pallet of loose goods in the cell, its cartons from the host's labels, stored on the
    // cell's rack side.
    CGLElement* CreateHostPalletAt(int bank, int bay, int level, const CString& barcode, const CString& destination,
                                   const CString& area, const CStringList& labels);

private:
    int m_nBankCount = 2;
    int m_nBayCount = 10;
    int m_nLevelCount = 5;
    int m_nLayoutUpdates = 0;
    float m_fRackCellLength = 1.1f;
    float m_fRackCellHeight = 1.1f;
    float m_fRack1stLevelHeight = 0.275f;
    float m_fBeamHeight = 0.1f;
    float m_fCraneBaseHeight = 0.13f;
    float m_fCraneHeight = 5.0f;
    float m_fRackCellWidth = 1.1f;
    int m_bLevelHeightsEdited = 0;
    CFloatArray m_LevelTable;
    CFloatArray m_BayTable;
    int m_nBankStartNumber = 1;
    int m_nStorageOrder = 0;
    int m_nRetrievalOrder = 0;
    float m_fCranePlatformLength = 1.2f;
    CGLElement* m_pSearchOrigin = nullptr;
    CObList m_SortDataCache;
    CByteArray m_CellStatus;
    std::vector<CGLElement*> m_CellLoads;
    std::vector<std::array<int, 3>> m_DisabledLocations;  // bank, bay, level

    // Further settings and state of the record.
    int m_nCraneVersion = kCraneVersion;
    float m_fCraneBaseLength = 1.7f;
    float m_fCraneBaseWidth = 0.2f;
    float m_fCraneColumnDiameter = 0.15f;
    float m_fCranePlatformHeight = 0.05f;
    float m_fCranePlatformWidth = 1.1f;
    float m_fRackSeperation = 2.3f;
    float m_fCraneArmWidth = 1.1f;
    float m_fCraneArmHeight = 0.01f;
    float m_fCraneArmDepth = 0.5f;
    float m_fCraneVerticalSpeed = 0.7f;
    float m_fCraneHorizontalSpeed = 0.7f;
    float m_fVAcceleration = 0.4f, m_fVSlowTime = 1.0f, m_fVSlowLength = 0.05f;
    float m_fHAcceleration = 0.4f, m_fHSlowTime = 1.0f, m_fHSlowLength = 0.05f;
    float m_fVUpAcceleration = 0.4f, m_fVStartSlowTime = 0.0f, m_fVStartSlowLength = 0.0f;
    float m_fHUpAcceleration = 0.4f, m_fHStartSlowTime = 0.0f, m_fHStartSlowLength = 0.0f;
    float m_fLiftPosition = 1.0f;
    float m_fTravelPosition = 1.0f;
    CAccelMotion m_LiftMotion;
    CAccelMotion m_TravelMotion;
    float m_fLiftTarget = 1.0f, m_fTravelTarget = 1.0f;
    int m_bLiftUp = 0, m_bTravelForward = 0, m_bLiftArrived = 0, m_bTravelArrived = 0;
    int m_nJobState = 0;
    int m_nTargetBank = 1, m_nTargetBay = 1, m_nTargetLevel = 1;
    CGLElement* m_pJobPallet = nullptr;
    CString m_strJobPalletName;
    CGLElement* m_pIOSection = nullptr;
    int m_nExitNo = 0;
    int m_nCraneNo = 1;
    int m_nGroupNo = 0;
    CString m_strJobArea;
    int m_nArmMode = 1;
    int m_nAppliedArmMode = -1;  // the arm mode at the last apply of the sheet (-1: none yet)
    int m_bToldTwoForks = 0;     // the run has said what the two forks carry (not saved)
    int m_nArmState = 0;
    float m_fArmSpeed = 0.5f;
    float m_fArmMotionSpeed = 0.2f;
    float m_fArmPosition = 0.0f;
    float m_fForkMotion = 0.0f;
    float m_fArmLoadLength = 0.0f;
    int m_nArmSide = 1;
    int m_bArmOut = 1;
    float m_fColor4[3] = {0.2f, 0.4f, 0.8f};
    float m_fColor5[3] = {0.5f, 0.1f, 0.5f};
    int m_nForm2 = 0, m_nForm3 = 0;
    int m_bRack1Visible = 1, m_bRack2Visible = 1;
    int m_nStorageLogic = 0;
    int m_bReassignLocation = 1;
    int m_nRetrievalLogic = 0;
    int m_nSelectionLogic = 0;
    int m_bRetrievalTurn = 1;
    int m_nExitCounter = 0;
    int m_nCurrentMessageType = 0;
    CTimer m_PowerOffTimer;
    CGeneralOperationRateCalc m_OperationRate;
    // Attaches a section beside the racks at a table entry.
    int PlaceSectionAt(CGLElement* section, bool input, int column, int row, float height);
    // The first free entry of the input (output) table, column by column.
    int AttachAtFirstFreeEntry(CGLElement* section, bool input);
    bool StartExitFamily(std::unique_ptr<CMessage>& message, int type);
    bool StartBaraOrSectionFrame(std::unique_ptr<CMessage>& message, int type);
    CGLElement* FindNamedIOSection(CMessage& message, const CString& name);
    CGLElement* OutputTableExit(int number, int row);
    CGLElement* PoweredOutputSectionAt(int index);
    CGLElement* FindPoweredIOSectionByName(const CString& name);
    void RequestPalletsFromSections();
    // The exit a retrieval in state 1, 2, 8 or 9 heads for, and the delivery state it enters.
    CGLElement* ExitOfRetrieval(int& deliveryState);
    // The exit of a delivery state (3, 4, 10, 11, 14), or null.
    CGLElement* ExitOfDelivery();
    // False, with a logged event and the job ended, when a retrieval has no exit to go to.
    bool CheckRetrievalExit();
    // Picks the pending pallet up and heads for the retrieval's exit.
    bool HeadForExit();
    // The carried load goes to the exit (reported, turned as the exit needs).
    void HandOver(CGLElement* exit, CGLElement* load);
    void EndWithStopText();
    // A new pallet of loose goods at the target cell, its cartons from the host's labels.
    void CreateHostPallet(const CString& barcode, const CString& destination, const CString& area,
                          const CStringList& labels);
    CObList m_LocationMarkers;
    int m_bMarkersShown = 0;
    bool m_bBoundCallAsked = false;
    int m_nPlatformKind = 0;
    int m_bFrameStale = 1;
    CLocalMatrixCalculator m_LocalFrame;
    // The pallets of one rack side, or its location markers, at their cells.
    void DrawStoredPallets(int side, DrawingView* view, int showAll, int solid);
    void DrawLocationMarkers(int side, DrawingView* view, int showAll, int solid);
    CGLElement* m_pInputSection1 = nullptr;
    CGLElement* m_pInputSection2 = nullptr;
    CGLElement* m_pOutputSection1 = nullptr;
    CGLElement* m_pOutputSection2 = nullptr;
    CGLElement* m_pSpareSection1 = nullptr;
    CGLElement* m_pSpareSection2 = nullptr;
    CGLElement* m_InputSectionTable[kSectionRows][kSectionColumns] = {};
    CGLElement* m_OutputSectionTable[kSectionRows][kSectionColumns] = {};
    int m_nSectionRows = 2;
    int m_nSectionColumns = 10;
    int m_nInputSectionMode = 0;
    CObList m_IOSections;
    CObList m_WorkList;  // owned CMessage records
    std::map<std::string, std::unique_ptr<CMessage>> m_PendingUpdates, m_ExecutedUpdates;
    // Hands a message to its gateway; without one it is logged and deleted.
    void SendToGateway(std::unique_ptr<CMessage> message);
    void SendError(std::unique_ptr<CMessage> message, const CString& text);
    void HandleMessage(std::unique_ptr<CMessage> message, int depth);
    float m_BaraPalletSize[3] = {2.0f, 2.4f, 1.6f};
    float m_BaraPalletColor[3] = {0.6f, 0.1f, 0.6f};
    int m_nBaraPalletForm = 1;
    int m_nLocationCode = 1;
    int m_nLocationFlags = 17;
    float m_fReserved = 1.1f;
    int m_nReserved1 = 0, m_nReserved2 = 0, m_nReserved3 = 0;

    void SerializeCurrentRecord(CArchive& ar);
    void ReadCurrentRecord(CArchive& ar);
    void SerializeLegacyRecord(CArchive& ar);
    // The section tables as object references, column by column, rows x columns of each.
    void SerializeSectionTables(CArchive& ar, int rows, int columns);
    // Clamps the used rows and columns to the tables.
    void ClampSectionTableSize();
    void RemoveLocationMarkers();
    // Every stored pallet back into its cell when the cell exists and is empty; with removeOthers
    // any other pallet leaves its side and the model, else it stays on its side without a cell.
    void PlaceStoredPallets(bool removeOthers);
    // Logs each pallet of the sides that its cell does not hold (after a file placed them).
    void ReportPalletsWithoutCell();
    void DeleteOwnedMessages();
    // Every stored pallet, station and section of the crane leaves the document (not on close).
    void RemoveOwnedElements();

    // The cells of the ranges with the axes nested as given (0 bank, 1 bay, 2 level; outer first).
    bool ScanCells(const int (&nesting)[3], const int (&low)[3], const int (&high)[3], int& outBank, int& outBay,
                   int& outLevel, int mode);
    bool FindCellByOrder(int order, int* bank, int* bay, int* level, int mode);
    unsigned char* CellStatusAt(int bank, int bay, int level);
};

// Writes an event line of the crane into its document's log; nothing without a document.
void LogCraneEvent(CGLCrane* crane, int level, int kind, const CString& text);
