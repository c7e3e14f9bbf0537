#pragma once
// The one rule for the files a skin names at run time: the files its actions write, delete, load
// or hand to the desktop, and the files its scripts read. Skins are outside content; only a skin
// loaded from the product's own skins folder is trusted. A skin without trust
// - reads its own files only inside its own folder (scripts, pictures);
// - loads documents and lists folders only inside its own folder and the user's folders;
// - writes, replaces and deletes files only inside a folder of its own below the product's data
//   folder (one per skin file, GetSkinWriteFolder), never anywhere else: the documents folder holds
//   the files users care about, and it never replaces or deletes a file it did not create. Markup
//   (restored from a state or a preset) has no such folder and writes nothing. A relative name
//   to write or load leads into that folder. (A file the user picks in a save dialog that the
//   action itself opened is the user's choice, not the skin's: those actions do not ask here.)
// - opens files (hands them to the desktop's opener or file browser) only inside the user's
//   folders (the documents folder and the product's own data folder, never the whole of the
//   user's data folder, which holds other programs' launchers and settings), and never inside a
//   folder that holds skins (its own, the product's and the user's skins folders): what lies there
//   is code, or would become trusted code;
// whatever its attributes say ("root_path" only resolves relative paths). A trusted skin is not
// confined here; its actions keep their own confinement to their root folders.
//
// A value type; any thread (it reads the environment only for the default user folders). Copies
// share their folders until one of them is changed, so that the many actions of a skin that each
// keep the rule take no copy of its texts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vesk::Graphics {

enum class ESkinFileUse {
    kReadSkinFile, // a file of the skin itself: read by its scripts, drawn as its picture
    kLoad,         // a document an action loads
    kWrite,        // written, replaced or deleted
    kOpen,         // handed to the desktop's opener or file browser
    kList,         // a folder listed (its names, and the files found in it read as documents)
};

// The product's own data folder below the user's data folder ($XDG_DATA_HOME or ~/.local/share).
inline constexpr const char* kProductDataFolder = "Tarnwick Audio/Tarnwick's Lumbra";
// The folder of the skins' own folders below the product's data folder.
inline constexpr const char* kSkinFilesFolder = "Skin Files";

// The folder a skin without trust writes into: kSkinFilesFolder below the product's data folder,
// then the skin file's name without its extension and a short hash of its normalised absolute path
// (two skins of one name in different folders keep apart). Empty for an empty or relative path,
// or without a data folder. Any thread.
[[nodiscard]] std::string GetSkinWriteFolder(const std::string& skinFile);

class CSkinFileAccess {
public:
    // Not trusted, no folder of its own, the default user folders.
    CSkinFileAccess() = default;

    void SetTrusted(bool trusted) { m_trusted = trusted; }
    [[nodiscard]] bool IsTrusted() const { return m_trusted; }
    // The skin's own folder (empty for markup, which has none).
    void SetSkinFolder(std::string folder) { ChangeFolders().skinFolder = std::move(folder); }
    [[nodiscard]] const std::string& GetSkinFolder() const { return Folders().skinFolder; }
    // The folders a skin without trust may change and open files in. Without a call: the user's
    // documents folder ($XDG_DOCUMENTS_DIR or ~/Documents) and the product's data folder
    // (kProductDataFolder below $XDG_DATA_HOME or ~/.local/share), read when a file is checked.
    void SetUserFolders(std::vector<std::string> folders) { ChangeFolders().userFolders = std::move(folders); }
    [[nodiscard]] std::vector<std::string> GetUserFolders() const;
    // The folders that hold skins besides the skin's own (the product's and the user's skins
    // folders).
    void SetSkinsFolders(std::vector<std::string> folders) { ChangeFolders().skinsFolders = std::move(folders); }
    // The only folder a skin without trust writes into (GetSkinWriteFolder of its file; empty, as
    // by default: it writes nothing). It is made when the first write in it is allowed.
    void SetWriteFolder(std::string folder) { ChangeFolders().writeFolder = std::move(folder); }
    [[nodiscard]] const std::string& GetWriteFolder() const { return Folders().writeFolder; }

    // Whether the skin may use the file so; the path is absolute (a relative one is refused for a
    // skin without trust, except a name to write or load, which leads into its write folder). out
    // receives the path to use: the path normalised by its text. A folder to list may also be the
    // skin's own folder or a user's folder itself.
    [[nodiscard]] bool Confine(ESkinFileUse use, const std::string& path, std::string& out) const;
    // A file the skin's scripts name to read: a trusted skin's name is used as it is; for a skin
    // without trust a relative name resolves against the skin's folder, and the file must lie
    // inside it. True with the path to read.
    [[nodiscard]] bool ResolveSkinFile(const std::string& name, std::string& out) const;
    // Whether the absolute path lies inside the skin's own folder (links resolved).
    [[nodiscard]] bool IsOwnFile(const std::string& path) const;

private:
    struct SFolders {
        std::string skinFolder;
        std::optional<std::vector<std::string>> userFolders;
        std::vector<std::string> skinsFolders;
        std::string writeFolder;
    };
    // The folders as they are (none set: all empty).
    [[nodiscard]] const SFolders& Folders() const;
    // The folders of this rule alone, to change: a copy when other rules share them.
    SFolders& ChangeFolders();

    [[nodiscard]] bool IsInsideAny(const std::vector<std::string>& folders, const std::string& path) const;
    [[nodiscard]] bool IsInsideSkinsFolder(const std::string& path) const;
    [[nodiscard]] bool IsListable(const std::string& folder) const;
    [[nodiscard]] bool IsWritable(const std::string& path) const;

    bool m_trusted = false;
    // Null until a folder is set; never changed while shared.
    std::shared_ptr<SFolders> m_folders;
};

} // namespace Vesk::Graphics
