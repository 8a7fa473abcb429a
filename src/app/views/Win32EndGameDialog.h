#pragma once
// The end-of-game dialog: the date and time, the result's message, the side's
// picture, a title block and the details, and for each side its name, victory
// level, points and losses. A second after it opens the stamp of the victory
// level lands on the page with its sound. "End Game" ends it with OK,
// "Review Final Situation" with Cancel.
#include <cstdint>
#include <string>

#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSControl.h"
#include "ksui/frame/KSDialog.h"
#include "platform/text.h"
#include "platform/window.h"
#include "scenario/model/SideEndGameSummary.h"

class MaskedImage;
class Win32EndGameDialog;

// A picture drawn with its transparent colour left out.
class MaskedImageControl : public KSControl {
public:
    // Not owned.
    void SetImage(MaskedImage* image) { m_image = image; }
    MaskedImage* GetImage() const { return m_image; }
    // At the template's place, at the picture's own size.
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;

private:
    MaskedImage* m_image = nullptr;
};

// Static text in a font and colour of its own.
class KSCustomStaticTextControl : public KSStaticTextControl {
public:
    // Not owned; null: the control's own font.
    void SetFont(const platform::LogFont* font);
    void SetTextColour(platform::Color colour);
    const platform::LogFont* GetFont() const { return m_font; }
    void Draw(platform::DeviceContext& dc) override;
    platform::Color GetTextColor() override { return m_colour; }

private:
    const platform::LogFont* m_font = nullptr;
    platform::Color m_colour = 0xAFC8C8;
};

// A hidden window that hands its timers to the dialog.
class KSTimer : public platform::Window {
public:
    KSTimer() : platform::Window("KSTimer") {}
    bool Create(Win32EndGameDialog* dialog);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    Win32EndGameDialog* m_dialog = nullptr;
};

class Win32EndGameDialog : public KSDialog {
public:
    static constexpr std::uint32_t kStampTimer = 1942;
    static constexpr std::uint32_t kStampDelay = 1000;

    Win32EndGameDialog(const std::string& gameName, const std::string& message, const std::string& titleBlock,
                       const std::string& details, const std::string& picturePath,
                       const std::string& fallbackPicturePath, int pictureIndex, int victoryLevel,
                       const SideEndGameSummary& side1, const SideEndGameSummary& side2, platform::Window* parent);
    ~Win32EndGameDialog() override;

    // "1 victory point", "2 victory points".
    static std::string FormatVictoryPoints(int32_t points);
    // The program-wide picture of a slot, loaded on first use from the picture
    // path when that file exists below the program folder, else from the
    // fallback path; null when neither gives a picture.
    static MaskedImage* GetPicture(int index, const std::string& path, const std::string& fallbackPath);
    static MaskedImage* GetStamp(int victoryLevel);
    // Forgets the cached pictures (a test starts afresh).
    static void ReleasePictures();

    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override;
    void OnInitDialog() override;
    void DrawBackground(platform::DeviceContext& dc, const platform::Rect& area) override;
    void OnTimer(std::uint32_t id);
    bool IsStampShown() const;

private:
    void SetText(std::uint32_t id, const std::string& text);
    void SetNumber(std::uint32_t id, int32_t value);
    void LayOut();

    std::string m_gameName;
    std::string m_message;
    std::string m_titleBlock;
    std::string m_details;
    std::string m_picturePath;
    std::string m_fallbackPicturePath;
    KSTimer* m_timer = nullptr;
    platform::LogFont m_largeFont;
    platform::LogFont m_mediumFont;
    platform::LogFont m_smallFont;
    int m_pictureIndex;
    int m_victoryLevel;
    SideEndGameSummary m_side1;
    SideEndGameSummary m_side2;
    MaskedImageControl* m_picture = nullptr;
    MaskedImageControl* m_stamp = nullptr;
};
