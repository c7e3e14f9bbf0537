#pragma once
// The connect commands of the skin model's link pass. An element handler creates its own object at
// once and queues one command per identifier it names; the factory runs the queue once every
// object of the document is registered, so a document may name objects declared later. Each
// command looks its identifier up with GetTypedObject and hands what it found to the target:
// - TConnectCommand<Target, Source>: the operation takes a Source pointer; an optional command
//   (mandatory flag clear) skips a missing object quietly and succeeds;
// - TConnectByRefCommand<Target, Source>: the operation takes a Source reference; always mandatory;
// - TConnectByRefWithIdCommand<Target, Source>: the operation takes a name (the alias when given,
//   else the identifier) and a Source reference; always mandatory.
// A command owns its texts, not its target or dictionary. Created and run on the thread that
// builds the model, without lock.

#include <string>
#include <utility>

#include "framework/appengine/model/GetTypedObject.h"
#include "framework/datamodel/TConnectCommand.h"

namespace Vesk::AppEngine {

// The data model's TConnectCommand (target, source pointer, mandatory flag) over the skin
// engine's dictionary: the model's commands name only their target and source.
template <class Target, class Object, class Dictionary = IAppObjectsDictionary>
class TConnectCommand;

template <class Target, class Source>
class TConnectByRefCommand : public virtual Core::TIReturnCommand<bool> {
public:
    using Member = void (Target::*)(Source&);

    TConnectByRefCommand(IAppObjectsDictionary* dictionary, Target* target, Member member, const char* identifier)
        : m_dictionary(dictionary), m_target(target), m_member(member), m_identifier(identifier != nullptr ? identifier : "")
    {
    }

    // False when the identifier names nothing or an object without Source (logged).
    bool Execute() override
    {
        Source* found = GetTypedObject<Source>(*m_dictionary, m_identifier.c_str(), true);
        if (found != nullptr)
            (m_target->*m_member)(*found);
        return found != nullptr;
    }

private:
    IAppObjectsDictionary* m_dictionary;
    Target* m_target;
    Member m_member;
    std::string m_identifier;
};

template <class Target, class Source>
class TConnectByRefWithIdCommand : public virtual Core::TIReturnCommand<bool> {
public:
    using Member = void (Target::*)(const char*, Source&);

    // alias null: the object is handed over under its identifier.
    TConnectByRefWithIdCommand(IAppObjectsDictionary* dictionary, Target* target, Member member, const char* identifier,
                               const char* alias = nullptr)
        : m_dictionary(dictionary), m_target(target), m_member(member), m_identifier(identifier != nullptr ? identifier : ""),
          m_hasAlias(alias != nullptr), m_alias(alias != nullptr ? alias : "")
    {
    }

    bool Execute() override
    {
        Source* found = GetTypedObject<Source>(*m_dictionary, m_identifier.c_str(), true);
        if (found != nullptr)
            (m_target->*m_member)(m_hasAlias ? m_alias.c_str() : m_identifier.c_str(), *found);
        return found != nullptr;
    }

private:
    IAppObjectsDictionary* m_dictionary;
    Target* m_target;
    Member m_member;
    std::string m_identifier;
    bool m_hasAlias;
    std::string m_alias;
};

} // namespace Vesk::AppEngine
