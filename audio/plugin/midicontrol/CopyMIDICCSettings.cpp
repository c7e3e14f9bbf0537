/*
 * Copies settings pair by pair through their setters, so the destination objects stay in place and
 * keep their listeners.
 */
#include "audio/plugin/midicontrol/CopyMIDICCSettings.h"

namespace Vesk::Audio::Plugin {

void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source, Containers::IVector<IMIDICCSetting>& destination)
{
    const int sourceCount = source.GetCount();
    const int destinationCount = destination.GetCount();
    const int count = sourceCount < destinationCount ? sourceCount : destinationCount;
    for (int i = 0; i < count; ++i) {
        const IMIDICCSetting& from = source.GetAt(i);
        IMIDICCSetting& to = destination.GetAt(i);
        // The type first: setting it holds the number, which is then set to the source's.
        to.SetType(from.GetType());
        to.SetChannel(from.GetChannel());
        // A setting enabled here is live before its number, curve, max and min are copied, so the
        // audio thread may briefly read old and new fields together.
        to.SetMIDIEnabled(from.IsMIDIEnabled());
        to.SetAutomationEnabled(from.IsAutomationEnabled());
        to.SetNumber(from.GetNumber());
        to.SetCurve(from.GetCurve());
        to.SetMax(from.GetMax());
        to.SetMin(from.GetMin());
    }
}

} // namespace Vesk::Audio::Plugin
