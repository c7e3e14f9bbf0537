#pragma once

namespace Vesk::Audio::PluginHost {

class IAudioPluginPropertyValue;

// One installed or described plug-in, as the format iterators and the scanner's descriptions
// give it: who makes it, its name, identifier and path, and how to make a slot value of it.
// Main thread.
class IAudioPluginPropertyValueFactory {
public:
    virtual const char* GetVendor() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetIdText() const = 0;
    virtual const char* GetPathText() const = 0;
    // A new slot value owned by the caller; with load false it only holds the description.
    virtual IAudioPluginPropertyValue* CreateValue(bool load) const = 0;
    // A new equal factory owned by the caller.
    virtual IAudioPluginPropertyValueFactory* Clone() const = 0;
    virtual ~IAudioPluginPropertyValueFactory() = default;
};

} // namespace Vesk::Audio::PluginHost
