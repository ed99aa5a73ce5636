#pragma once
// CGLInstructionListMan: the simulated worker that executes instruction-list scripts. It holds a
// queue of instructions (messages whose command is the keyword and whose parameters are the named
// arguments), the context of the instruction now executing, its walk, turn and climb actions, its
// arms and fork, its variables and the texts of its job. This file gives the element's data, its
// defaults, the reset of the per-instruction context, its record in the model file, its answers to
// the devices that hand it loads, the argument readers of its instructions and its log lines.
#include "core/GLElement.h"
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/LocalMatrixCalculator.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "worker/motion/GotoAction.h"
#include "worker/script/InstructionKeywordTable.h"
#include "worker/motion/ManFloorMoveManager.h"
#include "worker/script/ParametersOfILM.h"
#include "worker/motion/PointListClimbAction.h"

class CGL3DSGraphic;
class CGLKarioki;
class CLabelInfoOfOneLabel;
class CMessage;
class CPickingInfo;
class CPickingPatternInfo;
class CSavedJobContext;

// Dot part n of an argument text: the text between the n-th and the (n+1)-th ".", empty when the
// text has fewer dots.
CString GetDotField(const CString& text, int n);

class CGLInstructionListMan : public CGLElement {
    KX_DECLARE_SERIAL(CGLInstructionListMan)
public:
    // ---- Script commands of the common table on the worker's own settings, its memos and memory,
    // the loads it carries, other devices, job managers and the texts of its event-log lines -------
    // Each fails its command with CResult(3); a keyword that reaches a handler without being one of
    // its own fails as well.
    // Registers these handlers over the failing ones the table's build gave their keywords.
    void RegisterWorkerScriptCommands();
    // Speed, form, keep-fork bit, memos of the load in hand, the worker's memory, pre-picking marks.
    void WorkerMemoCommand(const CString& keyword, CMessage* instruction);
    // Names, identifying texts, power and reset of named devices, a product's category.
    void DeviceInfoCommand(const CString& keyword, CMessage* instruction);
    // Size, name, product, case id, texts and counts of the carried load.
    void CarriedLoadCommand(const CString& keyword, CMessage* instruction);
    // Branch codes of the carried load or of a named device.
    void BranchCodeCommand(const CString& keyword, CMessage* instruction);
    // The worker's works (sorted, read by index), the last-one flag and the loads on devices.
    void WorkListCommand(const CString& keyword, CMessage* instruction);
    // Modes, texts, berths, connections, positions and load order of named devices.
    void DeviceLinkCommand(const CString& keyword, CMessage* instruction);
    // Hoist targets and hoist cranes.
    void HoistCommand(const CString& keyword, CMessage* instruction);
    // Device and carrousel locks, the sorter controller's data and the assort report.
    void DeviceLockCommand(const CString& keyword, CMessage* instruction);
    // Job requests, queue counts and the worker settings of job managers.
    void JobManagerCommand(const CString& keyword, CMessage* instruction);
    // The worker's times, walk and hand-over switches, event-log texts and progress counts.
    void WorkerSwitchCommand(const CString& keyword, CMessage* instruction);
    // SET_REVERSE_SWITCH: the chain of conveyors from one to another relinked backwards.
    void ReverseConveyorChain(CMessage* instruction);
    // Keep the present position for the next instruction; walk backwards (both cleared with the
    // execution state).
    int m_bKeepPosition = 0;
    int m_bBackways = 0;
    // The event-log text of a missing product.
    CString m_strMissingProductLog;

    // ---- Parameters, form, carry point, load summaries and the work log ----------------------------
    // The value protocol's list: the element's entries without "Length", "Height" and "Width", then
    // the worker's settings; the scale names are bound crosswise ("ScaleZ" is the scale x,
    // "ScaleX" the scale y, "ScaleY" the scale z) and the length is "PathLength".
    void BuildParameterList(CPtrList* list) override;
    // As the list says; a "DataFileName" outside the model's folder is refused (an event, 0).
    int SetValueByName(CString name, CMessageValue& value) override;
    // The list of the XML device-parameter file; "Form" carries the index in the form table.
    void BuildGroupedParameterList(CPtrList* list) override;
    // The form index read from the file becomes the form; an index outside the table is ignored
    // and the current form kept.
    void OnParametersLoaded() override;
    // A worker answers its job area.
    CString GetLocationName() override { return m_strJobArea; }
    // The offset, in world axes, from the worker's position to where a carried load sits; y holds
    // a height to subtract on entry.
    virtual void GetCarryPoint(float* x, float* y, float* z);
    // The worker's place; in a group, its place through the group.
    void GetExitPosition(float* x, float* y, float* z) override;
    // To the home point (through the group when grouped).
    void ReturnToHomePosition();
    void ClearVariables() { m_parameters.Clear(); }
    // The walk target text, the walk's route and saved routes, the stock-move texts and the two
    // walk flags are emptied.
    void ClearWalkContext();
    // "%d,%d,%d,%s,%s,%s" of the load: loose pieces, inner cartons, containers, destinations,
    // product names and "code:extension" keys.
    static CString BuildLoadSummary(CGLElement* load);
    // The worker's load at the level (below 1: 2) with the barcode gives the selected summary and
    // piece count; nothing when there is none.
    void UpdateSelectedLoadText(const CString& barcode, int level);
    // Product names, "," and the "code:extension" keys of what the worker carries.
    void GetProductsText(CString& text);
    void GetDestinationsText(CString& text);
    int CountCarriedPieces() { return CountChildren(0); }
    // "%d,%d,%d,%s,%s": loose pieces, inner cartons, containers, destinations, products.
    CString FormatContentsText();
    // The walk target text of a stock location (the rack's name and group when the walk's stock
    // has one there) or of two texts.
    void BuildLocationTargetText(int bank, int bay, int level);
    void BuildPairTargetText(const CString& first, const CString& second);
    // The pending pre-picking marks go to the load (kept for further loads until the context is
    // reset); a barcode mark "::SELF_NAME" becomes the first load's name.
    void ApplyPrePickingMarks(CGLElement* load);
    CGLElement* FindCarriedLoad(const CString& barcode, int level);
    // Passed on to every carried load and then the load in hand; counts are summed.
    void ForEachChildList(CMapStringToPtr* map1, CMapStringToPtr* map2, int mode) override;
    int SumInstructionValue() override;
    int CheckChildren() override;
    int CountChildren(int flag) override;
    void AddProductCode(CMapStringToPtr* map) override;
    // A vehicle form (code above 0) is busy.
    BOOL IsBusy() override { return GetForm() > 0 ? TRUE : FALSE; }
    // With one argument, a 3DS file: the figure model is replaced by that file's (answer: its
    // set-up result); any other count answers count - 1 and changes nothing.
    int ReplaceFigureModel(int count, CString* arguments);
    void ReleaseMemory(int count, CString* arguments) override { ReplaceFigureModel(count, arguments); }
    // The worker keeps the pattern (the previous one deleted); the column map becomes 0..27.
    void SetPickingPattern(CPickingPatternInfo* pattern);
    int GetPickingCapacity() { return m_nPickingCapacity; }
    void SetPickingCapacity(int capacity) { m_nPickingCapacity = capacity; }
    // The carry point is the box position as it stands (set by the work-offset instruction).
    int m_bWorkOffsetMode = 0;
    CString m_strSelectedLoadSummary;
    int m_nSelectedLoadPieces = 0;
    CString m_strWalkTargetText;
    // The marks of the pre-picking commands for the next picked loads.
    int m_bPrePickingMarks = 0;
    CString m_strPrePickBarcode, m_strPrePickDestination, m_strPrePickShiwakeCode, m_strPrePickTraceCode;
    // ---- Asking and telling devices ---------------------------------------------------------------
    // The product counts of temporary-placement areas, the completion reports to job managers, the
    // shipping orders to cranes, the anchor and product-location searches, the job-time queries,
    // the stock requests, the chute-terminal walks, the lifter moves, the station finishes and the
    // packing reports go to the execute map.
    void RegisterDeviceQueryInstructions();
    void RegisterJobTimeInstructions();
    void RegisterDeviceRequestInstructions();
    // ---- Stairways, picking walks, carts, folding containers and server asks ----------------------
    // The inline keywords of the stairway leg of a floor change, the walks to picking locations and
    // the carts taken and put down: known is 1 for one of them; 1 started or done, 0 failed.
    int RunStairwayAndCartKeyword(CMessage* instruction, int& known);
    // The folding-container and cart exchanges, the asks to server stocks, the next-device asks and
    // the location-code keywords go to the execute map.
    void RegisterOriconCartInstructions();
    // The customer stock named by the argument as written; null when there is none or when it stands
    // on another floor and a floor change was queued first.
    CGLElement* ResolvePradolStock(CMessage* instruction, const CString& argument);

    static constexpr const char* kNamePrefix = "INSTRUCTION_LIST_MAN_";
    static constexpr int kCurrentVersion = 49;
    // Earlier saves of this program wrote a worker that had a case reference device or the
    // piece-size flag as this version: version 49's fields, then these two. Read only.
    static constexpr int kCaseSourceVersion = 50;
    static constexpr int kContextMenuPopup = 53;
    static constexpr int kColumnMapSize = 28;
    // Instructions that take no time (common commands, handlers done at once, waits and walks that
    // end where they start) run back to back. One step of the worker starts at most this many
    // instructions, however its dispatches and passes are split, and the rest waits for the next
    // sub-step: a script that loops without time (or with waits too short to count) goes on step by
    // step, and no script that takes time comes near it.
    static constexpr int kMaxZeroTimeInstructions = 100000;

    // An execute-map handler: the worker, the instruction and the started flag (0 on entry; 1 when
    // it started an activity that runs over later sub-steps, having set the state). Answers 0 (the
    // dispatch ends), 1 (the instruction failed) or 4 (done at once: the next one is dispatched).
    using InstructionHandler = std::function<int(CGLInstructionListMan&, CMessage*, int*)>;

