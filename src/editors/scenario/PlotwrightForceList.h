#pragma once
// The editor's lists of forces follow the map selection through this base: a
// selection change (1001) is shown when the list is; the list makes a unit or
// a side the selection when the user picks it there.
#include "foundation/base/ZRObserver.h"

class ScenRealForce;
class ScenSide;

class PlotwrightForceList : public ZRObserver {
public:
    // Attaches to the map selection.
    PlotwrightForceList();
    ~PlotwrightForceList() override = default;

    // 1001 shows the selection while the list is shown; other codes are ignored.
    void Update(int code, void* argument) override;
    virtual bool IsShown() const = 0;
    virtual void ShowSelection() = 0;

    // A side other than the selected one becomes it and the plan is rebuilt from it.
    static void SelectSide(ScenSide* side);
    // The unit alone among the selected units (its side selected first); null clears the units.
    static void SelectUnit(ScenRealForce* unit);
};
