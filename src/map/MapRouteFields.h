#pragma once
// Quickest legs from one start to many goals at the cost of about one search.
// One sweep from a start gives every cell's quickest time. The quickest
// search's own costs are those times on the cells whose estimate lies below
// the goal's time, and some of the cells whose estimate equals it; a trace
// over them that never steps onto one of the latter is the search's own
// route. Legs that cannot be answered so are left to the search.
//
// While a set is given to the terrain table, every quickest leg asked of it
// must cost its cells only by the movement table and the arrays the request
// names (exposure, control, slowdown): requests whose other settings differ
// (own strength, control penalty) must not share one set. The caller keeps
// those arrays and the tables unchanged while the set is given.
#include <cstdint>
#include <memory>
#include <vector>

class MapMovementTable;
class MapRouteRequest;
class MapRouteResult;
class MapTerrainTable;

class MapRouteFields {
public:
    MapRouteFields();
    ~MapRouteFields();
    MapRouteFields(const MapRouteFields&) = delete;
    MapRouteFields& operator=(const MapRouteFields&) = delete;

    // The leg's route as the quickest search would give it, into the output;
    // false, with the output cleared, when the leg is left to the search.
    bool TraceLeg(MapTerrainTable& table, const MapRouteRequest& leg, MapRouteResult& output);

    int GetSweepCount() const { return int(m_fields.size()); }
    int GetAnsweredCount() const { return m_answered; }

private:
    struct StepTimes;
    struct Field;

    StepTimes& FindStepTimes(MapTerrainTable& table, const MapRouteRequest& leg);
    Field& FindField(MapTerrainTable& table, StepTimes& steps, int startIndex);
    // Settles the field's cells up to the goal's time.
    void Sweep(MapTerrainTable& table, Field& field, int goalIndex);

    std::vector<std::unique_ptr<StepTimes>> m_stepTimes;
    std::vector<std::unique_ptr<Field>> m_fields;
    int m_answered = 0;
};
