/*
 * Does the common work of stations that hold one cage between an input part and an output part.
 * MakeCageParts creates both parts and enters them in the document, and ApplyCagePartsSheet later
 * brings them back in line with the station's name, size and colours. An arriving cage becomes the
 * station's load and its child, and is drawn in the station's frame. The part pointers, the count
 * and the message queue belong to the caller and come in by reference, so that they can be cleared
 * here when an element goes. The last functions serve the parts themselves.
 */
#include "devices/stations/CageStationParts.h"

#include <GL/gl.h>

#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "core/CommonParameters.h"
#include "core/ElementLoadTracker.h"
#include "core/Message.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/GLCageInput.h"
#include "devices/stations/GLCageOutput.h"
#include "fw/ui/UiHost.h"

namespace {

void SizePart(CGLElement* station, CGLElement* part, float red, float green, float blue) {
    part->SetLength(0.2f * station->GetLength());
    part->SetWidth(station->GetWidth());
    part->SetHeight(station->GetHeight());
    part->SetColor1(red, green, blue);
    // The station draws its parts in its own frame, not the view's pass.
    part->SetStatusValue(0);
}

// An unchanged name returns early, so a part's own name is not tried against the names in use. A
// refused name is not an error for the caller: the part keeps the old one and the log says so.
void RenamePart(CGLElement* station, CGLElement* part, const CString& name) {
    if (part->GetName() == name) return;
    if (!part->SetDeviceNameEx(name, TRUE) && station->GetDocument())
        station->GetDocument()->LogElementEvent(0, 1, station,
                                                "The name " + name + " is already in use; " + part->GetName() +
                                                    " keeps its name.");
}

} // namespace

void InitCageStationSize(CGLElement* station) {
    station->WakeUp();
    // The qualified call runs the base version and not the station's override; the sizes follow it
    // so that they stand over the base's defaults.
    station->CGLElement::Init();
    station->SetDimensions(1.2f, 1.2f, 0.05f);
    station->SetEntrySpace(1.2f);
}

// The order is element part, version, input, output, target count, count, and reading must follow
// writing exactly. The version is handed back in both directions, so the caller can go on with the
// station's own fields after this head.
void SerializeCageStationHead(CArchive& ar, CGLElement* station, int currentVersion, int& version,
                              CGLCageInput*& input, CGLCageOutput*& output, int& targetCount, int& count) {
    station->WakeUp();
    station->CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        version = currentVersion;
        ar << int32_t(version);
        ar.WriteObject(input);
        ar.WriteObject(output);
        ar << int32_t(targetCount) << int32_t(count);
        return;
    }
    if (auto* document = RecordDocument(ar)) station->SetDocument(document);
    RecordInt(ar, version);
    input = ar.ReadObjectOf<CGLCageInput>();
    output = ar.ReadObjectOf<CGLCageOutput>();
    RecordInt(ar, targetCount);
    RecordInt(ar, count);
}

void TakeCageOnStation(CGLElement* station, CGLElement* cage) {
    if (CKorvexDoc* doc = station->GetDocument())
        doc->LogElementEvent(0, 1, station, cage->GetName() + " arrived at here.");
    // The cage's x and z are 0 because they now count from the station; DrawCageOnStation adds the
    // height.
    cage->SetXZ(0.0f, 0.0f);
    cage->SetParent(station);
    cage->SetStatusValue(0);
    station->SetLoad(cage);
}

void DropCageStationReference(CGLElement* station, CGLElement* element, int& count, CGLCageInput*& input,
                              CGLCageOutput*& output) {
    station->CGLElement::RemoveReference(element);
    // The count belongs to the cage on the station, so it goes back to 0 only when that cage
    // leaves, not when a part does.
    if (element == station->GetLoad()) {
        station->SetLoad(nullptr);
        count = 0;
    }
    ForgetCagePart(element, input, output);
}

