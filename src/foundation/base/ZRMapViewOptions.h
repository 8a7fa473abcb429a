#pragma once
// The display choices of a map view. A map view derives from this class and
// overrides OptionsChanged, which every setter calls once after storing its
// value, whether or not the value changed.
#include <cstdint>

namespace platform {
class Profile;
}

class ZRMapViewOptions {
public:
    struct IconSettings {
        bool militarySymbols = true;
        int32_t symbolType = 3;
    };

    static constexpr int kUnitFilterCount = 15;
    static constexpr int kEnemyDisplayCount = 4;
    static constexpr int kLinkDisplayCount = 3;
    static constexpr int kRangeDisplayCount = 5;
    static constexpr int kSymbolTypeCount = 14;
    static constexpr const char* kProfileSection = "View Options";

    // The labels that the options tab shows; null outside the range.
    static const char* GetUnitFilterLabel(int filter);
    static const char* GetEnemyDisplayLabel(int display);
    static const char* GetLinkDisplayLabel(int display);
    static const char* GetRangeDisplayLabel(int display);
    static const char* GetSymbolTypeLabel(int type);

    // The current scenario document keeps a copy of the icon settings. Documents
    // live above the foundation, so the document layer installs these; either
    // may be null, and each finds the current document itself (or none).
    using MilitarySymbolsHook = void (*)(bool militarySymbols);
    using SymbolTypeHook = void (*)(int32_t symbolType);
    static void SetDocumentHooks(MilitarySymbolsHook militarySymbols, SymbolTypeHook symbolType);

    ZRMapViewOptions() = default;
    ZRMapViewOptions(const ZRMapViewOptions&) = default;
    ZRMapViewOptions& operator=(const ZRMapViewOptions&) = default;
    virtual ~ZRMapViewOptions() = default;

    virtual void OptionsChanged() {}

    int16_t GetScaleStep() const { return m_scaleStep; }
    bool GetGrid() const { return m_grid; }
    bool GetTasks() const { return m_tasks; }
    bool GetObjectives() const { return m_objectives; }
    bool GetUnits() const { return m_units; }
    int32_t GetIconSizeChoice() const { return m_iconSizeChoice; }
    int32_t GetUnitFilter() const { return m_unitFilter; }
    int32_t GetEnemyDisplay() const { return m_enemyDisplay; }
    int32_t GetLinkDisplay() const { return m_linkDisplay; }
    int32_t GetRangeDisplay() const { return m_rangeDisplay; }
    bool GetSelectionFlag() const { return m_selectionFlag; }
    bool GetAlternateMarking() const { return m_alternateMarking; }
    const IconSettings& GetIconSettings() const { return m_iconSettings; }
    bool GetMilitarySymbols() const { return m_iconSettings.militarySymbols; }
    int32_t GetSymbolType() const { return m_iconSettings.symbolType; }
    bool GetEliminatedUnits() const { return m_eliminatedUnits; }
    int32_t GetPerspective() const { return m_perspective; }

    // Kept for the views, which decide what they mean.
    bool GetReservedFlag(int index) const; // 0..6 in member order
    void SetReservedFlag(int index, bool on);
    int32_t GetReservedValue() const { return m_reservedValue; }
    void SetReservedValue(int32_t value);

    void SetScaleStep(int16_t step);
    void SetGrid(bool shown);
    void SetTasks(bool shown);
    void SetObjectives(bool shown);
    void SetUnits(bool shown);
    void SetEliminatedUnits(bool shown);
    void SetAlternateMarking(bool on);
    void SetIconSizeChoice(int32_t choice);
    void SetSelectionFlag(bool on);
    void SetUnitFilter(int32_t filter);
    void NextEnemyDisplay();
    void PreviousEnemyDisplay();
    void NextLinkDisplay();
    void PreviousLinkDisplay();
    void NextRangeDisplay();
    void PreviousRangeDisplay();
    void ToggleMilitarySymbols();
    void ApplyMilitarySymbols();
    void SetSymbolType(int32_t type);
    void SetPerspective(int32_t perspective);

    // The options kept between runs: "Military Symbols", "Grid" and
    // "Symbol Type" of the profile section "View Options".
    bool StoreInProfile(platform::Profile& profile) const;
    // Absent keys and values outside their range leave the present options.
    void LoadFromProfile(const platform::Profile& profile);

private:
    int16_t m_scaleStep = 6;
    bool m_grid = false;
    bool m_reserved0[3] = {false, false, false};
    bool m_reserved3 = false;
    bool m_reserved4 = true;
    bool m_tasks = true;
    bool m_objectives = true;
    bool m_reserved5 = true;
    bool m_units = true;
    int32_t m_iconSizeChoice = 0;
    int32_t m_unitFilter = 0;
    int32_t m_enemyDisplay = 3;
    int32_t m_linkDisplay = 0;
    int32_t m_rangeDisplay = 4;
    bool m_selectionFlag = true;
    bool m_alternateMarking = false;
    IconSettings m_iconSettings;
    bool m_eliminatedUnits = true;
    int32_t m_perspective = 0;
    int32_t m_reservedValue = 1;
    bool m_reserved6 = false;
};
