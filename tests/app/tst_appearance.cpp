/*
 * Checks how the theme mode, font family and font size are chosen, stored and read back, and that
 * the font catalog matches the files in the build assets. The fixture tests build providers over
 * the boxes of a BoxStore in a temporary folder, change them, then look at the provider, the box
 * or the JSON file itself. Calling reopen() plays the part of a restart, so a value seen after it
 * must have reached the disk. The catalog tests need no store; they pin the list order that
 * familyIndex() reports and inspect the font files directly.
 */
#include "tessarine/app/FontCatalog.h"
#include "tessarine/app/FontProvider.h"
#include "tessarine/app/FontSizeProvider.h"
#include "tessarine/app/ThemeController.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>

using tessarine::BoxStore;
using tessarine::FontCatalog;
using tessarine::FontProvider;
using tessarine::FontSizeProvider;
using tessarine::KeyValueBox;
using tessarine::ThemeController;

// gtest finds PrintTo by argument-dependent lookup, so this overload has to stand in the global
// namespace, where QString lives, and not in the anonymous one below. Without it a failed
// comparison would show the string in gtest's generic form.
void PrintTo(const QString &value, std::ostream *out)
{
    *out << '"' << value.toStdString() << '"';
}

namespace {

// Counts emissions of one signal.
template<typename Object, typename Signal>
std::shared_ptr<int> countSignal(Object *object, Signal signal)
{
    // The counter is shared between the connected lambda and the caller, so neither can outlive
    // it, whichever of the object and the test's handle goes first.
    auto count = std::make_shared<int>(0);
    // The lambda takes no arguments, which Qt allows for a signal with any parameters. Passing the
    // object as context as well ends the connection with it.
    QObject::connect(object, signal, object, [count] { ++*count; });
    return count;
}

class Appearance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store needs a real folder, so an invalid temporary directory stops the test here,
        // before reopen() builds on it.
        ASSERT_TRUE(m_dir.isValid());
        reopen();
    }

    // Drops the current store (flushing it) and opens the folder again, as a
    // restart would.
    void reopen()
    {
        // The reset has to come first. With the assignment alone the new store would be
        // constructed while the old one still existed, and could read the folder before the old
        // one had flushed.
        m_store.reset();
        m_store = std::make_unique<BoxStore>(m_dir.path());
    }

    // These helpers ask the current store on each call, so after reopen() they give the new
    // store's boxes. A pointer kept from before would still belong to the old store.
    KeyValueBox *themeBox() { return m_store->open(QStringLiteral("theme_preferences")); }
    KeyValueBox *fontBox() { return m_store->open(QStringLiteral("font_settings")); }
    KeyValueBox *defaultBox() { return m_store->defaultBox(); }

    // The box's document as it is on disk right now.
    QJsonObject documentOnDisk(const QString &box) const
    {
        QFile file(m_store->pathFor(box));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Declared before the store so that it is destroyed after it: the store can still flush into
    // the folder before the folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<BoxStore> m_store;
};

// Values no preference accepts, as a hand-edited or older document could
// hold them; each test adds the scalar type wrong for its own key.
QList<QJsonValue> wrongTypes()
{
    // The array and the object both carry a 2, a valid theme index. A reader that unwrapped them
    // would come out dark instead of falling back to light.
    return {QJsonValue(true), QJsonValue(QJsonArray{2}),
            QJsonValue(QJsonObject{{QStringLiteral("mode"), 2}}), QJsonValue(QJsonValue::Null)};
}

} // namespace

