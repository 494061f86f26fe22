#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace pf::partner {

// The service's key material, all in its data folder and made there on the first run (OpenSSL):
//   partner_private.pem  the RSA key (2048 bits) that opens the game's "Authorization" header
//   partner_public.pem   its public half as the game's setting takes it: PKCS#1 PEM, CRLF lines
//   ca.pem, ca_key.pem   a certificate authority of this install; ca.pem is what clients trust
//   server.pem, server_key.pem   the HTTPS certificate it signs, for 127.0.0.1 and localhost
// Private keys are written readable by the owner only. A missing, unreadable or expiring certificate
// is made again at start; a new authority also means a new server certificate.
struct KeyFiles {
    std::filesystem::path dir;
    std::filesystem::path privateKey() const { return dir / "partner_private.pem"; }
    std::filesystem::path publicKey() const { return dir / "partner_public.pem"; }
    std::filesystem::path ca() const { return dir / "ca.pem"; }
    std::filesystem::path caKey() const { return dir / "ca_key.pem"; }
    std::filesystem::path serverCert() const { return dir / "server.pem"; }
    std::filesystem::path serverKey() const { return dir / "server_key.pem"; }
};

struct FreeKey {
    void operator()(EVP_PKEY* k) const;
};
using KeyPtr = std::unique_ptr<EVP_PKEY, FreeKey>;

// Makes whatever is missing or no longer valid. Returns the loaded RSA private key, or null with
// `error` set.
KeyPtr EnsureKeyFiles(const KeyFiles& files, std::string* error, std::string* note = nullptr);

// The PKCS#1 PEM text of the key's public half with CRLF line breaks and none after the last line.
std::string PublicKeyPkcs1Pem(EVP_PKEY* key);

// Opens an "Authorization" value: strict standard Base64 of one RSA block (PKCS#1 v1.5). Empty when it
// is not valid Base64, not one block of this key, or does not decrypt.
std::optional<std::string> DecryptAuthorization(EVP_PKEY* key, std::string_view base64);

std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace pf::partner
