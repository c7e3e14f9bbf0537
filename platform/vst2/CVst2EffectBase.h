/*
 * Lets a C++ object stand behind the plain C record that a VST 2 host works with. The constructor
 * fills the record with static callbacks and stores the instance in its object field, which leads
 * the callbacks back to that instance. Host calls then go through Dispatch or one of the three
 * entry functions to a virtual that a derived class overrides, while calls to the host go through
 * CallHost with the same record. The instance must come from new, because effClose deletes it, and
 * the record goes with it.
 */
#pragma once

// A small base for VST 2 plug-ins written in C++: it fills the effect record and maps the
// dispatcher's opcodes onto virtual functions, each with a neutral default.

#include <cstring>

#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Platform::Vst2 {

class CVst2EffectBase {
public:
    // Stores the counts unchecked and calls no virtual, so a derived constructor can still adjust
    // the record through GetEffect, for example by adding effFlagsIsSynth to flags.
    CVst2EffectBase(HostCallback host, int32_t programs, int32_t params, int32_t inputs, int32_t outputs, int32_t uniqueID)
        : m_host(host)
    {
        // Fields not set below stay zero or null: process and processDoubleReplacing have no
        // function, and initialDelay reports no latency.
        std::memset(&m_effect, 0, sizeof(m_effect));
        m_effect.magic = kEffectMagic;
        m_effect.dispatcher = &Dispatch;
        m_effect.setParameter = &SetParameterEntry;
        m_effect.getParameter = &GetParameterEntry;
        m_effect.processReplacing = &ProcessEntry;
        m_effect.numPrograms = programs;
        m_effect.numParams = params;
        m_effect.numInputs = inputs;
        m_effect.numOutputs = outputs;
        // Chunks, an editor or double precision are not announced here; a derived class that
        // offers them has to add the matching flag bits itself.
        m_effect.flags = effFlagsCanReplacing;
        m_effect.uniqueID = uniqueID;
        m_effect.version = 1;
        m_effect.ioRatio = 1.0f;
        // The void pointer holds a CVst2EffectBase*, the type Of casts back to. Storing a derived
        // pointer instead could give a wrong address under multiple inheritance.
        m_effect.object = this;
    }
    // Virtual because effClose deletes through a base pointer, and the derived destructor has to
    // run.
    virtual ~CVst2EffectBase() = default;
    // A copied record would still carry the source's address in object, so calls made on the copy
    // would reach the source.
    CVst2EffectBase(const CVst2EffectBase&) = delete;
    CVst2EffectBase& operator=(const CVst2EffectBase&) = delete;

    // Points into the instance, so it is valid until effClose has been dispatched.
    AEffect* GetEffect() { return &m_effect; }

    // The call back into the host.
    VstIntPtr CallHost(int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        // Without a host callback the result is 0, so callers can't tell a missing host from one
        // that answered 0.
        return m_host != nullptr ? m_host(&m_effect, opcode, index, value, ptr, opt) : 0;
    }

protected:
    virtual void Open() {}
    // The instance deletes itself after Close.
    virtual void Close() {}
    virtual void SetProgram(int32_t) {}
    virtual int32_t GetProgram() { return 0; }
    virtual void SetProgramName(const char*) {}
    // The text defaults write a terminator at once, so the pointer must be a writable buffer. An
    // override has to stay within the interface's capacity, here kVstMaxProgNameLen (24 bytes with
    // the terminator).
    virtual void GetProgramName(char* name) { name[0] = 0; }
    virtual bool GetProgramNameIndexed(int32_t, char* name)
    {
        name[0] = 0;
        return false;
    }
    virtual void GetParameterName(int32_t, char* text) { text[0] = 0; }
    virtual void GetParameterLabel(int32_t, char* text) { text[0] = 0; }
    virtual void GetParameterDisplay(int32_t, char* text) { text[0] = 0; }
    virtual bool StringToParameter(int32_t, const char*) { return false; }
    virtual void SetSampleRate(float) {}
    virtual void SetBlockSize(int32_t) {}
    virtual void MainsChanged(bool) {}
    // Returns the size in bytes and sets data to the bytes. The host reads them after the call
    // returns, so an override must keep the memory alive beyond it.
    virtual VstIntPtr GetChunk(void** data, bool isProgram)
    {
        (void)isProgram;
        *data = nullptr;
        return 0;
    }
    virtual VstIntPtr SetChunk(void*, VstIntPtr, bool) { return 0; }
    virtual VstIntPtr ProcessEvents(VstEvents*) { return 0; }
    virtual bool GetEffectName(char* text)
    {
        text[0] = 0;
        return false;
    }
    virtual bool GetVendorString(char* text)
    {
        text[0] = 0;
        return false;
    }
    virtual bool GetProductString(char* text)
    {
        text[0] = 0;
        return false;
    }
    virtual int32_t GetPlugCategory() { return kPlugCategEffect; }
    // In VST 2 a result of 0 means "don't know", 1 means yes and -1 means no.
    virtual VstIntPtr CanDo(const char*) { return 0; }
    virtual VstIntPtr VendorSpecific(int32_t, VstIntPtr, void*, float) { return 0; }
    virtual VstIntPtr ShellGetNextPlugin(char*) { return 0; }
    virtual VstIntPtr GetTailSize() { return 0; }
    virtual VstIntPtr SetBypass(bool) { return 0; }
    virtual VstIntPtr SetSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*) { return 0; }
    virtual bool GetPinProperties(bool, int32_t, VstPinProperties*) { return false; }
    // Receives the opcodes that have no case in Dispatch, such as effEditOpen, effCanBeAutomated
    // or effStartProcess, with their arguments unchanged.
    virtual VstIntPtr Other(int32_t, int32_t, VstIntPtr, void*, float) { return 0; }

    virtual void SetParameter(int32_t, float) {}
    virtual float GetParameter(int32_t) { return 0.0f; }
    virtual void ProcessReplacing(float** inputs, float** outputs, int32_t frames) = 0;

