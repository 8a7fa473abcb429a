#pragma once
// A horizontal slider that snaps to a number of notches, and a row of tabs each
// owning a page whose controls show only while its tab is active.
#include "ksui/frame/KSContainerControl.h"

#include <string>
#include <vector>

class KSSliderControl : public KSControl {
public:
    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonMove(platform::Point p) override;

    void SetNotchCount(int count);
    int GetNotchCount() const { return notchCount; }
    void SetSelectedNotch(int notch);
    int GetSelectedNotch() const { return selectedNotch; }

private:
    void SelectClosestNotch(platform::Point p);

    int notchCount = 10;
    int selectedNotch = 0;
};

class KSTabControl : public KSContainerControl {
public:
    KSControl* GetControlFromPoint(platform::Point p) override;
    void Draw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;

    // A hidden page for the new tab; adding does not activate it.
    void AddTab(const char* label);
    // Null outside the list.
    KSContainerControl* GetTabContainer(int index);
    // -1 hides every page.
    void SetActiveTab(int index);
    int GetActiveTab() const { return activeTab; }
    int GetTabCount() const { return static_cast<int>(tabs.size()); }
    const platform::Rect* GetMaxTabCtlRectAt1024x768() const { return &largestRect; }

    static constexpr int kHeaderHeight = 15;
    static constexpr int kPageInset = 3;

private:
    struct Tab {
        std::string label;
        KSContainerControl* page = nullptr;
        int left = 0;
        int right = 0;
    };

    int TabHitTest(platform::Point p) const;

    std::vector<Tab> tabs;
    platform::Rect largestRect{0, 42, 224, 470};
    int activeTab = -1;
};
