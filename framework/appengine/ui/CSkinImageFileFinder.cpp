/*
 * Finds the image file that belongs to a list of name parts. The parts are first turned into a
 * plan, the attribute names to read and the candidate files to try in order, which is kept because
 * it depends on the parts alone. Find runs a plan against an element's attributes, and FindPicture
 * gathers the attribute texts for three plans at once so that elements with equal texts share
 * their answers. What was learnt from paths and disk carries a load number, and Clear makes it
 * stale by raising that number. A returned string may be a buffer the next search overwrites, so
 * copy it before searching again.
 */
#include "framework/appengine/ui/CSkinImageFileFinder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/system/CDirectoryWalker.h"
#include "framework/core/system/Paths.h"

namespace Vesk::AppEngine {

namespace {

std::string Concatenate(CNameParts parts, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to && i < parts.size(); ++i)
        text += parts[i] != nullptr ? parts[i] : "";
    return text;
}

// Whether path lies below folder, by their text (both normalised).
bool IsBelow(const std::string& path, const std::string& folder)
{
    // The character after the folder must be a slash: "/skins/abc" starts with "/skins/a" but is
    // not below it. The folder itself does not count as below.
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

// Whether key is the plan key of these parts (see Plan), compared without writing it out.
bool IsPlanKey(const std::string& key, CNameParts nameParts, CNameParts suffixParts, bool state)
{
    const char* at = key.data();
    const char* const end = at + key.size();
    // Testing for the end first makes a key that is too short fail; the at == end test at the
    // close refuses one that is too long.
    const auto next = [&](char expected) { return at != end && *at++ == expected; };
    const auto parts = [&](CNameParts list) {
        for (const char* part : list) {
            for (const char* c = part != nullptr ? part : ""; *c != '\0'; ++c)
                if (!next(*c))
                    return false;
            if (!next('\1'))
                return false;
        }
        return true;
    };
    return next(state ? 'S' : 'C') && parts(nameParts) && next('\2') && parts(suffixParts) && at == end;
}

// Where the plan of these parts is looked for first in the recent plans: by the parts' addresses.
std::size_t RecentPlanSlot(CNameParts nameParts, CNameParts suffixParts, bool state, std::size_t slots)
{
    // Equal texts at other addresses may land in another slot, which costs a look-up in m_plans
    // but gives no wrong plan, since IsPlanKey compares the texts.
    std::size_t hash = state ? 1u : 2u;
    for (const char* part : nameParts)
        hash = hash * 31u + std::hash<const void*>()(part);
    hash = hash * 37u;
    for (const char* part : suffixParts)
        hash = hash * 31u + std::hash<const void*>()(part);
    return (hash ^ (hash >> 17)) % slots;
}

} // namespace

const std::string& CSkinImageFileFinder::FindState(const Containers::IConstNamedAttributes& attributes, CNameParts parts,
                                                   const std::string& skinFolder)
{
    return Find(attributes, Plan(parts, {}, true), skinFolder);
}

const std::string& CSkinImageFileFinder::FindCombined(const Containers::IConstNamedAttributes& attributes, CNameParts nameParts,
                                                      CNameParts suffixParts, const std::string& skinFolder)
{
    return Find(attributes, Plan(nameParts, suffixParts, false), skinFolder);
}

const std::string& CSkinImageFileFinder::Find(const Containers::IConstNamedAttributes& attributes, const SPlan& plan,
                                              const std::string& skinFolder)
{
    m_texts.clear();
    for (const std::string& name : plan.names)
        m_texts.push_back(attributes.GetValue(name.c_str()));
    // The full name comes first in a plan. When the element has it, its path is the answer, with
    // no check that the file exists and no fallback.
    if (m_texts.front() != nullptr)
        return ResolvedPath(attributes, plan.names.front(), m_texts.front(), skinFolder);
    m_paths.assign(plan.names.size(), nullptr);
    for (const SStep& step : plan.steps) {
        if (m_texts[step.name] == nullptr)
            continue;
        // Several steps can start from the same name, so its path is resolved at most once per
        // search, and not before a step needs it.
        if (m_paths[step.name] == nullptr)
            m_paths[step.name] = &ResolvedPath(attributes, plan.names[step.name], m_texts[step.name], skinFolder);
        const std::string& path = *m_paths[step.name];
        if (path.empty())
            continue;
        // The answer for this path and step is worked out once per load.
        auto [answer, added] = m_answers.try_emplace(SCandidateKey{&path, &step});
        // An entry left from an earlier load is reset and treated as new, so the disk is asked
        // again.
        if (answer->second.load != m_load) {
            answer->second = {false, m_load};
            added = true;
        }
        if (!added && !answer->second.value)
            continue;
        // The rest goes before the last dot of the path (a path without one is tried as it is).
        m_candidate = path;
        // With "img/knob.png" and "_hover" the candidate is "img/knob_hover.png".
        if (const std::size_t dot = m_candidate.rfind('.'); dot != std::string::npos)
            m_candidate.insert(dot, step.inserted);
        // An answer already known to be true in this load skips the disk; a new one stays false
        // unless the file is found.
        if (!added || IsFile(m_candidate, skinFolder)) {
            answer->second.value = true;
            return m_candidate;
        }
    }
    return m_none;
}

CSkinImageFileFinder::CPicture CSkinImageFileFinder::FindPicture(const Containers::IConstNamedAttributes& attributes,
                                                                 CNameParts nameParts, const std::string& skinFolder)
{
    const SPicturePlan& plan = PicturePlan(nameParts);
    // Remembering the last folder saves a look-up while it stays the same. The empty test is
    // needed after Clear, when the last folder is empty too and an empty skinFolder would match it
    // with an outdated number. Clear also restarts the numbering, so a kept key may come to mean
    // another folder; OfThisLoad then empties its answers.
    if (m_pictureFolders.empty() || skinFolder != m_lastPictureFolder) {
        m_lastPictureFolderIndex =
            m_pictureFolders.try_emplace(skinFolder, static_cast<std::uint32_t>(m_pictureFolders.size())).first->second;
        m_lastPictureFolder = skinFolder;
    }
    // The key: the plan and the folder, then each name's text or its absence (texts hold no NUL).
    m_pictureKey.clear();
    const SPicturePlan* planAddress = &plan;
    m_pictureKey.append(reinterpret_cast<const char*>(&planAddress), sizeof(planAddress));
    m_pictureKey.append(reinterpret_cast<const char*>(&m_lastPictureFolderIndex), sizeof(m_lastPictureFolderIndex));
    ReadPictureTexts(attributes, plan);
    for (const char* text : m_texts) {
        // The two marks keep an empty text apart from a missing one: the first adds \1 and NUL,
        // the second just \2.
        if (text != nullptr) {
            m_pictureKey.push_back('\1');
            m_pictureKey.append(text).push_back('\0');
        } else {
            m_pictureKey.push_back('\2');
        }
    }
    if (const auto known = m_pictures.find(std::string_view(m_pictureKey)); known != m_pictures.end())
        return CPicture(*this, attributes, plan, OfThisLoad(known->second), skinFolder);
    // Past the limit no entry is added; one spare set of answers serves instead, emptied here for
    // each such picture.
    if (m_pictures.size() >= kMaxKeptPictures) {
        m_unkeptPicture = SPictureAnswers();
        return CPicture(*this, attributes, plan, m_unkeptPicture, skinFolder);
    }
    return CPicture(*this, attributes, plan, OfThisLoad(m_pictures[m_pictureKey]), skinFolder);
}

void CSkinImageFileFinder::ReadPictureTexts(const Containers::IConstNamedAttributes& attributes, const SPicturePlan& plan)
{
    m_texts.assign(plan.names.size(), nullptr);
    const auto* held = attributes.AsNamedAttributes();
    if (held == nullptr) {
        for (std::size_t i = 0; i < plan.names.size(); ++i)
            m_texts[i] = attributes.GetValue(plan.names[i].c_str());
        return;
    }
    // One walk over the element's names instead of a look-up per name: most elements hold few
    // or none of a picture's names, which all begin with the first part, so most entries are
    // passed over by the first two bytes of their names. A name held is held once.
    const std::string_view prefix = plan.prefix;
    for (const Containers::CNamedAttributes::SEntry& entry : held->GetEntries()) {
        if ((entry.lead & plan.leadMask) != plan.lead)
            continue;
        // The lead has already matched two non-NUL bytes, so skipping two characters stays inside
        // the entry's name.
        if (prefix.size() > 2 && std::strncmp(entry.first + 2, prefix.data() + 2, prefix.size() - 2) != 0)
            continue;
        const std::string_view name = entry.first;
        for (std::size_t i = 0; i < plan.names.size(); ++i) {
            if (plan.names[i] == name) {
                m_texts[i] = entry.second;
                // The plan lists a name once, so no later index can match.
                break;
            }
        }
    }
}

const std::string& CSkinImageFileFinder::CPicture::Answer(std::uint8_t bit, const SPlan* plan, std::string& answer)
{
    // The bit records that the search was made, not that it found something, so an empty answer is
    // kept as well. The result is copied because Find may return its own candidate buffer.
    if ((m_answers.found & bit) == 0) {
        answer = m_finder.Find(m_attributes, *plan, m_skinFolder);
        m_answers.found |= bit;
    }
    return answer;
}

const CSkinImageFileFinder::SPicturePlan& CSkinImageFileFinder::PicturePlan(CNameParts nameParts)
{
    bool hit = false;
    // This slot lies in an array of its own, so the Plan calls below, which fill m_recentPlans,
    // cannot take it over before it is written.
    auto& recent = RecentPlan(m_recentPicturePlans, nameParts, {}, true, hit);
    if (hit)
        return *recent.plan;
    const SPlan& state = Plan(nameParts, {}, true);
    const SPlan& displayMask = Plan(nameParts, {"_mask"}, false);
    const SPlan& mouseMask = Plan(nameParts, {"_mouse", "_mask"}, false);
    // The state plan's key names these parts.
    const std::string& key = FindPlan(nameParts, {}, true).first;
    auto [entry, added] = m_picturePlans.try_emplace(key);
    SPicturePlan& plan = entry->second;
    if (added) {
        plan.state = &state;
        plan.displayMask = &displayMask;
        plan.mouseMask = &mouseMask;
        // Names shared by the three plans are listed once: "image" gives image, image_mask,
        // image_mouse_mask and image_mouse.
        for (const SPlan* each : {&state, &displayMask, &mouseMask})
            for (const std::string& name : each->names)
                if (std::find(plan.names.begin(), plan.names.end(), name) == plan.names.end())
                    plan.names.push_back(name);
        // Every name of a plan begins with the whole first part.
        plan.prefix = nameParts.size() != 0 && nameParts[0] != nullptr ? nameParts[0] : "";
        // The prefix's first two bytes as an entry's lead holds them (the first byte, then the
        // second above it), those it has.
        const std::size_t leadBytes = std::min<std::size_t>(plan.prefix.size(), 2);
        // For "image" the lead is 0x6d69 ('m' above 'i') and the mask 0xffff. A one-letter prefix
        // masks one byte, and an empty prefix leaves the mask 0, which lets every entry through.
        for (std::size_t i = 0; i < leadBytes; ++i) {
            plan.lead |= static_cast<std::uint16_t>(static_cast<unsigned char>(plan.prefix[i]) << (8 * i));
            plan.leadMask |= static_cast<std::uint16_t>(0xffu << (8 * i));
        }
    }
    recent = {&entry->first, &plan};
    return plan;
}

// Looks through a few neighbouring slots from the hashed one, wrapping round at the end. On a
// match it sets hit and returns that slot; otherwise it returns a slot for the caller to fill, the
// first empty one met or else the home slot, whose plan is then displaced. hit is not reset here,
// so the caller must pass it in as false.
template <class TKept>
CSkinImageFileFinder::TRecentPlan<TKept>& CSkinImageFileFinder::RecentPlan(std::array<TRecentPlan<TKept>, kRecentPlans>& slots,
                                                                           CNameParts nameParts, CNameParts suffixParts,
                                                                           bool state, bool& hit)
{
    const std::size_t home = RecentPlanSlot(nameParts, suffixParts, state, kRecentPlans);
    for (std::size_t probe = 0; probe < kRecentProbes; ++probe) {
        TRecentPlan<TKept>& slot = slots[(home + probe) % kRecentPlans];
        if (slot.key == nullptr)
            return slot;
        if (IsPlanKey(*slot.key, nameParts, suffixParts, state)) {
            hit = true;
            return slot;
        }
    }
    return slots[home];
}

CSkinImageFileFinder::SPictureAnswers& CSkinImageFileFinder::OfThisLoad(SPictureAnswers& answers) const
{
    if (answers.load != m_load) {
        // Dropping the found bits is enough: an old answer string is overwritten by Answer before
        // it is returned.
        answers.found = 0;
        answers.load = m_load;
    }
    return answers;
}

void CSkinImageFileFinder::Clear()
{
    std::size_t resolved = 0;
    // The paths are counted folder by folder, as the size of m_resolved is just the number of
    // folders.
    for (const auto& [folder, paths] : m_resolved)
        resolved += paths.size();
    // A load number that wraps round would make old entries pass for new ones: those go too.
    if (m_pictures.size() + m_answers.size() + m_isFile.size() + resolved > kMaxKeptAcrossLoads || ++m_load == 0) {
        m_pictures.clear();
        m_answers.clear();
        m_resolved.clear();
        m_isFile.clear();
        m_load = 1;
    }
    m_unkeptPicture = SPictureAnswers();
    m_pictureFolders.clear();
    m_lastPictureFolder.clear();
    // This points into m_resolved, which may just have been emptied.
    m_folderPaths = nullptr;
    m_folderOfPaths.clear();
    // Folder listings carry no load number, so they are dropped at each Clear; otherwise files
    // added since would be missed.
    m_listed.clear();
    m_names.clear();
}

const CSkinImageFileFinder::SPlan& CSkinImageFileFinder::Plan(CNameParts nameParts, CNameParts suffixParts, bool state)
{
    bool hit = false;
    auto& recent = RecentPlan(m_recentPlans, nameParts, suffixParts, state, hit);
    if (hit)
        return *recent.plan;
    const auto& [key, plan] = FindPlan(nameParts, suffixParts, state);
    recent = {&key, &plan};
    return plan;
}

// The plan of these parts in m_plans, made when new (the entries never move while held).
const std::pair<const std::string, CSkinImageFileFinder::SPlan>&
CSkinImageFileFinder::FindPlan(CNameParts nameParts, CNameParts suffixParts, bool state)
{
    // The parts "image" and "_mask" of a combined search give C, image, \1, \2, _mask, \1. The \1
    // after each part keeps "ab" apart from "a" and "b", and the leading letter keeps the two
    // kinds of search apart, as their steps differ.
    m_key.clear();
    m_key.push_back(state ? 'S' : 'C');
    for (const char* part : nameParts)
        m_key.append(part != nullptr ? part : "").push_back('\1');
    m_key.push_back('\2');
    for (const char* part : suffixParts)
        m_key.append(part != nullptr ? part : "").push_back('\1');
    if (const auto known = m_plans.find(m_key); known != m_plans.end())
        return *known;
    std::vector<const char*> all(nameParts.begin(), nameParts.end());
    all.insert(all.end(), suffixParts.begin(), suffixParts.end());
    SPlan plan;
    plan.names.push_back(Concatenate(all, 0, all.size()));
    if (state) {
        // A state image: the first parts, fewest dropped first.
        for (std::size_t i = nameParts.size(); i >= 1; --i)
            for (std::size_t a = i; a >= 1; --a)
                plan.steps.push_back(SStep{NameIndex(plan, Concatenate(nameParts, 0, a)), Concatenate(nameParts, a, i)});
        return *m_plans.emplace(m_key, std::move(plan)).first;
    }
    // Name parts are dropped from the end and suffixes from the front, so the last suffix stays in
    // each try. For image with _mouse, _mask: image_mouse_mask as it is, image_mouse plus "_mask",
    // image plus "_mouse_mask", image_mask as it is, image plus "_mask". Without suffixes there
    // are no steps and just the full name counts.
    for (std::size_t b = nameParts.size(); b >= 1; --b) {
        for (std::size_t k = 0; k < suffixParts.size(); ++k) {
            std::vector<const char*> parts(nameParts.begin(), nameParts.begin() + static_cast<std::ptrdiff_t>(b));
            parts.insert(parts.end(), suffixParts.begin() + static_cast<std::ptrdiff_t>(k), suffixParts.end());
            for (std::size_t a = parts.size(); a >= 1; --a)
                plan.steps.push_back(SStep{NameIndex(plan, Concatenate(parts, 0, a)), Concatenate(parts, a, parts.size())});
        }
    }
    return *m_plans.emplace(m_key, std::move(plan)).first;
}

// Gives steps with the same name one index, so they share its text and path in Find. An index
// stays valid while the vector of names grows.
std::size_t CSkinImageFileFinder::NameIndex(SPlan& plan, std::string name)
{
    for (std::size_t i = 0; i < plan.names.size(); ++i)
        if (plan.names[i] == name)
            return i;
    plan.names.push_back(std::move(name));
    return plan.names.size() - 1;
}

const std::string& CSkinImageFileFinder::ResolvedPath(const Containers::IConstNamedAttributes& attributes,
                                                      const std::string& name, const char* text, const std::string& skinFolder)
{
    if (m_folderPaths == nullptr || m_folderOfPaths != skinFolder) {
        m_folderPaths = &m_resolved[skinFolder];
        m_folderOfPaths = skinFolder;
    }
    const std::string_view key = text != nullptr ? text : "";
    auto known = m_folderPaths->find(key);
    // The name is not part of the key: attributes with the same text under the same folder share
    // one path. An outdated entry is rewritten in place below, so the address that m_answers uses
    // as a key stays the same.
    if (known != m_folderPaths->end() && known->second.load == m_load)
        return known->second.value;
    if (known == m_folderPaths->end())
        known = m_folderPaths->emplace(key, TOfLoad<std::string>()).first;
    const std::unique_ptr<char[]> path(Containers::GetAttributePath(attributes, name.c_str(), skinFolder.c_str()));
    // A path that cannot be made is kept as empty text, which Find passes over, and is not tried
    // again in this load.
    known->second.value = path != nullptr ? path.get() : "";
    known->second.load = m_load;
    return known->second.value;
}

bool CSkinImageFileFinder::IsFile(const std::string& path, const std::string& skinFolder)
{
    const auto known = m_isFile.find(path);
    if (known != m_isFile.end() && known->second.load == m_load)
        return known->second.value;
    const std::size_t slash = path.rfind('/');
    bool exists = false;
    const std::string_view whole = path;
    const TextSet* names = slash == std::string::npos || slash == 0 ? nullptr : Listing(whole.substr(0, slash), skinFolder);
    // A name missing from the listing settles the matter without touching the disk. A listed name
    // is still checked, since it may be a folder; without a listing the disk is asked directly.
    if (names == nullptr || names->find(whole.substr(slash + 1)) != names->end())
        exists = System::PathExists(path.c_str()) && !System::IsDirectory(path.c_str());
    if (known != m_isFile.end())
        known->second = {exists, m_load};
    else
        m_isFile.emplace(path, TOfLoad<bool>{exists, m_load});
    return exists;
}

const CSkinImageFileFinder::TextSet* CSkinImageFileFinder::Listing(std::string_view folderText, const std::string& skinFolder)
{
    // Null means there is no listing to rely on, not that the folder is empty. A folder whose
    // listing failed is remembered as such and not walked again before Clear.
    if (const auto tried = m_listed.find(folderText); tried != m_listed.end())
        return tried->second ? &m_names.find(folderText)->second : nullptr;
    const std::string folder(folderText);
    if (m_listed.size() >= kMaxListedFolders || (folder != skinFolder && !IsBelow(folder, skinFolder)))
        return nullptr;
    TextSet names;
    System::CDirectoryWalker walker(folder.c_str());
    bool listed = true;
    for (walker.First(); !walker.IsEnd() && listed; walker.Next()) {
        names.emplace(walker.GetValue());
        // Stops at the first name beyond the limit. A cut-off listing must not be used, because
        // IsFile would take the names left out for missing files.
        listed = names.size() <= kMaxListedNames;
    }
    // An empty listing may be a folder that cannot be read: its files are looked at one by one.
    listed = listed && !names.empty();
    m_listed.emplace(folder, listed);
    if (!listed)
        return nullptr;
    return &(m_names[folder] = std::move(names));
}

} // namespace Vesk::AppEngine
