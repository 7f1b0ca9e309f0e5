#pragma once

#include <QString>
#include <QStringView>

namespace tessarine::swordconv {

// A forgiving pull tokenizer for the XML fragments SWORD stores per entry.
// Entries are fragments, not documents: elements open in one verse and close
// in another, so the tokenizer never checks nesting; callers decide what an
// unmatched tag means. Views point into the source, which must outlive them.
class MarkupTokenizer
{
public:
    enum class Kind { Text, StartTag, EndTag, EmptyTag, Other, End };

    struct Token
    {
        Kind kind = Kind::End;
        QStringView name;        // element name for tags
        QStringView attributes;  // raw attribute text of a start or empty tag
        QStringView text;        // raw (still entity-encoded) text for Text
    };

    // Reads `source` from its start; the source is not copied.
    explicit MarkupTokenizer(QStringView source);

    // The next token; Kind::End once the source is used up. A '<' that does
    // not open a well-formed tag is returned as part of a Text token, so that
    // callers' leftover-markup checks see it.
    Token next();

    // The value of attribute `name` in a tag's attribute text, or a null view
    // when the attribute is absent.
    static QStringView attribute(QStringView attributes, QStringView name);

    // Text with the five XML entities and numeric character references
    // decoded; an unknown or malformed entity is kept as written.
    static QString decodeEntities(QStringView text);

private:
    QStringView m_source;
    qsizetype m_pos = 0;
};

} // namespace tessarine::swordconv
