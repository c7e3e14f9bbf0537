/*
 * Feeds a plug-in scan from text files and in-memory lists instead of real plug-in binaries. A
 * format built here opens an iterator, First fills or rewinds it, and the current position yields
 * a factory whose CreateValue makes the property value that can be serialized. Reading such a
 * value back goes through the class registry, so both format builders register the class before
 * they return a format. Special lines in a fake file make its opening throw, abort the process or
 * hang, which puts each kind of failure inside a scan. The count of opened files is shared by the
 * whole process.
 */
#pragma once

// A fake plug-in format over temporary trees, for the scanner's tests. A fake bundle is
// "Name.vst3/Contents/x86_64-linux/Name.so" whose text lists its plug-ins, one "vendor<TAB>name"
// a line; the line "throw" makes opening the file fail, and a name "crash" makes describing that
// plug-in throw. Its slot value is registered under a test class id, so that descriptions read
// back through the class registry.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/IPluginFileIterator.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/IObjectFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::TestSupport {

inline constexpr const char* kFakeFormatValueId = "{7D0C9E1A-52B4-4F3E-9A61-0C8E2B5D4F17}";

// Holds what the factory gave it or what DeSerialize read. A copy takes over the state bytes, the
// loaded flag and the gate pointer as well, so a clone consults the same gate, which neither of
// them owns.
class CFakeFormatValue : public Audio::PluginHost::CAudioPluginPropertyValue {
public:
    CFakeFormatValue() = default;
    CFakeFormatValue(std::string path, std::string name, std::string id)
        : m_path(std::move(path)), m_name(std::move(name)), m_id(std::move(id))
    {
    }
    CFakeFormatValue(const CFakeFormatValue& other) = default;

    IDynamicPropertyValue* Clone() const override { return new CFakeFormatValue(*this); }
    const char* GetDisplayName() const override { return m_name.c_str(); }
    const char* GetIdText() const override { return m_id.c_str(); }
    const char* GetPathText() const override { return m_path.c_str(); }
    void ReloadPlugin() override {}
    void ConnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    void DisconnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    const char* GetTypeId() const override { return kFakeFormatValueId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        bool ok = stream.WriteString("path", m_path.c_str());
        // The write stands before "&& ok" so that it still runs after an earlier one failed; the
        // result is true only if all succeeded.
        ok = stream.WriteString("name", m_name.c_str()) && ok;
        ok = stream.WriteString("id", m_id.c_str()) && ok;
        // The state is written only if one was read before, so a value without state does not gain
        // an empty "state" entry on a round trip.
        return (!m_hasState || stream.WriteData("state", m_state.data(), m_state.size())) && ok;
    }
    // The fake format's loader: what it read stays as read (the plug-in's own "state" too); the
    // binary it names loads only when the gate (if any) admits it, else the value stays missing.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        // The three texts are required and read in this order. A failure ends the read at once,
        // and fields read before it keep their new content.
        if (!Read(stream, "path", m_path) || !Read(stream, "name", m_name) || !Read(stream, "id", m_id))
            return false;
        unsigned char* data = nullptr;
        std::int32_t size = 0;
        // State is optional: its absence clears the flag but does not fail the read.
        m_hasState = stream.HasValue("state") && stream.ReadData("state", data, size);
        // With no data the range is empty, which also drops the bytes of an earlier read. The
        // buffer is copied here because it is freed on the next line.
        m_state.assign(data, data + (data != nullptr ? size : 0));
        delete[] data;
        // The gate is asked under the VST3 name, even for a value that came from a component list.
        // A refusal shows only in IsLoaded; the read itself still succeeds.
        m_loaded = m_gate == nullptr || m_gate->Admit(Audio::PluginHost::kVST3FormatName, m_path.c_str());
        return true;
    }
    // Has to be called before DeSerialize to have an effect, as the gate is consulted only there.
    // It must outlive its use by this value and its clones.
    void SetGate(Audio::PluginHost::CPluginPathGate* gate) { m_gate = gate; }
    [[nodiscard]] bool IsLoaded() const { return m_loaded; }

