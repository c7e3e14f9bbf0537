/*
 * Moves the skin choice, the zoom and the editor's flags to and from a data stream, and keeps the
 * list of stored skin model states. A write puts the values first and then the last stored state
 * as a nested object; a read updates the caller's values and reports which of them changed. Skin
 * paths are converted to a portable form on the way out and back to local paths on the way in.
 * ChooseStateSkinFile then decides whether the stored path or the fallback skin is used.
 */
#include "audio/plugin/skingui/CSkinStateDocument.h"

#include <cmath>
#include <memory>

#include "audio/plugin/paths/IAudioPluginDataPath.h"
#include "audio/plugin/state/ApplicativeContexts.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/StreamText.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

namespace {

namespace Keys = SkinStateKeys;

std::string FolderWithSlash(const char* folder)
{
    std::string text = folder != nullptr ? folder : "";
    // An empty folder stays empty rather than becoming "/", because ReplaceAll and
    // IsInsideSkinFolders skip empty folders.
    if (text.empty())
        return text;
    Core::CCharString normal(text.c_str());
    System::NormalizePath(normal);
    text = normal.GetString();
    // The closing slash limits matches to the whole folder name: "/d/Skins/" is not found in
    // "/d/SkinsOld/a".
    if (text.back() != '/')
        text += '/';
    return text;
}

std::string Normalized(const std::string& path)
{
    Core::CCharString text(path.c_str());
    System::NormalizePath(text);
    return text.GetString();
}

// Replaces every occurrence of what by with; answers whether anything was replaced.
bool ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    // An empty search text matches at every position, so the loop below would never end.
    if (what.empty())
        return false;
    bool replaced = false;
    // The search goes on behind the inserted text, so an insertion that itself contains the
    // searched text is not replaced again.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
        replaced = true;
    }
    return replaced;
}

} // namespace

CSkinStateFolders CSkinStateFolders::From(const IAudioPluginDataPath* paths, const char* moduleDataFolder)
{
    CSkinStateFolders folders;
    folders.moduleDataFolder = moduleDataFolder != nullptr ? moduleDataFolder : "";
    if (paths != nullptr) {
        folders.hasDataPaths = true;
        folders.factorySkins = FolderWithSlash(paths->GetSkinsFolder());
        folders.userSkins = FolderWithSlash(paths->GetUserSkinsFolder());
        // The caller's module folder has priority; the data folder only fills in for an empty one.
        if (folders.moduleDataFolder.empty() && paths->GetDataFolder() != nullptr)
            folders.moduleDataFolder = paths->GetDataFolder();
    }
    return folders;
}

// With data paths, a skin folder inside the path is swapped for its key: given the factory folder
// "/d/Skins/", "/d/Skins/Blue/a" becomes the factory key followed by "Blue/a". A path outside both
// skin folders is not made relative. Only without data paths is the module data folder used as the
// base.
std::string CSkinStateDocument::ToPortablePath(const std::string& path, const CSkinStateFolders& folders)
{
    std::string text = Normalized(path);
    if (folders.hasDataPaths) {
        // The user folder is tried only when the factory folder was not found, so a path never
        // gets both keys.
        if (!ReplaceAll(text, folders.factorySkins, Keys::kFactorySkinsPath))
            ReplaceAll(text, folders.userSkins, Keys::kUserSkinsPath);
    } else if (!folders.moduleDataFolder.empty()) {
        Core::CCharString relative(text.c_str());
        if (System::MakeRelativePath(relative, folders.moduleDataFolder.c_str()))
            text = relative.GetString();
    }
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    return text;
}

std::string CSkinStateDocument::FromPortablePath(const std::string& text, const CSkinStateFolders& folders)
{
    std::string path = text;
    bool replaced = false;
    if (folders.hasDataPaths) {
        replaced = ReplaceAll(path, Keys::kFactorySkinsPath, folders.factorySkins);
        if (!replaced)
            replaced = ReplaceAll(path, Keys::kUserSkinsPath, folders.userSkins);
    }
    Core::CCharString result(path.c_str());
    System::NormalizePath(result);
    // Relative text that held no key is taken from the module data folder; an absolute path stays
    // absolute.
    if (!replaced && !System::IsAbsolutePath(result.GetString()) && !folders.moduleDataFolder.empty())
        (void)System::MakeAbsolutePath(result, folders.moduleDataFolder.c_str());
    return result.GetString();
}

