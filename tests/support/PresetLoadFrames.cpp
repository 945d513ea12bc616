/*
 * Turns a parameter image into the ordered frames of a preset load, and frames into comparable
 * settings. PresetLoadFrames walks the image through a Sequence, which stamps each frame with the
 * output bank selected at that moment: input blocks first, then bank A's outputs, the effects,
 * bank B's outputs and the words from 1548 on. ImageCommands reduces that list to one normalised
 * payload per ParameterKey. Order matters, because a code 69 frame changes the bank for what
 * follows.
 */
#include "support/PresetLoadFrames.h"

#include <cstdio>

namespace {

class Sequence {
public:
    // The copy is brought to ImageSize so that the fixed offsets below can be read even from a
    // short image; missing bytes read as zero.
    explicit Sequence(const SimBytes& image) : img_(image) { img_.resize(SimUnit::ImageSize, 0); }

    std::uint8_t B(std::size_t off) const { return img_[off]; }
    // Words are stored low byte first: 0x34, 0x12 gives 0x1234.
    std::uint16_t W(std::size_t off) const { return std::uint16_t(img_[off] | img_[off + 1] << 8); }

    void Send(std::uint8_t code, SimBytes payload, bool framing = false) {
        // The frame is stored before its own effect on the bank, so a code 69 frame still carries
        // the old bank and only later frames the new one.
        out_.push_back({code, std::move(payload), framing, bank_});
        if (code == 69 && !out_.back().payload.empty())
            bank_ = BankOfHiMode(out_.back().payload[0]);
    }
    // A band record: gain word, frequency word, Q byte, type byte.
    void Peq(std::uint8_t channel, std::uint8_t band, std::size_t rec) {
        Send(51, {channel, band, B(rec), B(rec + 1), B(rec + 2), B(rec + 3), B(rec + 4), B(rec + 5)});
    }
    // A cut filter from a band record: its frequency word and its type as the slope.
    void Cut(std::uint8_t code, std::uint8_t channel, std::size_t rec) {
        Send(code, {channel, B(rec + 2), B(rec + 3), B(rec + 5)});
    }
    void Bal(std::uint8_t channel, std::size_t balances) {
        for (std::uint8_t s = 0; s < 4; ++s)
            Send(63, {channel, s, B(balances + 2 * s)});
    }
    std::vector<LoadFrame> Take() { return std::move(out_); }

private:
    SimBytes img_;
    std::vector<LoadFrame> out_;
    int bank_ = 0;
};

// The blocks adjoin: 8 + 3 * 232 = 704, 704 + 4 * 98 = 1096, and 1228 + 4 * 80 = 1548, where the
// mute word starts.
constexpr std::size_t InputBlock = 8, InputSize = 232;
constexpr std::size_t BankA = 704, BankASize = 98;
constexpr std::size_t Effect = 1096;
constexpr std::size_t BankB = 1228, BankBSize = 80;
// Indexed by channel minus 3: channel 5 has 5 bands, and its records 6 and 7 hold the cut filters.
constexpr int OutputBands[4] = {9, 6, 5, 6};

} // namespace