private:
    // Copies a string out of the stream and frees the stream's array. A null text counts as a
    // failure, and out is left unchanged then.
    static bool Read(const Serialization::IReadDataStream& stream, const char* key, std::string& out)
    {
        char* text = nullptr;
        if (!stream.ReadString(key, text) || text == nullptr)
            return false;
        out = text;
        delete[] text;
        return true;
    }

    std::string m_path;
    std::string m_name;
    std::string m_id;
    std::vector<unsigned char> m_state;
    bool m_hasState = false;
    bool m_loaded = false;
    Audio::PluginHost::CPluginPathGate* m_gate = nullptr;
};

class CFakeFormatValueFactory : public Runtime::IObjectFactory {
public:
    void* Create(const char* classId, const char* interfaceId) override
    {
        if (std::strcmp(classId, kFakeFormatValueId) != 0)
            return nullptr;
        auto* value = new CFakeFormatValue;
        // The cast to the requested interface comes before the conversion to void*, because the
        // caller casts back from void* to that interface and the base may lie at a different
        // address than the object.
        if (std::strcmp(interfaceId, Audio::PluginHost::IAudioPluginPropertyValue::InterfaceId) == 0)
            return static_cast<Audio::PluginHost::IAudioPluginPropertyValue*>(value);
        if (std::strcmp(interfaceId, DataModel::Objects::IDynamicPropertyValue::InterfaceId) == 0)
            return static_cast<DataModel::Objects::IDynamicPropertyValue*>(value);
        // No interface matched, so nobody will receive the object and it is freed here.
        delete value;
        return nullptr;
    }
};

inline void RegisterFakeFormatValue()
{
    static CFakeFormatValueFactory factory;
    // The initializer of a function static runs once, so repeated calls from the format builders
    // register the class a single time. The factory is static too, because the registry is given
    // its address.
    static const bool registered = [] {
        Runtime::RegisterClass(kFakeFormatValueId, DataModel::Objects::IDynamicPropertyValue::InterfaceId, &factory);
        Runtime::RegisterClass(kFakeFormatValueId, Audio::PluginHost::IAudioPluginPropertyValue::InterfaceId, &factory);
        return true;
    }();
    (void)registered;
}

// One plug-in of a fake file.
class CFakePluginFactory : public Audio::PluginHost::IAudioPluginPropertyValueFactory {
public:
    CFakePluginFactory(std::string vendor, std::string name, std::string id, std::string path)
        : m_vendor(std::move(vendor)), m_name(std::move(name)), m_id(std::move(id)), m_path(std::move(path))
    {
    }
    const char* GetVendor() const override { return m_vendor.c_str(); }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetIdText() const override { return m_id.c_str(); }
    const char* GetPathText() const override { return m_path.c_str(); }
    Audio::PluginHost::IAudioPluginPropertyValue* CreateValue(bool) const override
    {
        // Throws only when the value is made; vendor, name, id and path can still be read, so the
        // plug-in is listed before it fails.
        if (m_name == "crash")
            throw std::runtime_error("crash");
        return new CFakeFormatValue(m_path, m_name, m_id);
    }
    IAudioPluginPropertyValueFactory* Clone() const override { return new CFakePluginFactory(*this); }

private:
    std::string m_vendor;
    std::string m_name;
    std::string m_id;
    std::string m_path;
};

// How many fake files were opened, for every fake format.
inline std::atomic<int>& FakeFilesOpened()
{
    static std::atomic<int> count{0};
    return count;
}

class CFakePluginFileIterator : public Audio::PluginHost::IPluginFileIterator {
public:
    explicit CFakePluginFileIterator(std::string path) : m_path(std::move(path)) {}

