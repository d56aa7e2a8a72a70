#pragma once

#include "tools/testhost/Vst3Abi.h"

#include <juce_core/juce_core.h>

// A VST3 module loaded the way a host loads a bundle: load the module, call its entry point and
// GetPluginFactory; left and unloaded again when this goes. A Windows host may also be handed the
// module itself (JUCE's Windows hosting loads it, not the bundle folder).
class Vst3Module
{
public:
    explicit Vst3Module (const juce::File& bundle);
    ~Vst3Module();

    // null when the module could not be loaded or entered (getError says why)
    Vst3Abi::IPluginFactory* getFactory() const noexcept { return factory; }
    const juce::String& getError() const noexcept { return error; }

private:
    juce::DynamicLibrary library;
    bool entered = false;
    Vst3Abi::IPluginFactory* factory = nullptr;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (Vst3Module)
};

// Reads a VST3 module's class list straight from its factory, the first thing a host does with a
// bundle: ask for the vendor and each class.
struct Vst3ClassInfo
{
    juce::String classId; // 32 upper-case hex digits, in byte order
    juce::String category;
    juce::String name;
};

struct Vst3FactoryInfo
{
    bool loaded = false;
    juce::String error;
    juce::String vendor;
    juce::String url;
    juce::String email;
    juce::Array<Vst3ClassInfo> classes;
};

Vst3FactoryInfo readVst3Factory (const juce::File& bundle);
