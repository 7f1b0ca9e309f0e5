/*
 * Runs OrderedJson on hand-written JSON bytes and compares the results with literal expectations.
 * objectKeys gives the root object's keys in written order, and nestedMemberTexts gives the
 * compact text of root members that hold an object or array. QJsonObject returns its keys sorted,
 * so it cannot witness the order; it serves only to check the values.
 */
#include "tessarine/chat/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using tessarine::OrderedJson;

namespace {

struct KeysCase
{
    const char *text;
    QStringList keys;
};

} // namespace

TEST(OrderedJson, ObjectKeysFollowTheWrittenStructure)
{
    const KeysCase cases[] = {
        // Braces, brackets and quotes inside strings are not structure.
        {R"({"b":1,"a":{"x":"}{\"","y":[1,{"z":"]"}]},"c":"q\"uote, }"})", {"b", "a", "c"}},
        {R"({"\u00e9t\u00e9":1,"plain":2,"a\"b":3})", {QStringLiteral("été"), "plain", "a\"b"}},
        {R"({"a":1,"b":2,"a":3})", {"a", "b"}},
        {"\xEF\xBB\xBF \n { \"k\" :\t[ ] ,\r\n\"m\": -1.5e3 }\n", {"k", "m"}},
        {"{}", {}},
        // Not an object, or cut short: nothing.
        {"[1,2]", {}},
        {R"("text")", {}},
        {"", {}},
        {R"({"a" 1})", {}},
        {R"({"a":1)", {}},
        {R"({"a":{"b":1})", {}},
        {R"({"a":"never closed})", {}},
    };
    for (const KeysCase &c : cases)
        EXPECT_EQ(OrderedJson::objectKeys(QByteArray(c.text)), c.keys) << c.text;
}

TEST(OrderedJson, NestedMemberTextsKeepTheWrittenTextLessItsSpacing)
{
    // Repeated keys follow their last value: "d" ends as the number 2 and is left out, while "e"
    // ends as an array and is kept. "n" is left out because it holds a plain number.
    const QByteArray document = R"({
        "a" : { "z" : 1 , "y" : "two  words { [" },
        "n": 5,
        "l": [ 1.0, true, null, "\" ]" ],
        "d": {"x": 1},
        "d": 2,
        "e": 3,
        "e": [ {} ]
    })";
    const QHash<QString, QByteArray> texts = OrderedJson::nestedMemberTexts(document);
    const QHash<QString, QByteArray> expected{
        {"a", R"({"z":1,"y":"two  words { ["})"},
        {"l", R"([1.0,true,null,"\" ]"])"},
        {"e", "[{}]"},
    };
    EXPECT_EQ(texts, expected);
    // Each text reads back as the value Qt's reader takes from the whole document.
    const QJsonObject whole = QJsonDocument::fromJson(document).object();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // The added brackets make a one-element array, so first() gives a QJsonValue whether the
        // text is an object or an array.
        const QJsonValue alone = QJsonDocument::fromJson('[' + it.value() + ']').array().first();
        EXPECT_EQ(alone, whole.value(it.key())) << qPrintable(it.key());
    }
    EXPECT_TRUE(OrderedJson::nestedMemberTexts("[{\"a\":1}]").isEmpty());
}
