#include "archive/usernamevalidator.h"

UsernameValidator::UsernameValidator(QObject* parent) : QValidator(parent) {}

QValidator::State UsernameValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    switch (usernamerule::check(input)) {
    case usernamerule::Problem::None:
        return Acceptable;
    case usernamerule::Problem::ControlCharacter:
        return Invalid;
    case usernamerule::Problem::Empty:
    case usernamerule::Problem::TooShort:
    case usernamerule::Problem::TooLong:
        break;
    }
    // A name too long stays in the field, shown as not acceptable, so that the form can say why.
    return Intermediate;
}

UsernameValidator::Problem UsernameValidator::problem(const QString& name) const
{
    return Problem(usernamerule::check(name));
}
