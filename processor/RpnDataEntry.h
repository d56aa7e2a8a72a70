#pragma once

#include <optional>

// Follows RPN/NRPN traffic on the 16 MIDI channels for MIDI control. A parameter number is selected
// with controllers 101 and 100 (RPN) or 99 and 98 (NRPN), both bytes; data entry then sets it:
// - controller 6 (data entry MSB) gives a 7-bit value at once (0..127);
// - controller 38 (data entry LSB) after it refines that value to 14 bits (MSB * 128 + LSB, of
//   16383), so a sender using the standard order 99, 98, 6, 38 is followed at 14 bits and one that
//   sends 6 alone at 7; every further 38 refines the same MSB again;
// - a 38 that comes before any 6 of the selected parameter is kept for the next 6, which then
//   gives 14 bits at once;
// - a new 6 starts without a fine value, and selecting a parameter forgets both.
// State is kept across blocks: a pedal that sends its number once and then only data entry works.
class RpnDataEntry
{
public:
    struct Value
    {
        int channel;         // 1..16
        int parameterNumber; // MSB * 128 + LSB
        int value;           // 0..maxValue
        int maxValue;        // 127 or 16383
    };

    // One controller message (channel 1..16, number and value 0..127); the value it sets, if any.
    std::optional<Value> feed (int channel, int controller, int value) noexcept;

private:
    static constexpr int none = 0x80; // no byte received

    struct ChannelState
    {
        int parameterMSB = none, parameterLSB = none;
        int valueMSB = none, valueLSB = none;
    };

    ChannelState channels[16];
};
