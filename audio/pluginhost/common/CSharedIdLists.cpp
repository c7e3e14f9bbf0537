#include "audio/pluginhost/common/CSharedIdLists.h"

#include <algorithm>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/model/IAppModelConnect.h"
#include "framework/core/coreutilities/WordHash.h"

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
    std::shared_ptr<const std::vector<std::string>> ids = found != m_lists.end() ? found->second.lock() : nullptr;
    if (ids != nullptr)
        return CSharedIdList(std::move(ids));
    ids = Split(text);
    if (found != m_lists.end())
        found->second = ids;
    else
        m_lists.emplace(text, ids);
    if (m_lists.size() >= m_forgetAt)
        ForgetUnheld();
    return CSharedIdList(std::move(ids));
}

void CSharedIdLists::ForgetUnheld()
{
    std::erase_if(m_lists, [](const auto& entry) { return entry.second.expired(); });
    m_forgetAt = std::max<std::size_t>(64, m_lists.size() * 2);
}

const std::vector<Runtime::IDynamicObject*>& CIdListAnswers::Answer(AppEngine::IAppModelConnect& model, const CSharedIdList& list)
{
    if (m_model != &model) {
        m_answered.clear();
        m_model = &model;
    }
    const std::vector<std::string>& ids = list.Ids();
    auto [at, added] = m_answered.try_emplace(&ids);
    if (added) {
        at->second.list = list;
        at->second.objects.assign(ids.size(), nullptr);
        for (std::size_t k = 0; k < ids.size(); ++k) {
            if (!ids[k].empty())
                at->second.objects[k] = model.GetObject(ids[k].c_str());
        }
    }
    return at->second.objects;
}

} // namespace Vesk::Audio::PluginHost
