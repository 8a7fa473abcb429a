#pragma once
// Gives the terrain table a route set until the end of the scope, unless a
// caller further out has given one already, whose set is then shared. The
// holder keeps to what MapRouteFields asks of the legs searched meanwhile.
#include "map/MapRouteFields.h"
#include "map/MapTerrainTable.h"

class ScopedRouteFields {
public:
    explicit ScopedRouteFields(MapTerrainTable* table) : m_table(table) {}
    ~ScopedRouteFields()
    {
        if (m_owned)
            m_table->SetRouteFields(nullptr);
    }
    ScopedRouteFields(const ScopedRouteFields&) = delete;
    ScopedRouteFields& operator=(const ScopedRouteFields&) = delete;

    void Give()
    {
        if (m_given)
            return;
        m_given = true;
        if (!m_table || m_table->GetRouteFields())
            return;
        m_owned = true;
        m_table->SetRouteFields(&m_fields);
    }

private:
    MapRouteFields m_fields;
    MapTerrainTable* m_table = nullptr;
    bool m_given = false;
    bool m_owned = false;
};
