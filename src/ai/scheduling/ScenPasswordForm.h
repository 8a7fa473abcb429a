#pragma once
// Players' passwords are never kept as typed: only a salted slow hash string
// (Argon2id through libsodium) made on the machine where the text was entered.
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
