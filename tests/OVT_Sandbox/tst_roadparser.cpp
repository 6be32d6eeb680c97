/*
 * Feeds single lines and whole roads to RoadParser and compares the resulting steps and error
 * texts. The parser comes from a helper with a fixed set of variables, so nothing depends on the
 * environment of the machine. parseLine has three outcomes, covered by separate tables: a step, a
 * line that is no step, and a refusal with its reason. goodLines compares the fields common to all
 * steps, while stepDetails looks at those that belong to certain kinds. The rules that need
 * several lines at once, such as how a road ends or which time step comes first, are left to
 * roads().
 */
#include "roadparser.h"

#include <QTest>

#include <map>

namespace {

// Builds a new parser for each call, so no test sees what another one parsed.
RoadParser parser()
{
    // Static, so the lookup below can use it without a capture and it outlives the returned
    // parser. Two of the values contain a space, which shows that an expanded value is not split
    // into words again.
    static const std::map<QString, QString> environment{
        {QStringLiteral("OVT_USER"), QStringLiteral("alice")},
        {QStringLiteral("OVT_PASSWORD"), QStringLiteral("Secret 1!")},
        {QStringLiteral("DATA"), QStringLiteral("/tmp/road data")},
        {QStringLiteral("EMPTY"), QString()},
    };
    // Tells a variable that is not set from one that is set but empty. The first gives no value
    // and makes the line fail, the second expands to nothing.
    return RoadParser([](const QString& name) -> std::optional<QString> {
        const auto found = environment.find(name);
        if (found == environment.end())
            return std::nullopt;
        return found->second;
    });
}

} // namespace

// QTest keeps column values as meta types, so the enumeration has to be known as one before
// addColumn and QFETCH use it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(RoadStep::Kind)