bool CSkinStateDocument::IsInsideSkinFolders(const std::string& path, const CSkinStateFolders& folders)
{
    System::CRootPathList roots;
    for (const std::string* folder : {&folders.factorySkins, &folders.userSkins}) {
        if (!folder->empty())
            roots.AddFromText(folder->c_str(), '\n');
    }
    return !path.empty() && AppEngine::ActionAttributes::IsInsideRoots(roots, path);
}

bool CSkinStateDocument::WriteValues(Serialization::IWriteDataStream& stream, const CSkinStateValues& values, bool hostZoomForced,
                                     const CSkinStateFolders& folders)
{
    const bool preset = IsPresetContext(stream.GetContext());
    bool ok = stream.WriteInt(Keys::kVersion, kVersion);
    // The write stands before "&& ok", so one failed value does not keep the later ones from being
    // written, while the result still ends up false.
    ok = stream.WriteBool(Keys::kUseDefault, values.useDefault) && ok;
    if (!values.useDefault)
        ok = stream.WriteString(Keys::kSkinFile, ToPortablePath(values.skinFile, folders).c_str()) && ok;
    // A preset carries neither the zoom nor the follow flag, and ReadValues skips both in a preset
    // context, so loading a preset does not resize the editor.
    if (!preset)
        ok = stream.WriteDouble(Keys::kSkinZoom, values.skinZoom) && ok;
    if (!preset && !hostZoomForced)
        ok = stream.WriteBool(Keys::kFollowHostZoom, values.followHostZoom) && ok;
    ok = stream.WriteBool(Keys::kChangedSincePresetLoaded, values.changedSincePresetLoaded) && ok;
    return ok;
}

CSkinStateReadChanges CSkinStateDocument::ReadValues(const Serialization::IReadDataStream& stream, CSkinStateValues& values,
                                                     bool hostZoomForced, const CSkinStateFolders& folders,
                                                     const std::string& globalOrDefaultSkin)
{
    // The values must come in holding the current state, since the reported changes are
    // differences from this copy.
    const CSkinStateValues before = values;
    const Containers::IConstNamedAttributes* context = stream.GetContext();
    const bool preset = IsPresetContext(context);
    const bool incremental = stream.IsIncremental();

    std::int32_t version = 0;
    if (!stream.ReadInt(Keys::kVersion, version))
        version = 0;
    const bool useDefaultRead = stream.ReadBool(Keys::kUseDefault, values.useDefault);
    // An incremental stream may hold the skin file without the flag, which then counts if the
    // default is already off. A full stream without the flag leaves the skin file alone.
    if ((useDefaultRead || incremental) && !values.useDefault) {
        std::string text;
        if (Serialization::ReadText(stream, Keys::kSkinFile, text))
            values.skinFile = FromPortablePath(text, folders);
    }
    if (!preset) {
        double zoom = 0.0;
        // A zoom that is no size (NaN, infinite, zero or negative) leaves the zoom alone.
        if (stream.ReadDouble(Keys::kSkinZoom, zoom) && std::isfinite(zoom) && zoom > 0.0)
            values.skinZoom = zoom;
    }
    if (!preset && !hostZoomForced) {
        // In a full read a missing flag is set from the context, true only for an init context; an
        // incremental read does no such reset.
        if (!stream.ReadBool(Keys::kFollowHostZoom, values.followHostZoom) && !incremental)
            values.followHostZoom = IsInitContext(context);
    }
    if (version > 0 || incremental)
        (void)stream.ReadBool(Keys::kChangedSincePresetLoaded, values.changedSincePresetLoaded);
    // The stored path is replaced in default mode, so a different global skin is reported as a
    // skin change even when the flag itself stayed true.
    if (values.useDefault)
        values.skinFile = globalOrDefaultSkin;

    CSkinStateReadChanges changes;
    changes.useDefaultOrSkinFile = values.useDefault != before.useDefault || values.skinFile != before.skinFile;
    // The comparison is exact: going from 1.0 to 1.001 is reported as a change.
    changes.skinZoom = values.skinZoom != before.skinZoom;
    changes.followHostZoom = values.followHostZoom != before.followHostZoom;
    changes.changedSincePresetLoaded = values.changedSincePresetLoaded != before.changedSincePresetLoaded;
    return changes;
}

