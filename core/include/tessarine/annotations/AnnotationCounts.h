#pragma once

namespace tessarine {

// The counts of stored annotation records that the count badges are decided
// from. VerseActionProvider implements it; tests use a fake.
class AnnotationCounts
{
public:
    virtual ~AnnotationCounts() = default;

    virtual int getNoteCount() const = 0;
    virtual int getBookmarkCount() const = 0;
    virtual int getHighlightCount() const = 0;
};

} // namespace tessarine
