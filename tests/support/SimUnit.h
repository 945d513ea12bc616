#pragma once

// A simulated unit: answers the unit protocol as the unit does, so the editor can be
// tested end to end. The core is transport-free: a transport opens a SimPort, feeds it
// the bytes it read and writes out the chunks the port hands to its sink. SimTcpServer
// and SimPty (SimTransports.h) are two such transports; an in-memory HID device sits on
// the same entry: open a port, feed it each output report (report id stripped; the zero
// padding after the frame is skipped by the assembler), and cut each chunk it emits
// into input reports.
//
// Thread-safe: ports may be fed from any thread; the sink runs on the feeding thread,
// outside the unit's lock.

#include "support/UnitFrames.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using SimBytes = std::vector<std::uint8_t>;

// One frame that reached the unit.
struct SimFrame {
    SimBytes raw;
    std::uint8_t sender = 0;
    std::uint8_t dest = 0;
    std::uint8_t code = 0;
    SimBytes payload;
    bool goodMarkers = true;
    bool goodChecksum = true;
    int port = 0; // id of the SimPort it came through
};

// One write towards the editor. delayMs counts from the previous chunk of the same port.
struct SimChunk {
    SimBytes bytes;
    int delayMs = 0;
    bool drop = false; // close the link after the bytes
    // delayMs counts from when the unit took the request, not from the chunk
    // before: replies to a request and its resends overlap, as over a slow path.
    bool overlap = false;
};

enum class SimFaultKind {
    Silent,          // no reply
    Late,            // reply after param ms
    ForeignAddress,  // reply from address param (2 when 0)
    CutShort,        // only the first param bytes of the reply (half when 0)
    Split,           // reply in two writes, cut after byte param (3 when 0), 20 ms apart
    Merge,           // reply and `extra` in one write (a second copy of the reply when empty)
    BadEndMarkers,   // reply ends 10 04 instead of 10 03
    DropLink,        // close the link; param 1 sends the reply first
    LateOverlapping, // reply param ms after the request, overlapping later replies
    Noise,           // instead of the reply, param bursts of bytes that never form a frame, 100 ms apart
    ForeignFirst,    // a copy of the reply from address param (2 when 0), then the reply 50 ms later
    ShortPayload,    // a whole frame, its payload cut to its first param bytes (none when 0)
    AckInstead,      // an acknowledgement (code 1, no payload) in place of the reply
};
// An answer late behind a heartbeat: Late on MCS_HEARTBEAT holds the
// heartbeat's echo, and what was sent after it queues behind; Late on that
// command delays its own answer from there.

struct SimFault {
    SimFault() = default;
    SimFault(SimFaultKind k, int onCode = -1, int skipFirst = 0, int howOften = -1, int p = 0,
             SimBytes x = {})
        : kind(k), code(onCode), skip(skipFirst), times(howOften), param(p), extra(std::move(x)) {}

    SimFaultKind kind = SimFaultKind::Silent;
    int code = -1;  // command code it acts on; -1 for every command
    int skip = 0;   // matching commands let through before it acts
    int times = -1; // how often it acts; -1 for ever
    int param = 0;
    SimBytes extra;
};

class SimUnit;

// One open link to the unit: its receive assembler and its sink.
class SimPort {
public:
    using Sink = std::function<void(const SimChunk&)>;

    ~SimPort();
    void Feed(const SimBytes& bytes);
    void Feed(const std::uint8_t* data, std::size_t size);
    int Id() const { return id_; }

private:
    friend class SimUnit;
    SimPort(SimUnit& unit, int id, Sink sink) : unit_(unit), id_(id), sink_(std::move(sink)) {}

    SimUnit& unit_;
    int id_;
    Sink sink_;
    SimBytes rx_; // bytes of a frame not yet complete; only the feeding thread touches it
};

class SimUnit {
public:
    static constexpr std::size_t ImageSize = 1568;
    static constexpr std::size_t StreamSize = 1600; // 32 blocks of 50
    static constexpr int SlotCount = 17;            // U01..U16 and the file's extra slot
    static constexpr int UserSlots = 16;
    static constexpr std::size_t EepromSize = 256;
    static constexpr std::size_t HeaderSize = 19;
    static constexpr std::size_t LevelReplyFull = 44;
    static constexpr const char* DefaultIdentity = "QAVKQS5300 V010";

    SimUnit();
    ~SimUnit();
    SimUnit(const SimUnit&) = delete;
    SimUnit& operator=(const SimUnit&) = delete;

    // Transports: one port per open link. The unit must outlive its ports.
    std::shared_ptr<SimPort> Open(SimPort::Sink sink);
    // Sends a frame from address 1 that no command asked for (65, 66, 176, ...) on every port.
    void Emit(std::uint8_t code, const SimBytes& payload);

    // The parameter image and its reset value.
    SimBytes Image() const;
    void SetImage(const SimBytes& image); // 1568 bytes; shorter is zero-filled
    void SetFactoryImage(const SimBytes& image);
    static SimBytes DefaultImage();
    std::uint16_t ImageWord(std::size_t offset) const;
    void SetImageWord(std::size_t offset, std::uint16_t value);

