#pragma once
// CChainElevator: what the circulating vertical conveyors (CGLElevator3, CGLElevator4) share. Up to
// 100 platforms hang on a chain that runs at constant speed round a closed loop; the chain stops
// while a platform hands a load to a floor section (CGLIOSection) or takes one from it, and the
// sections see the stop flag and "NO CONDITION" as the carrier's destination. The elevator keeps no
// jobs: a section's transport job is read and dropped.
//
// States: 1 moving, 2 transferring (the chain stands). A platform's load is held by the elevator
// (its parent) and drawn on the platform.
//
// This class has no runtime class record of its own: each elevator's record names CGLElement as
// its base.
#include <array>
#include <memory>

#include "core/GLElement.h"

class CElementLoadTracker;
class CParameterSheetBuilder;

class CChainElevator : public CGLElement {
public:
    static constexpr int kMaxPlatforms = 100;
    enum State { kMoving = 1, kTransferring = 2 };
    static constexpr const char* kAnyDestination = "NO CONDITION";
    static constexpr int kPopup = 41;

    ~CChainElevator() override;
    CChainElevator(const CChainElevator&) = delete;
    CChainElevator& operator=(const CChainElevator&) = delete;

    // ---- Element operations both answer alike ----------------------------------------------------
    BOOL OpenView() override { return FALSE; }
    // Reads the job's section name and drops the job: nothing is kept.
    void AddJob(std::unique_ptr<CMessage> message) override;
    int OnStatusChanged(CGLElement* load, CGLElement* source) override { return AcceptLoad(load); }
    // The child lists, the held load, every platform load and every section, with what they hold.
    void SelectHeldObjects() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // The platform loads a damaged read deleted are forgotten.
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    // ---- Operations of the chain elevators ---------------------------------------------------------
    BOOL HasReportRequest(const CString& name);
    float GetPlatformLength() { return m_fPlatformLength; }
    void SetPlatformLength(float v) {
        m_fPlatformLength = v;
        m_fLength = 2.0f * v;
    }
    float GetPlatformWidth() { return m_fPlatformWidth; }
    void SetPlatformWidth(float v) {
        m_fPlatformWidth = v;
        m_fWidth = v - 0.1f;
    }
    float GetCraneHeight() { return m_fCraneHeight; }
    void SetCraneHeight(float v) {
        m_fCraneHeight = v;
        m_fHeight = v;
    }
    void SetChainPosition(float v) { m_fChainPosition = v; }
    float GetChainPosition() const { return m_fChainPosition; }
    float GetBaseLength() { return m_fBaseLength; }
    void SetBaseLength(float v) { m_fBaseLength = v; }
    float GetBaseHeight() { return m_fBaseHeight; }
    void SetBaseHeight(float v) { m_fBaseHeight = v; }
    float GetBaseWidth() { return m_fBaseWidth; }
    void SetBaseWidth(float v) { m_fBaseWidth = v; }
    float GetVerticalSpeed() { return m_fVerticalSpeed; }
    void SetVerticalSpeed(float v) {
        WakeUp();
        m_fVerticalSpeed = v;
    }
    float GetPlatformHeight() { return m_fPlatformHeight; }
    void SetPlatformHeight(float v) { m_fPlatformHeight = v; }
    float GetSupportThickness() { return m_fSupportThickness; }
    void SetSupportThickness(float v) { m_fSupportThickness = v; }
    float GetSupportSpace() { return m_fSupportSpace; }
    void SetSupportSpace(float v) { m_fSupportSpace = v; }
    float GetMarkHeight() { return m_fMarkHeight; }
    void SetMarkHeight(float v) { m_fMarkHeight = v; }
    int GetPlatformCount() { return m_nPlatformCount; }
    int IsPalletsVisible() { return m_bDisplayFlag2; }

    // ---- State, for the sheets, the tests and the records -----------------------------------------
    int GetTransportState() const { return m_nTransportState; }
    int GetCarriedLoadCount() const { return m_nLoadCount; }
    CGLElement* GetPlatformLoad(int k) const {
        return k >= 0 && k < kMaxPlatforms ? m_pPlatformLoads[size_t(k)] : nullptr;
    }
    // Loop coordinate of platform k: the chain position less k spacings, within [0, L].
    float PlatformCoordinate(int k, float loopLength, float spacing) const {
        float p = m_fChainPosition - float(k) * spacing;
        if (p < 0.0f) p += loopLength;
        // A chain shorter than its platforms' pitch: wrapped as often as it takes.
        while (p < 0.0f && loopLength > 0.0f) p += loopLength;
        return p;
    }

protected:
    CChainElevator() = default;

    // The members this class holds, at their defaults (the classes' common values), the element's
    // length 1.6 and width 1.0, the colours, stop flag and "NO CONDITION".
    void InitChain();
    // Puts the load on platform k (parent the elevator, at the origin, drawn by the elevator).
    void PutOnPlatform(int k, CGLElement* load);
    // The chain moved on by dt·v, kept within [0, L].
    void AdvanceChain(float dt, float loopLength);
    // The chain starts (or stays) moving: state moving, stop flag cleared.
    void StartMoving();
    // Empties the platform holding the element; true when one did.
    bool DropPlatformLoad(CGLElement* element);
    void SerializeReportRequests(CArchive& ar);
    void SerializeExtraObjects(CArchive& ar);
    // Platform loads read from a record (count of them; the rest cleared).
    void ReadPlatformLoads(CArchive& ar, int count);
    void WritePlatformLoads(CArchive& ar);
    // Removes from the document the child-list elements, the held loads, the platform loads and the
    // given sections, unless the document is closing (the destructors of both elevators).
    void RemoveHeldFromDocument(CGLElement* const* sections, int sectionCount, CGLElement* const* more = nullptr,
                                int moreCount = 0);
    // Selection of what the elevator holds, its sections given.
    void SelectHeld(CGLElement* const* sections, int count, CGLElement* const* more = nullptr, int moreCount = 0);
    // "Length", "Height", "Width" of the foot boxes, as lengths.
    void AddBaseBoxParameters(CPtrList* list);
    // "VerticalSpeed", the platform's sizes, "CraneHeight", "CraneColumnDiameter", "PalletsVisible".
    void AddChainParameters(CPtrList* list);
    // The platform count n as far as the loads allow: never below the highest loaded platform + 1
    // (logged when limited).
    int LimitPlatformCount(int n);
    // Opens the sheet ("Elevator parameters", its general page named typeText) with the rows both
    // show: the speed row, dimension rows 1 to 7 (foot box, crane height, platform sizes), the frame
    // and platform colours and the visible checks; the kind's own rows follow. Null when the sheet
    // is open already: it is brought forward.
    CParameterSheetBuilder* OpenChainSheet(const char* typeText);

    CObList m_lstExtraObjects{10};  // owned; nothing fills it, a record may
    int m_nTransportState = kTransferring;
    float m_fChainPosition = 0.0f;
    float m_fVerticalSpeed = 0.7f;
    float m_fCraneHeight = 4.5f;
    float m_fBaseHeight = 0.13f;
    float m_fBaseWidth = 0.2f;
    float m_fBaseLength = 1.7f;
    float m_fPlatformLength = 0.8f;
    float m_fPlatformHeight = 0.05f;
    float m_fPlatformWidth = 1.1f;
    float m_fSupportThickness = 0.15f;
    float m_fSupportSpace = 1.3f;
    float m_fMarkHeight = 0.1f;
    int m_nPlatformCount = 4;
    int m_nLoadCount = 0;
    std::array<CGLElement*, kMaxPlatforms> m_pPlatformLoads{};
};
