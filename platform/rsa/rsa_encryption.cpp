/*
 * Turns a short clear text into Base64 ciphertext. A call runs straight through: the PEM text is
 * decoded and the key size checked, the text length is compared with the key's block, OpenSSL
 * encrypts into a buffer, and the bytes written are encoded as text. No key is kept between calls,
 * and the unique_ptr deleters free the OpenSSL objects, also when an RsaError leaves halfway.
 */
#include "platform/rsa/rsa_encryption.h"

#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

namespace pf::RsaEncryption {
namespace {

constexpr int kMinKeyBits = 2048;
// PKCS#1 v1.5 puts at least 11 bytes before the text: two leading bytes, eight or more random ones
// and a zero separator.
constexpr std::size_t kPkcs1Overhead = 11;

struct FreePkey {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct FreeDecoder {
    void operator()(OSSL_DECODER_CTX* c) const { OSSL_DECODER_CTX_free(c); }
};
struct FreePkeyCtx {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};

// Takes the oldest queued error and drops the rest, so a later failure cannot report a leftover of
// this one.
std::string OpenSslReason() {
    unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e) return "no detail from OpenSSL";
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return buf;
}

std::unique_ptr<EVP_PKEY, FreePkey> ReadPublicKey(std::string_view pem) {
    if (pem.find("-----BEGIN RSA PUBLIC KEY-----") == std::string_view::npos)
        throw RsaError("RSA public key unreadable: no \"BEGIN RSA PUBLIC KEY\" PEM block");
    // The key reaches us with CRLF line breaks; the PEM reader wants plain lines and a final break.
    std::string text;
    text.reserve(pem.size() + 1);
    for (char c : pem)
        if (c != '\r') text.push_back(c);
    if (text.empty() || text.back() != '\n') text.push_back('\n');

    EVP_PKEY* raw = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, FreeDecoder> dctx(OSSL_DECODER_CTX_new_for_pkey(
        &raw, "PEM", "type-specific", "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr));
    if (!dctx) throw RsaError("RSA public key unreadable: no PKCS#1 decoder (" + OpenSslReason() + ")");
    // The decoder advances the pointer and lowers the length as it reads, so it works on these two
    // variables.
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t len = text.size();
    if (!OSSL_DECODER_from_data(dctx.get(), &data, &len) || !raw)
        throw RsaError("RSA public key unreadable: the PEM text is not a PKCS#1 RSA public key (" +
                       OpenSslReason() + ")");
    std::unique_ptr<EVP_PKEY, FreePkey> key(raw);
    if (EVP_PKEY_get_bits(key.get()) < kMinKeyBits)
        throw RsaError("RSA public key refused: " + std::to_string(EVP_PKEY_get_bits(key.get())) +
                       " bits, at least 2048 needed");
    return key;
}

}  // namespace

std::string Base64(std::string_view bytes) {
    // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock adds a terminating
    // zero. 256 bytes need 4 * 86 + 1 = 345, which the resize cuts to 344.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string EncryptWithPublicPem(std::string_view clearText, std::string_view publicKeyPem) {
    auto key = ReadPublicKey(publicKeyPem);
    const std::size_t block = static_cast<std::size_t>(EVP_PKEY_get_size(key.get()));
    // A 2048-bit key has a 256-byte block: 245 bytes fit, 246 throw. The minimum key size also
    // keeps the subtraction in the message from wrapping.
    if (clearText.size() + kPkcs1Overhead > block)
        throw RsaError("RSA: the text is " + std::to_string(clearText.size()) + " bytes, one block takes at most " +
                       std::to_string(block - kPkcs1Overhead));

    std::unique_ptr<EVP_PKEY_CTX, FreePkeyCtx> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        throw RsaError("RSA: encryption could not start (" + OpenSslReason() + ")");
    std::vector<unsigned char> out(block);
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    std::size_t outLen = out.size();
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &outLen, reinterpret_cast<const unsigned char*>(clearText.data()),
                         clearText.size()) <= 0)
        throw RsaError("RSA: encryption failed (" + OpenSslReason() + ")");
    return Base64(std::string_view(reinterpret_cast<const char*>(out.data()), outLen));
}

}  // namespace pf::RsaEncryption
