#pragma once
// The owner object of a tooltip area's rectangle: an instance of the module's run-time class
// "CTooltipBase_COSXTooltipOwner" that hands the text request to the area it holds (the user
// data names the area asked about). Main thread.
#include "framework/gui/native/CModuleClassRegistry.h"
#include "framework/gui/native/IToolTipOwner.h"

namespace Vesk::GUI::Widgets {

class CTooltipOwner : public Native::IToolTipOwner {
public:
    // Answers the text of the area in the user data for a point of the view.
    using TextRequest = const char* (*)(void* area, Native::CNativeView* view, double x, double y);

    // An owner of the module's class; held in its area, so an area costs no block of its own for it.
    CTooltipOwner(void* area, TextRequest request);
    CTooltipOwner(const CTooltipOwner&) = delete;
    CTooltipOwner& operator=(const CTooltipOwner&) = delete;
    // False when the class cannot be built: the owner must then not be handed to a view.
    [[nodiscard]] bool IsBuilt() const { return m_class != nullptr; }
    const char* StringForToolTip(Native::CNativeView* view, int64_t tag, double x, double y, void* userData) override;
    [[nodiscard]] void* GetCallbackData() const { return m_CallbackDataMember; }

private:
    Native::RuntimeClass m_class;
    void* m_CallbackDataMember;
    TextRequest m_request;
};

} // namespace Vesk::GUI::Widgets
