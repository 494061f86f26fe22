/*
 * Creates, checks and renews the service's key files, and opens Base64 blocks encrypted to its RSA
 * key. EnsureKeyFiles drives most of it: it loads a file through the caller's reader or
 * ReadDataFile, parses it, and puts replacements on disk through WriteDataFile. The order is
 * fixed, RSA pair first, then the authority, then the server certificate, because the last is
 * signed with the authority's key. The RSA key it returns is what DecryptAuthorization expects.
 * OpenSSL's error queue is shared state here: steps that may fail harmlessly empty it, so that a
 * later SslError reports its own failure.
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace pf::partner {
namespace fs = std::filesystem;

// Defined here because the header only forward-declares EVP_PKEY and does not include OpenSSL.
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

// Both the size of a new key and the smallest size accepted from disk. The refusal message in
// EnsureKeyFiles spells the number out, so change the two together.
constexpr int kRsaBits = 2048;
constexpr long kCaDays = 3650;
constexpr long kServerDays = 397;
// Renewal happens inside EnsureKeyFiles, so a process that keeps running does not renew by itself.
// A server certificate made for 397 days is replaced by the first call after about day 367.
constexpr long kRenewBeforeDays = 30;

std::string SslError(const std::string& what) {
    // Takes the oldest queued error, normally the root cause, and drops the rest. With an empty
    // queue the text stays "no detail".
    unsigned long e = ERR_get_error();
    ERR_clear_error();
    char buf[256] = "no detail";
    if (e) ERR_error_string_n(e, buf, sizeof buf);
    return what + " (" + buf + ")";
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    // The pointer refers to memory the BIO still owns, so the text is copied out before the caller
    // frees the BIO.
    long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? std::string(data, static_cast<std::size_t>(n)) : std::string();
}

// Missing and refused files both come back as nullopt; a caller that must tell them apart passes
// `outcome`. An empty file is different again: it yields an empty string.
std::optional<std::string> ReadText(const fs::path& path, const FileReader& read, FileRead* outcome) {
    FileRead r = read ? read(path) : ReadDataFile(path);
    // Copied before the text is moved out below, so `outcome` keeps the whole result.
    if (outcome) *outcome = r;
    if (r.status != FileRead::Status::Ok) return std::nullopt;
    return std::move(r.text);
}

KeyPtr ParsePrivateKey(const std::string& text) {
    if (text.empty()) return nullptr;
    // The BIO reads straight from `text` without copying it, so `text` has to outlive the BIO.
    BioPtr bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    // Text that does not parse is an expected case, reported by the null result. Its queued errors
    // would otherwise surface in a later SslError.
    ERR_clear_error();
    return key;
}

CertPtr ParseCert(const std::string& text) {
    if (text.empty()) return nullptr;
    BioPtr bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    CertPtr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
    return cert;
}

// Something is at the path (a file, a folder, a link, even a dangling one).
bool Present(const fs::path& path) {
    std::error_code ec;
    // Looks at the link itself, not its target, which is why a dangling link counts as present. If
    // the status cannot be read for another reason, `ec` is set and the answer is false.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Moves a damaged file aside under a name no earlier one uses, so that nothing an operator may want
// to look at is overwritten. Empty on success, else why not.
std::string MoveAside(const fs::path& path, std::string* movedName) {
    // Two moves within the same second share this stamp, so the loop adds a counter: ca.pem
    // becomes ca.pem.damaged-T, then ca.pem.damaged-T-1, up to -99. The new name stays in the same
    // folder, so the rename does not cross file systems.
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 0; n < 100; ++n) {
        fs::path aside = path;
        aside += ".damaged-" + stamp + (n ? "-" + std::to_string(n) : std::string());
        if (Present(aside)) continue;
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) return "cannot move " + path.string() + " aside: " + ec.message();
        if (movedName) *movedName = aside.filename().string();
        return {};
    }
    return "cannot move " + path.string() + " aside: too many earlier copies";
}

std::string PrivateKeyPem(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher is given, so the PEM text is unencrypted. Its protection on disk is the 0600 mode,
    // which is why callers write it with `secret` true.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    return BioText(bio.get());
}

std::string CertPem(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert);
    return BioText(bio.get());
}

// Adds one extension from its OpenSSL configuration text. The context supplies the certificates
// that values such as "hash" and "keyid:always" are computed from, so the subject's public key
// must be set before this is called.
bool AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stored a copy, so this one is freed whether or not the add succeeded.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `key`, signed by `issuerKey` (itself when `issuer` is null: a self-signed authority).
CertPtr MakeCert(EVP_PKEY* key, const char* commonName, long days, X509* issuer, EVP_PKEY* issuerKey, bool ca) {
    CertPtr cert(X509_new());
    if (!cert) return nullptr;
    // Version numbers count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    // 64 random bits, so that a certificate made again under the same issuer name gets a different
    // serial. Clients may reject two certificates that share issuer and serial.
    BIGNUM* serial = BN_new();
    BN_rand(serial, 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert.get()));
    BN_free(serial);
    // An hour back, so a client whose clock is a little behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    // Counted from now, not from the start set above, so the full span is `days` plus one hour.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 86400L);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("PairFlow partner service"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // For a self-signed certificate the signer is the certificate itself, so its subject name must
    // be complete before it is copied as the issuer name.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    bool ok = AddExt(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (ca) {
        // pathlen:0 lets this authority sign server certificates but no further authorities below
        // it.
        ok = ok && AddExt(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
             AddExt(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        // keyid:always takes the signer's subject key identifier and fails if there is none; the
        // authority got its own from the "hash" line above. The alternative names are what clients
        // compare with the host they connect to, the address as an IP entry and localhost as a DNS
        // entry.
        ok = ok && AddExt(cert.get(), signer, NID_authority_key_identifier, "keyid:always") &&
             AddExt(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
             AddExt(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
             AddExt(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
             AddExt(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0) return nullptr;
    return cert;
}

// True when the certificate has already started and will still be valid `days` from now. With 30
// days asked, one that ends in 29 days fails. X509_cmp_time returns 0 for a time it cannot read,
// which fails both tests.
bool ValidFor(X509* cert, long days) {
    std::time_t soon = std::time(nullptr) + days * 86400L;
    std::time_t now = std::time(nullptr);
    return X509_cmp_time(X509_get0_notAfter(cert), &soon) > 0 && X509_cmp_time(X509_get0_notBefore(cert), &now) < 0;
}

// A mismatch also queues OpenSSL errors, so callers clear the queue afterwards.
bool MatchesKey(X509* cert, EVP_PKEY* key) { return X509_check_private_key(cert, key) == 1; }

}  // namespace

std::string PublicKeyPkcs1Pem(EVP_PKEY* key) {
    // For an RSA key "type-specific" selects the PKCS#1 form; the more common SubjectPublicKeyInfo
    // form has a different PEM header and body.
    OSSL_ENCODER_CTX* ectx =
        OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_PUBLIC_KEY, "PEM", "type-specific", nullptr);
    unsigned char* data = nullptr;
    std::size_t len = 0;
    std::string pem;
    // With `data` null on entry the encoder allocates the buffer, which is freed below. Any
    // failure leaves `pem` empty, and so the result, which EnsureKeyFiles treats as an error.
    if (ectx && OSSL_ENCODER_to_data(ectx, &data, &len)) pem.assign(reinterpret_cast<char*>(data), len);
    OPENSSL_free(data);
    OSSL_ENCODER_CTX_free(ectx);
    std::string out;
    for (char c : pem) {
        // "A\nB\n" becomes "A\r\nB\r\n" here, and the loop below trims it to "A\r\nB".
        if (c == '\n') out += "\r\n";
        else out.push_back(c);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

FileRead ReadDataFile(const fs::path& path, std::size_t maxBytes) {
    FileRead r;
    auto refuse = [&](const std::string& why) {
        r.status = FileRead::Status::Refused;
        r.error = path.string() + " " + why;
        return r;
    };
    // Not blocking: opening a named pipe with no writer would wait for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because Present makes system calls that may change errno.
        const int err = errno;
        if (err == ENOENT) {
            // The open follows links, so a link whose target is gone also gives ENOENT. It is
            // refused, not reported missing, so that a caller does not take the name as free.
            if (Present(path)) return refuse("is a link to nothing");
            // `r` still has its initial status, Missing.
            return r;
        }
        return refuse(std::string("cannot be opened: ") + std::strerror(err));
    }
    struct ::stat st {};
    // Checked on the open descriptor, not on the path, so the answer is about the very file that
    // is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file (a pipe or a device?)");
    }
    // Turns away a large file before any of it is read. A file of exactly `maxBytes` is accepted.
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return refuse("is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string text;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return refuse(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // The size seen earlier is only a snapshot. This check bounds the memory used to the limit
        // plus at most one buffer.
        if (text.size() > maxBytes) {  // grew while being read
            ::close(fd);
            return refuse("is larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    r.status = FileRead::Status::Ok;
    r.text = std::move(text);
    return r;
}

bool WriteDataFile(const fs::path& path, const std::string& text, bool secret, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    fs::path tmp = path;
    tmp += ".tmp";
    // Whatever a crashed run (or anyone else) left under the temporary name goes: a file there would
    // keep its own mode, a link there would be written through.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT)
        return fail("cannot remove " + tmp.string() + ": " + std::strerror(errno));
    // O_EXCL makes the open fail if the name has reappeared since the unlink, so the data goes
    // into a file created here.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, secret ? 0600 : 0644);
    if (fd < 0) return fail("cannot create " + tmp.string() + ": " + std::strerror(errno));
    // The mode asked for, whatever the umask took away (a public file stays readable by its clients).
    ::fchmod(fd, secret ? 0600 : 0644);
    const char* p = text.data();
    std::size_t left = text.size();
    int err = 0;
    while (left > 0 && err == 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 made no progress and sets no errno; EIO stands in so that the
            // loop ends with an error.
            err = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // On storage before the rename, so a crash never leaves an empty key under the real name.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // Some file systems report a failed write only at close. An earlier error is kept, as it is
    // nearer the cause.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot write " + tmp.string() + ": " + std::strerror(err));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Saved before the unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot write " + path.string() + ": " + std::strerror(err));
    }
    // The rename itself reaches storage only when the folder is flushed.
    fs::path dir = path.parent_path();
    // A bare file name has an empty parent path, which open would reject.
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // The new file is already in place under its real name, so a failed folder flush does not turn
    // the result into an error.
    return true;
}

KeyPtr EnsureKeyFiles(const KeyFiles& files, std::string* error, std::string* note, const FileReader& read,
                      bool makeServerCertificate) {
    std::error_code ec;
    fs::create_directories(files.dir, ec);
    // Owner-only access is set again on each call, also on a folder that already existed.
    fs::permissions(files.dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return KeyPtr();
    };
    auto noted = [&](const std::string& what) {
        if (note) *note += (note->empty() ? "" : "; ") + what;
    };

    // The outcome is kept here because a refused private key must stop the run, while a missing
    // one leads to a new pair.
    FileRead got;
    std::optional<std::string> rsaText = ReadText(files.privateKey(), read, &got);
    if (got.status == FileRead::Status::Refused)
        return fail(got.error + "; move it away to make a new key pair");
    KeyPtr rsa = rsaText ? ParsePrivateKey(*rsaText) : nullptr;
    // Catches a key that parses but is of another type or too short. Longer RSA keys pass.
    if (rsa && (EVP_PKEY_get_base_id(rsa.get()) != EVP_PKEY_RSA || EVP_PKEY_get_bits(rsa.get()) < kRsaBits))
        return fail(files.privateKey().string() + " is not an RSA key of at least 2048 bits");
    // Text that was read but did not parse, an empty file included, ends here. Present also covers
    // a reader that reports Missing although something is at the path. Past this point the name is
    // free for a new key.
    if (!rsa && (rsaText || Present(files.privateKey())))
        return fail(files.privateKey().string() + " cannot be read; move it away to make a new key pair");
    if (!rsa) {
        // The size travels through a variadic call that reads a size_t, so the cast is needed.
        rsa.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(kRsaBits)));
        if (!rsa) return fail(SslError("RSA key generation failed"));
        if (!WriteDataFile(files.privateKey(), PrivateKeyPem(rsa.get()), true, error)) return nullptr;
        noted("new RSA key pair");
    }
    // The public file is derived, so it is always written again from the key that opens the headers.
    std::string pub = PublicKeyPkcs1Pem(rsa.get());
    if (pub.empty()) return fail(SslError("cannot encode the public key"));
    // A missing or refused file counts as empty text, which differs from `pub`, so it is written.
    // A file that already matches is left untouched.
    if (ReadText(files.publicKey(), read, nullptr).value_or(std::string()) != pub) {
        // A file cannot be renamed over a folder; testing first gives a clearer message than the
        // failed rename would.
        if (Present(files.publicKey()) && fs::is_directory(files.publicKey(), ec))
            return fail(files.publicKey().string() + " is a folder, not a file");
        if (!WriteDataFile(files.publicKey(), pub, false, error)) return nullptr;
    }
    if (!makeServerCertificate) return rsa;

    // A file that is there but unusable is moved aside before its replacement is written.
    std::string why;
    // Succeeds when nothing is at the path, so a first run passes through without a note. On
    // failure the reason is left in `why` for the caller.
    auto setAside = [&](const fs::path& path) {
        if (!Present(path)) return true;
        std::string moved;
        why = MoveAside(path, &moved);
        if (!why.empty()) return false;
        noted(path.filename().string() + " was damaged, kept as " + moved);
        return true;
    };
    // A key and its certificate: what does not parse is damaged; when both parse but do not belong
    // together, both are.
    auto setAsidePair = [&](const fs::path& key, bool keyParsed, const fs::path& cert, bool certParsed) {
        // If the key parses and the certificate does not, only the certificate is moved aside; the
        // key stays under its name until the new one is written over it. If both parse, the caller
        // found that they do not match, and both are moved.
        const bool mismatch = keyParsed && certParsed;
        return (keyParsed && !mismatch ? true : setAside(key)) && (certParsed && !mismatch ? true : setAside(cert));
    };
    // Missing, refused and unparsable files all become a null pointer, which the checks below
    // count as damaged.
    auto load = [&](const fs::path& path, auto parse) {
        std::optional<std::string> text = ReadText(path, read, nullptr);
        return text ? parse(*text) : decltype(parse(std::string()))();
    };

    KeyPtr caKey = load(files.caKey(), ParsePrivateKey);
    CertPtr ca = load(files.ca(), ParseCert);
    // The null tests come first because MatchesKey needs both objects.
    const bool caDamaged = !caKey || !ca || !MatchesKey(ca.get(), caKey.get());
    ERR_clear_error();
    bool newCa = caDamaged || !ValidFor(ca.get(), kRenewBeforeDays);
    if (newCa) {
        // An authority that is merely close to expiry is not damaged: it is overwritten without a
        // kept copy.
        if (caDamaged && !setAsidePair(files.caKey(), caKey != nullptr, files.ca(), ca != nullptr)) return fail(why);
        caKey.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
        if (!caKey) return fail(SslError("CA key generation failed"));
        ca = MakeCert(caKey.get(), "PairFlow partner local CA", kCaDays, nullptr, caKey.get(), true);
        if (!ca) return fail(SslError("CA certificate could not be made"));
        if (!WriteDataFile(files.caKey(), PrivateKeyPem(caKey.get()), true, error) ||
            !WriteDataFile(files.ca(), CertPem(ca.get()), false, error))
            return nullptr;
        noted("new certificate authority");
    }

    KeyPtr serverKey = load(files.serverKey(), ParsePrivateKey);
    CertPtr server = load(files.serverCert(), ParseCert);
    const bool serverDamaged = !serverKey || !server || !MatchesKey(server.get(), serverKey.get());
    ERR_clear_error();
    // A new authority has a new key, so a server certificate signed by the old one must go too.
    // Otherwise the signature is checked against the current authority's key, which catches a
    // certificate left from another authority. The order matters: `serverDamaged` is tested before
    // `server` is used.
    bool newServer = newCa || serverDamaged || X509_verify(server.get(), caKey.get()) != 1 ||
                     !ValidFor(server.get(), kRenewBeforeDays);
    ERR_clear_error();
    if (newServer) {
        if (serverDamaged &&
            !setAsidePair(files.serverKey(), serverKey != nullptr, files.serverCert(), server != nullptr))
            return fail(why);
        serverKey.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
        if (!serverKey) return fail(SslError("server key generation failed"));
        server = MakeCert(serverKey.get(), "localhost", kServerDays, ca.get(), caKey.get(), false);
        if (!server) return fail(SslError("server certificate could not be made"));
        if (!WriteDataFile(files.serverKey(), PrivateKeyPem(serverKey.get()), true, error) ||
            !WriteDataFile(files.serverCert(), CertPem(server.get()), false, error))
            return nullptr;
        noted("new server certificate");
    }
    return rsa;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool b64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Padding may stand only in the last two places, and the `pad` test below rejects any
            // other character after it. So "QQ==" and "QUI=" pass, while "Q===" and "QQ=A" do not.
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
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut off here: "QQ==" decodes to 3
    // bytes, less 2 for padding, which leaves 1.
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

std::optional<std::string> DecryptAuthorization(EVP_PKEY* key, std::string_view base64) {
    if (!key) return std::nullopt;
    std::optional<std::string> block = Base64Decode(base64);
    // One RSA block is exactly as long as the modulus. For a 2048-bit key that is 256 bytes, or
    // 344 Base64 characters: 344 / 4 * 3 = 258, less 2 for padding.
    if (!block || block->size() != static_cast<std::size_t>(EVP_PKEY_get_size(key))) return std::nullopt;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr);
    std::optional<std::string> result;
    if (ctx && EVP_PKEY_decrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0) {
        std::vector<unsigned char> out(block->size());
        // Goes in as the buffer's size and comes back as the length of the plain text, which is
        // shorter than the block because the padding is removed.
        std::size_t len = out.size();
        if (EVP_PKEY_decrypt(ctx, out.data(), &len, reinterpret_cast<const unsigned char*>(block->data()),
                             block->size()) > 0)
            result.emplace(reinterpret_cast<const char*>(out.data()), len);
    }
    EVP_PKEY_CTX_free(ctx);
    // A block that does not decrypt is reported by the empty result alone, so its errors are
    // dropped from the queue.
    ERR_clear_error();
    return result;
}

}  // namespace pf::partner
