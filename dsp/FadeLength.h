#pragma once

// Length in frames of every fade by sample rate: the processor's dry/wet ramp and model cross-fade,
// and a model's own on/off fade as prepared. Powers of two, so that 1/length steps add up exactly.
// The comparison runs in the caller's precision: the processor holds the host's double rate, the
// models the rate as a float.
template <typename Rate>
constexpr int fadeLengthFor (Rate sampleRate) noexcept
{
    if (sampleRate < Rate (34050)) return 1024;
    if (sampleRate < Rate (68000)) return 2048;
    if (sampleRate < Rate (136000)) return 4096;
    return 8192;
}
