#pragma once
// The sorting plan of the chute sorting controller: per batch its chutes, the stations of each
// chute with their planned and counted pieces, and the KVT records; and the sign board's schedule.
// Records are kept in file order; the controller searches them from the last to the first, so of
// two records with one key the later is found.
#include <memory>
#include <vector>

#include "fw/String.h"

struct ShootStationPlan {
    int m_nStationNo = 0;
    int m_nPlan = 0;
    int m_nDone = 0;
    CString m_strStoreCode;
};

struct ShootChutePlan {
    int m_nShooterNo = 0;
    int m_nPlan = 0;          // sum of its station plans
    int m_nDone = 0;          // pieces counted
    int m_nOpenStations = 0;  // stations with a positive plan not yet reached
    CString m_strAreaCode;
    CString m_strTrackCode;
    std::vector<std::unique_ptr<ShootStationPlan>> m_listStations;
};

struct ShootKvtPlan {
    int m_nPlan = 0;
    int m_nShooterNo = 0;  // the KVT chute number
    CString m_strStoreCode;
    CString m_strAreaCode;
};

struct ShootBatchPlan {
    CString m_strBatchNo;
    int m_nPlanTotal = 0;  // sum of the station plans, or the KVT total
    std::vector<std::unique_ptr<ShootChutePlan>> m_listChutes;
    std::vector<std::unique_ptr<ShootKvtPlan>> m_listKvt;
};

// A sign board entry: shown once `seconds` have passed and the batch has reached `firstBatch`.
struct ShootScheduleEntry {
    int number = 0;
    float seconds = 0.0f;
    int firstBatch = 0;
};
