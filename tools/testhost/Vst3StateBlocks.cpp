#include "tools/testhost/Vst3StateBlocks.h"

#include "ProductIdentity.h"
#include "processor/BoundedXml.h"
#include "processor/PatchXml.h"
#include "processor/ProductFolders.h"
#include "tools/testhost/Checker.h"
#include "tools/testhost/ProgramStateChecks.h"
#include "tools/testhost/Vst3Factory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
using namespace Vst3Abi;
using PatchXml::PatchState;

// How hosts hand a state over: a stream that tells its size (the framework then reads it in one
// go), one that does not (read until it runs dry), and one that tells its size but gives its bytes
// a piece at a time.
enum class StreamKind { sized, unsized, pieces };
constexpr StreamKind streamKinds[] = { StreamKind::sized, StreamKind::unsized, StreamKind::pieces };

const char* nameOf (StreamKind kind)
{
    return kind == StreamKind::sized ? "sized" : kind == StreamKind::unsized ? "unsized" : "pieces";
}

// A host's stream over memory. It lives on the host's stack; the plug-in only borrows it.
class HostStream final : public IBStream, public ISizeableStream
{
public:
    explicit HostStream (StreamKind k, juce::MemoryBlock content = {}) : kind (k), data (std::move (content)) {}

    tresult queryInterface (const char* iid, void** obj) override
    {
        if (sameIid (iid, funknownIid) || sameIid (iid, ibstreamIid))
            *obj = static_cast<IBStream*> (this);
        else if (kind != StreamKind::unsized && sameIid (iid, isizeableStreamIid))
            *obj = static_cast<ISizeableStream*> (this);
        else
        {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }

    std::uint32_t addRef() override { return 1; }
    std::uint32_t release() override { return 1; }

    tresult read (void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) override
    {
        auto n = juce::jlimit<std::int64_t> (0, juce::jmax<std::int64_t> (0, size() - position), numBytes);
        if (kind == StreamKind::pieces)
            n = juce::jmin<std::int64_t> (n, pieceSize);
        if (n > 0)
            std::memcpy (buffer, data.begin() + position, (size_t) n);
        position += n;
        if (numBytesRead != nullptr)
            *numBytesRead = (std::int32_t) n;
        return kResultOk;
    }

    tresult write (void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) override
    {
        if (numBytes < 0)
            return kResultFalse;
        if (position + numBytes > size())
            data.setSize ((size_t) (position + numBytes), true);
        if (numBytes > 0)
            std::memcpy (data.begin() + position, buffer, (size_t) numBytes);
        position += numBytes;
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }

    tresult seek (std::int64_t pos, std::int32_t mode, std::int64_t* result) override
    {
        const auto from = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : size();
        if (from + pos < 0)
            return kResultFalse;
        position = from + pos;
        if (result != nullptr)
            *result = position;
        return kResultOk;
    }

    tresult tell (std::int64_t* pos) override
    {
        if (pos != nullptr)
            *pos = position;
        return kResultOk;
    }

    tresult getStreamSize (std::int64_t& s) override
    {
        s = size();
        return kResultOk;
    }

    tresult setStreamSize (std::int64_t s) override
    {
        data.setSize ((size_t) juce::jmax<std::int64_t> (0, s), true);
        return kResultOk;
    }

    const juce::MemoryBlock& getData() const noexcept { return data; }

private:
    static bool sameIid (const char* a, const Iid& b) { return std::memcmp (a, b.bytes, sizeof (b.bytes)) == 0; }
    std::int64_t size() const noexcept { return (std::int64_t) data.getSize(); }

    static constexpr std::int64_t pieceSize = 1000;
    StreamKind kind;
    juce::MemoryBlock data;
    std::int64_t position = 0;
};

// The plug-in's processor component, made by its module's factory and initialised as a host does.
class Component
{
public:
    explicit Component (const juce::File& bundle) : module (bundle)
    {
        auto* factory = module.getFactory();
        if (factory == nullptr)
        {
            error = module.getError();
            return;
        }
        for (std::int32_t i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info {};
            if (factory->getClassInfo (i, &info) == kResultOk
                && std::strncmp (info.category, "Audio Module Class", sizeof (info.category)) == 0)
                factory->createInstance (info.cid, icomponentIid.bytes, reinterpret_cast<void**> (&component));
        }
        if (component == nullptr)
            error = "the factory made no processor component";
        else if (component->initialize (nullptr) != kResultOk)
            error = "the component refused to initialise";
    }

