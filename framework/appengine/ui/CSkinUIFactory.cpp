// The skin UI factory: the two passes of a load and the SKIN root element.

#include "framework/appengine/ui/CSkinUIFactory.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/ISkinWidget.h"
#include "framework/appengine/ui/ISkinWidgetOpenList.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TArgCommandWrapper.h"
#include "framework/core/events/TArgReturnCommand.h"
#include "framework/core/events/TReturnCommand.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/TConstCaptureValueWrapper.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include "framework/graphics/CColorDrawer.h"
#include "framework/graphics/CImageGraphics.h"
#include "framework/graphics/ISharedImageResource.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/layout/ILayoutCell.h"
#include "framework/gui/layout/LayoutRounding.h"
#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

constexpr const char* kSkinElement = "SKIN";
// Passed to the skin widget as the engine version; the language_version attribute written in the
// document is passed on separately.
constexpr const char* kLanguageVersion = "2.7.4";
// Serves both as the attribute name on SKIN and as the id of the parameter in the model.
constexpr const char* kWindowOpacity = "window.opacity";
constexpr const char* kWindowLoaded = "window.loaded";

// The right-click action of a skin whose "right_click_action" is empty: right clicks do nothing.
class CIgnoredClick : public Core::ICommand {
public:
    void Execute() override {}
};

using CRightClickDisconnect = Core::TArgCommandWrapper<Core::TArgCommand<ISkinWidget, DataModel::Objects::IConstAction*>>;

} // namespace

// The skin widget is dereferenced while the handler is constructed, so it must not be null. A null
// enclosingSkinData marks a skin that is not nested in another; OnSkinStart exposes the window
// properties only then.
CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWidget* skinWidget,
                               GUI::IResourcesManager* resources, ISkinUI* enclosingSkinData)
    : m_log(log), m_parser(parser), m_skinWidget(skinWidget), m_enclosingSkinData(enclosingSkinData),
      m_handler(log, parser, &skinWidget->GetSkinUI(), resources, enclosingSkinData)
{
    m_handler.SetState(CSkinUIElementsHandler::CHandlerState(CSkinUIElementsHandler::CHandlerState::SPendingFont{}));
    m_handler.ResetState();
    // The define is set here, ahead of any pass, so a document can test it from its first element.
    // It is "true" for a framework version index up to 7 and "false" from 8 on.
    m_handler.GetModelFactory().SetDefine(kBlendModeRequiresBufferingConstant,
                                          kApplicationFrameworkVersionIndex <= 7 ? "true" : "false");
}

CSkinUIFactory::~CSkinUIFactory()
{
    ResetForNextLoad();
}

// Replaces the handler's state, including the parent layout cell that OpenRootCell stored there.
// Without this, OnSkinStart would find that cell on the next load and take the skin for one hosted
// inside another.
void CSkinUIFactory::ResetForNextLoad()
{
    m_handler.SetState(CSkinUIElementsHandler::CHandlerState(CSkinUIElementsHandler::CHandlerState::SPendingFont{}));
    m_handler.ResetState();
}

void CSkinUIFactory::LogMessage(int32_t type, const char* text) const
{
    m_log->Log(type, text, 0);
}

// ---- Passes

bool CSkinUIFactory::Parse(const char* path, const char* text)
{
    // A path wins over a text; the text is looked at only when path is null.
    return path != nullptr ? m_parser->ParseFile(path) : m_parser->ParseString(text);
}

// Collects what the document needs and offers, without building widgets. The handlers of an
// earlier pass are reset first, then the pre-parse elements and the SKIN start handler are
// registered; the parse comes last because it calls them.
bool CSkinUIFactory::RunPreParsePass(const char* path, const char* text, const char* message)
{
    m_parser->ResetHandlers();
    m_parser->SetRootElementName(kSkinElement);
    LogMessage(2, message);
    m_handler.ResolvePendingFont();
    m_handler.RegisterPreParseElements();
    (void)m_parser->SetStartElementHandler(kSkinElement,
                                           new Core::TArgReturnCommand<CSkinUIFactory, bool, const IConstNamedAttributes&>(
                                               this, &CSkinUIFactory::OnSkinPreParseStart));
    m_handler.GetModelFactory().StartPass();
    // Only a file can use a shared result, since the path is part of the key. A string is parsed
    // each time.
    return path != nullptr ? PreParseOrTakeShared(path) : Parse(path, text);
}