TEST_F(Appearance, FirstLaunchIsLightActorSeventeenAndStoresNothing)
{
    ThemeController theme(themeBox());
    FontProvider font(fontBox());
    FontSizeProvider size(defaultBox());

    EXPECT_EQ(theme.mode(), ThemeController::Mode::Light);
    EXPECT_EQ(theme.themeMode(), 1);
    EXPECT_FALSE(theme.isDark());
    EXPECT_EQ(font.fontFamily(), QStringLiteral("Actor"));
    // The index is the position in the catalog's list: Aclonica is 0, so Actor is 1.
    EXPECT_EQ(font.familyIndex(), 1);
    EXPECT_EQ(size.fontSize(), 17.0);
    EXPECT_EQ(size.minSize(), 14.0);
    EXPECT_EQ(size.maxSize(), 24.0);

    // Reading defaults must not write them: the boxes stay empty.
    EXPECT_TRUE(themeBox()->snapshot().isEmpty());
    EXPECT_TRUE(fontBox()->snapshot().isEmpty());
    EXPECT_TRUE(defaultBox()->snapshot().isEmpty());
}

TEST_F(Appearance, ThemeToggleTwiceReturnsToLightAndStoresOne)
{
    {
        ThemeController theme(themeBox());
        auto changes = countSignal(&theme, &ThemeController::themeModeChanged);

        theme.toggleTheme();
        EXPECT_TRUE(theme.isDark());
        // The store is checked between the toggles, so the first one must have written 2 (dark) by
        // itself. The second then writes 1 explicitly, although 1 is also the default for an empty
        // box.
        EXPECT_EQ(themeBox()->read(QStringLiteral("themeMode")).toDouble(), 2.0);

        theme.toggleTheme();
        EXPECT_FALSE(theme.isDark());
        EXPECT_EQ(theme.themeMode(), 1);
        EXPECT_EQ(*changes, 2);
    }
    // The inner scope has ended, so the controller is gone before the store its box came from.
    reopen();
    const QJsonValue stored = documentOnDisk(QStringLiteral("theme_preferences")).value(QStringLiteral("themeMode"));
    EXPECT_TRUE(stored.isDouble());
    EXPECT_EQ(stored.toDouble(), 1.0);
}

TEST_F(Appearance, ThemeModeSurvivesRestartAndSystemTogglesToLight)
{
    {
        ThemeController theme(themeBox());
        theme.setThemeMode(0);
        EXPECT_EQ(theme.mode(), ThemeController::Mode::System);
    }
    reopen();
    ThemeController theme(themeBox());
    EXPECT_EQ(theme.mode(), ThemeController::Mode::System);
    EXPECT_FALSE(theme.isDark()) << "the system mode counts as light for views";

    // System goes to light, not dark, even though isDark() was already false. Only a toggle from
    // light leads to dark.
    theme.toggleTheme();
    EXPECT_EQ(theme.mode(), ThemeController::Mode::Light);
    EXPECT_EQ(themeBox()->read(QStringLiteral("themeMode")).toDouble(), 1.0);
}

TEST_F(Appearance, ThemeReadsOnlyTheThreeIndexes)
{
    // The fractions tell exact matching from conversion: 0.5 cut to an integer would be 0
    // (system), and 1.5 rounded up would be 2 (dark), but both must give light. JSON has one
    // number type, so 2 and 2.0 are the same index.
    const struct
    {
        QJsonValue stored;
        ThemeController::Mode expected;
    } cases[] = {
        {0, ThemeController::Mode::System},
        {1, ThemeController::Mode::Light},
        {2, ThemeController::Mode::Dark},
        {2.0, ThemeController::Mode::Dark},
        {3, ThemeController::Mode::Light},
        {-1, ThemeController::Mode::Light},
        {1.5, ThemeController::Mode::Light},
        {0.5, ThemeController::Mode::Light},
    };
    for (const auto &c : cases) {
        themeBox()->write(QStringLiteral("themeMode"), c.stored);
        ThemeController theme(themeBox());
        // A QJsonDocument holds an array or an object at its top level, so the bare value is
        // wrapped in an array to be printed.
        EXPECT_EQ(theme.mode(), c.expected) << QJsonDocument(QJsonArray{c.stored}).toJson().toStdString();
    }
    QList<QJsonValue> wrongs = wrongTypes();
    // A string is the wrong scalar for this key. Parsed as a number it would give dark, so light
    // shows that it is not converted.
    wrongs.append(QJsonValue(QStringLiteral("2")));
    for (const QJsonValue &wrong : wrongs) {
        themeBox()->write(QStringLiteral("themeMode"), wrong);
        ThemeController theme(themeBox());
        EXPECT_EQ(theme.mode(), ThemeController::Mode::Light) << QJsonDocument(QJsonArray{wrong}).toJson().toStdString();
        // Reading must not repair or erase what it could not use.
        EXPECT_EQ(themeBox()->read(QStringLiteral("themeMode")), wrong);
    }
}

