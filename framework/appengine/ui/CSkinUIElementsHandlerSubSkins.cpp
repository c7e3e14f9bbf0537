// VSML_WIDGET: a sub-skin inside the skin, its exposed properties and its persistent data, and the
// handler-state snapshot a nested build starts from.
#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISubSkinLightWidget.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/CSubSkinPersistentWrapper.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/IGroupLayoutCell.h"

#include <memory>
#include <string>

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

using CSourceString = DataModel::TCaptureValueWrapper<CGUISubSkinLightWidget, DataModel::Objects::IConstStringInfo,
                                                      DataModel::Objects::CStringInfo, const char*, const char*,
                                                      DataModel::DefaultGetValueConverter<const char*, const char*, const char*>>;

// Turns a missing attribute into an empty text, so callers can test the first character without a
// null check. A missing "src" and src="" therefore behave alike.
const char* TextOf(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr ? value : "";
}

// The sub-skin's parser starts from the parent's skin folder and, unless an import flag is false,
// its defines and its templates and element definitions. The parser keeps variables among the
// defines: they come with "import_defines".
CSkinParserContext* ImportedContext(const CSkinParser& parser, const IConstNamedAttributes& attributes)
{
    // The skin folder is imported whatever the flags say. The other parts come along unless their
    // attribute reads as false, so an element without import attributes gets all of them.
    int flags = CSkinParserContext::kFiles;
    if (!Containers::IsAttributeFalse(attributes, "import_defines"))
        flags |= CSkinParserContext::kDefines;
    // One attribute governs both bits, so a sub-skin cannot get the templates without the element
    // definitions, or the reverse.
    if (!Containers::IsAttributeFalse(attributes, "import_templates"))
        flags |= CSkinParserContext::kTemplates | CSkinParserContext::kDefinitions;
    return parser.SaveContext(flags);
}

// Exposes one of the widget's two sources as a string object of the model; file picks the getter,
// setter and changed event of the file source over those of the markup source. No requested name
// means nothing to expose, which counts as success.
bool ExposeSource(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, CGUISubSkinLightWidget& widget,
                  const char* property, bool file)
{
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty())
        return true;
    auto* string =
        file ? new CSourceString(&widget, &CGUISubSkinLightWidget::GetFileSource, &CGUISubSkinLightWidget::SetFileSource,
                                 &widget.GetFileSourceChangedEvent(), nullptr)
             : new CSourceString(&widget, &CGUISubSkinLightWidget::GetStringSource, &CGUISubSkinLightWidget::SetStringSource,
                                 &widget.GetStringSourceChangedEvent(), nullptr);
    string->GetInfoRecord().SetName(name.c_str());
    // The default is the text the element itself gives, or an empty text if the attribute is
    // missing, and not the source the widget holds at that moment.
    string->GetInfoRecord().SetDefault(TextOf(attributes, file ? "src" : "innerVSML"));
    return factory.GetSkinModel().AddString(name.c_str(), string, &factory.GetRequiredSet(), 1);
}

// Each call stands to the left of "&& result", so it runs even after an earlier one failed. One
// refused name does not keep the remaining properties out of the model, but the failure still
// reaches the caller.
bool ExposeSubSkinProperties(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, CGUISubSkinLightWidget& widget)
{
    bool result = ExposeSource(factory, attributes, widget, "src", true);
    result = ExposeSource(factory, attributes, widget, "innerVSML", false) && result;
    result = ExposeWidgetParam<CGUISubSkinLightWidget, bool>(
                 factory, attributes, "load_enabled", widget, &CGUISubSkinLightWidget::IsLoadEnabled,
                 &CGUISubSkinLightWidget::SetLoadEnabled, nullptr,
                 {DataModel::Objects::kParamBoolean, 0.0, 1.0, new DataModel::Objects::CEnumToText("Disabled;Enabled"),
                  "Load Enabled"},
                 false) &&
             result;
    // The loaded state is exposed for reading: it has a getter and a changed event but no setter,
    // while load_enabled above can also be set.
    result =
        ExposeWidgetConstParam<CGUISubSkinLightWidget, bool>(
            factory, attributes, "loaded", widget, &CGUISubSkinLightWidget::IsLoaded, &widget.GetLoadedChangedEventProvider(),
            {DataModel::Objects::kParamBoolean, 0.0, 1.0, new DataModel::Objects::CEnumToText("Not loaded;Loaded"), "Loaded"},
            false) &&
        result;
    return result;
}

// The data is filed under a name derived from the element's id: id "browser" gives
// "browser.persistent_data". Without an id there is no name to store it under, so nothing is added
// and the call succeeds.
bool AddPersistentData(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, CGUISubSkinLightWidget& widget)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == '\0')
        return true;
    auto* wrapper = new CSubSkinPersistentWrapper(widget);
    const bool read = CModelAttributeGroups(factory).ReadMetadataAttributes(wrapper->GetInfoRecord(), attributes, "");
    const std::string name = std::string(id) + ".persistent_data";
    const bool added = factory.GetSkinModel().AddCustomProperty(name.c_str(), wrapper, nullptr, 1);
    // The wrapper is registered for disconnecting only once the model has taken it under its name.
    if (added)
        factory.GetSkinModel().AddDisconnectable(wrapper, 0);
    factory.AddPersistentId(name.c_str());
    return read && added;
}

