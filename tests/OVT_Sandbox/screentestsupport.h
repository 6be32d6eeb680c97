#pragma once

// Shared by the tests that start the real program (roadrun.h) and read back the pictures it saves.

#include <QColor>

namespace ovt::test {

// A pixel within a few steps of the expected colour: the drawing is antialiased.
inline bool nearColour(QRgb pixel, const char* expected)
{
    const QColor want = QColor::fromString(QLatin1String(expected));
    return qAbs(qRed(pixel) - want.red()) <= 8 && qAbs(qGreen(pixel) - want.green()) <= 8
           && qAbs(qBlue(pixel) - want.blue()) <= 8;
}

} // namespace ovt::test
