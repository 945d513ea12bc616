/*
 * Simulates the unit's side of the protocol. A SimPort gathers bytes into frames; OnFrame logs a
 * frame, picks the faults that apply, lets AnswerLocked read or change the state, and bends the
 * reply into timed chunks that Feed gives to the port's sink. Settings end as bytes at fixed
 * offsets of image_, which store and recall copy to and from slots_. One mutex, lock_, guards this
 * state: AnswerLocked, ApplySetting and the helpers they call expect it to be held, while sinks
 * run after it is released.
 */
#include "SimUnit.h"

#include "protocol/Commands.h"
#include "protocol/ParamImage.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint8_t Dle = 0x10;
constexpr std::uint8_t Stx = 0x02;
constexpr std::uint8_t Etx = 0x03;
// Five bytes stand before the code and three after the payload. The length byte counts code and
// payload, so a frame without payload has length 1 and is 9 bytes long.
constexpr std::size_t FrameOverhead = 8;

// Image layout.
constexpr std::size_t InputBase(int c) {
    // Blocks of 232 bytes at 8, 240 and 472. The third ends at 704, where BankA begins, so the
    // bare offsets 678 to 702 used in ApplySetting lie in its tail.
    return 8 + 232 * static_cast<std::size_t>(c);
}
// Outputs are channels 3 to 6, at 704, 802, 900 and 998, ending at EchoEq. A smaller c would land
// in the input blocks.
constexpr std::size_t BankA(int c) {
    return 704 + 98 * static_cast<std::size_t>(c - 3);
}
// The same channels at 1228, 1308, 1388 and 1468, ending at MuteWord. These blocks are 18 bytes
// shorter than those of BankA, so an offset of 80 or more would hit the next channel.
constexpr std::size_t BankB(int c) {
    return 1228 + 80 * static_cast<std::size_t>(c - 3);
}
constexpr std::size_t EchoEq = 1096;
constexpr std::size_t RvbEq = 1162;
constexpr std::size_t HiMode = 1550;
constexpr std::size_t MuteWord = 1548;
constexpr std::size_t MicLink = 1554;
constexpr std::size_t WorkStatus = 1560;
constexpr std::size_t EqBypassMask = 1566;

// Low byte first: 0x0120 is stored as 0x20, 0x01. A word that does not fit whole is left out.
void Put16(SimBytes& b, std::size_t at, std::uint16_t v) {
    if (at + 1 < b.size()) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
}

// Bytes past the end count as 0, so a payload of just {5} read at 0 gives 5.
std::uint16_t Word(const SimBytes& p, std::size_t i) {
    auto at = [&](std::size_t k) -> std::uint16_t { return k < p.size() ? p[k] : 0; };
    return static_cast<std::uint16_t>(at(i) | (at(i + 1) << 8));
}

std::uint8_t At(const SimBytes& p, std::size_t i) {
    return i < p.size() ? p[i] : 0;
}

// Puts the XOR of the bytes before the last into the last. Used after a deliberate change, so that
// the receiver meets only that change and not a bad checksum too.
void FixChecksum(SimBytes& frame) {
    if (frame.empty())
        return;
    std::uint8_t x = 0;
    for (std::size_t i = 0; i + 1 < frame.size(); ++i)
        x ^= frame[i];
    frame.back() = x;
}

// Needs a size of the length byte plus 8 and a length of at least 1. Feed and Answer ensure both;
// a length of 0 would give the payload a negative range. Bad markers or a bad checksum are only
// noted, for the caller to judge.
SimFrame ParseFrame(const SimBytes& raw) {
    SimFrame f;
    f.raw = raw;
    const std::size_t s = raw.size();
    f.sender = raw[2];
    f.dest = raw[3];
    f.code = raw[5];
    const std::size_t n = raw[4];
    f.payload.assign(raw.begin() + 6, raw.begin() + 6 + static_cast<std::ptrdiff_t>(n - 1));
    f.goodMarkers = raw[0] == Dle && raw[1] == Stx && raw[s - 3] == Dle && raw[s - 2] == Etx;
    std::uint8_t x = 0;
    for (std::size_t i = 0; i + 1 < s; ++i)
        x ^= raw[i];
    f.goodChecksum = x == raw[s - 1];
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// SimPort

SimPort::~SimPort() {
    unit_.Close(*this);
}

void SimPort::Feed(const SimBytes& bytes) {
    Feed(bytes.data(), bytes.size());
}

// rx_ lives on between calls, so a frame may arrive in pieces, or several in one call. Once a
// frame has started only its length ends it; marker values inside the payload are plain data.
void SimPort::Feed(const std::uint8_t* data, std::size_t size) {
    std::vector<SimChunk> out;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        // Hunt for the start marker; a length byte of 0 cannot start a frame.
        if (rx_.empty() && b != Dle)
            continue;
        // For 0x10 0x10 0x02 the second 0x10 may be the real start, so it is kept.
        if (rx_.size() == 1 && b != Stx) {
            rx_.clear();
            if (b == Dle)
                rx_.push_back(b);
            continue;
        }
        if (rx_.size() == 4 && b == 0) {
            rx_.clear();
            continue;
        }
        rx_.push_back(b);
        if (rx_.size() >= 5 && rx_.size() == std::size_t{rx_[4]} + FrameOverhead) {
            SimBytes frame;
            frame.swap(rx_);
            unit_.OnFrame(*this, frame, out);
        }
    }
    // Replies wait until the whole input is parsed, and go out after OnFrame has released lock_.
    if (sink_)
        for (const SimChunk& c : out)
            sink_(c);
}

