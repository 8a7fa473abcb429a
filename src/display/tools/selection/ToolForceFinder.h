#pragma once
// Finds the units under a point or in a rectangle of the map the way the map
// draws them: a visitor over every animated object that enters the same unit
// handlers and takes the same units as drawing for the view's options.
#include <cstdint>
#include <vector>

#include "display/animation/GameAnimObjectVisitor.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/base/ZRGeometry.h"

class GameAnimForce;
class ToolView;

class ToolForceFinder : public GameAnimObjectVisitor {
public:
    static constexpr int32_t kLiveUnits = 0;
    static constexpr int32_t kDestroyedUnits = 1;

    // The rectangle in map units, edges included; the output is cleared
    // first and receives the units found in visiting order.
    ToolForceFinder(int32_t mode, const ZRRect<int32_t>& rect, std::vector<ToolSelectedObject>& output,
                    const ToolView* view);

    void Visit(GameAnimObject& object) override;
    // Whether a unit handler passes its units on: the view's perspective and
    // shown-unit options decide, as they do for drawing.
    bool EnterContainer(GameAnimObject& container) override;
    // Appends the record of a found unit: 7 destroyed, 5 an enemy picture, else 4.
    virtual void OnForceFound(GameAnimForce& force);

    // The unit-symbol margins of the zoom level, in map units.
    static ZRSize<int32_t> SymbolMargin(int32_t zoom, bool smallSymbols);
    static ZRSize<int32_t> TaskObjectMargin(int32_t zoom);
    // The destroyed unit's mark lies below its point: the rectangle moves down,
    // then grows.
    static ZRRect<int32_t> DestroyedMarkRect(const ZRRect<int32_t>& rect, int32_t zoom);

private:
    int32_t m_mode;
    ZRRect<int32_t> m_rect;
    std::vector<ToolSelectedObject>& m_output;
    const ToolView* m_view;
};
