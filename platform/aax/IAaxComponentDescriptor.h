#pragma once

#include "platform/aax/IAaxPropertyMap.h"

namespace Vesk::Platform::Aax {

// The host's process procedure of a component: a range of instance contexts.
using ProcessProc = void (*)(void* const contexts[], const void* contextsEnd);

// One component ("algorithm") of an effect: its context fields, then its properties and its
// process procedure. The descriptor owns the property maps it hands out. Main thread.
class IAaxComponentDescriptor {
public:
    virtual Result AddDataInPort(int32_t field, int32_t size) = 0;
    virtual Result AddAudioIn(int32_t field) = 0;
    virtual Result AddAudioOut(int32_t field) = 0;
    virtual Result AddAudioBufferLength(int32_t field) = 0;
    virtual Result AddSideChainIn(int32_t field) = 0;
    virtual Result AddAuxOutputStem(int32_t field, uint32_t stemFormat, const char* name) = 0;
    virtual Result AddMidiNode(int32_t field, MidiNodeKind kind, const char* name, uint32_t channelMask) = 0;
    // Null when none can be made.
    virtual IAaxPropertyMap* NewPropertyMap() = 0;
    virtual Result AddProcessProc(ProcessProc proc, IAaxPropertyMap* properties) = 0;
    virtual ~IAaxComponentDescriptor() = default;
};

} // namespace Vesk::Platform::Aax