// ---------------------------------------------------------------------------------------------
// SimUnit

SimUnit::SimUnit() : image_(DefaultImage()), factory_(image_), eeprom_(EepromSize, 0) {
    // A slot counts as stored when its first byte is 0xFF, so zeroed slots start empty.
    for (auto& s : slots_)
        s.assign(StreamSize, 0);
    // A made-up header; the editor carries it without reading it.
    const char header[HeaderSize + 1] = "KQS5300-HDR-0001\x01\x02\x03";
    std::memcpy(eeprom_.data(), header, HeaderSize);
}

SimUnit::~SimUnit() = default;

SimBytes SimUnit::DefaultImage() {
    const auto b = UnitImage::Default().Bytes();
    return SimBytes(b.begin(), b.end());
}

// ports_ holds weak pointers; the caller owns the port, and letting go of it closes the link.
std::shared_ptr<SimPort> SimUnit::Open(SimPort::Sink sink) {
    std::lock_guard g(lock_);
    std::shared_ptr<SimPort> port(new SimPort(*this, nextPortId_++, std::move(sink)));
    ports_.push_back(port);
    return port;
}

// unlocked_ belongs to the unit and not to a port, so closing one link clears it for the others
// too.
void SimUnit::Close(SimPort& port) {
    std::lock_guard g(lock_);
    // When the destructor calls this, the port's weak pointer has already expired, so it is the !p
    // test that removes it, along with other dead entries.
    std::erase_if(ports_, [&](const std::weak_ptr<SimPort>& w) {
        auto p = w.lock();
        return !p || p.get() == &port;
    });
    // A new link must give the password again.
    unlocked_ = false;
}

// Sends a frame no one asked for to the open ports, past the fault list. Strong pointers taken
// under the lock keep the ports alive while their sinks run without it.
void SimUnit::Emit(std::uint8_t code, const SimBytes& payload) {
    std::vector<std::shared_ptr<SimPort>> ports;
    {
        std::lock_guard g(lock_);
        for (auto& w : ports_)
            if (auto p = w.lock())
                ports.push_back(p);
    }
    const SimChunk chunk{Reply(code, payload), 0, false};
    for (auto& p : ports)
        if (p->sink_)
            p->sink_(chunk);
}

SimBytes SimUnit::PackFrame(std::uint8_t sender, std::uint8_t dest, std::uint8_t code,
                            const SimBytes& payload) {
    // The :: picks the free function; without it this member would call itself.
    return ::PackFrame(sender, dest, code, payload);
}

// Byte 0 stays 0 and the data start at byte 1. With a length of 65 and 3 data bytes, 61 zeros
// follow; data that do not fit are cut off.
SimBytes SimUnit::InputReport(const SimBytes& chunk, std::size_t reportLength) {
    SimBytes r(std::max<std::size_t>(reportLength, 1), 0);
    std::copy_n(chunk.begin(), std::min(chunk.size(), r.size() - 1), r.begin() + 1);
    return r;
}

