#pragma once

namespace Vesk::Audio::Plugin {

// Who a plug-in is: its vendor, the package it ships in and its effect name (empty texts, never
// null, when unknown). Any thread.
class IPackageInfo {
public:
    virtual const char* GetVendor() const = 0;
    virtual const char* GetPackageName() const = 0;
    virtual const char* GetEffectName() const = 0;
    virtual ~IPackageInfo() = default;
};

} // namespace Vesk::Audio::Plugin
