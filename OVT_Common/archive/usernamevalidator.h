#pragma once

#include "archive/usernamerule.h"
#include "ovt_common_global.h"

#include <QValidator>

// The user-name rule (usernamerule) for text fields, so that a form shows the very rule the archive
// object keeps: a name that keeps it is acceptable; one that is empty, too short or too long can still
// be edited into one (the form says which with problem()); a control character is refused as typed.
class OVT_COMMON_EXPORT UsernameValidator : public QValidator
{
    Q_OBJECT
    Q_PROPERTY(int minimumLength READ minimumLength CONSTANT)
    Q_PROPERTY(int maximumLength READ maximumLength CONSTANT)

public:
    enum Problem
    {
        NoProblem = int(usernamerule::Problem::None),
        Empty = int(usernamerule::Problem::Empty),
        ControlCharacter = int(usernamerule::Problem::ControlCharacter),
        TooShort = int(usernamerule::Problem::TooShort),
        TooLong = int(usernamerule::Problem::TooLong),
    };
    Q_ENUM(Problem)

    explicit UsernameValidator(QObject* parent = nullptr);

    int minimumLength() const { return usernamerule::minLength; }
    int maximumLength() const { return usernamerule::maxLength; }

    State validate(QString& input, int& pos) const override;
    // The first rule `name` breaks, NoProblem when it keeps them all.
    Q_INVOKABLE Problem problem(const QString& name) const;
};
