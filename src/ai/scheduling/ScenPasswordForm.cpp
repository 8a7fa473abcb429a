#include "ai/scheduling/ScenPasswordForm.h"

#include <sodium.h>

#include "foundation/base/ZRException.h"

namespace {

void InitialiseSodium()
{
    // Idempotent and thread-safe; only a failed start would answer -1.
    if (sodium_init() < 0)
        throw ZRException("The password library could not be started");
}

} // namespace

std::string MakeProtectedPassword(const std::string& text)
{
    InitialiseSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, text.data(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw ZRException("The password could not be protected");
    return std::string(out);
}

bool IsProtectedPasswordForm(const std::string& stored)
{
    for (const char* prefix : {crypto_pwhash_argon2id_STRPREFIX, crypto_pwhash_argon2i_STRPREFIX})
        if (stored.rfind(prefix, 0) == 0)
            return true;
    return false;
}

bool CheckPasswordEntry(const std::string& stored, const std::string& entry)
{
    if (stored.empty())
        return false;
    InitialiseSodium();
    if (IsProtectedPasswordForm(stored))
        return crypto_pwhash_str_verify(stored.c_str(), entry.data(), entry.size()) == 0;
    if (stored.size() != entry.size())
        return false;
    return sodium_memcmp(stored.data(), entry.data(), stored.size()) == 0;
}

void WipeSecret(std::string& secret)
{
    secret.resize(secret.capacity());
    if (!secret.empty())
        sodium_memzero(secret.data(), secret.size());
    secret.clear();
}
