#pragma once
// CGLGroup: binds placed elements into one unit. Members keep their own classes and parameters
// but are placed relative to the group; the group draws them inside its own transform, is
// selected, moved, hidden, layered and made translucent as one, and gives every member its world
// placement back when it is dissolved. Groups nest. One member that is a worker may be the
// group's moving device, whose placement the group then follows.
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"

class CGLGroup : public CGLElement {
    KX_DECLARE_SERIAL(CGLGroup)
public:
    // Record version written by Serialize.
    enum { kRecordVersion = 6 };

    CGLGroup();
    // A group made by the grouping command: at a position, named, in a document, 0.2 m each way.
    CGLGroup(float x, float y, float z, const CString& name, CKorvexDoc* document);
    ~CGLGroup() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void OnModelLoaded() override;
    void ProjectToScreen(const double* cameraMatrix, const double* cameraInverseRotation, float x, float y, float z, float* sx, float* sy, float* sz) override;
    int OnGroupEvent(int event, CGLElement* member) override;
    int SetSelected(int state) override;
    int Init() override;
    BOOL AcceptLoad(CGLElement* element) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int MoveBy(float dx, float dy, float dz) override;
    // The sheet "Group Parameters" (defined with the property sheets): scale, scale centre, the
    // visible and axis checks and, when a member is a worker, the moving device. Applying refuses
    // (and keeps the sheet open) when the entered moving device is no worker or no member.
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void SetTransparency(BOOL on, float alpha) override;
    BOOL IsGroup() override { return 1; }

    // ---- Operations of the group, in slot order ------------------------------------------------
    // Layer mask = OR of the members' masks (inner groups first); mixed layers = bits set in some
    // but not all members. Answers the mixed layers.
    virtual int UpdateLayerMask();
    // Links every member (held with its world position) to this group, relative to it.
    virtual void AttachMembers();
    // Gives every member its world placement back and unlinks it.
    virtual void ReleaseMembers();
    virtual CGLGroup* GetTopGroup();
    virtual void SetActiveMemberUp(CGLElement* member);
    virtual CGLElement* GetActiveMember() { return m_pActiveMember; }
    virtual BOOL HasLockedMember();
    virtual void SetCarrierIndex(int index) { m_nCarrierIndex = index; }
    virtual int GetCarrierIndex() { return m_nCarrierIndex; }
    virtual BOOL IsMovingDevice(CGLElement* element);
    virtual int GetMixedLayers() { return m_nMixedLayers; }
    virtual void SetMixedLayers(int layers) { m_nMixedLayers = layers; }
    virtual void SetActiveMember(CGLElement* member);

    // ---- Further operations --------------------------------------------------------------------
    // Per member (inner groups recursively): mask = (bits AND NOT mask) OR (mask AND member mask).
    void ApplyLayerBits(int bits, int mask);
    // Members adopted after a whole model is read (records of version 3); a group left without
    // members is removed from its document.
    void AdoptMembers();
    // The first member that is a worker names the moving device (1); else the name is emptied (0).
    int FindMovingDeviceCandidate();
    // The property check of the moving device: 0 accepted, else the message to show (12163 the
    // named member is no worker, 12164 no member has that name).
    int CheckMovingDeviceEntry();
    void SetMovingDevice(CGLElement* member);
    void ReattachMembers();
    void AttachOnCarrier(int carrierIndex, CObList* first, CObList* second);
    void ClearMovingDevice();

    CObList& GetMembers() { return m_lstChildren; }
    CString GetMovingDeviceName() const { return m_strMovingDevice; }
    void SetMovingDeviceName(const CString& name) { m_strMovingDevice = name; }
    int IsUsingMovingDevice() const { return m_bUseMovingDevice; }
    void SetUseMovingDevice(int on) { m_bUseMovingDevice = on; }
    int IsReleased() const { return m_bReleased; }
    void SetReleased(int released) { m_bReleased = released; }
    int GetShowAxes() const { return m_bShowAxes; }
    void SetShowAxes(int on) { m_bShowAxes = on; }
    void SetScaleCenter(float x, float y, float z) { m_fScaleCenterX = x; m_fScaleCenterY = y; m_fScaleCenterZ = z; }
    float GetScaleCenterX() const { return m_fScaleCenterX; }
    float GetScaleCenterY() const { return m_fScaleCenterY; }
    float GetScaleCenterZ() const { return m_fScaleCenterZ; }
    const CLocalMatrixCalculator& GetLocalMatrix() const { return m_localMatrix; }

protected:
    CGLElement* m_pActiveMember = nullptr;
    int m_nGroupVersion = kRecordVersion;
    float m_fScaleCenterX = 0, m_fScaleCenterY = 0, m_fScaleCenterZ = 0;
    int m_bShowAxes = 0;
    int m_bReleased = 0;
    CLocalMatrixCalculator m_localMatrix;
    int m_nCarrierIndex = -1;
    CString m_strMovingDevice;
    int m_bUseMovingDevice = 0;
    int m_bUseMovingDeviceBefore = 0;
    int m_nMixedLayers = 0;

private:
    // Turns the member's rotation, given relative to its holder frame, into this group's terms.
    void SetRotationRelativeToGroup(CGLElement* member, double ax, double ay, double az);
};
