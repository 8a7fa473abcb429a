#pragma once
// The player-name dialog that the host and join set-up dialogs build on, and the
// two password dialogs of a network game. A dialog keeps its own copy of each
// field's text: the field control (when the template's control has been
// replaced by one) reports its changes with the text-changed notification.
#include <cstdint>
#include <map>
#include <string>

#include "ksui/frame/KSDialog.h"

class ScenHumanPlayer;

// The name rule: every character an ASCII letter, digit, punctuation mark or
// blank, and at least one that is not a blank.
bool IsValidPlayerName(const std::string& name);
// The address rule, on the text trimmed of blanks at both ends: only letters,
// digits, "." and "-", and at least one letter or digit.
bool IsValidHostAddress(const std::string& address);
// Blanks removed at both ends.
std::string TrimBlanks(const std::string& text);
// The login name of the user (the password database, then $USER), at most 256
// characters; empty when neither is known.
std::string GetLoginName();

// A KSDialog that keeps the texts of its fields.
class GNFieldDialog : public KSDialog {
public:
    GNFieldDialog(std::uint32_t resourceId, platform::Window* parent);
    ~GNFieldDialog() override;

    // The text the dialog holds for the field.
    std::string GetFieldText(std::uint32_t id) const;
    // Puts the text into the field (and its control, when there is one).
    void SetFieldText(std::uint32_t id, const std::string& text);
    // The OK button's state as the dialog last set it.
    bool IsOKEnabled() const { return m_okEnabled; }

    // A text field's change (1701) updates the field's text, then goes on to OnFieldChanged.
    void ReceiveNotification(int code, KSControl* sender) override;
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override;

protected:
    virtual void OnFieldChanged(std::uint32_t id);
    void EnableOK(bool enable);
    // Overwrites the field's text where the dialog and its control hold it.
    void WipeField(std::uint32_t id);

private:
    std::uint32_t m_resourceId;
    std::map<std::uint32_t, std::string> m_fields;
    bool m_okEnabled = true;
};

class PlayerConfigDialog : public GNFieldDialog {
public:
    static constexpr std::uint32_t kNameField = 1515;
    static constexpr std::uint32_t kPortText = 1557;
    static constexpr const char* kSection = "Multiplayer";
    static constexpr const char* kNameKey = "PlayerName";

    PlayerConfigDialog(std::uint32_t resourceId, int port, platform::Window* parent);

    const std::string& GetPlayerName() const { return m_name; }
    int GetPort() const { return m_port; }

    virtual bool IsNameValid();
    virtual void LoadSettings();
    virtual void SaveSettings();

    void OnInitDialog() override;
    void OnOK(bool& keepOpen) override;
    void ReceiveNotification(int code, KSControl* sender) override;

protected:
    void OnFieldChanged(std::uint32_t id) override;
    void EvaluateOK();

private:
    int m_port;
    std::string m_name;
};

class NewPasswordDialog : public GNFieldDialog {
public:
    static constexpr std::uint32_t kTemplateId = 1988;
    static constexpr std::uint32_t kNameText = 1515;
    static constexpr std::uint32_t kPasswordField = 1516;
    static constexpr std::uint32_t kConfirmField = 1559;

    NewPasswordDialog(std::string playerName, platform::Window* parent);
    ~NewPasswordDialog() override;

    // The protected form of the password entered (a salted slow hash), made
    // when OK is accepted; empty before.
    const std::string& GetStoredPassword() const { return m_stored; }

    void OnInitDialog() override;
    void OnOK(bool& keepOpen) override;

protected:
    void OnFieldChanged(std::uint32_t id) override;

private:
    void Wipe();
    std::string m_playerName;
    std::string m_password;
    std::string m_confirmation;
    std::string m_stored;
};

class CheckPasswordDialog : public GNFieldDialog {
public:
    static constexpr std::uint32_t kTemplateId = 1989;
    static constexpr std::uint32_t kNameText = 1515;
    static constexpr std::uint32_t kPasswordField = 1516;
    static constexpr const char* kCaptionStart = "Enter Password: ";

    CheckPasswordDialog(std::string playerName, std::string scenarioTitle, platform::Window* parent);
    ~CheckPasswordDialog() override;

    // After OK: whether the entry is the player's password. The entry is wiped
    // either way, so a second check answers false.
    bool CheckEntry(ScenHumanPlayer& player);
    // After OK: the proof of the entry for the host's challenge, or empty when
    // the setting is none this program makes; the entry is wiped either way.
    std::string AnswerChallenge(const std::string& setting, const std::string& challenge, int32_t playerId);

    void OnInitDialog() override;

protected:
    void OnFieldChanged(std::uint32_t id) override;

private:
    std::string m_playerName;
    std::string m_scenarioTitle;
    std::string m_entry;
};
