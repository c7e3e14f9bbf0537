#pragma once
// The search for a skin's image files (a state's image, an image's optional "_mask" and
// "_mouse_mask" companions): the candidates the parser's state and combined path searches try,
// in their order, answered from one listing
// of each folder instead of a path normalisation and a file-system look per candidate. Most
// widgets have no such files, so most candidates fail; a skin of a few hundred widgets would
// otherwise ask the file system some hundreds of times per load.
//
// Only folders inside the skin folder are listed (names only, at most kMaxListedNames each, at
// most kMaxListedFolders per load); a candidate elsewhere, in a folder that cannot be listed or in
// one too large, is looked at on its own, as before. A name a listing holds is still checked on
// its own (a regular file or a link to one, never a folder), so the answers are those of the
// file system. The caller confines what is found, as every file a skin names. Main thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/appengine/ui/CNameParts.h"
#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::AppEngine {

class CSkinImageFileFinder {
public:
    CSkinImageFileFinder() = default;
    // The recent plans point into the finder's own plans.
    CSkinImageFileFinder(const CSkinImageFileFinder&) = delete;
    CSkinImageFileFinder& operator=(const CSkinImageFileFinder&) = delete;

    // The path the attribute of all parts names when the skin gives it (found or not); else the
    // first existing file among the candidates parts[0..i) (the longest i first), each tried as
    // FindCombined tries its candidates: an image for a state ("image", "_hover", "_pushed").
    // Both answers stay valid until the next search or Clear.
    [[nodiscard]] const std::string& FindState(const Containers::IConstNamedAttributes& attributes, CNameParts parts,
                                               const std::string& skinFolder);
    // The path the attribute of all parts names when the skin gives it (found or not); else the
    // first existing file among the candidates: attribute nameParts[0..b) + suffixParts[k..]
    // (the longest b first, then the longest suffix), each attribute name tried from the whole
    // name down to its first part, with the rest inserted before the named file's extension.
    // Relative attribute paths are resolved against skinFolder. "" when none exists.
    [[nodiscard]] const std::string& FindCombined(const Containers::IConstNamedAttributes& attributes, CNameParts nameParts,
                                                  CNameParts suffixParts, const std::string& skinFolder);
    // Forgets the listings, resolved paths and pictures (a new load: files may have changed). The
    // answers' entries stay for the next load, which asks again before it takes one (so that a load
    // of the same skin makes no entry anew), unless they are more than kMaxKeptAcrossLoads.
    void Clear();

private:
    struct SPlan;
    // The plans of a picture's three searches and the attribute names they read, each once; all
    // of them begin with the first part (prefix).
    struct SPicturePlan {
        const SPlan* state = nullptr;
        const SPlan* displayMask = nullptr;
        const SPlan* mouseMask = nullptr;
        std::vector<std::string> names;
        std::string prefix;
        // The bytes of an entry's lead (see CNamedAttributes::SEntry) a name of the plan has.
        std::uint16_t lead = 0;
        std::uint16_t leadMask = 0;
    };
    // The answers of a picture's searches found so far (a bit of found per search).
    struct SPictureAnswers {
        std::string state;
        std::string displayMask;
        std::string mouseMask;
        std::uint8_t found = 0;
        // The load the answers were found in (older ones are found again).
        std::uint32_t load = 0;
    };

public:
    // The three searches of one element's picture, each run at most once per load for the same
    // texts: its state image (FindState), its display mask (FindCombined with "_mask") and its
    // mouse mask (FindCombined with "_mouse", "_mask"). A skin's templates and repeats give
    // thousands of widgets the same few pictures, whose elements read the same texts, so a search
    // is answered from the first element's. Lives for one element; answers stay valid until Clear.
    class CPicture {
    public:
        [[nodiscard]] const std::string& State() { return Answer(1, m_plan.state, m_answers.state); }
        [[nodiscard]] const std::string& DisplayMask() { return Answer(2, m_plan.displayMask, m_answers.displayMask); }
        [[nodiscard]] const std::string& MouseMask() { return Answer(4, m_plan.mouseMask, m_answers.mouseMask); }
        // The same for every element whose searches read the same texts in this load, so that what
        // is made of the answers may be kept by it; null when the answers are not kept.
        [[nodiscard]] const void* Identity() const { return &m_answers != &m_finder.m_unkeptPicture ? &m_answers : nullptr; }

