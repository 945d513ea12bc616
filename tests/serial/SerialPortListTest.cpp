/*
 * Feeds fixed names through the SerialPortLister interface to check the sorting apart from the
 * machine's real ports, then tests the number parser and the system lister directly.
 */
#include "platform/SerialPortList.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class FixedLister : public SerialPortLister {
public:
    explicit FixedLister(QStringList names) : Names_(std::move(names)) {}
    std::vector<SerialPortEntry> Ports() const override {
        std::vector<SerialPortEntry> ports;
        for (const auto& n : Names_)
            ports.push_back({n, "/dev/" + n});
        return ports;
    }

private:
    QStringList Names_;
};

QStringList Names(const std::vector<SerialPortEntry>& ports) {
    QStringList names;
    for (const auto& p : ports)
        names << p.Name;
    return names;
}

} // namespace

TEST(SerialPortList, SortsByPortNumberKeepingTheSystemsOrderOnTies) {
    // ttyS0 and ttyUSB0 tie on 0 and keep their given order, as ttyUSB1 and ttyS1 do on 1. Names
    // without a number go last, although SerialPortNumber gives -1 for them. A number too large
    // for 32 bits still sorts after 7.
    struct Case {
        QStringList Given, Sorted;
    } cases[] = {
        {{"COM10", "COM2", "COM1"}, {"COM1", "COM2", "COM10"}},
        {{"ttyUSB1", "ttyS1", "ttyS0", "ttyUSB0"}, {"ttyS0", "ttyUSB0", "ttyUSB1", "ttyS1"}},
        {{"rfcomm", "ttyACM3", "modem", "ttyACM0"}, {"ttyACM0", "ttyACM3", "rfcomm", "modem"}},
        {{"ttyS99999999999", "ttyS7"}, {"ttyS7", "ttyS99999999999"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const auto sorted = ListSerialPorts(FixedLister(c.Given));
        EXPECT_EQ(Names(sorted), c.Sorted) << c.Given.join(',').toStdString();
        for (const auto& p : sorted)
            EXPECT_EQ(p.Path, "/dev/" + p.Name);
    }
}

TEST(SerialPortList, PortNumberIsTheNumberTheNameEndsIn) {
    EXPECT_EQ(SerialPortNumber("COM3"), 3);
    EXPECT_EQ(SerialPortNumber("COM12"), 12);
    EXPECT_EQ(SerialPortNumber("ttyUSB0"), 0);
    EXPECT_EQ(SerialPortNumber("tty"), -1);
    EXPECT_EQ(SerialPortNumber(""), -1);
}

TEST(SerialPortList, SystemListAddsThePathsFromTheEnvironment) {
    // The empty entry between the two colons adds no port.
    qputenv("KQS_SERIAL_PORTS", "/dev/pts/77::/tmp/kqs-sim-port");
    const auto ports = SystemSerialPortLister().Ports();
    // Unset before the first assertion, so a failure cannot leave the variable to later tests.
    qunsetenv("KQS_SERIAL_PORTS");
    ASSERT_GE(ports.size(), 2u);
    // Counted from the end, because the machine's own ports come first.
    EXPECT_EQ(ports[ports.size() - 2], (SerialPortEntry{"pts/77", "/dev/pts/77"}));
    EXPECT_EQ(ports.back(), (SerialPortEntry{"kqs-sim-port", "/tmp/kqs-sim-port"}));
}
