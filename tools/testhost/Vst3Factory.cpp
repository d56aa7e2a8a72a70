#include "tools/testhost/Vst3Factory.h"

// The ABI of IPluginFactory (pluginterfaces/base/ipluginbase.h): a COM-style vtable and plain
// records. Declared here so that this check does not depend on any VST3 SDK code path. Not in an
// anonymous namespace: the compiler would then know that no class in the program implements the
// interface and turn the calls into pure-virtual traps.
namespace Vst3Abi
{
struct PFactoryInfo
{
    char vendor[64];
    char url[256];
    char email[128];
    std::int32_t flags;
};

struct PClassInfo
{
    char cid[16];
    std::int32_t cardinality;
    char category[32];
    char name[64];
};

struct IPluginFactory
{
    virtual std::int32_t queryInterface (const char* iid, void** obj) = 0;
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;
    virtual std::int32_t getFactoryInfo (PFactoryInfo* info) = 0;
    virtual std::int32_t countClasses() = 0;
    virtual std::int32_t getClassInfo (std::int32_t index, PClassInfo* info) = 0;
    virtual std::int32_t createInstance (const char* cid, const char* iid, void** obj) = 0;
};

constexpr std::int32_t kResultOk = 0;
} // namespace Vst3Abi

namespace
{
using namespace Vst3Abi;

juce::String fixedString (const char* text, size_t size)
{
    return juce::String::fromUTF8 (text, (int) strnlen (text, size));
}

// Where a bundle keeps its module, and how a host enters and leaves it. A Windows host may also be
// handed the module itself (JUCE's Windows hosting loads it, not the bundle folder).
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
} // namespace

Vst3FactoryInfo readVst3Factory (const juce::File& bundle)
{
    Vst3FactoryInfo result;

    const auto module = bundle.isDirectory()
                            ? bundle.getChildFile ("Contents").getChildFile (moduleFolder)
                                  .getChildFile (bundle.getFileNameWithoutExtension() + moduleExtension)
                            : bundle;

    juce::DynamicLibrary library;
    if (! library.open (module.getFullPathName()))
    {
        result.error = "cannot load " + module.getFullPathName();
        return result;
    }

    using ExitFn = bool (*)();
    using FactoryFn = IPluginFactory* (*)();

    auto moduleEntry = reinterpret_cast<InitFn> (library.getFunction (initName));
    auto moduleExit = reinterpret_cast<ExitFn> (library.getFunction (exitName));
    auto getFactory = reinterpret_cast<FactoryFn> (library.getFunction ("GetPluginFactory"));

    if (getFactory == nullptr || moduleEntry == nullptr || moduleExit == nullptr)
    {
        result.error = "missing entry points";
        return result;
    }

    if (enterModule (moduleEntry, library))
    {
        if (auto* factory = getFactory())
        {
            PFactoryInfo info {};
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
                c.classId = juce::String::toHexString (classInfo.cid, 16, 0).toUpperCase();
                c.category = fixedString (classInfo.category, sizeof (classInfo.category));
                c.name = fixedString (classInfo.name, sizeof (classInfo.name));
                result.classes.add (c);
            }

            factory->release();
            result.loaded = true;
        }
        else
        {
            result.error = "no factory";
        }

        moduleExit();
    }
    else
    {
        result.error = "ModuleEntry failed";
    }

    return result;
}
