#pragma once
// The four bars of the row under the map, from left to right: the display bar
// steps through the map's display settings, the view bar switches map layers
// and the order-of-battle display, the filler takes the width left over, and
// the game bar holds Menu, surrender and Minimize. Each is made 10 pixels wide;
// the game window gives it its place.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "ksui/frame/KSChildWindow.h"
#include "platform/text.h"

class FGIconRadioButton;
class KSButtonControl;
class KSLeftRightClickButtonControl;
class Win32GameDocument;
class ZRMapViewOptions;

// The bars' common start: the font, the frame flag and a host 10 pixels wide.
class FGToolBarBase : public KSChildWindow {
public:
    bool CreateBar(platform::Window* parent);
    const platform::LogFont& GetFont() const { return m_font; }

protected:
    // The font on the host (for the bars that have one) and the frame flag.
    void InitialiseBar(bool withFont);

private:
    platform::LogFont m_font;
};

class FGDisplayToolBar : public FGToolBarBase, public ZRObserver {
public:
    static constexpr std::uint32_t kUnitInfo = 1497;
    static constexpr std::uint32_t kUnitFilter = 1498;
    static constexpr std::uint32_t kDisplayLines = 1500;
    static constexpr std::uint32_t kIntelFilter = 1501;
    static constexpr std::uint32_t kMessageFilter = 7396;
    static constexpr std::uint32_t kRangeRings = 7402;
    static constexpr int kUnitInfoCount = 14;
    static constexpr int kUnitFilterCount = 15;

    explicit FGDisplayToolBar(Win32GameDocument& document);
    ~FGDisplayToolBar() override;

    bool Create(platform::Window* parent);
    void OnInitChildWindow() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void Update(int code, void* argument) override;

    // Back: a right click or Shift held; forward: a plain left click.
    void OnButton(std::uint32_t id);
    void RefreshLabels();

    KSLeftRightClickButtonControl* GetButton(std::uint32_t id) const;
    int GetUnitInfoIndex() const { return m_unitInfo; }
    int GetUnitFilterIndex() const { return m_unitFilter; }

    // The labels of the values; empty outside the range.
    static std::string GetUnitInfoLabel(int value);
    static std::string GetUnitFilterLabel(int value);
    static std::string GetIntelFilterLabel(int value);
    static std::string GetDisplayLinesLabel(int value);
    static std::string GetRangeRingsLabel(int value);
    static std::string GetMessageFilterLabel(int value);

private:
    ZRMapViewOptions* GetOptions() const;

    Win32GameDocument& m_document;
    std::array<KSLeftRightClickButtonControl*, 6> m_buttons{};
    int m_unitInfo = 0;
    int m_unitFilter = 0;
};

class FGViewToolBar : public FGToolBarBase, public ZRObserver {
public:
    static constexpr std::uint32_t kGrid = 7391;
    static constexpr std::uint32_t kUnits = 7392;
    static constexpr std::uint32_t kEliminated = 7393;
    static constexpr std::uint32_t kObjectives = 7394;
    static constexpr std::uint32_t kTasks = 7395;
    static constexpr std::uint32_t kOrderOfBattle = 7423;
    // Told through the game document once the order-of-battle display changed.
    static constexpr int kOrderOfBattleChanged = 7705;

    explicit FGViewToolBar(Win32GameDocument& document);
    ~FGViewToolBar() override;

    bool Create(platform::Window* parent);
    void OnInitChildWindow() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void Update(int code, void* argument) override;

    // Modes 0, 1 and 3 follow each other; any other stays.
    void CycleOBMode(FGIconRadioButton* button);
    void SetOBModeButton(int mode, FGIconRadioButton* button);
    void SyncToggles();
    FGIconRadioButton* GetButton(std::uint32_t id) const;

private:
    ZRMapViewOptions* GetOptions() const;

    Win32GameDocument& m_document;
    std::array<FGIconRadioButton*, 6> m_buttons{};
};

class FGGameToolBar : public FGToolBarBase, public ZRObserver {
public:
    static constexpr std::uint32_t kMenu = 1471;
    static constexpr std::uint32_t kSurrender = 1492;
    static constexpr std::uint32_t kMinimise = 1468;

    explicit FGGameToolBar(Win32GameDocument& document);
    ~FGGameToolBar() override;

    bool Create(platform::Window* parent);
    void OnInitChildWindow() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void Update(int code, void* argument) override;
    // "Surrender", "Accept\n\rSurrender", "AAR" once the scenario is over, or
    // disabled once the game stopped before its end.
    void RefreshSurrenderButton();
    KSButtonControl* GetButton(std::uint32_t id) const;

private:
    Win32GameDocument& m_document;
    std::array<KSButtonControl*, 3> m_buttons{};
};

// The bar's background over the width the others leave.
class FGFillerToolBar : public FGToolBarBase {
public:
    bool Create(platform::Window* parent);
    void OnInitChildWindow() override;
};
