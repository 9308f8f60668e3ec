// The stored-value cipher's library calls on the desktop: OpenSSL's libcrypto.
#include <openssl/evp.h>

#include <memory>

#include "settings/CipherPrimitives.h"

namespace lumora::settings::primitives {

bool Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                    std::array<unsigned char, 32>& key) {
    // OpenSSL writes straight into key and returns 1 on success, so anything else is reported as
    // false.
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                             reinterpret_cast<const unsigned char*>(salt.data()),
                             static_cast<int>(salt.size()), iterations, EVP_sha1(),
                             static_cast<int>(key.size()), key.data()) == 1;
}

namespace {
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;
}  // namespace

std::optional<std::string> Aes256Cbc(std::string_view input,
                                     const std::array<unsigned char, 32>& key, std::string_view iv,
                                     bool encrypt) {
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        return std::nullopt;
    }
    // Padding is switched off after the init call, which has to set up the context first; left on,
    // encryption would append padding and decryption would try to strip it.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                          reinterpret_cast<const unsigned char*>(iv.data()),
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return std::nullopt;
    }
    // One block of headroom, as OpenSSL asks of an update's output buffer: 32 input bytes get 48,
    // and the resize below cuts it back to 32.
    std::string out(input.size() + 16, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int finalWritten = 0;
    // Without padding the final step adds no bytes and fails when a partial block remains: 20
    // input bytes leave 4 over and give nullopt.
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), outBytes + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    // EVP_EncodeBlock writes 4 characters per started group of 3 bytes, then a NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    // The count leaves out the closing NUL, so this drops it: 4 bytes get a buffer of 9 and end as
    // 8 characters.
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64DecodeGroups(std::string_view groups) {
    std::string out(3 * (groups.size() / 4), '\0');
    // Each four characters count as 3 bytes, 8 giving 6. A "=" would decode to extra zero bytes,
    // which is why the groups come without it.
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(groups.data()),
                                  static_cast<int>(groups.size()));
    if (n < 0) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace lumora::settings::primitives
