/*
 * Creates fixture Audio Units and talks to them through global-scope properties: tests write
 * settings with Control or ControlPairs and get values and logs back with Read, ReadLog and
 * Parameter. NewUnit first points the registry at the fixture folder, so a test that left another
 * folder set does not disturb the lookup.
 */
#pragma once
// The fixture Audio Unit bundle for the host's tests: the registry looks in the build's
// components folder, where CMake puts LumbraAUFixture.component.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audiounit/AUEventListener.h"
#include "platform/audiounit/AudioUnit.h"
#include "tests/fixtures/AUFixture/AUFixtureControl.h"

namespace Vesk::Audio::AUHost::TestSupport {

namespace AU = Platform::AU;

constexpr AU::OSType kMaker = AU::FourCC("Lmbr");

// References to arrays of five characters accept four-letter codes, the fifth character being the
// terminator; other lengths do not compile.
inline AU::AudioComponentDescription Description(const char (&type)[5], const char (&subType)[5])
{
    return {AU::FourCC(type), AU::FourCC(subType), kMaker, 0, 0};
}

inline void UseFixtureFolder()
{
    if (AU::AudioComponentGetRegistryFolder() != LUMBRA_AU_COMPONENTS)
        AU::AudioComponentSetRegistryFolder(LUMBRA_AU_COMPONENTS);
}

// A new instance of a fixture component (the caller disposes of it or hands it on).
inline AU::AudioUnit NewUnit(const char (&type)[5] = "aufx", const char (&subType)[5] = "dely")
{
    UseFixtureFolder();
    AU::AudioComponentDescription description = Description(type, subType);
    AU::AudioComponent component = AU::AudioComponentFindNext(nullptr, &description);
    AU::AudioComponentInstance unit = nullptr;
    if (!component || AU::AudioComponentInstanceNew(component, &unit) != AU::noErr)
        return nullptr;
    return unit;
}

// The size sent is that of T, so the argument's type must match the property: 1u for a uint32_t,
// 0.001 for a double. A failed assertion leaves this function but not the calling test.
template <class T>
void Control(AU::AudioUnit unit, uint32_t id, const T& value)
{
    ASSERT_EQ(AU::AudioUnitSetProperty(unit, id, AU::kAudioUnitScope_Global, 0, &value, sizeof value), AU::noErr);
}

inline void ControlPairs(AU::AudioUnit unit, const std::vector<AU::AUChannelInfo>& pairs)
{
    ASSERT_EQ(AU::AudioUnitSetProperty(unit, AUFixture::kChannelPairs, AU::kAudioUnitScope_Global, 0, pairs.data(),
                                       static_cast<uint32_t>(pairs.size() * sizeof(AU::AUChannelInfo))),
              AU::noErr);
}

template <class T>
std::vector<T> ReadLog(AU::AudioUnit unit, uint32_t id)
{
    // There is room for 256 entries. The call sets size to the bytes returned, which the division
    // below turns into an entry count. A failed read gives an empty log, just like a log without
    // entries.
    std::vector<T> log(256);
    uint32_t size = static_cast<uint32_t>(log.size() * sizeof(T));
    if (AU::AudioUnitGetProperty(unit, id, AU::kAudioUnitScope_Global, 0, log.data(), &size) != AU::noErr)
        return {};
    log.resize(size / sizeof(T));
    return log;
}

template <class T>
T Read(AU::AudioUnit unit, uint32_t id)
{
    T value{};
    uint32_t size = sizeof value;
    (void)AU::AudioUnitGetProperty(unit, id, AU::kAudioUnitScope_Global, 0, &value, &size);
    return value;
}

inline float Parameter(AU::AudioUnit unit, AU::AudioUnitParameterID id)
{
    float value = 0;
    (void)AU::AudioUnitGetParameter(unit, id, AU::kAudioUnitScope_Global, 0, &value);
    return value;
}

} // namespace Vesk::Audio::AUHost::TestSupport
