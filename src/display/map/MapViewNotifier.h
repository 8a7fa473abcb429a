#pragma once
// The program-wide subject of map-view events, which windows beside the map
// views follow.
#include "foundation/base/ZRObserver.h"

class MapViewNotifier : public ZRSubject {
public:
    static constexpr int kExtentChanged = 569001;
    static constexpr int kZoomChanged = 569002;
    static constexpr int kViewDeactivated = 569003;
    static constexpr int kViewActivated = 569004;
    static constexpr int kOptionsChanged = 569005;

    static MapViewNotifier& GetInstance();

private:
    MapViewNotifier() = default;
};
