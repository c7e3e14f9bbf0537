#pragma once
// The scanned lists: what a scan has already seen of one plug-in format, one line a plug-in
// ("key", tab, "stamp", newline). The key is a bundle's full path (or a component's identifier);
// the stamp says which version of the bundle was seen. CScannedList is the list in memory,
// ListFileWriter the list being written line by line during a scan. Neither is shared between
// threads: a scan uses its own.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/system/CReplacingFile.h"

namespace Vesk::Audio::PluginHost {

// The most a list file may hold; a longer one is not read (a scan writes it anew).
inline constexpr size_t kMaxScannedListBytes = 16u << 20;

// Whether a key or stamp can stand in a list line: no line break and no tab, which would split it.
[[nodiscard]] bool IsListableText(std::string_view text);

// The stamp of a bundle: its size, status-change time and modification time in whole seconds,
// joined by "-" ("1234-1700000000-1700000000"); empty when the status cannot be read.
[[nodiscard]] std::string MakeBundleStamp(const char* path);

class CScannedList {
public:
    using Entry = std::pair<std::string, std::string>;
    // Key and stamp, ordered by key byte by byte (as strcmp orders them), each key once.
    using Entries = std::vector<Entry>;

    CScannedList() = default;
    // The lines given, in key order, the first of duplicate keys kept and empty keys left out.
    explicit CScannedList(Entries lines);

    // Reads a list file: lines end at "\n" or "\r\n", each split at tabs, the first field the key, the second (absent:
    // empty) the stamp, further fields ignored; lines with an empty key are skipped and the
    // first of duplicate keys is kept. The last line may lack its newline. False when the file
    // cannot be opened or holds more than kMaxScannedListBytes (the list is empty then); the list
    // is emptied first either way.
    [[nodiscard]] bool Load(const char* path);
    // Adds the entry unless the key is empty or present; true when added.
    bool Add(std::string key, std::string stamp);
    void Remove(const std::string& key);
    void Clear() { m_entries.clear(); }

    // False for a null or absent key. A listed key matches when both stamps are equal and not
    // empty: a bundle whose status could not be read (an empty stamp, on either side) is always
    // seen again.
    [[nodiscard]] bool Contains(const char* key, std::string_view stamp) const;
    // Whether the key is listed, whatever its stamp.
    [[nodiscard]] bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    [[nodiscard]] bool IsEmpty() const { return m_entries.empty(); }
    [[nodiscard]] const Entries& GetEntries() const { return m_entries; }

private:
    // The listed entry of the key, or null.
    const Entry* Find(std::string_view key) const;
    // Sorts m_entries by key and keeps the first of each key.
    void Normalise();

    Entries m_entries;
};

// The list file being written. Lines written without a flush are held; the first flush (or the
// close) writes them to a new file beside the list that then replaces it in one step
// (System::CReplacingFile), so a kill or a full disk never leaves a list emptied or cut short by
// the rewrite. From then on every line is appended to the new list and flushed before the next
// step, so a process that dies leaves every line written so far on disk. A list whose lines all
// came without a flush and equal what it holds already is left untouched (a rescan that changed
// nothing writes nothing). It remembers what it wrote, so that entries whose description could not
// be written can be taken out again.
class ListFileWriter {
public:
    ListFileWriter() = default;
    ~ListFileWriter() { Close(); }
    ListFileWriter(const ListFileWriter&) = delete;
    ListFileWriter& operator=(const ListFileWriter&) = delete;

    // Starts a new list for the file (created with mode 0644, an existing one keeps its mode), which
    // replaces the file once its first line must reach the disk; false when no file can be made
    // beside it.
    [[nodiscard]] bool Open(const char* path);
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_file != nullptr; }

    // Writes key, "\t", stamp, "\n" and, with flush, puts every line written so far on disk;
    // false when no file is open, a write failed, or the key or stamp is not listable (nothing is
    // written then: a name with a line break would read back as two entries). Close flushes too.
    bool WriteLine(const std::string& key, const std::string& stamp, bool flush = true);
    bool Flush();
    // Writes every entry of the list in key order and flushes once; false when a write failed.
    bool WriteAll(const CScannedList& list);
    // The lines written since Open, as a list; the writer forgets them (RewriteWithout then has
    // nothing to write back).
    [[nodiscard]] CScannedList TakeWrittenList();
    // Replaces the file again by every line written since Open except those of the keys given, in
    // their first order, in one step.
    bool RewriteWithout(const std::vector<std::string>& keys);

private:
    // Writes the held lines and puts the new list in the file's place: from now on lines go straight
    // to the list.
    bool StartWriting();
    [[nodiscard]] bool HoldsHeldLines() const;

    std::unique_ptr<System::CReplacingFile> m_file;
    std::string m_path;
    CScannedList::Entries m_written;
    std::string m_held;
    bool m_writing = false;
};

} // namespace Vesk::Audio::PluginHost
