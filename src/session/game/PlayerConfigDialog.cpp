/*
 * Holds the text checks and the dialogs for player names and passwords. The common base mirrors
 * each field's text in m_fields: a text-changed notification stores the text and then calls
 * OnFieldChanged, where the derived dialogs decide whether OK is enabled. OnOK tests that state
 * again before it saves or protects anything. Password text is wiped from members, map and
 * controls once it has been used, and again on destruction.
 */
#include "session/game/PlayerConfigDialog.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPasswordForm.h"
#include "ksui/frame/KSNotification.h"
#include "platform/Profile.h"
#include "platform/dialogs.h"
#include "platform/desktop.h"
#include "session/game/GNSessionResources.h"

namespace {

bool IsAsciiLetterOrDigit(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The printable ASCII characters other than the blank.
bool IsAsciiVisible(unsigned char c) { return c > 0x20 && c < 0x7F; }

constexpr size_t kMaxLoginName = 256;

} // namespace

// Blanks are allowed anywhere but do not suffice: " Al " passes, while "", "  " and a name with a
// tab or any byte from 0x7F up fail. The unsigned type matters, as such bytes could otherwise be
// negative.
bool IsValidPlayerName(const std::string& name)
{
    bool visible = false;
    for (unsigned char c : name) {
        if (c == ' ')
            continue;
        if (!IsAsciiVisible(c))
            return false;
        visible = true;
    }
    return visible;
}

std::string TrimBlanks(const std::string& text)
{
    // Only the blank counts, not tabs. Text of blanks alone has to return here, since substr from
    // npos would throw.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool IsValidHostAddress(const std::string& address)
{
    bool letterOrDigit = false;
    // Blanks at the ends are forgiven, but one inside fails, as do a colon and an underscore. "-."
    // fails too, for want of a letter or digit.
    for (unsigned char c : TrimBlanks(address)) {
        if (IsAsciiLetterOrDigit(c))
            letterOrDigit = true;
        else if (c != '.' && c != '-')
            return false;
    }
    return letterOrDigit;
}

std::string GetLoginName()
{
    std::string name;
    // The account of the effective user comes first and the USER variable only stands in for it.
    // The result can be empty when neither gives a name, and is cut at 256 bytes.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        name = entry->pw_name;
    if (name.empty())
        if (const char* user = std::getenv("USER"))
            name = user;
    if (name.size() > kMaxLoginName)
        name.resize(kMaxLoginName);
    return name;
}

// ---------------------------------------------------------------------------

GNFieldDialog::GNFieldDialog(std::uint32_t resourceId, platform::Window* parent)
    : KSDialog(resourceId, parent), m_resourceId(resourceId)
{
    RegisterSessionResources();
}

GNFieldDialog::~GNFieldDialog()
{
    // The map still holds the text of every field, passwords included, so each value is wiped
    // before the map frees it.
    for (auto& field : m_fields)
        WipeSecret(field.second);
}

std::string GNFieldDialog::GetFieldText(std::uint32_t id) const
{
    auto it = m_fields.find(id);
    return it == m_fields.end() ? std::string() : it->second;
}

void GNFieldDialog::SetFieldText(std::uint32_t id, const std::string& text)
{
    // The map is set even if the template has no such control, so GetFieldText works either way.
    m_fields[id] = text;
    if (KSControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}

void GNFieldDialog::WipeField(std::uint32_t id)
{
    auto it = m_fields.find(id);
    if (it != m_fields.end())
        WipeSecret(it->second);
    if (KSControl* control = GetControl(id)) {
        std::string blank(control->GetControlText().size(), '\0');
        control->SetControlText(blank.c_str());
    }
}

void GNFieldDialog::EnableOK(bool enable)
{
    // Remembered apart from the control, since OnOK asks for this state when Enter is pressed.
    m_okEnabled = enable;
    if (KSControl* ok = GetControl(platform::IDOK))
        ok->Enable(enable);
}

void GNFieldDialog::ReceiveNotification(int code, KSControl* sender)
{
    if (code == kKSNotify_TextChanged && sender) {
        // Stored before the call, because the overrides read the new text through GetFieldText.
        m_fields[sender->GetControlID()] = sender->GetControlText();
        OnFieldChanged(sender->GetControlID());
        return;
    }
    KSDialog::ReceiveNotification(code, sender);
}

void GNFieldDialog::OnFieldChanged(std::uint32_t) {}

bool GNFieldDialog::CreateReplacementControl(std::uint32_t id, KSControl** replacement)
{
    return CreateSessionControl(static_cast<std::int32_t>(m_resourceId), id, replacement);
}

// ---------------------------------------------------------------------------

PlayerConfigDialog::PlayerConfigDialog(std::uint32_t resourceId, int port, platform::Window* parent)
    : GNFieldDialog(resourceId, parent), m_port(port)
{
}

bool PlayerConfigDialog::IsNameValid() { return IsValidPlayerName(GetFieldText(kNameField)); }

void PlayerConfigDialog::LoadSettings()
{
    m_name = platform::GetApplicationProfile().GetString(kSection, kNameKey, "");
    // A first run, with no stored name, starts from the login name. It is written to the profile
    // only on OK.
    if (m_name.empty())
        m_name = GetLoginName();
    SetFieldText(kNameField, m_name);
    SetFieldText(kPortText, std::to_string(m_port));
}

void PlayerConfigDialog::SaveSettings()
{
    m_name = GetFieldText(kNameField);
    platform::GetApplicationProfile().WriteString(kSection, kNameKey, m_name);
}

// IsNameValid is virtual, so a derived dialog adds its own conditions to OK without replacing
// this.
void PlayerConfigDialog::EvaluateOK() { EnableOK(IsNameValid()); }

void PlayerConfigDialog::OnInitDialog()
{
    GNFieldDialog::OnInitDialog();
    // The fields must be filled before OK is judged, and both must be done before the observer is
    // told.
    LoadSettings();
    EvaluateOK();
    NotifySessionDialogReady(*this);
}

void PlayerConfigDialog::OnOK(bool& keepOpen)
{
    // The enabled state is what the player saw; Enter with OK disabled does nothing.
    if (!IsOKEnabled()) {
        keepOpen = true;
        return;
    }
    SaveSettings();
}

void PlayerConfigDialog::ReceiveNotification(int code, KSControl* sender)
{
    GNFieldDialog::ReceiveNotification(code, sender);
}

void PlayerConfigDialog::OnFieldChanged(std::uint32_t id)
{
    if (id == kNameField)
        EvaluateOK();
}

// ---------------------------------------------------------------------------

NewPasswordDialog::NewPasswordDialog(std::string playerName, platform::Window* parent)
    : GNFieldDialog(kTemplateId, parent), m_playerName(std::move(playerName))
{
}

NewPasswordDialog::~NewPasswordDialog() { Wipe(); }

void NewPasswordDialog::Wipe()
{
    WipeSecret(m_password);
    WipeSecret(m_confirmation);
    WipeField(kPasswordField);
    WipeField(kConfirmField);
}

void NewPasswordDialog::OnInitDialog()
{
    GNFieldDialog::OnInitDialog();
    EnableOK(false);
    if (KSControl* field = GetControl(kPasswordField))
        field->TakeFocus();
    SetFieldText(kNameText, m_playerName);
    // Run by hand so that the copy in m_password and the OK state agree with the field as the
    // dialog opens.
    OnFieldChanged(kPasswordField);
    NotifySessionDialogReady(*this);
}

void NewPasswordDialog::OnFieldChanged(std::uint32_t id)
{
    if (id == kPasswordField)
        m_password = GetFieldText(kPasswordField);
    else if (id == kConfirmField)
        m_confirmation = GetFieldText(kConfirmField);
    else
        return;
    // Two empty fields match each other, so emptiness is tested separately.
    EnableOK(!m_password.empty() && m_password == m_confirmation);
}

void NewPasswordDialog::OnOK(bool& keepOpen)
{
    if (!IsOKEnabled()) {
        keepOpen = true;
        return;
    }
    // The protected form is made while the plain text still exists; after Wipe only m_stored
    // remains for the caller.
    m_stored = MakeProtectedPassword(m_password);
    Wipe();
}

// ---------------------------------------------------------------------------

CheckPasswordDialog::CheckPasswordDialog(std::string playerName, std::string scenarioTitle,
                                         platform::Window* parent)
    : GNFieldDialog(kTemplateId, parent), m_playerName(std::move(playerName)),
      m_scenarioTitle(std::move(scenarioTitle))
{
}

CheckPasswordDialog::~CheckPasswordDialog()
{
    WipeSecret(m_entry);
    WipeField(kPasswordField);
}

void CheckPasswordDialog::OnInitDialog()
{
    GNFieldDialog::OnInitDialog();
    if (KSDialogHost* host = GetHost()) {
        host->SetText(kCaptionStart + m_scenarioTitle);
        platform::RedrawFrame(*host);
    }
    if (KSControl* field = GetControl(kPasswordField))
        field->TakeFocus();
    SetFieldText(kNameText, m_playerName);
    // OK is enabled even with nothing typed; CheckEntry turns an empty entry down.
    EnableOK(true);
    NotifySessionDialogReady(*this);
}

void CheckPasswordDialog::OnFieldChanged(std::uint32_t id)
{
    if (id == kPasswordField)
        m_entry = GetFieldText(kPasswordField);
}

bool CheckPasswordDialog::CheckEntry(ScenHumanPlayer& player)
{
    // An empty entry fails without asking the player object. The entry is wiped whatever the
    // outcome, so a second call fails until something is typed again.
    const bool match = !m_entry.empty() && player.CheckPassword(m_entry);
    WipeSecret(m_entry);
    WipeField(kPasswordField);
    return match;
}

std::string CheckPasswordDialog::AnswerChallenge(const std::string& setting, const std::string& challenge,
                                                 int32_t playerId)
{
    std::string key;
    std::string proof;
    // The proof stays empty when no key can be derived from the setting and the entry. The key
    // lives only for this call, and like CheckEntry this uses the entry up.
    if (DerivePasswordKey(setting, m_entry, key))
        proof = MakePasswordProof(key, challenge, playerId);
    WipeSecret(key);
    WipeSecret(m_entry);
    WipeField(kPasswordField);
    return proof;
}
