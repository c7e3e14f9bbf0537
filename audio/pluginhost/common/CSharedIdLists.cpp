/*
 * Turns ';'-lists into shared read-only vectors and keeps a model view's answers for them. Get
 * hands out one vector per text through a table of weak pointers, so the table itself keeps no
 * list alive. CIdListAnswers then uses the vector's address as its key, which makes actions with
 * the same text reuse the same answers. Answer checks or refreshes the entry first and looks up
 * the faces afterwards, since faces are read from the stored objects.
 */
#include "audio/pluginhost/common/CSharedIdLists.h"

#include <algorithm>
#include <cstring>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/model/IAppModelConnect.h"
#include "framework/core/coreutilities/WordHash.h"
#include "framework/core/runtime/IDynamicObject.h"

namespace Vesk::Audio::PluginHost {

namespace {

std::shared_ptr<const std::vector<std::string>> Split(std::string_view text)
{
    return std::make_shared<const std::vector<std::string>>(text.empty() ? std::vector<std::string>()
                                                                         : AppEngine::ActionAttributes::SplitList(text, ';'));
}

// The one empty list, shared by every list of an absent or empty text (most of an action's
// lists); never changed.
const std::shared_ptr<const std::vector<std::string>>& EmptyList()
{
    static const std::shared_ptr<const std::vector<std::string>> empty = std::make_shared<const std::vector<std::string>>();
    return empty;
}

} // namespace

// Neither constructor leaves m_ids null: Ids(), size() and empty() dereference it without a check.
CSharedIdList::CSharedIdList() : m_ids(EmptyList()) {}

CSharedIdList::CSharedIdList(std::shared_ptr<const std::vector<std::string>> ids)
    : m_ids(ids != nullptr ? std::move(ids) : EmptyList())
{
}

CSharedIdList SplitIdList(std::string_view text)
{
    return text.empty() ? CSharedIdList() : CSharedIdList(Split(text));
}

std::size_t CSharedIdLists::STextHash::operator()(std::string_view text) const noexcept
{
    return static_cast<std::size_t>(CoreUtilities::WordHash(text.data(), text.size()));
}

CSharedIdList CSharedIdLists::Get(std::string_view text)
{
    if (text.empty())
        return CSharedIdList();
    auto found = m_lists.find(text);
    // An entry can outlive its list; lock() then gives null, and the text is split again into the
    // same entry.
    std::shared_ptr<const std::vector<std::string>> ids = found != m_lists.end() ? found->second.lock() : nullptr;
    if (ids != nullptr)
        return CSharedIdList(std::move(ids));
    ids = Split(text);
    if (found != m_lists.end())
        found->second = ids;
    else
        m_lists.emplace(text, ids);
    // The sweep runs while ids still holds the new list, so the entry just stored survives it.
    if (m_lists.size() >= m_forgetAt)
        ForgetUnheld();
    return CSharedIdList(std::move(ids));
}

void CSharedIdLists::ForgetUnheld()
{
    std::erase_if(m_lists, [](const auto& entry) { return entry.second.expired(); });
    // Doubling spaces the sweeps out: 40 living lists set the next sweep at 80 entries, 10 living
    // ones at the floor of 64.
    m_forgetAt = std::max<std::size_t>(64, m_lists.size() * 2);
}

CIdListAnswers::SAnswer CIdListAnswers::Answer(AppEngine::IAppModelConnect& model, const CSharedIdList& list, const char* faceId)
{
    // Clearing also ends the references in any SAnswer handed out before, so an answer must be
    // used before another model is asked.
    if (m_model != &model) {
        m_answered.clear();
        m_model = &model;
    }
    const std::vector<std::string>& ids = list.Ids();
    auto [at, added] = m_answered.try_emplace(&ids);
    SAnswered& answered = at->second;
    if (added || !StillAnswered(model, ids, answered))
        AskFor(model, list, answered);
    return SAnswer{answered.objects, FacesOf(answered, faceId)};
}

void CIdListAnswers::AskFor(AppEngine::IAppModelConnect& model, const CSharedIdList& list, SAnswered& answered)
{
    const std::vector<std::string>& ids = list.Ids();
    answered.list = list;
    // The faces came from the old objects; dropping them makes FacesOf fetch them again from the
    // new ones.
    answered.faces.clear();
    answered.objects.assign(ids.size(), nullptr);
    // For {"", "A", "B"} probe starts at 3 and becomes 1 at "A"; "B" leaves it there. With only
    // empty identifiers it stays at the size, and StillAnswered asks nothing.
    answered.probe = ids.size();
    for (std::size_t k = 0; k < ids.size(); ++k) {
        if (ids[k].empty())
            continue;
        answered.objects[k] = model.GetObject(ids[k].c_str());
        answered.probe = std::min(answered.probe, k);
    }
}

bool CIdListAnswers::StillAnswered(AppEngine::IAppModelConnect& model, const std::vector<std::string>& ids,
                                   const SAnswered& answered)
{
    return answered.probe == ids.size() || model.GetObject(ids[answered.probe].c_str()) == answered.objects[answered.probe];
}

const std::vector<void*>& CIdListAnswers::FacesOf(SAnswered& answered, const char* faceId)
{
    for (const SFaces& kind : answered.faces) {
        // Compared by text, so equal ids at different addresses share an entry. Only the pointer
        // is stored: the id's characters must outlive the entry.
        if (std::strcmp(kind.id, faceId) == 0)
            return kind.faces;
    }
    SFaces& kind = answered.faces.emplace_back(SFaces{faceId, std::vector<void*>(answered.objects.size(), nullptr)});
    for (std::size_t k = 0; k < kind.faces.size(); ++k) {
        if (answered.objects[k] != nullptr)
            kind.faces[k] = answered.objects[k]->GetMember(faceId);
    }
    return kind.faces;
}

} // namespace Vesk::Audio::PluginHost
