#pragma once
// The editor's share of the plug-in state (the object "GUI"): which skin the instance shows, its
// zoom, whether the preset changed since it was loaded, and the skin model's own state.
#include <cstdint>
#include <list>
#include <string>

#include "framework/appengine/model/CModelState.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Containers {
class IConstNamedAttributes;
}
namespace Vesk::Core {
class IMessageLog;
}
namespace Vesk::Serialization {
class IReadDataStream;
class IWriteDataStream;
} // namespace Vesk::Serialization
namespace Vesk::DataModel::Objects {
class ICustomPropertyInitFactory;
}

namespace Vesk::Audio::Plugin {

class IAudioPluginDataPath;

namespace SkinStateKeys {
inline constexpr const char* kVersion = "version";
inline constexpr const char* kUseDefault = "useDefault";
inline constexpr const char* kSkinFile = "skinFile";
inline constexpr const char* kSkinZoom = "skinZoom";
inline constexpr const char* kFollowHostZoom = "followHostZoom";
inline constexpr const char* kChangedSincePresetLoaded = "changedSincePresetLoaded";
inline constexpr const char* kSkin = "skin";
inline constexpr const char* kState = "state";
// The portable forms of the two skins folders.
inline constexpr const char* kFactorySkinsPath = "%FACTORY_SKINS_PATH%/";
inline constexpr const char* kUserSkinsPath = "%USER_SKINS_PATH%/";
} // namespace SkinStateKeys

// The plain values of the document, as the controller keeps them.
struct CSkinStateValues {
    bool useDefault = true;
    std::string skinFile;
    double skinZoom = 1.0;
    bool followHostZoom = true;
    bool changedSincePresetLoaded = false;
};

// Where portable skin paths lead on this machine. The folders end in "/" (empty: unknown).
struct CSkinStateFolders {
    std::string factorySkins;
    std::string userSkins;
    // Without data paths, relative skin paths are taken against this folder.
    std::string moduleDataFolder;
    bool hasDataPaths = false;

    // paths may be null.
    static CSkinStateFolders From(const IAudioPluginDataPath* paths, const char* moduleDataFolder);
};

// What a read changed.
struct CSkinStateReadChanges {
    bool useDefaultOrSkinFile = false;
    bool skinZoom = false;
    bool followHostZoom = false;
    bool changedSincePresetLoaded = false;
};

// The plain keys of the document. Any thread (the caller holds the controller's state lock).
class CSkinStateDocument {
public:
    static constexpr std::int32_t kVersion = 1;

    // "version" to "changedSincePresetLoaded"; a "Preset" context writes no zoom keys and a forced
    // host zoom no "followHostZoom". True when every write succeeded.
    [[nodiscard]] static bool WriteValues(Serialization::IWriteDataStream& stream, const CSkinStateValues& values,
                                          bool hostZoomForced, const CSkinStateFolders& folders);
    // Reads the plain keys into values. With useDefault set afterwards, skinFile becomes
    // globalOrDefaultSkin. A skin file that is missing here is kept as read.
    static CSkinStateReadChanges ReadValues(const Serialization::IReadDataStream& stream, CSkinStateValues& values,
                                            bool hostZoomForced, const CSkinStateFolders& folders,
                                            const std::string& globalOrDefaultSkin);

    // The path with the skins folders replaced by their portable forms ('/' separators).
    [[nodiscard]] static std::string ToPortablePath(const std::string& path, const CSkinStateFolders& folders);
    // The portable form back to a path of this machine.
    [[nodiscard]] static std::string FromPortablePath(const std::string& text, const CSkinStateFolders& folders);
    // Skins are code: only documents inside the factory or the user skins folder may load from a
    // state (symbolic links resolved, ".." refused). False for anything else.
    [[nodiscard]] static bool IsInsideSkinFolders(const std::string& path, const CSkinStateFolders& folders);
};

// The message logged when a state names a skin outside the skins folders (the path follows).
inline constexpr const char* kForeignSkinMessage = "Skin outside the skins folders not loaded: ";

// The skin a state's values make the editor load: the state's own skin when useDefault is clear,
// the file exists and it lies in a skins folder; otherwise globalOrDefaultSkin. A skin outside
// the skins folders is refused and reported to log (may be null) as an error for the user, the
// message followed by the path; foreign (may be null) tells that it happened. The values are not
// changed: a missing skin keeps its text in the state until the user chooses another.
[[nodiscard]] std::string ChooseStateSkinFile(const CSkinStateValues& values, const CSkinStateFolders& folders,
                                              const std::string& globalOrDefaultSkin, bool* foreign,
                                              Core::IMessageLog* log = nullptr);

// The skin serializer: "version" 2 and the model state under "state". Reading a document without
// "state" from a complete stream clears the state and reports false.
class CSkinStateSerializer : public virtual Serialization::ISerializable {
public:
    static constexpr std::int32_t kVersion = 2;

    explicit CSkinStateSerializer(AppEngine::CModelState& state) : m_state(state) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    AppEngine::CModelState& m_state;
};

// The skin model states the controller keeps across skin reloads, the last one on top. Main
// thread (under the controller's state lock).
class CStoredSkinStates {
public:
    explicit CStoredSkinStates(DataModel::Objects::ICustomPropertyInitFactory* captureProvider = nullptr)
        : m_captureProvider(captureProvider)
    {
    }

    // The provider of the states pushed from now on.
    void SetCaptureProvider(DataModel::Objects::ICustomPropertyInitFactory* provider) { m_captureProvider = provider; }
    // Appends a new empty state bound to the capture provider.
    AppEngine::CModelState& Push();
    // The last state, pushed first when there is none.
    AppEngine::CModelState& Last();
    // Removes every state but the last (nothing when empty).
    void KeepLast();
    // "Preset": a preset's state is layered over the one below, so one is pushed unless the last
    // state's own context is already "Preset". Any other context: every state but the last goes.
    void Trim(const Containers::IConstNamedAttributes* context);
    [[nodiscard]] bool IsEmpty() const { return m_states.empty(); }
    [[nodiscard]] std::size_t GetCount() const { return m_states.size(); }
    void Clear() { m_states.clear(); }
    // In order, oldest first. Pointers stay valid while the state is kept.
    std::list<AppEngine::CModelState>& GetStates() { return m_states; }

    // Makes target's entries, attributes, provider and flags equal to source's (nothing when the same).
    static void Copy(AppEngine::CModelState& target, const AppEngine::CModelState& source);

private:
    DataModel::Objects::ICustomPropertyInitFactory* m_captureProvider;
    std::list<AppEngine::CModelState> m_states;
};

// The whole document over the controller's values and stored states. The caller saves the skin
// model into the last stored state before writing when a view exists.
[[nodiscard]] bool WriteSkinStateDocument(Serialization::IWriteDataStream& stream, const CSkinStateValues& values,
                                          bool hostZoomForced, const CSkinStateFolders& folders, CStoredSkinStates& states);

} // namespace Vesk::Audio::Plugin