private:
    static CVst2EffectBase* Of(AEffect* effect) { return static_cast<CVst2EffectBase*>(effect->object); }

    // Which argument carries the payload depends on the opcode: the sample rate comes in opt, the
    // block size in value, a parameter number in index and texts or records in ptr.
    static VstIntPtr Dispatch(AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt)
    {
        CVst2EffectBase* self = Of(effect);
        char* text = static_cast<char*>(ptr);
        switch (opcode) {
        case effOpen: self->Open(); return 0;
        case effClose:
            // Close has to run while the object is still whole. After the delete, both self and
            // effect dangle, since the record is a member, so the result is a constant.
            self->Close();
            delete self;
            return 1;
        case effSetProgram: self->SetProgram(static_cast<int32_t>(value)); return 0;
        case effGetProgram: return self->GetProgram();
        case effSetProgramName: self->SetProgramName(text); return 0;
        case effGetProgramName: self->GetProgramName(text); return 0;
        case effGetProgramNameIndexed: return self->GetProgramNameIndexed(index, text) ? 1 : 0;
        case effGetParamLabel: self->GetParameterLabel(index, text); return 0;
        case effGetParamDisplay: self->GetParameterDisplay(index, text); return 0;
        case effGetParamName: self->GetParameterName(index, text); return 0;
        case effString2Parameter: return self->StringToParameter(index, text) ? 1 : 0;
        case effSetSampleRate: self->SetSampleRate(opt); return 0;
        case effSetBlockSize: self->SetBlockSize(static_cast<int32_t>(value)); return 0;
        case effMainsChanged: self->MainsChanged(value != 0); return 0;
        // A nonzero index asks for the current program alone and 0 for the whole bank; effSetChunk
        // below reads it the same way.
        case effGetChunk: return self->GetChunk(static_cast<void**>(ptr), index != 0);
        case effSetChunk: return self->SetChunk(ptr, value, index != 0);
        case effProcessEvents: return self->ProcessEvents(static_cast<VstEvents*>(ptr));
        case effGetEffectName: return self->GetEffectName(text) ? 1 : 0;
        case effGetVendorString: return self->GetVendorString(text) ? 1 : 0;
        case effGetProductString: return self->GetProductString(text) ? 1 : 0;
        case effGetPlugCategory: return self->GetPlugCategory();
        // A null text is answered with 0 here, so overrides of CanDo may rely on a non-null
        // pointer.
        case effCanDo: return text != nullptr ? self->CanDo(text) : 0;
        case effVendorSpecific: return self->VendorSpecific(index, value, ptr, opt);
        case effShellGetNextPlugin: return self->ShellGetNextPlugin(text);
        case effGetTailSize: return self->GetTailSize();
        case effSetBypass: return self->SetBypass(value != 0);
        case effGetVstVersion: return 2400;
        // Two pointers are needed but ptr holds one, so the input arrangement travels as an
        // integer in value and the output arrangement in ptr.
        case effSetSpeakerArrangement:
            return self->SetSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                               static_cast<VstSpeakerArrangement*>(ptr));
        case effGetInputProperties:
        case effGetOutputProperties:
            // Both pin opcodes share one virtual; its first argument is true for an input pin and
            // false for an output pin.
            return self->GetPinProperties(opcode == effGetInputProperties, index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
        default: return self->Other(opcode, index, value, ptr, opt);
        }
    }
    static void SetParameterEntry(AEffect* effect, int32_t index, float value) { Of(effect)->SetParameter(index, value); }
    static float GetParameterEntry(AEffect* effect, int32_t index) { return Of(effect)->GetParameter(index); }
    static void ProcessEntry(AEffect* effect, float** inputs, float** outputs, int32_t frames)
    {
        Of(effect)->ProcessReplacing(inputs, outputs, frames);
    }

    // Held by value, so its address, which the host keeps, stays the same for the life of the
    // instance.
    AEffect m_effect;
    HostCallback m_host;
};

} // namespace Vesk::Platform::Vst2
