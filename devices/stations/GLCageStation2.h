#pragma once
// CGLCageStation2: the cage at the end of a compact sorter output. From its creation it holds a
// customer pallet as its cage; loads pushed off the sorter arrive through its input part and are
// added to the cage up to its capacity, and the station empties the cage one load at a time into
// its next device (chute mode), or through its output part while the whole cage may leave to the
// next device (box mode). Its colour shows the fill level.
#include <memory>

#include "core/GLElement.h"

class CGLCageInput;
class CGLCageOutput;
class CElementLoadTracker;
class CMessage;

class CGLCageStation2 : public CGLElement {
    KX_DECLARE_SERIAL(CGLCageStation2)
public:
    static constexpr int kDataVersion = 3;
    enum Mode { kChute = 0, kBoxes = 1 };

    CGLCageStation2();
    // Placed, named and numbered; runs its creation hook.
    CGLCageStation2(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLCageStation2() override;

    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void SelectHeldObjects() override;
    int Init() override;
    // Messages are only queued (and dropped on reset).
    void AddJob(std::unique_ptr<CMessage> message) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // The input part delivers a load: onto the cage as a product record.
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* cage) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    // Placed by the document: makes the parts and the cage.
    void AfterCreate() override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;

    // ---- The station's own operations ---------------------------------------------------------
    // Stored only when n > 1.
    virtual void SetDePalletCount(int n);
    virtual int GetPalletForm() { return m_nPalletForm; }
    virtual void SetPalletForm(int form) { WakeUp(); m_nPalletForm = form; }
    virtual float GetPalletRed() { return m_fPalletRed; }
    virtual void SetPalletRed(float v) { m_fPalletRed = v; }
    virtual float GetPalletGreen() { return m_fPalletGreen; }
    virtual void SetPalletGreen(float v) { m_fPalletGreen = v; }
    virtual float GetPalletBlue() { return m_fPalletBlue; }
    virtual void SetPalletBlue(float v) { m_fPalletBlue = v; }
    void SetNyukoFunction(int mode) { WakeUp(); m_nNyukoFunction = mode; }

    int GetDePalletCount() { return m_nTargetCount; }
    int GetNyukoFunction() { return m_nNyukoFunction; }
    int GetCount() const { return m_nCount; }
    int IsFull() const { return m_bFull; }
    CGLElement* FindHeldElementByName(const CString& name);
    CGLCageInput* GetInputPart() const { return m_pInputPart; }
    CGLCageOutput* GetOutputPart() const { return m_pOutputPart; }
    int GetQueuedMessageCount() const { return m_MessageQueue.GetCount(); }

protected:
    void TakeArrivingCage(CGLElement* cage);
    void ShowFillLevel();
    // Offers the cage's last load to the receiver; the count goes down when it took it, and a
    // refused load goes back onto the cage.
    void OfferLastLoad(CGLElement* receiver);

    int m_nCount = 0;
    int m_nTargetCount = 5;
    CGLCageOutput* m_pOutputPart = nullptr;
    CGLCageInput* m_pInputPart = nullptr;
    int m_nDataVersion = kDataVersion;
    int m_nReservedFlag = 1;
    int m_nPalletForm = 0;
    int m_nNyukoFunction = kChute;
    int m_bPradolPallet = 0;
    float m_fPalletRed = 0.1f, m_fPalletGreen = 0.6f, m_fPalletBlue = 0.1f;
    CObList m_MessageQueue;
    int m_bFull = 0;
};
