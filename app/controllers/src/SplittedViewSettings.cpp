/*
 * Keeps the split view's state in memory and mirrors it to a key-value box. Loading fills in
 * defaults, reads each value with a fallback and checks the translation against the installed
 * keys. After that, each change updates the member, writes it to the box and then emits changed,
 * so listeners find both up to date. The installed keys and the reader's position come from
 * callbacks that may be empty.
 */
#include "tessarine/app/SplittedViewSettings.h"

#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <QJsonValue>

namespace tessarine {

namespace {

// These strings are the storage keys. After a rename, a value saved under the old name would no
// longer be read.
const QString kEnabled = QStringLiteral("split_view_enabled");
const QString kOrientation = QStringLiteral("split_view_orientation");
const QString kLocked = QStringLiteral("secondary_pane_locked");
const QString kBook = QStringLiteral("secondary_book");
const QString kChapter = QStringLiteral("secondary_chapter");
const QString kVerse = QStringLiteral("secondary_verse");
const QString kTranslation = QStringLiteral("secondary_translation");
const QString kKjv = QStringLiteral("KJV");

QString orientationName(SplittedViewSettings::Orientation orientation)
{
    return orientation == SplittedViewSettings::Orientation::Horizontal ? QStringLiteral("horizontal")
                                                                         : QStringLiteral("vertical");
}

// A stored number that is not a whole number above zero counts as absent.
int positiveInt(const QJsonValue &value, int fallback)
{
    // A value that is not a number becomes -1, which fails the range test below.
    const double n = value.toDouble(-1);
    // The range is tested before the cast because converting a double too large for int is
    // undefined. For example, 2.5 casts to 2, differs from it and gives the fallback, while 3.0
    // gives 3.
    return n >= 1 && n <= 1000000 && n == int(n) ? int(n) : fallback;
}

} // namespace

// Nothing is read from the box here, so stored values take effect only once loadSettings or
// initialize runs. The box must not be null, as later calls use it without a test.
SplittedViewSettings::SplittedViewSettings(KeyValueBox *box, InstalledKeys installedKeys,
                                           ReaderPosition readerPosition, QObject *parent)
    : QObject(parent)
    , m_box(box)
    , m_installedKeys(std::move(installedKeys))
    , m_readerPosition(std::move(readerPosition))
{
}

void SplittedViewSettings::loadSettings()
{
    // Defaults go in before the reads below, so a first start finds a value under each key.
    m_box->writeIfNull(kEnabled, false);
    m_box->writeIfNull(kOrientation, orientationName(Orientation::Vertical));
    m_box->writeIfNull(kLocked, false);
    m_box->writeIfNull(kBook, QString());
    m_box->writeIfNull(kChapter, 1);
    m_box->writeIfNull(kVerse, 1);
    m_box->writeIfNull(kTranslation, kKjv);

    m_enabled = m_box->read(kEnabled).toBool(false);
    // Any text other than "horizontal", including a missing or mistyped value, means vertical.
    m_orientation = m_box->read(kOrientation).toString() == QLatin1String("horizontal") ? Orientation::Horizontal
                                                                                          : Orientation::Vertical;
    m_locked = m_box->read(kLocked).toBool(false);
    m_position.book = m_box->read(kBook).toString();
    m_position.chapter = positiveInt(m_box->read(kChapter), 1);
    m_position.verse = positiveInt(m_box->read(kVerse), 1);
    const QString stored = m_box->read(kTranslation).toString(kKjv);
    // toString covers a value that is not a string, but an empty string passes through it and
    // needs this second fallback.
    m_translation = stored.isEmpty() ? kKjv : stored;

    const std::optional<QStringList> installed = m_installedKeys ? m_installedKeys() : std::nullopt;
    // An unreadable list is not proof that the key is gone, so the stored choice is kept and
    // nothing is written. Only a list that was read and lacks the key resets it to KJV.
    if (!installed) {
        logLine(QStringLiteral("DEBUG: Error validating translations: the installed translations could not be read. "
                               "Using stored key '%1'")
                    .arg(m_translation));
    } else if (!installed->contains(m_translation)) {
        logLine(QStringLiteral("DEBUG: Stored secondaryTranslation '%1' is invalid. Falling back to KJV.")
                    .arg(m_translation));
        m_translation = kKjv;
        m_box->write(kTranslation, kKjv);
    }
    emit changed();
}

void SplittedViewSettings::initialize()
{
    loadSettings();
    // An empty book means no position has been saved yet. A saved one is left alone, and without a
    // reader callback there is nothing to copy.
    if (!m_position.book.isEmpty() || !m_readerPosition)
        return;
    const Position reader = m_readerPosition();
    // A reader without a book has no position to offer, so the loaded values stay.
    if (reader.book.isEmpty())
        return;
    // Only book and chapter are taken over; the verse keeps the value loadSettings gave it. A
    // second changed follows the one from loadSettings.
    m_position.book = reader.book;
    m_position.chapter = reader.chapter;
    m_box->write(kBook, m_position.book);
    m_box->write(kChapter, m_position.chapter);
    emit changed();
}

void SplittedViewSettings::toggleSplitView()
{
    m_enabled = !m_enabled;
    m_box->write(kEnabled, m_enabled);
    emit changed();
}

void SplittedViewSettings::toggleOrientation()
{
    m_orientation = m_orientation == Orientation::Vertical ? Orientation::Horizontal : Orientation::Vertical;
    m_box->write(kOrientation, orientationName(m_orientation));
    emit changed();
}

void SplittedViewSettings::toggleSecondaryPaneLock()
{
    m_locked = !m_locked;
    m_box->write(kLocked, m_locked);
    // Locking takes a snapshot of where the reader is now. Unlocking leaves the position as it
    // was, and it is written out in both cases.
    if (m_locked && m_readerPosition)
        m_position = m_readerPosition();
    writePosition();
    emit changed();
}

void SplittedViewSettings::saveSecondaryState(const QString &book, int chapter, int verse)
{
    m_position = {book, chapter, verse};
    writePosition();
    emit changed();
}

void SplittedViewSettings::setSecondaryTranslation(const QString &key)
{
    // The new key is accepted only if the list can be read and contains it. In all other cases KJV
    // is stored in its place.
    const std::optional<QStringList> installed = m_installedKeys ? m_installedKeys() : std::nullopt;
    if (installed && installed->contains(key)) {
        m_translation = key;
    } else {
        logLine(QStringLiteral("DEBUG: Stored secondary translation key '%1' is invalid. Falling back to KJV.").arg(key));
        m_translation = kKjv;
    }
    m_box->write(kTranslation, m_translation);
    emit changed();
}

void SplittedViewSettings::writePosition()
{
    m_box->write(kBook, m_position.book);
    m_box->write(kChapter, m_position.chapter);
    m_box->write(kVerse, m_position.verse);
}

} // namespace tessarine
