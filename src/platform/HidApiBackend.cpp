/*
 * Lists and opens HID devices through hidapi. The backend copies hidapi's device list into its own
 * records, and opening one by its path yields a port that owns the handle, together with report
 * sizes worked out from the descriptor in sysfs. The port passes reads and writes straight to
 * hidapi and keeps the error text of the last failed one.
 */
#include "platform/HidBackend.h"
#include "platform/HidReportDescriptor.h"

#include <hidapi/hidapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

// Characters outside ASCII become '?', and a null pointer gives an empty string.
std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text)
        out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}

// The descriptor as the kernel exposes it beside the hidraw node.
HidReportSizes SizesFor(const std::string& path) {
    // Only the last path component counts: /dev/hidraw3 leads to
    // /sys/class/hidraw/hidraw3/device/report_descriptor. If that cannot be opened, the default
    // sizes of 65 bytes stand.
    const auto node = std::filesystem::path(path).filename();
    std::ifstream in(std::filesystem::path("/sys/class/hidraw") / node / "device" / "report_descriptor",
                     std::ios::binary);
    if (!in)
        return {};
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return HidReportSizes::Parse(bytes);
}

class HidApiPort : public HidPort {
public:
    HidApiPort(hid_device* handle, HidReportSizes sizes) : Handle_(handle), Sizes_(sizes) {}
    ~HidApiPort() override { hid_close(Handle_); }

    int Read(std::uint8_t* buffer, std::size_t size, std::chrono::milliseconds timeout) override {
        const int n = hid_read_timeout(Handle_, buffer, size, static_cast<int>(timeout.count()));
        // Copied at once, since hidapi owns the string and a later call on the handle may replace
        // it.
        if (n < 0)
            Error_ = Narrow(hid_error(Handle_));
        return n;
    }
    int Write(const std::uint8_t* report, std::size_t size) override {
        const int n = hid_write(Handle_, report, size);
        if (n < 0)
            Error_ = Narrow(hid_error(Handle_));
        return n;
    }
    std::size_t InputReportLength() const override { return Sizes_.InputLength; }
    std::size_t OutputReportLength() const override { return Sizes_.OutputLength; }
    bool NumberedReports() const override { return Sizes_.NumberedReports; }
    std::string LastError() const override { return Error_; }

private:
    hid_device* Handle_;
    HidReportSizes Sizes_;
    std::string Error_;
};

class HidApiBackend : public HidBackend {
public:
    HidApiBackend() {
        static std::once_flag once;
        std::call_once(once, [] { (void)hid_init(); });
    }

    std::vector<HidDeviceInfo> Enumerate() override {
        std::vector<HidDeviceInfo> out;
        hid_device_info* list = hid_enumerate(0, 0);
        // Devices are opened by path, so an entry without one is left out; the paths are copied
        // before the list is freed.
        for (auto* d = list; d; d = d->next)
            if (d->path)
                out.push_back({d->path, d->vendor_id, d->product_id});
        hid_free_enumeration(list);
        return out;
    }

    std::unique_ptr<HidPort> Open(const HidDeviceInfo& info) override {
        hid_device* handle = hid_open_path(info.Path.c_str());
        if (!handle)
            return nullptr;
        return std::make_unique<HidApiPort>(handle, SizesFor(info.Path));
    }
};

} // namespace

std::shared_ptr<HidBackend> MakeHidApiBackend() {
    return std::make_shared<HidApiBackend>();
}
