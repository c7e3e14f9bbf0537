#pragma once

#include <cstdint>

namespace Vesk::Core {
class IEventProvider;
class ILock;
} // namespace Vesk::Core
namespace Vesk::Serialization {
class IReadDataStream;
class IWriteDataStream;
} // namespace Vesk::Serialization

namespace Vesk::Audio::Plugin {

struct CGUIConnections;

// A plug-in's own user interface (its skin), owned by the plug-in internals. Everything runs on
// the main thread; the state-change calls come at the outermost level of a state change only.
// `IPluginGUI` of the product's design (the serialisation part) is part of this interface.
class ICustomPluginGUI {
public:
    struct CSize {
        int32_t width = 0;
        int32_t height = 0;
    };

    // Opens the interface inside the parent native view; false when it could not.
    // Main thread.
    [[nodiscard]] virtual bool Open(void* parentView) = 0;
    // Shows or hides the root widget. Main thread.
    virtual void Show(bool visible) = 0;
    // Main thread.
    virtual void Close() = 0;
    // Stores the zoom factor; true when accepted. Main thread.
    virtual bool SetZoom(double factor) = 0;
    // The size of the root widget. Main thread.
    [[nodiscard]] virtual CSize GetSize() const = 0;
    // Fired when the size changes. Main thread.
    virtual Core::IEventProvider& GetSizeEvents() = 0;
    // What the plug-in publishes to its interface (null: nothing any more, the plug-in is
    // disconnecting). The table stays valid until the next call. Main thread.
    virtual void SetConnections(const CGUIConnections* connections) = 0;
    // Around a change of the plug-in's whole state. Main thread.
    virtual void BeginStateChange() = 0;
    virtual void EndStateChange() = 0;
    // The interface's part of the plug-in state (skin, zoom, skin state), the "GUI" object of the
    // state document. Any thread the host saves and restores on: the interface hands what
    // touches its skin to its own thread.
    [[nodiscard]] virtual bool Serialize(Serialization::IWriteDataStream& stream) = 0;
    virtual bool DeSerialize(const Serialization::IReadDataStream& stream) = 0;
    // The lock the interface takes whenever a host's thread reaches it, or none. The plug-in takes
    // it before its own state locks wherever a state change or read may reach the interface, so
    // that the interface's lock always comes first: an interface that calls into the plug-in under
    // it (opening its skin reads the plug-in's values) never waits for a thread that waits for it.
    [[nodiscard]] virtual Core::ILock* GetStateLock() { return nullptr; }
    virtual ~ICustomPluginGUI() = default;
};

} // namespace Vesk::Audio::Plugin
