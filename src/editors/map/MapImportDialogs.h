#pragma once
// The dialogs of the two imports: which other open map to take objects from,
// where to place them and from which altitude band up; and which map to take
// the effect values from.
#include <cstdint>
#include <vector>

#include "frontend/datawindows/EnumComboBoxCtrl.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"
#include "platform/list_box.h"

class CChartwrightDoc;
namespace platform {
struct ResourceModule;
}

// The sixteen altitude bands by name, "Base" (25) to "Alt 15" (40).
class AltitudesComboBox : public EnumComboBoxCtrl {
public:
    static constexpr EnumComboItem kItems[16] = {
        {25, "Base"},   {26, "Alt 1"},  {27, "Alt 2"},  {28, "Alt 3"},  {29, "Alt 4"},  {30, "Alt 5"},
        {31, "Alt 6"},  {32, "Alt 7"},  {33, "Alt 8"},  {34, "Alt 9"},  {35, "Alt 10"}, {36, "Alt 11"},
        {37, "Alt 12"}, {38, "Alt 13"}, {39, "Alt 14"}, {40, "Alt 15"}};
    AltitudesComboBox() : EnumComboBoxCtrl(kItems, 16) {}
};

// Both dialogs list the candidates' titles in their order; OK takes the
// selected one (none when nothing is selected).
class ImportMapObjects : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 1949;
    static constexpr std::int32_t kList = 1372, kOffsetX = 1290, kOffsetY = 1373, kBaseLayer = 1377;

    explicit ImportMapObjects(std::vector<CChartwrightDoc*> candidates);
    int DoModal(platform::Window* parent) { return platform::Dialog::DoModal(kTemplate, parent); }
    bool OnInitDialog() override;
    // Also the offset (whole metres, 0 for what is no number) and, unless the box is read-only, the base band.
    void OnOK() override;

    platform::ListBoxControl& List() { return m_list; }
    platform::EditControl& OffsetXEdit() { return m_x; }
    platform::EditControl& OffsetYEdit() { return m_y; }
    AltitudesComboBox& BaseLayerBox() { return m_base; }

    std::vector<CChartwrightDoc*> candidates;
    CChartwrightDoc* chosen = nullptr;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t baseLayer = 25;

private:
    platform::ListBoxControl m_list;
    platform::EditControl m_x;
    platform::EditControl m_y;
    AltitudesComboBox m_base;
};

class ImportLayerData : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 1951;
    static constexpr std::int32_t kList = 1372;

    explicit ImportLayerData(std::vector<CChartwrightDoc*> candidates);
    int DoModal(platform::Window* parent) { return platform::Dialog::DoModal(kTemplate, parent); }
    bool OnInitDialog() override;
    void OnOK() override;
    platform::ListBoxControl& List() { return m_list; }

    std::vector<CChartwrightDoc*> candidates;
    CChartwrightDoc* chosen = nullptr;

private:
    platform::ListBoxControl m_list;
};

void AddImportDialogTemplates(platform::ResourceModule& module);
