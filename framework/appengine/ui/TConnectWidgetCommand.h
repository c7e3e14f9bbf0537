#pragma once
// The connect command of a widget's viewer or control: queued by the element handler while the
// skin is built and run when the model is linked, so a widget may name an object declared later
// in the document. It finds the object by id with the typed lookup (an unknown id or an object of
// another kind is logged and fails the command) and connects the target to it. Created and run
// on the thread that builds the skin, without lock.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#include "framework/appengine/model/GetTypedObject.h"
#include "framework/core/core/TIConnect.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::AppEngine {

// Source is what the target follows (const for viewers); the lookup asks for its unqualified
// interface, whose kind names it in the messages. The command and its copy of the id are one
// allocation (a skin queues thousands of these): Make creates it, delete destroys it.
template <class Source>
class TConnectWidgetCommand : public virtual Core::TIReturnCommand<bool> {
public:
    using Interface = std::remove_const_t<Source>;

    // A null id reads as empty.
    [[nodiscard]] static TConnectWidgetCommand* Make(const IConstAppObjectsDictionary* dictionary,
                                                     Core::TIConnect<Source>* target, const char* id)
    {
        const std::size_t length = id != nullptr ? std::strlen(id) : 0;
        void* room = ::operator new(sizeof(TConnectWidgetCommand) + length + 1);
        char* text = static_cast<char*>(room) + sizeof(TConnectWidgetCommand);
        if (length != 0)
            std::memcpy(text, id, length);
        text[length] = '\0';
        return ::new (room) TConnectWidgetCommand(dictionary, target, text);
    }
    static void operator delete(void* room) { ::operator delete(room); }

    bool Execute() override
    {
        Interface* found = GetTypedObject<Interface>(*m_dictionary, m_id, true);
        if (found != nullptr)
            m_target->Connect(*found);
        return found != nullptr;
    }

private:
    TConnectWidgetCommand(const IConstAppObjectsDictionary* dictionary, Core::TIConnect<Source>* target, const char* id)
        : m_dictionary(dictionary), m_target(target), m_id(id)
    {
    }

    const IConstAppObjectsDictionary* m_dictionary;
    Core::TIConnect<Source>* m_target;
    // Right after the command, in its allocation.
    const char* m_id;
};

} // namespace Vesk::AppEngine