void CageStationPoint(CGLElement* station, float x, float y, float z, float* ox, float* oy, float* oz) {
    CVect3f p(x, y, z);
    station->PointToWorld(p);
    *ox = float(p.x), *oy = float(p.y), *oz = float(p.z);
}

void DrawCageOnStation(CGLElement* station, DrawingView* view, int showAll, int solid) {
    CGLElement* cage = station->GetLoad();
    if (!cage) return;
    // Expects the station's matrix to be current: the cage is set on top of the plate and turned a
    // quarter about y relative to the station.
    glPushMatrix();
    glTranslatef(0.0f, station->GetHeight(), 0.0f);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    cage->Draw(view, showAll, solid);
    glPopMatrix();
}

void DrawCageStationPlate(CGLElement* station, int solid) {
    // The pick name is loaded again here because drawing a part replaces it with the part's
    // number; without this a click on the plate could select a part.
    glLoadName(GLuint(station->GetElementNumber()));
    station->SetGLColor(station->GetColor1Red(), station->GetColor1Green(), station->GetColor1Blue());
    station->ApplySelectionColor();
    station->DrawFloorBox(0.6f * station->GetLength(), station->GetHeight(), station->GetWidth(), solid);
}

// Each part is sized before it is entered in the document. Without a document the parts are still
// made, with an empty name and number 0.
void MakeCageParts(CGLElement* station, const char* inPrefix, const char* outPrefix, CGLCageInput** input,
                   CGLCageOutput** output) {
    CKorvexDoc* doc = station->GetDocument();
    const float L = station->GetLength();
    CString name;
    int number = doc ? doc->MakeUniqueName(inPrefix, name) : 0;
    auto* in = new CGLCageInput(-0.4f * L, 0.0f, 0.0f, name, number, doc, station);
    SizePart(station, in, station->GetColor2Red(), station->GetColor2Green(), station->GetColor2Blue());
    if (doc) doc->AddNewElement(in);
    number = doc ? doc->MakeUniqueName(outPrefix, name) : 0;
    auto* out = new CGLCageOutput(0.4f * L, 0.0f, 0.0f, name, number, doc, station);
    SizePart(station, out, station->GetColor3Red(), station->GetColor3Green(), station->GetColor3Blue());
    if (doc) doc->AddNewElement(out);
    *input = in;
    *output = out;
}

void ApplyCagePartsSheet(CGLElement* station, CGLCageInput* input, CGLCageOutput* output) {
    const float L = station->GetLength();
    if (input) {
        // The names follow the station's: a station named "Cage1" gets "Cage1In" and "Cage1Out".
        RenamePart(station, input, station->GetName() + "In");
        SizePart(station, input, station->GetColor2Red(), station->GetColor2Green(), station->GetColor2Blue());
        input->SetOffsetX(-0.4f * L);
        input->SetOffsetY(0.0f);
        input->SetOffsetZ(0.0f);
    }
    if (output) {
        RenamePart(station, output, station->GetName() + "Out");
        SizePart(station, output, station->GetColor3Red(), station->GetColor3Green(), station->GetColor3Blue());
    }
}

void SelectCageStationHeld(CGLElement* station, CGLElement* input, CGLElement* output) {
    for (CGLElement* held : {station->GetLoad(), input, output}) {
        if (!held) continue;
        held->SetSelected(1);
        held->SelectHeldObjects();
        if (station->GetDocument()) station->GetDocument()->SelectElement(held);
    }
}

void RemoveCageStationHeld(CGLElement* station, CGLElement* input, CGLElement* output) {
    CKorvexDoc* doc = station->GetDocument();
    if (!doc || doc->IsClosing()) return;
    // The list copies the three pointers before the loop starts, so a removal that clears the
    // station's load does not disturb the walk. Each element loses its parent first and no longer
    // refers to the station when it is removed.
    for (CGLElement* held : {station->GetLoad(), input, output}) {
        if (!held) continue;
        held->SetParent(nullptr);
        doc->RemoveElement(held, TRUE);
    }
}