void SimUnit::OnFrame(SimPort& port, const SimBytes& raw, std::vector<SimChunk>& out) {
    std::lock_guard g(lock_);
    SimFrame f = ParseFrame(raw);
    f.port = port.Id();
    // Logged before the checks, so tests can see damaged frames too.
    received_.push_back(f);
    // A frame that arrived damaged is not acted on, as a unit that checks its input would.
    if (!f.goodMarkers || !f.goodChecksum)
        return;

    // A fault counts the frames its code matches, and a negative code matches any. With skip 2 and
    // times 1, frames one and two pass, the third is hit (seen 3, acted 1) and later ones pass
    // again. A negative times sets no limit.
    std::vector<SimFault> active;
    for (FaultState& fs : faults_) {
        if (fs.fault.code >= 0 && fs.fault.code != f.code)
            continue;
        ++fs.seen;
        if (fs.seen <= fs.fault.skip)
            continue;
        if (fs.fault.times >= 0 && fs.acted >= fs.fault.times)
            continue;
        ++fs.acted;
        active.push_back(fs.fault);
    }
    // The first active fault of a kind wins; a second one of the same kind has still used up a
    // turn.
    auto has = [&](SimFaultKind k) -> const SimFault* {
        for (const SimFault& a : active)
            if (a.kind == k)
                return &a;
        return nullptr;
    };

    const SimFault* drop = has(SimFaultKind::DropLink);
    // Silent, or dropped before answering: the frame is lost on its way in.
    if (has(SimFaultKind::Silent) || (drop && drop->param == 0)) {
        if (drop)
            out.push_back({{}, 0, true});
        return;
    }

    // The command takes effect here, so the faults below spoil only what is sent back, while
    // Silent above leaves the state unchanged.
    std::vector<SimBytes> replies = AnswerLocked(f);
    if (const SimFault* a = has(SimFaultKind::Noise)) {
        // Start bytes, a length of 0, and a frame whose end markers never come.
        const SimBytes burst =
            a->extra.empty() ? SimBytes{0x55, 0x10, 0x02, 0x01, 0x00, 0x00, 0xAA, 0x10} : a->extra;
        // A param of 3 sends the burst at about 0, 100 and 200 ms, in place of the real reply.
        for (int i = 0; i < std::max(a->param, 1); ++i)
            out.push_back({burst, i == 0 ? 0 : 100, false});
        return;
    }
    // Order matters: changes that rebuild a frame or its checksum come before the cut, since
    // FixChecksum on a cut frame would overwrite its last remaining byte. ForeignFirst and
    // LateOverlapping end the work on a reply, so the faults after them do not touch it.
    for (SimBytes& r : replies) {
        if (has(SimFaultKind::AckInstead))
            r = PackFrame(r[2], r[3], 1, {});
        if (const SimFault* a = has(SimFaultKind::ShortPayload)) {
            const std::size_t n = std::size_t(r[4]) - 1;
            // The shortened frame is packed anew. A payload of 51 with param 10 becomes a
            // well-formed frame whose length byte is 11.
            const std::size_t keep = std::min<std::size_t>(std::size_t(std::max(a->param, 0)), n);
            SimBytes payload(r.begin() + 6, r.begin() + 6 + static_cast<std::ptrdiff_t>(keep));
            r = PackFrame(r[2], r[3], r[5], payload);
        }
        if (const SimFault* a = has(SimFaultKind::ForeignFirst)) {
            SimBytes foreign = r;
            foreign[2] = static_cast<std::uint8_t>(a->param ? a->param : 2);
            FixChecksum(foreign);
            out.push_back({foreign, 0, false});
            out.push_back({r, 50, false});
            continue;
        }
        if (const SimFault* a = has(SimFaultKind::LateOverlapping)) {
            out.push_back({r, a->param, false, true});
            continue;
        }
        if (const SimFault* a = has(SimFaultKind::ForeignAddress)) {
            r[2] = static_cast<std::uint8_t>(a->param ? a->param : 2);
            FixChecksum(r);
        }
        if (has(SimFaultKind::BadEndMarkers)) {
            // Takes the place of Etx; the checksum is then put right, so only the marker is wrong.
            r[r.size() - 2] = 0x04;
            FixChecksum(r);
        }
        if (const SimFault* a = has(SimFaultKind::CutShort)) {
            const std::size_t keep = a->param > 0 ? static_cast<std::size_t>(a->param) : r.size() / 2;
            r.resize(std::min(keep, r.size()));
        }
        if (const SimFault* a = has(SimFaultKind::Merge)) {
            const SimBytes extra = a->extra.empty() ? r : a->extra;
            r.insert(r.end(), extra.begin(), extra.end());
        }
        int delay = 0;
        if (const SimFault* a = has(SimFaultKind::Late))
            delay = a->param;
        if (const SimFault* a = has(SimFaultKind::Split)) {
            // The first 3 bytes by default, the rest 20 ms after them; a Late delay applies to the
            // first part.
            const std::size_t at = std::min<std::size_t>(a->param > 0 ? a->param : 3, r.size());
            out.push_back({SimBytes(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(at)), delay, false});
            out.push_back({SimBytes(r.begin() + static_cast<std::ptrdiff_t>(at), r.end()), 20, false});
        } else {
            out.push_back({r, delay, false});
        }
    }
    if (drop)
        out.push_back({{}, 0, true});
}

// Answers one whole frame directly, without a port: it is not logged and no fault applies. The
// size test also rules out a length of 0, which ParseFrame could not take.
std::vector<SimBytes> SimUnit::Answer(const SimBytes& frame) {
    if (frame.size() < FrameOverhead + 1 || frame.size() != std::size_t{frame[4]} + FrameOverhead)
        return {};
    std::lock_guard g(lock_);
    SimFrame f = ParseFrame(frame);
    if (!f.goodMarkers || !f.goodChecksum)
        return {};
    return AnswerLocked(f);
}

SimBytes SimUnit::ImageStream() const {
    SimBytes s(StreamSize, 0);
    std::copy(image_.begin(), image_.end(), s.begin());
    return s;
}

// Depends on the mode at the time of the call. For channel 4 it gives 802 when HiMode holds 1,
// else 1308; the other bank keeps its values.
std::size_t SimUnit::OutputBase(int c) const {
    return Word(image_, HiMode) == 1 ? BankA(c) : BankB(c);
}

void SimUnit::PutWord(std::size_t offset, std::uint16_t value) {
    Put16(image_, offset, value);
}

void SimUnit::PutBand(std::size_t offset, const std::uint8_t* p) {
    if (offset + 6 <= image_.size())
        std::memcpy(&image_[offset], p, 6);
}

