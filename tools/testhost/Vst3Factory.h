#pragma once

#include <juce_core/juce_core.h>

// Reads a VST3 module's class list straight from its factory, the first thing a host does with a
// bundle: load the module, call GetPluginFactory, ask for the vendor and each class.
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