// Builds the key under which a pre-parse result is shared. Anything that can change the outcome of
// a pre-parse pass has to be among the parts, or a result made under other conditions would be
// found and used. The path must not be null.
std::string CSkinUIFactory::PreParseInputs(const char* path)
{
    // Texts each ended by a NUL, which none of them holds. The parts are measured before they are
    // written: the defines alone can make many kilobytes, which the text then takes in one block
    // instead of growing through ever larger ones.
    char scale[64];
    (void)std::snprintf(scale, sizeof(scale), "%.17g %.17g", m_handler.GetSkinPixelScaleFactor(),
                        m_handler.GetPixelScaleFactor());
    CSkinModelFactory& model = m_handler.GetModelFactory();
    const std::string customActions = model.GetCustomActionFactories().DescribeTypes();
    const std::string builtInActions = model.GetBuiltInActionFactories().DescribeTypes();
    const std::string customWidgets = m_handler.DescribeCustomWidgetTypes();
    const Graphics::CSkinFileAccess access = m_parser->GetScriptFileAccess();
    // Runs twice, once to measure and once to write, so both runs have to see the same parts in
    // the same order. The parts "a.xml" and "trusted" measure 5 + 1 and 7 + 1, which reserves 14
    // bytes, and the second run fills exactly those.
    const auto eachPart = [&](const auto& take) {
        take(path);
        for (const Containers::CNamedAttributes::SEntry& entry : m_parser->GetPendingDefines().GetEntries()) {
            // A null name or value is taken as an empty text, because a string_view cannot be made
            // from a null pointer.
            take(entry.first != nullptr ? entry.first : "");
            take(entry.second != nullptr ? entry.second : "");
        }
        take(access.IsTrusted() ? "trusted" : "untrusted");
        take(access.GetSkinFolder());
        for (const std::string& folder : m_parser->GetSharedSkinFolders())
            take(folder);
        // Both factors are printed with 17 significant digits, enough to tell any two different
        // finite doubles apart. Each takes at most 24 characters, so the two with their space and
        // final NUL fit the 64-byte buffer.
        take(scale);
        take(customActions);
        take(builtInActions);
        take(customWidgets);
    };
    std::size_t length = 0;
    eachPart([&length](std::string_view text) { length += text.size() + 1; });
    std::string inputs;
    inputs.reserve(length);
    eachPart([&inputs](std::string_view text) { inputs.append(text).push_back('\0'); });
    return inputs;
}

// Takes the result of an equal earlier pass if there is one, and otherwise parses and possibly
// shares what came out. The return value is that of the parse, whether or not the result could be
// shared.
bool CSkinUIFactory::PreParseOrTakeShared(const char* path)
{
    m_tookSharedPreParse = false;
    CSkinModelFactory& model = m_handler.GetModelFactory();
    // Sharing needs the concrete types: the log must be able to count its messages, and the two
    // sets must be copyable as a whole. If a cast gives null, the pass is an ordinary parse.
    auto* log = dynamic_cast<CoreUtilities::CMemMessageLog*>(m_log);
    auto* required = dynamic_cast<CSkinModelExposure*>(&model.GetRequiredSet());
    auto* exposed = dynamic_cast<CSkinModelExposure*>(&model.GetExposedSet());
    // A result is all that a pass made, from empty sets.
    if (log == nullptr || required == nullptr || exposed == nullptr || !required->IsEmpty() || !exposed->IsEmpty())
        return Parse(path, nullptr);
    std::string inputs = PreParseInputs(path);
    // On a hit no document is parsed: the two sets and the model's name come from the stored
    // result. They are copied before the move below, which leaves shared empty.
    if (std::shared_ptr<const CSharedPreParses::SResult> shared = CSharedPreParses::Find(inputs)) {
        *required = shared->required;
        *exposed = shared->exposed;
        model.GetSkinModel().SetName(shared->modelName.c_str());
        m_sharedPreParse = std::move(shared);
        m_tookSharedPreParse = true;
        return true;
    }
    // Compared with the count after the parse. A hit would not repeat messages, so a pass that
    // logged something, even a mere notice, is not shared.
    const int32_t messages = log->CountMessages();
    // Clears the record of earlier passes, so that HasPreParsedSubSkins below answers for this
    // pass alone.
    m_handler.ForgetSubSkinPreParses();
    const bool parsed = Parse(path, nullptr);
    // Only a pass that said nothing and depended on nothing but its inputs and its documents.
    if (parsed && log->CountMessages() == messages && !m_parser->HasRunBuildTimeScripts() && !m_handler.HasPreParsedSubSkins())
        m_sharedPreParse = CSharedPreParses::Share(std::move(inputs), m_parser->GetDocumentsRead(), *required, *exposed,
                                                   model.GetSkinModel().GetName());
    return parsed;
}

