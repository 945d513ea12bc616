#pragma once
// The main window's forwarders into the parameter model, as the effect
// dialogs reach them. They belong to the channel strips; while the main
// window does not have one yet, its call here does nothing.
// TODO(strips): call fmMain directly once SetCompParam and the exciter and
// enhancer forwarders are on TfmMain.
#include "main/TfmMain.h"

#include <cstdint>

template <class M> constexpr bool HasCompForwarder = requires(M* m) {
    m->SetCompParam(3, 0, 0);
};
template <class M> constexpr bool HasXoverForwarders = requires(M* m) {
    m->SetExciterValues(std::uint8_t{0}, std::uint8_t{0}, std::uint16_t{0}, std::uint8_t{0});
    m->SetBbeValues(std::uint8_t{0}, std::uint16_t{0}, std::uint8_t{0});
    m->SetExciterOn(0, std::uint8_t{0});
    m->SetBbeMode(0);
};

template <class M> void ForwardCompParam(M* m, int channel, int which, int position) {
    if constexpr (HasCompForwarder<M>) {
        if (m)
            m->SetCompParam(channel, which, position);
    }
}

template <class M> void ForwardExciterValues(M* m, int channel, int gain, int freq, int band) {
    if constexpr (HasXoverForwarders<M>) {
        if (m)
            m->SetExciterValues(std::uint8_t(channel), std::uint8_t(gain), std::uint16_t(freq),
                                std::uint8_t(band));
    }
}

template <class M> void ForwardBbeValues(M* m, int gain, int freq, int band) {
    if constexpr (HasXoverForwarders<M>) {
        if (m)
            m->SetBbeValues(std::uint8_t(gain), std::uint16_t(freq), std::uint8_t(band));
    }
}

template <class M> void ForwardExciterOn(M* m, int channel, int on) {
    if constexpr (HasXoverForwarders<M>) {
        if (m)
            m->SetExciterOn(channel, std::uint8_t(on));
    }
}

template <class M> void ForwardBbeMode(M* m, int mode) {
    if constexpr (HasXoverForwarders<M>) {
        if (m)
            m->SetBbeMode(mode);
    }
}
