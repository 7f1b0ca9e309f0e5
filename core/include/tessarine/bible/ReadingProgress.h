#pragma once

#include <QString>

#include <optional>

namespace tessarine {

class KeyValueBox;

// Where the reader was: book, chapter, the verse at the top of the list and
// its leading-edge fraction of the viewport. Stateless operations over the
// "reading_progress" box; the box outlives this object.
class ReadingProgress
{
public:
    explicit ReadingProgress(KeyValueBox *box) : m_box(box) {}

    // Writes last_book_index (absent when the name has no canonical index),
    // last_book_name, last_chapter, last_verse, last_offset, last_translation,
    // in that order. Does not wait for the disk.
    void save(const QString &bookName, int chapter, const QString &translationKey, int verse, double offset);

    // The stored values, each absent when never written or of the wrong type.
    std::optional<QString> getBookNameFallback() const;
    std::optional<int> getChapter() const;
    std::optional<int> getVerse() const;
    std::optional<double> getOffset() const;

private:
    KeyValueBox *m_box;
};

} // namespace tessarine
