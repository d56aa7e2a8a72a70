#include "tools/testhost/HostChecks.h"

#include "tools/messageloop/MessageLoop.h"
#include "tools/testhost/Checker.h"
#include "tools/testhost/Vst3Factory.h"

#include "ProductIdentity.h"
#include "processor/ParameterTable.h"
#include "processor/PatchXml.h"

#include <iostream>

namespace
{
// (HostChecks::parameters is the check of that name)
constexpr const auto& parameterTable = ParameterTable::parameters;

// The identity a host must see, written out: hosts find saved sessions by these. (The version
// changes with every release, so it comes from VERSION.)
const juce::String productName = "Sonovra QT2914";
const juce::String vendor = "Velmor";
const juce::String version = ProductIdentity::version;
constexpr int vst2UniqueId = 0x56717434; // 'Vqt4'
constexpr int numPrograms = 12;

bool loadOrFail (Checker& c, HostedPlugin& plugin)
{
    return c.expect (plugin.isLoaded(), "load: " + plugin.getError());
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float diff = 0.0f;
    for (int ch = 0; ch < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            diff = juce::jmax (diff, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return diff;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

// A class id as a factory hands it out. On Windows it is a COM GUID, whose first three fields
// (4, 2 and 2 bytes) are stored little-endian: the same id, with those bytes reversed.
juce::String storedClassId (const juce::String& hex)
{
   #if JUCE_WINDOWS
    juce::String guid;
    for (int i : { 3, 2, 1, 0, 5, 4, 7, 6 })
        guid << hex.substring (2 * i, 2 * i + 2);
    return guid + hex.substring (16);
   #else
    return hex;
   #endif
}

juce::Array<float> parameterValues (juce::AudioPluginInstance& p)
{
    juce::Array<float> values;
    for (int i = 0; i < ParameterTable::count; ++i)
        values.add (p.getParameters()[i]->getValue());
    return values;
}
} // namespace

namespace HostChecks
{
bool identity (HostedPlugin::Format format, const juce::File& file)
{
    Checker c ("identity");
    HostedPlugin plugin (format, file);
    if (! loadOrFail (c, plugin))
        return c.result();

    const auto& d = plugin.getDescription();
    // VST2 hosts name the plug-in after its file and show the effect name as the descriptive
    // name; they print the version code with four parts
    const bool vst3 = format == HostedPlugin::Format::vst3;
    c.expect ((vst3 ? d.name : d.descriptiveName) == productName, "name " + d.name + " / " + d.descriptiveName);
    c.expect (d.manufacturerName == vendor, "vendor " + d.manufacturerName);
    c.expect (d.version == (vst3 ? version : version + ".0"), "version " + d.version);
    c.expect (! d.isInstrument, "reported as an instrument");
    c.expect (d.numInputChannels == 2 && d.numOutputChannels == 2,
              "channels " + juce::String (d.numInputChannels) + "/" + juce::String (d.numOutputChannels));

    if (format == HostedPlugin::Format::vst3)
        c.expect (d.category == "Fx|Filter", "category " + d.category);
    else
    {
        c.expect (d.category == "Effect", "category " + d.category);
        c.expect (d.uniqueId == vst2UniqueId, "unique id " + juce::String::toHexString (d.uniqueId));
    }

    auto& p = plugin.get();
    c.expect (p.getName() == productName, "instance name " + p.getName());
    c.expect (p.acceptsMidi(), "does not accept MIDI");
    c.expect (! p.producesMidi(), "produces MIDI");
    c.expect (p.getTailLengthSeconds() == 0.0, "tail " + juce::String (p.getTailLengthSeconds()));
    c.expect (p.getLatencySamples() == 0, "latency");
    // a VST2 host reads this from the effect's flags; a VST3 host would have to make the window to
    // ask (the window checks open it)
    if (! vst3)
        c.expect (p.hasEditor(), "offers no editor");
    c.expect (p.getNumPrograms() == numPrograms, "programs " + juce::String (p.getNumPrograms()));
    for (int i = 0; i < juce::jmin (numPrograms, p.getNumPrograms()); ++i)
        c.expect (p.getProgramName (i) == "Init", "program name " + juce::String (i) + ": " + p.getProgramName (i));

    // the channel layouts on offer: mono and stereo, in = out, nothing else (VST3 negotiates
    // layouts; a VST2 host only learns the stereo default)
    struct Layout { int in, out; bool supported; };
    const Layout layouts[] = { { 1, 1, true }, { 2, 2, true }, { 1, 2, false }, { 2, 1, false } };
    for (const auto& l : layouts)
    {
        if (! vst3)
            break;
        juce::AudioProcessor::BusesLayout bl;
        bl.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (l.in));
        bl.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (l.out));
        c.expect (p.checkBusesLayoutSupported (bl) == l.supported,
                  "layout " + juce::String (l.in) + "/" + juce::String (l.out));
    }

    return c.result();
}

bool parameters (HostedPlugin::Format format, const juce::File& file)
{
    Checker c ("parameters");
    HostedPlugin plugin (format, file);
    if (! loadOrFail (c, plugin))
        return c.result();

    plugin.prepare (48000.0, 512, 2);
    auto& p = plugin.get();
    const auto& params = p.getParameters();

    // VST3 adds its own "Bypass" (and program) parameters after the plug-in's eleven
    const int expected = ParameterTable::count;
    if (format == HostedPlugin::Format::vst2)
        c.expect (params.size() == expected, "count " + juce::String (params.size()));
    else
        c.expect (params.size() >= expected + 1 && plugin.findParameter ("Bypass") != nullptr,
                  "count " + juce::String (params.size()) + " or no Bypass");

    for (int i = 0; i < juce::jmin (expected, params.size()); ++i)
    {
        const auto& row = parameterTable[(size_t) i];
        const auto defaultValue = ParameterTable::normalisedDefault (row);
        c.expect (params[i]->getName (100) == row.name, "name " + juce::String (i) + ": " + params[i]->getName (100));
        c.expect (std::abs (params[i]->getValue() - defaultValue) < 1e-6f,
                  juce::String (row.name) + " value " + juce::String (params[i]->getValue()));
        // VST2 carries no defaults
        if (format == HostedPlugin::Format::vst3)
            c.expect (std::abs (params[i]->getDefaultValue() - defaultValue) < 1e-6f,
                  juce::String (row.name) + " default " + juce::String (params[i]->getDefaultValue()));
    }

    if (params.size() >= expected)
    {
        // every filter type by its text, as a host's generic editor shows it
        const auto& type = parameterTable[ParameterTable::filterType];
        for (int t = 0; t < ParameterTable::numFilterTypes; ++t)
        {
            plugin.setParameter (type.name, ParameterTable::choiceValue (t));
            plugin.process (1);
            const auto text = params[ParameterTable::filterType]->getCurrentValueAsText();
            c.expect (text == ParameterTable::filterTypes[(size_t) t],
                      "filterType text " + text + " for " + ParameterTable::filterTypes[(size_t) t]);
        }

        plugin.setParameter (parameterTable[ParameterTable::range].name, 0.8f);
        plugin.process (1);
        c.expect (std::abs (params[ParameterTable::range]->getValue() - 0.8f) < 1e-5f, "range did not take 0.8");
    }

    return c.result();
}

bool audio (HostedPlugin::Format format, const juce::File& file)
{
    Checker c ("audio");

    for (int channels : { 2, 1 })
    {
        HostedPlugin plugin (format, file);
        if (! loadOrFail (c, plugin))
            return c.result();

        const auto where = juce::String (channels) + " ch: ";
        plugin.prepare (48000.0, 512, channels);
        plugin.setParameter ("pedalPos", 0.7f);
        plugin.setParameter ("q", 0.8f);

        juce::AudioBuffer<float> input;
        auto wet = plugin.process (8, {}, &input);
        c.expect (allFinite (wet), where + "output not finite");
        c.expect (maxDifference (wet, input) > 1e-3f, where + "effect on but output equals input");

        // another filter type sounds different
        auto wetCB = wet;
        plugin.setParameter ("filterType", 4.0f / 5.0f);
        auto wetMuBP = plugin.process (8, {}, &input);
        c.expect (allFinite (wetMuBP), where + "MuBP output not finite");
        c.expect (maxDifference (wetMuBP, input) > 1e-3f, where + "MuBP output equals input");

        // footswitch off: after the ramp (2048 samples at 48 kHz) the input passes unchanged
        plugin.setParameter ("onBypass", 0.0f);
        plugin.process (6);
        auto dry = plugin.process (2, {}, &input);
        c.expect (maxDifference (dry, input) == 0.0f,
                  where + "bypassed output differs from input by " + juce::String (maxDifference (dry, input)));

        // and on again: processed again
        plugin.setParameter ("onBypass", 1.0f);
        plugin.process (6);
        auto back = plugin.process (2, {}, &input);
        c.expect (maxDifference (back, input) > 1e-3f, where + "effect back on but output equals input");

        plugin.get().releaseResources();
    }

    return c.result();
}

bool midi (HostedPlugin::Format format, const juce::File& file)
{
    Checker c ("midi");
    HostedPlugin plugin (format, file);
    if (! loadOrFail (c, plugin))
        return c.result();

    plugin.prepare (48000.0, 512, 2);
    auto& p = plugin.get();
    const auto before = parameterValues (p);

    // without a learned assignment, controller, RPN/NRPN and note traffic on every channel
    // changes nothing and the audio stays sound
    juce::MidiBuffer midiIn;
    int pos = 0;
    for (int ch = 1; ch <= 16; ++ch)
    {
        midiIn.addEvent (juce::MidiMessage::controllerEvent (ch, 64, 127), pos++);
        midiIn.addEvent (juce::MidiMessage::controllerEvent (ch, 11, 90), pos++);
        midiIn.addEvent (juce::MidiMessage::controllerEvent (ch, 99, 0), pos++);
        midiIn.addEvent (juce::MidiMessage::controllerEvent (ch, 98, 7), pos++);
        midiIn.addEvent (juce::MidiMessage::controllerEvent (ch, 6, 100), pos++);
        midiIn.addEvent (juce::MidiMessage::noteOn (ch, 60, (juce::uint8) 100), pos++);
    }

    auto out = plugin.process (4, midiIn);
    deliverPostedMessages();
    c.expect (allFinite (out), "output not finite");
    c.expect (parameterValues (p) == before, "unassigned MIDI changed a parameter");

    juce::MidiBuffer produced;
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    p.processBlock (buffer, produced);
    c.expect (produced.isEmpty(), "plug-in produced MIDI");

    // Assignments arrive with the host's state (as after learning in an earlier session): the
    // footswitch on channel 1, controller 64, and the pedal on NRPN 7, channel 2, as a hardware
    // expression pedal sends it (99, 98, then data entry).
    restoreLearnedMidi (plugin, PatchXml::validatedMapping (false, 1, 64), PatchXml::validatedMapping (true, 2, 7));
    plugin.process (1);
    deliverPostedMessages();

    juce::MidiBuffer pedal;
    pedal.addEvent (juce::MidiMessage::controllerEvent (2, 99, 0), 0);
    pedal.addEvent (juce::MidiMessage::controllerEvent (2, 98, 7), 1);
    pedal.addEvent (juce::MidiMessage::controllerEvent (2, 6, 127), 2);
    // A VST2 host sees the plug-in's own parameter changes as parameter values; JUCE's VST3
    // host passes them to the plug-in's controller only, so there the audio is the witness.
    const bool hostSeesValues = format == HostedPlugin::Format::vst2;
    plugin.process (1, pedal);
    deliverPostedMessages();
    plugin.process (1);
    if (hostSeesValues)
        c.expect (std::abs (p.getParameters()[ParameterTable::pedalPos]->getValue() - 1.0f) < 1e-4f,
                  "NRPN pedal did not move pedalPos: " + juce::String (p.getParameters()[ParameterTable::pedalPos]->getValue()));

    juce::MidiBuffer footswitchOff;
    footswitchOff.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
    plugin.process (1, footswitchOff);
    deliverPostedMessages();
    plugin.process (6);
    juce::AudioBuffer<float> input;
    auto dry = plugin.process (2, {}, &input);
    if (hostSeesValues)
        c.expect (p.getParameters()[ParameterTable::onBypass]->getValue() < 0.5f, "controller 64 did not switch the effect off");
    c.expect (maxDifference (dry, input) == 0.0f, "footswitch off by MIDI, but the output is not the input");

    return c.result();
}

bool state (HostedPlugin::Format format, const juce::File& file)
{
    Checker c ("state");
    HostedPlugin plugin (format, file);
    if (! loadOrFail (c, plugin))
        return c.result();

    plugin.prepare (48000.0, 512, 2);
    plugin.setParameter (parameterTable[ParameterTable::range].name, 0.8f);
    plugin.setParameter (parameterTable[ParameterTable::filterType].name, ParameterTable::choiceValue (3));
    plugin.setParameter (parameterTable[ParameterTable::linkOn].name, 1.0f);
    plugin.process (2);
    const auto saved = parameterValues (plugin.get());

    juce::MemoryBlock state;
    plugin.get().getStateInformation (state);
    c.expect (state.getSize() > 0, "empty state");

    // a fresh instance restores it
    auto other = plugin.createAnother (48000.0, 512);
    if (! c.expect (other != nullptr, "second instance"))
        return c.result();

    other->prepareToPlay (48000.0, 512);
    other->setStateInformation (state.getData(), (int) state.getSize());
    deliverPostedMessages();
    const auto restored = parameterValues (*other);
    for (int i = 0; i < saved.size(); ++i)
        c.expect (std::abs (restored[i] - saved[i]) < 1e-4f,
                  juce::String ("restored ") + parameterTable[(size_t) i].name + " " + juce::String (restored[i])
                      + " != " + juce::String (saved[i]));

    // garbage from the host changes nothing and does not crash
    juce::Random random (2914);
    juce::MemoryBlock junk (777);
    for (size_t i = 0; i < junk.getSize(); ++i)
        junk[i] = (char) random.nextInt (256);
    other->setStateInformation (junk.getData(), (int) junk.getSize());
    other->setStateInformation (junk.getData(), 0);
    deliverPostedMessages();
    c.expect (parameterValues (*other) == restored, "junk state changed parameters");
    other->releaseResources();

    return c.result();
}

void restoreLearnedMidi (HostedPlugin& plugin, const MidiMapping& footswitch, const MidiMapping& pedal)
{
    auto patch = PatchXml::initialState();
    patch.midiMappings[0] = footswitch;
    patch.midiMappings[1] = pedal;
    juce::MemoryBlock stateBlock;
    juce::AudioProcessor::copyXmlToBinary (PatchXml::writeFullState (patch), stateBlock);
    plugin.setPluginState (plugin.get(), stateBlock);
}

bool vst3ClassIds (const juce::File& bundle)
{
    Checker c ("vst3-class-ids");
    const auto info = readVst3Factory (bundle);
    if (! c.expect (info.loaded, "factory: " + info.error))
        return c.result();

    c.expect (info.vendor == vendor, "vendor " + info.vendor);

    // The maker's web address and e-mail share the domain that the preset identifier carries
    // reversed ("com.velmor.sonovraqt2914" -> velmor.com), so presets, hosts and the web agree.
    const auto domain = juce::StringArray::fromTokens (ProductIdentity::productIdentifier, ".", "");
    const auto makerDomain = domain[1] + "." + domain[0];
    struct Address { const char* what; juce::String value, expected; };
    const Address addresses[] = {
        { "web address", info.url, "https://" + makerDomain },
        { "e-mail", info.email, "support@" + makerDomain },
    };
    for (const auto& a : addresses)
        c.expect (a.value == a.expected, juce::String (a.what) + " " + a.value + ", expected " + a.expected);

    // derived from the VST2 id so the VST3 build can replace the VST2 build: "VST" + 'T' (processor)
    // or 'E' (controller), the VST2 id 'Vqt4', then the first nine characters of the name in
    // lower case
    const auto nameHex = juce::String::toHexString ("sonovra q", 9, 0).toUpperCase();
    const auto processorId = storedClassId ("565354" + juce::String ("56717434") + nameHex);
    const auto controllerId = storedClassId ("565345" + juce::String ("56717434") + nameHex);

    bool foundProcessor = false, foundController = false;
    for (const auto& cls : info.classes)
    {
        if (cls.category == "Audio Module Class")
        {
            foundProcessor = true;
            c.expect (cls.classId == processorId, "processor class id " + cls.classId + ", expected " + processorId);
            c.expect (cls.name == productName, "class name " + cls.name);
        }
        else if (cls.category == "Component Controller Class")
        {
            foundController = true;
            c.expect (cls.classId == controllerId, "controller class id " + cls.classId + ", expected " + controllerId);
        }
    }

    c.expect (foundProcessor && foundController, "classes missing");
    return c.result();
}
} // namespace HostChecks
