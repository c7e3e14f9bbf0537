#pragma once
// A connect command for targets that take their source as a const pointer or a const reference
// (the value params of curves and surfaces, the histories of a param or a curve): the source is
// looked up as Source with GetTypedObject, always mandatory, and handed over when found. Created
// and run on the thread that builds the model, without lock; owns its identifier only.

#include <functional>
#include <string>
#include <type_traits>

#include "framework/appengine/model/GetTypedObject.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::AppEngine {

template <class Target, class Source, class Member>
class TConstSourceConnectCommand : public virtual Core::TIReturnCommand<bool> {
public:
    TConstSourceConnectCommand(IAppObjectsDictionary& dictionary, Target* target, Member member, const char* identifier)
        : m_dictionary(dictionary), m_target(target), m_member(member), m_identifier(identifier != nullptr ? identifier : "")
    {
    }

    // False when the identifier names nothing or an object without Source (logged).
    bool Execute() override
    {
        const Source* found = GetTypedObject<Source>(m_dictionary, m_identifier.c_str(), true);
        if (found == nullptr)
            return false;
        if constexpr (std::is_invocable_v<Member, Target*, const Source*>)
            std::invoke(m_member, m_target, found);
        else
            std::invoke(m_member, m_target, *found);
        return true;
    }

private:
    IAppObjectsDictionary& m_dictionary;
    Target* m_target;
    Member m_member;
    std::string m_identifier;
};

// Queues on the factory's link queue a command that hands the object named identifier to member
// of target.
template <class Source, class Factory, class Target, class Member>
void QueueConstSourceConnect(Factory& factory, Target* target, Member member, const char* identifier)
{
    factory.QueueLinkCommand(
        new TConstSourceConnectCommand<Target, Source, Member>(factory.GetObjectsDictionary(), target, member, identifier));
}

} // namespace Vesk::AppEngine
