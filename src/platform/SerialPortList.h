#pragma once

#include <QString>

#include <vector>

// One serial port the system offers: the name the operator sees (ttyUSB0)
// and the device path the link opens (/dev/ttyUSB0).
struct SerialPortEntry {
    QString Name;
    QString Path;

    bool operator==(const SerialPortEntry&) const = default;
};

// Where the connect dialog takes the serial ports from; tests hand it a
// fixed list.
class SerialPortLister {
public:
    virtual ~SerialPortLister() = default;
    // The ports in the order the system gives them.
    [[nodiscard]] virtual std::vector<SerialPortEntry> Ports() const = 0;
};

// The ports Qt finds on this machine, then the device paths listed in
// KQS_SERIAL_PORTS (separated by ':'), so that a pseudo-terminal such as the
// simulated unit's can be tried too.
class SystemSerialPortLister : public SerialPortLister {
public:
    [[nodiscard]] std::vector<SerialPortEntry> Ports() const override;
};

// The number a port name ends in (3 for COM3, 0 for ttyUSB0), or -1.
[[nodiscard]] int SerialPortNumber(const QString& name);

// Sorted by port number, ports of one number in the order given; names
// without a number go last, in the order given.
[[nodiscard]] std::vector<SerialPortEntry> SortSerialPorts(std::vector<SerialPortEntry> ports);

// The lister's ports, sorted.
[[nodiscard]] std::vector<SerialPortEntry> ListSerialPorts(const SerialPortLister& lister);
