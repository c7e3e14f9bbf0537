/*
 * Plays the host for code that describes and runs a plug-in: calls leave their arguments in public
 * members, which a test reads afterwards, and queries are answered from members the test has set.
 * Description goes down from the collection to effects, and from those to components and property
 * maps. The maker keeps what it hands out in a vector of unique_ptr, so the raw pointers stay
 * valid while the vector grows and die with the maker. Nothing here takes a lock, so records
 * filled on another thread are to be read once that thread is done.
 */
#pragma once

// Recording fakes of the host's side of our AAX stand-in: the description collection with its
// effect and component descriptors, the description host, assertion reports, the controller,
// the transport, MIDI nodes and the view container.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/aax/IAaxCollection.h"
#include "platform/aax/IAaxController.h"
#include "platform/aax/IAaxHostServices.h"
#include "platform/aax/IAaxMIDINode.h"
#include "platform/aax/IAaxTransport.h"
#include "platform/aax/IAaxViewContainer.h"

namespace Vesk::TestSupport::Aax {

using namespace Vesk::Platform::Aax;

class CFakePropertyMap : public IAaxPropertyMap {
public:
    Result AddProperty(uint32_t property, int64_t value) override
    {
        // A property added twice keeps the later value, with no trace of the first.
        values[property] = value;
        return kSuccess;
    }
    // Gives -1 for a property that was not added. One added with the value -1 looks the same; only
    // a search in values tells them apart.
    [[nodiscard]] int64_t At(uint32_t property) const
    {
        auto at = values.find(property);
        return at != values.end() ? at->second : -1;
    }
    std::map<uint32_t, int64_t> values;
};

// Flattens the field calls into one list of texts, so a test can check their order as well as
// their arguments: AddDataInPort(2, 64) followed by AddAudioIn(3) leaves "data 2 64", "in 3".
class CFakeComponent : public IAaxComponentDescriptor {
public:
    Result AddDataInPort(int32_t field, int32_t size) override
    {
        return Field("data " + std::to_string(field) + " " + std::to_string(size));
    }
    Result AddAudioIn(int32_t field) override { return Field("in " + std::to_string(field)); }
    Result AddAudioOut(int32_t field) override { return Field("out " + std::to_string(field)); }
    Result AddAudioBufferLength(int32_t field) override { return Field("length " + std::to_string(field)); }
    Result AddSideChainIn(int32_t field) override { return Field("sidechain " + std::to_string(field)); }
    // The field number is not recorded: field 5, format 3 and name "Aux" give "aux 3 Aux". The
    // name must not be null, as it is appended to a string.
    Result AddAuxOutputStem(int32_t, uint32_t stemFormat, const char* name) override
    {
        return Field("aux " + std::to_string(stemFormat) + " " + name);
    }
    // The node kind is left out of the text: field 4, name "In" and mask 1 give "midi 4 In 1".
    Result AddMidiNode(int32_t field, MidiNodeKind, const char* name, uint32_t mask) override
    {
        return Field("midi " + std::to_string(field) + " " + name + " " + std::to_string(mask));
    }
    IAaxPropertyMap* NewPropertyMap() override
    {
        maps.push_back(std::make_unique<CFakePropertyMap>());
        return maps.back().get();
    }
    // Keeps only the last registration. The cast is unchecked, so the map has to be a
    // CFakePropertyMap, as those from NewPropertyMap are; the pointer is borrowed, not owned.
    Result AddProcessProc(ProcessProc proc, IAaxPropertyMap* map) override
    {
        process = proc;
        properties = static_cast<CFakePropertyMap*>(map);
        return kSuccess;
    }

    std::vector<std::string> fields;
    // Holds the maps made, including those not passed to AddProcessProc.
    std::vector<std::unique_ptr<CFakePropertyMap>> maps;
    ProcessProc process = nullptr;
    CFakePropertyMap* properties = nullptr;

private:
    Result Field(std::string text)
    {
        fields.push_back(std::move(text));
        return kSuccess;
    }
};

class CFakeEffect : public IAaxEffectDescriptor {
public:
    Result AddName(const char* name) override
    {
        names.emplace_back(name);
        return kSuccess;
    }
    Result AddCategory(uint32_t bits) override
    {
        category = bits;
        return kSuccess;
    }
    // Stored by kind, so a second procedure of the same kind replaces the first, while other kinds
    // stay.
    Result AddProcPtr(CreateProc proc, ProcKind kind) override
    {
        procs[static_cast<int>(kind)] = proc;
        return kSuccess;
    }
    IAaxPropertyMap* NewPropertyMap() override
    {
        maps.push_back(std::make_unique<CFakePropertyMap>());
        return maps.back().get();
    }
    Result SetProperties(IAaxPropertyMap* map) override
    {
        properties = static_cast<CFakePropertyMap*>(map);
        return kSuccess;
    }
    // Type and path are joined by a space: 1 and "page.xml" give "1 page.xml".
    Result AddResourceInfo(int32_t type, const char* path) override
    {
        resources.emplace_back(std::to_string(type) + " " + path);
        return kSuccess;
    }
    IAaxComponentDescriptor* NewComponentDescriptor() override
    {
        made.push_back(std::make_unique<CFakeComponent>());
        return made.back().get();
    }
    // Takes a component back as the fake it was made as. The cast is unchecked, so descriptors of
    // another class must not be passed.
    Result AddComponent(IAaxComponentDescriptor* component) override
    {
        components.push_back(static_cast<CFakeComponent*>(component));
        return kSuccess;
    }

