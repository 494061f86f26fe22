/*
 * Creates, checks and renews the key files of the partner service and opens the header values
 * encrypted for it. EnsureKeyFiles settles the RSA key first, then the certificate authority, and
 * the server certificate last because the authority signs it. Whatever still loads and passes the
 * checks is kept. DecryptAuthorization later works with the RSA key returned from there and runs
 * its input through Base64Decode first. OpenSSL collects errors in a queue per thread, so expected
 * failures are cleared from it to keep them out of later messages.
 */
#include "partner/partner_keys.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/encoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

namespace pf::partner {
namespace fs = std::filesystem;

// Defined here because the header only forward-declares the key type and does not include OpenSSL.
void FreeKey::operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }

namespace {

struct FreeX509 {
    void operator()(X509* x) const { X509_free(x); }
};
struct FreeBio {
    void operator()(BIO* b) const { BIO_free(b); }
};
using CertPtr = std::unique_ptr<X509, FreeX509>;
using BioPtr = std::unique_ptr<BIO, FreeBio>;

constexpr int kRsaBits = 2048;
constexpr long kCaDays = 3650;
constexpr long kServerDays = 397;
// Certificates are replaced at start once this little time is left: a server certificate made for
// 397 days is renewed from about day 367 on.
constexpr long kRenewBeforeDays = 30;

// Reports the oldest queued error, usually the root cause, and drops the rest so that a later
// message cannot pick up a stale one.
std::string SslError(const std::string& what) {
    unsigned long e = ERR_get_error();
    ERR_clear_error();
    char buf[256] = "no detail";
    if (e) ERR_error_string_n(e, buf, sizeof buf);
    return what + " (" + buf + ")";
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? std::string(data, static_cast<std::size_t>(n)) : std::string();
}

// Writes a neighbour file ending in .tmp and renames it over the target, so a reader finds either
// the old content or the new, not half of it. On failure the old file stays as it was.
bool WriteFile(const fs::path& path, const std::string& text, bool secret, std::string* error) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // Created with the final mode, so a private key is never readable by others, not even briefly.
        mode_t old = ::umask(secret ? 077 : 022);
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        ::umask(old);
        out << text;
        out.flush();
        // Tested after the flush, so that a full disk is noticed before the rename can replace a
        // good file.
        if (!out) {
            if (error) *error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        if (error) *error = "cannot write " + path.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// A missing file and an empty one both give an empty string, which the two PEM readers below treat
// as nothing there.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Null covers a missing, an empty and an unparsable file alike, so EnsureKeyFiles needs its own
// exists check to tell them apart. The memory BIO reads `text` in place, which therefore has to
// outlive it.
KeyPtr ReadPrivateKey(const fs::path& path) {
    std::string text = ReadFile(path);
    if (text.empty()) return nullptr;
    BioPtr bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
    return key;
}

CertPtr ReadCert(const fs::path& path) {
    std::string text = ReadFile(path);
    if (text.empty()) return nullptr;
    BioPtr bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    CertPtr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
    return cert;
}

// No cipher is passed, so the PEM is unencrypted and has to be written with `secret` set.
std::string PrivateKeyPem(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    return BioText(bio.get());
}

std::string CertPem(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert);
    return BioText(bio.get());
}

// Builds an extension from its text form. The context names issuer and subject because values such
// as "hash" and "keyid:always" are computed from their keys. X509_add_ext stores a copy, so the
// extension is freed here whether or not that succeeds.
bool AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `key`, signed by `issuerKey` (itself when `issuer` is null: a self-signed authority).
CertPtr MakeCert(EVP_PKEY* key, const char* commonName, long days, X509* issuer, EVP_PKEY* issuerKey, bool ca) {
    CertPtr cert(X509_new());
    if (!cert) return nullptr;
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    BIGNUM* serial = BN_new();
    // A serial number has to be unique per issuer; 64 random bits achieve that in practice without
    // keeping a counter.
    BN_rand(serial, 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert.get()));
    BN_free(serial);
    // An hour back, so a client whose clock is a little behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 86400L);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("PairFlow partner service"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate is its own signer, so its subject name has to be complete before
    // it is copied into the issuer field. The public key must be set by now too, since the key
    // identifier is a hash of it.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    bool ok = AddExt(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (ca) {
        // With pathlen:0 the authority can sign end certificates but no further authorities.
        ok = ok && AddExt(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
             AddExt(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && AddExt(cert.get(), signer, NID_authority_key_identifier, "keyid:always") &&
             AddExt(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
             AddExt(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
             AddExt(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
             AddExt(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // The signature covers all fields and extensions, so nothing may be changed after it.
    if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0) return nullptr;
    return cert;
}

// True when the certificate has already started and lasts more than `days` from now. X509_cmp_time
// returns 0 for a date it cannot parse, which fails either comparison, so such a certificate
// counts as not valid.
bool ValidFor(X509* cert, long days) {
    std::time_t soon = std::time(nullptr) + days * 86400L;
    std::time_t now = std::time(nullptr);
    return X509_cmp_time(X509_get0_notAfter(cert), &soon) > 0 && X509_cmp_time(X509_get0_notBefore(cert), &now) < 0;
}

bool MatchesKey(X509* cert, EVP_PKEY* key) { return X509_check_private_key(cert, key) == 1; }

}  // namespace

// "type-specific" selects the PKCS#1 form ("BEGIN RSA PUBLIC KEY") instead of the general public
// key structure. If encoding fails the result is an empty string, which EnsureKeyFiles reports as
// an error.
std::string PublicKeyPkcs1Pem(EVP_PKEY* key) {
    OSSL_ENCODER_CTX* ectx =
        OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_PUBLIC_KEY, "PEM", "type-specific", nullptr);
    unsigned char* data = nullptr;
    std::size_t len = 0;
    std::string pem;
    if (ectx && OSSL_ENCODER_to_data(ectx, &data, &len)) pem.assign(reinterpret_cast<char*>(data), len);
    OPENSSL_free(data);
    OSSL_ENCODER_CTX_free(ectx);
    std::string out;
    for (char c : pem) {
        if (c == '\n') out += "\r\n";
        else out.push_back(c);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Stops at the first failure and returns null. Files written before that point stay and are picked
// up by the next call.
KeyPtr EnsureKeyFiles(const KeyFiles& files, std::string* error, std::string* note) {
    std::error_code ec;
    fs::create_directories(files.dir, ec);
    fs::permissions(files.dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return KeyPtr();
    };
    auto noted = [&](const std::string& what) {
        if (note) *note += (note->empty() ? "" : "; ") + what;
    };

    KeyPtr rsa = ReadPrivateKey(files.privateKey());
    if (rsa && (EVP_PKEY_get_base_id(rsa.get()) != EVP_PKEY_RSA || EVP_PKEY_get_bits(rsa.get()) < kRsaBits))
        return fail(files.privateKey().string() + " is not an RSA key of at least 2048 bits");
    // A key file that exists but does not load is not overwritten: a new pair could not open
    // values encrypted with the old public half, so replacing it is left to the operator.
    if (!rsa && fs::exists(files.privateKey(), ec))
        return fail(files.privateKey().string() + " cannot be read; move it away to make a new key pair");
    if (!rsa) {
        rsa.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(kRsaBits)));
        if (!rsa) return fail(SslError("RSA key generation failed"));
        if (!WriteFile(files.privateKey(), PrivateKeyPem(rsa.get()), true, error)) return nullptr;
        noted("new RSA key pair");
    }
    // The public file is derived, so it is always written again from the key that opens the headers.
    std::string pub = PublicKeyPkcs1Pem(rsa.get());
    if (pub.empty()) return fail(SslError("cannot encode the public key"));
    // The write is skipped when the text already matches, so an ordinary start leaves the file
    // untouched.
    if (ReadFile(files.publicKey()) != pub && !WriteFile(files.publicKey(), pub, false, error)) return nullptr;

    KeyPtr caKey = ReadPrivateKey(files.caKey());
    CertPtr ca = ReadCert(files.ca());
    // A key and a certificate that do not belong together count as missing. This also covers a run
    // that ended between the two writes below, with the new key stored beside the old certificate.
    bool newCa = !caKey || !ca || !MatchesKey(ca.get(), caKey.get()) || !ValidFor(ca.get(), kRenewBeforeDays);
    if (newCa) {
        caKey.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
        if (!caKey) return fail(SslError("CA key generation failed"));
        ca = MakeCert(caKey.get(), "PairFlow partner local CA", kCaDays, nullptr, caKey.get(), true);
        if (!ca) return fail(SslError("CA certificate could not be made"));
        if (!WriteFile(files.caKey(), PrivateKeyPem(caKey.get()), true, error) ||
            !WriteFile(files.ca(), CertPem(ca.get()), false, error))
            return nullptr;
        noted("new certificate authority");
    }

    KeyPtr serverKey = ReadPrivateKey(files.serverKey());
    CertPtr server = ReadCert(files.serverCert());
    // A new authority forces a new server certificate, since the old one carries the signature of
    // the replaced key. The X509_verify check catches an authority that was exchanged in the
    // folder between two starts.
    bool newServer = newCa || !serverKey || !server || !MatchesKey(server.get(), serverKey.get()) ||
                     X509_verify(server.get(), caKey.get()) != 1 || !ValidFor(server.get(), kRenewBeforeDays);
    // A failed signature check leaves entries in the queue that SslError would otherwise give as
    // the cause of a later failure.
    ERR_clear_error();
    if (newServer) {
        serverKey.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
        if (!serverKey) return fail(SslError("server key generation failed"));
        server = MakeCert(serverKey.get(), "localhost", kServerDays, ca.get(), caKey.get(), false);
        if (!server) return fail(SslError("server certificate could not be made"));
        if (!WriteFile(files.serverKey(), PrivateKeyPem(serverKey.get()), true, error) ||
            !WriteFile(files.serverCert(), CertPem(server.get()), false, error))
            return nullptr;
        noted("new server certificate");
    }
    return rsa;
}

// Checks length, alphabet and padding itself, because EVP_DecodeBlock skips surrounding white
// space and does not say how much of its output is padding.
std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool b64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Padding may stand only in the last two places, and no other character may follow it:
            // "AB=C" is refused at the C because pad is already 1.
            if (i + 2 < text.size()) return std::nullopt;
            ++pad;
        } else if (!b64 || pad) {
            return std::nullopt;
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts full groups of three bytes: "TWE=" yields 3, and taking off one pad
    // leaves the two real bytes "Ma".
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

std::optional<std::string> DecryptAuthorization(EVP_PKEY* key, std::string_view base64) {
    if (!key) return std::nullopt;
    std::optional<std::string> block = Base64Decode(base64);
    // For a 2048-bit key the block is 256 bytes, sent as 344 characters: 86 groups decode to 258
    // bytes, less 2 for padding.
    if (!block || block->size() != static_cast<std::size_t>(EVP_PKEY_get_size(key))) return std::nullopt;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr);
    std::optional<std::string> result;
    if (ctx && EVP_PKEY_decrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0) {
        // The padding makes the plain text shorter than the block, so this buffer is large enough;
        // the decrypt call lowers `len` to the real length.
        std::vector<unsigned char> out(block->size());
        std::size_t len = out.size();
        if (EVP_PKEY_decrypt(ctx, out.data(), &len, reinterpret_cast<const unsigned char*>(block->data()),
                             block->size()) > 0)
            result.emplace(reinterpret_cast<const char*>(out.data()), len);
    }
    EVP_PKEY_CTX_free(ctx);
    ERR_clear_error();
    return result;
}

}  // namespace pf::partner