// Parses the document again, this time with the handlers that create widgets. It relies on the
// required set filled by the pre-parse pass, which tells ExposeWindowProperties what to publish.
bool CSkinUIFactory::RunBuildPass(const char* path, const char* text, CModelState* state, const char* message)
{
    LogMessage(2, message);
    m_parser->ResetHandlers();
    m_parser->SetRootElementName(kSkinElement);
    m_handler.ResolvePendingFont();
    m_handler.RegisterElements();
    (void)m_parser->SetStartElementHandler(
        kSkinElement,
        new Core::TArgReturnCommand<CSkinUIFactory, bool, const IConstNamedAttributes&>(this, &CSkinUIFactory::OnSkinStart));
    (void)m_parser->SetEndElementHandler(kSkinElement,
                                         new Core::TReturnCommand<CSkinUIFactory, bool>(this, &CSkinUIFactory::OnSkinEnd));
    CSkinModelFactory& model = m_handler.GetModelFactory();
    model.StartPass();
    // The state belongs to the caller and is lent for this parse only. It is set after StartPass
    // and taken back below, so the factory does not keep the pointer once the load is over.
    model.SetModelStateToLoad(state);
    m_handler.SharePictures(true);
    const bool parsed = Parse(path, text);
    // Reached whether the parse succeeded or failed, because its result is kept and returned only
    // after picture sharing and the model state have been switched off.
    m_handler.SharePictures(false);
    model.SetModelStateToLoad(nullptr);
    return parsed;
}

// Runs the two passes in order and skips the build when the pre-parse failed. After a successful
// PreParseFile or PreParseString only the build pass runs. Nothing here compares the two
// documents, so the caller must load the one it pre-parsed.
bool CSkinUIFactory::Load(const char* path, const char* text, CModelState* state, const char* preParseMessage,
                          const char* parseMessage)
{
    bool result = true;
    if (!m_preParsed) {
        m_preParsed = true;
        m_preParsed = RunPreParsePass(path, text, preParseMessage);
        result = m_preParsed;
    }
    if (result)
        result = RunBuildPass(path, text, state, parseMessage);
    // Covers a failure of either pass. Type 0 marks the failure, while the progress messages of
    // the passes use type 2.
    if (!result)
        LogMessage(0, "Fatal error: skin loading failed");
    // Every load runs its own pre-parse pass unless the caller pre-parsed the document itself.
    m_preParsed = false;
    return result;
}

bool CSkinUIFactory::LoadFile(const char* path, CModelState* state)
{
    return Load(path, nullptr, state, "Pre-Parsing the model...", "Parsing the skin...");
}

bool CSkinUIFactory::LoadString(const char* text, CModelState* state)
{
    // With a null path the text is what gets parsed, so a null text is turned into an empty one
    // first.
    return Load(nullptr, text != nullptr ? text : "", state, "Pre-Parsing the skin...", "Parsing the string...");
}

bool CSkinUIFactory::PreParseFile(const char* path)
{
    // The flag lasts for one load, since Load clears it at its end. If this pass fails the flag
    // stays false, and a following load pre-parses once more.
    m_preParsed = RunPreParsePass(path, nullptr, "Pre-Parsing the model...");
    return m_preParsed;
}

bool CSkinUIFactory::PreParseString(const char* text)
{
    m_preParsed = RunPreParsePass(nullptr, text != nullptr ? text : "", "Pre-Parsing the skin...");
    return m_preParsed;
}