// Ten levels of 3 bytes fill 9 to 38, and the flags follow in 39 to 43. Cutting to levelLength_
// comes last, so the writes have room whatever length was set.
SimBytes SimUnit::LevelPayload() const {
    SimBytes p(LevelReplyFull, 0);
    for (int k = 0; k < 10; ++k) {
        const auto b = LevelBytes(levels_[static_cast<std::size_t>(k)]);
        std::copy(b.begin(), b.end(), p.begin() + 9 + 3 * k);
    }
    p[39] = compBits_;
    p[40] = inputBits_;
    // Follows MCS_KEYSHIFT through word 696 unless a test has set its own value.
    p[41] = keyShiftOverride_ ? *keyShiftOverride_ : static_cast<std::uint8_t>(Word(image_, 696));
    p[42] = netFlag_;
    p[43] = factoryFlag_;
    p.resize(levelLength_);
    return p;
}

std::array<std::uint8_t, 3> SimUnit::LevelBytes(float value) {
    const auto u = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24),
            static_cast<std::uint8_t>(u >> 8)};
}

// Gives exactly one reply per frame, even for commands whose values are out of range and change
// nothing. unlocked_ is kept up to date here, but no command is refused because of it.
std::vector<SimBytes> SimUnit::AnswerLocked(const SimFrame& f) {
    const SimBytes& p = f.payload;
    const std::uint8_t code = f.code;
    auto ack = [] { return std::vector<SimBytes>{Reply(1)}; };
    auto echo = [code] { return std::vector<SimBytes>{Reply(code)}; };

    switch (code) {
    case MCS_SCAN: // scan
        return {Reply(RPL_SCAN)};
    case MCS_ASK_IDENTITY: // identity
        return {Reply(82, SimBytes(identity_.begin(), identity_.end()))};
    case MCS_ASK_STATUS: { // status
        SimBytes s(6, 0);
        s[5] = lockSet_ ? 1 : 0;
        return {Reply(44, s)};
    }
    case MCS_PASS_SUBMIT: { // password
        const std::uint8_t kind = At(p, 0);
        bool ok = false;
        if (kind == 0 && p.size() >= 5)
            ok = std::equal(password_.begin(), password_.end(), p.begin() + 1) && password_.size() == 4;
        if (ok)
            unlocked_ = true;
        return {Reply(45, {kind, static_cast<std::uint8_t>(ok ? 1 : 0)})};
    }
    case MCS_SET_LOCK: // set lock
        // A shorter payload is echoed but sets nothing. A new password locks the unit again until
        // it is submitted.
        if (p.size() >= 4) {
            password_.assign(p.begin(), p.begin() + 4);
            lockSet_ = true;
            unlocked_ = false;
        }
        return echo();
    case MCS_ASK_PRESET_FLAGS: { // stored-preset flags
        SimBytes flags(UserSlots, 0);
        for (int s = 0; s < UserSlots; ++s)
            flags[static_cast<std::size_t>(s)] = slots_[static_cast<std::size_t>(s)][0] == 0xFF ? 0xFF : 0x00;
        return {Reply(34, flags)};
    }
    case MCS_ASK_PRESET:
        return {Reply(20, {static_cast<std::uint8_t>(currentPreset_)})};
    case MCS_ASK_PRESET_NAME: { // slot name
        const std::uint8_t n = At(p, 0);
        SimBytes r{n, 0, 0, 0, 0, 0, 0, 0};
        // Here the slot counts from 0, while select, store and recall count from 1. Bytes 1 to 7
        // of a slot hold its name; a number out of range gets zeros.
        if (n < UserSlots)
            std::copy_n(slots_[n].begin() + 1, 7, r.begin() + 1);
        return {Reply(41, r)};
    }
    case MCS_ASK_PARAM_BLOCK:    // block of the current image
    case MCS_ASK_PRESET_BLOCK: { // block of the selected stored preset
        const std::uint8_t b = At(p, 0);
        // An image read sees the live state; a preset read sees the slot chosen by
        // MCS_SELECT_PRESET, or zeros if none is.
        SimBytes stream;
        if (code == MCS_ASK_PARAM_BLOCK)
            stream = ImageStream();
        else if (selectedSlot_ >= 0)
            stream = slots_[static_cast<std::size_t>(selectedSlot_)];
        else
            stream.assign(StreamSize, 0);
        SimBytes r(51, 0);
        r[0] = b;
        for (std::size_t i = 0; i < 50; ++i) {
            // Block 31 covers bytes 1550 to 1599. Past the end of the stream the reply is filled
            // with 0, so it always has 51 bytes.
            const std::size_t pos = 50 * std::size_t{b} + i;
            r[1 + i] = pos < stream.size() ? stream[pos] : 0;
        }
        return {Reply(code == MCS_ASK_PARAM_BLOCK ? RPL_PARAM_BLOCK : RPL_PRESET_BLOCK, r)};
    }
    case MCS_SELECT_PRESET: { // select a stored preset for reading
        const int n = At(p, 0);
        // Preset 1 is index 0. A number out of range clears the selection, yet is acknowledged.
        selectedSlot_ = n >= 1 && n <= UserSlots ? n - 1 : -1;
        return ack();
    }
    case MCS_PRESETNAME: // name for the next store
        std::copy_n(p.begin(), std::min<std::size_t>(7, p.size()), pendingName_.begin());
        pendingNameSet_ = true;
        return ack();
    case MCS_STORE: { // store
        const int n = At(p, 0);
        if (n >= 1 && n <= UserSlots) {
            // The name goes into the image first, so the live image and the slot both get it. The
            // stored mark is set on the slot only.
            if (pendingNameSet_)
                std::copy(pendingName_.begin(), pendingName_.end(), image_.begin() + 1);
            SimBytes& s = slots_[static_cast<std::size_t>(n - 1)];
            s = ImageStream();
            s[0] = 0xFF;
            currentPreset_ = n;
        }
        pendingNameSet_ = false;
        return ack();
    }
    case MCS_RECALL: { // recall
        const int n = At(p, 0);
        // Preset 0 is the factory image. An empty slot is acknowledged but leaves the image and
        // the current preset alone.
        if (n == 0) {
            image_ = factory_;
            currentPreset_ = 0;
        } else if (n <= UserSlots && slots_[static_cast<std::size_t>(n - 1)][0] == 0xFF) {
            const SimBytes& s = slots_[static_cast<std::size_t>(n - 1)];
            std::copy_n(s.begin(), ImageSize, image_.begin());
            // Clears the stored mark that came along with the slot.
            image_[0] = 0;
            currentPreset_ = n;
        }
        return ack();
    }
    case MCS_FACTORY_RESET: // factory reset
        // Lock, identity, network address and EEPROM survive this.
        image_ = factory_;
        for (auto& s : slots_)
            std::fill(s.begin(), s.end(), 0);
        currentPreset_ = 0;
        selectedSlot_ = -1;
        return ack();
    case MCS_DOWNLOAD: { // download one block of a stored preset
        const std::uint8_t b = At(p, 0);
        const std::uint8_t slot = At(p, 1);
        // The slot counts from 0. A transfer is laid down block by block, so a cleared slot reads
        // as stored only once block 0 has brought 0xFF as its first byte.
        if (slot < SlotCount && b < 32 && p.size() > 2) {
            SimBytes& s = slots_[slot];
            const std::size_t n = std::min<std::size_t>(50, p.size() - 2);
            std::copy_n(p.begin() + 2, n, s.begin() + 50 * std::size_t{b});
        }
        return {Reply(37, {b})};
    }
    case MCS_READ_EEPROM: { // read EEPROM
        const std::size_t addr = Word(p, 0);
        const std::size_t count = At(p, 2);
        SimBytes r;
        // Stops at the end of the memory, so the reply may be shorter than asked, even empty.
        for (std::size_t i = 0; i < count && addr + i < eeprom_.size(); ++i)
            r.push_back(eeprom_[addr + i]);
        return {Reply(25, r)};
    }
    case MCS_WRITE_EEPROM: { // write EEPROM
        const std::size_t addr = Word(p, 0);
        const std::size_t count = At(p, 2);
        for (std::size_t i = 0; i < count && 3 + i < p.size() && addr + i < eeprom_.size(); ++i)
            eeprom_[addr + i] = p[3 + i];
        return ack();
    }
    case MCS_WORK_STATUS: // work status
        PutWord(WorkStatus, At(p, 0));
        return ack();
    case MCS_SET_IP: // network address
        if (p.size() >= 4)
            std::copy_n(p.begin(), 4, netAddress_.begin());
        return echo();
    case RPL_NET_ADDRESS: // asked
        return {Reply(176, SimBytes(netAddress_.begin(), netAddress_.end()))};
    case MCS_ASK_LEVELS:
        return {Reply(64, LevelPayload())};
    default:
        // Codes that ApplySetting does not know are echoed as well.
        ApplySetting(f);
        return echo();
    }
}