    private:
        friend class CSkinImageFileFinder;
        CPicture(CSkinImageFileFinder& finder, const Containers::IConstNamedAttributes& attributes, const SPicturePlan& plan,
                 SPictureAnswers& answers, const std::string& skinFolder)
            : m_finder(finder), m_attributes(attributes), m_plan(plan), m_answers(answers), m_skinFolder(skinFolder)
        {
        }
        const std::string& Answer(std::uint8_t bit, const SPlan* plan, std::string& answer);

        CSkinImageFileFinder& m_finder;
        const Containers::IConstNamedAttributes& m_attributes;
        const SPicturePlan& m_plan;
        SPictureAnswers& m_answers;
        const std::string& m_skinFolder;
    };
    // The searches of the picture the attribute of these parts names (e.g. {"image", "_hover"}).
    [[nodiscard]] CPicture FindPicture(const Containers::IConstNamedAttributes& attributes, CNameParts nameParts,
                                       const std::string& skinFolder);

    static constexpr std::size_t kMaxListedNames = 4096;
    static constexpr std::size_t kMaxListedFolders = 256;
    // Pictures whose answers are kept per load (a skin is outside input); past it they are searched
    // each time, as before.
    static constexpr std::size_t kMaxKeptPictures = 16384;
    // The most entries of answers (pictures, candidates, files, resolved paths) a load leaves to the
    // next; past it Clear forgets them all.
    static constexpr std::size_t kMaxKeptAcrossLoads = 4 * kMaxKeptPictures;

private:
    // One candidate: the attribute that names a file (its place in the plan's names) and what goes
    // before its extension.
    struct SStep {
        std::size_t name;
        std::string inserted;
    };
    // The attribute names a search reads, each once (the whole name first), and its candidates:
    // the candidates of a search name the same few attributes many times over.
    struct SPlan {
        std::vector<std::string> names;
        std::vector<SStep> steps;
    };
    const std::string& Find(const Containers::IConstNamedAttributes& attributes, const SPlan& plan,
                            const std::string& skinFolder);
    // The name's place in plan.names, added when new.
    static std::size_t NameIndex(SPlan& plan, std::string name);
    // The candidates for these parts, in order (made once per choice of parts), a state image's
    // or a combined search's.
    const SPlan& Plan(CNameParts nameParts, CNameParts suffixParts, bool state);
    const std::pair<const std::string, SPlan>& FindPlan(CNameParts nameParts, CNameParts suffixParts, bool state);
    // The path the named attribute (whose text is given) gives, resolved and normalised once per
    // text and folder.
    const std::string& ResolvedPath(const Containers::IConstNamedAttributes& attributes, const std::string& name,
                                    const char* text, const std::string& skinFolder);
    [[nodiscard]] bool IsFile(const std::string& path, const std::string& skinFolder);
    struct STextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    // Sets and maps of texts that a part of a path looks up in place.
    using TextSet = std::unordered_set<std::string, STextHash, std::equal_to<>>;
    template <class TValue>
    using TextMap = std::unordered_map<std::string, TValue, STextHash, std::equal_to<>>;
    // The names in folder, or null when it is not listed (see above).
    const TextSet* Listing(std::string_view folder, const std::string& skinFolder);

