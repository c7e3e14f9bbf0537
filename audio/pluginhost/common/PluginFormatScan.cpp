#include "audio/pluginhost/common/PluginFormatScan.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>

#include "audio/pluginhost/common/CPluginFileScanCommand.h"
#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/PlugDataLoader.h"
#include "audio/pluginhost/common/PlugDataSaver.h"
#include "audio/pluginhost/common/StaleDescriptions.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/system/CDirectoryWalker.h"
#include "framework/core/system/CReplacingFile.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr int32_t kError = 0;
constexpr int32_t kInformation = 2;
constexpr uint32_t kDetail = 1;
// Folders below a search folder are walked this deep at most (links to folders are not followed).
constexpr int kMaxWalkDepth = 16;
// The pause before each new plug-in file, so that the invoker's thread is not flooded.
constexpr auto kPauseBeforeFile = std::chrono::milliseconds(10);

void Log(const SScanContext& context, int32_t type, const std::string& text, uint32_t level = 0)
{
    context.log.Log(type, text.c_str(), level);
}

// Whether the name ends in "." and the extension, with something before the dot.
bool HasExtension(const char* name, std::string_view extension)
{
    const size_t length = std::strlen(name);
    return !extension.empty() && length > extension.size() + 1 && name[length - extension.size() - 1] == '.' &&
           std::memcmp(name + length - extension.size(), extension.data(), extension.size()) == 0;
}

// The text with its line breaks and tabs shown as "\n", "\r" and "\t", so that a log line stays one line.
std::string EscapedForLog(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += c;
    }
    return escaped;
}

bool IsCandidate(const char* name, const SPluginFormat& format)
{
    return HasExtension(name, format.extension) || (format.alsoSharedObjects && HasExtension(name, "so"));
}

// Whether the walk takes the entry as a candidate, walks into it or passes it over. A listed
// bundle whose stamp is unchanged is taken without looking inside: adding or removing an entry
// of a folder changes its times, so it still is the package it was when it was listed.
enum class EEntryKind { kUnchanged, kCandidate, kFolder, kOther };

EEntryKind Classify(const std::string& path, const char* name, bool isFolder, const SPluginFormat& format,
                    const CScannedList& old, std::string& stamp)
{
    const bool matches = IsCandidate(name, format);
    if (matches) {
        stamp = MakeBundleStamp(path.c_str());
        if (old.Contains(path.c_str(), stamp))
            return EEntryKind::kUnchanged;
    }
    if (!isFolder)
        return matches ? EEntryKind::kCandidate : EEntryKind::kOther;
    if (!System::IsPackage(path.c_str()))
        return EEntryKind::kFolder;
    return matches ? EEntryKind::kCandidate : EEntryKind::kOther;
}

