/*
 * Trims a typed user name and tests the trimmed form, so the verdict is about the text that would
 * be stored. The tests run from emptiness through control characters to length, and the first that
 * fails decides the result.
 */
#include "archive/usernamerule.h"

#include <QList>
#include <QStringView>

namespace usernamerule {

namespace {

// C0 and C1 controls (tab, escape, bell, ...) and the two Unicode line breaks.
bool isControl(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

} // namespace

QString stored(const QString& typed)
{
    return typed.trimmed();
}

Problem check(const QString& typed)
{
    // Trimming comes first, so a line break at the end is dropped, while one inside the name is
    // refused.
    const QString name = stored(typed);
    if (name.isEmpty())
        return Problem::Empty;
    int characters = 0;
    // Decoding to UCS-4 counts a surrogate pair once: four letters and one character beyond U+FFFF
    // are six UTF-16 units but five characters, just enough for the minimum.
    for (const uint c : QStringView(name).toUcs4()) {
        if (isControl(c))
            return Problem::ControlCharacter;
        ++characters;
    }
    if (characters < minLength)
        return Problem::TooShort;
    if (characters > maxLength)
        return Problem::TooLong;
    return Problem::None;
}

const char* describe(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return "keeps the rule";
    case Problem::Empty:
        return "empty";
    case Problem::ControlCharacter:
        return "holds a control character";
    case Problem::TooShort:
        return "shorter than the minimum";
    case Problem::TooLong:
        return "longer than the maximum";
    }
    return "unknown";
}

} // namespace usernamerule
