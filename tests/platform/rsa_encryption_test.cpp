/*
 * Checks RSA encryption with a PEM public key by decrypting the result with the matching private
 * key. A KeyPair generates a key, hands out its public half in a chosen PEM form, and later opens
 * the block that FromBase64 restored from the returned text. Unusable keys and texts must raise
 * RsaError with a telling message, and the Base64 helper is compared with known results.
 */
#include "platform/rsa/rsa_encryption.h"

#include <gtest/gtest.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

namespace pf {
namespace {

// Owns the OpenSSL key and frees it at the end. It must not be copied, since two objects would
// then free the same key.
struct KeyPair {
    EVP_PKEY* key = nullptr;
    // The bit count travels through a variable argument list, where nothing converts it, so it has
    // to be cast to the size_t OpenSSL reads.
    explicit KeyPair(int bits) { key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)); }
    ~KeyPair() { EVP_PKEY_free(key); }
    // The structure name picks the form: "type-specific" gives PKCS#1 with "BEGIN RSA PUBLIC KEY",
    // while "SubjectPublicKeyInfo" gives the general "BEGIN PUBLIC KEY".
    std::string PublicPem(const char* structure) const {
        OSSL_ENCODER_CTX* c = OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_PUBLIC_KEY, "PEM", structure, nullptr);
        // A null pointer asks OpenSSL to allocate the buffer, which is why it is released with
        // OPENSSL_free after the copy.
        unsigned char* data = nullptr;
        std::size_t len = 0;
        OSSL_ENCODER_to_data(c, &data, &len);
        std::string pem(reinterpret_cast<char*>(data), len);
        OPENSSL_free(data);
        OSSL_ENCODER_CTX_free(c);
        return pem;
    }
    std::string Decrypt(const std::vector<unsigned char>& block) const {
        EVP_PKEY_CTX* c = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr);
        EVP_PKEY_decrypt_init(c);
        EVP_PKEY_CTX_set_rsa_padding(c, RSA_PKCS1_PADDING);
        std::vector<unsigned char> out(block.size());
        // Goes in as the room available and comes back as the length of the text, which is shorter
        // than the block.
        std::size_t n = out.size();
        int ok = EVP_PKEY_decrypt(c, out.data(), &n, block.data(), block.size());
        EVP_PKEY_CTX_free(c);
        return ok > 0 ? std::string(out.begin(), out.begin() + static_cast<long>(n)) : "<failed>";
    }
};

// EVP_DecodeBlock counts padding as zero bytes, so the '=' signs at the end are subtracted. For a
// 256-byte block, 344 characters decode to 258 bytes, and two '=' bring that to 256. The input
// needs at least two characters.
std::vector<unsigned char> FromBase64(const std::string& s) {
    std::vector<unsigned char> out(s.size());
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    out.resize(static_cast<std::size_t>(n) - static_cast<std::size_t>(std::count(s.end() - 2, s.end(), '=')));
    return out;
}

// Line ends become CRLF and the last one is removed, so the key ends right at its footer.
std::string WithCrlf(const std::string& pem) {
    std::string out;
    for (char c : pem) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    while (out.back() == '\n' || out.back() == '\r') out.pop_back();
    return out;
}

TEST(RsaEncryption, OneBlockOfUtf8UnderAPkcs1KeyWithCrlfLinesInStandardBase64) {
    KeyPair pair(2048);
    const std::string pem = WithCrlf(pair.PublicPem("type-specific"));
    // Header 30, footer 28, 360 Base64 characters on six lines, and seven CRLF pairs: 30 + 28 +
    // 360 + 14 = 432.
    ASSERT_EQ(pem.size(), 432u);
    // The longest text is 245 bytes: a 2048-bit block holds 256, and PKCS#1 v1.5 padding takes at
    // least 11. The limit counts UTF-8 bytes, not characters.
    for (const std::string& text : {std::string("38400000-8cf0-11bd-b23e-10b96e40000d"), std::string("Žluťoučký kůň 🐷"),
                                    std::string(245, 'x')}) {
        std::string b64 = RsaEncryption::EncryptWithPublicPem(text, pem);
        EXPECT_EQ(b64.size(), 344u);
        EXPECT_EQ(b64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(pair.Decrypt(FromBase64(b64)), text);
    }
    // PKCS#1 v1.5 padding is random: the same text never gives the same block twice.
    EXPECT_NE(RsaEncryption::EncryptWithPublicPem("a", pem), RsaEncryption::EncryptWithPublicPem("a", pem));
    // Plain LF line ends, with the final newline left on, work too.
    EXPECT_EQ(pair.Decrypt(FromBase64(RsaEncryption::EncryptWithPublicPem("lf", pair.PublicPem("type-specific")))), "lf");
}

TEST(RsaEncryption, AKeyThatCannotBeUsedIsAClearError) {
    KeyPair pair(2048), weak(1024);
    const std::string good = pair.PublicPem("type-specific");
    std::string broken = good;
    // The cut starts behind the header line, so the markers stay intact and the failure comes from
    // the body.
    broken.erase(80, 40);
    struct Case {
        const char* what;
        std::string key, text, message;
    };
    // Each bad input is paired with part of its expected message. The last one is a single byte
    // over the limit, 246 against 245.
    const Case cases[] = {
        {"empty key", "", "id", "no \"BEGIN RSA PUBLIC KEY\""},
        {"SubjectPublicKeyInfo instead of PKCS#1", pair.PublicPem("SubjectPublicKeyInfo"), "id", "BEGIN RSA PUBLIC KEY"},
        {"damaged body", broken, "id", "not a PKCS#1 RSA public key"},
        {"1024-bit key", weak.PublicPem("type-specific"), "id", "at least 2048"},
        {"text longer than one block", good, std::string(246, 'x'), "at most 245"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Returning normally is itself a failure here. An exception of another type is not
            // caught and fails the test as well.
            RsaEncryption::EncryptWithPublicPem(c.text, c.key);
            ADD_FAILURE() << "no error";
        } catch (const RsaError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(RsaEncryption, Base64IsStandardWithPadding) {
    EXPECT_EQ(RsaEncryption::Base64(""), "");
    EXPECT_EQ(RsaEncryption::Base64("f"), "Zg==");
    EXPECT_EQ(RsaEncryption::Base64("fo"), "Zm8=");
    EXPECT_EQ(RsaEncryption::Base64("foo"), "Zm9v");
    // These bytes reach the last two letters of the alphabet: the bits split into 62, 63 and 60,
    // giving "+", "/" and "8", then one "=". The URL-safe variant would use other signs.
    EXPECT_EQ(RsaEncryption::Base64(std::string("\xfb\xff", 2)), "+/8=");
}

}  // namespace
}  // namespace pf
