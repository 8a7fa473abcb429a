// A player's password is kept only as a salted slow hash made where it was typed.
#include <gtest/gtest.h>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPasswordForm.h"
#include "foundation/base/ZRRandom.h"

TEST(Passwords, EachFormHasItsOwnSaltAndChecksOnlyTheWholeEntry)
{
    const int seed = 4711;
    ZRRandom::SetSeed(seed);
    const std::string typed = "Overlord9";
    const std::string first = MakeProtectedPassword(typed);
    const std::string second = MakeProtectedPassword(typed);
    EXPECT_EQ(ZRRandom::GetSeed(), seed);

    EXPECT_NE(first, second);
    for (const std::string& form : {first, second}) {
        EXPECT_TRUE(IsProtectedPasswordForm(form));
        EXPECT_TRUE(CheckPasswordEntry(form, typed));
        EXPECT_FALSE(CheckPasswordEntry(form, "Overlord8"));
        EXPECT_FALSE(CheckPasswordEntry(form, ""));
        // a password of 9 characters is not its first 8
        EXPECT_FALSE(CheckPasswordEntry(form, "Overlord"));
        EXPECT_EQ(form.find(typed), std::string::npos);
        EXPECT_EQ(form.find("Overlord"), std::string::npos);
    }
}

TEST(Passwords, APlayerKeepsAFormMadeElsewhereAndStillChecksAPlainText)
{
    ScenHumanPlayer player;
    EXPECT_FALSE(player.HasPassword());
    EXPECT_FALSE(player.CheckPassword(""));

    const std::string form = MakeProtectedPassword("secret");
    player.SetProtectedPassword(form);
    ScenHumanPlayer other;
    other.SetProtectedPassword(form);
    EXPECT_TRUE(player.HasPassword());
    EXPECT_TRUE(player.CheckPassword("secret"));
    EXPECT_TRUE(other.CheckPassword("secret"));
    EXPECT_FALSE(player.CheckPassword("Secret"));

    player.SetPassword("another");
    EXPECT_TRUE(player.CheckPassword("another"));
    EXPECT_FALSE(player.CheckPassword("secret"));

    // a stored plain text (such as a peer's 8-character form) checks on an exact match only
    ScenHumanPlayer old;
    old.SetProtectedPassword("k3y\x7f!xyz");
    EXPECT_TRUE(old.CheckPassword("k3y\x7f!xyz"));
    EXPECT_FALSE(old.CheckPassword("k3y\x7f!xy"));
    EXPECT_FALSE(old.CheckPassword("k3y\x7f!xyZ"));
}

TEST(Passwords, AWipedSecretLeavesNoByteBehind)
{
    std::string secret(40, 'p');
    const char* data = secret.data();
    const size_t capacity = secret.capacity();
    WipeSecret(secret);
    EXPECT_TRUE(secret.empty());
    ASSERT_EQ(secret.data(), data);
    for (size_t i = 0; i < capacity; ++i)
        EXPECT_EQ(data[i], '\0');
}

// The host's check: the key the claimer derives from the entry and the form's
// setting is the one the stored form holds, so the proofs agree only for the
// right entry; the setting carries no hash, and a challenge or player of
// another game gives another proof. A plain text checks the same way.
TEST(Passwords, AProofFromTheSettingAndTheEntryMatchesOnlyTheStoredForm)
{
    for (const std::string& stored : {MakeProtectedPassword("Overlord9"), std::string("Overlord9")}) {
        SCOPED_TRACE(stored);
        const std::string setting = GetPasswordSetting(stored);
        EXPECT_TRUE(IsPasswordSetting(setting));
        EXPECT_EQ(stored.rfind(setting, 0), 0u);
        std::string held;
        ASSERT_TRUE(GetStoredPasswordKey(stored, held));
        if (IsProtectedPasswordForm(stored)) {
            EXPECT_FALSE(setting.empty());
            // the setting lacks the hash: nothing to guess against
            EXPECT_EQ(setting.find(stored.substr(stored.rfind('$') + 1)), std::string::npos);
        } else {
            EXPECT_TRUE(setting.empty());
        }
        std::string right, wrong;
        ASSERT_TRUE(DerivePasswordKey(setting, "Overlord9", right));
        ASSERT_TRUE(DerivePasswordKey(setting, "Overlord8", wrong));
        EXPECT_EQ(right, held);
        const std::string proof = MakePasswordProof(right, "challenge", 12);
        EXPECT_TRUE(CheckPasswordProof(held, "challenge", 12, proof));
        EXPECT_FALSE(CheckPasswordProof(held, "challenge", 12, MakePasswordProof(wrong, "challenge", 12)));
        EXPECT_FALSE(CheckPasswordProof(held, "another", 12, proof));
        EXPECT_FALSE(CheckPasswordProof(held, "challenge", 13, proof));
        EXPECT_FALSE(CheckPasswordProof(held, "challenge", 12, proof.substr(1)));
        ScenHumanPlayer player;
        player.SetProtectedPassword(stored);
        EXPECT_EQ(player.GetPasswordSetting(), setting);
        EXPECT_TRUE(player.CheckPasswordProof("challenge", MakePasswordProof(right, "challenge", player.GetObjectID())));
    }
    EXPECT_NE(MakePasswordChallenge(), MakePasswordChallenge());
    EXPECT_EQ(MakePasswordChallenge().size(), 64u);
}

// What a hostile peer may send as a setting: another kind, costs that would
// hold the machine up, a salt of another length, or text after the salt.
TEST(Passwords, OnlyASettingThisProgramWouldMakeDerivesAKey)
{
    const std::string setting = GetPasswordSetting(MakeProtectedPassword("x"));
    const std::string salt = setting.substr(setting.rfind('$') + 1);
    const std::string head = "$argon2id$v=19$";
    struct Case {
        std::string setting;
        bool taken;
    };
    for (const Case& c : {Case{setting, true}, Case{head + "m=262144,t=16,p=1$" + salt, true},
                          Case{head + "m=262145,t=2,p=1$" + salt, false}, Case{head + "m=65536,t=17,p=1$" + salt, false},
                          Case{head + "m=65536,t=0,p=1$" + salt, false}, Case{head + "m=65536,t=2,p=4$" + salt, false},
                          Case{head + "m=65536,t=2,p=1$" + salt.substr(2), false},
                          Case{head + "m=65536,t=2,p=1$" + salt + "$x", false},
                          Case{"$argon2d$v=19$m=65536,t=2,p=1$" + salt, false}, Case{"$scrypt$ln=4,r=8,p=1$" + salt, false},
                          Case{head + "v=16$m=65536,t=2,p=1$" + salt, false}}) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(IsPasswordSetting(c.setting), c.taken);
        std::string key;
        if (!c.taken) {
            EXPECT_FALSE(DerivePasswordKey(c.setting, "x", key));
        }
    }
    std::string key;
    EXPECT_FALSE(GetStoredPasswordKey("", key));
    EXPECT_FALSE(GetStoredPasswordKey(head + "m=65536,t=2,p=1$" + salt + "$short", key));
}
