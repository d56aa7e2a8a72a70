#pragma once

// The MIDI assignment of one learn slot. {false, 0, 128} is unassigned: no message has channel 0
// and no controller is number 128, so it never matches.
struct MidiMapping
{
    static constexpr int noChannel = 0;
    static constexpr int noNumber = 128;

    bool useRPNNRPN = false;
    int midiChannel = noChannel; // 1..16
    int midiNumber = noNumber;   // controller 0..127, or RPN/NRPN number 0..16383

    bool isAssigned() const noexcept { return midiChannel != noChannel && midiNumber != noNumber; }
    void clear() noexcept { *this = MidiMapping {}; }
};