TEST_F(Appearance, ThemeSetterIgnoresUnchangedAndUnknownModes)
{
    ThemeController theme(themeBox());
    auto changes = countSignal(&theme, &ThemeController::themeModeChanged);

    // An ignored call also stores nothing, which the hasData() check below confirms. Were 3 and -1
    // clamped instead of refused, they would become dark and system, and the count would not stay
    // 0.
    theme.setThemeMode(1); // already light
    theme.setThemeMode(3);
    theme.setThemeMode(-1);
    EXPECT_EQ(*changes, 0);
    EXPECT_EQ(theme.mode(), ThemeController::Mode::Light);
    EXPECT_FALSE(themeBox()->hasData(QStringLiteral("themeMode")));

    theme.setThemeMode(2);
    // The same mode through the other setter: already dark after setThemeMode(2), so the count
    // stays at 1.
    theme.setMode(ThemeController::Mode::Dark);
    EXPECT_EQ(*changes, 1);
}

TEST_F(Appearance, FrameDarknessFollowsTheSystemOnlyInSystemMode)
{
    // Modes 1 and 2 give the same answer for either system setting; mode 0 passes the system's
    // value through.
    const struct
    {
        int mode;
        bool systemDark;
        bool expected;
    } cases[] = {
        {0, false, false}, {0, true, true}, {1, false, false},
        {1, true, false},  {2, false, true}, {2, true, true},
    };
    ThemeController theme(themeBox());
    for (const auto &c : cases) {
        theme.setThemeMode(c.mode);
        EXPECT_EQ(theme.isDarkFor(c.systemDark), c.expected) << "mode " << c.mode << " system dark " << c.systemDark;
    }
}

TEST_F(Appearance, FontFamilyPersistsAndEmptyFallsBackToActorOnNextLaunch)
{
    {
        FontProvider font(fontBox());
        auto changes = countSignal(&font, &FontProvider::fontFamilyChanged);
        font.setFontFamily(QStringLiteral("Roboto"));
        EXPECT_EQ(font.familyIndex(), 13);
        font.setFontFamily(QStringLiteral("Roboto"));
        EXPECT_EQ(*changes, 1);
    }
    reopen();
    {
        FontProvider font(fontBox());
        EXPECT_EQ(font.fontFamily(), QStringLiteral("Roboto"));

        // Storing and reading follow different rules: the setter takes the empty name as it is,
        // and the fallback to Actor happens when a provider is next built over the box.
        font.setFontFamily(QString());
        EXPECT_EQ(font.fontFamily(), QString()) << "the setter does not check the name";
        EXPECT_EQ(fontBox()->read(QStringLiteral("selectedFont")), QJsonValue(QString()));
    }
    reopen();
    // The file still holds the empty name, so the Actor seen below comes from reading and not from
    // a corrected file.
    EXPECT_EQ(documentOnDisk(QStringLiteral("font_settings")).value(QStringLiteral("selectedFont")), QJsonValue(QString()));
    FontProvider font(fontBox());
    EXPECT_EQ(font.fontFamily(), QStringLiteral("Actor"));
}

