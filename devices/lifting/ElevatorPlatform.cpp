/*
 * Supplies the steps of a platform lift as free functions: the caller passes the elevator, its
 * section slots, its job list and its Travel, and nothing is kept here between calls. TakeJob sets
 * the target and direction that Move then follows one sub-step at a time. Draw shows the platform
 * at the level handed to it in the Frame. Empty slots are null and may lie between filled ones, so
 * the loops that use sections test for null first.
 */
#include "devices/lifting/ElevatorPlatform.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>

#include "core/ElementDrawHelpers.h"
#include "core/Message.h"
#include "core/doc/GeneralOperationRateCalc.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "text/LogText.h"

namespace elevator {

int SlotOf(const SectionSlots& slots, const CGLElement* element) {
    // Free slots hold null, so without this test a search for null would answer the first free
    // slot.
    if (!element) return -1;
    for (int i = 0; i < kSectionSlots; ++i)
        if (slots[size_t(i)] == element) return i;
    return -1;
}

CGLElement* FirstSection(const SectionSlots& slots) {
    for (CGLElement* section : slots)
        if (section) return section;
    return nullptr;
}

// The slot is only emptied: later sections keep their slots, and the next AttachSection fills the
// gap.
void ForgetElement(SectionSlots& slots, const CGLElement* element) {
    for (CGLElement*& section : slots)
        if (section == element) section = nullptr;
}

int AttachSection(CGLElement* elevator, CGLElement* section, SectionSlots& slots, float x) {
    // These refusals come before any change, so a section answered with 0 keeps its parent and
    // position.
    if (!section || section == elevator || SlotOf(slots, section) >= 0) return 0;
    int free = -1;
    for (int i = 0; i < kSectionSlots && free < 0; ++i)
        if (!slots[size_t(i)]) free = i;
    if (free < 0) return 0;
    section->SetParent(elevator);
    float y = 0.0f;
    if (CKorvexDoc* doc = elevator->GetDocument()) {
        const int count = doc->GetFloorCount();
        // With 3 floors, slot 1 stands at floor 1 and slot 5 at floor 2, the top one. With no
        // floors the result is -1 and y stays 0.
        const int floor = free < count ? free : count - 1;
        y = floor >= 0 ? float(doc->GetFloorElevation(floor)) : 0.0f;
    }
    section->MoveBy(x, y, 0.8f);
    section->RotateBy(0.0f, -90.0f, 0.0f);
    slots[size_t(free)] = section;
    return 1;
}

CGLElement* TakeJob(CGLElement* elevator, CObList& jobs, float platformHeight, Travel& travel) {
    // The list must not be empty, since the head is taken unchecked. The unique_ptr owns the
    // message from here and deletes it on return.
    std::unique_ptr<CMessage> job(static_cast<CMessage*>(jobs.RemoveHead()));
    travel.target = float(job->GetFloat("m_fYDestination"));
    const CString name = job->GetString("m_strDestinationElementName");
    elevator->SetDestination(name);
    CKorvexDoc* doc = elevator->GetDocument();
    CGLElement* named = doc ? doc->FindElementByName(name) : nullptr;
    // A destination of 3.0 and a platform 0.2 thick give 2.8, which brings the platform's top to
    // 3.0. The direction is compared after this: from level 2.9 the move goes down.
    travel.target -= platformHeight;
    travel.up = travel.target > travel.level;
    return named;
}

void DeleteJobs(CObList& jobs) {
    while (!jobs.IsEmpty()) delete static_cast<CMessage*>(jobs.RemoveHead());
}

bool Move(Travel& travel, float dt, float upSpeed, float downSpeed) {
    bool arrived = false;
    if (travel.up) {
        travel.level += dt * upSpeed;
        arrived = travel.level >= travel.target;
    } else {
        travel.level -= dt * downSpeed;
        arrived = travel.level <= travel.target;
    }
    // The last step usually overshoots: from 1.9 towards 2.0, dt 0.2 at speed 1 gives 2.1, which
    // is set back to 2.0. Speeds are magnitudes; at 0 a platform short of its target stays there.
    if (arrived) travel.level = travel.target;
    return arrived;
}

void TakeOnPlatform(CGLElement* elevator, CGLElement* load) {
    load->SetParent(elevator);
    // The position can be zero because Draw shifts the matrix onto the platform before it draws
    // the load.
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetStatusValue(0);
}

void LogEvent(CGLElement* elevator, int level, int kind, const CString& text) {
    if (CKorvexDoc* doc = elevator->GetDocument()) doc->LogElementEvent(level, kind, elevator, text);
}

void LogStart(CGLElement* elevator) { LogEvent(elevator, 3, kStartEvent, LogTextStart(kEventText)); }

void LogStop(CGLElement* elevator) { LogEvent(elevator, 3, kStopEvent, LogTextStop(kEventText)); }

void StepOperationRate(CGLElement* elevator, CGeneralOperationRateCalc& rate, int moving, float dt) {
    if (moving) rate.AddStateTime(dt, CString(kBusyState), 1);
    else rate.AddStateTime(dt, CString(), 0);
    // The time is added before this test, so the step that ends the interval still counts in its
    // report.
    if (!rate.IsIntervalElapsed()) return;
    int count = 0;
    if (rate.GetStateCount(kBusyState, count))
        LogEvent(elevator, 0, kOperationRateEvent, LogTextOperationRate(rate.GetRate(kBusyState), count));
    rate.Reset();
}

void ResetOperationRate(CGeneralOperationRateCalc& rate) {
    rate.Reset();
    rate.SetStateCount(kBusyState, 0);
}

void Draw(CGLElement* elevator, DrawingView* view, int showAll, int solid, const Frame& frame,
          std::initializer_list<SectionSlots*> sections, int& refresh) {
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(elevator, view, showAll, solid, &drawChildren);
    if (!drawBody && !drawChildren) {
        // Both ways out pop the matrix pushed by the prologue. Another early return must do so
        // too, or later elements are drawn displaced.
        glPopMatrix();
        return;
    }
    // This has to precede the drawing of the sections below. The caller's refresh flag is used up
    // here, while a selected elevator repeats the work at every draw.
    if (elevator->IsSelected() || refresh) {
        // The sections work out their world matrix again (the elevator moved or changed).
        refresh = 0;
        for (SectionSlots* slots : sections)
            for (CGLElement* section : *slots)
                if (section) section->InvalidateSavedMatrix();
    }
    if (drawChildren)
        for (SectionSlots* slots : sections)
            for (CGLElement* section : *slots)
                if (section) section->Draw(view, showAll, solid);
    // Set after the sections are drawn, so that a name loaded by one of them does not stand for
    // the columns and platform.
    glLoadName(GLuint(elevator->GetElementNumber()));
    // The sections are drawn before this shift because AttachSection has already moved them by the
    // same 0.8.
    glTranslatef(0.0f, 0.0f, 0.8f);
    if (drawBody) {
        elevator->SetGLColor(frame.color[0], frame.color[1], frame.color[2]);
        elevator->ApplySelectionColor();
        glPushMatrix();
        // Moves the origin to a corner so that the table can count from 0: length 2 and width 1
        // put the columns at x -1 and 1, z -0.5 and 0.5.
        glTranslatef(-frame.length / 2.0f, 0.0f, -frame.width / 2.0f);
        const float corners[4][2] = {{0.0f, 0.0f}, {frame.length, 0.0f}, {frame.length, frame.width}, {0.0f, frame.width}};
        for (const auto& c : corners) {
            glPushMatrix();
            glTranslatef(c[0], 0.0f, c[1]);
            elevator->DrawFloorBox(frame.columnDiameter, elevator->GetHeight(), frame.columnDiameter, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
    // Stays in force until the last pop, so the platform and both loads rise together while the
    // columns stand still.
    glTranslatef(0.0f, frame.level, 0.0f);
    if (drawBody) elevator->DrawFloorBox(frame.length, frame.height, frame.width, solid);
    if (drawChildren) {
        if (CGLElement* held = elevator->GetLoad()) {
            glPushMatrix();
            // For width 2 and load length 0.8, z is 1 - 0.8 - 0.1 = 0.1.
            glTranslatef(-held->GetWidth() / 2.0f, frame.height, frame.width / 2.0f - held->GetLength() - 0.1f);
            held->Draw(view, showAll, solid);
            glPopMatrix();
        }
        if (CGLElement* load = elevator->GetLoad2()) {
            glPushMatrix();
            if (elevator->GetTrackMember()) glTranslatef(-load->GetWidth() / 2.0f, frame.height, 0.1f - frame.width / 2.0f);
            else glTranslatef(0.0f, frame.height, 0.0f);
            load->Draw(view, showAll, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();
}

void SerializeReportRequests(CArchive& ar, CObList& list) {
    if (ar.IsStoring()) {
        ar << int32_t(list.GetCount());
        for (CObject* message : list) ar.WriteObject(message);
        return;
    }
    const int32_t n = ReadRecordInt(ar);
    // Checked before the cast below, which would turn -1 into 4294967295.
    if (n < 0) CArchive::Throw(CArchiveException::badCount, "negative message count");
    ar.CheckCount(uint32_t(n), 2);
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<CMessage> message;
        ReadMessagePointer(ar, message);
        // Null messages are skipped, so the list may grow by fewer than n. Until release the
        // unique_ptr frees the message if something throws.
        if (message) list.AddTail(message.release());
    }
}

BOOL HasReportRequest(CObList& list, const CString& name) {
    for (CObject* o : list)
        if (static_cast<CMessage*>(o)->GetReportEventName() == name) return 1;
    return 0;
}

}  // namespace elevator