    void First() override
    {
        // Counted before the file is opened, so a missing file or one that throws counts too.
        ++FakeFilesOpened();
        // Each First reads the file afresh, so a bundle rewritten between two passes shows its new
        // plug-ins. A missing file gives no lines and leaves the iterator at its end.
        m_plugins.clear();
        std::ifstream in(Audio::PluginHost::GetBundleBinaryPath(m_path));
        std::string line;
        while (std::getline(in, line)) {
            if (line == "throw")
                throw std::runtime_error("cannot open");
            if (line == "abort")
                std::abort();
            if (line == "hang")
                Hang(m_path);
            const size_t tab = line.find('\t');
            // Lines without a tab are skipped and use up no number in the ids below.
            if (tab == std::string::npos)
                continue;
            // The number is the count of plug-ins listed so far: the first of "/x/A.vst3" gets
            // "/x/A.vst3#0", the second "/x/A.vst3#1".
            const std::string id = m_path + "#" + std::to_string(m_plugins.size());
            m_plugins.emplace_back(line.substr(0, tab), line.substr(tab + 1), id, m_path);
        }
        m_index = 0;
    }
    void Next() override { ++m_index; }
    bool IsEnd() const override { return m_index >= m_plugins.size(); }
    // Valid only while IsEnd is false; the reference points into the list and dies with the next
    // First.
    const Audio::PluginHost::IAudioPluginPropertyValueFactory& GetValue() const override { return m_plugins[m_index]; }

private:
    [[noreturn]] static void Hang(const std::string& path)
    {
        // Ignored before the marker file is written, so a test that sees the marker can rely on
        // SIGTERM having no effect.
        std::signal(SIGTERM, SIG_IGN);
        // The file "<binary>.hanging" tells a test that the process is deaf now.
        std::ofstream(Audio::PluginHost::GetBundleBinaryPath(path) + ".hanging") << "";
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }

    std::string m_path;
    std::vector<CFakePluginFactory> m_plugins;
    size_t m_index = 0;
};

// The installed components of a fake component format; the list may change between scans.
class CFakeComponentIterator : public Audio::PluginHost::IPluginFileIterator {
public:
    explicit CFakeComponentIterator(std::vector<CFakePluginFactory> components) : m_components(std::move(components)) {}

    void First() override { m_index = 0; }
    void Next() override { ++m_index; }
    bool IsEnd() const override { return m_index >= m_components.size(); }
    const Audio::PluginHost::IAudioPluginPropertyValueFactory& GetValue() const override { return m_components[m_index]; }

private:
    std::vector<CFakePluginFactory> m_components;
    size_t m_index = 0;
};

// The Audio Unit format over the components in *installed (read at each scan).
inline Audio::PluginHost::SPluginFormat FakeComponentFormat(const std::vector<CFakePluginFactory>* installed)
{
    RegisterFakeFormatValue();
    Audio::PluginHost::SPluginFormat format = Audio::PluginHost::MakeAudioUnitFormat();
    // The lambda keeps the pointer, so the list must outlive the format. Each call copies the
    // list, so a later change reaches the next scan but not an iterator already open.
    format.openComponents = [installed] { return std::make_unique<CFakeComponentIterator>(*installed); };
    return format;
}

// The VST3 format over the given folders, opening fake files.
inline Audio::PluginHost::SPluginFormat FakeVST3Format(const std::string& folders)
{
    RegisterFakeFormatValue();
    Audio::PluginHost::SPluginFormat format = Audio::PluginHost::MakeVST3Format();
    // Replaces the format's own search paths, which keeps the scan to the test's folders.
    format.searchPaths = folders;
    format.openFile = [](const std::string& path) { return std::make_unique<CFakePluginFileIterator>(path); };
    return format;
}

// Writes a fake bundle "<relative>" (a folder ending in ".vst3") listing the plug-ins given as
// "vendor<TAB>name" lines.
inline std::string WriteFakeBundle(const CTempFolder& folder, const std::string& relative, const std::string& lines)
{
    const std::string bundle = folder.Sub(relative);
    // Takes the name between the last slash and the last dot: "sub/Foo.vst3" has them at 3 and 7,
    // giving 3 characters from 4, "Foo". Without a slash, npos + 1 wraps to 0 and the length still
    // comes out right.
    const std::string name = relative.substr(relative.rfind('/') + 1, relative.rfind('.') - relative.rfind('/') - 1);
    folder.WriteFile(relative + "/Contents/x86_64-linux/" + name + ".so", lines);
    return bundle;
}

} // namespace Vesk::TestSupport
