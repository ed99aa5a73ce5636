#pragma once
// Declarations the conveyor classes (and the cranes, for their colours) spell out alike: the virtual
// accessors of their members and the groups of element overrides that serve one purpose. Each class
// keeps its own members and definitions; a macro only writes the declarations once.

// The virtual pair GetName / SetName of a member.
#define KX_VIRTUAL_PROPERTY(Type, Name, member) \
    virtual Type Get##Name() { return member; } \
    virtual void Set##Name(Type v) { member = v; }

// The virtual accessors NameRed, NameGreen and NameBlue of a three-float colour member.
#define KX_VIRTUAL_COLOR(Name, member)                 \
    KX_VIRTUAL_PROPERTY(float, Name##Red, member[0])   \
    KX_VIRTUAL_PROPERTY(float, Name##Green, member[1]) \
    KX_VIRTUAL_PROPERTY(float, Name##Blue, member[2])

// The undo snapshot that carries the device's feeder lists besides the element's links.
#define KX_FEEDER_SNAPSHOT_OVERRIDES                        \
    CElementSnapshot* CreateSnapshot() override;            \
    void FillSnapshot(CElementSnapshot* snapshot) override; \
    void RestoreSnapshot(CElementSnapshot* snapshot) override;

// Where a carried load sits, for undo, and putting it back there.
#define KX_LOAD_PLACE_OVERRIDES                                                                                \
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,       \
                          CElementSnapshot* snapshot) override;                                                \
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value, \
                           CElementSnapshot* snapshot) override;

// The copy record of the feeders inside a copied set.
#define KX_COPY_RECORD_OVERRIDES                   \
    CConnectionInfo* GetConnectionInfo() override; \
    void MaskExternalConnections(CObList* subset) override;

// The exit, centre and kind positions the editor and the next devices ask for.
#define KX_PLACE_OVERRIDES                                         \
    void GetExitPosition(float* x, float* y, float* z) override;   \
    void GetCenterPosition(float* x, float* y, float* z) override; \
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;

// The device's position in the world.
#define KX_WORLD_POSITION_OVERRIDES \
    float GetWorldX() override;     \
    float GetWorldY() override;     \
    float GetWorldZ() override;

// The names and values the value messages read and write.
#define KX_VALUE_OVERRIDES                                           \
    CString GetReadValueSchema(int* count) override;                 \
    CString GetWriteValueSchema(int* count) override;                \
    int GetValueByName(CString name, CMessageValue& value) override; \
    int SetValueByName(CString name, CMessageValue& value) override;

// The property sheet and what confirming it does.
#define KX_SHEET_OVERRIDES         \
    int EditProperties() override; \
    int ApplyProperties() override;

// The section mode (one load or a capacity of loads at a time), the delay switch and the gap of the
// merge and branch conveyors.
#define KX_SECTION_MODE_ACCESSORS                                 \
    int GetDelay() const { return m_bDelay; }                     \
    void SetDelay(int on) { m_bDelay = on; }                      \
    int GetSectionMode() const { return m_bSectionMode; }         \
    void SetSectionMode(int on) { m_bSectionMode = on; }          \
    int GetSectionCapacity() const { return m_nSectionCapacity; } \
    void SetSectionCapacity(int n) { m_nSectionCapacity = n; }    \
    float GetGap() const { return m_fGap; }
