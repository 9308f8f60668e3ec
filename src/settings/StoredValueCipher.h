#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "settings/CipherSettings.h"

// The small cipher that protects the stored cumulative points:
// key = PBKDF2-HMAC-SHA1(password, salt, 1000 iterations, 32 bytes),
// AES-256-CBC with a fixed IV, plaintext padded with zero bytes to a whole
// block (none when already whole), standard Base64 with "=" padding.
// The fixed IV makes the same text always encipher to the same string.
namespace lumora::settings {

inline constexpr int kCipherIterations = 1000;
inline constexpr int kCipherKeyBytes = 32;
inline constexpr int kCipherBlockBytes = 16;

// Base64 text of the enciphered bytes, or nothing when the inputs are unusable
// (an IV that is not 16 characters) or the cipher library fails.
std::optional<std::string> EncryptStoredValue(std::string_view plainText,
                                              const CipherInputs& inputs);

// The plain text with trailing NULs removed, or nothing when `encoded` is not
// strict Base64, its bytes are not whole cipher blocks, or the deciphered bytes
// are not valid UTF-8. Never reads outside its input.
std::optional<std::string> DecryptStoredValue(std::string_view encoded, const CipherInputs& inputs);

// Standard Base64 helpers used by the cipher (exposed for tests).
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

bool IsValidUtf8(std::string_view bytes);

// The salt and the IV go into the cipher as ASCII: every character outside
// ASCII (and every byte that is not UTF-8) becomes one '?'.
std::string AsciiBytes(std::string_view text);

}  // namespace lumora::settings
