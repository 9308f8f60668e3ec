#include <gtest/gtest.h>

#include <string>

#include "settings/CipherSettings.h"
#include "settings/StoredValueCipher.h"

namespace lumora::settings {
namespace {

const CipherInputs& defaults() {
    return BuildCipherInputs();
}

// Expected values computed with the openssl command line, independently of this code:
// clang-format off
//   KEY=$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:870312465
//         -kdfopt salt:870312465 -kdfopt iter:1000 PBKDF2 | tr -d ':')
//   IV=$(printf 'qwmvtzrplbxndkfj' | xxd -p)
//   { printf '0'; head -c 15 /dev/zero; } | openssl enc -aes-256-cbc -nopad -K $KEY -iv $IV | base64
//   printf '1234567890123456' | openssl enc -aes-256-cbc -nopad -K $KEY -iv $IV | base64
//   { printf '12345678901234567'; head -c 15 /dev/zero; } |
//         openssl enc -aes-256-cbc -nopad -K $KEY -iv $IV | base64 -w0
// clang-format on
TEST(StoredValueCipher, MatchesTheOpensslCommandLine) {
    struct Case {
        const char* plain;
        const char* expected;
    };
    const Case cases[] = {
        {"0", "Qe2/naFLpNjFux4rDIjylQ=="},
        // A whole block gets no extra block of padding.
        {"1234567890123456", "H29YIJptcy2yJdauFLaIyg=="},
        // One byte more needs a second, zero-padded block.
        {"12345678901234567", "H29YIJptcy2yJdauFLaIyublmhyLfonFifxQ1588iAg="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        auto encrypted = EncryptStoredValue(c.plain, defaults());
        ASSERT_TRUE(encrypted.has_value());
        EXPECT_EQ(*encrypted, c.expected);
        EXPECT_EQ(DecryptStoredValue(c.expected, defaults()), std::string(c.plain));
    }
}

TEST(StoredValueCipher, RoundTripsScoresAndText) {
    const std::string texts[] = {"",
                                 "7",
                                 "-100",
                                 "2147483647",
                                 "-2147483648",
                                 "İşler kart attınız!!!",
                                 std::string(40, 'x')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        auto encrypted = EncryptStoredValue(text, defaults());
        ASSERT_TRUE(encrypted.has_value());
        EXPECT_EQ(encrypted->size() % 4, 0u);
        // Same text, same string: the IV is fixed.
        EXPECT_EQ(EncryptStoredValue(text, defaults()), encrypted);
        EXPECT_EQ(DecryptStoredValue(*encrypted, defaults()), text);
    }
    // Every stored score fits one block: 24 Base64 characters.
    EXPECT_EQ(EncryptStoredValue("-2147483648", defaults())->size(), 24u);
}

TEST(StoredValueCipher, RejectsUndecipherableInput) {
    const std::string oneBlock = *EncryptStoredValue("0", defaults());
    const std::string cases[] = {
        "not base64!",                // outside the alphabet
        "Qe2/naFLpNjFux4rDIjylQ=",    // not whole groups of four
        "Qe2/naFLpNjFux4rDIjy=lQ=",   // "=" in the middle
        "Qe2/naFLpNjFux4rDIjylQ===",  // too much padding
        "AAAA",                       // 3 bytes: not a whole block
        oneBlock.substr(0, 20),       // truncated
        "Qe2/naFLpNjFux4r DIjylQ==",  // embedded space
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DecryptStoredValue(text, defaults()).has_value());
    }
}

TEST(StoredValueCipher, OtherInputsCannotReadTheValue) {
    const std::string stored = *EncryptStoredValue("12345", defaults());
    CipherInputs other = defaults();
    other.passwordHash = "123456789";
    auto result = DecryptStoredValue(stored, other);
    EXPECT_NE(result, std::optional<std::string>("12345"));
}

TEST(StoredValueCipher, RefusesAnIvOfTheWrongLength) {
    CipherInputs badIv = defaults();
    badIv.viKey = "short";
    EXPECT_FALSE(EncryptStoredValue("0", badIv).has_value());
    EXPECT_FALSE(DecryptStoredValue("Qe2/naFLpNjFux4rDIjylQ==", badIv).has_value());
}

TEST(StoredValueCipher, SaltAndIvAreAsciiWhileThePasswordIsUtf8) {
    const auto encrypt = [](const CipherInputs& in) { return EncryptStoredValue("42", in); };
    CipherInputs questionMarks = defaults();
    questionMarks.saltKey = "8703124?5";
    questionMarks.viKey = "qwmvtzrplbxndk?j";
    CipherInputs accented = defaults();
    accented.saltKey = "8703124ş5";       // one character, two UTF-8 bytes
    accented.viKey = "qwmvtzrplbxndkğj";  // 16 characters, 17 bytes
    ASSERT_TRUE(encrypt(accented).has_value());
    EXPECT_EQ(encrypt(accented), encrypt(questionMarks));
    EXPECT_NE(encrypt(questionMarks), encrypt(defaults()));

    // The password keeps its UTF-8 bytes: a non-ASCII password is not its '?' form.
    CipherInputs passwordAccented = defaults();
    passwordAccented.passwordHash = "8703124ş5";
    CipherInputs passwordQuestion = defaults();
    passwordQuestion.passwordHash = "8703124?5";
    EXPECT_NE(encrypt(passwordAccented), encrypt(passwordQuestion));

    // A stray byte and a four-byte character each become one '?'.
    EXPECT_EQ(AsciiBytes(std::string("a\xFF") + "b𝄞"), "a?b?");
}

TEST(Base64, HandlesEveryPaddingLength) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), std::string(c.bytes));
    }
}

TEST(Base64, RefusesTextThatIsNotStrictBase64) {
    const char* cases[] = {
        "Zm9vY===",  // three padding characters
        "Zm9v====",  // a whole group of padding
        "Zg=A",      // "=" before the end
        "Zm9vYg=",   // not whole groups of four
        "Zm9v\nYg==",
        "Zm9-",      // URL-safe alphabet
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64Decode(text), std::nullopt);
    }
}

TEST(Utf8, AcceptsTextAndRejectsBrokenSequences) {
    EXPECT_TRUE(IsValidUtf8("Sıra sizde değil! ¿€𝄞"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));          // cut short
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(IsValidUtf8("\xFF"));
}

}  // namespace
}  // namespace lumora::settings
