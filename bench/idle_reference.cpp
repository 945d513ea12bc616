// The least an idle connected editor can cost: a bare Qt window that asks the
// unit at KQS_UNIT_ADDRESS (loopback only) for its levels every 300 ms and
// shows them on as many bars and labels as the editor's meters have. Its CPU
// time, read from outside, is the reference for the editor's idle figure.
#include <QApplication>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QProgressBar>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

// The first 7 of the 11 bars also get a label.
constexpr int Meters = 7;
constexpr int Bars = 11;
constexpr char AskLevels = 64;

// Five leading bytes, the code, two closing bytes, then the XOR of those eight: 9 bytes in all.
// The explicit length 5 is needed because the literal holds a zero byte, where a plain string
// would end.
QByteArray Frame(char code) {
    QByteArray f("\x10\x02\x00\x01\x01", 5);
    f.append(code);
    f.append("\x10\x03", 2);
    char x = 0;
    for (char b : f)
        x = static_cast<char>(x ^ b);
    f.append(x);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString address = qEnvironmentVariable("KQS_UNIT_ADDRESS");
    const QString host = address.section(':', 0, 0);
    const auto port = static_cast<quint16>(address.section(':', 1, 1).toUInt());
    // A host name does not parse as an address and is refused too; a missing or non-numeric port
    // reads as 0.
    if (!QHostAddress(host).isLoopback() || port == 0) {
        std::fprintf(stderr, "KQS_UNIT_ADDRESS must be 127.0.0.1:PORT\n");
        return 2;
    }

    QWidget window;
    auto* rows = new QVBoxLayout(&window);
    std::vector<QProgressBar*> bars;
    std::vector<QLabel*> labels;
    for (int m = 0; m < Bars; ++m) {
        auto* row = new QHBoxLayout;
        auto* bar = new QProgressBar;
        bar->setRange(0, 40);
        bar->setTextVisible(false);
        row->addWidget(bar);
        bars.push_back(bar);
        if (m < Meters) {
            auto* label = new QLabel("-");
            row->addWidget(label);
            labels.push_back(label);
        }
        rows->addLayout(row);
    }
    window.resize(400, 300);
    window.show();

    QTcpSocket socket;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.connectToHost(host, port);
    QByteArray got;
    bool waiting = false;
    const QByteArray ask = Frame(AskLevels);
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        // TCP may split or join frames, so bytes gather here until a whole frame is present.
        got += socket.readAll();
        while (got.size() >= 5) {
            // The fifth byte counts the code and its data. With 12 there, the frame is 20 bytes
            // long and the payload is the 11 bytes after the code, one for each bar.
            const qsizetype length = static_cast<unsigned char>(got[4]) + 8;
            if (got.size() < length)
                return;
            const QByteArray payload = got.mid(6, length - 9);
            got.remove(0, length);
            waiting = false;
            // The remainder keeps a level inside the bar's range of 0 to 40, so 100 shows as 18;
            // bars beyond the payload show 0.
            for (int m = 0; m < Bars; ++m)
                bars[std::size_t(m)]->setValue(
                    m < payload.size() ? static_cast<unsigned char>(payload[m]) % 41 : 0);
            for (int m = 0; m < Meters; ++m)
                labels[std::size_t(m)]->setText(
                    QString::number(m < payload.size() ? static_cast<unsigned char>(payload[m]) : 0));
        }
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A tick is skipped until the last answer has arrived, so requests never pile up on a slow
        // link.
        if (socket.state() == QAbstractSocket::ConnectedState && !waiting) {
            waiting = true;
            socket.write(ask);
        }
    });
    poll.start(300);
    return app.exec();
}
