/*
 * Checks the user-name rule against a table of typed texts and checks that the form validator
 * agrees with it. Each row gives a typed text with the problem, the stored text and the QValidator
 * state expected for it. rule() runs once per row and puts the same text through the rule's
 * functions and through a fresh validator, so rows share no state. A separate test pins the two
 * length limits as plain numbers.
 */
#include "ovt_testmain.h"

#include "archive/usernamerule.h"
#include "archive/usernamevalidator.h"

using usernamerule::Problem;

// QTest::addColumn and QFETCH carry the enum through QMetaType, so this has to stand at global
// scope and ahead of the class that uses them.
Q_DECLARE_METATYPE(usernamerule::Problem)

// The one user-name rule and the validator that gives it to the forms: what is stored of a typed
// name, the first rule it breaks, and how a text field treats it.
class TestUsernameRule : public QObject
{
    Q_OBJECT

private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QValidator::State>("state");
        // Built from the rule's own limit, so the boundary rows follow a change of it, while the
        // emoji row of 64 and validatorLengths() spell the number out.
        const QString longest(usernamerule::maxLength, u'w');
        QTest::newRow("five characters") << "abcde" << Problem::None << "abcde" << QValidator::Acceptable;
        QTest::newRow("blanks around five") << "  abcde " << Problem::None << "abcde" << QValidator::Acceptable;
        QTest::newRow("blanks inside count") << "ab  c" << Problem::None << "ab  c" << QValidator::Acceptable;
        // The escaped backslash is a real character here, so trimming leaves four: a, b,
        // backslash, a. The three leading blanks do not count towards the minimum of five.
        QTest::newRow("four in blanks") << "   ab\\a" << Problem::TooShort << "ab\\a" << QValidator::Intermediate;
        QTest::newRow("four") << "abcd" << Problem::TooShort << "abcd" << QValidator::Intermediate;
        // Unfinished input is Intermediate and not Invalid: a text field refuses an edit that
        // makes its text Invalid, and the user could then not type a name letter by letter.
        QTest::newRow("empty") << "" << Problem::Empty << "" << QValidator::Intermediate;
        QTest::newRow("blanks only") << "      " << Problem::Empty << "" << QValidator::Intermediate;
        QTest::newRow("the longest") << longest << Problem::None << longest << QValidator::Acceptable;
        QTest::newRow("the longest in blanks") << " " + longest + " " << Problem::None << longest
                                               << QValidator::Acceptable;
        // Too long is Intermediate as well, and the stored text is not cut: 65 characters come
        // back as 65.
        QTest::newRow("one too many") << longest + u'w' << Problem::TooLong << longest + u'w'
                                      << QValidator::Intermediate;
        QTest::newRow("ten thousand") << QString(10000, u'w') << Problem::TooLong << QString(10000, u'w')
                                      << QValidator::Intermediate;
        // Characters, not UTF-16 units: four emoji are four characters, 64 of them fit.
        const QString emoji = QStringLiteral("\U0001F600");
        // Each emoji takes two UTF-16 units. Counted in units, four would be 8 and pass the
        // minimum, and 64 would be 128 and break the maximum.
        QTest::newRow("four emoji") << emoji.repeated(4) << Problem::TooShort << emoji.repeated(4)
                                    << QValidator::Intermediate;
        QTest::newRow("64 emoji") << emoji.repeated(64) << Problem::None << emoji.repeated(64)
                                  << QValidator::Acceptable;
        // A control character inside the name makes the text Invalid, yet the stored form still
        // contains it: it is reported, not silently dropped.
        QTest::newRow("bell") << QStringLiteral("ab\acde") << Problem::ControlCharacter << QStringLiteral("ab\acde")
                              << QValidator::Invalid;
        QTest::newRow("tab inside") << QStringLiteral("ab\tcde") << Problem::ControlCharacter
                                    << QStringLiteral("ab\tcde") << QValidator::Invalid;
        QTest::newRow("line break inside") << QStringLiteral("ab\ncde") << Problem::ControlCharacter
                                           << QStringLiteral("ab\ncde") << QValidator::Invalid;
        QTest::newRow("escape") << QStringLiteral("\x1b[31mabcde") << Problem::ControlCharacter
                                << QStringLiteral("\x1b[31mabcde") << QValidator::Invalid;
        QTest::newRow("delete") << QStringLiteral("abcde\x7f") << Problem::ControlCharacter
                                << QStringLiteral("abcde\x7f") << QValidator::Invalid;
        QTest::newRow("C1 control") << QStringLiteral("abc\u009bde") << Problem::ControlCharacter
                                    << QStringLiteral("abc\u009bde") << QValidator::Invalid;
        // Unicode classes U+2028 as a separator, not as a control code, so a check of the control
        // category alone would let this row through.
        QTest::newRow("line separator") << QStringLiteral("abc\u2028de") << Problem::ControlCharacter
                                        << QStringLiteral("abc\u2028de") << QValidator::Invalid;
        // Two rules are broken at once, with three characters and a bell among them; the control
        // character is reported ahead of the length.
        QTest::newRow("control in a short name") << QStringLiteral("a\ab") << Problem::ControlCharacter
                                                 << QStringLiteral("a\ab") << QValidator::Invalid;
        // White space around the name is not part of it.
        QTest::newRow("trailing line break") << QStringLiteral("abcde\n") << Problem::None << "abcde"
                                             << QValidator::Acceptable;
        QTest::newRow("accents") << QStringLiteral("J\u00f6rg \u00c5se") << Problem::None
                                 << QStringLiteral("J\u00f6rg \u00c5se") << QValidator::Acceptable;
    }

    void rule()
    {
        QFETCH(QString, typed);
        QFETCH(Problem, problem);
        QFETCH(QString, stored);
        QFETCH(QValidator::State, state);
        QCOMPARE(usernamerule::check(typed), problem);
        QCOMPARE(usernamerule::stored(typed), stored);

        UsernameValidator validator;
        // Compared as numbers, so the validator's value has to carry the same number as the rule's
        // enumerator.
        QCOMPARE(int(validator.problem(typed)), int(problem));
        // validate() takes the text and the cursor by reference and could rewrite them, so it gets
        // a copy. The comparison after it shows that "  abcde " is Acceptable with its blanks left
        // in the field.
        QString input = typed;
        int position = int(typed.size());
        QCOMPARE(validator.validate(input, position), state);
        QCOMPARE(input, typed);
    }

    void validatorLengths()
    {
        UsernameValidator validator;
        QCOMPARE(validator.minimumLength(), 5);
        QCOMPARE(validator.maximumLength(), 64);
    }
};

// The moc output included below needs the complete class, so it has to follow the class
// definition.
OVT_TEST_MAIN(TestUsernameRule)
#include "tst_usernamerule.moc"
