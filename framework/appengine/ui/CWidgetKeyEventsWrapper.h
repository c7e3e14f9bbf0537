#pragma once
// What the ".key_pressed" and ".key_released" properties of a skin widget read: the key events of
// one widget (its key-down or its key-up events) that the element's "handled_keys" filter lets
// through, with the code and the characters of the last one. "all" takes every key; any other
// text, an absent one included, names the keys taken, separated by ";" (a single character names
// a character key, compared exactly, so "a" does not take Shift+A). The widget must outlive the
// wrapper. Main thread.
// `CWidgetKeyDownEventsWrapper` and `CWidgetKeyUpEventsWrapper` of the product's design are this
// class with kDown and kUp.
#include "framework/core/core/CCharString.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/gui/IWidgetBase.h"
#include <cstdint>
#include <memory>

namespace Vesk::AppEngine {

class CWidgetKeyEventsWrapper {
public:
    // Decides from the key names of the "handled_keys" text which keys a widget handles.
    class CKeysFilter : public GUI::IKeyEventFilter {
    public:
        explicit CKeysFilter(const char* handledKeys) : m_handledKeys(handledKeys) {}
        bool AcceptsKeyEvent(const GUI::IKeyEvent& event) override;

    private:
        // The key's name in the filter's vocabulary; "" when it has none.
        [[nodiscard]] const char* GetKeyName(const GUI::IKeyEvent& event);

        Core::CCharString m_handledKeys;
        // The name of a character key while it is matched.
        char m_character[2] = {0, 0};
    };

    enum class EKeyEvents { kDown, kUp };

    // handledKeys may be null (no key is handled).
    CWidgetKeyEventsWrapper(GUI::IWidgetBase& widget, EKeyEvents events, const char* handledKeys);
    ~CWidgetKeyEventsWrapper();
    CWidgetKeyEventsWrapper(const CWidgetKeyEventsWrapper&) = delete;
    CWidgetKeyEventsWrapper& operator=(const CWidgetKeyEventsWrapper&) = delete;

    // Fired once per repetition of every key let through.
    [[nodiscard]] Core::CEventProvider& GetKeyEvent() { return m_keyEvent; }
    [[nodiscard]] Core::CEventProvider& GetKeyChangedEvent() { return m_keyChanged; }
    [[nodiscard]] Core::CEventProvider& GetCharactersChangedEvent() { return m_charactersChanged; }
    // A GUI::Keys::EVirtualKey; kUnknown (38) before the first key.
    [[nodiscard]] std::int32_t GetKeyCode() const { return m_keyCode; }
    // The characters of the last key when it was a character key, else "".
    [[nodiscard]] const Core::CCharString& GetCharacters() const { return m_characters; }

private:
    void OnKey(const GUI::IKeyEvent& event);

    Core::CEventProvider m_keyEvent;
    Core::CEventProvider m_keyChanged;
    Core::CEventProvider m_charactersChanged;
    Core::TArgCommand<CWidgetKeyEventsWrapper, const GUI::IKeyEvent&> m_keyListener;
    Core::CCharString m_characters;
    std::int32_t m_keyCode;
    GUI::IWidgetBase& m_widget;
    // Null when every key is handled.
    std::unique_ptr<CKeysFilter> m_filter;
    Core::TIArgEventProvider<const GUI::IKeyEvent&>* m_source = nullptr;
};

} // namespace Vesk::AppEngine