    // Stored presets: slot 0..15 is U01..U16, 16 the extra slot of a unit file.
    // A slot's stream has the block layout: position 0 is 0xFF when it is stored,
    // positions 1..7 the name.
    bool IsStored(int slot) const;
    std::string SlotName(int slot) const; // the 7 name bytes
    SimBytes SlotStream(int slot) const;  // 1600 bytes
    void StoreSlot(int slot, const SimBytes& image, const std::string& name);
    void ClearSlot(int slot);
    int CurrentPreset() const; // 0 F01, 1..16 U01..U16
    void SetCurrentPreset(int preset);

    std::string Identity() const;
    void SetIdentity(const std::string& text);

    // Operation lock: when set, status byte 5 is 1 and a submitted password is checked.
    void SetLock(bool on, const std::string& password = "9071");
    bool IsLockSet() const;
    std::string LockPassword() const;
    bool IsUnlocked() const; // a right password was given since the lock was set

    std::array<std::uint8_t, 4> NetworkAddress() const; // dotted order
    void SetNetworkAddress(std::array<std::uint8_t, 4> octets);

    SimBytes Eeprom() const;
    void SetEeprom(std::size_t address, const SimBytes& bytes);

    // Level reply (64): ten level values, the compressor and input bits, the key shift
    // (the image's own unless overridden), the network and factory-default flags, and
    // how many payload bytes the reply has (41..44).
    void SetLevel(int k, float value);
    void SetCompBits(std::uint8_t bits);
    void SetInputBits(std::uint8_t bits);
    void SetKeyShiftOverride(std::optional<std::uint8_t> keyShift);
    void SetNetFlag(std::uint8_t flag);
    void SetFactoryFlag(std::uint8_t flag);
    void SetLevelReplyLength(std::size_t bytes);
    // Level value as the unit sends it: bits 16..23, 24..31, 8..15 of the float.
    static std::array<std::uint8_t, 3> LevelBytes(float value);

    // Last test-signal command (57) and DSP writes (23, 27), which have no place in the image.
    std::pair<std::uint8_t, std::uint8_t> WorkMode() const;

    // Faults.
    void AddFault(const SimFault& fault);
    void ClearFaults();
    void SetSilent(bool silent); // shorthand for a Silent fault on every command
    void SetReplyDelay(int ms);  // shorthand for a Late fault on every command

    // What reached the unit.
    std::vector<SimFrame> Received() const;
    std::vector<std::uint8_t> ReceivedCodes() const;
    int CountReceived(std::uint8_t code) const;
    void ClearReceived();

    // The replies to one frame, without faults (the table the unit answers by).
    // Changes the unit's state as the frame would.
    std::vector<SimBytes> Answer(const SimBytes& frame);

    // Packs a frame from `sender` to `dest`.
    static SimBytes PackFrame(std::uint8_t sender, std::uint8_t dest, std::uint8_t code,
                              const SimBytes& payload);
    static SimBytes Reply(std::uint8_t code, const SimBytes& payload = {}) {
        return PackFrame(1, 0, code, payload);
    }
    // A chunk as a HID input report: report id 0, the bytes, zeros up to reportLength
    // (bytes that do not fit are cut off, as the report would cut them).
    static SimBytes InputReport(const SimBytes& chunk, std::size_t reportLength);

private:
    friend class SimPort;
    void OnFrame(SimPort& port, const SimBytes& frame, std::vector<SimChunk>& out);
    void Close(SimPort& port);
    // Under lock_.
    std::vector<SimBytes> AnswerLocked(const SimFrame& f);
    void ApplySetting(const SimFrame& f);
    SimBytes LevelPayload() const;
    SimBytes ImageStream() const;
    std::size_t OutputBase(int channel) const; // bank of the hi mode
    void PutWord(std::size_t offset, std::uint16_t value);
    void PutBand(std::size_t offset, const std::uint8_t* p);

    struct FaultState {
        SimFault fault;
        int seen = 0;
        int acted = 0;
    };

    // Guards every member below; never held while a sink runs.
    mutable std::mutex lock_;
    SimBytes image_;
    SimBytes factory_;
    std::array<SimBytes, SlotCount> slots_;
    int currentPreset_ = 0;
    int selectedSlot_ = -1;
    std::array<std::uint8_t, 7> pendingName_{};
    bool pendingNameSet_ = false;
    std::string identity_ = DefaultIdentity;
    bool lockSet_ = false;
    bool unlocked_ = false;
    std::string password_ = "9071";
    std::array<std::uint8_t, 4> netAddress_{127, 0, 0, 1};
    SimBytes eeprom_;
    std::array<float, 10> levels_{};
    std::uint8_t compBits_ = 0;
    std::uint8_t inputBits_ = 0;
    std::optional<std::uint8_t> keyShiftOverride_;
    std::uint8_t netFlag_ = 0;
    std::uint8_t factoryFlag_ = 0;
    std::size_t levelLength_ = LevelReplyFull;
    std::pair<std::uint8_t, std::uint8_t> workMode_{0, 0};
    std::vector<FaultState> faults_;
    std::vector<SimFrame> received_;
    std::vector<std::weak_ptr<SimPort>> ports_;
    int nextPortId_ = 1;
};