    ~Component()
    {
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    bool isReady() const noexcept { return error.isEmpty(); }
    const juce::String& getError() const noexcept { return error; }

    tresult setState (const juce::MemoryBlock& block, StreamKind kind)
    {
        HostStream stream (kind, block);
        return component->setState (&stream);
    }

    juce::MemoryBlock getState()
    {
        HostStream stream (StreamKind::sized);
        return component->getState (&stream) == kResultOk ? stream.getData() : juce::MemoryBlock();
    }

private:
    Vst3Module module; // first: the component goes before its module is left
    IComponent* component = nullptr;
    juce::String error;
};

//==================================================================================================
// Blocks, written field by field.
class Bytes
{
public:
    Bytes& text (const char* t) { out.write (t, std::strlen (t)); return *this; }
    Bytes& be32 (juce::uint32 v) { out.writeIntBigEndian ((int) v); return *this; }
    Bytes& le32 (juce::uint32 v) { out.writeInt ((int) v); return *this; }
    Bytes& le64 (juce::uint64 v) { out.writeInt64 ((juce::int64) v); return *this; }
    Bytes& byte (int v) { out.writeByte ((char) v); return *this; }
    Bytes& zeros (int n) { out.writeRepeatedByte (0, (size_t) n); return *this; }
    Bytes& block (const juce::MemoryBlock& b) { out.write (b.getData(), b.getSize()); return *this; }
    juce::MemoryBlock get() const { return out.getMemoryBlock(); }

private:
    juce::MemoryOutputStream out;
};

juce::MemoryBlock first (const juce::MemoryBlock& b, size_t n)
{
    return { b.getData(), juce::jmin (n, b.getSize()) };
}

juce::MemoryBlock xmlState (const PatchState& s)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (PatchXml::writeFullState (s), block);
    return block;
}

// What the framework's VST3 wrapper keeps of its own behind the plug-in's state: the bypass, as a
// ValueTree, after eight zero bytes and followed by its size and the marker.
constexpr auto privateMarker = "JUCEPrivateData";

juce::MemoryBlock privateData (bool bypass)
{
    juce::ValueTree tree (privateMarker);
    tree.setProperty ("Bypass", bypass, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::MemoryBlock withTrailer (const juce::MemoryBlock& state, const juce::MemoryBlock& privateTree)
{
    return Bytes().block (state).le64 (0).block (privateTree).le64 (privateTree.getSize()).text (privateMarker).get();
}

// A VST2 host's chunk bank (an .fxb file's content): "CcnK", its size, "FBCh", version, plug-in
// id and version, 128 reserved bytes, then the chunk's size and the chunk.
juce::MemoryBlock bank (const juce::MemoryBlock& chunk, juce::uint32 chunkSize, const char* kind = "FBCh")
{
    return Bytes().text ("CcnK").be32 (152 + (juce::uint32) chunk.getSize()).text (kind).be32 (2)
        .text (ProductIdentity::pluginCode).be32 ((juce::uint32) ProductIdentity::versionCode).be32 (0).zeros (128)
        .be32 (chunkSize).block (chunk).get();
}

juce::MemoryBlock bank (const juce::MemoryBlock& chunk) { return bank (chunk, (juce::uint32) chunk.getSize()); }

// "VstW", the length of the rest of its header, version 1 and the bypass, then what follows.
juce::MemoryBlock vstw (const juce::MemoryBlock& rest, juce::uint32 headerLength = 8, bool bypass = false)
{
    return Bytes().text ("VstW").be32 (headerLength).be32 (1).be32 (bypass ? 1 : 0).block (rest).get();
}

// What the plug-in's getState writes.
juce::MemoryBlock ownStream (const PatchState& s, bool bypass)
{
    return vstw (bank (withTrailer (xmlState (s), privateData (bypass))), 8, bypass);
}

// A .vstpreset file as a host hands it whole: "VST3", version, the class id in 32 characters and
// the offset of the chunk list; the chunks; the list ("List", count, then id, offset and size of
// each chunk).
struct Chunk
{
    const char* id;
    juce::int64 offset, size;
};

// the processor's class id: "VST", 'T', the VST2 id, the first nine characters of the name
constexpr auto presetClassId = "56535456717434736F6E6F7672612071";

Bytes& presetHeader (Bytes& b, juce::uint64 listOffset)
{
    return b.text ("VST3").le32 (1).text (presetClassId).le64 (listOffset);
}

juce::MemoryBlock presetFile (const juce::MemoryBlock& chunks, juce::uint64 listOffset, std::initializer_list<Chunk> list,
                              const char* listMagic = "List", juce::int64 count = -1)
{
    Bytes b;
    presetHeader (b, listOffset).block (chunks).text (listMagic);
    b.le32 ((juce::uint32) (count < 0 ? (juce::int64) list.size() : count));
    for (const auto& c : list)
        b.text (c.id).le64 ((juce::uint64) c.offset).le64 ((juce::uint64) c.size);
    return b.get();
}

constexpr int presetHeaderSize = 48;

// A preset file with the component's state (and a few bytes of controller state after it).
juce::MemoryBlock presetFile (const juce::MemoryBlock& comp)
{
    const auto size = (juce::int64) comp.getSize();
    return presetFile (Bytes().block (comp).zeros (4).get(), (juce::uint64) (presetHeaderSize + size + 4),
                       { { "Comp", presetHeaderSize, size }, { "Cont", presetHeaderSize + size, 4 } });
}

// The framework's private data with its bypass and a child nested this deep, each level with one
// child, in ValueTree's stream form: type, property count, properties (name, size, value), child
// count, children.
juce::MemoryBlock nestedPrivateData (int depth, bool bypass)
{
    Bytes b;
    b.text (privateMarker).byte (0).byte (1).byte (1).text ("Bypass").byte (0).byte (1).byte (1).byte (bypass ? 2 : 3);
    for (int i = 0; i < depth; ++i)
        b.byte (1).byte (1).text ("a").byte (0).byte (0);
    b.byte (0);
    return b.get();
}

//==================================================================================================
enum class Expect
{
    loads,     // accepted; the state, program and bypass are the row's
    refused,   // setState answers kResultFalse and nothing changes
    unchanged  // handed on to the plug-in, which keeps what it had
};

struct Row
{
    const char* key;
    Expect expect;
    juce::MemoryBlock block;
    PatchState state {}; // loads: what the plug-in then holds
    bool bypass = false;
};

PatchState naming (int program)
{
    auto s = ProgramStateChecks::otherState();
    s.currentPreset = program;
    return s;
}

// A row that loads the state naming this program, with this bypass after it.
Row loads (const char* key, juce::MemoryBlock block, int program, bool bypass)
{
    return { key, Expect::loads, std::move (block), naming (program), bypass };
}

Row refused (const char* key, juce::MemoryBlock block) { return { key, Expect::refused, std::move (block) }; }

std::vector<Row> table()
{
    constexpr bool kept = true; // the bypass the plug-in holds before each row
    const auto valid = xmlState (naming (9));
    const auto trailed = withTrailer (valid, privateData (false));
    const auto own = ownStream (naming (9), false);
    const auto validBank = bank (trailed);
    const auto size = [] (const juce::MemoryBlock& b) { return (juce::int64) b.getSize(); };

    // a trailer whose private data size is n
    const auto trailerSized = [&] (juce::uint64 n)
    {
        return Bytes().block (valid).le64 (0).block (privateData (false)).le64 (n).text (privateMarker).get();
    };
    const auto beforeSize = (juce::uint64) (valid.getSize() + 8 + privateData (false).getSize());
    // the private data as given, after a valid state
    const auto withPrivate = [&] (const juce::MemoryBlock& tree) { return withTrailer (valid, tree); };

    std::vector<Row> rows;
    // what hosts hand over
    rows.push_back (loads ("own-stream", ownStream (naming (7), false), 7, false));
    rows.push_back (loads ("ccnk-bank", bank (xmlState (naming (3))), 3, kept));
    rows.push_back (loads ("vstw-bank", vstw (bank (xmlState (naming (5)))), 5, kept));
    rows.push_back (loads ("bank-then-more", Bytes().block (bank (xmlState (naming (8)))).zeros (16).get(), 8, kept));
    rows.push_back (loads ("preset-file", presetFile (ownStream (naming (10), false)), 10, false));
    rows.push_back (loads ("no-trailer", xmlState (naming (2)), 2, kept));
    rows.push_back (loads ("trailer-no-wrapper", withTrailer (xmlState (naming (6)), privateData (false)), 6, false));
    // the private data as the framework's own reader would take it: nested children and all
    rows.push_back (loads ("private-nested-deep", withTrailer (xmlState (naming (11)), nestedPrivateData (400000, false)), 11, false));

    // the private-data trailer
    rows.push_back (refused ("trailer-size-2^36", trailerSized ((1ull << 36) + 4096)));
    rows.push_back (refused ("trailer-size-2^36-in-bank", vstw (bank (trailerSized ((1ull << 36) + 4096)))));
    rows.push_back (refused ("trailer-size-past-start", trailerSized (beforeSize + 1)));
    rows.push_back (refused ("trailer-no-room-for-zero", trailerSized (beforeSize - 4)));
    rows.push_back (refused ("private-unterminated", withPrivate (Bytes().text (privateMarker).get())));
    rows.push_back (refused ("private-2^31-properties", withPrivate (Bytes().text (privateMarker).byte (0).byte (4).le32 (0x7fffffff).get())));
    rows.push_back (refused ("private-value-past-end", withPrivate (Bytes().text (privateMarker).byte (0).byte (1).text ("Bypass").byte (0)
                                                                       .byte (1).byte (100).byte (2).get())));
    // chunk banks
    rows.push_back (refused ("ccnk-alone", Bytes().text ("CcnK").get()));
    rows.push_back (refused ("bank-first-60", first (validBank, 60)));
    rows.push_back (refused ("bank-first-159", first (validBank, 159)));
    rows.push_back (refused ("bank-chunk-past-end", bank (trailed, (juce::uint32) trailed.getSize() + 1)));
    rows.push_back (refused ("bank-chunk-size-negative", bank (trailed, 0x80000000u)));
    rows.push_back (refused ("bank-not-a-chunk", bank (trailed, (juce::uint32) trailed.getSize(), "FxBk")));
    rows.push_back (refused ("own-stream-cut", first (own, own.getSize() - 1)));
    // "VstW" headers
    rows.push_back (refused ("vstw-alone", Bytes().text ("VstW").get()));
    rows.push_back (refused ("vstw-length-8-only", Bytes().text ("VstW").be32 (8).get()));
    rows.push_back (refused ("vstw-length-2^31", vstw (validBank, 0x7ffffff0)));
    rows.push_back (refused ("vstw-length-past-end", vstw (validBank, 8 + (juce::uint32) validBank.getSize() + 1)));
    rows.push_back (refused ("vstw-bank-cut", vstw (first (validBank, 100))));
    // preset files
    const auto compSize = size (own);
    const auto listAfter = (juce::uint64) (presetHeaderSize + compSize);
    rows.push_back (refused ("vst3-short", Bytes().text ("VST3").le32 (1).zeros (20).get()));
    {
        Bytes header;
        rows.push_back (refused ("vst3-list-offset-2^31", presetHeader (header, 0x7ffffff0).get()));
        // the list's header straddles the end of the file
        Bytes straddling;
        rows.push_back (refused ("vst3-list-at-end", presetHeader (straddling, listAfter + 2).block (own).text ("List").get()));
    }
    rows.push_back (refused ("vst3-entries-past-end", presetFile (own, listAfter, { { "Comp", presetHeaderSize, compSize } }, "List", 2)));
    rows.push_back (refused ("vst3-comp-past-end", presetFile (own, listAfter, { { "Comp", presetHeaderSize, compSize + 29 } })));
    rows.push_back (refused ("vst3-comp-before-start", presetFile (own, listAfter, { { "Comp", -16, 32 } })));
    rows.push_back (refused ("vst3-comp-wraps", presetFile (own, listAfter, { { "Comp", 0x4000000000000000LL, (juce::int64) 0xC000000000000010ULL } })));
    rows.push_back (refused ("vst3-comp-not-vstw", presetFile (validBank, (juce::uint64) (presetHeaderSize + size (validBank)),
                                                               { { "Comp", presetHeaderSize, size (validBank) } })));
    rows.push_back (refused ("vst3-no-comp", presetFile (own, listAfter, { { "Cont", presetHeaderSize, compSize } })));
    rows.push_back (refused ("vst3-list-magic", presetFile (own, listAfter, { { "Comp", presetHeaderSize, compSize } }, "Lost")));
    rows.push_back (refused ("empty", {}));

    // no container: the plug-in's own reader judges it
    {
        juce::Random random (2914);
        Bytes junk;
        for (int i = 0; i < 777; ++i)
            junk.byte (random.nextInt (256));
        rows.push_back ({ "junk", Expect::unchanged, junk.get() });
    }
    return rows;
}

// What a stream of the plug-in's says, for messages.
juce::String describe (const juce::MemoryBlock& stream)
{
    const auto* bytes = static_cast<const char*> (stream.getData());
    constexpr size_t chunkAt = 16 + 160;
    if (stream.getSize() < chunkAt || std::memcmp (bytes, "VstW", 4) != 0)
        return "not a stream of the plug-in's (" + juce::String ((int) stream.getSize()) + " bytes)";
    const auto bypass = juce::ByteOrder::bigEndianInt (bytes + 12) != 0;
    const auto chunkSize = juce::jmin ((size_t) juce::ByteOrder::bigEndianInt (bytes + 16 + 156), stream.getSize() - chunkAt);
    auto state = PatchXml::initialState();
    auto xml = BoundedXml::parseBinary (bytes + chunkAt, (int) chunkSize);
    const auto read = xml != nullptr && PatchXml::readFullState (*xml, state, ProductFolders::userPresetFolder());
    return (read ? "program " + juce::String (state.currentPreset) : juce::String ("no state")) + (bypass ? ", bypassed" : ", not bypassed");
}
} // namespace

namespace Vst3StateBlocks
{
bool run (const juce::File& bundle, const juce::String& check)
{
    Checker c ("state-blocks");
    const auto only = check.fromFirstOccurrenceOf ("=", false, false);
    const auto onlyRow = only.upToFirstOccurrenceOf (":", false, false);
    const auto onlyStream = only.fromFirstOccurrenceOf (":", false, false);

    Component component (bundle);
    if (! c.expect (component.isReady(), "component: " + component.getError()))
        return c.result();

    // before every row: another state, program 4, bypassed
    const auto before = ownStream (ProgramStateChecks::distinctState(), true);
    int runs = 0;
    for (const auto& row : table())
    {
        if (onlyRow.isNotEmpty() && onlyRow != row.key)
            continue;
        for (auto kind : streamKinds)
        {
            if (onlyStream.isNotEmpty() && onlyStream != nameOf (kind))
                continue;
            const auto what = juce::String (row.key) + " (" + nameOf (kind) + " stream): ";
            if (! c.expect (component.setState (before, StreamKind::sized) == kResultTrue && component.getState() == before,
                            what + "the state before it did not load: " + describe (component.getState())))
                continue;

            const auto result = component.setState (row.block, kind);
            const auto after = component.getState();
            ++runs;
            switch (row.expect)
            {
                case Expect::loads:
                    c.expect (result == kResultTrue, what + "setState answered " + juce::String (result));
                    c.expect (after == ownStream (row.state, row.bypass),
                              what + "holds " + describe (after) + ", expected " + describe (ownStream (row.state, row.bypass)));
                    break;
                case Expect::refused:
                    c.expect (result == kResultFalse, what + "setState answered " + juce::String (result) + ", not kResultFalse");
                    [[fallthrough]];
                case Expect::unchanged:
                    c.expect (after == before, what + "changed the state: " + describe (after));
                    break;
            }
        }
    }
    c.expect (runs > 0, "no row named " + only);
    std::cout << "state-blocks: " << runs << " blocks given" << std::endl;
    return c.result();
}
}
