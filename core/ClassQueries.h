#pragma once
// Queries that belong to one device class (not to the element table), asked by name where the
// asker cannot see the class: the class hands its query over when it is linked in, and a query no
// class has handed over answers the asker's fallback.
class CGLElement;

// The query's answer for the element; the query itself answers fallback for an element that is
// not of its class.
using ClassQuery = double (*)(CGLElement* element, double fallback);

// Answers the query given before under the name (null when none).
ClassQuery SetClassQuery(const char* name, ClassQuery query);
double AskClassQuery(const char* name, CGLElement* element, double fallback);

// Names of the queries.
constexpr const char* kQueryTurnsRight = "CGLTurnCurveConveyer::TurnsRight";
constexpr const char* kQueryTurnTableClockwise = "CGLTurnTable::TurnsClockwise";
constexpr const char* kQuerySecondCurveAngle = "CGLDecisionPointCarTrack::GetSecondCurveAngle";