void SimUnit::ApplySetting(const SimFrame& f) {
    const SimBytes& p = f.payload;
    const int ch = At(p, 0);
    auto input = [](int c) { return c >= 0 && c <= 2; };
    auto output = [](int c) { return c >= 3 && c <= 6; };
    switch (f.code) {
    case MCS_IN_SEL:
        PutWord(InputBase(2) + 226, At(p, 0));
        break;
    case MCS_COMP:
        // Goes to BankA whatever the mode: offsets 80 to 86 do not exist in the 80-byte blocks of
        // BankB.
        if (output(ch) && p.size() >= 9)
            for (int k = 0; k < 4; ++k)
                PutWord(BankA(ch) + 80 + 2 * k, Word(p, 1 + 2 * k));
        break;
    case MCS_LOW_PASS:  // high cut: outputs only
    case MCS_HIGH_PASS: // low cut
        // The filters share the 6-byte band layout of MCS_PEQ: band 7 or 6 of an output, 21 of
        // inputs 0 and 1, 11 of input 2. A low cut on input 1 lands at 240 + 126 = 366 and writes
        // bytes 368, 369 and 371; the rest of the band stays.
        if (p.size() >= 4) {
            std::size_t at = 0;
            if (f.code == MCS_LOW_PASS && output(ch))
                at = OutputBase(ch) + 6 * 7;
            else if (f.code == MCS_HIGH_PASS && (ch == 0 || ch == 1))
                at = InputBase(ch) + 6 * 21;
            else if (f.code == MCS_HIGH_PASS && ch == 2)
                at = InputBase(2) + 6 * 11;
            else if (f.code == MCS_HIGH_PASS && output(ch))
                at = OutputBase(ch) + 6 * 6;
            // 0 means no target; real ones lie above 8.
            if (at) {
                PutWord(at + 2, Word(p, 1));
                image_[at + 5] = p[3];
            }
        }
        break;
    case MCS_PEQ:
        // Needs channel, band and the 6 band bytes. The limits keep a band inside its area: 34
        // input bands end at 204, where the MCS_AUTO_MUTE word is, and 12 output bands end at 72,
        // where the MCS_BAL words begin.
        if (p.size() >= 8) {
            const int band = p[1];
            std::size_t at = 0;
            if (input(ch) && band < 34)
                at = InputBase(ch) + 6 * band;
            else if (output(ch) && band < 12)
                at = OutputBase(ch) + 6 * band;
            else if (ch == 7 && band < 8)
                at = EchoEq + 6 * band;
            else if (ch == 8 && band < 8)
                at = RvbEq + 6 * band;
            if (at)
                PutBand(at, &p[2]);
        }
        break;
    case MCS_GAIN:
        if (input(ch))
            PutWord(InputBase(ch) + 216, Word(p, 1));
        break;
    case MCS_MUTE: {
        // Pairs of item and bit, since the two numberings differ: item 13 is bit 0 and item 0 is
        // bit 1. An item not listed, such as 1, changes nothing.
        static const std::pair<int, int> bits[] = {{13, 0}, {0, 1}, {2, 2},  {3, 3}, {4, 4},
                                                   {5, 5},  {6, 6}, {10, 7}, {12, 8}};
        for (auto [item, bit] : bits)
            if (item == ch) {
                std::uint16_t w = Word(image_, MuteWord);
                w = At(p, 1) ? static_cast<std::uint16_t>(w | (1u << bit))
                             : static_cast<std::uint16_t>(w & ~(1u << bit));
                PutWord(MuteWord, w);
            }
        break;
    }
    case MCS_POLARITY: {
        const std::uint16_t v = At(p, 1) ? 1 : 0;
        if (input(ch))
            PutWord(InputBase(ch) + 220, v);
        else if (output(ch))
            PutWord(BankA(ch) + 90, v);
        else if (ch == 8)
            PutWord(1222, v);
        break;
    }
    case MCS_LIMIT:
        if (ch == 0)
            PutWord(1558, At(p, 1));
        else if (ch == 1 || ch == 2)
            PutWord(InputBase(ch) + 218, At(p, 1));
        else
            PutWord(1226, At(p, 1));
        break;
    case MCS_DELAY: {
        // These sit in the BankA blocks at offset 92, and at 94 for a second word: 894 is 802 +
        // 92, 798 is 704 + 94. Items 9 and 10 belong to the block of channel 3, items 11 and 12 to
        // that of channel 6.
        static const std::pair<int, std::size_t> items[] = {{4, 894},  {5, 992},   {9, 796},
                                                            {10, 798}, {11, 1090}, {12, 1092}};
        for (auto [item, at] : items)
            if (item == ch)
                PutWord(at, Word(p, 1));
        break;
    }
    case MCS_WORK_MODE:
        // Kept outside the image, so store and recall do not touch it.
        workMode_ = {At(p, 0), At(p, 1)};
        break;
    case MCS_ECHO:
        // The targets are not in a row: 1148, 1152 and 1160 come with MCS_ECHO2. Words missing
        // from a short payload are stored as 0.
        PutWord(1144, Word(p, 0));
        PutWord(1146, Word(p, 2));
        PutWord(1150, Word(p, 4));
        PutWord(1154, Word(p, 6));
        PutWord(1156, Word(p, 8));
        break;
    case MCS_ECHO2:
        PutWord(1148, Word(p, 0));
        PutWord(1152, Word(p, 2));
        PutWord(1160, Word(p, 4));
        break;
    case MCS_RVB:
        PutWord(1218, At(p, 0));
        break;
    case MCS_AGC:
        PutWord(996, At(p, 0));
        break;
    case MCS_KEYSHIFT:
        PutWord(696, At(p, 0));
        break;
    case MCS_BAL:
        if (output(ch) && At(p, 1) < 4)
            PutWord(OutputBase(ch) + 72 + 2 * std::size_t{p[1]}, At(p, 2));
        break;
    case MCS_AUTO_MUTE:
        if (input(ch))
            PutWord(InputBase(ch) + 204, At(p, 1));
        break;
    case MCS_HI_MODE:
        // Only redirects OutputBase; nothing is copied between the banks.
        PutWord(HiMode, At(p, 0));
        break;
    case MCS_MIC_EQ_BYPASS:
        PutWord(1552, At(p, 0));
        break;
    case MCS_MIC_LINK: {
        const int type = At(p, 0);
        // Types 0 and 2 copy the block of input 0 over input 1, type 1 the other way round; 3 and
        // 4 copy nothing. The link word ends as 1 for types 0, 1 and 4, and as 0 for 2 and 3.
        if (type == 0 || type == 2)
            std::copy_n(image_.begin() + 8, 232, image_.begin() + 240);
        else if (type == 1)
            std::copy_n(image_.begin() + 240, 232, image_.begin() + 8);
        if (type <= 2)
            PutWord(MicLink, type == 2 ? 0 : 1);
        else if (type == 3 || type == 4)
            PutWord(MicLink, type == 4 ? 1 : 0);
        break;
    }
    case MCS_ECHO_STEREO:
        PutWord(1160, At(p, 0));
        break;
    case MCS_ECHO_TYPE:
        PutWord(1158, At(p, 0));
        break;
    case MCS_EQ_BYPASS:
        // One bit per channel from 0 to 6: channel 4 has mask 0x10.
        if (ch <= 6) {
            std::uint16_t w = Word(image_, EqBypassMask);
            w = At(p, 1) ? static_cast<std::uint16_t>(w | (1u << ch))
                         : static_cast<std::uint16_t>(w & ~(1u << ch));
            PutWord(EqBypassMask, w);
        }
        break;
    case MCS_RVB_PREDLY:
        PutWord(1210, At(p, 0));
        break;
    case MCS_RVB_TIME:
        PutWord(1220, At(p, 0));
        break;
    case MCS_VOL_PERCENT:
        PutWord(ch == 0 ? 1556 : 1224, At(p, 1));
        break;
    case MCS_FBT:
        if (ch == 0 || ch == 1)
            PutWord(InputBase(ch) + 222, At(p, 1));
        break;
    case MCS_RVB_STEREO:
        PutWord(1212, At(p, 0));
        break;
    case MCS_RVB_EXCITER:
        PutWord(1214, At(p, 0));
        break;
    case MCS_RVB_REFLECT:
        PutWord(1216, At(p, 0));
        break;
    case MCS_PRE_GAIN:
        if (ch <= 1)
            PutWord(ch == 0 ? 700 : 702, At(p, 1));
        break;
    case MCS_BBE:
        PutWord(686, At(p, 0));
        break;
    case MCS_MIC_EXCITER:
        if (ch == 0 || ch == 1)
            PutWord(InputBase(ch) + 214, At(p, 1));
        break;
    case MCS_BBE_XOVER: {
        // Extends the sign of the byte: 0xFE is -2 and is stored as 0xFFFE.
        const auto gain =
            static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(At(p, 1))));
        const std::uint16_t freq = Word(p, 2);
        const int kind = At(p, 4);
        std::size_t at = 0;
        // 678 and 682 are offsets 206 and 210 of the third input block, the same places that kinds
        // 2 and 3 use for inputs 0 and 1.
        if ((kind == 2 || kind == 3) && (ch == 0 || ch == 1))
            at = InputBase(ch) + (kind == 2 ? 206 : 210);
        else if (kind == 4)
            at = 678;
        else if (kind == 1)
            at = 682;
        if (at) {
            PutWord(at, gain);
            PutWord(at + 2, freq);
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Accessors

SimBytes SimUnit::Image() const {
    std::lock_guard g(lock_);
    return image_;
}

void SimUnit::SetImage(const SimBytes& image) {
    std::lock_guard g(lock_);
    // A shorter image is filled up with 0, a longer one cut. The current preset number stays.
    image_.assign(ImageSize, 0);
    std::copy_n(image.begin(), std::min(image.size(), ImageSize), image_.begin());
}

// Takes effect only at the next recall of preset 0 or factory reset; the live image stays.
void SimUnit::SetFactoryImage(const SimBytes& image) {
    std::lock_guard g(lock_);
    factory_.assign(ImageSize, 0);
    std::copy_n(image.begin(), std::min(image.size(), ImageSize), factory_.begin());
}

std::uint16_t SimUnit::ImageWord(std::size_t offset) const {
    std::lock_guard g(lock_);
    return Word(image_, offset);
}

void SimUnit::SetImageWord(std::size_t offset, std::uint16_t value) {
    std::lock_guard g(lock_);
    PutWord(offset, value);
}

bool SimUnit::IsStored(int slot) const {
    std::lock_guard g(lock_);
    return slot >= 0 && slot < SlotCount && slots_[static_cast<std::size_t>(slot)][0] == 0xFF;
}

std::string SimUnit::SlotName(int slot) const {
    std::lock_guard g(lock_);
    if (slot < 0 || slot >= SlotCount)
        return {};
    const SimBytes& s = slots_[static_cast<std::size_t>(slot)];
    return std::string(s.begin() + 1, s.begin() + 8);
}

SimBytes SimUnit::SlotStream(int slot) const {
    std::lock_guard g(lock_);
    if (slot < 0 || slot >= SlotCount)
        return {};
    return slots_[static_cast<std::size_t>(slot)];
}

void SimUnit::StoreSlot(int slot, const SimBytes& image, const std::string& name) {
    std::lock_guard g(lock_);
    if (slot < 0 || slot >= SlotCount)
        return;
    SimBytes& s = slots_[static_cast<std::size_t>(slot)];
    std::fill(s.begin(), s.end(), 0);
    std::copy_n(image.begin(), std::min(image.size(), ImageSize), s.begin());
    s[0] = 0xFF;
    // The name replaces bytes 1 to 7 of the image. Hall becomes Hall and three spaces; longer
    // names are cut to 7.
    std::string n = name;
    n.resize(7, ' ');
    std::copy_n(n.begin(), 7, s.begin() + 1);
}

void SimUnit::ClearSlot(int slot) {
    std::lock_guard g(lock_);
    if (slot >= 0 && slot < SlotCount)
        std::fill(slots_[static_cast<std::size_t>(slot)].begin(),
                  slots_[static_cast<std::size_t>(slot)].end(), 0);
}

int SimUnit::CurrentPreset() const {
    std::lock_guard g(lock_);
    return currentPreset_;
}

void SimUnit::SetCurrentPreset(int preset) {
    std::lock_guard g(lock_);
    currentPreset_ = preset;
}

std::string SimUnit::Identity() const {
    std::lock_guard g(lock_);
    return identity_;
}

void SimUnit::SetIdentity(const std::string& text) {
    std::lock_guard g(lock_);
    // The length byte has to hold text plus code, so the text is kept to 253.
    identity_ = text.substr(0, 253);
}

void SimUnit::SetLock(bool on, const std::string& password) {
    std::lock_guard g(lock_);
    lockSet_ = on;
    password_ = password;
    unlocked_ = false;
}

bool SimUnit::IsLockSet() const {
    std::lock_guard g(lock_);
    return lockSet_;
}

std::string SimUnit::LockPassword() const {
    std::lock_guard g(lock_);
    return password_;
}

bool SimUnit::IsUnlocked() const {
    std::lock_guard g(lock_);
    return unlocked_;
}

std::array<std::uint8_t, 4> SimUnit::NetworkAddress() const {
    std::lock_guard g(lock_);
    return netAddress_;
}

void SimUnit::SetNetworkAddress(std::array<std::uint8_t, 4> octets) {
    std::lock_guard g(lock_);
    netAddress_ = octets;
}

SimBytes SimUnit::Eeprom() const {
    std::lock_guard g(lock_);
    return eeprom_;
}

void SimUnit::SetEeprom(std::size_t address, const SimBytes& bytes) {
    std::lock_guard g(lock_);
    for (std::size_t i = 0; i < bytes.size() && address + i < eeprom_.size(); ++i)
        eeprom_[address + i] = bytes[i];
}

void SimUnit::SetLevel(int k, float value) {
    std::lock_guard g(lock_);
    if (k >= 0 && k < 10)
        levels_[static_cast<std::size_t>(k)] = value;
}

void SimUnit::SetCompBits(std::uint8_t bits) {
    std::lock_guard g(lock_);
    compBits_ = bits;
}

void SimUnit::SetInputBits(std::uint8_t bits) {
    std::lock_guard g(lock_);
    inputBits_ = bits;
}

void SimUnit::SetKeyShiftOverride(std::optional<std::uint8_t> keyShift) {
    std::lock_guard g(lock_);
    keyShiftOverride_ = keyShift;
}

void SimUnit::SetNetFlag(std::uint8_t flag) {
    std::lock_guard g(lock_);
    netFlag_ = flag;
}

void SimUnit::SetFactoryFlag(std::uint8_t flag) {
    std::lock_guard g(lock_);
    factoryFlag_ = flag;
}

void SimUnit::SetLevelReplyLength(std::size_t bytes) {
    std::lock_guard g(lock_);
    // Shortens the reply from its end, so the flags are lost first.
    levelLength_ = std::min(bytes, LevelReplyFull);
}

std::pair<std::uint8_t, std::uint8_t> SimUnit::WorkMode() const {
    std::lock_guard g(lock_);
    return workMode_;
}

void SimUnit::AddFault(const SimFault& fault) {
    std::lock_guard g(lock_);
    // Both counters start at 0; the same fault added twice counts separately.
    faults_.push_back({fault, 0, 0});
}

void SimUnit::ClearFaults() {
    std::lock_guard g(lock_);
    faults_.clear();
}

void SimUnit::SetSilent(bool silent) {
    std::lock_guard g(lock_);
    // Removes Silent faults added through AddFault too; other kinds stay.
    std::erase_if(faults_, [](const FaultState& f) { return f.fault.kind == SimFaultKind::Silent; });
    if (silent) {
        SimFault f;
        f.kind = SimFaultKind::Silent;
        faults_.push_back({f, 0, 0});
    }
}

void SimUnit::SetReplyDelay(int ms) {
    std::lock_guard g(lock_);
    // An earlier Late entry would win over the new one, as OnFrame takes the first match. A delay
    // of 0 just removes it.
    std::erase_if(faults_, [](const FaultState& f) { return f.fault.kind == SimFaultKind::Late; });
    if (ms > 0)
        faults_.push_back({SimFault(SimFaultKind::Late, -1, 0, -1, ms), 0, 0});
}

std::vector<SimFrame> SimUnit::Received() const {
    std::lock_guard g(lock_);
    return received_;
}

std::vector<std::uint8_t> SimUnit::ReceivedCodes() const {
    std::lock_guard g(lock_);
    std::vector<std::uint8_t> codes;
    for (const SimFrame& f : received_)
        codes.push_back(f.code);
    return codes;
}

// Includes frames that arrived damaged.
int SimUnit::CountReceived(std::uint8_t code) const {
    std::lock_guard g(lock_);
    return static_cast<int>(std::count_if(received_.begin(), received_.end(),
                                          [code](const SimFrame& f) { return f.code == code; }));
}

void SimUnit::ClearReceived() {
    std::lock_guard g(lock_);
    received_.clear();
}
