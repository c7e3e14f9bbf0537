/*
 * Passes each back end call on to the PortMidi library and makes sure the PortTime clock runs
 * wherever it is needed. Opening a stream without a time function starts that clock, and so does
 * asking for the time.
 */
#include "audio/midi/CPortMidiBackEnd.h"

#include <porttime.h>

namespace Vesk::Audio::MIDIIO {

namespace {

// PortMidi stamps with PortTime when no time function is given, and PortTime must then run.
void EnsurePortTimeStarted()
{
    // The check keeps a running clock from being started again. The clock ticks every millisecond
    // and has no callback.
    if (!Pt_Started())
        Pt_Start(1, nullptr, nullptr);
}

} // namespace

CPortMidiBackEnd& CPortMidiBackEnd::Get()
{
    static CPortMidiBackEnd backEnd;
    return backEnd;
}

PmError CPortMidiBackEnd::Initialize()
{
    return Pm_Initialize();
}

PmError CPortMidiBackEnd::Terminate()
{
    return Pm_Terminate();
}

int CPortMidiBackEnd::CountDevices()
{
    return Pm_CountDevices();
}

const PmDeviceInfo* CPortMidiBackEnd::GetDeviceInfo(PmDeviceID id)
{
    // The count is asked anew on each call, so an identifier outside the current range gives null.
    if (id < 0 || id >= Pm_CountDevices())
        return nullptr;
    return Pm_GetDeviceInfo(id);
}

PmError CPortMidiBackEnd::OpenInput(PortMidiStream** stream, PmDeviceID id, int32_t bufferSize, PmTimeProcPtr timeProc,
                                    void* timeInfo)
{
    // A caller with its own time function does not need PortTime, so it is left alone here.
    if (timeProc == nullptr)
        EnsurePortTimeStarted();
    return Pm_OpenInput(stream, id, nullptr, bufferSize, timeProc, timeInfo);
}

PmError CPortMidiBackEnd::OpenOutput(PortMidiStream** stream, PmDeviceID id, int32_t bufferSize, PmTimeProcPtr timeProc,
                                     void* timeInfo, int32_t latency)
{
    if (timeProc == nullptr)
        EnsurePortTimeStarted();
    return Pm_OpenOutput(stream, id, nullptr, bufferSize, timeProc, timeInfo, latency);
}

int CPortMidiBackEnd::Read(PortMidiStream* stream, PmEvent* buffer, int32_t length)
{
    return Pm_Read(stream, buffer, length);
}

PmError CPortMidiBackEnd::Poll(PortMidiStream* stream)
{
    return Pm_Poll(stream);
}

PmError CPortMidiBackEnd::Write(PortMidiStream* stream, PmEvent* buffer, int32_t length)
{
    return Pm_Write(stream, buffer, length);
}

PmError CPortMidiBackEnd::Close(PortMidiStream* stream)
{
    return Pm_Close(stream);
}

PmTimestamp CPortMidiBackEnd::Time()
{
    // No stream may have started the clock yet, for instance when all were opened with their own
    // time function.
    EnsurePortTimeStarted();
    return Pt_Time();
}

} // namespace Vesk::Audio::MIDIIO
