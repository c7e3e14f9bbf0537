/*
 * Walks a folder tree and keeps the entries that pass the settings' filters. ScanFolder lists one
 * folder and sends each entry either to HandleFolderEntry, which may record it and calls
 * ScanFolder again for a subfolder, or to AcceptsFile, which tests type, then path, then contents.
 * In match-all mode the path test hands its per-pattern answers to the text search, so path and
 * contents can satisfy the patterns together. When the running flag is cleared the loops end early
 * and the records appended so far stay.
 */
#include "framework/appengine/actions/CDirectoryScanner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/core/core/CCharString.h"
#include "framework/core/system/CSortedDirectoryWalker.h"
#include "framework/core/system/RegularFiles.h"

namespace Vesk::AppEngine::ModelActions {

namespace {

// An empty folder adds no slash: "a.txt" stays "a.txt", while below "sub" it becomes "sub/a.txt".
std::string Below(const std::string& folder, const char* name)
{
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

// Reads one line (or the first kMaxLineBytes of a longer one) into the buffer, which starts at
// 512 bytes and doubles as needed; false at the end of the file.
bool ReadLine(std::FILE* file, std::string& line)
{
    line.clear();
    if (line.capacity() < 512)
        line.reserve(512);
    int c = 0;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n')
            return true;
        // The search terms are lower-cased, so the text must be too. The cast matters because
        // std::tolower is undefined for negative values other than EOF.
        line.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (line.size() >= CDirectoryScanner::kMaxLineBytes)
            return true;
    }
    // A last line without a newline still counts: "a\n\nb" gives "a", "", "b", then false.
    return !line.empty();
}

struct SFileCloser {
    void operator()(std::FILE* file) const { (void)std::fclose(file); }
};

} // namespace

CDirectoryScanner::CDirectoryScanner(const SScanSettings& settings, const std::atomic<bool>& running,
                                     std::vector<SScanRecord>& files, std::vector<SScanRecord>& folders)
    : m_settings(settings), m_running(running), m_files(files), m_folders(folders)
{
}

void CDirectoryScanner::ScanFolder(const std::string& root, const std::string& folder, int depth)
{
    const std::string listed = folder.empty() ? root : root + "/" + folder;
    System::CSortedDirectoryWalker walker(listed.c_str(), System::CSortedDirectoryWalker::kSortByStem);
    for (walker.First(); !walker.IsEnd() && IsRunning(); walker.Next()) {
        const char* name = walker.GetValue();
        // Recursing into "." would list this folder again, and ".." would climb out of it.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const bool isFolder = walker.IsDirectory();
        if (isFolder || !m_settings.wantFiles) {
            HandleFolderEntry(root, folder, name, isFolder, depth);
        } else if (AcceptsFile(root, Below(folder, name), name)) {
            m_files.push_back(SScanRecord{name, root, folder});
        }
    }
}

// A folder that fails the patterns is still entered: "*.wav" does not match "kits", yet the files
// inside are scanned.
void CDirectoryScanner::HandleFolderEntry(const std::string& root, const std::string& folder, const char* name, bool isFolder,
                                          int depth)
{
    const std::string relative = Below(folder, name);
    if (m_settings.wantFolders) {
        std::vector<char> matched;
        if (MatchesPatterns(relative, matched))
            (m_settings.foldersWithFiles ? m_files : m_folders).push_back(SScanRecord{name, root, folder});
    }
    // Each level's walker stays alive during the recursion, so the depth limit also bounds how
    // many exist at once.
    if (isFolder && m_settings.recursive && depth < kMaxDepth)
        ScanFolder(root, relative, depth + 1);
}

bool CDirectoryScanner::AcceptsFile(const std::string& root, const std::string& relative, const char* name)
{
    if (!m_settings.fileTypes.empty() && !HasWantedType(name))
        return false;
    std::vector<char> matched;
    if (MatchesPatterns(relative, matched))
        return true;
    return m_settings.searchInFiles && SearchFile(root + "/" + relative, matched);
}

bool CDirectoryScanner::HasWantedType(const char* name) const
{
    // Only the last dot counts: "a.tar.gz" gives "*.gz", and a name without a dot gives just "*".
    const char* dot = std::strrchr(name, '.');
    const std::string type = std::string("*") + (dot != nullptr ? dot : "");
    return std::find(m_settings.fileTypes.begin(), m_settings.fileTypes.end(), type) != m_settings.fileTypes.end();
}

bool CDirectoryScanner::MatchesPatterns(const std::string& relative, std::vector<char>& matched) const
{
    const std::vector<std::string>& patterns = m_settings.patterns;
    if (patterns.empty())
        return true;
    if (!m_settings.matchAll) {
        for (const std::string& pattern : patterns) {
            if (!IsRunning())
                return false;
            if (Core::MatchWildcard(relative.c_str(), pattern.c_str(), false))
                return true;
        }
        return false;
    }
    // A miss does not end this loop, because SearchFile needs the answer for each pattern to know
    // which ones are still open.
    matched.assign(patterns.size(), 0);
    bool all = true;
    for (std::size_t index = 0; index < patterns.size() && IsRunning(); ++index) {
        matched[index] = Core::MatchWildcard(relative.c_str(), patterns[index].c_str(), false) ? 1 : 0;
        all = all && matched[index] != 0;
    }
    // A stop can end the loop with patterns untested and all still true, so the flag is read once
    // more.
    return all && IsRunning();
}

bool CDirectoryScanner::SearchFile(const std::string& path, std::vector<char>& matched) const
{
    const std::vector<std::string>& terms = m_settings.searchTerms;
    std::string allowed;
    // A file the rule refuses is not opened and counts as no match.
    if (m_settings.readRule && !m_settings.readRule->Confine(Graphics::ESkinFileUse::kLoad, path, allowed))
        return false;
    std::unique_ptr<std::FILE, SFileCloser> file(System::OpenRegularFile(path.c_str()));
    if (file == nullptr)
        return false;
    // Terms and patterns share their indexes. With patterns "drum*" and "*loop*", the path
    // "drums.txt" starts as {1, 0}, and a later line "Loop 4" completes it. Matches add up over
    // lines.
    if (m_settings.matchAll)
        matched.resize(terms.size(), 0);
    std::string line;
    while (IsRunning() && ReadLine(file.get(), line)) {
        bool all = true;
        for (std::size_t index = 0; index < terms.size(); ++index) {
            const std::string& term = terms[index];
            if (m_settings.matchAll) {
                // An empty term would be found in every line, so it is skipped; its pattern can
                // then be met only by the path.
                if (matched[index] == 0 && !term.empty() && line.find(term) != std::string::npos)
                    matched[index] = 1;
                all = all && matched[index] != 0;
            } else if (!term.empty() && line.find(term) != std::string::npos) {
                return true;
            }
        }
        if (m_settings.matchAll && all)
            return true;
    }
    return false;
}

} // namespace Vesk::AppEngine::ModelActions
