#pragma once

#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QString>

namespace tessarine::BackupCrypto {

constexpr int kKeySize = 32;
constexpr int kIvSize = 16;

// SHA-256 of the text's UTF-8 bytes: the 32-byte key of a backup.
QByteArray keyFromPhrase(const QString &phrase);

// kIvSize bytes from the operating system's secure random source; empty
// when it fails.
QByteArray randomIv();

// AES-256-CBC with PKCS7 padding. key must be 32 bytes and iv 16; an error
// for other sizes or when the library fails.
Result<QByteArray> encrypt(const QByteArray &plaintext, const QByteArray &key, const QByteArray &iv);

// The inverse; an error for bad padding (a wrong key, most of the time) or
// ciphertext that is not a whole number of blocks.
Result<QByteArray> decrypt(const QByteArray &ciphertext, const QByteArray &key, const QByteArray &iv);

} // namespace tessarine::BackupCrypto
