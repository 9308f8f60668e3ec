// The stored-value cipher's library calls in the browser. The browser's own WebCrypto
// only answers asynchronously, and the game reads and writes its points in one call,
// so the page loads an audited synchronous library (noble's hashes and ciphers) as
// globalThis.lumoraCipher before the game starts; Base64 is the browser's own.
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "settings/CipherPrimitives.h"

// Each returns a malloc'd buffer (its length at *outLength) or 0 when the library
// is missing or refused the input.
// clang-format off
EM_JS(char*, lumora_pbkdf2_sha1, (const char* password, int passwordLength, const char* salt,
                                  int saltLength, int iterations, int keyLength, int* outLength), {
    const c = globalThis.lumoraCipher;
    if (!c) return 0;
    try {
        // slice copies the bytes out of the program's memory, so the library works on its own
        // arrays and nothing it does to them reaches the caller's buffers.
        const key = c.pbkdf2Sha1(HEAPU8.slice(password, password + passwordLength),
                                 HEAPU8.slice(salt, salt + saltLength), iterations, keyLength);
        const out = _malloc(key.length);
        // HEAPU8 is named again only after _malloc, because an allocation that grows memory
        // replaces the view.
        HEAPU8.set(key, out);
        // outLength is a byte address while HEAP32 counts 4-byte words: address 4096 is index
        // 1024.
        HEAP32[outLength >> 2] = key.length;
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, lumora_aes256cbc, (const char* input, int inputLength, const char* key,
                                const char* iv, int encrypt, int* outLength), {
    const c = globalThis.lumoraCipher;
    if (!c) return 0;
    try {
        // Exactly 32 key bytes and 16 IV bytes are read whatever the caller holds, so the sizes
        // have to be settled on the C++ side; !! turns the int flag into a boolean.
        const result = c.aes256Cbc(HEAPU8.slice(key, key + 32), HEAPU8.slice(iv, iv + 16),
                                   HEAPU8.slice(input, input + inputLength), !!encrypt);
        // At least one byte is asked for, since malloc(0) may return null and take would then
        // report an empty result as a failure.
        const out = _malloc(Math.max(result.length, 1));
        HEAPU8.set(result, out);
        HEAP32[outLength >> 2] = result.length;
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, lumora_base64, (const char* input, int inputLength, int decode, int* outLength), {
    try {
        let out;
        if (decode) {
            // atob gives one character per decoded byte, with codes 0 to 255, and throws on text
            // it rejects, which the catch turns into 0.
            const text = atob(UTF8ToString(input, inputLength));
            out = new Uint8Array(text.length);
            for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
        } else {
            let text = "";
            // btoa takes only codes up to 255, so each byte becomes one character of its own: the
            // bytes 77, 97, 110 make "Man", encoded as "TWFu".
            for (let i = 0; i < inputLength; ++i) text += String.fromCharCode(HEAPU8[input + i]);
            out = new TextEncoder().encode(btoa(text));
        }
        const p = _malloc(Math.max(out.length, 1));
        HEAPU8.set(out, p);
        HEAP32[outLength >> 2] = out.length;
        return p;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace {

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using Bytes = std::unique_ptr<char, FreeDeleter>;

// Takes ownership of the buffer: null means failure; otherwise the bytes are copied with an
// explicit length, so zero bytes inside survive, and the buffer is freed on return.
std::optional<std::string> take(char* bytes, int length) {
    if (!bytes) return std::nullopt;
    Bytes owned(bytes);
    return std::string(bytes, static_cast<size_t>(length));
}

}  // namespace

namespace lumora::settings::primitives {

bool Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                    std::array<unsigned char, 32>& key) {
    int length = 0;
    auto derived = take(lumora_pbkdf2_sha1(password.data(), static_cast<int>(password.size()),
                                           salt.data(), static_cast<int>(salt.size()), iterations,
                                           static_cast<int>(key.size()), &length),
                        length);
    // Checked before the copy, so key keeps its old contents on failure and is never partly
    // filled.
    if (!derived || derived->size() != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>((*derived)[i]);
    return true;
}

std::optional<std::string> Aes256Cbc(std::string_view input,
                                     const std::array<unsigned char, 32>& key, std::string_view iv,
                                     bool encrypt) {
    if (iv.size() != 16) return std::nullopt;
    int length = 0;
    return take(lumora_aes256cbc(input.data(), static_cast<int>(input.size()),
                                 reinterpret_cast<const char*>(key.data()), iv.data(),
                                 encrypt ? 1 : 0, &length),
                length);
}

std::string Base64Encode(std::string_view bytes) {
    int length = 0;
    // A failed call and empty input both come out as an empty string.
    return take(lumora_base64(bytes.data(), static_cast<int>(bytes.size()), 0, &length), length)
        .value_or("");
}

std::optional<std::string> Base64DecodeGroups(std::string_view groups) {
    int length = 0;
    return take(lumora_base64(groups.data(), static_cast<int>(groups.size()), 1, &length), length);
}

}  // namespace lumora::settings::primitives
