#pragma once
// Players' passwords are never kept as typed: only a salted slow hash string
// (Argon2id through libsodium) made on the machine where the text was entered.
#include <cstdint>
#include <string>

// The protected form of the text; throws ZRException when the hash cannot be
// made (out of memory). Never draws from the simulation's random generator.
std::string MakeProtectedPassword(const std::string& text);
// Whether the stored text is a protected form rather than a plain text.
bool IsProtectedPasswordForm(const std::string& stored);
// True when the entry matches: a protected form is verified by its own salt and
// hash; any other stored text must equal the entry exactly, compared in
// constant time for equal lengths.
bool CheckPasswordEntry(const std::string& stored, const std::string& entry);
// Overwrites every byte the string holds, then empties it.
void WipeSecret(std::string& secret);

// A check by challenge, so that a machine proves it knows a player's password
// to the machine that keeps the stored form, and neither sends what the form
// holds. The keeper sends the form's setting (the hash's kind, costs and salt,
// without the hash) and a fresh challenge; the claimer derives the key from the
// entry and the setting, the keeper reads it from the stored form, and both
// make the proof: a keyed hash of the challenge and the player's id.
//
// The stored form without its hash; empty for a plain text, whose key is a
// hash of the text alone.
std::string GetPasswordSetting(const std::string& stored);
// The key the stored form holds; false when it holds none it can give.
bool GetStoredPasswordKey(const std::string& stored, std::string& key);
// Whether the setting (empty for a plain text) is one DerivePasswordKey takes.
bool IsPasswordSetting(const std::string& setting);
// The key of the entry under the setting; false for a setting this program
// would not make (another kind, costs above what it would spend, a salt of
// another length), so that a hostile peer cannot make it work without end.
bool DerivePasswordKey(const std::string& setting, const std::string& entry, std::string& key);
// A fresh challenge, as text.
std::string MakePasswordChallenge();
// The proof for the challenge, as text; compared in constant time.
std::string MakePasswordProof(const std::string& key, const std::string& challenge, int32_t playerId);
bool CheckPasswordProof(const std::string& key, const std::string& challenge, int32_t playerId,
                        const std::string& proof);