// The road format line by line: what each step's words give, and a clear reason for every line that
// is wrong.
class TestRoadParser : public QObject
{
    Q_OBJECT

private slots:
    // Fields that a step does not use are expected to be empty. Its time-out is the number written
    // last, the standard wait when none is written, or 0 for steps that take none, such as check
    // and picture.
    void goodLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<RoadStep::Kind>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("timeoutMs");
        using K = RoadStep::Kind;
        // Taken from the parser, so the rows stay right when the default changes.
        const int standard = RoadParser::defaultWaitMs;
        // Covers both spellings of a variable. The password has no column here; stepDetails checks
        // it.
        QTest::newRow("login from the environment") << "login $OVT_USER ${OVT_PASSWORD}" << K::Login << "" << ""
                                                    << "alice" << standard;
        QTest::newRow("press") << "press loginButton" << K::Press << "loginButton" << "" << "" << standard;
        // Spaces around the line are dropped, and the number after the path is the time-out.
        QTest::newRow("press a path, time-out") << "  press login/loginButton 2000  " << K::Press << "login/loginButton"
                                                << "" << "" << 2000;
        // The two numbers after "at" belong to the point, so 5.5 is not taken for a time-out.
        QTest::newRow("press at a point") << "press band at 10 5.5" << K::Press << "band" << "" << "" << standard;
        QTest::newRow("double-press") << "double-press table/cell_0_1 2000" << K::DoublePress << "table/cell_0_1"
                                      << "" << "" << 2000;
        QTest::newRow("double-press at a point") << "double-press band at 3 4" << K::DoublePress << "band" << ""
                                                 << "" << standard;
        // With a point, the time-out is the third number: 30 and 40 give the place, 900 the wait.
        QTest::newRow("right-press at a point") << "right-press work/canvas at 30 40 900" << K::RightPress
                                                << "work/canvas" << "" << "" << 900;
        QTest::newRow("drag") << "drag work/selector from 10 20 to 30.5 40" << K::Drag << "work/selector" << ""
                              << "" << standard;
        QTest::newRow("drag, time-out") << "drag selector from 0 0 to 5 5 900" << K::Drag << "selector" << "" << ""
                                        << 900;
        QTest::newRow("type with spaces and quotes") << "type \"say \\\"hi\\\" \\\\ there\"" << K::Type << ""
                                                     << "" << "say \"hi\" \\ there" << standard;
        // The braces end the name, so the y after them is plain text: x, alice and y give
        // "xalicey".
        QTest::newRow("type a variable inside a word") << "type x${OVT_USER}y" << K::Type << "" << "" << "xalicey"
                                                       << standard;
        // A doubled dollar gives a single one. A dollar followed by no name is refused in
        // badLines.
        QTest::newRow("dollar escaped") << "type $$5" << K::Type << "" << "" << "$5" << standard;
        QTest::newRow("empty variable") << "type \"[$EMPTY]\"" << K::Type << "" << "" << "[]" << standard;
        QTest::newRow("key") << "key Ctrl+A" << K::Key << "" << "" << "" << standard;
        // The variable is expanded inside the quotes and its space stays part of the path. The
        // 9000 outside the quotes is the time-out.
        QTest::newRow("choose a file with spaces") << "choose-file \"$DATA/clip.mp4\" 9000" << K::ChooseFile << ""
                                                   << "" << "/tmp/road data/clip.mp4" << 9000;
        // Files and folders share one kind, so code that handles this step cannot tell from the
        // kind which word was written. The chosen path is kept in text, because the path field
        // holds item paths.
        QTest::newRow("choose a folder") << "choose-folder /tmp" << K::ChooseFile << "" << "" << "/tmp" << standard;
        QTest::newRow("wait exists") << "wait exists dashboard" << K::WaitExists << "dashboard" << "" << "" << standard;
        QTest::newRow("wait visible") << "wait visible dashboard 10000" << K::WaitVisible << "dashboard" << "" << ""
                                      << 10000;
        QTest::newRow("wait property") << "wait property dashboard.opened true 5000" << K::WaitProperty << "dashboard"
                                       << "opened" << "true" << 5000;
        // The split is at the first dot: "a/b_2" is the item and "view.opened" the chain of
        // properties. That is why an item path may not contain a dot.
        QTest::newRow("wait property of a path, a chain") << "wait property a/b_2.view.opened true" << K::WaitProperty
                                                          << "a/b_2" << "view.opened" << "true" << standard;
        // The word after the property is the value even when it is a number, so this 1 leaves the
        // time-out at the standard.
        QTest::newRow("wait property for a number") << "wait property tile/picture.status 1" << K::WaitProperty
                                                    << "tile/picture" << "status" << "1" << standard;
        QTest::newRow("wait property for a text") << "wait property t.text \"File in: x\" 100" << K::WaitProperty
                                                  << "t" << "text" << "File in: x" << 100;
        // "not" is taken off and kept as a flag, which leaves "-.--" as the value and 60000 as the
        // time-out.
        QTest::newRow("wait property not") << "wait property view.shown not \"-.--\" 60000" << K::WaitProperty
                                           << "view" << "shown" << "-.--" << 60000;
        // With no word after it, "not" is itself the value to wait for.
        QTest::newRow("wait property for \"not\"") << "wait property a.b not" << K::WaitProperty << "a" << "b"
                                                  << "not" << standard;
        // The number after "within" is the tolerance and the next one the time-out, so 0.14 and
        // 500 do not get mixed up.
        QTest::newRow("wait property within") << "wait property v.d 7.64 within 0.14 500" << K::WaitProperty << "v"
                                              << "d" << "7.64" << 500;
        QTest::newRow("wait log") << "wait log \"Video clipped successfully!\" 60000" << K::WaitLog << "" << ""
                                  << "Video clipped successfully!" << 60000;
        // A check has a time-out of 0 and accepts none in the line; badLines refuses "check a.b 1
        // 500".
        QTest::newRow("check") << "check pluginIcon0.app_name \"Carotid Vantor\"" << K::Check << "pluginIcon0"
                               << "app_name" << "Carotid Vantor" << 0;
        QTest::newRow("check not") << "check a.b not 0" << K::Check << "a" << "b" << "0" << 0;
        QTest::newRow("check within") << "check a.b -1 within 0.5" << K::Check << "a" << "b" << "-1" << 0;
        // A pair of quotes with nothing between them still counts as a word. Without that, the
        // line would have no value and be refused.
        QTest::newRow("check an empty text") << "check field.text \"\"" << K::Check << "field" << "text" << "" << 0;
        QTest::newRow("picture") << "picture login-screen.png" << K::Picture << "" << "" << "login-screen.png" << 0;
        // The file name goes into text; stepDetails checks position, colour and tolerance.
        QTest::newRow("expect pixel") << "expect-pixel a.png 60 50 #F8f8f8 3" << K::ExpectPixel << "" << "" << "a.png"
                                      << 0;
        // Taken alone, this line is a step like the others. When a whole road is parsed, it goes
        // to the expected warnings and not among the steps.
        QTest::newRow("expect warning") << "expect-warning \"Archive.qml\"" << K::ExpectWarning << "" << ""
                                        << "Archive.qml" << 0;
        QTest::newRow("quit") << "quit" << K::Quit << "" << "" << "" << standard;
        QTest::newRow("stay") << "stay" << K::Stay << "" << "" << "" << 0;
        // This row and the next show that a name may contain a hyphen or an underscore; spaces and
        // slashes are refused in badLines.
        QTest::newRow("time") << "time wizard-open" << K::Time << "" << "" << "wizard-open" << standard;
        QTest::newRow("timed") << "timed wizard_open" << K::Timed << "" << "" << "wizard_open" << standard;
        // The text holds the step's own name, "video". The name after "from" is kept in a field of
        // its own.
        QTest::newRow("timed from another, time-out") << "timed video from review 90000" << K::Timed << "" << ""
                                                      << "video" << 90000;
        // The time-out is the standard wait plus the 3000 ms of sampling, so the sampling time
        // does not use up the wait. The name goes into text.
        QTest::newRow("sample") << "sample playback view/player.frameTime 3000" << K::Sample << "view/player"
                                << "frameTime" << "playback" << standard + 3000;
    }

    void goodLines()
    {
        QFETCH(QString, line);
        QFETCH(RoadStep::Kind, kind);
        QFETCH(QString, path);
        QFETCH(QString, property);
        QFETCH(QString, text);
        QFETCH(int, timeoutMs);
        RoadStep step;
        // Starts as false, so the check below proves that the parser set it.
        bool isStep = false;
        QString error;
        // The 7 is an arbitrary line number that has to come back in step.line.
        QVERIFY2(parser().parseLine(line, 7, &step, &isStep, &error), qPrintable(error));
        QVERIFY(isStep);
        QCOMPARE(step.kind, kind);
        QCOMPARE(step.line, 7);
        // The source is the line as written, with just the outer spaces removed and variables left
        // unexpanded.
        QCOMPARE(step.source, line.trimmed());
        QCOMPARE(step.path, path);
        QCOMPARE(step.property, property);
        QCOMPARE(step.text, text);
        QCOMPARE(step.timeoutMs, timeoutMs);
    }

    // What the words give beyond the common fields.
    void stepDetails()
    {
        // One step object is used for all the lines on purpose: a field left over from an earlier
        // line would show up in a later check.
        RoadStep step;
        bool isStep = false;
        QString error;
        QVERIFY(parser().parseLine(QStringLiteral("login $OVT_USER $OVT_PASSWORD"), 1, &step, &isStep, &error));
        QCOMPARE(step.secret, QStringLiteral("Secret 1!"));
        // The source is kept as written: the password never shows in a message.
        QVERIFY(!step.where().contains(QStringLiteral("Secret")));
        // Since where() repeats the source, the variable names appear in it and not their values.
        QCOMPARE(step.where(), QStringLiteral("line 1 (login $OVT_USER $OVT_PASSWORD)"));

        QVERIFY(parser().parseLine(QStringLiteral("press band at 10 5.5"), 1, &step, &isStep, &error));
        // Comparing with an optional makes a missing point fail as a plain mismatch, without
        // reading an empty value.
        QCOMPARE(step.point, std::optional<QPointF>(QPointF(10, 5.5)));
        // The previous line left a point in the step, so this proves that parsing clears it.
        QVERIFY(parser().parseLine(QStringLiteral("press band"), 1, &step, &isStep, &error));
        QVERIFY(!step.point);
        // Coordinates may be fractions or negative, so a drag can end outside the item.
        QVERIFY(parser().parseLine(QStringLiteral("drag band from 10 20 to 30.5 -4"), 1, &step, &isStep, &error));
        QCOMPARE(step.point, std::optional<QPointF>(QPointF(10, 20)));
        QCOMPARE(step.dragTo, std::optional<QPointF>(QPointF(30.5, -4)));


        QVERIFY(parser().parseLine(QStringLiteral("wait property a.b not 3"), 1, &step, &isStep, &error));
        QVERIFY(step.negated);
        QVERIFY(!step.within);
        QVERIFY(parser().parseLine(QStringLiteral("check a.b 3 within 0.25"), 1, &step, &isStep, &error));
        QVERIFY(!step.negated);
        QCOMPARE(step.within, std::optional<double>(0.25));
        // Neither the tolerance of the line before nor an earlier "not" may carry over to a plain
        // check.
        QVERIFY(parser().parseLine(QStringLiteral("check a.b 3"), 1, &step, &isStep, &error));
        QVERIFY(!step.negated);
        QVERIFY(!step.within);

        QVERIFY(parser().parseLine(QStringLiteral("key Shift+Tab"), 1, &step, &isStep, &error));
        // A key step holds a single combination, the first entry; two in one line are refused in
        // badLines.
        QCOMPARE(step.keys[0], QKeyCombination(Qt::ShiftModifier, Qt::Key_Tab));
        QVERIFY(parser().parseLine(QStringLiteral("key Return"), 1, &step, &isStep, &error));
        QCOMPARE(step.keys[0], QKeyCombination(Qt::Key_Return));

        QVERIFY(parser().parseLine(QStringLiteral("expect-pixel a.png 60 50 #F8f8f8 3"), 1, &step, &isStep, &error));
        // The pixel position uses the same field as the point of a press, but it must be whole and
        // not negative.
        QCOMPARE(step.point, std::optional<QPointF>(QPointF(60, 50)));
        // Upper and lower case hex digits may be mixed: F8 and f8 are both 248.
        QCOMPARE(step.colour, QColor(0xf8, 0xf8, 0xf8));
        QCOMPARE(step.tolerance, 3);
        QVERIFY(parser().parseLine(QStringLiteral("expect-pixel a.png 0 0 #000000"), 1, &step, &isStep, &error));
        // When the line gives no tolerance, it is 8.
        QCOMPARE(step.tolerance, 8);

        // A timed wait is measured from its own time step unless it names another.
        QVERIFY(parser().parseLine(QStringLiteral("timed review"), 1, &step, &isStep, &error));
        QCOMPARE(step.from, QStringLiteral("review"));
        QVERIFY(parser().parseLine(QStringLiteral("timed video from review 500"), 1, &step, &isStep, &error));
        QCOMPARE(step.from, QStringLiteral("review"));
        QVERIFY(parser().parseLine(QStringLiteral("sample playback player.frameTime 2500"), 1, &step, &isStep, &error));
        // The duration is kept apart from the time-out, which for this line would be the standard
        // wait plus 2500.
        QCOMPARE(step.durationMs, 2500);
    }

    void commentsAndEmptyLinesAreNoSteps_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   \t ";
        // The comment contains an unset variable and an open quote, either of which would make a
        // step fail. It passes because a comment is recognised before its words are read.
        QTest::newRow("comment") << "# press nothing $NOT_SET \"";
        QTest::newRow("indented comment") << "    # a note";
    }

    void commentsAndEmptyLinesAreNoSteps()
    {
        QFETCH(QString, line);
        RoadStep step;
        // Starts as true, so the parser has to write false itself for the line to count as no
        // step.
        bool isStep = true;
        QString error;
        QVERIFY(parser().parseLine(line, 1, &step, &isStep, &error));
        QVERIFY(!isStep);
    }

    // The reasons are fragments of the messages: long enough to tell which rule refused the line,
    // and free of the text around them.
    void badLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown step") << "click loginButton" << "unknown step \"click\"";
        QTest::newRow("unset variable") << "type $NOT_SET" << "the environment variable NOT_SET is not set";
        QTest::newRow("unset variable in braces") << "type \"${NOT_SET}x\"" << "NOT_SET is not set";
        QTest::newRow("open brace") << "type ${OVT_USER" << "without its \"}\"";
        QTest::newRow("lone dollar") << "type \"cost: $\"" << "without a variable name";
        QTest::newRow("open quote") << "type \"abc" << "without its closing quote";
        // Quotes have to enclose a whole word. This row and the next cover a quote that opens too
        // late and text that follows one too closely.
        QTest::newRow("quote inside a word") << "type ab\"c\"" << "a quote inside a word";
        QTest::newRow("text after a quote") << "type \"ab\"c" << "text right after a closing quote";
        // The parser sees a backslash followed by the letter n. It is refused and not turned into
        // a line break.
        QTest::newRow("unknown escape") << "type \"a\\nb\"" << "unknown escape";
        QTest::newRow("login without password") << "login alice" << "usage: login USER PASSWORD";
        QTest::newRow("press nothing") << "press" << "usage: press PATH";
        // The double slash leaves an empty name in the middle of the path.
        QTest::newRow("press a bad path") << "press login//button" << "is no item path";
        QTest::newRow("press a path with a dot") << "press login.button" << "is no item path";
        // A point needs both numbers; a lone 10 is not taken for a time-out.
        QTest::newRow("press at half a point") << "press band at 10" << "usage: press PATH";
        QTest::newRow("double-press nothing") << "double-press" << "usage: double-press PATH";
        QTest::newRow("right-press at no number") << "right-press canvas at x 4" << "usage: right-press PATH";
        QTest::newRow("drag without its end") << "drag selector from 10 20" << "usage: drag PATH from X Y to X Y";
        QTest::newRow("drag without from") << "drag selector 10 20 to 30 40" << "usage: drag PATH from X Y to X Y";
        QTest::newRow("drag to no number") << "drag selector from 1 2 to x 4" << "usage: drag PATH from X Y to X Y";
        QTest::newRow("drag a bad path") << "drag a..b from 1 2 to 3 4" << "is no item path";
        QTest::newRow("press at no number") << "press band at x 3" << "usage: press PATH";
        QTest::newRow("press with a bad time-out") << "press band soon" << "\"soon\" is no time-out";
        // A written time-out has to be above zero, although steps that take none carry 0.
        QTest::newRow("zero time-out") << "wait visible band 0" << "\"0\" is no time-out";
        QTest::newRow("type two words") << "type hello there" << "usage: type TEXT";
        QTest::newRow("key unknown") << "key Hyper+Q" << "is no key";
        QTest::newRow("key sequence of two") << "key Ctrl+A,Ctrl+B" << "is no key";
        // A relative path would depend on the folder the program runs in.
        QTest::newRow("choose a relative path") << "choose-file clip.mp4" << "is no absolute path";
        QTest::newRow("wait for what") << "wait dashboard" << "usage: wait exists|visible PATH";
        QTest::newRow("wait property without value") << "wait property a.b" << "usage: wait property";
        // Without a dot no property is named. The next row has the dot but an empty name in the
        // chain, which gives another message.
        QTest::newRow("wait property without property") << "wait property dashboard true" << "names no property";
        QTest::newRow("wait property, empty chain name") << "wait property a..b true" << "is no item path with a property";
        // A tolerance needs a number on both sides, and it may not be negative. "not" together
        // with "within" is refused with the same message.
        QTest::newRow("within no number") << "wait property a.b x within 1" << "is no number with a tolerance";
        QTest::newRow("within a negative tolerance") << "check a.b 3 within -1" << "is no number with a tolerance";
        QTest::newRow("not within") << "wait property a.b not 3 within 1" << "is no number with a tolerance";
        QTest::newRow("wait property not, a word too many") << "wait property a.b not 3 4 5" << "usage: wait property";
        QTest::newRow("wait log empty") << "wait log \"\"" << "an empty text";
        QTest::newRow("check with a time-out") << "check a.b 1 500" << "usage: check PATH.PROPERTY";
        // Pictures are named by file name alone, so a road cannot write outside the folder meant
        // for them.
        QTest::newRow("picture in a folder") << "picture ../a.png" << "is no plain file name ending in .png";
        QTest::newRow("picture not png") << "picture a.jpg" << "is no plain file name ending in .png";
        // QColor itself would read both "red" and "#fff", so the parser has to insist on six
        // digits.
        QTest::newRow("pixel colour") << "expect-pixel a.png 1 2 red" << "is no colour #rrggbb";
        QTest::newRow("pixel short colour") << "expect-pixel a.png 1 2 #fff" << "is no colour #rrggbb";
        QTest::newRow("pixel position") << "expect-pixel a.png 1.5 2 #ffffff" << "is no pixel position";
        QTest::newRow("pixel negative") << "expect-pixel a.png -1 2 #ffffff" << "is no pixel position";
        // A colour channel ends at 255, so a tolerance of 300 could not tell any two colours
        // apart.
        QTest::newRow("pixel tolerance") << "expect-pixel a.png 1 2 #ffffff 300" << "is no tolerance";
        QTest::newRow("quit with words") << "quit now" << "usage: quit";
        QTest::newRow("expect an empty warning") << "expect-warning \"\"" << "usage: expect-warning TEXT";
        QTest::newRow("time without a name") << "time" << "usage: time NAME";
        QTest::newRow("time a name with spaces") << "time \"wizard open\"" << "usage: time NAME";
        QTest::newRow("time two names") << "time a b" << "usage: time NAME";
        QTest::newRow("timed without a name") << "timed" << "usage: timed NAME";
        // With nothing after it, "from" is read as the last word and so as a time-out, which
        // explains this message. A name that is there but not valid gives the usage text instead.
        QTest::newRow("timed from nothing") << "timed a from" << "is no time-out";
        QTest::newRow("timed from a bad name") << "timed a from b/c" << "usage: timed NAME";
        QTest::newRow("sample without a duration") << "sample a player.frameTime" << "usage: sample NAME";
        QTest::newRow("sample without a property") << "sample a player 100" << "names no property";
        // The last word of a sample line is its duration, so a bad one is not reported as a
        // time-out.
        QTest::newRow("sample no duration") << "sample a player.frameTime soon" << "is no duration";
    }

    void badLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        RoadStep step;
        bool isStep = false;
        QString error;
        QVERIFY(!parser().parseLine(line, 3, &step, &isStep, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // A whole road: steps in order with their lines, expected warnings apart, and the line of the first
    // fault named.
    void roads()
    {
        QString error;
        // Seven lines give three steps: the comment, the empty line and the two expected warnings
        // are not among them. A warning may even be announced after the quit, where a step would
        // be refused.
        const std::optional<Road> road = parser().parse(QStringLiteral("# a road\n"
                                                                       "expect-warning \"Archive.qml\"\n"
                                                                       "\n"
                                                                       "press archiveButton\n"
                                                                       "wait log done\n"
                                                                       "quit\n"
                                                                       "expect-warning other\n"),
                                                        &error);
        QVERIFY2(road, qPrintable(error));
        QCOMPARE(road->steps.size(), 3);
        QCOMPARE(road->steps.at(0).line, 4);
        QCOMPARE(road->steps.at(1).kind, RoadStep::Kind::WaitLog);
        QCOMPARE(road->steps.at(2).line, 6);
        QCOMPARE(road->expectedWarnings, QStringList({QStringLiteral("Archive.qml"), QStringLiteral("other")}));

        // Parsing stops at the first fault, and its line number is put in front of the reason.
        QVERIFY(!parser().parse(QStringLiteral("press a\npress b\nklick c\nquit\n"), &error));
        QCOMPARE(error, QStringLiteral("line 3: unknown step \"klick\""));
        QVERIFY(!parser().parse(QStringLiteral("press a\n"), &error));
        QCOMPARE(error, QStringLiteral("the road does not end with quit or stay"));
        // Both lines are good by themselves; the order is wrong. The message names the step that
        // is too late and the line where the road ended.
        QVERIFY(!parser().parse(QStringLiteral("quit\npress a\n"), &error));
        QCOMPARE(error, QStringLiteral("line 2: a step after the road's end at line 1"));
        QVERIFY(!parser().parse(QStringLiteral("stay\nquit\n"), &error));
        // A timed wait needs its time step before it.
        QVERIFY(!parser().parse(QStringLiteral("timed a\ntime a\nquit\n"), &error));
        QCOMPARE(error, QStringLiteral("line 1: no time step a before it"));
        // The name after "from" has to be known, and here it is c, while a is the one that was
        // started.
        QVERIFY(!parser().parse(QStringLiteral("time a\ntimed b from c\nquit\n"), &error));
        // "timed c from a" needs no time step called c, because it measures from a. One time step
        // can also serve several timed waits.
        QVERIFY2(parser().parse(QStringLiteral("time a\npress b\ntimed a\ntimed c from a\nquit\n"), &error),
                 qPrintable(error));
        // An empty road has no end and is refused like any other road without one. A lone "stay",
        // even without a line break, is enough.
        QVERIFY(!parser().parse(QString(), &error));
        QVERIFY(parser().parse(QStringLiteral("stay"), &error));
        // Windows line ends read as well.
        QVERIFY2(parser().parse(QStringLiteral("press a\r\nquit\r\n"), &error), qPrintable(error));
    }
};

// Runs without an application object, since parsing text needs neither a window nor an event loop.
QTEST_APPLESS_MAIN(TestRoadParser)
#include "tst_roadparser.moc"
