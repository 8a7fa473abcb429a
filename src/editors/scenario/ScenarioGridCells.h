#pragma once
// Cells for the scenario values the editor's grids show: a game date-time,
// a reinforcement's arrival type, a day's weather pattern and ground
// condition, and a map location.
#include "editors/scenario/GridCtrl.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"

class FPDateTimeGridCell : public GridTextEditCell {
public:
    explicit FPDateTimeGridCell(const ZRDateTime& time);
    const ZRDateTime& GetDateTime() const { return time; }

protected:
    // Parses the typed text; a text that does not read leaves the cell as it was.
    // The grid's owner reads the value when it applies its window, so nothing is sent.
    void OnEndEdit() override;

private:
    ZRDateTime time;
};

class FPReinforcementTypeGridCell : public GridComboCell {
public:
    explicit FPReinforcementTypeGridCell(int code);
};

class FPWeatherPatternGridCell : public GridComboCell {
public:
    explicit FPWeatherPatternGridCell(int code);
};

class FPGroundConditionGridCell : public GridComboCell {
public:
    explicit FPGroundConditionGridCell(int code);
};

class MapLocCell : public GridTextCell {
public:
    explicit MapLocCell(const ZRPoint<int32_t>& point);
    void SetLocation(const ZRPoint<int32_t>& point);
    const ZRPoint<int32_t>& GetLocation() const { return location; }

private:
    ZRPoint<int32_t> location;
};
