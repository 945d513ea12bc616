/*
 * Collects serial ports from Qt and an environment variable and orders them by the number ending
 * their names, so that COM10 follows COM9 instead of COM1.
 */
#include "platform/SerialPortList.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <climits>

std::vector<SerialPortEntry> SystemSerialPortLister::Ports() const {
    std::vector<SerialPortEntry> ports;
    for (const auto& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.portName(), info.systemLocation()});
    const QString extra = qEnvironmentVariable("KQS_SERIAL_PORTS");
    for (const auto& path : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Also catches a path listed twice in the variable, since ports grows as the loop runs.
        const bool known =
            std::any_of(ports.begin(), ports.end(), [&](const SerialPortEntry& e) { return e.Path == path; });
        if (known)
            continue;
        // /dev/pts/3 is shown as pts/3, but /tmp/unit0 as unit0.
        QString name = path;
        if (name.startsWith(QLatin1String("/dev/")))
            name.remove(0, 5);
        else
            name = QFileInfo(path).fileName();
        ports.push_back({name, path});
    }
    return ports;
}

// Walks back over the final digits: for ttyUSB12 start goes from 8 to 6, leaving "12". The limit
// of 128 shuts out non-ASCII digits, which isDigit accepts.
int SerialPortNumber(const QString& name) {
    qsizetype start = name.size();
    while (start > 0 && name[start - 1].isDigit() && name[start - 1].unicode() < 128)
        --start;
    if (start == name.size())
        return -1;
    // More digits than fit are no port number anyone uses; they sort last.
    bool ok = false;
    const int number = name.mid(start).toInt(&ok);
    return ok ? number : -1;
}

std::vector<SerialPortEntry> SortSerialPorts(std::vector<SerialPortEntry> ports) {
    // Without this, -1 would sort unnumbered names first.
    auto key = [](const SerialPortEntry& e) {
        const int n = SerialPortNumber(e.Name);
        return n < 0 ? INT_MAX : n;
    };
    std::stable_sort(ports.begin(), ports.end(),
                     [&](const SerialPortEntry& a, const SerialPortEntry& b) { return key(a) < key(b); });
    return ports;
}

std::vector<SerialPortEntry> ListSerialPorts(const SerialPortLister& lister) {
    return SortSerialPorts(lister.Ports());
}
