#pragma once
// CGLCranePalletInfo: the crane line of the stock pallet data file. It carries every column of a
// stock line and, between the product key and the quantity, how the goods are packed: outer case
// size, pieces and kind, inner case size, pieces and kind, the loose-piece kind and the number of
// outer cases.
#include "devices/storage/stocks/GLStockPalletInfo.h"

class CGLCranePalletInfo : public CGLStockPalletInfo {
    KX_DECLARE_DYNAMIC(CGLCranePalletInfo)
public:
    CGLCranePalletInfo() = default;

    // Indexes 0 to 8 are the stock columns 0 to 8, 9 to 20 the packing fields in their order
    // (numbers read like atof / atoi), 21 to 27 the stock columns 9 to 15.
    void SetColumn(int index, const CString& text) override;

    virtual float GetOuterLength() { return m_fOuterLength; }
    virtual void SetOuterLength(float v) { m_fOuterLength = v; }
    virtual float GetOuterWidth() { return m_fOuterWidth; }
    virtual void SetOuterWidth(float v) { m_fOuterWidth = v; }
    virtual float GetOuterHeight() { return m_fOuterHeight; }
    virtual void SetOuterHeight(float v) { m_fOuterHeight = v; }
    virtual int GetOuterPieceCount() { return m_nOuterPieceCount; }
    virtual void SetOuterPieceCount(int v) { m_nOuterPieceCount = v; }
    virtual int GetOuterKind() { return m_nOuterKind; }
    virtual void SetOuterKind(int v) { m_nOuterKind = v; }
    virtual float GetInnerLength() { return m_fInnerLength; }
    virtual void SetInnerLength(float v) { m_fInnerLength = v; }
    virtual float GetInnerWidth() { return m_fInnerWidth; }
    virtual void SetInnerWidth(float v) { m_fInnerWidth = v; }
    virtual float GetInnerHeight() { return m_fInnerHeight; }
    virtual void SetInnerHeight(float v) { m_fInnerHeight = v; }
    virtual int GetInnerPieceCount() { return m_nInnerPieceCount; }
    virtual void SetInnerPieceCount(int v) { m_nInnerPieceCount = v; }
    virtual int GetInnerKind() { return m_nInnerKind; }
    virtual void SetInnerKind(int v) { m_nInnerKind = v; }
    virtual int GetBaraKind() { return m_nBaraKind; }
    virtual void SetBaraKind(int v) { m_nBaraKind = v; }
    virtual int GetOuterCount() { return m_nOuterCount; }
    virtual void SetOuterCount(int v) { m_nOuterCount = v; }

protected:
    float m_fOuterLength = 0.0f;
    float m_fOuterWidth = 0.0f;
    float m_fOuterHeight = 0.0f;
    int m_nOuterPieceCount = 0;
    int m_nOuterKind = 0;  // 1 box, 2 carton, 3 folding container, 4 pallet
    float m_fInnerLength = 0.0f;
    float m_fInnerWidth = 0.0f;
    float m_fInnerHeight = 0.0f;
    int m_nInnerPieceCount = 0;
    int m_nInnerKind = 0;  // 0 none, 1 box, 2 carton, 3 folding container
    int m_nBaraKind = 0;   // 0 none, 1 box, 2 carton
    int m_nOuterCount = 0;
};
