#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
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
// One file of the data folder as read: only a regular file (links followed) of a bounded size, so
// that a pipe, a folder, a device or a huge file in its place is a clear error, never a hang or a
// read that does not end.
struct FileRead {
    enum class Status { Ok, Missing, Refused } status = Status::Missing;
    std::string text;   // Ok
    std::string error;  // Refused: what is there instead, naming the path
};
using FileReader = std::function<FileRead(const std::filesystem::path&)>;
constexpr std::size_t kMaxDataFileBytes = 1u << 20;
// The service's own reader; a host with a hardened reader of its own (the game) passes that instead.
FileRead ReadDataFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxDataFileBytes);

// Writes a file so that a crash leaves the old one or the new one: a temporary file made with
// exclusive creation (a file or link left in its place is removed first, never written through) at
// the final mode (0600 when `secret`), flushed to storage, renamed over `path`, then the folder
// flushed. A link at `path` itself is replaced, not followed.
bool WriteDataFile(const std::filesystem::path& path, const std::string& text, bool secret, std::string* error);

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
// `error` set. A private key that is there but cannot be read (damaged, a dangling link, a folder) is
// an error naming it, never a reason to make a new one: every game holding the public key would be
// locked out. A damaged certificate is moved aside ("<name>.damaged-<time>") before a new one is made.
// With `makeServerCertificate` false (a real certificate is given) the local authority and its
// server certificate are neither checked nor made.
KeyPtr EnsureKeyFiles(const KeyFiles& files, std::string* error, std::string* note = nullptr,
                      const FileReader& read = {}, bool makeServerCertificate = true);

// The PKCS#1 PEM text of the key's public half with CRLF line breaks and none after the last line.
std::string PublicKeyPkcs1Pem(EVP_PKEY* key);

// Opens an "Authorization" value: strict standard Base64 of one RSA block (PKCS#1 v1.5). Empty when it
// is not valid Base64, not one block of this key, or does not decrypt.
std::optional<std::string> DecryptAuthorization(EVP_PKEY* key, std::string_view base64);

std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace pf::partner
