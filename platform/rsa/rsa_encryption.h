#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace pf {

// A public key or a clear text the encryption cannot use. The message says which and why.
class RsaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// RSA encryption towards the partner service: the clear text's UTF-8 bytes in one block with PKCS#1
// v1.5 padding, under a PKCS#1 public key given as PEM text ("BEGIN RSA PUBLIC KEY"; LF or CRLF
// lines), returned in standard Base64 (256 bytes of ciphertext for a 2048-bit key).
namespace RsaEncryption {

// Throws RsaError when the key cannot be read, is not RSA, is shorter than 2048 bits, or the text
// does not fit one block (at most the key size in bytes minus 11).
std::string EncryptWithPublicPem(std::string_view clearText, std::string_view publicKeyPem);

// Standard Base64 with padding, no line breaks.
std::string Base64(std::string_view bytes);

}  // namespace RsaEncryption

}  // namespace pf
