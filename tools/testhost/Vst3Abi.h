#pragma once

#include <cstdint>

// The ABI of the few VST3 interfaces the test host calls or implements by hand
// (pluginterfaces/base/funknown.h, ipluginbase.h, ibstream.h, vst/ivstcomponent.h): COM-style
// vtables and plain records. Declared here so that these checks do not depend on any VST3 SDK code
// path. Not in an anonymous namespace: the compiler would then know that no class in the program
// implements an interface and turn the calls into pure-virtual traps.
namespace Vst3Abi
{
using tresult = std::int32_t;

constexpr tresult kResultOk = 0, kResultTrue = kResultOk, kResultFalse = 1;
#if defined (_WIN32)
constexpr tresult kNoInterface = (tresult) 0x80004002L;
#else
constexpr tresult kNoInterface = -1;
#endif

// An interface id as the SDK's INLINE_UID lays it out: on Windows in the byte order of a COM GUID
// (the first three fields little-endian), elsewhere big-endian throughout.
struct Iid
{
    char bytes[16];
};

constexpr Iid makeIid (std::uint32_t l1, std::uint32_t l2, std::uint32_t l3, std::uint32_t l4)
{
    const auto b = [] (std::uint32_t l, int shift) { return (char) ((l >> shift) & 0xff); };
#if defined (_WIN32)
    return { { b (l1, 0), b (l1, 8), b (l1, 16), b (l1, 24), b (l2, 16), b (l2, 24), b (l2, 0), b (l2, 8),
               b (l3, 24), b (l3, 16), b (l3, 8), b (l3, 0), b (l4, 24), b (l4, 16), b (l4, 8), b (l4, 0) } };
#else
    return { { b (l1, 24), b (l1, 16), b (l1, 8), b (l1, 0), b (l2, 24), b (l2, 16), b (l2, 8), b (l2, 0),
               b (l3, 24), b (l3, 16), b (l3, 8), b (l3, 0), b (l4, 24), b (l4, 16), b (l4, 8), b (l4, 0) } };
#endif
}

constexpr Iid funknownIid = makeIid (0x00000000, 0x00000000, 0xC0000000, 0x00000046);
constexpr Iid ibstreamIid = makeIid (0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
constexpr Iid isizeableStreamIid = makeIid (0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);
constexpr Iid icomponentIid = makeIid (0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

struct FUnknown
{
    virtual tresult queryInterface (const char* iid, void** obj) = 0;
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;
};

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

struct IPluginFactory : FUnknown
{
    virtual tresult getFactoryInfo (PFactoryInfo* info) = 0;
    virtual std::int32_t countClasses() = 0;
    virtual tresult getClassInfo (std::int32_t index, PClassInfo* info) = 0;
    virtual tresult createInstance (const char* cid, const char* iid, void** obj) = 0;
};

struct IBStream : FUnknown
{
    enum { kIBSeekSet = 0, kIBSeekCur, kIBSeekEnd };
    virtual tresult read (void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) = 0;
    virtual tresult write (void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) = 0;
    virtual tresult seek (std::int64_t pos, std::int32_t mode, std::int64_t* result) = 0;
    virtual tresult tell (std::int64_t* pos) = 0;
};

struct ISizeableStream : FUnknown
{
    virtual tresult getStreamSize (std::int64_t& size) = 0;
    virtual tresult setStreamSize (std::int64_t size) = 0;
};

// IPluginBase, then IComponent; the calls this host never makes keep their vtable slots.
struct IComponent : FUnknown
{
    virtual tresult initialize (FUnknown* context) = 0;
    virtual tresult terminate() = 0;
    virtual tresult getControllerClassId (char* classId) = 0;
    virtual tresult setIoMode (std::int32_t mode) = 0;
    virtual std::int32_t getBusCount (std::int32_t type, std::int32_t dir) = 0;
    virtual tresult getBusInfo (std::int32_t type, std::int32_t dir, std::int32_t index, void* bus) = 0;
    virtual tresult getRoutingInfo (void* inInfo, void* outInfo) = 0;
    virtual tresult activateBus (std::int32_t type, std::int32_t dir, std::int32_t index, std::uint8_t state) = 0;
    virtual tresult setActive (std::uint8_t state) = 0;
    virtual tresult setState (IBStream* state) = 0;
    virtual tresult getState (IBStream* state) = 0;
};
} // namespace Vst3Abi
