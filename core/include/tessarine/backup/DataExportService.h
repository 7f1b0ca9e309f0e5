#pragma once

#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tessarine {

class AchievementService;
class ChatService;
class KeyValueBox;
class ProgressService;
class VerseActionProvider;
class Clock;

// Writes everything the reader has produced (annotations, conversations,
// completed chapters, badges, streak) to one backup file and restores it.
// The file is JSON {iv, data, passwordProtected}; data is the payload
// encrypted with AES-256-CBC under the SHA-256 of the password, or of the
// configured key phrase when there is none. The stores are read and replaced
// on the calling thread; encryption and file work run on a worker.
class DataExportService : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(bool ok)>;
    // Asks the reader for the password of a protected backup and answers
    // through the callback: nothing (or empty text) cancels.
    using PasswordPrompt = std::function<void(std::function<void(std::optional<QString>)> answer)>;

    struct Stores
    {
        VerseActionProvider *verseActions = nullptr;
        ChatService *chats = nullptr;
        ProgressService *progress = nullptr;
        AchievementService *achievements = nullptr;
        KeyValueBox *chatBox = nullptr;  // read directly: the stored conversations as written
    };

    // None of the stores is owned; all must outlive the service. password:
    // absent or empty means the default key.
    DataExportService(Stores stores, std::optional<QString> password, Clock *clock = nullptr,
                      QObject *parent = nullptr);

    // Builds, encrypts and writes a backup to path (replacing a file there,
    // atomically). done(true) when written; on this object's thread.
    void exportData(const QString &path, Done done);

    // Reads, decrypts, tests and restores the backup at path; prompt is used
    // only when the file is protected and no password was given. Every record
    // is converted and checked before any store is cleared, so a backup that
    // fails changes nothing. done(false) for a missing file, wrong password,
    // damaged or newer backup (the last also sets importRefusedAsNewer()).
    void importData(const QString &path, PasswordPrompt prompt, Done done);

    // The outer layer of a backup file, still sealed.
    struct Envelope
    {
        bool isProtected = false;
        QByteArray iv;
        QByteArray data;
    };

    // The envelope in a backup file's bytes: a JSON object whose "iv" and
    // "data" are Base64 text (absent reads as empty) and whose
    // "passwordProtected" counts only when it is true; an error otherwise.
    static Result<Envelope> readEnvelope(const QByteArray &file);

    // The 32-byte key for password, or for the configured phrase without one.
    static QByteArray getKey(const std::optional<QString> &password);

    // 1 when version a is newer than b, -1 when older, 0 when a's parts all
    // equal b's (parts of b beyond a's are not looked at); an error when a
    // part is not a decimal integer.
    static Result<int> compareVersions(const QString &a, const QString &b);

    // Set when an import was refused because the backup came from a newer
    // version; the settings screen clears it after telling the reader.
    static bool importRefusedAsNewer();
    static void setImportRefusedAsNewer(bool refused);

private:
    struct Decoded;
    void restore(const Decoded &decoded, Done done);

    Stores m_stores;
    std::optional<QString> m_password;
    Clock *m_clock;
};

} // namespace tessarine