// ---- SKIN

bool CSkinUIFactory::OnSkinPreParseStart(const IConstNamedAttributes& attributes)
{
    // SKIN is the root, so a define set in its start handler is in place before its child elements
    // are parsed.
    m_handler.SetPixelScaleDefine();
    const char* id = attributes.GetValue("id");
    m_handler.GetModelFactory().GetSkinModel().SetName(id != nullptr ? id : "");
    // The right-click action is looked up at link time: the model must make it.
    CModelAttributeGroups(m_handler.GetModelFactory()).AddRequiredIdFromAttribute(attributes, "right_click_action");
    return true;
}

// Hands the attributes of SKIN to the widget that hosts it. The show_ settings, the log path and
// the refresh priority are touched only when the document gives them, while name, author, comment
// and language version are passed on even when missing, as null.
bool CSkinUIFactory::ApplySkinWidgetSettings(const IConstNamedAttributes& attributes)
{
    ISkinWidget& widget = *m_skinWidget;
    if (attributes.GetValue("show_info") != nullptr)
        widget.SetShowInfo(Containers::IsAttributeTrue(attributes, "show_info"));
    if (attributes.GetValue("show_warnings") != nullptr)
        widget.SetShowWarnings(!Containers::IsAttributeFalse(attributes, "show_warnings"));
    if (attributes.GetValue("show_messages") != nullptr)
        widget.SetShowMessages(!Containers::IsAttributeFalse(attributes, "show_messages"));
    if (const char* path = attributes.GetValue("log_file_path"))
        widget.SetLogFilePath(path);
    // Called once the message and log settings above are all in place, and before the descriptive
    // texts are set.
    widget.OnSettingsApplied();
    widget.SetName(attributes.GetValue("name"));
    widget.SetAuthor(attributes.GetValue("author"));
    widget.SetComment(attributes.GetValue("comment"));
    widget.SetEngineVersion(kLanguageVersion);
    widget.SetLanguageVersion(attributes.GetValue("language_version"));
    if (attributes.GetValue("refresh_priority") != nullptr) {
        // "normal" gives 1, "high" gives 2 and any other value, an empty one included, gives 0.
        // The widget and the skin data receive the same number.
        const int priority = Containers::AttributeEquals(attributes, "refresh_priority", "normal") ? 1
                             : Containers::AttributeEquals(attributes, "refresh_priority", "high") ? 2
                                                                                                   : 0;
        widget.SetRefreshPriority(priority);
        m_handler.GetSkinData().SetRefreshPriority(priority);
    }
    ApplyRightClickAction(attributes);
    return true;
}

// Three cases: no attribute clears the widget's action, an empty one installs a command that does
// nothing, and a name is queued to be connected to the model's action of that id. Queueing is
// needed because the action may be defined further down in the document.
void CSkinUIFactory::ApplyRightClickAction(const IConstNamedAttributes& attributes)
{
    const char* action = attributes.GetValue("right_click_action");
    if (action == nullptr) {
        m_skinWidget->SetRightClickAction(nullptr, false);
        return;
    }
    if (*action == '\0')
        m_skinWidget->SetRightClickAction(new CIgnoredClick(), true);
    else
        m_handler.GetModelFactory().QueueConnect<ISkinWidget, DataModel::Objects::IConstAction>(
            m_skinWidget, &ISkinWidget::ConnectRightClickAction, action, true);
    // On unload the connect method is called with null, so the widget lets go of an action that
    // belongs to the model being unloaded. The case without an attribute has returned earlier and
    // registers no such command.
    m_handler.GetSkinData().AddUnloadCommand(new CRightClickDisconnect(
        Core::TArgCommand<ISkinWidget, DataModel::Objects::IConstAction*>(m_skinWidget, &ISkinWidget::ConnectRightClickAction),
        nullptr));
}

