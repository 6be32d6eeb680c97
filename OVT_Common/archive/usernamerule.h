#pragma once

#include "ovt_common_global.h"

#include <QString>

// The one rule of operators' user names, kept by the forms that give a name and by the archive
// object that stores it: what is stored is the name without leading and trailing white space, from
// minLength to maxLength characters, none of them a control character or a line break.
namespace usernamerule {

inline constexpr int minLength = 5;
// Long enough for any real name; longer ones are typing or pasting accidents that no list can show.
inline constexpr int maxLength = 64;

enum class Problem
{
    None,
    Empty,
    ControlCharacter,
    TooShort,
    TooLong,
};

// The name as it is stored: without leading and trailing white space.
OVT_COMMON_EXPORT QString stored(const QString& typed);
// The first rule, in the order of Problem, that the stored form of `typed` breaks. Lengths count
// characters (code points), not UTF-16 units.
OVT_COMMON_EXPORT Problem check(const QString& typed);
// A short English text of `problem` for log lines.
OVT_COMMON_EXPORT const char* describe(Problem problem);

} // namespace usernamerule
