#pragma once
// The picture of a unit's symbol with its designation, as the unit data
// pages show it: 36 x 33 pixels drawn from the establishment's icon record.
#include <memory>
#include <string>

#include "display/media/BetterBitmap.h"
#include "estab/EstabForce.h"
#include "frontend/datawindows/DataWindowResources.h"
#include "frontend/datawindows/SafeBitmapControl.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

class ScenBaseForce;

class ForceIconCtrl : public SafeBitmapControl {
public:
    ForceIconCtrl();
    ~ForceIconCtrl() override;

    // Keeps a copy of the icon record and shows it drawn with the designation.
    void SetIcon(const EstabForceIcon& icon, const std::string& designation);
    // The unit's own icon and designation when it has an establishment;
    // otherwise the record goes and the designation empties, the picture stays.
    void SetUnit(const ScenBaseForce* unit);
    const std::string& GetDesignation() const { return m_designation; }
    // Null when none is held.
    const EstabForceIcon* GetIconRecord() const { return m_icon.get(); }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }

    // Clicks reach the picture, where a plain picture would let them through;
    // in dialogs it is treated as a button. A double click on an editable
    // picture with an icon asks for a new designation.
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
    bool WantsDoubleClicks() const override { return true; }

private:
    void OnDoubleClick();

    bool m_readOnly = true;
    std::unique_ptr<EstabForceIcon> m_icon;
    std::string m_designation;
    std::unique_ptr<BetterBitmap> m_bitmap;
};

// Saving copies the control's designation into the field; loading shows the icon with the designation.
void DDX_ForceIcon(platform::DataExchange& exchange, int controlId, const EstabForceIcon& icon,
                   std::string& designation);
// Loading only: the unit's icon.
void DDX_ForceIconOfUnit(platform::DataExchange& exchange, int controlId, const ScenBaseForce* unit);

// Asks for a new designation of an icon, showing the icon with the old one and
// with the text typed so far; text the icon cannot show is refused as typed.
class ForceDesignationDialog : public platform::Dialog {
public:
    static constexpr int kTemplateId = datawindows::kForceDesignationTemplate;
    static constexpr int kDesignationEdit = 1816;
    static constexpr int kOldPicture = 1608;
    static constexpr int kNewPicture = 1606;

    ForceDesignationDialog(const EstabForceIcon& icon, const std::string& designation);
    int DoModal(platform::Window* parent) { return platform::Dialog::DoModal(kTemplateId, parent); }
    const std::string& GetNewDesignation() const { return m_newDesignation; }
    const std::string& GetOldDesignation() const { return m_oldDesignation; }

    bool OnInitDialog() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

    ForceIconCtrl& GetOldPicture() { return m_oldPicture; }
    ForceIconCtrl& GetNewPicture() { return m_newPicture; }
    platform::EditControl& GetEdit() { return m_edit; }

private:
    void OnDesignationChanged();
    void DrawPictures();

    EstabForceIcon m_icon;
    std::string m_newDesignation;
    std::string m_oldDesignation;
    ForceIconCtrl m_oldPicture;
    ForceIconCtrl m_newPicture;
    platform::EditControl m_edit;
    bool m_restoring = false;
};
