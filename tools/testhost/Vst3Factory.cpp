/*
 * Loads a VST3 module as a host would and reads its factory's class list. Vst3Module finds the
 * module file, opens it, checks for the entry, exit and GetPluginFactory functions, enters the
 * module and fetches the factory; its destructor releases the factory and then calls the exit
 * function. readVst3Factory uses it to copy the vendor details and each class's id, category and
 * name into strings.
 */
#include "tools/testhost/Vst3Factory.h"

namespace
{
using namespace Vst3Abi;

// The factory's fields are fixed-size char arrays that need not end in a zero; strnlen stops at
// the array's size, so a full field is read to its end and no further.
juce::String fixedString (const char* text, size_t size)
{
    return juce::String::fromUTF8 (text, (int) strnlen (text, size));
}

// Where a bundle keeps its module, and how a host enters and leaves it.
#if JUCE_WINDOWS
constexpr auto moduleFolder = "x86_64-win";
constexpr auto moduleExtension = ".vst3";
using InitFn = bool (*)();
constexpr auto initName = "InitDll";
constexpr auto exitName = "ExitDll";
bool enterModule (InitFn init, juce::DynamicLibrary&) { return init(); }
#else
constexpr auto moduleFolder = "x86_64-linux";
constexpr auto moduleExtension = ".so";
using InitFn = bool (*) (void*);
constexpr auto initName = "ModuleEntry";
constexpr auto exitName = "ModuleExit";
bool enterModule (InitFn init, juce::DynamicLibrary& library) { return init (library.getNativeHandle()); }
#endif
using ExitFn = bool (*)();
using FactoryFn = IPluginFactory* (*)();
} // namespace

Vst3Module::Vst3Module (const juce::File& bundle)
{
    // For example, a folder "X.vst3" on Linux gives X.vst3/Contents/x86_64-linux/X.so; any other
    // path is opened as the module itself.
    const auto module = bundle.isDirectory()
                            ? bundle.getChildFile ("Contents").getChildFile (moduleFolder)
                                  .getChildFile (bundle.getFileNameWithoutExtension() + moduleExtension)
                            : bundle;

    if (! library.open (module.getFullPathName()))
    {
        error = "cannot load " + module.getFullPathName();
        return;
    }

    auto moduleEntry = reinterpret_cast<InitFn> (library.getFunction (initName));
    auto getFactory = reinterpret_cast<FactoryFn> (library.getFunction ("GetPluginFactory"));

    // The exit function is checked here so the destructor can call it without checking again once
    // the module is entered.
    if (getFactory == nullptr || moduleEntry == nullptr || library.getFunction (exitName) == nullptr)
    {
        error = "missing entry points";
        return;
    }

    if (! enterModule (moduleEntry, library))
    {
        error = "ModuleEntry failed";
        return;
    }
    // Only set after entry succeeds, so the exit function runs only for a module that was entered.
    entered = true;

    factory = getFactory();
    if (factory == nullptr)
        error = "no factory";
}

Vst3Module::~Vst3Module()
{
    // The factory is released before the module is left; the library itself closes after this
    // body, when its member is destroyed.
    if (factory != nullptr)
        factory->release();
    if (entered)
        reinterpret_cast<ExitFn> (library.getFunction (exitName))();
}

Vst3FactoryInfo readVst3Factory (const juce::File& bundle)
{
    Vst3FactoryInfo result;
    Vst3Module module (bundle);
    auto* factory = module.getFactory();
    if (factory == nullptr)
    {
        result.error = module.getError();
        return result;
    }

    PFactoryInfo info {};
    // If this fails, the vendor fields stay empty but the classes are still read.
    if (factory->getFactoryInfo (&info) == kResultOk)
    {
        result.vendor = fixedString (info.vendor, sizeof (info.vendor));
        result.url = fixedString (info.url, sizeof (info.url));
        result.email = fixedString (info.email, sizeof (info.email));
    }

    for (std::int32_t i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo classInfo {};
        if (factory->getClassInfo (i, &classInfo) != kResultOk)
            continue;

        Vst3ClassInfo c;
        // The 16 id bytes become 32 hex digits with no separators.
        c.classId = juce::String::toHexString (classInfo.cid, 16, 0).toUpperCase();
        c.category = fixedString (classInfo.category, sizeof (classInfo.category));
        c.name = fixedString (classInfo.name, sizeof (classInfo.name));
        result.classes.add (c);
    }

    // This is set even when the factory lists no classes.
    result.loaded = true;
    return result;
}
