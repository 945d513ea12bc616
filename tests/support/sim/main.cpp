// kqs-unit-sim: the simulated unit as a program, so the editor can be run against it:
//   kqs-unit-sim --tcp 127.0.0.1:9761 &  KQS_UNIT_ADDRESS=127.0.0.1:9761 kqs-editor
// It only ever listens on loopback.

#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <QTimer>

#include <memory>

namespace {

// Password bytes (submit 45: after the kind byte; set lock 47: the payload) never show, nor
// the checksum that would give away their XOR.
QString Hex(const SimFrame& f) {
    // With `to` left at 0 nothing is starred, so frames of other codes print in full. The payload
    // starts at index 6, which puts the four password bytes at 7 to 10 for code 45 and at 6 to 9
    // for code 47.
    std::size_t from = 0, to = 0;
    if (f.code == 45)
        from = 7, to = 11;
    else if (f.code == 47)
        from = 6, to = 10;
    QString s;
    for (std::size_t i = 0; i < f.raw.size(); ++i) {
        // The `i + 3` test keeps the stars off the last three bytes when the payload is shorter
        // than expected; the very last byte, the checksum, is starred regardless. A 13-byte code
        // 47 frame hides indices 6 to 9 and 12.
        const bool secret =
            to > 0 && ((i >= from && i < to && i + 3 < f.raw.size()) || i + 1 == f.raw.size());
        s += secret ? QStringLiteral("** ")
                    : QStringLiteral("%1 ").arg(f.raw[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return s.trimmed();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kqs-unit-sim");

    QCommandLineParser cli;
    cli.setApplicationDescription("Simulated KQS unit on loopback TCP or a pseudo-terminal.");
    cli.addHelpOption();
    QCommandLineOption tcp("tcp", "Listen on HOST:PORT (127.0.0.1 only; port 0 picks one).", "host:port");
    QCommandLineOption pty("pty", "Open a pseudo-terminal and print its path.");
    QCommandLineOption identity("identity", "Identity text the unit reports.", "text",
                                SimUnit::DefaultIdentity);
    QCommandLineOption lock("lock", "Set the operation lock with this 4-character password.", "password");
    QCommandLineOption delay("delay", "Answer every command this many ms late.", "ms");
    QCommandLineOption overlap("overlap", "With --delay: count the delay from each request, so that the "
                                          "replies to a request and its resends overlap.");
    QCommandLineOption noise("noise", "Answer every command with bytes that never form a reply.");
    QCommandLineOption foreign("foreign", "Answer the first command with this code from address 2.", "code");
    QCommandLineOption shortReply("short", "Cut the payload of every reply to this code to N bytes.",
                                  "code:n");
    QCommandLineOption verbose("verbose", "Print every frame that reaches the unit.");
    cli.addOptions({tcp, pty, identity, lock, delay, overlap, noise, foreign, shortReply, verbose});
    cli.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // One transport is enough, and both may be given: they then serve the same unit. Bad arguments
    // exit with 2, a transport that fails to open with 1.
    if (!cli.isSet(tcp) && !cli.isSet(pty)) {
        err << "kqs-unit-sim: give --tcp 127.0.0.1:PORT and/or --pty\n";
        return 2;
    }

    // Declared before both transports, so it is destroyed after them.
    SimUnit unit;
    unit.SetIdentity(cli.value(identity).toStdString());
    if (cli.isSet(lock)) {
        // Latin-1 gives one byte per character, so the size test counts characters; in UTF-8 an
        // accented letter would count twice.
        const QByteArray pw = cli.value(lock).toLatin1();
        if (pw.size() != 4) {
            err << "kqs-unit-sim: the lock password has 4 characters\n";
            return 2;
        }
        unit.SetLock(true, pw.toStdString());
    }
    // The two kinds of delay exclude each other, and --overlap without --delay changes nothing.
    // Text that is not a number reads as 0 ms.
    if (cli.isSet(delay) && cli.isSet(overlap))
        unit.AddFault(SimFault(SimFaultKind::LateOverlapping, -1, 0, -1, cli.value(delay).toInt()));
    else if (cli.isSet(delay))
        unit.SetReplyDelay(cli.value(delay).toInt());
    // The code -1 matches every command and the count -1 never runs out; --foreign below uses a
    // count of 1 to hit one command only.
    if (cli.isSet(noise))
        unit.AddFault(SimFault(SimFaultKind::Noise, -1, 0, -1, 100));
    if (cli.isSet(foreign))
        unit.AddFault(SimFault(SimFaultKind::ForeignAddress, cli.value(foreign).toInt(), 0, 1, 2));
    if (cli.isSet(shortReply)) {
        // value() gives an empty string for a missing part, which toInt() reads as 0: "--short 12"
        // without ":n" cuts replies to code 12 to no payload at all.
        const QStringList parts = cli.value(shortReply).split(':');
        unit.AddFault(
            SimFault(SimFaultKind::ShortPayload, parts.value(0).toInt(), 0, -1, parts.value(1).toInt()));
    }

    SimTcpServer server(unit);
    if (cli.isSet(tcp)) {
        QString why;
        if (!server.Listen(cli.value(tcp), &why)) {
            err << "kqs-unit-sim: " << why << "\n";
            return 1;
        }
        // The port is asked of the server, not copied from the argument, because port 0 leaves the
        // choice to the system.
        out << "tcp 127.0.0.1:" << server.Port() << "\n";
    }
    SimPty terminal(unit);
    if (cli.isSet(pty)) {
        if (!terminal.Open()) {
            err << "kqs-unit-sim: cannot open a pseudo-terminal\n";
            return 1;
        }
        out << "pty " << terminal.SlavePath() << "\n";
    }
    // `out` lives until the event loop ends, so without this flush a script reading the port or
    // path from a pipe could wait forever.
    out.flush();

    if (cli.isSet(verbose)) {
        // Counts the frames already printed and has to survive from one tick to the next, so the
        // callback owns it through a shared pointer. Each tick prints only what arrived since the
        // last one.
        auto seen = std::make_shared<std::size_t>(0);
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [&unit, seen] {
            const auto frames = unit.Received();
            QTextStream o(stdout);
            for (; *seen < frames.size(); ++*seen)
                o << "R " << Hex(frames[*seen]) << "\n";
            o.flush();
        });
        poll->start(50);
    }

    return app.exec();
}
