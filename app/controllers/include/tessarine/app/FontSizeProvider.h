#pragma once

#include <QObject>

namespace tessarine {

class KeyValueBox;

// The reading font size, persisted under "font_size" in the default box and
// kept between 14 and 24 when changed. Lives on the GUI thread for the whole
// process.
class FontSizeProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setSize NOTIFY fontSizeChanged)
    Q_PROPERTY(qreal minSize READ minSize CONSTANT)
    Q_PROPERTY(qreal maxSize READ maxSize CONSTANT)

public:
    static constexpr const char *kSizeKey = "font_size";
    static constexpr qreal kDefaultSize = 17;
    static constexpr qreal kMinSize = 14;
    static constexpr qreal kMaxSize = 24;

    // Starts with the stored size as stored (out-of-range values included);
    // 17 when nothing is stored or the stored value is not a number.
    // defaultBox is not owned and must outlive the provider.
    explicit FontSizeProvider(KeyValueBox *defaultBox, QObject *parent = nullptr);

    // The current size.
    qreal fontSize() const { return m_size; }
    qreal minSize() const { return kMinSize; }
    qreal maxSize() const { return kMaxSize; }

    // Clamps size to 14..24; when that differs from the current size, sets
    // it, stores it and waits until it is on disk (a failed write is logged
    // and the new size kept), then notifies. NaN is ignored.
    Q_INVOKABLE void setSize(qreal size);

signals:
    void fontSizeChanged();

private:
    KeyValueBox *m_box;
    qreal m_size = kDefaultSize;
};

} // namespace tessarine