TEST_F(Appearance, FontFamilyOutsideTheListIsKeptWithNoIndex)
{
    fontBox()->write(QStringLiteral("selectedFont"), QStringLiteral("Comic Sans"));
    FontProvider font(fontBox());
    EXPECT_EQ(font.fontFamily(), QStringLiteral("Comic Sans"));
    EXPECT_EQ(font.familyIndex(), -1);
    // The unknown name is not added to the list on offer, which stays the catalog's own.
    EXPECT_EQ(font.families(), FontCatalog::families());

    // Names are matched exactly, as they are stored.
    font.setFontFamily(QStringLiteral("roboto"));
    EXPECT_EQ(font.familyIndex(), -1);
}

TEST_F(Appearance, FontFamilyOfWrongTypeGivesActor)
{
    QList<QJsonValue> stored = wrongTypes();
    // Strings are the valid type for this key, so the wrong scalar added here is a number.
    stored.append(QJsonValue(42));
    for (const QJsonValue &wrong : stored) {
        fontBox()->write(QStringLiteral("selectedFont"), wrong);
        FontProvider font(fontBox());
        EXPECT_EQ(font.fontFamily(), QStringLiteral("Actor")) << QJsonDocument(QJsonArray{wrong}).toJson().toStdString();
    }
}

TEST_F(Appearance, FontSizeIsClampedOnSet)
{
    // The range is 14 to 24 with both ends included. Values inside it keep their fraction, as 18.5
    // does, and positive infinity is clamped like any other large value.
    const struct
    {
        double requested;
        double expected;
    } cases[] = {
        {30, 24}, {24.01, 24}, {10, 14}, {-5, 14}, {13.99, 14}, {14, 14},
        {24, 24}, {18.5, 18.5}, {std::numeric_limits<double>::infinity(), 24},
    };
    for (const auto &c : cases) {
        // Each case starts from the default of 17. No expected size is 17, so every case is a real
        // change that must be stored; without the erase, 24.01 would clamp to the 24 left by the
        // case before and prove nothing.
        defaultBox()->erase();
        FontSizeProvider size(defaultBox());
        size.setSize(c.requested);
        EXPECT_EQ(size.fontSize(), c.expected) << c.requested;
        EXPECT_EQ(defaultBox()->read(QStringLiteral("font_size")).toDouble(), c.expected) << c.requested;
    }
}

