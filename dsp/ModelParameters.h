#pragma once

// The ten model parameters, identical in every model. Values are normalised 0..1.
namespace ModelParameters
{
    enum Index
    {
        onBypass = 0,
        sweepDownOn,
        linkOn,
        pedalPos,
        range,
        q,
        envAmount,
        envAttack,
        envRelease,
        level,
        count
    };

    inline const char* name (int index)
    {
        static const char* const names[count] = { "OnBypass", "SweepDownOn", "LinkOn", "PedalPos", "Range",
                                                  "Q", "EnvAmount", "EnvAttack", "EnvRelease", "Level" };
        return index >= 0 && index < count ? names[index] : "";
    }

    inline float defaultValue (int index)
    {
        static const float defaults[count] = { 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.2f, 0.5f, 0.5f };
        return index >= 0 && index < count ? defaults[index] : 0.0f;
    }

    // The models' switches compare strictly: exactly 0.5 is off.
    inline bool isOn (float value) { return value > 0.5f; }
}