// Falls back to the global or default skin unless the stored path names an existing file inside
// the skin folders. Only a path outside them sets foreign and is logged; a missing file or a
// directory inside them falls back silently.
std::string ChooseStateSkinFile(const CSkinStateValues& values, const CSkinStateFolders& folders,
                                const std::string& globalOrDefaultSkin, bool* foreign, Core::IMessageLog* log)
{
    if (foreign != nullptr)
        *foreign = false;
    if (values.useDefault || values.skinFile.empty())
        return globalOrDefaultSkin;
    // Tested before existence, so an outside path is reported as foreign whether or not its file
    // exists.
    if (!CSkinStateDocument::IsInsideSkinFolders(values.skinFile, folders)) {
        if (foreign != nullptr)
            *foreign = true;
        if (log != nullptr)
            log->Log(0, (std::string(kForeignSkinMessage) + values.skinFile).c_str(), 0);
        return globalOrDefaultSkin;
    }
    if (!System::PathExists(values.skinFile.c_str()) || System::IsDirectory(values.skinFile.c_str()))
        return globalOrDefaultSkin;
    return values.skinFile;
}

bool CSkinStateSerializer::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt(SkinStateKeys::kVersion, kVersion);
    return stream.WriteObject(SkinStateKeys::kState, m_state) && ok;
}

bool CSkinStateSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (stream.HasValue(SkinStateKeys::kState))
        return stream.ReadObject(SkinStateKeys::kState, m_state);
    // An incremental stream without a state means no change: the state is kept and the read
    // succeeds. A full stream without one clears the state and answers false.
    if (stream.IsIncremental())
        return true;
    m_state.Clear();
    return false;
}

AppEngine::CModelState& CStoredSkinStates::Push()
{
    return m_states.emplace_back(m_captureProvider);
}

// Adds a state when the list is empty, so the reference is valid in any case, but a call can
// change the list.
AppEngine::CModelState& CStoredSkinStates::Last()
{
    return m_states.empty() ? Push() : m_states.back();
}

void CStoredSkinStates::KeepLast()
{
    while (m_states.size() > 1)
        m_states.pop_front();
}

// Outside a preset context only the newest state survives: [A, B] becomes [B]. In a preset context
// nothing is dropped, and a new state is added if the last one does not come from a preset
// context, so [A] becomes [A, new] and A is not overwritten by the preset's save.
void CStoredSkinStates::Trim(const Containers::IConstNamedAttributes* context)
{
    if (m_states.empty())
        return;
    if (IsPresetContext(context)) {
        if (!IsPresetContext(&m_states.back().GetContext()))
            Push();
        return;
    }
    KeepLast();
}

void CStoredSkinStates::Copy(AppEngine::CModelState& target, const AppEngine::CModelState& source)
{
    if (&target != &source)
        target = source;
}

bool WriteSkinStateDocument(Serialization::IWriteDataStream& stream, const CSkinStateValues& values, bool hostZoomForced,
                            const CSkinStateFolders& folders, CStoredSkinStates& states)
{
    bool ok = CSkinStateDocument::WriteValues(stream, values, hostZoomForced, folders);
    // Last() creates a state when none is stored, so the skin object is written even before the
    // first save.
    const CSkinStateSerializer skin(states.Last());
    return stream.WriteObject(SkinStateKeys::kSkin, skin) && ok;
}

} // namespace Vesk::Audio::Plugin