void WalkFolder(const std::string& folder, const SPluginFormat& format, CScannedList& fresh, ListFileWriter& writer,
                const CScannedList& old, const SScanContext& context, int depth)
{
    System::CDirectoryWalker walker(folder.c_str());
    for (walker.First(); !walker.IsEnd() && context.running.load(); walker.Next()) {
        const char* name = walker.GetValue();
        if (name == nullptr || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const std::string path = folder + "/" + name;
        if (!IsListableText(path)) {
            // Its line would read back as two: it is never listed, so it is never opened.
            Log(context, kInformation, "Skipping " + EscapedForLog(path) + " (a line break or tab in its name)");
            continue;
        }
        std::string stamp;
        const EEntryKind kind = Classify(path, name, walker.IsDirectory(), format, old, stamp);
        if (kind == EEntryKind::kFolder && depth < kMaxWalkDepth)
            WalkFolder(path, format, fresh, writer, old, context, depth + 1);
        if (kind == EEntryKind::kUnchanged) {
            // Nothing is opened before the next flushed line, so this one may wait in the buffer.
            (void)writer.WriteLine(path, stamp, false);
            Log(context, kInformation, "Skipping " + path + " (unchanged)", kDetail);
        } else if (kind == EEntryKind::kCandidate) {
            Log(context, kInformation, "Found New: " + path);
            fresh.Add(path, std::move(stamp));
        }
    }
}

size_t CountInFolder(const std::string& folder, const SPluginFormat& format, int depth)
{
    static const CScannedList kNothingListed;
    size_t count = 0;
    System::CDirectoryWalker walker(folder.c_str());
    for (walker.First(); !walker.IsEnd(); walker.Next()) {
        const char* name = walker.GetValue();
        if (name == nullptr || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const std::string path = folder + "/" + name;
        std::string stamp;
        const EEntryKind kind = Classify(path, name, walker.IsDirectory(), format, kNothingListed, stamp);
        if (kind == EEntryKind::kCandidate)
            ++count;
        else if (kind == EEntryKind::kFolder && depth < kMaxWalkDepth)
            count += CountInFolder(path, format, depth + 1);
    }
    return count;
}

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Deletes the descriptions whose plug-in the list no longer holds. What this scan wrote is what
// the list file holds; a list that could not be written (no writer) is read from disk.
void DeleteStale(const SPluginFormat& format, const std::string& listPath, const std::string& formatFolder,
                 ListFileWriter* writer, bool byIdentifier, const SScanContext& context)
{
    if (!context.running.load())
        return;
    CScannedList listed;
    if (writer != nullptr)
        listed = writer->TakeWrittenList();
    else if (!listed.Load(listPath.c_str()))
        return;
    PlugDataLoader loader(format.searchPaths.c_str());
    DeleteStaleDescriptions(loader, formatFolder.c_str(), listed, byIdentifier, &context.log, context.running);
}

// Writes each component's line and describes the new ones; the identifiers whose description
// could not be written go to failed.
void DescribeComponents(IPluginFileIterator& components, PlugDataSaver& saver, const CScannedList& old, ListFileWriter& writer,
                        std::vector<std::string>& failed, const SScanContext& context)
{
    for (components.First(); context.running.load() && !components.IsEnd(); components.Next()) {
        const IAudioPluginPropertyValueFactory& component = components.GetValue();
        const std::string id = component.GetIdText() != nullptr ? component.GetIdText() : "";
        const std::string name = component.GetName() != nullptr ? component.GetName() : "";
        if (!writer.WriteLine(id, std::string()))
            continue; // an unlisted component is not described
        if (old.HasKey(id)) {
            Log(context, kInformation, "Skipping " + name + " (already listed)", kDetail);
            continue;
        }
        Log(context, kInformation, "Adding " + name);
        if (saver.Describe(component) == PlugDataSaver::EResult::kFailed) {
            Log(context, kError, "Error, failed to write description: " + saver.GetLastPath());
            failed.push_back(id);
        }
    }
}

} // namespace

void ScanComponentFormat(const SPluginFormat& format, const std::string& listPath, const std::string& formatFolder,
                         const SScanContext& context)
{
    if (!System::CreateDirectories(formatFolder.c_str())) {
        Log(context, kError, "Error, failed to create directory: " + formatFolder);
        return;
    }
    if (!context.running.load())
        return;
    CScannedList old;
    (void)old.Load(listPath.c_str());
    ListFileWriter writer;
    if (!context.running.load() || !writer.Open(listPath.c_str())) {
        if (context.running.load())
            Log(context, kError, "Error, failed to open file: " + listPath);
        return;
    }
    PlugDataSaver saver(formatFolder);
    saver.SetSuffix(format.suffix);
    std::vector<std::string> failed;
    try {
        if (std::unique_ptr<IPluginFileIterator> components = format.openComponents())
            DescribeComponents(*components, saver, old, writer, failed, context);
    } catch (...) {
        // A registry that throws ends the step; what was listed so far stays listed.
    }
    if (!failed.empty())
        (void)writer.RewriteWithout(failed);
    writer.Close();
    DeleteStale(format, listPath, formatFolder, &writer, true, context);
}

void WalkPluginFolder(const std::string& folder, const SPluginFormat& format, CScannedList& fresh, ListFileWriter& writer,
                      const CScannedList& old, const SScanContext& context)
{
    WalkFolder(WithoutTrailingSlashes(folder), format, fresh, writer, old, context, 0);
}

size_t CountPluginCandidates(const SPluginFormat& format)
{
    if (format.openComponents)
        return 0;
    size_t count = 0;
    for (const std::string& piece : SplitFolderList(format.searchPaths))
        count += CountInFolder(WithoutTrailingSlashes(GetOnDiskPath(piece)), format, 0);
    return count;
}

void ScanPlugins(PlugDataSaver& saver, const SPluginFormat& format, const CScannedList& fresh, ListFileWriter* writer,
                 const SScanContext& context)
{
    std::vector<std::string> failed;
    for (const auto& [path, stamp] : fresh.GetEntries()) {
        if (!context.running.load())
            break;
        // A bundle is opened only once its line is on disk: the next scan must find it listed.
        if (writer != nullptr && !writer->WriteLine(path, stamp))
            continue;
        if (context.invoker != nullptr)
            std::this_thread::sleep_for(kPauseBeforeFile);
        CPluginFileScanCommand command(path, format, saver, context);
        const bool ran = context.invoker != nullptr ? context.invoker->Invoke(&command, false) : (command.Execute(), true);
        if (!ran)
            break;
        command.WaitDone();
        if (command.HasFailedExport())
            failed.push_back(path);
    }
    if (writer != nullptr && !failed.empty())
        (void)writer->RewriteWithout(failed);
}

void ScanPluginFormat(const SPluginFormat& format, const std::string& listPath, const std::string& formatFolder,
                      const SScanContext& context)
{
    if (!System::CreateDirectories(formatFolder.c_str())) {
        Log(context, kError, "Error, failed to create directory: " + formatFolder);
        return;
    }
    if (!context.running.load())
        return;
    Log(context, kInformation, "Loading " + listPath);
    CScannedList old;
    (void)old.Load(listPath.c_str()); // a missing list is an empty one
    ListFileWriter writer;
    const bool opened = writer.Open(listPath.c_str());
    if (!opened) {
        Log(context, kError, "Error, failed to open file: " + listPath);
    } else {
        CScannedList fresh;
        for (const std::string& piece : SplitFolderList(format.searchPaths)) {
            const std::string folder = GetOnDiskPath(piece);
            Log(context, kInformation, "Scanning " + folder);
            WalkPluginFolder(folder, format, fresh, writer, old, context);
        }
        if (context.running.load() && !fresh.IsEmpty()) {
            PlugDataSaver saver(formatFolder);
            saver.SetSuffix(format.suffix);
            ScanPlugins(saver, format, fresh, &writer, context);
        } else if (!context.running.load() && writer.Open(listPath.c_str())) {
            // A walk cut short leaves the list as it was.
            (void)writer.WriteAll(old);
        }
        writer.Close();
    }
    DeleteStale(format, listPath, formatFolder, opened ? &writer : nullptr, false, context);
}

EScanResult RunPluginsScan(const std::string& outputFolder, const std::vector<SPluginFormat>& formats,
                           const SScanContext& context)
{
    Core::CCharString folder(outputFolder.c_str());
    System::NormalizePath(folder);
    const std::string base = WithoutTrailingSlashes(folder.GetString());
    System::CLockFileRecord* lock = System::CreateLockFile((base + "/" + kScanLockName).c_str(), true);
    if (lock == nullptr)
        return EScanResult::kLocked;
    for (const SPluginFormat& format : formats) {
        if (!context.running.load())
            break;
        const std::string listPath = base + "/" + format.listName;
        const std::string formatFolder = base + "/" + kDescriptionsFolderName + "/" + format.folderName;
        // What a killed scan left beside its list; the lock keeps every other writer away.
        System::CReplacingFile::RemoveLeftovers(listPath.c_str());
        if (format.openComponents) {
            Log(context, kInformation, format.stepMessage);
            ScanComponentFormat(format, listPath, formatFolder, context);
        } else if (format.openFile && !SplitFolderList(format.searchPaths).empty()) {
            Log(context, kInformation, format.stepMessage);
            ScanPluginFormat(format, listPath, formatFolder, context);
        }
        // Otherwise there is nothing to look in, or nothing that can open what is found (its files
        // would be listed undescribed): the format's list and descriptions are left alone.
        // A format with nothing described has no folder: the slot menu shows no empty sub-menu.
        (void)System::DeleteEmptyFolder(formatFolder.c_str());
    }
    const bool done = context.running.load();
    Log(context, kInformation, done ? "Scan Done" : "Scan Cancelled");
    System::ReleaseLockFile(lock);
    return done ? EScanResult::kDone : EScanResult::kCancelled;
}

} // namespace Vesk::Audio::PluginHost