    std::vector<std::string> names;
    // Starts with all bits set, so that a category of 0 can be told from a missing call.
    uint32_t category = 0xFFFFFFFF;
    std::map<int, CreateProc> procs;
    std::vector<std::unique_ptr<CFakePropertyMap>> maps;
    CFakePropertyMap* properties = nullptr;
    std::vector<std::string> resources;
    // Owns the components, whereas the list below points to those added, in the order of the
    // AddComponent calls. A component made but not added shows up only here.
    std::vector<std::unique_ptr<CFakeComponent>> made;
    std::vector<CFakeComponent*> components;
};

class CFakeFeature : public IAaxFeatureInfo {
public:
    explicit CFakeFeature(bool supported) : m_supported(supported) {}
    bool IsSupported() const override { return m_supported; }
    // Counts instead of deleting: the feature is a member of its description host, so the caller's
    // release must not destroy it. A test can compare the count with the number of acquisitions.
    void Release() override { ++releases; }
    int releases = 0;

private:
    bool m_supported;
};

// Answers with the same feature whatever id is asked for, and keeps the last id so that a test can
// check it.
class CFakeDescriptionHost : public IAaxDescriptionHost {
public:
    explicit CFakeDescriptionHost(bool grants) : feature(grants) {}
    IAaxFeatureInfo* AcquireFeatureInfo(const uint8_t (&id)[16]) override
    {
        // The parameter is a reference to an array of 16 bytes, so the size of the destination
        // fits the source too.
        std::memcpy(asked, id, sizeof asked);
        return &feature;
    }
    CFakeFeature feature;
    uint8_t asked[16] = {};
};

class CFakeCollection : public IAaxCollection {
public:
    // The description host is borrowed and must outlive its use here; by default there is none and
    // GetDescriptionHost returns null. With makesEffects false, NewDescriptor returns null, for
    // testing how the caller copes with that.
    explicit CFakeCollection(IAaxDescriptionHost* descriptionHost = nullptr, bool makesEffects = true)
        : host(descriptionHost), m_makesEffects(makesEffects)
    {
    }
    IAaxDescriptionHost* GetDescriptionHost() override { return host; }
    IAaxEffectDescriptor* NewDescriptor() override
    {
        if (!m_makesEffects)
            return nullptr;
        effects.push_back(std::make_unique<CFakeEffect>());
        return effects.back().get();
    }
    // Records the id but not the descriptor. Ids and effects match by index only when the effects
    // are added in the order they were made.
    Result AddEffect(const char* id, IAaxEffectDescriptor*) override
    {
        effectIds.emplace_back(id);
        return kSuccess;
    }
    Result SetManufacturerName(const char* name) override
    {
        manufacturer = name;
        return kSuccess;
    }
    Result AddPackageName(const char* name) override
    {
        packageNames.emplace_back(name);
        return kSuccess;
    }
    Result SetPackageVersion(uint32_t value) override
    {
        version = value;
        return kSuccess;
    }

    IAaxDescriptionHost* host;
    std::vector<std::unique_ptr<CFakeEffect>> effects;
    std::vector<std::string> effectIds;
    std::string manufacturer;
    std::vector<std::string> packageNames;
    uint32_t version = 0;

private:
    bool m_makesEffects;
};

class CRecordingServices : public IAaxHostServices {
public:
    void HandleAssertFailure(const char* source, int, const char* text) override
    {
        // The line number is dropped, so moving code does not change the expected text: "a.cpp"
        // and "bad" give "a.cpp: bad".
        reports.push_back(std::string(source) + ": " + text);
    }
    std::vector<std::string> reports;
};

class CFakeController : public IAaxController {
public:
    CFakeController(uint32_t in, uint32_t out, double rate = 48000.0) : inputStem(in), outputStem(out), sampleRate(rate) {}
    Result GetInputStemFormat(uint32_t& stem) const override
    {
        stem = inputStem;
        return kSuccess;
    }
    Result GetOutputStemFormat(uint32_t& stem) const override
    {
        stem = outputStem;
        return kSuccess;
    }
    Result GetSampleRate(double& rate) const override
    {
        rate = sampleRate;
        return kSuccess;
    }
    // Appends rather than replaces, so repeated reports of the same latency can be counted.
    Result SetSignalLatency(int32_t samples) override
    {
        latencies.push_back(samples);
        return kSuccess;
    }
    // Copies the bytes, so the caller may reuse its buffer. A later packet for the same field
    // replaces the earlier one; a packet of size 0 leaves an empty entry, which still shows that
    // the field was posted.
    Result PostPacket(int32_t field, const void* data, uint32_t size) override
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        packets[field].assign(bytes, bytes + size);
        return kSuccess;
    }
    Result SendNotification(uint32_t type) override
    {
        notifications.push_back(type);
        return kSuccess;
    }

