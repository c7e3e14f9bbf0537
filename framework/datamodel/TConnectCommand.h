#pragma once

#include <cstdlib>
#include <cstring>

#include "framework/core/events/ICommand.h"

namespace Vesk::AppEngine {

// A link command of the skin model's link phase: looks one identifier up as an Object and hands
// what it found to a member of the target (a selector's AddObject). The look-up is the skin
// model's FindModelObject<Object>(dictionary, id, required), found through the dictionary's
// namespace; with required set it reports a failed look-up in the dictionary's message log.
template <class Target, class Object, class Dictionary>
class TConnectCommand : public virtual Core::TIReturnCommand<bool> {
public:
    using Member = void (Target::*)(Object*);

    TConnectCommand(Dictionary* dictionary, Target* target, Member member, const char* identifier, bool required)
        : m_dictionary(dictionary), m_target(target), m_member(member),
          m_identifier(identifier != nullptr ? strdup(identifier) : nullptr), m_required(required)
    {
    }
    TConnectCommand(const TConnectCommand&) = delete;
    TConnectCommand& operator=(const TConnectCommand&) = delete;
    ~TConnectCommand() override { std::free(m_identifier); }

    // False only when a required look-up failed; nothing is appended then.
    bool Execute() override
    {
        Object* found = FindModelObject<Object>(*m_dictionary, m_identifier, m_required);
        if (found != nullptr)
            (m_target->*m_member)(found);
        return found != nullptr || !m_required;
    }

private:
    Dictionary* m_dictionary;
    Target* m_target;
    Member m_member;
    char* m_identifier;
    bool m_required;
};

} // namespace Vesk::AppEngine
