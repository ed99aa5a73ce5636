#pragma once
// CStationConveyor: the short conveyor body the palletizing and depalletizing stations share. It
// keeps each carried load's stop position, moves the loads of the station's child list (front
// first) toward their stop positions and the station's end, hands the front load to the next
// device, answers the room at the entry, draws the belt, rollers, arrow and frame, records the
// station's three reference points and lists the settings-file keys of the body.
//
// A load's x is the position of its centre measured from the station's entry; the station's own
// origin is its entry end.
#include <functional>
#include <utility>
#include <unordered_map>

#include "core/LocalMatrixCalculator.h"
#include "fw/String.h"

class CElementLoadTracker;
class CGLElement;
class CGLInputSection;
class CGLOutputSection;
class DrawingView;
class CParameterSheetBuilder;
struct ProfileTarget;

class CStationConveyor {
public:
    // Stop position of a load whose station keeps it running to the end.
    static constexpr float kRunThrough = 1000.0f;
    // Drawing constants: the surface thickness and the loads' raise above it.
    static constexpr float kSurface = 0.026666667f;
    static constexpr float kLoadRaise = 0.013333334f;

    explicit CStationConveyor(CGLElement* station) : m_pStation(station) {}

    float GetStopPosition(CGLElement* load) const;
    void SetStopPosition(CGLElement* load, float position) { m_stops[load] = position; }
    void Forget(CGLElement* load) { m_stops.erase(load); }
    void ForgetAll() { m_stops.clear(); }

    // The front load (nearest the exit), or null.
    CGLElement* Front() const;
    // Room for the load at the entry: on an empty station half its length below the station
    // length, else half its length below the rear end of the last load.
    bool HasRoomFor(CGLElement* load) const;
    // The free length at the entry: the whole length when empty, else the rear end of the last load.
    float FreeEntryLength() const;

    // One step of the loads. processFront runs for the front load whenever it may move in this
    // step; answers whether the front load left for the next device.
    bool Step(float dt, const std::function<void(CGLElement* front)>& processFront);

    // The body: surface (0 belt, 1 none, 2 rollers) in colour 2 with the arrow, frame in colour 1
    // (form 0 full, 1 simple, 2 none). The caller has placed the station's frame and centred it.
    void DrawBody(int form, int beltKind, int arrow, int solid);

    // The entry end at the station height, the far end at the station height and the origin, in
    // world terms under the view's camera (under an identity camera without a view).
    void RecordScreenPoints(DrawingView* view);
    const float* GetPoint(int i) const { return m_points[i]; }

    // "Length", "Height", "Width", colours 1 and 2, "Form_1", "Form_2" (the belt kind), "Arrow".
    void SyncBodyKeys(const ProfileTarget& t, int* beltKind);

private:
    float LoadSpeed(CGLElement* load) const;

    CGLElement* m_pStation;
    std::unordered_map<CGLElement*, float> m_stops;
    CLocalMatrixCalculator m_frame;
    float m_points[3][3] = {};

    // ---- The palletizing station: a last touch to the front load before the next device is
    // offered it (the station gives a pallet back the destination it came with).
public:
    void SetBeforeHandOver(std::function<void(CGLElement* front)> hook) { m_beforeHandOver = std::move(hook); }
    // The sheet's two form lists of a station body: the drawing detail and the surface kind.
    static void AddFormLists(CParameterSheetBuilder& b, int* form, int* beltKind);
    // The station's own fields the sheet's body rows edit.
    struct BodyFields {
        float* length;
        float* height;
        float* width;
        int* visible;
        int* arrow;
    };
    // The sheet's rows of a station body: length, height, width, colours 1 and 2, visible, arrow,
    // the station's count (under its label) and the turn at the input.
    // A count label without an id is a key whose text the table has.
    static void AddBodyRows(CParameterSheetBuilder& b, const BodyFields& body, UINT countId, const char* countLabel,
                            int* count, int* rotation);

private:
    std::function<void(CGLElement* front)> m_beforeHandOver;

    // ---- Answers the palletizing and depalletizing stations give alike over their input and
    // output sections.
public:
    // The input section when there is one (by name or nothing), else the output section by name.
    CGLElement* FindSection(const CString& name, CGLElement* input, CGLElement* output) const;
    // A deleted element leaves the child list and the stop positions.
    void DropLoad(CGLElement* element);
    void SelectSections(CGLElement* input, CGLElement* output) const;
    // The destination and the stop flag of the station's load while it carries exactly one.
    CString SingleLoadDestination() const;
    int SingleLoadStopped() const;
    // The whole length when empty; 0 with a section attached; else the free entry length.
    float EntrySpace(bool hasSection) const;
    // Resizing limits of the length, height and width (kinds 1 to 3): false for other kinds.
    static bool DimensionLimit(int kind, int which, float* limit);
    // Placement from a connection: the exit point for the heading (flag set) or the start point,
    // and the station moved to the start and turned unless its group is locked.
    int PlaceFrom(int flag, float angle, float* outX, float* outZ, float inX, float inZ);

    // ---- The loads and the section slots the two stations keep alike, and their drawing.
public:
    // The section becomes the station's input (output) section when it is one and the slot is free.
    int AttachInput(CGLInputSection*& slot, CGLElement* section);
    int AttachOutput(CGLOutputSection*& slot, CGLElement* section);
    // An element going away leaves the loads and the section slots.
    void DropReference(CGLElement* element, CGLInputSection*& input, CGLOutputSection*& output);
    static void DropDestroyed(const CElementLoadTracker& tracker, CGLInputSection*& input, CGLOutputSection*& output);
    // The loads and the sections (unlocked first) leave the model; the slots are emptied.
    void RemoveLoadsAndSections(CGLInputSection*& input, CGLOutputSection*& output);
    // Reference point i, recorded afresh without a view.
    void GetRecordedPoint(int i, float* x, float* y, float* z);
    // The first part of taking a load on: false without room; else the station wakes, logs the
    // arrival, carries the load at its entry (placed, hidden, purpose 0, turned by angle when
    // rotation is set) at the tail of its child list. wasEmpty: it carried nothing before.
    bool TakeOn(CGLElement* load, int rotation, float angle, bool* wasEmpty);
    // The placed station with its prologue: record(view) when selected or modified; from form 4
    // nothing more, from form 3 the loads only, else the loads, the body and the sections.
    void DrawStation(DrawingView* view, int drawFlag, int solid, int form, int beltKind, CGLElement* input,
                     CGLElement* output, const std::function<void(DrawingView*)>& record);

    // ---- A station that lacks the section its work needs passes its loads on untouched; it says
    // so once a run in an error line of the event log.
public:
    // The text as an error line with the station as its source, the first time after a reset.
    void TellOnce(const char* text);
    void ForgetTold() { m_bTold = false; }

private:
    bool m_bTold = false;
};