TEST_F(Appearance, FontSizeIsOnDiskWhenAnnouncedAndUnchangedSizeIsSilent)
{
    FontSizeProvider size(defaultBox());
    double onDiskAtSignal = 0;
    int changes = 0;
    // Sender and receiver share a thread, so the lambda runs inside setSize(), and the file is
    // read at the moment of the signal. A size not yet written would leave 0 here.
    QObject::connect(&size, &FontSizeProvider::fontSizeChanged, &size, [&] {
        ++changes;
        onDiskAtSignal = documentOnDisk(QStringLiteral("default")).value(QStringLiteral("font_size")).toDouble();
    });

    size.setSize(30);
    EXPECT_EQ(size.fontSize(), 24.0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(onDiskAtSignal, 24.0) << "the size must be stored before observers hear of it";

    // Already at the bound: nothing changes, nothing is announced.
    size.setSize(24);
    size.setSize(100);
    // NaN compares unequal to every number, so a plain inequality test would see it as a change.
    // It must leave the 24 in place and announce nothing.
    size.setSize(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(size.fontSize(), 24.0);

    size.setSize(16);
    EXPECT_EQ(changes, 2);
    reopen();
    FontSizeProvider again(defaultBox());
    EXPECT_EQ(again.fontSize(), 16.0);
}

TEST_F(Appearance, StoredFontSizeIsReadUnclampedAndWrongTypesGiveSeventeen)
{
    // Reading does not clamp: 30 and 12.5 lie outside 14 to 24 and come back as stored. Nor does
    // it convert: the string "18" gives the default 17.
    const struct
    {
        QJsonValue stored;
        double expected;
    } cases[] = {
        {30, 30}, {12.5, 12.5}, {20, 20}, {QStringLiteral("18"), 17}, {true, 17},
        {QJsonArray{18}, 17}, {QJsonValue(QJsonValue::Null), 17},
    };
    for (const auto &c : cases) {
        defaultBox()->write(QStringLiteral("font_size"), c.stored);
        FontSizeProvider size(defaultBox());
        EXPECT_EQ(size.fontSize(), c.expected) << QJsonDocument(QJsonArray{c.stored}).toJson().toStdString();
    }

    // A stored value outside the range is clamped by the next change only.
    defaultBox()->write(QStringLiteral("font_size"), 30);
    FontSizeProvider size(defaultBox());
    auto changes = countSignal(&size, &FontSizeProvider::fontSizeChanged);
    // 40 is clamped to 24, which differs from the 30 in use, so this counts as one change.
    size.setSize(40);
    EXPECT_EQ(size.fontSize(), 24.0);
    EXPECT_EQ(*changes, 1);
}

TEST(FontCatalogTest, ListsTheFifteenFamiliesInSheetOrder)
{
    // The order matters as much as the names, since an index is a position in this list. Moving an
    // entry changes what familyIndex() returns, such as the 1 and 13 expected in the tests above.
    const QStringList expected = {
        "Aclonica", "Actor",   "BlackFuture", "GentiumPlus", "GoogleSansCode",
        "Madsense", "Mulish",  "Nunito",      "OpenDyslexic", "Outfit",
        "PlusJakartaSans", "Poppins", "ProductSans", "Roboto", "SansitaSwashed",
    };
    EXPECT_EQ(FontCatalog::families(), expected);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(FontCatalog::indexOf(expected[i]), i) << expected[i].toStdString();
    EXPECT_EQ(FontCatalog::indexOf(QString()), -1);
    EXPECT_EQ(FontCatalog::find(QStringLiteral("Nope")), nullptr);
    // An assertion rather than an expectation, because the next line dereferences the pointer, and
    // find() returns null for an unknown name.
    ASSERT_NE(FontCatalog::find(QStringLiteral("ProductSans")), nullptr);
    EXPECT_TRUE(FontCatalog::find(QStringLiteral("ProductSans"))->substitute);
}

TEST(FontCatalogTest, EveryFamilyHasItsFontFilesInTheBuildAssets)
{
    const QDir fonts(FontCatalog::fontsDir(tessarine::testing::buildAssetsDir()));
    ASSERT_TRUE(fonts.exists()) << fonts.path().toStdString();

    // Kept across the whole loop, so a file name listed twice is caught between families as well
    // as within one.
    QSet<QString> seen;
    qint64 totalBytes = 0;
    for (const FontCatalog::Entry &entry : FontCatalog::entries()) {
        SCOPED_TRACE(entry.family.toStdString());
        EXPECT_FALSE(entry.bundledFamily.isEmpty());
        ASSERT_FALSE(entry.files.isEmpty());
        for (const QString &name : entry.files) {
            EXPECT_FALSE(seen.contains(name)) << name.toStdString() << " belongs to two families";
            seen.insert(name);

            QFile file(fonts.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            totalBytes += file.size();
            // A font, not an HTML error page or a Git LFS pointer: check the
            // container's magic number.
            const QByteArray magic = file.read(4);
            // The pattern with zero bytes needs its explicit length of 4; as a plain C string it
            // would end at the first zero. A file shorter than four bytes gives a shorter magic
            // that matches none of these.
            const bool isFont = magic == "wOF2" || magic == "wOFF" || magic == "OTTO"
                                || magic == QByteArray("\x00\x01\x00\x00", 4) || magic == "true";
            EXPECT_TRUE(isFont) << name.toStdString() << " starts with " << magic.toHex().toStdString();
        }
    }
    // Only the Latin regular/italic/bold cuts are shipped; anything much
    // bigger means whole packages are being copied.
    EXPECT_LT(totalBytes, 5 * 1024 * 1024);
}