    // An answer and the load it was found in: one of an earlier load is found again before it is
    // taken, in the entry it has (whose address callers may hold).
    template <class TValue>
    struct TOfLoad {
        TValue value{};
        std::uint32_t load = 0;
    };
    using ResolvedPaths = std::unordered_map<std::string, TOfLoad<std::string>, STextHash, std::equal_to<>>;
    // One candidate of a search: a resolved path (in m_resolved) and the step that extends it.
    struct SCandidateKey {
        const std::string* path;
        const SStep* step;
        bool operator==(const SCandidateKey&) const = default;
    };
    struct SCandidateHash {
        std::size_t operator()(const SCandidateKey& key) const
        {
            return std::hash<const void*>()(key.path) * 31u + std::hash<const void*>()(key.step);
        }
    };

    std::unordered_map<std::string, SPlan> m_plans;
    // The plans last found for the choices of parts, by where the parts' texts are (callers name
    // them with the same literals every time), each checked against the plan's key before it is
    // taken: most searches need neither the key written out nor hashed. A choice of parts is kept
    // in the first free of a few slots from the one its addresses pick, so that the few choices a
    // skin makes keep their slots whatever addresses the literals have.
    static constexpr std::size_t kRecentPlans = 64;
    static constexpr std::size_t kRecentProbes = 4;
    template <class TKept>
    struct TRecentPlan {
        const std::string* key = nullptr;
        const TKept* plan = nullptr;
    };
    // The slot that holds these parts (hit), or the one to keep them in.
    template <class TKept>
    static TRecentPlan<TKept>& RecentPlan(std::array<TRecentPlan<TKept>, kRecentPlans>& slots, CNameParts nameParts,
                                          CNameParts suffixParts, bool state, bool& hit);
    std::array<TRecentPlan<SPlan>, kRecentPlans> m_recentPlans{};
    // The pictures' plans by their parts (the state plan's key), and the last ones found, as the
    // recent plans.
    const SPicturePlan& PicturePlan(CNameParts nameParts);
    // The texts of the plan's names in the element (null for those it lacks) into m_texts.
    void ReadPictureTexts(const Containers::IConstNamedAttributes& attributes, const SPicturePlan& plan);
    std::unordered_map<std::string, SPicturePlan> m_picturePlans;
    std::array<TRecentPlan<SPicturePlan>, kRecentPlans> m_recentPicturePlans{};
    // The answers of this load's pictures, by their plan, folder and the texts their names read.
    using PictureAnswers = std::unordered_map<std::string, SPictureAnswers, STextHash, std::equal_to<>>;
    PictureAnswers m_pictures;
    // The answers, emptied when they are another load's.
    SPictureAnswers& OfThisLoad(SPictureAnswers& answers) const;
    SPictureAnswers m_unkeptPicture;
    std::unordered_map<std::string, std::uint32_t> m_pictureFolders;
    std::string m_lastPictureFolder;
    std::uint32_t m_lastPictureFolderIndex = 0;
    std::string m_pictureKey;
    // The resolved attribute paths by skin folder, then by attribute text; the folder of the last
    // look-up and its paths, so that a load in one folder hashes only the texts.
    std::unordered_map<std::string, ResolvedPaths> m_resolved;
    ResolvedPaths* m_folderPaths = nullptr;
    std::string m_folderOfPaths;
    // Whether each candidate tried is a file (plans and resolved paths never move while held).
    std::unordered_map<SCandidateKey, TOfLoad<bool>, SCandidateHash> m_answers;
    // Folders tried: their names, or no entry in m_names when they are not listed.
    TextMap<bool> m_listed;
    TextMap<TextSet> m_names;
    std::unordered_map<std::string, TOfLoad<bool>> m_isFile;
    // The load under way: entries of another load are asked again.
    std::uint32_t m_load = 1;
    // The texts of the plan's names in the element searched and their resolved paths (null until
    // a candidate needs one), kept for their capacity.
    std::vector<const char*> m_texts;
    std::vector<const std::string*> m_paths;
    // Scratch texts, kept for their capacity; the last candidate found is answered from here.
    std::string m_key;
    std::string m_candidate;
    const std::string m_none;
};

} // namespace Vesk::AppEngine