    uint32_t inputStem;
    uint32_t outputStem;
    double sampleRate;
    // Touched on the audio thread in tests that process: read them after the blocks.
    std::vector<int32_t> latencies;
    std::map<int32_t, std::vector<unsigned char>> packets;
    std::vector<uint32_t> notifications;
};

// A transport whose every answer is a field; calls fail while failing is set.
class CFakeTransport : public IAaxTransport {
public:
    Result GetCurrentTempo(double& value) const override { return Answer(value, tempo); }
    // The outputs are written even when the result is a failure, so a caller that overlooks the
    // result goes on with the field values.
    Result GetCurrentMeter(int32_t& n, int32_t& d) const override
    {
        n = numerator;
        d = denominator;
        return Failing();
    }
    Result IsTransportPlaying(bool& value) const override { return Answer(value, playing); }
    // With its own flag set this query fails alone and leaves value untouched; otherwise failing
    // decides as for the others.
    Result GetCurrentNativeSampleLocation(int64_t& value) const override
    {
        return nativeLocationFails ? kErrorUnsupported : Answer(value, nativeLocation);
    }
    Result GetCurrentTickPosition(int64_t& value) const override { return Answer(value, tickPosition); }
    Result GetCurrentLoopPosition(bool& on, int64_t& start, int64_t& end) const override
    {
        // Counted before the result is chosen, so failed calls are included.
        ++loopCalls;
        on = looping;
        start = loopStart;
        end = loopEnd;
        return Failing();
    }
    // The last argument is ignored: the position is the same for whatever location is asked.
    Result GetBarBeatPosition(int32_t& bar, int32_t& beat, int64_t& display, int64_t) const override
    {
        bar = bars;
        beat = beats;
        display = displayTicks;
        return Failing();
    }
    Result GetCurrentTicksPerBeat(uint32_t& value) const override
    {
        return ticksPerBeatFails ? kErrorUnsupported : Answer(value, ticksPerBeat);
    }
    Result GetTimeCodeInfo(int32_t& rate, int32_t& offset) const override
    {
        rate = frameRate;
        offset = frameOffset;
        return Failing();
    }

    bool failing = false;
    double tempo = 120.0;
    int32_t numerator = 4;
    int32_t denominator = 4;
    bool playing = false;
    int64_t nativeLocation = 0;
    bool nativeLocationFails = false;
    int64_t tickPosition = 0;
    bool looping = false;
    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    // Mutable because the query that counts is const.
    mutable int loopCalls = 0;
    int32_t bars = 1;
    int32_t beats = 1;
    int64_t displayTicks = 0;
    uint32_t ticksPerBeat = 960000;
    bool ticksPerBeatFails = false;
    int32_t frameRate = 0;
    int32_t frameOffset = 0;

private:
    Result Failing() const { return failing ? kErrorUnsupported : kSuccess; }
    // Writes the output first and then picks the result: with tempo 120 and failing set, the
    // caller gets 120 together with kErrorUnsupported.
    template <class T, class U>
    Result Answer(T& out, U value) const
    {
        out = static_cast<T>(value);
        return Failing();
    }
};

// A MIDI node: packets to hand in (reserved room, so that posting does not allocate within it)
// and the packets posted.
class CFakeMIDINode : public IAaxMIDINode {
public:
    CFakeMIDINode() { posted.reserve(256); }
    // Refilled from incoming on each call. The packets are not copied and not consumed: a second
    // call hands in the same ones until the test changes incoming, and a change that reallocates
    // the vector leaves the earlier pointer dangling.
    const MidiStream* GetNodeBuffer() const override
    {
        m_stream.packetCount = static_cast<uint32_t>(incoming.size());
        m_stream.packets = incoming.data();
        return &m_stream;
    }
    Result PostMIDIPacket(const MidiPacket& packet) override
    {
        // Refuses a packet once the reserved room is full, since push_back would then reallocate
        // on the posting thread.
        if (posted.size() >= posted.capacity())
            return kErrorUnsupported;
        posted.push_back(packet);
        return kSuccess;
    }
    std::vector<MidiPacket> incoming;
    std::vector<MidiPacket> posted;

private:
    mutable MidiStream m_stream;
};

class CFakeViewContainer : public IAaxViewContainer {
public:
    explicit CFakeViewContainer(int32_t kind = kViewContainerNSView) : type(kind) {}
    int32_t GetType() const override { return type; }
    // Only an address to compare: it points to an int, not to a real view, so it must not be used
    // as one. The cast is needed because the method is const.
    void* GetPtr() const override { return const_cast<int*>(&view); }
    Result SetViewSize(float vert, float horz) override
    {
        // Kept in argument order, height first: SetViewSize(300, 400) stores 300 as first and 400
        // as second.
        sizes.emplace_back(vert, horz);
        return kSuccess;
    }
    int32_t type;
    int view = 0;
    std::vector<std::pair<float, float>> sizes;
};

} // namespace Vesk::TestSupport::Aax