std::vector<LoadFrame> PresetLoadFrames(const SimBytes& image, const SimBytes* previous) {
    Sequence s(image);
    s.Send(53, {13, 1}, true);
    // The name command carries the 14 image bytes from the name on.
    SimBytes name;
    // With a previous image, bytes 1 to 7 come from the new one and 8 to 14 from the old, which is
    // indexed directly and so needs at least 15 bytes.
    for (std::size_t i = 1; i <= 14; ++i)
        name.push_back(i <= 7 || !previous ? s.B(i) : (*previous)[i]);
    s.Send(38, name);

    for (std::uint8_t c = 0; c < 3; ++c) {
        // For c = 1 the block starts at 240 and its words at 444.
        const std::size_t base = InputBlock + InputSize * c;
        const std::size_t w = base + 204; // the block's words after its 34 band records
        const bool music = c == 2;
        for (std::uint8_t band = 0; band < (music ? 10 : 20); ++band)
            s.Peq(c, band, base + 6 * band);
        s.Cut(50, c, base + 6 * (music ? 11 : 21));
        s.Send(67, {c, s.B(w)});
        if (!music) {
            // The last byte tells a channel's two 111 frames apart; ParameterKey reads it, giving
            // 111/0/2 and 111/0/3 for channel 0.
            s.Send(111, {c, s.B(w + 2), s.B(w + 4), s.B(w + 5), 2});
            s.Send(111, {c, s.B(w + 6), s.B(w + 8), s.B(w + 9), 3});
            s.Send(107, {c, s.B(w + 10)});
        } else {
            s.Send(111, {2, s.B(w + 2), s.B(w + 4), s.B(w + 5), 4});
            s.Send(111, {2, s.B(w + 6), s.B(w + 8), s.B(w + 9), 1});
            s.Send(105, {s.B(w + 10)});
        }
        s.Send(52, {c, s.B(w + 12), s.B(w + 13)});
        s.Send(55, {c, s.B(w + 14)});
        if (!music) {
            s.Send(54, {c, std::uint8_t(s.W(w + 16) != 0)});
            s.Send(99, {c, s.B(w + 18)});
        } else {
            s.Send(43, {s.B(w + 22)});
            s.Send(104, {0, s.B(w + 24)});
            s.Send(104, {1, s.B(w + 26)});
        }
    }

    // Each bank's outputs: EQ bands, Out3's cut filters, balance.
    auto outputEq = [&](std::uint8_t c, std::size_t base) {
        for (std::uint8_t band = 0; band < OutputBands[c - 3]; ++band)
            s.Peq(c, band, base + 6 * band);
        if (c == 5) {
            s.Cut(50, 5, base + 36);
            s.Cut(49, 5, base + 42);
        }
        s.Bal(c, base + 72);
    };

    s.Send(69, {1}, true);
    for (std::uint8_t c = 3; c <= 6; ++c) {
        const std::size_t base = BankA + BankASize * (c - 3);
        outputEq(c, base);
        const std::size_t comp = base + 80;
        s.Send(48, {c, s.B(comp), s.B(comp + 1), s.B(comp + 2), s.B(comp + 3), s.B(comp + 4), s.B(comp + 5),
                    s.B(comp + 6), s.B(comp + 7)});
        s.Send(54, {c, std::uint8_t(s.W(base + 90) != 0)});
        const std::size_t d = base + 92;
        if (c == 3 || c == 6) {
            // Channels 3 and 6 have two delays each, items 9 and 10 or 11 and 12; channels 4 and 5
            // use their own number as the item.
            const std::uint8_t left = c == 3 ? 9 : 11;
            s.Send(56, {left, s.B(d), s.B(d + 1)});
            s.Send(56, {std::uint8_t(left + 1), s.B(d + 2), s.B(d + 3)});
        } else {
            s.Send(56, {c, s.B(d), s.B(d + 1)});
        }
        if (c == 5)
            s.Send(61, {s.B(base + 96)});
    }

    for (std::uint8_t band = 0; band < 5; ++band)
        s.Peq(7, band, Effect + 6 * band);
    const std::size_t echo =
        Effect + 48; // pre-delay, delay, delay 2, repeat, repeat 2, gain, direct, type, stereo
    auto lohi = [&](std::size_t off) { return SimBytes{s.B(off), s.B(off + 1)}; };
    // The offset lists fix the order of the words in each payload: code 68 gets three words and
    // code 59 five, while the word at echo + 14 goes alone, as one byte.
    SimBytes echo2, echo1;
    for (std::size_t off : {echo + 4, echo + 8, echo + 16})
        for (auto b : lohi(off))
            echo2.push_back(b);
    for (std::size_t off : {echo + 0, echo + 2, echo + 6, echo + 10, echo + 12})
        for (auto b : lohi(off))
            echo1.push_back(b);
    s.Send(68, echo2);
    s.Send(59, echo1);
    s.Send(74, {s.B(echo + 14)});
    for (std::uint8_t band = 0; band < 5; ++band)
        s.Peq(8, band, Effect + 66 + 6 * band);
    s.Send(96, {s.B(1210)});
    s.Send(97, {s.B(1220)});
    s.Send(60, {s.B(1218)});
    s.Send(102, {s.B(1214)});
    s.Send(54, {8, std::uint8_t(s.W(1222) != 0)});
    s.Send(101, {s.B(1212)});
    s.Send(103, {s.B(1216)});
    s.Send(98, {7, s.B(1224)});
    s.Send(55, {7, s.B(1226)});

    // Without this switch the next frames would keep bank 0, and their keys would overwrite bank
    // A's in ImageCommands.
    s.Send(69, {2}, true);
    for (std::uint8_t c = 3; c <= 6; ++c)
        outputEq(c, BankB + BankBSize * (c - 3));

    const std::uint16_t mute = s.W(1548);
    const std::pair<std::uint8_t, std::uint16_t> mutes[] = {{13, 0x01}, {3, 0x08}, {4, 0x10},
                                                            {5, 0x20},  {6, 0x40}, {10, 0x80}};
    for (auto [item, mask] : mutes)
        s.Send(53, {item, std::uint8_t(mute & mask)});
    s.Send(53, {12, std::uint8_t((mute & 0x100) != 0)});
    s.Send(69, {s.B(1550)});
    s.Send(70, {s.B(1552)});
    s.Send(71, {std::uint8_t(s.W(1554) != 0 ? 4 : 3)});
    s.Send(98, {0, s.B(1556)});
    s.Send(55, {0, s.B(1558)});
    s.Send(53, {13, 0}, true);
    return s.Take();
}

