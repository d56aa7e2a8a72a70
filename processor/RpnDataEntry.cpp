#include "processor/RpnDataEntry.h"

namespace
{
// controller numbers
constexpr int dataEntryMSB = 6;
constexpr int dataEntryLSB = 38;
constexpr int nrpnLSB = 98, nrpnMSB = 99, rpnLSB = 100, rpnMSB = 101;

constexpr int maxValue7 = 127;
constexpr int maxValue14 = 16383;
} // namespace

std::optional<RpnDataEntry::Value> RpnDataEntry::feed (int channel, int controller, int value) noexcept
{
    if (channel < 1 || channel > 16 || value < 0 || value > 127)
        return std::nullopt;

    auto& c = channels[channel - 1];

    switch (controller)
    {
        case nrpnMSB:
        case rpnMSB:
            c = { value, c.parameterLSB, none, none };
            return std::nullopt;

        case nrpnLSB:
        case rpnLSB:
            c = { c.parameterMSB, value, none, none };
            return std::nullopt;

        case dataEntryMSB:
        case dataEntryLSB:
            break;

        default:
            return std::nullopt;
    }

    if (c.parameterMSB == none || c.parameterLSB == none)
        return std::nullopt;

    const int number = c.parameterMSB * 128 + c.parameterLSB;

    if (controller == dataEntryMSB)
    {
        c.valueMSB = value;
        if (c.valueLSB == none)
            return Value { channel, number, value, maxValue7 };

        const int fine = c.valueLSB;
        c.valueLSB = none;
        return Value { channel, number, value * 128 + fine, maxValue14 };
    }

    if (c.valueMSB == none)
    {
        c.valueLSB = value; // for the MSB that follows
        return std::nullopt;
    }

    return Value { channel, number, c.valueMSB * 128 + value, maxValue14 };
}
