#pragma once

namespace Vesk::System {

// Decides whether a package that FindPackage comes across is the one wanted
// (the plug-in hosting layer implements it for its plug-in formats).
class IFindFileCheck {
public:
    virtual bool Check(const char* folder, const char* name) = 0;
    virtual ~IFindFileCheck() = default;
};

} // namespace Vesk::System