std::string ParameterKey(std::uint8_t code, const SimBytes& p, int bank) {
    auto key = [&](std::initializer_list<int> parts) {
        std::string k = std::to_string(code);
        for (int v : parts)
            k += "/" + std::to_string(v);
        return k;
    };
    // A byte the payload lacks becomes -1 in the key, so a short frame is not read past its end.
    auto at = [&](std::size_t i) { return i < p.size() ? int(p[i]) : -1; };
    const auto isOutput = [](int ch) { return ch >= 3 && ch <= 6; };
    switch (code) {
    case 51:
        // Both banks use the same channel and band numbers, so an output's key needs the bank:
        // channel 3, band 0 in bank B gives 51/3/0/1. Other channels have no bank.
        return isOutput(at(0)) ? key({at(0), at(1), bank}) : key({at(0), at(1)});
    case 49:
    case 50:
        return isOutput(at(0)) ? key({at(0), bank}) : key({at(0)});
    case 63:
        return key({at(0), at(1), bank});
    case 111:
        return key({at(0), at(4)});
    case 48:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
    case 67:
    case 98:
    case 99:
    case 104:
    case 107:
        return key({at(0)});
    case 43:
    case 59:
    case 60:
    case 61:
    case 68:
    case 69:
    case 70:
    case 71:
    case 74:
    case 96:
    case 97:
    case 101:
    case 102:
    case 103:
    case 105:
        return key({});
    default:
        // Code 38, the name, lands here, so ImageCommands leaves it out.
        return {};
    }
}

SimBytes NormalPayload(std::uint8_t code, const SimBytes& p) {
    SimBytes n = p;
    if (code == 53 && n.size() >= 2)
        n[1] = n[1] != 0;
    // Link and copy types 0, 1 and 4 leave the microphones linked; 2 and 3 unlinked.
    if (code == 71 && !n.empty())
        n = {std::uint8_t(n[0] == 0 || n[0] == 1 || n[0] == 4)};
    return n;
}

std::map<std::string, SimBytes> ImageCommands(const SimBytes& image) {
    std::map<std::string, SimBytes> out;
    for (const LoadFrame& f : PresetLoadFrames(image)) {
        // Framing frames share keys with real settings: the closing 53 {13, 0} would otherwise
        // replace the stored state under 53/13.
        if (f.framing)
            continue;
        const std::string k = ParameterKey(f.code, f.payload, f.bank);
        // The last frame for a key wins: 55/0 comes from the first input block and again from byte
        // 1558, and the latter stays.
        if (!k.empty())
            out[k] = NormalPayload(f.code, f.payload);
    }
    return out;
}