// Chooses the background in order of precedence: a loaded image, a colour, then either an empty
// drawing or black. An image that yields nothing falls through to the colour. IsRootHost must
// already be set, as it decides the last case.
bool CSkinUIFactory::ApplyBackground(const IConstNamedAttributes& attributes, bool& backgroundFills)
{
    Graphics::I2DGraphics* background = nullptr;
    backgroundFills = true;
    Graphics::ISharedImageResource* image = nullptr;
    Graphics::ISharedImageResource* mouseMask = nullptr;
    if (attributes.GetValue("background_image") != nullptr)
        m_handler.LoadImageAndMasks(attributes, {"background_image"}, image, mouseMask);
    const char* color = attributes.GetValue("background_color");
    if (image != nullptr) {
        auto* drawer = new Graphics::CImageGraphics();
        drawer->SetImage(image, mouseMask);
        const bool repeat = Containers::IsAttributeTrue(attributes, "repeat");
        const bool stretch = Containers::IsAttributeTrue(attributes, "stretch");
        if (repeat)
            drawer->SetRenderMode(Graphics::kRenderTiled);
        // Comes after the test for repeat, so stretch wins when both are true.
        if (stretch)
            drawer->SetRenderMode(Graphics::kRenderStretched);
        // An image drawn once at its own size may leave part of the area uncovered; only a tiled
        // or stretched one counts as filling it.
        backgroundFills = repeat || stretch;
        background = drawer;
    } else if (color != nullptr) {
        delete mouseMask;
        background =
            new Graphics::CColorDrawer(Containers::GetAttributeColor(attributes, "background_color", Core::CColor()), true);
    } else if (!m_handler.IsRootHost() || Containers::AttributeEquals(attributes, "transparent", "true")) {
        // A skin placed inside a host draws nothing of its own here, so the host shows through. A
        // root skin gets this only when it asks for transparent="true"; otherwise it is painted
        // black.
        background = new Graphics::C2DEmptyGraphics(true, false);
    } else {
        background = new Graphics::CColorDrawer(Core::CColor(0, 0, 0), true);
    }
    m_skinWidget->SetBackgroundGraphics(background);
    return true;
}

// Finds the pixel size of the root, taking the light widget's current size in preference to the
// native one's. With width 400 and height 300 at a scale of 1.5 the result is 600 by 450. With
// neither given, a current size of 200 by 100 becomes 300 by 150.
void CSkinUIFactory::ComputeRootSize(const IConstNamedAttributes& attributes, int& width, int& height) const
{
    Core::C2DSize size;
    if (GUI::ILightWidget* light = m_skinWidget->GetLightWidget())
        size = light->GetSize();
    else if (GUI::IWidget* native = m_skinWidget->GetWidget())
        size = native->GetSize();
    const double scale = m_handler.GetPixelScaleFactor();
    // -1 stands for a missing attribute, so a size written as -1 is treated as not given.
    const double givenWidth = Containers::GetAttributeDoubleStrict(attributes, "width", -1.0);
    const double givenHeight = Containers::GetAttributeDoubleStrict(attributes, "height", -1.0);
    if (givenWidth == -1.0 && givenHeight == -1.0) {
        width = Layout::RoundToInt(size.width * scale);
        height = Layout::RoundToInt(size.height * scale);
        return;
    }
    width = givenWidth != -1.0 ? Layout::RoundToInt(givenWidth * scale) : size.width;
    height = givenHeight != -1.0 ? Layout::RoundToInt(givenHeight * scale) : size.height;
}

