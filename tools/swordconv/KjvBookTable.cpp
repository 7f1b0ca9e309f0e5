/*
 * Maps between book names, short forms and positions in the canonical order. A book's position in
 * the one table is its index everywhere: indexOf() produces it from a module name, and name() and
 * abbreviation() turn it back into text. KjvBible relies on these indexes being consecutive when
 * it checks book order.
 */
#include "KjvBookTable.h"

#include <array>

namespace tessarine::swordconv {
namespace {

struct Book
{
    const char16_t *name;
    const char16_t *abbreviation;
};

// The order of the rows is data: moving one changes the indexes and the order KjvBible accepts.
// The names must match the module's spelling exactly, with Roman numerals as in "I Samuel", since
// they are both looked up and written to the asset.
constexpr std::array<Book, KjvBookTable::kBookCount> kBooks{{
    {u"Genesis", u"Gen"},          {u"Exodus", u"Exo"},
    {u"Leviticus", u"Lev"},        {u"Numbers", u"Num"},
    {u"Deuteronomy", u"Deu"},      {u"Joshua", u"Jos"},
    {u"Judges", u"Jdg"},           {u"Ruth", u"Rth"},
    {u"I Samuel", u"1Sa"},         {u"II Samuel", u"2Sa"},
    {u"I Kings", u"1Ki"},          {u"II Kings", u"2Ki"},
    {u"I Chronicles", u"1Ch"},     {u"II Chronicles", u"2Ch"},
    {u"Ezra", u"Ezr"},             {u"Nehemiah", u"Neh"},
    {u"Esther", u"Est"},           {u"Job", u"Job"},
    {u"Psalms", u"Psa"},           {u"Proverbs", u"Pro"},
    {u"Ecclesiastes", u"Ecc"},     {u"Song of Solomon", u"Sng"},
    {u"Isaiah", u"Isa"},           {u"Jeremiah", u"Jer"},
    {u"Lamentations", u"Lam"},     {u"Ezekiel", u"Eze"},
    {u"Daniel", u"Dan"},           {u"Hosea", u"Hos"},
    {u"Joel", u"Joe"},             {u"Amos", u"Amo"},
    {u"Obadiah", u"Oba"},          {u"Jonah", u"Jon"},
    {u"Micah", u"Mic"},            {u"Nahum", u"Nah"},
    {u"Habakkuk", u"Hab"},         {u"Zephaniah", u"Zep"},
    {u"Haggai", u"Hag"},           {u"Zechariah", u"Zec"},
    {u"Malachi", u"Mal"},          {u"Matthew", u"Mat"},
    {u"Mark", u"Mar"},             {u"Luke", u"Luk"},
    {u"John", u"Jhn"},             {u"Acts", u"Act"},
    {u"Romans", u"Rom"},           {u"I Corinthians", u"1Co"},
    {u"II Corinthians", u"2Co"},   {u"Galatians", u"Gal"},
    {u"Ephesians", u"Eph"},        {u"Philippians", u"Phl"},
    {u"Colossians", u"Col"},       {u"I Thessalonians", u"1Th"},
    {u"II Thessalonians", u"2Th"}, {u"I Timothy", u"1Ti"},
    {u"II Timothy", u"2Ti"},       {u"Titus", u"Tit"},
    {u"Philemon", u"Phm"},         {u"Hebrews", u"Heb"},
    {u"James", u"Jas"},            {u"I Peter", u"1Pe"},
    {u"II Peter", u"2Pe"},         {u"I John", u"1Jo"},
    {u"II John", u"2Jo"},          {u"III John", u"3Jo"},
    {u"Jude", u"Jde"},             {u"Revelation of John", u"Rev"},
}};

} // namespace

QString KjvBookTable::name(int index)
{
    if (index < 0 || index >= kBookCount)
        return QString();
    // No length is passed, so the conversion reads up to the literal's terminating null.
    return QString::fromUtf16(kBooks[size_t(index)].name);
}

QString KjvBookTable::abbreviation(int index)
{
    if (index < 0 || index >= kBookCount)
        return QString();
    return QString::fromUtf16(kBooks[size_t(index)].abbreviation);
}

// Compares whole names, case included: "Exodus" gives 1, while "exodus" and the short form "Exo"
// give -1. A linear scan is enough for 66 rows.
int KjvBookTable::indexOf(QStringView moduleName)
{
    for (int i = 0; i < kBookCount; ++i) {
        if (moduleName == QStringView(kBooks[size_t(i)].name))
            return i;
    }
    return -1;
}

} // namespace tessarine::swordconv
