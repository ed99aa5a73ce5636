#pragma once
// CProductMaster: one product of the product master: per pack unit (0 bara, 1 inner, 2 outer) its
// size, volume, pieces, working times, colour and form, and the product's category.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CProductMaster : public CObject {
    KX_DECLARE_SERIAL(CProductMaster)
public:
    CProductMaster() { Init(); }
    // Sizes, volumes and times 0, one piece per unit, white, form 0, no unit flags, empty category.
    void Init();

    virtual CString GetCategory() const { return m_strCategory; }
    virtual void SetCategory(const CString& category) { m_strCategory = category; }

    // Version, then per unit its length, width, height, volume, pick, assort, penalty and check
    // times, piece count, red, green, blue, form and the category (written after every unit).
    void Serialize(CArchive& ar) override;

    // The unit argument is 0, 1 or 2 and is not tested.
    void SetUnitDimensions(int unit, float length, float width, float height);
    // The unit's dimensions, then its volume.
    void SetUnitSize(int unit, float length, float width, float height, float volume) {
        SetUnitDimensions(unit, length, width, height);
        SetUnitVolume(unit, volume);
    }
    void GetUnitSize(int unit, float& length, float& width, float& height) const;
    void SetUnitVolume(int unit, float volume) { m_fVolume[unit] = volume; }
    float GetUnitVolume(int unit) const { return m_fVolume[unit]; }
    void SetUnitCount(int unit, int count) { m_nCount[unit] = count; }
    int GetUnitCount(int unit) const { return m_nCount[unit]; }
    void SetUnitColor(int unit, float red, float green, float blue);
    void GetUnitColor(int unit, float& red, float& green, float& blue) const;
    void SetUnitForm(int unit, int form) { m_nForm[unit] = form; }
    int GetUnitForm(int unit) const { return m_nForm[unit]; }
    BOOL HasUnits() const { return m_nUnitFlags != 0; }
    // Working times of a unit by kind: 0 pick, 1 check, 2 penalty, 3 assort (seconds). Another
    // kind sets nothing and reads 0.
    void SetUnitTime(int unit, int kind, float seconds);
    float GetUnitTime(int unit, int kind) const;

private:
    float m_fLength[3], m_fWidth[3], m_fHeight[3], m_fVolume[3];
    float m_fPickTime[3], m_fPenaltyTime[3], m_fAssortTime[3], m_fCheckTime[3];
    int m_nCount[3];
    float m_fRed[3], m_fGreen[3], m_fBlue[3];
    int m_nForm[3];
    int m_nUnitFlags = 0;
    CString m_strCategory;
    int m_nVersion = 1;
};