// Steps shared by the pre-parse and the build: the widget with its parser settings and reporting.
std::unique_ptr<CGUISubSkinLightWidget> MakeSubSkin(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // The state snapshot and the imported context are taken here, so this must run while the
    // handler stands at the sub-skin's own element. The widget then starts from the styles,
    // defines and templates in force at that point.
    auto widget =
        std::make_unique<CGUISubSkinLightWidget>(handler.GetSkinData(), handler.GetResources(), handler.SnapshotCurrentState(),
                                                 ImportedContext(handler.GetParser(), attributes));
    // Info output has to be asked for, while warnings and messages stay on unless their attribute
    // reads as false.
    widget->SetShowInfo(Containers::IsAttributeTrue(attributes, "show_info"));
    widget->SetShowWarnings(!Containers::IsAttributeFalse(attributes, "show_warnings"));
    widget->SetShowMessages(!Containers::IsAttributeFalse(attributes, "show_messages"));
    widget->SetLogFilePath(attributes.GetValue("log_file_path"));
    widget->SetFallbackToDefault(Containers::IsAttributeTrue(attributes, "fallback_to_default"));
    widget->SetSharedSkinFolders(handler.GetParser().GetSharedSkinFolders());
    widget->CopyCustomActionFactories(handler.GetModelFactory().GetCustomActionFactories());
    widget->SetRootPath(attributes.GetValue("root_path"));
    return widget;
}

} // namespace

// Builds a throwaway widget to learn which ids the sub-skin requires and adds them to the parent's
// required set. The widget is destroyed on return and never reaches the skin data.
bool CSkinUIElementsHandler::PreParseSubSkin(const IConstNamedAttributes& attributes)
{
    (void)PreParseCommon(attributes);
    const char* src = TextOf(attributes, "src");
    const char* markup = TextOf(attributes, "innerVSML");
    // An element with neither a file nor markup has nothing to parse. It succeeds without setting
    // the pre-parsed flag.
    if (*src == '\0' && *markup == '\0')
        return true;
    m_preParsedSubSkins = true;
    std::unique_ptr<CGUISubSkinLightWidget> widget = MakeSubSkin(*this, attributes);
    // A file takes precedence over inner markup. OnSubSkinStart makes the same choice, and the two
    // must agree or the ids gathered here would belong to another source than the one loaded.
    const bool parsed = *src != '\0' ? widget->PreParseFile(src, m_log) : widget->PreParseString(markup, m_log);
    if (!parsed)
        return false;
    // The copy has to happen before the return, while the widget that owns the inner model still
    // exists. A failed parse has already left, so no partial set is merged.
    widget->GetSkinUI().GetModel().GetRequiredSet().CopyTo(m_modelFactory->GetRequiredSet(), "", "");
    return true;
}

bool CSkinUIElementsHandler::OnSubSkinStart(const IConstNamedAttributes& attributes)
{
    // The element is opened as an ordinary widget first. If that fails, no sub-skin is made and
    // nothing is registered.
    if (!OnWidgetStart(attributes))
        return false;
    std::unique_ptr<CGUISubSkinLightWidget> owned = MakeSubSkin(*this, attributes);
    // The reference stays valid after owned.release() below, because only the ownership moves and
    // not the object.
    CGUISubSkinLightWidget& widget = *owned;
    const char* src = TextOf(attributes, "src");
    const char* markup = TextOf(attributes, "innerVSML");
    // The default source is the "src" text even when it is empty and the inner markup becomes the
    // initial source.
    widget.SetDefaultSource(src);
    if (*src != '\0' || *markup != '\0') {
        widget.SetInitialSource(*src != '\0' ? src : markup,
                                *src != '\0' ? CGUISubSkinLightWidget::kFileSource : CGUISubSkinLightWidget::kStringSource);
        // Enabling and the open command apply only to an element that has a source. An empty
        // sub-skin is still registered and exposed, so a source can be set through its properties
        // later.
        widget.SetLoadEnabled(!Containers::IsAttributeFalse(attributes, "load_enabled"));
        // The end of the build loads it, or holds the load back while loading is disabled.
        AddPostOpenCommand(widget.NewOpenCommand());
    }
    m_modelFactory->GetSkinModel().AddDisconnectable(&widget, 0);
    bool result = ExposeSubSkinProperties(*m_modelFactory, attributes, widget);
    if (Containers::IsAttributeTrue(attributes, "persistent"))
        result = AddPersistentData(*m_modelFactory, attributes, widget) && result;
    // Ownership passes on even when an exposure failed, because the model and the open command may
    // already refer to the widget. For the same reason an early return between those registrations
    // and this line would leave them pointing at a destroyed widget.
    m_skinData->AddLightWidget(owned.release());
    return result;
}

} // namespace Vesk::AppEngine
