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
