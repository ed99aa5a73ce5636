#pragma once
// CHikiDataTemp: a holder of a list that nothing fills; only the model file names the class, and
// its record holds nothing.
#include "fw/List.h"
#include "fw/Object.h"

class CHikiDataTemp : public CObject {
    KX_DECLARE_SERIAL(CHikiDataTemp)
public:
    CHikiDataTemp() = default;
    ~CHikiDataTemp() override;
    CHikiDataTemp(const CHikiDataTemp&) = delete;
    CHikiDataTemp& operator=(const CHikiDataTemp&) = delete;

    // Writes and reads nothing.
    void Serialize(CArchive& ar) override;

    CObList m_list{10};
};