    CGLInstructionListMan();
    CGLInstructionListMan(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLInstructionListMan() override;
    CGLInstructionListMan(const CGLInstructionListMan&) = delete;
    CGLInstructionListMan& operator=(const CGLInstructionListMan&) = delete;

    // ---- Element operations -----------------------------------------------------------------
    // The element's record, then the worker's 55 fields (version 49 written; older versions read).
    void Serialize(CArchive& ar) override;
    // The worker's defaults; it does not run the element base's defaults.
    int Init() override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    void RemoveReference(CGLElement* element) override;
    // After the model is read: the target device is bound again by its name.
    void OnModelLoaded() override;
    // A stairway of a floor way leaves the worker's first link list when it is deleted: its ways go.
    void RemoveFromLinkList1(CGLElement* element) override;
    // A load handed over by a device: stacked for "LOAD...", else taken into the hand.
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void SetSpeed(float speed) override;
    BOOL IsWorker() override { return 1; }
    // Spends the sub-step on the current instruction state by state and fetches the next one as
    // soon as an instruction ends (the step machine). A failing instruction stops the simulation.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The run is reset: the instruction ends, the queue and the worker's run data go, and a load in
    // hand leaves the model unless a job manager made it for the worker.
    BOOL Reset() override;
    // A job handed to the worker is queued at the tail.
    void AddJob(std::unique_ptr<CMessage> message) override;
    void SetAnimationValue(int value) override { m_nAnimationValue = value; }
    // Through the element's parameter rows: the first row of that name writes the value.
    int GetValueByName(CString name, CMessageValue& value) override;
    // The value of the key in the worker's attribute map.
    void GetAttribute(int mode, CString key, CString* text) override;
    using CGLElement::GetDataFileName;

    // ---- The worker's own operations, in their table order -------------------------------------
    virtual void GetBoxPosition(float* x, float* z, float* y);
    virtual void Get3DSSettings(CString* file, CGL3DSGraphic** model, int* draw, float* px, float* pz, float* py,
                                float* rx, float* rz, float* ry);
    virtual float GetRotationTime() { return m_fRotationTime; }
    virtual void SetIndicatorColor(float r, float g, float b);
    virtual void GetIndicatorColor(float* r, float* g, float* b);
    // Stores the time; the walk's turn speed becomes its reciprocal.
    virtual void SetRotationTime(float t);
    virtual int GetEnableStreetGroup() { return m_nEnableStreetGroup; }
    virtual void SetEnableStreetGroup(int on) { m_nEnableStreetGroup = on; }
    virtual int GetHasHT() { return m_bHasHT; }
    virtual void SetHasHT(int on) { m_bHasHT = on; }
    virtual float GetAvoidanceLength() { return m_fAvoidanceLength; }
    virtual void SetAvoidanceLength(float v) { m_fAvoidanceLength = v; }
    virtual int GetPickingPenaltyMode() { return m_nPickingPenaltyMode; }
    virtual void SetPickingPenaltyMode(int mode) { m_nPickingPenaltyMode = mode; }
    virtual int GetRunningTurn() { return m_nRunningTurn; }
    virtual void SetRunningTurn(int mode) { m_nRunningTurn = mode; }
    virtual int GetFigureValue() { return m_nFigureValue; }
    virtual void SetFigureValue(int value) { m_nFigureValue = value; }
    virtual int GetSmoothing() { return m_bSmoothing; }
    virtual void SetSmoothing(int on) { m_bSmoothing = on; }
    virtual float GetSmoothingLength() { return m_fSmoothingLength; }
    virtual void SetSmoothingLength(float v) { m_fSmoothingLength = v; }
    virtual float GetBoxPositionX() { return m_fBoxPosX; }
    virtual void SetBoxPositionX(float v) { m_fBoxPosX = v; }
    virtual float GetBoxPositionZ() { return m_fBoxPosZ; }
    virtual void SetBoxPositionZ(float v) { m_fBoxPosZ = v; }
    virtual float GetBoxPositionY() { return m_fBoxPosY; }
    virtual void SetBoxPositionY(float v) { m_fBoxPosY = v; }
    virtual void SetIndicatorRed(float v) { m_fIndicatorRed = v; }
    virtual float GetIndicatorRed() { return m_fIndicatorRed; }
    virtual void SetIndicatorGreen(float v) { m_fIndicatorGreen = v; }
    virtual float GetIndicatorGreen() { return m_fIndicatorGreen; }
    virtual void SetIndicatorBlue(float v) { m_fIndicatorBlue = v; }
    virtual float GetIndicatorBlue() { return m_fIndicatorBlue; }
    virtual int GetFormChoice() { return m_nFormChoice; }
    virtual void SetFormChoice(int choice) { m_nFormChoice = choice; }
    virtual void SetBoxPosition(float x, float z, float y);
    virtual void Set3DSSettings(const CString& file, CGL3DSGraphic* model, int draw, float px, float pz, float py,
                                float rx, float rz, float ry);
    virtual CString GetPickingInfoListVar() { return m_strPickingInfoListVar; }
    virtual void SetPickingInfoListVar(const CString& name) { m_strPickingInfoListVar = name; }
    virtual CString GetDeliverInfoListVar() { return m_strDeliverInfoListVar; }
    virtual void SetDeliverInfoListVar(const CString& name) { m_strDeliverInfoListVar = name; }
    virtual int GetLockMode() { return m_nLockMode; }
    virtual void SetLockMode(int mode) { m_nLockMode = mode; }
    virtual void GetCountdown(int* mode, float* time);
    virtual void SetCountdown(int mode, float time);
    // Gives the named object to the variables (an object entry; a previous object is released).
    virtual void SetObjectVariable(const CString& name, CObject* object);
    virtual CString GetJobManagerName() { return m_strJobManagerName; }
    virtual void SetJobManagerName(const CString& name) { m_strJobManagerName = name; }
    virtual CString GetBFRecordVar() { return m_strBFRecordVar; }
    virtual void SetBFRecordVar(const CString& name) { m_strBFRecordVar = name; }
    // Ends the current instruction: state 0 and the per-instruction context reset; answers 1.
    virtual int FinishInstruction();
    // A worker waiting on a stock's report goes on as with FinishInstruction; the value and the
    // text of the report are not used.
    virtual int EndReportWait(int value, const CString& text);
    // For every product (code, amount): a record of its first 32 characters, the amount picked
    // (the first picked entry of the same code, else 0) and what remains; appended to out.
    virtual void BuildProductAmountList(CObList& products, CObList& picked, CObList& out);
    // The load becomes the load in hand: mode 0 sets its x to -1, mode 1 puts it at the origin.
    virtual int TakeIntoHand(CGLElement* load, int mode);
    virtual CString GetEmployeeCode() { return m_strEmployeeCode; }
    virtual void SetEmployeeCode(const CString& code) { m_strEmployeeCode = code; }
    virtual CString GetJobType() { return m_strJobType; }
    virtual CString GetJobProcess() { return m_strJobProcess; }
    virtual void SetJobArea(const CString& area) { m_strJobArea = area; }
    virtual void SetJobType(const CString& type) { m_strJobType = type; }
    virtual void SetJobProcess(const CString& process) { m_strJobProcess = process; }
    virtual void GetHomePosition(float* x, float* y, float* z);
    virtual void SetHomePosition(float x, float y, float z);
    virtual void SetLocationModifyMode(int mode) { m_nLocationModifyMode = mode; }
    virtual int GetLocationModifyMode() { return m_nLocationModifyMode; }
    // Argument readers: a reference ("@" worker variable, "%" document-wide variable) in dot
    // part n is read from the variables; a literal is the argument's own value, whole.
    virtual CString GetArgumentString(CMessage* instruction, const CString& name, int n);
    virtual int GetArgumentInt(CMessage* instruction, const CString& name, int n);
    virtual int GetArgumentBool(CMessage* instruction, const CString& name, int n);
    virtual float GetArgumentFloat(CMessage* instruction, const CString& name, int n);
    // The carried-load records (owned): add at the tail, the head (or null), remove the head.
    virtual void AddCarriedRecord(CObject* record);
    virtual CObject* GetCarriedRecordHead();
    virtual void RemoveCarriedRecordHead();
    virtual int HasCarriedRecords() { return m_listCarriedRecords.IsEmpty() ? 0 : 1; }
    virtual CString GetDataFileName() { return m_strDataFileName; }
    virtual void SetDataFileName(const CString& name) { m_strDataFileName = name; }
    virtual float GetForkHeight() { return m_fForkHeight; }
    virtual void SetForkHeight(float v) { m_fForkHeight = v; }
    virtual float GetForkSpeed() { return m_fForkSpeed; }
    virtual void SetForkSpeed(float v) { m_fForkSpeed = v; }
    virtual float GetForkPalletTransferSpeed() { return m_fForkPalletTransferSpeed; }
    virtual void SetForkPalletTransferSpeed(float v) { m_fForkPalletTransferSpeed = v; }

    // ---- Execution context ----------------------------------------------------------------------
    // Clears the context of the instruction that ended and applies the corrections of scale,
    // fork height and fork speeds.
    void ResetExecutionState();
    // What an instruction under way keeps beyond the record: the case reference device, the
    // piece-size flag and the shipping delivery's carton type and product.
    void ExchangeInstructionExtras(CArchive& ar);
    // Each empties its keyword map; the instruction families register their keywords there.
    void BuildExecuteMap();
    // A keyword registered again keeps its last handler.
    void RegisterInstruction(const CString& keyword, InstructionHandler handler);

    // ---- Script variables, result stores, the condition flag and the completion map -----------
    // A completion-map handler: the worker, the time left in the sub-step (lowered by what it uses)
    // and the finished flag (0 on entry). Answers 5 (the step ends), 3 (the instruction failed) or
    // 7 (it cannot go on now) when it leaves the flag at 0.
    using CompletionHandler = std::function<int(CGLInstructionListMan&, float*, int*)>;
    // A row of a family's completion table.
    struct CompletionEntry {
        const char* keyword;
        int (*run)(CGLInstructionListMan&, float*, int*);
    };
    // A keyword registered again keeps its last handler.
    void RegisterCompletion(const CString& keyword, CompletionHandler handler);
    // The completion of the current keyword (the worker in its transfer state): 5 or 6 when the
    // handler finished (5 while the state is still the transfer, 6 when it moved on), else the
    // handler's answer; -1 when the completion map does not hold the keyword.
    int RunCompletionStep(float& remaining);
    // Every keyword of the execute and completion lists that no family registered gets a handler
    // that fails the instruction.
    void RegisterListedInstructions();
    void RegisterListedCompletions();
    // The result stores: when dot part 0 of the argument is a variable reference ("@" a variable of
    // the worker, "%" a document-wide one) the value is stored there; an absent, empty or literal
    // argument discards it.
    void StoreStringResult(CMessage* instruction, const CString& argument, const CString& value);
    void StoreIntResult(CMessage* instruction, const CString& argument, int value);
    void StoreFloatResult(CMessage* instruction, const CString& argument, float value);
    void StoreBoolResult(CMessage* instruction, const CString& argument, int value);
    // Gives the object to the named variable (the store owns it); answers 1.
    virtual int SetVariableObject(const CString& name, CObject* object);
    // The load the worker carries (GetCarriedObject).
    virtual CGLElement* GetCarriedLoad() { return GetCarriedObject(); }
    // The flag that the condition commands set and THEN and DO read; kept in the worker's record.
    int GetConditionFlag() const { return m_nHandlerValue1; }
    void SetConditionFlag(int flag) { m_nHandlerValue1 = flag ? 1 : 0; }

    // ---- Dispatch (one call per instruction start; called by the step machine) -------------------
    // Fetches the head of the queue and starts it; zero-time instructions run back to back until
    // the step's allowance is used up. 1 when an instruction now runs over later sub-steps, 0 when
    // nothing runs.
    int DispatchNextInstruction(float remaining);
    // The head of the queue, taken off and logged with its start line; null when the queue is empty.
    CMessage* TakeNextInstruction();
    CMessage* PeekNextInstruction();
    // Every instruction of the list gets the comment.
    static void SetCommentOfInstructions(CObList& instructions, const CString& comment);
    // "name, S|R|W, comment, " and the instruction's script line, through the document's messages.
    void LogInstructionStart(CMessage* instruction);
    // "TRACE": a window listing the worker's variables; 0 when it cannot be shown.
    int TraceVariables(CMessage* instruction);
    // The lines "TRACE" lists for the label.
    void GetTraceLines(const CString& label, CStringList& lines);

    // ---- Walk targets ------------------------------------------------------------------------------
    // Walks to the point (state 2) and faces the facing point on arrival.
    void WalkToPoint(float x, float y, float z, float faceX, float faceY, float faceZ);
    void PlanWalkTo(float x, float z);
    // The facing point of the coming arrival.
    void SetMoveContext(float x, float y, float z);
    void SetArmMotion(float angleA, float angleB, float speedA, float speedB);
    // The hand-over point moved away from the device by the stand-off of the worker's form (and to
    // the side with execution flag 0x04).
    void ComputeApproachPoint(CGLElement* device, float& baseX, float& baseZ, float originX, float originZ);
    // Walks to the hand-over point of the device's output (to take) or input (to give).
    void WalkToDeviceOutput(CGLElement* device, const CString& port);
    void WalkToDevicePort(CGLElement* device, const CString& port);
    void WalkToPreviousDeviceOutput();
    void WalkToNextDeviceInput();
    // The facing point := the point of the cell "Bank", "Bay", "Level" of the element.
    void SetTargetFromCell(CGLElement* element, CMessage* instruction);
    int ReadPositionArguments(CMessage* instruction, float* x, float* y, float* z);
    void ResetForkSide();
    int UpdateForkSideFromPose(float angle, float offset);
    // The device of "Device" (and "Location") as the target of the instruction; null (after its
    // message) when it does not exist, or when a floor change was queued first. Sets state 1.
    CGLElement* ResolveTargetDevice(CMessage* instruction);

    // ---- Instructions of the execute map -------------------------------------------------------
    int HandleGoto(CMessage* instruction, int* started);
    int HandleGotoAndTurn(CMessage* instruction, int* started);
    int HandleCheckInventory(CMessage* instruction, int* started);
    int HandleGotoPos(CMessage* instruction, int* started);
    int HandleGotoPosAndTurn(CMessage* instruction, int* started);
    int HandleTurnPos(CMessage* instruction, int* started);
    int HandleRequestNextJob(CMessage* instruction, int* started);
    int HandleReturnHomePos(CMessage* instruction, int* started);
    int HandleReportReturnHomePos(CMessage* instruction, int* started);
    int HandleDoAnotherJobIfInterrupted(CMessage* instruction, int* started);
    // A timed wait of "Seconds" (state 6); with a "LogNum" its time-log line: LogNum, LogMes, the job
    // manager's name, LogMes2 and LogMes3 as given, and the seconds ("%f").
    int HandleWait(CMessage* instruction, int* started);

    // ---- Step machine ------------------------------------------------------------------------------
    // 5 when nothing was started (the step ends), 0 when instructions were started or finished.
    int FetchNextInstruction(float remaining);
    // State 0, the device links left, the last stock location kept, the context reset.
    void EndInstruction();
    // The stock location worked last, where its parts are not 0, becomes the previous location.
    void KeepPreviousLocation();
    // The instruction failed in a state: event, error mark, end, device error (stops the run).
    void FailCurrentInstruction();
    // The finishing state (8): fork lowered, device queue left, then continue or end.
    void RunFinishing(float& remaining);
    int GetSavedContextCount() const { return m_listSavedContexts.GetCount(); }
    CSavedJobContext* GetLastSavedContext() const;

    // Per-state operations: each receives the remaining sub-step time, lowers it by what it used
    // and answers 5 (end the step), 3 (the instruction failed), 7 (transfer only: cannot go on,
    // may be interrupted) or 6 (go on). The instruction families give them their work; until then
    // they answer 6 and change nothing.
    virtual int StepPalletHandOver(float& remaining, BOOL logFlag);
    virtual int StepWalking(float& remaining, BOOL logFlag);
    virtual int StepArriving(float& remaining, BOOL logFlag);
    virtual int StepCarrierGeneration(float& remaining, BOOL logFlag);
    virtual int StepProductTransfer(float& remaining, BOOL logFlag);
    // false stops the step.
    virtual bool StepForkPositioning(float& remaining, BOOL logFlag);
    virtual int StepTransfer(float& remaining, BOOL logFlag);
    // Moves the fork level toward its target (0 with raise 0) at the fork speed; 1 at the target.
    virtual int MoveForkLevel(int raise, float& remaining);
    // The product-code instructions go on at the stock's next location while pieces remain: true
    // when the worker walks there.
    bool GoToNextStockLocation();

    // ---- Arm and fork motions, arrival and transfers at a device --------------------------------
    // Fills the completion map with the transfers that have a completion handler, then the listed
    // keywords that have none yet.
    void BuildCompletionMap();
    // Moves the current arm angles toward the targets at the arm speeds, each arm with its own copy
    // of the time; the smaller remainder is kept. 1 when both arms are at their targets.
    int MoveArms(float targetA, float targetB, float& remaining);
    // The fork reach toward 0.9 (out) or 0 at the pallet transfer speed; 1 when there.
    int MoveForkReach(int out, float& remaining);
    // Pick and deliver times below 0.001 become 0.001; the four arm rates from the postures.
    void UpdateArmRates();
    // The eight arm angles to their defaults (rest, pick, deliver, current), then the rates.
    void InitArmPostures();
    // The three-way forklift's fork angle and side offset from its fork side.
    void ApplyForkSidePose();
    // A place in the worker queue of the queue device under the queue key: 0 while the worker
    // must wait. Leaving gives the place up.
    int EnterWorkerQueue();
    void LeaveWorkerQueue();
    // The pending time-log line is written as an event at the time reached in the sub-step.
    void WriteTimeLogLine2(float remaining);
    // ---- Case and hansou-kigu generation of the product-code instructions ----------------------
    // The cases (CGLOricon) and hansou-kigu the target or the worker lacks for the pieces still to
    // place; true when some are to be generated.
    bool CountCasesToGenerate();
    bool CountHansouKiguToGenerate();
    // The timed generations: each sub-step spends time on the wait; when it is over the overshoot
    // is given back, the cases or hansou-kigu are made and the log line written. True then.
    bool AdvanceCaseGeneration(float& remaining);
    bool AdvanceHansouKiguGeneration(float& remaining);
    // One step of a timed generation of the duration: when it has run out, generate, the log line
    // (when there is one) logged at the moment it ran out, and the duration and the pending flag
    // cleared; true then.
    template <class Generate>
    bool AdvanceTimedGeneration(float& remaining, float& duration, int& pending, const CString& logLine,
                                Generate generate);
    void GenerateHansouKigu();
    void GenerateCasesForDelivery();
    void GenerateCasesForPickup();
    // New cases, each holding a carton of the pieces, appended to out.
    void GenerateCasesWithBara(CObList& out, int pieces);
    // The carton of pieces spread over the cases at the target (or carried): a part in new cartons,
    // the last part the carton itself.
    void DistributeBaraIntoCases(CGLElement* bara);
    // Up to count pieces of the product out of the cases carried at the level, as one carton.
    bool TakeProductFromCarriedCases(int level, const CString& code, int count, CGLElement*& bara);
    bool FindBaraSizeInCarriedCases(int level, const CString& code, float& length, float& width, float& height);
    // The pieces still to place that the target's cases have room for.
    int CountPlaceableInCases();
    // The cases at the target at ToChildLevel (inside the hansou-kigu), or carried by the worker.
    void CollectInstructionCases(CObList& out, bool atTarget);
    // The hansou-kigu at the target at ToChildLevel - 1.
    void CollectTargetHansouKigu(CObList& out);
    // Free room of a case (-1: no limit) and of a hansou-kigu (-1: no limit).
    int CaseRoom(CGLElement* box, double unitVolume);
    int HansouKiguRoom(CGLElement* carrier);
    bool IsVolumeMode() const { return m_strCaseSelectionType == "VOLUME"; }
    double GetUnitVolume() const { return double(m_fBaraLength) * m_fBaraWidth * m_fBaraHeight; }
    // The target location, or without one the stock cell the worker walked to.
    void GetTargetCell(int& bank, int& bay, int& level) const;
    // A new case from the reference device (barcode, limit or volume); null when it gives none.
    CGLElement* CreateGeneratedCase(CGLElement* reference);
    // "PICKUP_BY_SYOUHIN_CODE3" and "DELIVER_BY_SYOUHIN_CODE" start here; the product-code
    // completions (with "DELIVER_CHILD2"'s) go to the completion map.
    void RegisterProductCodeInstructions();
    void RegisterProductCodeCompletions();
    int HandlePickupBySyouhinCode3(CMessage* instruction, int* started);
    int HandleDeliverBySyouhinCode(CMessage* instruction, int* started);
    // The counts of a product-code instruction: product code, outer count, piece count (also the
    // requested count, none done yet), from and to child levels.
    void ReadProductCodeCounts(CMessage* instruction);
    // The walk of a product-code instruction from the location argument: on a stock to the cell it
    // names, or without one to the cell chooseCell picks (the log lines are kept for the visit;
    // answers 1 when it picks none); elsewhere to the device position. Answers 0 with *started set.
    template <class ChooseCell>
    int StartProductCodeWalk(CMessage* instruction, CGLElement* target, const char* devicePosition,
                             ChooseCell chooseCell, int* started);
    // The picked loads handed to the worker's load at ToChildLevel (the worker for 0): pick state
    // 0, destination, work mode and (withCaseBarcode) the case barcode set first. A load the
    // receiver refuses goes back to the source; 0 when the source refuses it too or none came.
    int HandPickedLoads(CObList& loads, CGLElement* source, bool withCaseBarcode);
    CString m_strCaseBarCode, m_strHansouKiguBarCode, m_strCaseSelectionType;
    int m_nRequestedCount = 0, m_nDoneCount = 0;
    int m_nGenCaseMaxCount = 0;
    double m_dGenCaseMaxVolume = 0.0, m_dCaseVolumeRatio = 0.0;
    float m_fCaseGenTime = 0.0f;
    CString m_strCaseGenLogLine;
    int m_nCasesToGenerate = 0, m_nHansouKiguToGenerate = 0;
    // An asking message: the command, the worker as sender and "Server" the device name.
    CMessage* BuildInstructionMessage(const CString& command, const CString& device);
    // " RetryPickUp <device>." as an event at the time, then an "ASK_PICKUP" for the rest at the
    // head of the queue.
    void SendAskPickup(const CString& device, const CString& code, int count, float time);
    // The transfers built into the worker, for keywords without a completion handler; 3 when the
    // device is missing or of the wrong kind.
    int RunInlineTransfer(float& remaining);
    // A deleted device is no longer the target or the queue device of the instruction.
    bool ForgetDevice(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    // Hansou-kigu generation pending and case generation pending.
    int m_bGenHansoukigu = 0;
    int m_bProductTransfer = 0;

    // ---- Arguments, devices and log lines -------------------------------------------------------
    // 1 with the reference in name when dot part n of the argument is a variable reference.
    int GetVariableArgument(CMessage* instruction, const CString& argument, CString& name, int n);
    void ResolveVariableText(const CString& text, CString& out);
    CGLElement* FindDeviceByName(const CString& name);
    // 1 when the target stands on another floor and a floor change was queued in front of the
    // instruction (the queue owns the instruction again).
    int StartFloorChangeIfNeeded(CGLElement* target, CMessage* instruction);
    CString FormatLogPrefix(const CString& kind, const CString& comment);
    void LogCurrentInstruction();
    void LogCurrentInstructionWithText(const CString& text, int number);
    // Text before the third "-" to location, after it (without dashes) to device; "" changes nothing.
    static void SplitLocationAndDevice(const CString& text, CString& location, CString& device);

    // ---- The instruction queue and the job ------------------------------------------------------
    CObList& GetInstructions() { return m_listInstructions; }
    CMessage* GetCurrentInstruction() const { return m_pCurrentInstruction; }
    void SetCurrentInstruction(CMessage* instruction);
    CParametersOfILM& GetParameters() { return m_parameters; }
    CGotoAction& GetGotoAction() { return m_gotoAction; }
    CManFloorMoveManager& GetFloorMoveManager() { return m_floorMoveManager; }
    CPointListClimbAction& GetClimbAction() { return m_climbAction; }
    CInstructionKeywordTable& GetCommonCommands() { return m_commonCommands; }
    CString GetOwnerManagerName() const { return m_strOwnerManagerName; }
    void SetOwnerManagerName(const CString& name) { m_strOwnerManagerName = name; }
    // The job manager's position as the worker's base (home) position.
    void SetBasePosition(float x, float y, float z) { SetHomePosition(x, y, z); }
    CString GetJobArea() { return m_strJobArea; }

    // Only a few members have accessors; the instruction handlers work on the members directly.
    // Instruction execution.
    CObList m_listInstructions{10};  // CMessage, owned
    int m_nState = 0;
    CString m_strCommand;
    CString m_strCommandArg2;
    CString m_strTargetName;
    CString m_strCommandArg4;
    int m_nCount = 1;
    int m_nCounter = 0;
    int m_bEndOfConveyor = 0;
    CString m_strComment;
    float m_fWaitTime = 0.0f, m_fWaitElapsed = 0.0f;
    float m_fArmTargetA = 0.0f, m_fArmTargetB = 0.0f;
    float m_fArmSpeedA = 15.0f, m_fArmSpeedB = 15.0f;
    int m_nExecFlags = 3;
    int m_nEndFlag = 0;
    float m_fLastStepTime = 0.0f;
    float m_fCountdown = 0.0f;
    int m_nCountdownMode = 0;
    CMessage* m_pCurrentInstruction = nullptr;  // owned
    CListT<CSavedJobContext*> m_listSavedContexts{10};  // owned; the last is the newest
    int m_bInterruptible = 0;
    CString m_strInterruptJobManager;
    float m_fResumeWaitingTime = 0.0f;
    CString m_strTimeLogLine, m_strTimeLogLine2;
    CString m_strDeliverLogLine, m_strPickupLogLine;
    int m_bFloorChangeQueued = 0;
    CString m_strSuspendedCommand;
    float m_fRemainingStepTime = 0.0f;
    CMapStringT<InstructionHandler> m_mapExecute{10};
    CMapStringT<CompletionHandler> m_mapComplete{10};
    CInstructionKeywordTable m_commonCommands;
    CParametersOfILM m_parameters;
    CGLElement* m_pQueueDevice = nullptr;
    CString m_strQueueKey;
    int m_bQueueEntered = 0;
    int m_nQueueKind = 1;
    int m_bLockAtArrived = 0;

    // Walking, turning and floors.
    CGotoAction m_gotoAction;
    CManFloorMoveManager m_floorMoveManager;
    CPointListClimbAction m_climbAction;
    int m_nClimbFloor = 0;
    float m_fTargetX = 0.0f, m_fTargetY = 0.0f, m_fTargetZ = 0.0f;
    double m_dSideOffsetX = 0.0, m_dSideOffsetZ = 0.0;
    CString m_strCurrentAisleStock;
    CString m_strJobManagerName;
    CString m_strOwnerManagerName;
    float m_fAvoidanceLength = 0.64f;
    int m_bSmoothing = 1;
    float m_fSmoothingLength = 1.2f;
    int m_nRunningTurn = 0;
    float m_fRotationTime = 1.0f;
    int m_nMovableStockMode = 0;
    CString m_strMovableStockAisle;
    int m_nMovableStockSteps = 0;
    CString m_strMovableStockName;
    int m_nEnableStreetGroup = 1;

    // Handling.
    float m_fPickTime = 1.0f, m_fDeliverTime = 1.0f;
    float m_fArmAngle[8] = {150.0f, -70.0f, 180.0f, -20.0f, 140.0f, -20.0f, 150.0f, -70.0f};
    float m_fArmRate[4] = {};
    float m_fStackHeight = 0.0f;
    float m_fForkHeight = 2.0f;
    float m_fForkSpeed = 1.3f;
    float m_fForkPalletTransferSpeed = 1.1f;
    float m_fForkLevel = 0.0f, m_fForkReach = 0.0f;
    float m_fForkSideOffset = 0.0f, m_fForkAngle = 0.0f;
    int m_nForkSide = 0, m_nForkActionCode = 0;
    float m_fReserved1 = 0.0f, m_fReserved2 = 0.0f, m_fReserved3 = 0.0f;
    float m_fBoxPosX = 0.0f, m_fBoxPosY = 0.0f, m_fBoxPosZ = 0.0f;
    int m_nPickingCapacity = 1;
    int m_nAnimationValue = 0;
    int m_nPickingColumnMap[kColumnMapSize] = {};
    int m_bNoWorkAtPickup = 0;
    int m_nTransferStartCount = 0;

    // Job identity and options.
    CString m_strDataFileName;
    CString m_strEmployeeCode, m_strJobArea, m_strJobType, m_strJobProcess;
    float m_fHomeX = 0.0f, m_fHomeY = 0.0f, m_fHomeZ = 0.0f;
    int m_nLocationModifyMode = 0;
    int m_bHasHT = 0;
    int m_nPickingPenaltyMode = 0;
    float m_fIndicatorRed = 0.9f, m_fIndicatorGreen = 0.2f, m_fIndicatorBlue = 0.2f;
    CString m_strPickingType = "PALLET";
    int m_nAppliedForm = 0;
    int m_nFormChoice = 0;
    CString m_str3DSFileName;
    CGL3DSGraphic* m_p3DSGraphic = nullptr;  // owned
    float m_f3DSPosX = 0.0f, m_f3DSPosY = 0.0f, m_f3DSPosZ = 0.0f;
    float m_f3DSRotX = 0.0f, m_f3DSRotY = 0.0f, m_f3DSRotZ = 0.0f;
    int m_bDraw3DS = 0;
    int m_bDrawWithoutFrame = 0;
    CPickingPatternInfo* m_pPickingPatternInfo = nullptr;  // owned
    CLocalMatrixCalculator m_localMatrix;
    int m_nVersion = kCurrentVersion;
    int m_nLegacyForm = 0;
    CMapStringToString m_mapAttributes{10};

    // Data of the warehouse instructions, kept in the record.
    int m_nHandlerValue1 = 0;
    CString m_strTargetFloor;
    int m_nPickedTotal = 0;
    CString m_strDestCode;
    CString m_strLastOneLocation;
    int m_nFromChildLevel = 0;
    float m_fCaseLength = 0.0f, m_fCaseWidth = 0.0f, m_fCaseHeight = 0.0f;
    CString m_strCaseType;
    // The carton type and product of the current delivery of a carton under its shipping number.
    CString m_strShippingCartonType, m_strShippingProductInfo;
    float m_fBaraLength = 0.0f, m_fBaraWidth = 0.0f, m_fBaraHeight = 0.0f;
    CString m_strPickingInfoListVar, m_strPickingResultListVar, m_strPickingInfoVar, m_strPickedBaraCountVar,
        m_strDeliverInfoListVar;
    CString m_strDeliverType;
    CString m_strProductCode;
    int m_nOuterCount = 0;
    CString m_strPickedOuterCountVar, m_strReturnInfoVar;
    float m_fItemCaseLength = 0.0f, m_fItemCaseWidth = 0.0f, m_fItemCaseHeight = 0.0f;
    CString m_strAmariDest, m_strReturnInfoListVar;
    int m_bReturnFlag = 0;
    int m_nHandlerValue2 = 0;
    CString m_strAmariFlag, m_strMissingType, m_strBFRecordVar;
    int m_nFigureValue = 0;
    int m_nHandlerValue3 = 0;
    int m_nBaraUnitCount = 0, m_nToChildLevel = 0;
    int m_bDeliverBara = 0;
    CString m_strToBarcode, m_strTakeBarcodeVar;
    int m_nLockMode = 0;
    int m_bWorkCheck = 0;
    CString m_strHandlerText1;
    int m_nHandlerValue4 = 0;
    CObList m_listCarriedRecords{10};  // owned
    int m_nPrevBank = 0, m_nPrevBay = 0, m_nPrevLevel = 0;
    int m_nForkSideSetting = 0;
    CGLElement* m_pTargetDevice = nullptr;
    CString m_strCountSummary;
    // Counts instruction starts and ends: a pass of the step machine that moves neither this, the
    // state nor the time made no progress.
    unsigned m_nProgressCount = 0;
    // The instructions started since the worker's step began (UpdateStep sets it to 0), against
    // kMaxZeroTimeInstructions.
    int m_nStepInstructions = 0;

    // ---- Pick-ups and deliveries at devices -----------------------------------------------------
    // Registers the start halves of the pick-up and delivery keywords in the execute map, and
    // their arrival halves in the completion map.
    void RegisterPickupInstructions();
    void RegisterDeliverInstructions();
    void RegisterPickupCompletions();
    void RegisterDeliverCompletions();
    // Each keyword and its "_WITH_TIME_LOG" form get the handler; the entries go to the completion map.
    void RegisterKeywordFamilies(std::initializer_list<const char*> keywords, const InstructionHandler& handler);
    void RegisterCompletions(const CompletionEntry* entries, int count);
    // The keyword is one of the plain keywords or its "_WITH_TIME_LOG" form.
    static bool IsKeywordFamily(const CString& keyword, std::initializer_list<const char*> plain);
    // The load on the target device whose barcode is the text (the first one for an empty text).
    CGLElement* FindLoadOnTarget(const CString& barcode);
    // The side of the device on the floor; walks there like GoToDevicePosition.
    void GoToDevicePositionAtFloor(CMessage* instruction, CGLElement* device, const CString& side,
                                   const CString& floor);
    // The time log of a pick-up (mode 1, into the pick-up line) or a delivery (mode 2, into the
    // delivery line): exec bits 0x01 and 0x02 cleared, the timed wait of "Time" armed, and the
    // target's name with the values appended to the time-log lines and the worker's line.
    void StartInstructionTimeLog(CMessage* instruction, int mode, std::initializer_list<CString> values);
    // Appends the values to the two time-log lines and builds the worker line of the mode (1
    // pick-up, 2 delivery) from them, without the timed wait.
    void AppendInstructionLog(CMessage* instruction, int mode, std::initializer_list<CString> values);
    int HandlePickup(CMessage* instruction, int* started);
    int HandleDeliver(CMessage* instruction, int* started);
    int HandleDeliverChild2(CMessage* instruction, int* started);
    int HandleUnloadSp(CMessage* instruction, int* started);
    int HandleDeliverContentsByBarcode(CMessage* instruction, int* started);
    // The instruction's barcodes (the element's own barcode stays the worker's).
    CString m_strBarcode, m_strBarcode2;
    int m_nLocHansoukiguMax = 0;
    int m_nGenHansoukiguMaxCount = 0;
    CString m_strGenHansoukiguRefDevice;
    int m_nGenHansoukigu = 0;
    float m_fHansoukiguGenTime = 0.0f;
    CString m_strHansoukiguRecord;
    int m_nChild2Bank = 0, m_nChild2Bay = 0, m_nChild2Level = 0;
    CString m_strSavedTimeLogLine, m_strSavedTimeLogLine2, m_strSavedPickupLogLine, m_strSavedLogText3,
        m_strSavedLogText4;
    // The box chosen by "DELIVER_CONTENTS_BY_BARCODE", by barcode: it is found on the worker again
    // on every sub-step, so a box deleted meanwhile is never used.
    CString m_strDeliverBoxBarcode;

    // ---- What the worker carries: codes, attributes and yes/no checks ---------------------------
    // Zero-time instructions that set and read the codes and attributes of the carried loads, and
    // the checks of loads and devices that store a yes/no answer in a variable.
    void RegisterLoadDataInstructions();
    void RegisterLoadCheckInstructions();
    // The loads of the first carried list stand one above the other from height 0; the stack
    // height becomes their total height.
    void RestackCarriedLoads();
    // Gives the load the destination when type is "", when it is "MISSING" and the load has a
    // pending list, or when it is "NOT_MISSING" and it has none; *set is 1 when it did.
    void SetDestinationByType(const CString& type, CGLElement* load, const CString& destination, int* set);
    // The loads of a carrier: its second held load, its held load, its first list head to tail and
    // its second list head to tail.
    static std::vector<CGLElement*> LoadsOfCarrier(CGLElement* carrier);
    // The carrier of "Device" (the worker for an empty name), with withLevel replaced by its load at
    // "ChildLevel" when that is not 0; null when the device or the load does not exist.
    CGLElement* ResolveLoadHolder(CMessage* instruction, bool withLevel);
    // The order id "SET_ORDERID" gives the carried loads; not kept in the record.
    CString m_strOrderId;

    // ---- Exchanges with an outside host through a communication manager ------------------------
    // A query names the manager and the variables its answer fills; the worker sends the request,
    // queues the names and waits suspended (state 9). A report suspends it until the manager calls
    // FinishInstruction. The manager answers a query through one of the answer operations below.
    // The query and report keywords: known is 1 for one of them; 1 started or done, 0 failed.
    int RunHostExchange(CMessage* instruction, int& known);
    // The answer operations. Each takes the names its query queued from the head of the list,
    // stores the values there (records and lists as copies; the caller keeps what it passed), puts
    // the worker back to state 0 and clears the instruction context, so that the next sub-step
    // starts the next instruction. The location answers convert the code (CKorvexDoc::
    // ConvertLocationCode, kind "ENTRY", "PICKING" or "SHIPPING") and store the device and the
    // location only when it converts; they answer whether it did, the others 1. An answer for a
    // worker that is not waiting (not in state 9, or fewer names queued than the answer fills)
    // stores nothing, leaves the state, logs an event and answers 0.
    // "QUERY_ENTRY_LOCATION" and "QUERY_REENTRY_LOCATION": the code, device, location.
    virtual int AnswerEntryLocation(const CString& code);
    // "QUERY_PICKING_INFO": the code, device, location, a copy of the record, the status.
    virtual int AnswerPickingInfo(const CString& code, CPickingInfo* record, int status);
    // "QUERY_PALLET_PICKING_INFO": a list of copies of the picking records, the count.
    virtual int AnswerPalletPickingInfo(CObList* records, int count);
    // "QUERY_DELIVERY_INFO" and "QUERY_NEXT_DELIVERY_INFO": a list of copies of the delivery
    // records, the status.
    virtual int AnswerDeliveryInfo(CObList* records, int status);
    // "QUERY_LABEL_INFO": a copy of the label joins the labels of the product record that the
    // query made (nothing when the variable holds no such record).
    virtual int AnswerLabelInfo(CLabelInfoOfOneLabel* label);
    // The entry answer once more, for managers that answer re-entries apart.
    virtual int AnswerReentryLocation(const CString& code);
    // "QUERY_SHIPPING_LOCATION": the code, device, location, the status.
    virtual int AnswerShippingLocation(const CString& code, int status);
    // "QUERY_PALLET_PICKING_INFO2": a list of copies of the picking records.
    virtual int AnswerPalletPickingInfo2(CObList* records);
    // "QUERY_PICKING_INFO3": the home number, a list of copies of the picking records, the status.
    virtual int AnswerPickingInfo3(const CString& homeNo, CObList* records, int status);
    // "REQUEST_LABEL_INFO": the shipping number.
    virtual int AnswerLabelShippingNo(const CString& shippingNo);
    // "QUERY_PICKING_INFO2": the code, device, location, a list of copies of the picking records,
    // the status.
    virtual int AnswerPickingInfo2(const CString& code, CObList* records, int status);
    // The names of the variables that the awaited answers fill, in the order they are filled; not
    // kept in the record, emptied by a reset.
    CStringList m_listReplyVariables{10};

    // ---- Walks to stock locations and out of aisles ---------------------------------------------
    // Walks to the front of the cell (bank, bay, level) of the target: kind 1 on the side where
    // loads are taken out, with the pick postures, kind 0 where they are put in, with the delivery
    // ones. The location is recorded in the worker, in the load (when given) and as the integer
    // arguments "Bank", "Bay" and "Level" of the instruction. A target that is no stock is walked
    // to at its output (kind 1) or input (kind 0).
    void GoToStockLocation(int kind, CGLElement* target, CGLElement* load, CMessage* instruction, int bank, int bay,
                           int level);
    // The facing point := the point of the stock's cell "Bank", "Bay", "Level" (a stock of another
    // kind answers its cell point); side 1 when loads are taken out, 0 when they are put in.
    void SetTargetFromStockCell(CGLElement* element, CMessage* instruction, int side);
    // The element is a stock of racks whose aisle group of the bank and bay has an exit point.
    bool IsInSameStreetGroup(CGLElement* stock, int bank, int bay);
    // Out through the exit (its position given) of the aisle group the worker stands in, then on to
    // the walk point; the walk and facing points are kept as the street walk's.
    void WalkThroughStreetExit(const CString& group, float exitX, float exitZ, float x, float y, float z,
                               float faceX, float faceY, float faceZ);
    // From the movable-stock aisle the worker stands in: straight to the aisle's nearer end; once
    // the stock has let the worker go, on to the walk point.
    void WalkOutOfMovableStock(float x, float y, float z, float faceX, float faceY, float faceZ);
    // Straight to the end of the aisle; the route from there to the goal, then the points after it,
    // are kept as the first saved route for the walk on.
    void WalkToAisleEndThen(float endX, float endZ, float goalX, float goalZ, const CGotoAction::Route& after);
    // The route from the start to the goal over the walking graph of the worker's floor, with the
    // worker's clearance, the goal last (the goal alone when the floor finds no way); it replaces
    // the walk's route, or is appended to it.
    void PlanFloorRoute(float startX, float startZ, float goalX, float goalZ, bool append);

    // ---- Pick-ups and deliveries at stock locations and I/O sections ----------------------------
    // Registered by the pick-up and delivery families: the start halves of the location keywords
    // and the arrival halves of the depalletizing, I/O-section and location pick-ups.
    void RegisterStockPickupInstructions();
    void RegisterStockPickupCompletions();
    void RegisterStockDeliverInstructions();
    int HandleStockPickup(CMessage* instruction, int* started);
    int HandleLocationPickup(CMessage* instruction, int* started);
    int HandleStockDeliver(CMessage* instruction, int* started);
    static int CountLocationDashes(const CString& text);
    // The pick time of the product in the pack unit of m_strPickingType (m_nPackUnit), armed as
    // the timed wait of the pick motion.
    void StartProductPickTime();
    int m_nPackUnit = 0;
    CString m_strPrePickingMemoKey, m_strPrePickingMemoValue;
    CString m_strStockLogLine;
    int m_bStockExPick = 0;
    // A copy of the order record the instruction names, taken when it starts: the variable that
    // holds the record may be replaced while the worker picks.
    std::shared_ptr<class COrderData> m_pOrderData;

    // ---- Packing picked goods; stock picking lists; missing goods and case destinations ----------
    // A list that owns what it holds.
    struct OwnedObjectList : CObList {
        OwnedObjectList() : CObList(10) {}
        ~OwnedObjectList() { for (CObject* o : *this) delete o; }
    };
    // Packs the picked cartons, one per record of the picking results (CPickingResultInfo: the
    // total, the quantity, the number of cases and the name prefix), into the worker's container at
    // the level with the name ("" and "UNKNOWN" any): by mode into an item oricon or pallet named
    // itemName, or the container itself; cases into new cases (named prefix "S" number), pieces
    // into one-piece cartons (prefix "B" number), a lone piece named the prefix. The shortage rows
    // join the container's pending list. 1 done; 0 without container, or when a case is needed
    // and no case source is there (message 451).
    int PackPickedCartons(CObList& cartons, CObList& records, int level, const CString& name, const CString& mode,
                          const CString& itemName);
    // For every delivery record (CDeliveryInfo): its products taken from the worker's load at
    // FromChildLevel with FromBarCode into loads, and a copy of the record with the pieces packed
    // appended to infos. 1.
    int PackDeliveryRecords(CObList& records, CObList& infos, CObList& loads, const CString& mode,
                            const CString& palletName);
    // The products of one record (cases n, quantity q, name prefix) out of the target into out.
    void PackRecordProducts(CGLElement* target, const CString& code, int cases, int quantity, const CString& prefix,
                            const CString& mode, const CString& itemName, const CString& palletName, CObList& out,
                            int* packed, int* done);
    // The case of that name with the pieces of the product, out of the source; null when none.
    CGLElement* TakeCaseOfProduct(CGLElement* source, const CString& code, const CString& caseName, int pieces,
                                  int* taken);
    // A carton of up to the wanted pieces of the product out of the source, named the barcode.
    CGLElement* TakePiecesOfProduct(CGLElement* source, const CString& code, const CString& barcode, int wanted,
                                    int* taken);
    // A carton of up to the wanted pieces out of the oricons the worker holds or carries.
    CGLElement* TakePiecesFromOricons(const CString& code, int wanted, int* taken);
    // Stores the loads into the stock's cell by mode ("BARA" and "BARA_AND_DELETE_EMPTY_CASE":
    // pallets emptied first, cartons one by one; "ORICON_AND_BARA": each load whole). 1 when every
    // store succeeded.
    int StoreLoadsIntoStock(CGLElement* stock, int bank, int bay, int level, const CString& mode, CObList& loads);
    // Picks the products of the picking records (CPickingInfo) at the worker's cell of the stock:
    // one carton per record into cartons, one result (CPickingResultInfo) per record into results;
    // a shortage writes its event line, generates or requests the goods by MissingType and sets
    // *shortage. 1.
    int PickStockByInfoList(CGLElement* stock, CObList& records, CObList& results, CObList& cartons, int* shortage,
                            float remaining);
    // The batch record's count of the stock pick-up (its column 25), 0 without one.
    int m_nRecordCount = 0;
    // The shortage rows of the stock pick-up until the packing hands them to the container.
    std::unique_ptr<OwnedObjectList> m_pShortageRecords;
    // The variable that receives the result records of the stock pick-up and delivery.
    CString m_strReplyListName;
    // The device that makes cases for the packing; the piece-size flag (pieces packed take the
    // bara sizes).
    CString m_strCaseRefDeviceName;
    int m_bBaraSizeFlag = 0;
    // The completions of the case-destination, missing-goods and stock-list keywords.
    void RegisterPackingCompletions();
    // "PICKUP_BY_NAME", "LOAD_BY_NAME": the element named by CaseName (kept by its name) is taken
    // off its carrier at the target into the hand (LOAD), by the worker (PICKUP) or onto the
    // worker's load of ToChildLevel.
    void RegisterNamedLoadInstructions();
    void RegisterNamedLoadCompletions();
    int HandleNamedLoad(CMessage* instruction, int* started);
    CString m_strNamedLoad;
    // ---- What a job manager keeps on the worker ---------------------------------------------------
    // The requests (CJobInfo) a manager assigned to the worker ahead of its work, owned by the
    // worker while they wait here; the name of the manager the worker is with; the job text of its
    // current job; its rest (flag and seconds left); the manager it was last released from.
    struct OwnedRequestList : CObList {
        OwnedRequestList() : CObList(10) {}
        ~OwnedRequestList() { for (CObject* o : *this) delete o; }
    };
    void QueueSnapshot(CObject* request) { m_listJobSnapshots.AddTail(request); }
    CObject* PeekSnapshot() const { return m_listJobSnapshots.IsEmpty() ? nullptr : m_listJobSnapshots.GetHead(); }
    CObject* TakeSnapshot() { return m_listJobSnapshots.IsEmpty() ? nullptr : m_listJobSnapshots.RemoveHead(); }
    BOOL HasSnapshot() const { return m_listJobSnapshots.IsEmpty() ? FALSE : TRUE; }
    // Removes the request and deletes it when it was queued here; nothing otherwise.
    void DeleteSnapshot(CObject* request) {
        if (request && m_listJobSnapshots.RemoveValue(request)) delete request;
    }
    void RemoveSnapshot(CObject* request) { m_listJobSnapshots.RemoveValue(request); }
    CString GetCurrentPlace() const { return m_strCurrentPlace; }
    void SetCurrentPlace(const CString& place) { m_strCurrentPlace = place; }
    CString GetJobText() override { return m_strJobText; }
    void SetJobText(const CString& text) { m_strJobText = text; }
    void SetRest(int resting, float seconds) {
        m_bResting = resting;
        m_fRestTime = seconds;
    }
    int IsResting() const { return m_bResting; }
    float GetRestTime() const { return m_fRestTime; }
    CString GetReleasedFrom() const { return m_strReleasedFrom; }
    void SetReleasedFrom(const CString& name) { m_strReleasedFrom = name; }
    OwnedRequestList m_listJobSnapshots;
    CString m_strCurrentPlace;
    CString m_strJobText;
    int m_bResting = 0;
    float m_fRestTime = 0.0f;
    CString m_strReleasedFrom;

    // ---- Drawing -----------------------------------------------------------------------------------
    // The figure of the form (or the 3DS model) at the worker's place, with its carried loads; a
    // worker whose next instruction is "EDIT_LOCATION" is drawn highlighted (code 4).
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Forks reach out while the worker takes or puts a load (states 3 to 5) unless bit 0x04 of the
    // execution flags holds them.
    bool IsReachingFork() const;
    void DrawFormFigure(DrawingView* view, int showAll, int solid, int drawLoads, int drawBody);
    // The walking person with its arm chain and the loads at its hands (or where they stand).
    void DrawWalkingFigure(DrawingView* view, int showAll, int solid, int drawLoads, int drawBody);
    // The loads (the held one first, then the list) turned to the worker's side, the body scale
    // undone unless the 3DS model is drawn, moved to the box position, each forward by half its length.
    void DrawCarriedWithTransform(CObList* loads, CGLElement* held, DrawingView* view, int showAll, int solid);

    // ---- Property sheet -----------------------------------------------------------------------------
    // The sheet "Instruction List Man Parameters"; while it is open a second edit brings it forward.
    int EditProperties() override;
    // The chosen form (with its colours when it changed), the frame flag, the turn speed, the
    // indicator colour, the arm rates and the 3DS model's placement.
    int ApplyProperties() override;
    // Forms 100 to 104 take the maker colours; others keep theirs. An open sheet shows them.
    void ApplyFormColors();

    // ---- The managers a lent worker came through ----------------------------------------------
    // The path is emptied and receives, in order, every name of names that differs from name.
    void SetHelpPath(const CStringList& names, const CString& name) {
        m_listHelpPath.RemoveAll();
        for (const CString& n : names)
            if (n != name) m_listHelpPath.AddTail(n);
    }
    const CStringList& GetHelpPath() const { return m_listHelpPath; }
    CStringList m_listHelpPath{10};

    // ---- Walked distances; the form pictures -----------------------------------------------------
    // The distances walked for each job manager (the walk's totals under the manager's name): the
    // row count, the largest, the chart rows (y advanced past them; the largest of all workers and
    // the chart width given) and the CSV lines "worker,manager,metres".
    int GetDistanceRowCount() const { return m_gotoAction.GetDistanceCount(); }
    double GetMaxDistance() const { return m_gotoAction.GetMaxDistance(); }
    void DrawDistanceRows(ControlPicture& dc, int& y, double& maximum, int& width);
    void WriteDistanceLines(std::ostream& file);
    // The form code and its index in the form table, then the form's pictures.
    void SetForm(int form) override;
    // The two decal pictures of the maker forms 100 to 104 (both released for any other form), then
    // the red, green and blue ramps from the first picture's palette when it has 8 bits a pixel.
    void LoadFormBitmaps();
    void BuildPaletteTables(const class CDib& bitmap);
    std::unique_ptr<class CDib> m_pFormBitmap1, m_pFormBitmap2;
    std::vector<float> m_paletteRed, m_paletteGreen, m_paletteBlue;

    // ---- Settings armed for the next load taken -------------------------------------------------
    // What scripts arm before a pickup: texts applied to the next load the worker takes (set mask)
    // and variables filled from it (get mask), each by information type bit. Both hold for one
    // pickup.
    int m_nPickupSetMask = 0;
    int m_nPickupGetMask = 0;
    CString m_strPickupSetText[10][4];
    CString m_strPickupGetName[10][4];
    // The load's values of the get mask into the named variables, before the settings change it.
    void CapturePickupInfo(CGLElement* load);
    // The armed texts, resolved now, applied to the load ("::self_name" names the load itself).
    void ApplyPickupSettings(CGLElement* load);
    // A variable reference gives the variable's value; any other text is itself.
    CString ResolveValueText(const CString& text);
    // The order line's route, section identifier, destination, sorting and trace codes go into the
    // load; its barcode becomes its own name.
    void CopyOrderDataToLoad(CGLElement* load, const class COrderData* order);
    // A new carton of the product with the style, count and pack unit, made from the pallet or
    // carton in hand when it holds enough (its texts copied), added to the document. The load in
    // hand is not changed. False when it cannot be made.
    bool TakeCartonFromHeldLoad(const CString& product, const CString& style, int count, int packUnit,
                                CGLElement*& carton);
    // Takes up to count pieces of the product and style from the load in hand; a carton emptied
    // by it leaves the document and the hand. The number taken.
    int CountChildProducts(CString code, CString ticket, int count) override;

    // ---- Carrying at stock locations, lifters and areas; queries and reservations ----------------
    // The arrival halves of the location, stock, lifter, area and terminal keywords, the start
    // halves of the location walks and the order-line pick-up and delivery, the zero-time queries
    // (log type, destinations, code conversion, areas, cases, deletion, virtual pickups) and the
    // sorting-code, cage, space and batch-device reservations.
    void RegisterLocationCarryCompletions();
    void RegisterLocationCarryInstructions();
    void RegisterQueryInstructions();
    int HandleLocationCheck(CMessage* instruction, int* started);
    int HandleOrderLocationPickup(CMessage* instruction, int* started);
    int HandleOrderLocationDeliver(CMessage* instruction, int* started);
    // Per temporary-placement area (by name): the place that the last-one delivery fills.
    CMapStringToString m_mapLastOneLocation{10};

private:
    // An answer is applied only to a worker waiting for one with at least that many names queued;
    // otherwise the event is logged and false answered.
    bool AcceptHostAnswer(int names);
    // The next queued name (taken off the list).
    CString TakeReplyName();
    // The code to the next name, then the device and the location to the two after it when the
    // code converts for the kind (the names are taken either way); whether it converted.
    BOOL StoreLocationAnswer(const CString& code, const char* kind);
    // Object and value stores of the answers; a name left empty by the query stores nothing.
    void StoreAnswerObject(const CString& name, CObject* object);
    void StoreAnswerText(const CString& name, const CString& text);
    void StoreAnswerBool(const CString& name, int value);
    // State 0, the instruction context cleared, the worker awake.
    int ReleaseFromHost(int result);

    // The inline keywords the dispatcher compares itself: 1 started (or done), 0 failed.
    int RunInlineKeyword(CMessage* instruction, int& known);
    // End of a dispatch: the time-log event, and the instruction deleted unless its keyword keeps it.
    int EndDispatch(float remaining, int result);
    // Deletes the current instruction and reports the keyword's failure as a device error.
    void ReportInstructionFailure(const CString& keyword);
    void DeleteCurrentInstruction();
    void ClearSavedContexts();
    // The previous device forgets the worker as its next device.
    void WalkToDeviceHandOver(CGLElement* device, const CString& port, bool output);
    void ReadRecord(CArchive& ar);
    void WriteRecord(CArchive& ar);
    // After a taken load: its count, and the return motion once the instruction has them all.
    void CountTakenLoad();
    // Carts, bulk pallets and pallets face the other way when a worker takes them.
    static bool TurnsWhenTaken(CGLElement* load);
    // The load at its present world place, in the worker's frame.
    void PlaceAtWorldPlace(CGLElement* load);
    BOOL TakeLoadInHand(CGLElement* load);
    void DeleteOwnedData();

public:
    // The movable stock's call-back: "OPEN_DOOR" when the aisle the worker asked for is open,
    // "RELEASE_STOCK" after a release. A worker waiting for the stock walks on. The last answer
    // and the number of answers are kept for the run (not in the record).
    virtual int OnAisleReady(const CString& answer);
    const CString& GetLastAisleAnswer() const { return m_strLastAisleAnswer; }
    int GetAisleAnswerCount() const { return m_nAisleAnswerCount; }

private:
    CString m_strLastAisleAnswer;
    int m_nAisleAnswerCount = 0;

public:
    // ---- Walks into stock aisles and the work at a customer stock ---------------------------------
    void StartStockWork(CGLElement* stock, CMessage* instruction, float angleA, float angleB, float speedA,
                        float speedB);
    int WalkToStockCell(CGLElement* stock, CMessage* instruction, float angleA, float angleB, float speedA,
                        float speedB, int side);
    void WalkInPradolStock(const CString& name, int bank, int bay);
    void WalkInStock(const CString& name, int bank, int bay, int side);
    void WalkInMovableStock(const CString& name, int bank, int bay);
    // The end of every aisle walk that found its stock: the corner at the current target is
    // rounded off by the smoothing length (when smoothing is on) and the aisle's stock remembered.
    void FinishAisleWalk(const CString& name);
    int StartStreetGroupWalk(CGLElement* stock, CMessage* instruction, float angleA, float angleB, float speedA,
                             float speedB, int side);
    bool IsInMovableStockAisle(const CString& name);
    // Walks out of the movable-stock aisle the worker stands in, if any, then on to the point.
    void PlanWalkOutOfAisle(float x, float z);
    // On arrival: the next movable-stock aisle operation, when one is pending (answer 6), else 0.
    int RunMovableStockStep();
    // The clearance of routes inside an aisle.
    float GetAisleClearance() { return 1.5f * GetScaleY(); }
    int HandleRaiseHand(CMessage* instruction, int* started);
    int HandleDownFork(CMessage* instruction, int* started);
    int HandleDoPickup(CMessage* instruction, int* started);
    int HandleDoLoad(CMessage* instruction, int* started);
    int HandleDoUnload(CMessage* instruction, int* started);
    void RegisterStockWorkInstructions();
    void RegisterStockWorkCompletions();
    CGLElement* ResolvePradolStock(CMessage* instruction);
    CGLElement* m_pStreetExitPoint = nullptr;      // a point of an aisle group; not owned
    CGLElement* m_pStreetEntrancePoint = nullptr;  // a point of an aisle group; not owned
    float m_fStreetWalkX = 0.0f, m_fStreetWalkY = 0.0f, m_fStreetWalkZ = 0.0f;
    float m_fStreetFaceX = 0.0f, m_fStreetFaceY = 0.0f, m_fStreetFaceZ = 0.0f;
    float m_fStreetEntranceX = 0.0f, m_fStreetEntranceZ = 0.0f;  // the centre of the entrance point

public:
    // ---- Record lists in script variables ------------------------------------------------------
    // Picking, picking-result and label lists kept in object variables: the keywords that create
    // them, add copies of records, read records, fields and counts back and fill them from the
    // carried pallet go to the execute map.
    void RegisterRecordListInstructions();
    // The inline record-list keywords: those that take a list apart one record at a time into
    // plain variables, build the delivery report list and hand barcode, destination, picking values
    // and label data on. known is 1 for one of them; 1 done, 0 failed.
    int RunRecordListKeyword(CMessage* instruction, int& known);
public:
    // ---- Carrying: timed waits, hand-over motions, carried loads, interrupted jobs, positions ------
    // Status bits of m_nExecFlags: 0x01 runs the second hand-over motion, 0x02 the first, 0x04 the
    // turret of the three-way forms is in use. Wait bits of m_nEndFlag: 0x01 waits after the second
    // motion, 0x02 after the first.
    void ClearStatusFlags(int bits) { m_nExecFlags &= ~bits; }
    void SetStatusFlags(int bits) { m_nExecFlags |= bits; }
    // Arms a timed wait of the duration: log type 1 uses wait bit 1, 2 wait bit 2, any other the
    // bits given; the elapsed time starts at 0.
    void StartTimedWait(int bits, float duration);
    BOOL TestWaitFlag(int bits) const { return (m_nEndFlag & bits) ? TRUE : FALSE; }
    // The wait after the first motion: spends the sub-step time on it; when it is over the time
    // waited too long is given back and the deliver line (else the pick-up line) is written. TRUE
    // when the wait is over.
    BOOL AdvanceTimedWait(float* remainingTime);
    // The wait after the second motion: writes the pick-up line (else the deliver line) at once,
    // then waits like AdvanceTimedWait without writing a line at its end.
    BOOL WritePendingTimeLog(float* remainingTime);
    // The two hand-over motions of states 3 and 5, by the worker's form; they answer 6.
    virtual int RunFirstMotion(float* remainingTime, int unused);
    virtual int RunSecondMotion(float* remainingTime, int unused);
    // End of the first motion: its wait (wait bit 2), then the completion phase (state 4); 0 while
    // the wait runs.
    int ContinueCompletion(float* remainingTime);
    // End of the second motion: its wait (wait bit 1), then finishing (state 8); 0 while it runs.
    int EnterFinishState(float* remainingTime);
    // The fork lift toward half height (0.5 m) at the pallet-transfer speed, as the in-plant
    // forklift sets its fork before a hand-over; 1 when there.
    int LiftForkHalf(float& remaining);
    float GetPickTime() override { return m_fPickTime; }
    float GetDeliverTime() override { return m_fDeliverTime; }
    void SetPickTime(float t) override { m_fPickTime = t; }
    void SetDeliverTime(float t) override { m_fDeliverTime = t; }
    // The current instruction is withdrawn: state 0 and the context reset; answers 1.
    int CancelInstruction();
    int CancelInstruction(const CString& reason);
    // The named element's device flag; false when no element has that name.
    BOOL QueryDeviceFlag(const CString& name);
    // Which wait bit a timed wait uses (0: the one its instruction asks for, 1 or 2).
    int m_nLogType = 0;
    // Degrees per second of the turret, recomputed at every turret step from the transfer speed.
    float m_fTurretRate = 0.0f;

    // The carried object: the load in hand, else the head of the second carried list, else the
    // head of the first; null when nothing is carried.
    virtual CGLElement* GetCarriedObject();
    // Takes the carried object off the worker: out of the hand when it is held there, and out of
    // every carried list whose head it is; null when nothing is carried.
    CGLElement* TakeCarriedObject();
    // The carried list the carried object would be taken from (null for the load in hand), and
    // the object put back there, at the head, as it was before it was taken.
    CObList* CarriedListOf(CGLElement* object);
    void PutBackCarried(CGLElement* object, CObList* from);
    // Level 1 matches the held load by the text of the kind (equal, empty or "UNKNOWN"); deeper
    // levels ask the held load; then the carried lists are searched.
    CGLElement* FindLoadAt(int depth, CString text, BOOL remove, int kind) override;
    // Moves the loads matching the destination and the sorting text (an empty one matches all)
    // out of the container into out: the worker gives its held load, else its first carried list;
    // a pallet, a pallet of loose goods and a temporary-placement area give theirs by their own take.
    void CollectLoadsByDestination(CGLElement* container, const CString& destination, const CString& sorting,
                                   CObList& out);
    // The load of the container with the barcode, with where it was found (place 1 hand, 2 second
    // hand, 3 first carried list at position; 0 nothing found).
    CGLElement* FindLoadByBarcode(CGLElement* container, const CString& barcode, POSITION& position, int& place);
    // Takes the load found by FindLoadByBarcode off the container (place 4: the second carried list).
    CGLElement* TakeFoundLoad(CGLElement* container, POSITION position, int place);
    // Parks the job on hand (hand, both carried lists, the instruction and the queue) on the stack.
    void SaveContext();
    // Parks the job, empties the hand, the lists and the queue, disarms the interruption and tells
    // the interrupt job manager, when the document has it, that the worker is free.
    void InterruptForAnotherJob();
    // Takes the last parked job back: only loads still in the document return to the worker.
    void RestoreContext();
    static void FreeSavedContext(CSavedJobContext* context);
    // The timed wait of state 6; the instruction ends when it is over.
    int StepTimedWait(float& remaining);

    // Walks to the side ("INPOS" input, "OUTPOS" output) of the device, at the point named by dot
    // part 1 of "Device"; "Reverse" = "REVERSE" swaps the sides; any other side starts no walk.
    void GoToDevicePosition(CMessage* instruction, CGLElement* device, const CString& side);
    void GoToDevicePositionByName(CMessage* instruction, CGLElement* device, const CString& side,
                                  const CString& point);
    // A location of 0-0-0 at a stock: the stock's rack search, then its second search; other
    // targets and given locations are left as they are.
    void ChooseStockLocation(CGLElement* target, int& bank, int& bay, int& level);
    // The location goes to the element (when given), to the instruction's "Bank", "Bay" and
    // "Level" and to the worker's stock location.
    void RecordStockLocation(CGLElement* element, int bank, int bay, int level, CMessage* instruction);
    // The group text of the element's parent rack; "" without a parent.
    static CString GetParentGroupName(CGLElement* element);
    // The put stand, take stand and place points of the temporary-placement area for the current
    // instruction; a point no query writes keeps the caller's value.
    void ComputeKariokiPlacePoint(CGLKarioki* karioki, float& putX, float& putY, float& putZ, float& takeX,
                                  float& takeY, float& takeZ, float& placeX, float& placeY, float& placeZ);

private:
    // The wait arithmetic shared by the timed waits; true when the wait is over.
    bool SpendWaitTime(float& remaining);
    // The line as an element event at the time reached in the sub-step; the line is emptied.
    void WriteWaitLogLine(CString& line, float remaining);
    // The fork lift (up and down) and the turret's side reach toward the target at the
    // pallet-transfer speed; 1 when there.
    int MoveForkLift(float target, float& remaining);
    int MoveTurretReach(float target, float& remaining);
    // One row of a turret sequence: the turret turned toward the limit (when it turns), the reach
    // moved; the next step taken when the reach arrives (1).
    int RunTurretRow(float turnLimit, int turns, float reach, int next, float& remaining);
    // The moves of the two motions by form; 1 when the motion is over.
    int RunFirstMotionStep(float& remaining);
    int RunSecondMotionStep(float& remaining);

public:
    // ---- Walks into a stock through its entrance ---------------------------------------------------
    // The move context saved for the walk that follows a stock move: target, mode and pattern.
    struct StockApproach {
        CGLElement* target = nullptr;           // not owned
        int mode = 0;
        CPickingPatternInfo* pattern = nullptr;  // not owned
    };
    // Walks to the entrance point (x, z) of the next stock: the keyword shows
    // "GO_TO_ENTRANCE_OF_STOCK" until the walk ends, the next stock becomes the current stock.
    void GoToStockEntrance(const CString& entranceName, const CString& nextStock, float x, float z);
    // Walks again to the entrance of the stock of the worker's stock-location element; 1.
    int RetryStockEntranceWalk();
    // Walks to the point from which this worker approaches the movable stock named by
    // m_strMovableStockName and keeps the move context; the name is emptied.
    void StartMovableStockWalk(CGLElement* target, int mode, CPickingPatternInfo* pattern);
    CGLElement* m_pStockLocationElement = nullptr;  // the cell element of the stock walk; not owned
    int m_bFirstWalk = 0, m_bSecondWalk = 0;
    StockApproach m_stockApproach;
    CString m_strSavedKeyword;
    CString m_strCurrentStockName;
    CString m_strEntrancePointName;
    int m_nWalkPhase = 0;
    int m_nApproachSide = 0;

    // ---- Moves between stocks through their exit and entrance points ---------------------------
    // The walk to the stock cell that follows a move: the stock's name, the side of the work (1
    // where loads are taken out), the location and the arm motion.
    struct StockMoveWalk {
        CString stock;
        int side = 0;
        int bank = 0, bay = 0, level = 0;
        float angleA = 0.0f, angleB = 0.0f, speedA = 0.0f, speedB = 0.0f;
    };
    // Starts the first walk of a move out of the aisle group the worker is in (through one of its
    // exits) and into the target's group (through one of its entrances) when the worker has to
    // pass either; 1 when a walk was started, 0 when the cell is walked to directly. The move's
    // points are m_pStreetExitPoint and m_pStreetEntrancePoint.
    int StartStockTransfer(CGLElement* target, CMessage* instruction, float angleA, float angleB, float speedA,
                           float speedB, int exitSide);
    // Walks to the exit (x, z) of the group the worker is in: the keyword shows
    // "GO_TO_EXIT_OF_STOCK" until the walk ends.
    void GoToStockExit(const CString& exitGroup, float x, float z);
    // The walk to the exit is over: the exit is told of the pass, then on to the entrance or the
    // cell; 1.
    int OnStockExitReached();
    // The walk to the entrance is over: its log lines, then, once the entrance admits the worker,
    // on to the cell (1); 0 while the entrance holds the worker back.
    int OnStockEntranceReached(float remaining);
    // The walk to the cell of the move's target, planned with the route kind and names given.
    void StartStockCellWalk(int routeKind, const CString& names0, const CString& names1, const CString& names2,
                            const CString& names3);
    StockMoveWalk m_stockMoveWalk;
    CString m_strExitGroupName;
    // Written when the worker reaches an entrance, with the stock, the entrance and the route.
    CString m_strEntranceLog, m_strEntranceLog2;

    // ---- Insertion beside a straight conveyor, and the hand-over completions --------------------
    // A point of the floor plane (x, z).
    struct PlanePair {
        double x = 0.0, z = 0.0;
    };
    // The distance of the point to the segment a-b with its foot; -1 when the foot lies outside.
    static double DistanceToSegment(PlanePair p, PlanePair a, PlanePair b, PlanePair* foot);
    // 1, 0 or -1: the sign of the cross product of (b - a) and (p - a).
    static int SideOfLine(PlanePair p, PlanePair a, PlanePair b);
    static double PlaneDistance(PlanePair a, PlanePair b);
    // "DELIVER_INSERT", "UNLOAD_INSERT" (and their time-log forms): the target, the time log, the
    // walk to the point beside the target.
    int HandleInsertDelivery(CMessage* instruction, int* started);
    // The input named by dot part 1 of "Device" (none without a dot), then ComputeInsertStand.
    void StartInsertDelivery(CMessage* instruction, CGLElement* target);
    // The stand point beside the target nearest to the worker and the insertion position along the
    // target (m_dInsertPosition); the worker walks there, facing the target.
    void ComputeInsertStand(CGLElement* target, const CString& inputName);
    // The keywords of both halves registered by the insertion and hand-over families.
    void RegisterHandOverInstructions();
    void RegisterHandOverCompletions();
    void RegisterInsertCompletions();
    // "PICKUP_THE_PRODUCTS_FROM_PALLET": the target must be a pallet of loose goods; its arguments,
    // the time log and the walk to the pallet's output.
    int HandleProductsFromPallet(CMessage* instruction, int* started);
    double m_dInsertPosition = 0.0;
    // ProductsCode, NumberOfPicking and HomeNumber of "PICKUP_THE_PRODUCTS_FROM_PALLET".
    CString m_strProductsCode, m_strHomeNumber;
    int m_nNumberOfPicking = 0;

    // ---- The target read through the common table's device and location reader ------------------
    // As ResolveTargetDevice(instruction), with the reader's mode: 1 lets a stock-pallet manager
    // named as the device choose a stock with a free cell when the location gives none (unloading).
    // The location read (a manager's cell as "%02d-%02d-%02d"; "00-00-00" when none) is left in
    // m_strCommandArg4.
    CGLElement* ResolveTargetDevice(CMessage* instruction, int unloadMode);
};
