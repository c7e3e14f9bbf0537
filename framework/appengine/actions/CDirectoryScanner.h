#pragma once
// The file-system half of "ScanDirectory": walks folders depth first in name order (a folder's
// own record before its contents), filters files by type, by wildcard patterns on their path
// below the scanned folder and by a text search inside them, and appends one record per kept
// entry. It touches no model object, so it may run on a thread of its own; the stop flag is read
// between entries, between patterns and between lines of a searched file. Symbolic links are
// listed as files and never followed, so a link loop cannot trap a scan; only regular files are
// searched (a FIFO would block the scan for good).

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::AppEngine::ModelActions {

// One kept entry: its name, the folder it was scanned from, and its folder below that.
struct SScanRecord {
    std::string name;
    std::string root;
    std::string folder;
};

struct SScanSettings {
    bool recursive = false;
    // Items "*.ext" that a file's "*" + extension must equal (case-sensitive); empty: any file.
    std::vector<std::string> fileTypes;
    // Wildcard patterns ("*", "?") matched against the path below the scanned folder, ignoring case.
    std::vector<std::string> patterns;
    // The patterns without '*', lower-cased: what a file's lines are searched for.
    std::vector<std::string> searchTerms;
    bool searchInFiles = false;
    // Every pattern must match (else one is enough).
    bool matchAll = false;
    // Where files go; without it every entry is handled as a folder entry.
    bool wantFiles = false;
    bool wantFolders = false;
    // Folder records go to the file records (the two collections are one).
    bool foldersWithFiles = false;
    // For a skin without trust: the rule each file searched must pass as a document it may load
    // (a link found in a folder may lead anywhere). Its user folders are set, so that the scan
    // thread reads no environment.
    std::optional<Graphics::CSkinFileAccess> readRule;
};

class CDirectoryScanner {
public:
    // The settings, the records and the flag outlive the scanner; the records are only appended.
    CDirectoryScanner(const SScanSettings& settings, const std::atomic<bool>& running, std::vector<SScanRecord>& files,
                      std::vector<SScanRecord>& folders);

    // Scans root + "/" + folder (just root for an empty folder). Any thread.
    void Scan(const std::string& root, const std::string& folder) { ScanFolder(root, folder, 0); }

    // Folders deeper than this below the scanned folder are listed but not entered.
    static constexpr int kMaxDepth = 256;
    // The longest line piece searched at once; longer lines are searched in pieces of this size.
    static constexpr std::size_t kMaxLineBytes = 1 << 20;

private:
    void ScanFolder(const std::string& root, const std::string& folder, int depth);
    [[nodiscard]] bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
    void HandleFolderEntry(const std::string& root, const std::string& folder, const char* name, bool isFolder, int depth);
    [[nodiscard]] bool AcceptsFile(const std::string& root, const std::string& relative, const char* name);
    [[nodiscard]] bool HasWantedType(const char* name) const;
    // Whether the patterns match the relative path; matched receives each pattern's answer when
    // every pattern must match.
    [[nodiscard]] bool MatchesPatterns(const std::string& relative, std::vector<char>& matched) const;
    [[nodiscard]] bool SearchFile(const std::string& path, std::vector<char>& matched) const;

    const SScanSettings& m_settings;
    const std::atomic<bool>& m_running;
    std::vector<SScanRecord>& m_files;
    std::vector<SScanRecord>& m_folders;
};

} // namespace Vesk::AppEngine::ModelActions