// The input is asked first and wins if both parts bear the name.
CGLElement* FindCagePartByName(const CString& name, CGLElement* input, CGLElement* output) {
    if (input && input->GetName() == name) return input;
    if (output && output->GetName() == name) return output;
    return nullptr;
}

// Only addresses are compared, so the element itself is not touched.
void ForgetCagePart(CGLElement* element, CGLCageInput*& input, CGLCageOutput*& output) {
    if (element == input) input = nullptr;
    if (element == output) output = nullptr;
}

// The tracker is asked before either pointer is used again, because a part may have been deleted
// while the tracker was watching.
void DropDeletedCageParts(const CElementLoadTracker& tracker, CGLCageInput*& input, CGLCageOutput*& output) {
    if (tracker.WasDestroyed(input)) input = nullptr;
    if (tracker.WasDestroyed(output)) output = nullptr;
}

// The queue must own its messages and hold nothing but CMessage objects, since the cast is
// unchecked.
void DeleteQueuedMessages(CObList& queue) {
    while (!queue.IsEmpty()) delete static_cast<CMessage*>(queue.RemoveHead());
}

BOOL ResetCageStation(CGLElement* cage, int& count, CObList& queue) {
    count = 0;
    if (cage) return cage->Reset();
    DeleteQueuedMessages(queue);
    return 1;
}

CGLElement* RefuseCageStationInstance() {
    UiMessageBox("Create() not implemented!");
    return nullptr;
}

void SerializeCagePart(CGLElement* part, CArchive& ar) {
    part->CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(1);
        return;
    }
    if (auto* document = RecordDocument(ar)) part->SetDocument(document);
    int32_t version = 0;
    // The version is read only to move the archive past it; without this the next record would
    // start four bytes too early.
    ar >> version;
}

void PlaceCagePart(CGLElement* part, float x, float y, float z, const CString& name, int number,
                   CKorvexDoc* document, CGLElement* station) {
    part->SetPosition(x, y, z);
    part->SetEntrySpace(part->GetWidth());
    part->SetElementNumberOnly(number);
    part->SetDeviceNameEx(name, FALSE);
    part->SetDocument(document);
    part->SetParent(station);
}

// The rows are removed after the base has added them. Size belongs to the station, which sets it
// anew in SizePart, and DrawCagePart uses colour 1 alone.
void BuildCagePartParameters(CGLElement* part, CPtrList* list) {
    part->CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
    RemoveSizeParameters(list);
}

int MoveCagePart(CGLElement* part, float dx, float dy, float dz) {
    CGLElement* station = part->GetParent();
    if (part->IsDrawable() || !station) return part->CGLElement::MoveBy(dx, dy, dz);
    // The move is given in outer axes but the part's position counts from the station, so it is
    // turned back by the station's y rotation. At 90 degrees a move of dx = 1 becomes x = 0, z = 1
    // in the station's frame. Rotations about x and z are not considered.
    const double a = double(station->GetYRotation()) * 3.14159265358979 / 180.0;
    const float x = float(std::cos(a) * dx - std::sin(a) * dz);
    const float z = float(std::cos(a) * dz + std::sin(a) * dx);
    return part->CGLElement::MoveBy(x, dy, z);
}

void DrawCagePart(CGLElement* part, DrawingView* view, int showAll, int solid) {
    if (!part->IsVisible() && !showAll) return;
    const int drawBody = PushPlacementAndDrawPrologue(part, view, showAll, solid);
    if (drawBody) {
        glLoadName(GLuint(part->GetElementNumber()));
        part->SetGLColor(part->GetColor1Red(), part->GetColor1Green(), part->GetColor1Blue());
        part->ApplySelectionColor();
        part->DrawFloorBox(part->GetLength(), part->GetHeight(), part->GetWidth(), solid);
    }
    // The prologue has pushed the matrix even when the body is not drawn, so the pop stands
    // outside the condition; the early return above comes before the push.
    glPopMatrix();
}