// Places the root in one of four ways: a new light root inside a native widget, a native widget
// alone, a native widget hosting a light one, or a light widget alone. The skin widget must supply
// at least one of the two kinds.
bool CSkinUIFactory::PlaceRootWidget(const IConstNamedAttributes& attributes, int width, int height, bool rightClick,
                                     bool backgroundFills)
{
    GUI::IWidget* native = m_skinWidget->GetWidget();
    GUI::ILightWidget* light = m_skinWidget->GetLightWidget();
    const Containers::CNamedAttributes none;
    if (!Containers::IsAttributeFalse(attributes, "light_mode") && !Containers::IsAttributeTrue(attributes, "system_widget") &&
        light == nullptr && native != nullptr) {
        // This arrangement places two widgets, one inside the other. The flags tell OnSkinEnd to
        // close a second set of frames and a second style; the other arrangements clear them,
        // since the factory can be used for several loads.
        m_lightRootFrames = true;
        m_lightRootStyle = true;
        // The native widget is placed with no attributes, because those of SKIN go to the light
        // root below and would otherwise be applied at both levels.
        bool result = m_handler.PlaceNativeWidget(native, none, true, true, true, false, true);
        auto* root = new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::C2DEmptyGraphics(true, false), 1);
        root->SetSize({width, height});
        // The call stands before "&& result" so that the light root is attached even if the first
        // step failed. OnSkinEnd closes two levels either way.
        result = m_handler.AttachLightWidget(root, attributes, false, backgroundFills, true, true, true) && result;
        return result;
    }
    m_lightRootFrames = false;
    m_lightRootStyle = false;
    if (light == nullptr) {
        native->SetSize({width, height});
        const bool applied = m_handler.ApplyNativeWidgetAttributes(native, attributes, rightClick);
        return m_handler.PlaceNativeWidget(native, attributes, backgroundFills, true, true, false, true) && applied;
    }
    if (native != nullptr) {
        native->SetSize({width, height});
        const bool applied = m_handler.ApplyNativeWidgetAttributes(native, attributes, rightClick);
        return m_handler.PlaceHostingWidget(native, light, attributes, backgroundFills, true, true, false, true) && applied;
    }
    light->SetSize({width, height});
    return m_handler.AttachLightWidget(light, attributes, rightClick, backgroundFills, true, true, false);
}

// Makes the cell of the root widget the parent for what follows, unless a host has already
// supplied a parent cell. It has to run after PlaceRootWidget, as it takes whatever cell is
// current at that moment.
void CSkinUIFactory::OpenRootCell(const IConstNamedAttributes& attributes)
{
    // Cleared first, so an early return does not leave the cell of a previous load behind.
    m_rootCell = nullptr;
    if (m_handler.GetBaseState().m_parentLayoutCell != nullptr || m_handler.IsLayoutCellStackEmpty())
        return;
    Layout::ILayoutCell* cell = m_handler.GetCurrentLayoutCell();
    if (cell == nullptr)
        return;
    m_rootCell = cell;
    cell->SetAutoLayout(false, false);
    CSkinUIElementsHandler::CHandlerState state;
    state.m_parentLayoutCell = cell;
    // light_mode="false" thus reaches beyond the root: it also keeps light widgets from being
    // allowed in the new state.
    state.m_lightWidgetsAllowed = !Containers::IsAttributeFalse(attributes, "light_mode");
    m_handler.SetState(state);
}

// Reads "50%" as 50 * 0.01 = 0.5 and "0.5" as it stands, then limits the value to 0 to 1, so
// "150%" gives 1. Without a value the widget's opacity is not touched. The number kept in
// m_windowOpacity becomes the default in ExposeWindowProperties, which must therefore run later.
bool CSkinUIFactory::ApplyWindowOpacity(const IConstNamedAttributes& attributes)
{
    m_windowOpacity = 1.0;
    const char* text = attributes.GetValue(kWindowOpacity);
    if (text == nullptr || *text == '\0')
        return true;
    double opacity = std::strchr(text, '%') != nullptr ? Containers::GetAttributeDouble(attributes, kWindowOpacity, 100.0) * 0.01
                                                       : Containers::GetAttributeDouble(attributes, kWindowOpacity, 1.0);
    opacity = opacity < 0.0 ? 0.0 : (opacity > 1.0 ? 1.0 : opacity);
    m_windowOpacity = opacity;
    m_skinWidget->SetOpacity(opacity);
    return true;
}

