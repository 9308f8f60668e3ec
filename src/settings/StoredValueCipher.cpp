/*
 * Turns short texts into Base64 cipher text and back. Encrypting pads, enciphers and encodes;
 * decrypting takes the same steps in reverse, checks the data between them and gives nothing as
 * soon as one fails. runCipher is the shared middle step for both directions and gets its key
 * through deriveKey, whose one-entry cache is the only state this code keeps between calls.
 */
#include "settings/StoredValueCipher.h"

#include <array>
#include <cstdint>
#include <utility>

#include "log/Log.h"
#include "settings/CipherPrimitives.h"

namespace lumora::settings {

namespace {

using Key = std::array<unsigned char, kCipherKeyBytes>;

bool deriveKeyOnce(const CipherInputs& inputs, Key& key) {
    // The password goes in as UTF-8, the salt as ASCII.
    return primitives::Pbkdf2HmacSha1(inputs.passwordHash, AsciiBytes(inputs.saltKey),
                                      kCipherIterations, key);
}

// The derivation is deliberately slow and every stored value goes through it:
// the key of the last inputs is kept, as the game always uses the same ones.
bool deriveKey(const CipherInputs& inputs, Key& key) {
    // Holds its own copies of the strings, so the comparison does not depend on the caller's
    // buffers. The IV is left out because it plays no part in deriving the key.
    struct Last {
        std::string passwordHash, saltKey;
        Key key{};
        bool valid = false;
    };
    static Last last;
    if (last.valid && last.passwordHash == inputs.passwordHash && last.saltKey == inputs.saltKey) {
        key = last.key;
        return true;
    }
    // A failed derivation returns before `last` is touched, so the earlier entry stays usable.
    if (!deriveKeyOnce(inputs, key)) return false;
    last = {std::string(inputs.passwordHash), std::string(inputs.saltKey), key, true};
    return true;
}

// Runs AES-256-CBC over whole blocks without library padding, in either direction.
std::optional<std::string> runCipher(std::string_view input, const CipherInputs& inputs,
                                     bool encrypt) {
    const std::string ivBytes = AsciiBytes(inputs.viKey);
    // Measured after AsciiBytes, so characters count and not UTF-8 bytes: 15 letters and one "é"
    // are 17 bytes as UTF-8 but pass as 16.
    if (ivBytes.size() != kCipherBlockBytes) {
        log::error("stored-value cipher: the IV setting must be 16 characters");
        return std::nullopt;
    }
    // Without library padding only whole blocks can be processed. Empty input passes this test.
    if (input.size() % kCipherBlockBytes != 0) {
        return std::nullopt;
    }
    Key key{};
    if (!deriveKey(inputs, key)) {
        log::error("stored-value cipher: key derivation failed");
        return std::nullopt;
    }
    return primitives::Aes256Cbc(input, key, ivBytes, encrypt);
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // "=" also ends here, so padding is refused wherever Base64Decode has not already set it
    // aside.
    return -1;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) { return primitives::Base64Encode(bytes); }

std::optional<std::string> Base64Decode(std::string_view text) {
    // Strict form only: whole groups of four, the alphabet, "=" at the very end.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    size_t padding = 0;
    // Counts two signs at most. In "A===" the third one stays in the part checked below and is
    // refused there.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (base64Value(text[i]) < 0) {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::string();
    }
    // Decode the padded positions as zero bits ('A') and drop their bytes afterwards,
    // so the result does not depend on how the library treats "=".
    std::string groups(text);
    groups.replace(groups.size() - padding, padding, padding, 'A');
    auto decoded = primitives::Base64DecodeGroups(groups);
    if (!decoded || decoded->size() != 3 * (groups.size() / 4)) {
        return std::nullopt;
    }
    std::string out = std::move(*decoded);
    // For "QQ==" the padding is 2: "QQAA" decodes to three bytes, the last two are dropped and "A"
    // remains.
    out.resize(out.size() - padding);
    return out;
}

namespace {

// Length of the well-formed UTF-8 sequence starting at bytes[i], or 0 when the
// bytes there are not one.
size_t utf8SequenceLength(std::string_view bytes, size_t i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads bytes[i + extra]. A lone 0xC3 at the end has one byte
    // left and needs two, so it is refused.
    if (bytes.size() - i <= extra) {
        return 0;
    }
    for (size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(bytes[i + k]);
        if ((cc & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point that needs each length, indexed by `extra`. It refuses overlong
    // forms: C0 80 decodes to 0, below 0x80. The test below also refuses surrogates and values
    // past the Unicode range.
    static constexpr uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return extra + 1;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = utf8SequenceLength(bytes, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string AsciiBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8SequenceLength(text, i);
        out += n == 1 ? text[i] : '?';
        // An invalid byte has length 0, so the step is forced to 1; otherwise the loop would stay
        // on it forever.
        i += n == 0 ? 1 : n;
    }
    return out;
}

std::optional<std::string> EncryptStoredValue(std::string_view plainText,
                                              const CipherInputs& inputs) {
    std::string padded(plainText);
    // "250" has 3 bytes and gets 13 zero bytes; a text of exactly 16 bytes gets none.
    const size_t rest = padded.size() % kCipherBlockBytes;
    if (rest != 0) {
        padded.append(kCipherBlockBytes - rest, '\0');
    }
    auto cipherBytes = runCipher(padded, inputs, true);
    if (!cipherBytes) {
        return std::nullopt;
    }
    return Base64Encode(*cipherBytes);
}

std::optional<std::string> DecryptStoredValue(std::string_view encoded,
                                              const CipherInputs& inputs) {
    auto cipherBytes = Base64Decode(encoded);
    if (!cipherBytes || cipherBytes->size() % kCipherBlockBytes != 0) {
        return std::nullopt;
    }
    auto plain = runCipher(*cipherBytes, inputs, false);
    if (!plain) {
        return std::nullopt;
    }
    // The padding length is not stored, so every trailing zero byte counts as padding. A text that
    // itself ends in NUL comes back shorter.
    while (!plain->empty() && plain->back() == '\0') {
        plain->pop_back();
    }
    // Deciphering with other settings can still yield bytes, so the result is checked for being
    // text. A caller that needs a number parses it as well, as LoadMyPrefs does.
    if (!IsValidUtf8(*plain)) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace lumora::settings
