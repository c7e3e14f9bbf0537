#pragma once
// Tooltips for a native widget as a whole or for light widgets drawn in a native host. Created
// like a child object under a light widget, a widget or a window, the tooltip registers one
// rectangle per area with its host's view; the view asks the area for its text when the pointer
// rests there, so text changes show without re-registration. Areas follow moves, resizes and
// visibility changes of their widgets. Destroy returns to the unhosted state and keeps areas and
// texts. Main thread.
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/IChildCreate.h"
#include "framework/gui/ISystemObjectDestroy.h"
#include "framework/gui/controls/CTooltipOwner.h"
#include <memory>
#include <string>
#include <vector>

namespace Vesk::GUI {
class ILightWidget;
class IWidget;
} // namespace Vesk::GUI

namespace Vesk::GUI::Widgets {

class CTooltipBase : public IChildCreate, public ISystemObjectDestroy {
public:
    using TextValue = Core::TIConstValue<const char*>;

    // The balloon style has no effect here.
    CTooltipBase(TextValue* text, bool balloon, bool owned);
    ~CTooltipBase() override;
    CTooltipBase(const CTooltipBase&) = delete;
    CTooltipBase& operator=(const CTooltipBase&) = delete;

    // Under a light widget: false while it has no host widget (its area stays and connects at
    // the next successful creation).
    bool CreateInLightWidget(IWidgetBase* parent) override;
    bool CreateInWidget(IWidget* widget) override;
    // Under the window's content widget; false without one.
    bool CreateInWindow(IWindow* window) override;
    void Destroy() override;
    // An area of its own for a light widget, with its own text.
    bool AddArea(ILightWidget* light, TextValue* text, bool owned);

    class TTArea : public Core::TOwnership<TextValue> {
    public:
        TTArea(CTooltipBase& tooltip, ILightWidget* light, TextValue* text, bool owned);
        ~TTArea() override;
        TTArea(const TTArea&) = delete;
        TTArea& operator=(const TTArea&) = delete;
        void Connect();
        void Disconnect(bool deleteText);
        // Registers the rectangle anew for the widgets' current geometry.
        void Update();
        [[nodiscard]] ILightWidget* GetLightWidget() const { return m_lightWidget; }
        [[nodiscard]] int64_t GetTag() const { return m_tag; }
        [[nodiscard]] bool IsConnected() const { return m_connected; }

    private:
        friend class CTooltipBase;
        [[nodiscard]] Native::CNativeView* FindView() const;
        void RemoveRect();
        void Listen(bool listen);

        ILightWidget* m_lightWidget;
        Core::TCommand<TTArea> m_updateCommand{this, &TTArea::Update};
        int64_t m_tag = -1;
        CTooltipOwner m_owner;
        CTooltipBase& m_tooltip;
        bool m_connected = false;
    };

    [[nodiscard]] IWidget* GetHost() const { return m_host; }
    [[nodiscard]] const std::vector<std::unique_ptr<TTArea>>& GetAreas() const { return m_areas; }

private:
    // The view's text request for a point of the view (its own coordinates).
    static const char* RequestText(void* area, Native::CNativeView* view, double x, double y);
    const char* TextFor(TTArea& area, Native::CNativeView* view, double x, double y);
    [[nodiscard]] bool HasAreaFor(const ILightWidget* light) const;
    void Host(IWidget* host);

    Core::TOwnership<TextValue> m_text;
    std::string m_cachedString;
    IWidget* m_host = nullptr;
    std::vector<std::unique_ptr<TTArea>> m_areas;
};

} // namespace Vesk::GUI::Widgets
