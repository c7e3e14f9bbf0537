#pragma once

#include <atomic>

#include "platform/vst3/Vst3Base.h"
#include "plugins/vst3/CVST3ProductEntry.h"

namespace VeskExt::VST3Plugin {

// The module's one factory with its one audio-module class. It lives for the whole process: its
// reference count is kept for the host, but the last release does not delete it (later
// GetPluginFactory calls hand out the same object). Any thread. `CPluginFactory` of the product's
// design (the SDK's factory class) is this class.
class CVST3PluginFactory : public Steinberg::IPluginFactory2 {
public:
    static constexpr Steinberg::int32 kUnicode = 16;
    static constexpr Steinberg::int32 kManyInstances = 0x7FFFFFFF;
    static constexpr const char* kSDKVersion = "VST 3.7.9";

    explicit CVST3PluginFactory(const CVST3ProductEntry& entry) : m_entry(entry) {}

    // The process-wide factory of a module's entry (made by the first call, one reference added
    // by every later call); null when it cannot be made.
    [[nodiscard]] static Steinberg::IPluginFactory* Get(const CVST3ProductEntry& entry) noexcept;
    // The sub-category text of a product category code.
    [[nodiscard]] static const char* SubCategories(Steinberg::int32 code);

    Steinberg::tresult queryInterface(const Steinberg::TUID iidWanted, void** obj) override;
    Steinberg::uint32 addRef() override { return m_refs.fetch_add(1) + 1; }
    Steinberg::uint32 release() override { return m_refs.fetch_sub(1) - 1; }
    Steinberg::tresult getFactoryInfo(Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 countClasses() override { return 1; }
    Steinberg::tresult getClassInfo(Steinberg::int32 index, Steinberg::PClassInfo* info) override;
    Steinberg::tresult createInstance(Steinberg::FIDString cid, Steinberg::FIDString iidWanted, void** obj) override;
    Steinberg::tresult getClassInfo2(Steinberg::int32 index, Steinberg::PClassInfo2* info) override;

    [[nodiscard]] Steinberg::uint32 GetReferenceCount() const { return m_refs.load(); }

private:
    const CVST3ProductEntry& m_entry;
    std::atomic<Steinberg::uint32> m_refs{1};
};

} // namespace VeskExt::VST3Plugin
