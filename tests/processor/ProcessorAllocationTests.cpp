#include "tests/processor/ProcessorTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations made on this thread while counting is switched on.
namespace
{
thread_local bool counting = false;
std::atomic<int> allocations { 0 };

void* allocate (std::size_t size)
{
    if (counting)
        allocations.fetch_add (1);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

struct Counting
{
    Counting() { counting = true; }
    ~Counting() { counting = false; }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

using namespace ProcessorTest;

// After preparation, processBlock allocates nothing: in every footswitch and cross-fade state,
// with MIDI learn and MIDI control (whose parameter changes run the listener on this thread),
// and with a block longer than the prepared size.
TEST (ProcessorAllocation, NoneInProcessBlock)
{
    for (int channels : { 2, 1 })
    {
        auto p = makePrepared (48000.0, 512, channels);
        p->setMidiMapping (1, { true, 2, 7 });

        juce::AudioBuffer<float> buffer (channels, 4096);
        juce::MidiBuffer cc, nrpn, learnCc;
        cc.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
        nrpn.addEvent (juce::MidiMessage::controllerEvent (2, 99, 0), 0);
        nrpn.addEvent (juce::MidiMessage::controllerEvent (2, 98, 7), 1);
        nrpn.addEvent (juce::MidiMessage::controllerEvent (2, 6, 90), 2);
        learnCc.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 3);
        juce::MidiBuffer none;

        auto run = [&] (int numSamples, juce::MidiBuffer& midi)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, 0, numSamples);
            for (int i = 0; i < numSamples; ++i)
                for (int ch = 0; ch < channels; ++ch)
                    block.setSample (ch, i, 0.25f * std::sin ((float) i * 0.03f));
            Counting c;
            processBlock (*p, block, midi);
        };

        allocations = 0;
        run (512, none);
        for (int type = 0; type < 6; ++type)
        {
            p->setParameterNotifyingHost (filterType, typeValue (type));
            p->setParameterNotifyingHost (envAmount, 0.1f * (float) type);
            run (512, none);      // cross-fade starts
            run (4096, none);     // longer than prepared; cross-fade ends
        }
        run (512, nrpn);          // MIDI control of the pedal
        p->requestMidiLearn (0);
        run (512, learnCc);       // learned: footswitch on channel 1, controller 64
        run (512, cc);            // footswitch off through MIDI
        run (4096, none);         // ramp ends, fully bypassed
        run (512, none);
        p->setParameterNotifyingHost (filterType, typeValue (2));
        run (512, none);          // switch while bypassed
        p->setParameterNotifyingHost (onBypass, 1.0f);
        run (4096, none);

        EXPECT_EQ (allocations.load(), 0) << channels << " channels";
        EXPECT_NEAR (p->getParameters()[pedalPos]->getValue(), 90.0f / 127.0f, 0.5e-5f);
    }
}
