// The backup cipher checked against the openssl command line with the same
// key, IV and plaintext.
#include "tessarine/backup/BackupCrypto.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace tessarine;

namespace {

// Feeds the input to openssl on standard input and returns what it prints. A failure comes back as
// readable bytes instead of a thrown error, so the comparison in the calling test fails and shows
// the reason in its message.
QByteArray runOpenssl(const QStringList &args, const QByteArray &input)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForStarted(10000))
        return "not started";
    p.write(input);
    // openssl reads until end of input. With the channel left open it would go on waiting, and the
    // next line would run into its ten second limit.
    p.closeWriteChannel();
    p.waitForFinished(10000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray("failed: ") + p.readAllStandardError();
}

} // namespace

TEST(BackupCrypto, KeyIsTheSha256OfTheUtf8Phrase)
{
    // The second phrase has characters that UTF-8 and Latin-1 encode differently, and the last one
    // is null, which must give the digest of no bytes at all.
    for (const QString &phrase : {QStringLiteral("correct horse"), QStringLiteral("pässwörd ✓"), QString()}) {
        const QByteArray expected =
            runOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-binary")}, phrase.toUtf8());
        EXPECT_EQ(BackupCrypto::keyFromPhrase(phrase), expected) << qPrintable(phrase);
    }
}

TEST(BackupCrypto, MatchesOpensslInBothDirections)
{
    const QByteArray key = BackupCrypto::keyFromPhrase(QStringLiteral("s3cret"));
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QStringList encArgs = {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"),
                                 QString::fromLatin1(key.toHex()), QStringLiteral("-iv"),
                                 QString::fromLatin1(iv.toHex())};
    // Block boundaries matter for PKCS7: a whole block of padding is added at 16.
    for (const QByteArray &plain : {QByteArray(), QByteArray(15, 'a'), QByteArray(16, 'b'), QByteArray(17, 'c'),
                                    QStringLiteral("{\"verseActions\":{\"John|3|16\":\"☺\"}}").toUtf8()}) {
        const auto ours = BackupCrypto::encrypt(plain, key, iv);
        ASSERT_TRUE(ours.isOk());
        // Padding is added even to a full block: 0 and 15 bytes become 16, while 16 and 17 become
        // 32.
        EXPECT_EQ(ours->size(), (plain.size() / 16 + 1) * 16);
        EXPECT_EQ(*ours, runOpenssl(encArgs, plain)) << plain.size();

        // The same arguments with -d turn openssl into the decrypting side, so each implementation
        // reads what the other wrote.
        const QByteArray theirs = runOpenssl(encArgs + QStringList{QStringLiteral("-d")}, *ours);
        EXPECT_EQ(theirs, plain);
        const auto back = BackupCrypto::decrypt(runOpenssl(encArgs, plain), key, iv);
        ASSERT_TRUE(back.isOk());
        EXPECT_EQ(*back, plain);
    }
}

TEST(BackupCrypto, RejectsWrongKeysSizesAndTruncatedData)
{
    const QByteArray key = BackupCrypto::keyFromPhrase(QStringLiteral("right"));
    const QByteArray iv(16, '\x07');
    const auto sealed = BackupCrypto::encrypt(QByteArray("{\"a\":1}"), key, iv);
    ASSERT_TRUE(sealed.isOk());
    // This wrong key is known to leave invalid padding for this input.
    EXPECT_FALSE(BackupCrypto::decrypt(*sealed, BackupCrypto::keyFromPhrase(QStringLiteral("wrong")), iv).isOk());
    // Eight bytes are not a whole block, and empty data lacks even the padding block that an empty
    // plaintext produces.
    EXPECT_FALSE(BackupCrypto::decrypt(sealed->left(8), key, iv).isOk());
    EXPECT_FALSE(BackupCrypto::decrypt(QByteArray(), key, iv).isOk());
    // Half a key and half an IV must be refused, not stretched or padded to fit.
    EXPECT_FALSE(BackupCrypto::encrypt("x", key.left(16), iv).isOk());
    EXPECT_FALSE(BackupCrypto::encrypt("x", key, iv.left(8)).isOk());
}

TEST(BackupCrypto, EveryIvIsFresh)
{
    const QByteArray a = BackupCrypto::randomIv();
    const QByteArray b = BackupCrypto::randomIv();
    EXPECT_EQ(a.size(), 16);
    // Two random 16-byte values coincide so rarely that an equal pair means the IV is not random.
    EXPECT_NE(a, b);
}
