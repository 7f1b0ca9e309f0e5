/*
 * Encrypts and decrypts byte arrays with AES-256-CBC through OpenSSL, and makes the key and IV for
 * it. encrypt and decrypt both go through run and differ only in the direction flag. The key is
 * the SHA-256 digest of a phrase, so the same phrase gives the same key again when a backup is
 * read. keyFromPhrase and randomIv report failure as an empty array, which run refuses by its
 * length.
 */
#include "tessarine/backup/BackupCrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace tessarine::BackupCrypto {
namespace {

struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

Result<QByteArray> run(bool encrypting, const QByteArray &input, const QByteArray &key, const QByteArray &iv)
{
    // OpenSSL takes bare pointers and reads 32 and 16 bytes from them without knowing the arrays'
    // lengths, so a short or empty array has to be stopped here.
    if (key.size() != kKeySize || iv.size() != kIvSize)
        return Result<QByteArray>::error(QStringLiteral("the key must be 32 bytes and the IV 16"));
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return Result<QByteArray>::error(QStringLiteral("cannot create a cipher context"));
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypting ? 1 : 0) != 1)
        return Result<QByteArray>::error(QStringLiteral("cannot initialise AES-256-CBC"));

    // Padding makes the ciphertext longer than the input: 20 bytes become 32, 16 from the update
    // and 16 from the final call, and 32 bytes become 48. The spare room covers that, and truncate
    // drops what stays unused.
    QByteArray out(input.size() + EVP_MAX_BLOCK_LENGTH, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    // When decrypting, a wrong key usually shows up in the final call as bad padding, but it can
    // pass by chance, so success does not prove the key right.
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char *>(input.constData()),
                         int(input.size()))
            != 1
        || EVP_CipherFinal_ex(ctx.get(), o + written, &finalWritten) != 1)
        return Result<QByteArray>::error(encrypting ? QStringLiteral("encryption failed")
                                                    : QStringLiteral("decryption failed (bad padding)"));
    out.truncate(written + finalWritten);
    return out;
}

} // namespace

QByteArray keyFromPhrase(const QString &phrase)
{
    const QByteArray utf8 = phrase.toUtf8();
    QByteArray digest(kKeySize, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(utf8.constData(), size_t(utf8.size()), reinterpret_cast<unsigned char *>(digest.data()),
                   &length, EVP_sha256(), nullptr)
            != 1
        || length != kKeySize)
        return {};
    return digest;
}

QByteArray randomIv()
{
    QByteArray iv(kIvSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), kIvSize) != 1)
        return {};
    return iv;
}

Result<QByteArray> encrypt(const QByteArray &plaintext, const QByteArray &key, const QByteArray &iv)
{
    return run(true, plaintext, key, iv);
}

Result<QByteArray> decrypt(const QByteArray &ciphertext, const QByteArray &key, const QByteArray &iv)
{
    return run(false, ciphertext, key, iv);
}

} // namespace tessarine::BackupCrypto