bool CSkinUIFactory::ExposeWindowProperties(const IConstNamedAttributes& attributes)
{
    using namespace DataModel::Objects;
    CSkinModelFactory& factory = m_handler.GetModelFactory();
    ISkinModel& model = factory.GetSkinModel();
    bool result = true;
    // Published only if something in the document requires it and no object already goes by that
    // id, so an object of the same name is left in place.
    if (factory.GetRequiredSet().Contains(kWindowOpacity) && factory.GetObjectsDictionary().Find(kWindowOpacity) == nullptr) {
        using CWrapper = DataModel::TCaptureValueWrapper<ISkinWidget, IConstParamInfo, CParamInfo, double, double,
                                                         DataModel::DefaultGetValueConverter<double, double, double>>;
        auto wrapper =
            std::make_unique<CWrapper>(m_skinWidget, &ISkinWidget::GetOpacity, &ISkinWidget::SetOpacity, nullptr, nullptr);
        wrapper->GetInfoRecord().CopyFrom(CParamInfo(kParamContinuous, "Window Opacity", nullptr, nullptr,
                                                     new CParamValueToText("%.2f"), 0.0, 1.0, m_windowOpacity));
        result = CModelAttributeGroups(factory).ReadSubObjectMetadata(wrapper->GetInfoRecord(), attributes, kWindowOpacity);
        result = model.AddParam(kWindowOpacity, wrapper.release(), &factory.GetRequiredSet(), 1) && result;
    }
    // Wrapped without a setter, so the model can read the loaded state and follow its change event
    // but not write it.
    if (factory.GetRequiredSet().Contains(kWindowLoaded)) {
        using CWrapper = DataModel::TConstCaptureValueWrapper<ISkinWidget, IConstParamInfo, CParamInfo, bool,
                                                              DataModel::DefaultGetValueConverter<bool, double, bool>>;
        auto wrapper = std::make_unique<CWrapper>(m_skinWidget, &ISkinWidget::IsLoaded,
                                                  &m_skinWidget->GetLoadedChangedEventProvider(), nullptr);
        wrapper->GetInfoRecord().CopyFrom(CParamInfo(kParamBoolean, "Window Loaded", nullptr, nullptr,
                                                     new CEnumToText("Not loaded;Loaded", 0, false), 0.0, 1.0, 0.0));
        result = model.AddConstParam(kWindowLoaded, wrapper.release(), &factory.GetRequiredSet(), 1) && result;
    }
    return result;
}

// Sets up everything the child elements build on. Each step runs even when an earlier one failed,
// with the failure carried in result, so that the frames and styles OnSkinEnd closes have been
// opened.
bool CSkinUIFactory::OnSkinStart(const IConstNamedAttributes& attributes)
{
    // Must come first: the element style and the choice of background below both ask IsRootHost. A
    // skin is a root host when no parent layout cell was handed to it.
    m_handler.SetRootHost(m_handler.GetBaseState().m_parentLayoutCell == nullptr);
    m_handler.SetHostingWidget(m_skinWidget->GetWidget());
    CSkinModelFactory& model = m_handler.GetModelFactory();
    bool result = model.BeginModel(attributes, false);
    ISkinWidgetOpenList& openList = m_handler.GetSkinData().GetOpenList();
    openList.SetEnabled(false);
    // Becomes the bottom of the stack of open lists, to which windows directly in the skin add
    // their opening command.
    m_handler.PushOpenList(&openList);
    result = m_handler.BeginElementStyle(attributes, m_handler.IsRootHost()) && result;
    // Worked out before ApplySkinWidgetSettings, which replaces the widget's action and would hide
    // one that was there before. An empty attribute alone does not count as wanting right clicks.
    const bool rightClick =
        m_skinWidget->GetRightClickAction() != nullptr ||
        (attributes.GetValue("right_click_action") != nullptr && *attributes.GetValue("right_click_action") != '\0');
    result = ApplySkinWidgetSettings(attributes) && result;
    bool backgroundFills = true;
    result = ApplyBackground(attributes, backgroundFills) && result;
    int width = 0;
    int height = 0;
    // Measured before PlaceRootWidget, which sets the result on the widget whose current size is
    // read here.
    ComputeRootSize(attributes, width, height);
    result = PlaceRootWidget(attributes, width, height, rightClick, backgroundFills) && result;
    OpenRootCell(attributes);
    result = ApplyWindowOpacity(attributes) && result;
    if (m_enclosingSkinData == nullptr)
        result = ExposeWindowProperties(attributes) && result;
    return result;
}

// Closes what PlaceRootWidget and BeginElementStyle opened, frames before styles, with a second
// round of each when a light root was put inside a native widget. FinishBuild comes last, once the
// stacks are unwound, and its result decides the outcome of the element.
bool CSkinUIFactory::OnSkinEnd()
{
    m_handler.PopFrames();
    if (m_lightRootFrames)
        m_handler.PopFrames();
    m_handler.EndElementStyle();
    if (m_lightRootStyle)
        m_handler.EndElementStyle();
    return m_handler.FinishBuild();
}

} // namespace Vesk::AppEngine
