#pragma once
// The three library calls the stored-value cipher is made of, one implementation per
// platform: OpenSSL's libcrypto on the desktop, the page's cipher library in the
// browser. Same inputs, same bytes out.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::settings::primitives {

// PBKDF2-HMAC-SHA1 with `iterations` rounds into key.size() bytes.
bool Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                    std::array<unsigned char, 32>& key);

// AES-256-CBC over whole 16-byte blocks, no padding added or removed.
std::optional<std::string> Aes256Cbc(std::string_view input,
                                     const std::array<unsigned char, 32>& key, std::string_view iv,
                                     bool encrypt);

// Standard Base64 of `bytes` with "=" padding.
std::string Base64Encode(std::string_view bytes);
// Decodes whole groups of four characters of the alphabet (no "="); nothing when the
// library refuses them.
std::optional<std::string> Base64DecodeGroups(std::string_view groups);

}  // namespace lumora::settings::primitives
