#pragma once
// The skin UI factory: loads the user interface of a skin from a VSML document in two passes over
// the skin parser, a pre-parse pass that only records which model objects the document names, then
// the build pass that creates the model objects and the widgets and connects them. It handles the
// SKIN root element (descriptive attributes, message settings, background, size, the root widget,
// and the skin-level exposures "window.opacity" and "window.loaded"); every other widget element
// goes to its embedded element handler.
//
// The skin widget embeds one factory for its life and calls LoadFile or LoadString for each load,
// then ResetForNextLoad; sub-skins and collection items make one per load.
//
// Main thread: the factory runs on the thread that loads the skin and takes no lock.

#include "framework/appengine/ui/CSharedPreParses.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/IMessageLog.h"

namespace Vesk::AppEngine {

class ISkinUI;
class CModelState;
class CSkinParser;
class ISkinWidget;

// The named constant that tells skins whether a blend mode other than src_over needs "buffered".
inline constexpr const char* kBlendModeRequiresBufferingConstant = "_blend_mode_requires_buffering_";
// The application-framework version index of the running system (fixed on this platform).
inline constexpr int kApplicationFrameworkVersionIndex = 13;

class CSkinUIFactory {
public:
    // log, parser and skinWidget are not owned and outlive the factory; resources may be null;
    // enclosingSkinData is none for every load through the skin engine.
    CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWidget* skinWidget, GUI::IResourcesManager* resources,
                   ISkinUI* enclosingSkinData = nullptr);
    ~CSkinUIFactory();
    CSkinUIFactory(const CSkinUIFactory&) = delete;
    CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;

    // Pre-parse (unless already done) and build; false with "Fatal error: skin loading failed"
    // logged when a pass failed. state (not owned, may be null) is restored by the model build.
    [[nodiscard]] bool LoadFile(const char* path, CModelState* state);
    [[nodiscard]] bool LoadString(const char* text, CModelState* state);
    // Only the pre-parse pass; the next load then runs only its build pass.
    [[nodiscard]] bool PreParseFile(const char* path);
    [[nodiscard]] bool PreParseString(const char* text);
    // A fresh handler state and ResetState; the skin widget calls it after every load.
    void ResetForNextLoad();

    [[nodiscard]] CSkinUIElementsHandler& GetElementsHandler() { return m_handler; }
    [[nodiscard]] bool IsPreParsed() const { return m_preParsed; }
    // Whether the last pre-parse of a file took what an earlier pass found (CSharedPreParses)
    // instead of parsing the file.
    [[nodiscard]] bool TookSharedPreParse() const { return m_tookSharedPreParse; }

    // The SKIN element's handlers (registered by the passes).
    bool OnSkinPreParseStart(const Containers::IConstNamedAttributes& attributes);
    bool OnSkinStart(const Containers::IConstNamedAttributes& attributes);
    bool OnSkinEnd();

private:
    // One pass over a file (document null) or a text.
    bool Load(const char* path, const char* text, CModelState* state, const char* preParseMessage, const char* parseMessage);
    bool RunPreParsePass(const char* path, const char* text, const char* message);
    bool RunBuildPass(const char* path, const char* text, CModelState* state, const char* message);
    // The pre-parse parse of a file, or what a pre-parse of the same file from the same inputs
    // found when nothing it read changed since (CSharedPreParses).
    bool PreParseOrTakeShared(const char* path);
    [[nodiscard]] std::string PreParseInputs(const char* path);
    bool Parse(const char* path, const char* text);
    void LogMessage(int32_t type, const char* text) const;
    // Steps of the SKIN start.
    bool ApplySkinWidgetSettings(const Containers::IConstNamedAttributes& attributes);
    void ApplyRightClickAction(const Containers::IConstNamedAttributes& attributes);
    bool ApplyBackground(const Containers::IConstNamedAttributes& attributes, bool& backgroundFills);
    void ComputeRootSize(const Containers::IConstNamedAttributes& attributes, int& width, int& height) const;
    bool PlaceRootWidget(const Containers::IConstNamedAttributes& attributes, int width, int height, bool rightClick,
                         bool backgroundFills);
    void OpenRootCell(const Containers::IConstNamedAttributes& attributes);
    bool ApplyWindowOpacity(const Containers::IConstNamedAttributes& attributes);
    bool ExposeWindowProperties(const Containers::IConstNamedAttributes& attributes);

    Core::IMessageLog* m_log;
    CSkinParser* m_parser;
    bool m_preParsed = false;
    ISkinWidget* m_skinWidget;
    bool m_lightRootFrames = false;
    bool m_lightRootStyle = false;
    ISkinUI* m_enclosingSkinData;
    CSkinUIElementsHandler m_handler;
    // The last pre-parse result shared (held so that it lives while this factory may load again).
    std::shared_ptr<const CSharedPreParses::SResult> m_sharedPreParse;
    bool m_tookSharedPreParse = false;
    // The opacity of the SKIN element (the default of "window.opacity").
    double m_windowOpacity = 1.0;
    Layout::ILayoutCell* m_rootCell = nullptr;
};

} // namespace Vesk::AppEngine
