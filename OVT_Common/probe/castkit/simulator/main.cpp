/*
 * Reads the command line into ProbeSimulator::Options, starts the simulator and hands control to
 * Qt's event loop, where its timers and sockets do the work. Port, rate and encoding are checked
 * and end the program with code 2 when wrong; a port that cannot be opened ends it with code 1.
 */
#include "probesimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// A wireless probe without the probe: the live probe road can be tried and tested end to end. Connect the
// program to 127.0.0.1 and the port it prints.
int main(int argc, char* argv[])
{
    // Must exist before the parser processes its arguments and before the simulator's timers and
    // sockets are used.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovt_probe_simulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated wireless probe on a loopback TCP port"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (0: any free one)."),
                                  QStringLiteral("port"), QStringLiteral("5828"));
    const QCommandLineOption fps(QStringLiteral("fps"), QStringLiteral("Images per second."), QStringLiteral("fps"),
                                 QStringLiteral("30"));
    const QCommandLineOption encoding(QStringLiteral("encoding"),
                                      QStringLiteral("auto (JPEG when smaller), raw or jpeg."),
                                      QStringLiteral("encoding"), QStringLiteral("auto"));
    const QCommandLineOption quality(QStringLiteral("jpeg-quality"), QStringLiteral("JPEG quality, 1 to 100."),
                                     QStringLiteral("quality"), QStringLiteral("85"));
    const QCommandLineOption frozen(QStringLiteral("frozen"), QStringLiteral("Start frozen."));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Never send an image, as behind a firewall."));
    const QCommandLineOption pw(QStringLiteral("pw"), QStringLiteral("Start in B + pulsed-wave mode."));
    const QCommandLineOption imu(QStringLiteral("imu-port"), QStringLiteral("IMU port in the greeting."),
                                 QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption mismatch(QStringLiteral("mismatch"), QStringLiteral("Report a software mismatch."));
    const QCommandLineOption drop(QStringLiteral("drop-after"), QStringLiteral("Close the link after N images."),
                                  QStringLiteral("N"), QStringLiteral("-1"));
    parser.addOptions({port, fps, encoding, quality, frozen, silent, pw, imu, mismatch, drop});
    // Ends the program by itself for --help and for an unknown option.
    parser.process(app);

    ProbeSimulator::Options options;
    bool ok = true;
    // toUInt() clears ok for text and for negative numbers; the upper limit is tested separately,
    // because the cast to 16 bits below would turn 65536 into 0.
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535) {
        std::fputs("--port: a number from 0 to 65535\n", stderr);
        return 2;
    }
    options.port = static_cast<quint16>(portNumber);
    options.fps = parser.value(fps).toDouble(&ok);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // rate must be above 0 because frame times are divided by it.
    if (!ok || !(options.fps > 0 && options.fps <= 200)) {
        std::fputs("--fps: a number above 0, at most 200\n", stderr);
        return 2;
    }
    const QString kind = parser.value(encoding);
    if (kind == QLatin1String("raw"))
        options.encoding = ProbeSimulator::Encoding::Raw;
    else if (kind == QLatin1String("jpeg"))
        options.encoding = ProbeSimulator::Encoding::Jpeg;
    else if (kind != QLatin1String("auto")) {
        std::fputs("--encoding: auto, raw or jpeg\n", stderr);
        return 2;
    }
    // Clamped rather than refused: 150 becomes 100, and text, which toInt() reads as 0, becomes 1.
    options.jpegQuality = qBound(1, parser.value(quality).toInt(), 100);
    options.frozen = parser.isSet(frozen);
    options.silent = parser.isSet(silent);
    options.pw = parser.isSet(pw);
    options.imuPort = parser.value(imu).toInt();
    options.mismatch = parser.isSet(mismatch);
    // A negative number, as in the default, means the link is never dropped.
    options.dropAfterFrames = parser.value(drop).toInt();

    ProbeSimulator simulator(options);
    // listen() has already printed the reason.
    if (!simulator.listen())
        return 1;
    // A client that leaves does not end the loop, so the next one can connect to the same process.
    return app.exec();
}
