/*
 * Makes and checks stored passwords with libsodium, and lets knowledge of a password be shown by a
 * keyed answer to a random challenge. A stored text is either an Argon2 string or plain text, and
 * each function tells them apart by the prefix. For a proof, GetPasswordSetting takes the setting
 * from the stored form and DerivePasswordKey turns it and the entry into a key. With the right
 * entry this equals the key from GetStoredPasswordKey, so MakePasswordProof gives the same answer
 * on both sides.
 */
#include "ai/scheduling/ScenPasswordForm.h"

#include <sodium.h>

#include <cstdio>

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
    // The library draws a new salt on each call, so the same text gives a different string each
    // time; compare with CheckPasswordEntry, not by equality. A failure usually means the memory
    // couldn't be had.
    if (crypto_pwhash_str(out, text.data(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw ZRException("The password could not be protected");
    return std::string(out);
}

bool IsProtectedPasswordForm(const std::string& stored)
{
    // Searching backwards from position 0 tests the start of the text only.
    for (const char* prefix : {crypto_pwhash_argon2id_STRPREFIX, crypto_pwhash_argon2i_STRPREFIX})
        if (stored.rfind(prefix, 0) == 0)
            return true;
    return false;
}

bool CheckPasswordEntry(const std::string& stored, const std::string& entry)
{
    // With nothing stored, no entry matches, not even an empty one.
    if (stored.empty())
        return false;
    InitialiseSodium();
    if (IsProtectedPasswordForm(stored))
        return crypto_pwhash_str_verify(stored.c_str(), entry.data(), entry.size()) == 0;
    // The comparison below reads stored.size() bytes from both texts, so the lengths must agree
    // first.
    if (stored.size() != entry.size())
        return false;
    return sodium_memcmp(stored.data(), entry.data(), stored.size()) == 0;
}

void WipeSecret(std::string& secret)
{
    // Growing to the full capacity doesn't reallocate and brings bytes left by an earlier, longer
    // text into the wiped range. With 8 characters in a capacity of 31, all 31 bytes are zeroed.
    secret.resize(secret.capacity());
    if (!secret.empty())
        sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

namespace {

// What this program spends at most on one derivation: above its own forms'
// costs, far below what would hold a machine up.
constexpr unsigned long long kMaxMemoryKiB = 256ull * 1024;
constexpr unsigned long long kMaxPasses = 16;
constexpr size_t kChallengeBytes = 32;
// The length of the hash in this program's stored forms.
constexpr size_t kKeyBytes = 32;

std::string ToHex(const unsigned char* bytes, size_t count)
{
    // Two digits a byte and the closing zero that sodium_bin2hex writes: 32 bytes need 65
    // characters, and pop_back leaves 64.
    std::string text(count * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, count);
    text.pop_back();
    return text;
}

bool FromBase64(const std::string& text, std::string& bytes)
{
    // Decoded bytes are fewer than the characters, so the text's length is room enough; 43
    // characters give 32 bytes. No characters are ignored and no end pointer is passed, so
    // anything after the valid part makes the decoding fail.
    bytes.assign(text.size(), '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.c_str(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0)
        return false;
    bytes.resize(length);
    return true;
}

std::string PlainKey(const std::string& text)
{
    // The digest has 32 bytes, the same length as kKeyBytes, so plain and derived keys have one
    // size. They are raw bytes and may contain zeros, hence the explicit length.
    unsigned char key[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(key, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return std::string(reinterpret_cast<const char*>(key), sizeof key);
}

struct Setting {
    int algorithm = 0;
    unsigned long long memoryKiB = 0;
    unsigned long long passes = 0;
    std::string salt;
};

// "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>", as this program's forms have it.
bool ParseSetting(const std::string& setting, Setting& out)
{
    // Once the prefix is cut off, the rest reads like "v=19$m=65536,t=2,p=1$" and the salt. The
    // algorithm is set before the other checks, so the caller must use out only when the result is
    // true.
    std::string rest;
    if (setting.rfind(crypto_pwhash_argon2id_STRPREFIX, 0) == 0) {
        out.algorithm = crypto_pwhash_ALG_ARGON2ID13;
        rest = setting.substr(std::string(crypto_pwhash_argon2id_STRPREFIX).size());
    } else if (setting.rfind(crypto_pwhash_argon2i_STRPREFIX, 0) == 0) {
        out.algorithm = crypto_pwhash_ALG_ARGON2I13;
        rest = setting.substr(std::string(crypto_pwhash_argon2i_STRPREFIX).size());
    } else {
        return false;
    }
    unsigned long long memory = 0, passes = 0;
    char salt[64] = {};
    int consumed = 0;
    // The end position must equal the length of the rest, which refuses trailing characters. The
    // width 63 leaves room for the closing zero in the salt buffer.
    if (std::sscanf(rest.c_str(), "v=19$m=%llu,t=%llu,p=1$%63[A-Za-z0-9+/]%n", &memory, &passes, salt, &consumed) != 3 ||
        static_cast<size_t>(consumed) != rest.size())
        return false;
    // The costs come from the text, so they are bounded before any derivation uses them. The
    // library's minimum is in bytes and is divided by 1024 to match the KiB value.
    if (memory < crypto_pwhash_MEMLIMIT_MIN / 1024 || memory > kMaxMemoryKiB || passes < 1 || passes > kMaxPasses)
        return false;
    // crypto_pwhash takes no salt length and reads a fixed 16 bytes, so a salt of another size
    // must be refused.
    if (!FromBase64(salt, out.salt) || out.salt.size() != crypto_pwhash_SALTBYTES)
        return false;
    out.memoryKiB = memory;
    out.passes = passes;
    return true;
}

} // namespace

std::string GetPasswordSetting(const std::string& stored)
{
    if (!IsProtectedPasswordForm(stored))
        return std::string();
    // The hash follows the last '$', so cutting there keeps algorithm, costs and salt. A plain
    // stored text gives an empty setting, which DerivePasswordKey answers with the plain key.
    const size_t last = stored.rfind('$');
    return last == std::string::npos ? std::string() : stored.substr(0, last);
}

bool GetStoredPasswordKey(const std::string& stored, std::string& key)
{
    if (stored.empty())
        return false;
    if (!IsProtectedPasswordForm(stored)) {
        key = PlainKey(stored);
        return true;
    }
    Setting setting;
    const size_t last = stored.rfind('$');
    // The key may already be written when the length check fails, so it counts only when the
    // result is true.
    return last != std::string::npos && ParseSetting(stored.substr(0, last), setting) &&
           FromBase64(stored.substr(last + 1), key) && key.size() == kKeyBytes;
}

bool IsPasswordSetting(const std::string& setting)
{
    Setting parsed;
    return setting.empty() || ParseSetting(setting, parsed);
}

bool DerivePasswordKey(const std::string& setting, const std::string& entry, std::string& key)
{
    if (setting.empty()) {
        key = PlainKey(entry);
        return true;
    }
    Setting parsed;
    if (!ParseSetting(setting, parsed))
        return false;
    InitialiseSodium();
    key.assign(kKeyBytes, '\0');
    // The same algorithm, passes, memory and salt as in the stored form are needed to get the same
    // hash. Memory goes back to bytes: 65536 KiB become 67108864.
    return crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), key.size(), entry.data(), entry.size(),
                         reinterpret_cast<const unsigned char*>(parsed.salt.data()), parsed.passes,
                         static_cast<size_t>(parsed.memoryKiB * 1024), parsed.algorithm) == 0;
}

std::string MakePasswordChallenge()
{
    InitialiseSodium();
    unsigned char bytes[kChallengeBytes];
    randombytes_buf(bytes, sizeof bytes);
    return ToHex(bytes, sizeof bytes);
}

std::string MakePasswordProof(const std::string& key, const std::string& challenge, int32_t playerId)
{
    InitialiseSodium();
    // The player id is part of the message, so a proof made for player 7 doesn't fit player 8 with
    // the same key and challenge.
    const std::string message = challenge + ":" + std::to_string(playerId);
    unsigned char proof[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    crypto_auth_hmacsha256_final(&state, proof);
    return ToHex(proof, sizeof proof);
}

bool CheckPasswordProof(const std::string& key, const std::string& challenge, int32_t playerId,
                        const std::string& proof)
{
    const std::string expected = MakePasswordProof(key, challenge, playerId);
    // The size is compared first because sodium_memcmp reads that many bytes from both. The
    // expected digits are lower case, so a proof in capitals doesn't match.
    return proof.size() == expected.size() && sodium_memcmp(proof.data(), expected.data(), proof.size()) == 0;
}
