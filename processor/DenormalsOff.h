#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_USE_SSE_INTRINSICS
 #include <xmmintrin.h>
#endif

// Flush-to-zero and denormals-are-zero for the duration of a scope, the previous mode restored at
// its end: what juce::ScopedNoDenormals does. Most hosts run their audio threads in that mode
// already; the framework's guard writes the status register on entry and on exit all the same,
// and each write costs about as much as the rest of a bypassed block. This one writes it only when
// a mode bit has to change (SSE), and is the framework's guard elsewhere. (When it writes nothing,
// the sticky exception flags the scope's arithmetic raised stay raised, as after any code that
// runs without a guard; the framework's guard happens to clear them.)
class DenormalsOff
{
public:
#if JUCE_USE_SSE_INTRINSICS
    DenormalsOff() noexcept : saved (_mm_getcsr())
    {
        if ((saved & mask) != mask)
            _mm_setcsr (saved | mask);
    }

    ~DenormalsOff() noexcept
    {
        if ((saved & mask) != mask)
            _mm_setcsr (saved);
    }

private:
    static constexpr unsigned int mask = 0x8040; // flush to zero, denormals are zero
    const unsigned int saved;
#else
private:
    const juce::ScopedNoDenormals noDenormals;
#endif

    JUCE_DECLARE_NON_COPYABLE (DenormalsOff)
};
