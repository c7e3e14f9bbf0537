/*
 * Drives a parser over a model document in two passes that share one element table, choosing per
 * pass which handlers of each row are installed. The constructor gathers the defines and registers
 * the action factories and the parse handlers; each pass then resets the parser's handlers,
 * installs its own, hands over the defines, tells the action registries and parses. The pre-parse
 * result is kept in a flag that decides whether the parse pass runs it first. Objects, identifier
 * sets and the script engine come from the outer model when there is one, else from the skin
 * model.
 */
#include "framework/appengine/model/CSkinModelFactory.h"

#include <cfloat>
#include <cstdio>
#include <string>

#include "framework/appengine/actions/ModelActionFactories.h"
#include "framework/appengine/model/CAppObjectsDictionary.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/core/IRefreshTime.h"
#include "framework/scripting/CASAppScriptEngineFactory.h"
#include "framework/scripting/IAppScriptEngine.h"

namespace Vesk::AppEngine {

namespace {

// A parser handler that runs one element handler of the table on its factory.
class CModelStartCommand : public StartElementCommand {
public:
    CModelStartCommand(CSkinModelFactory& factory, ModelStartHandler handler) : m_factory(factory), m_handler(handler) {}
    // The handler's result goes back to the parser unchanged.
    bool Execute(const Containers::IConstNamedAttributes& attributes) override { return m_handler(m_factory, attributes); }

private:
    CSkinModelFactory& m_factory;
    ModelStartHandler m_handler;
};

class CModelEndCommand : public EndElementCommand {
public:
    CModelEndCommand(CSkinModelFactory& factory, ModelEndHandler handler) : m_factory(factory), m_handler(handler) {}
    bool Execute() override { return m_handler(m_factory); }

private:
    CSkinModelFactory& m_factory;
    ModelEndHandler m_handler;
};

// The script engine factory of every skin model that is not given another one; it keeps no state.
AppEngineAngelScript::CASAppScriptEngineFactory& ApplicationScriptEngineFactory()
{
    // Made on the first call and kept until the program ends, so a model may hold its address
    // after this factory is gone.
    static AppEngineAngelScript::CASAppScriptEngineFactory factory;
    return factory;
}

void CopyAttributes(const Containers::IConstNamedAttributes& source, Containers::CNamedAttributes& target)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(source.NewNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(source.NewValuesIterator());
    // Names and values are paired by position, so both iterators move together; the walk ends with
    // the shorter one.
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        target.SetValue(names->GetValue(), values->GetValue());
}

} // namespace

CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* skinModel, ISkinModel* outerModel)
    : m_log(log), m_parser(parser), m_skinModel(skinModel), m_outerModel(outerModel)
{
    VESK_ASSERT(log != nullptr && parser != nullptr && skinModel != nullptr);
    PointAtModelSets();
    // With an outer model the scripts run in that model's engine, so its engine factory is left as
    // it is.
    if (m_outerModel == nullptr)
        (void)m_skinModel->SetScriptEngineFactory(&ApplicationScriptEngineFactory());
    CopyAttributes(CSkinParser::GetSystemDefines(), m_defines);
    // The saved context is owned here and freed at the end of the constructor; when there is none,
    // the system defines stand alone.
    std::unique_ptr<CSkinParserContext> context(m_parser->SaveContext(CSkinParserContext::kDefines));
    if (context)
        CopyAttributes(context->m_defines, m_defines);
    AddNamedConstants();
    // The table must be filled before RegisterModelElements below, which installs handlers from
    // the rows present at that moment.
    AddModelElementGroups(m_elements);
    RegisterModelActionFactories(*this);
    RegisterModelElements();
}

CSkinModelFactory::~CSkinModelFactory() = default;

void CSkinModelFactory::PointAtModelSets()
{
    // All three pointers come from the same model, so that what the sets let through is looked up
    // in the matching dictionary.
    ISkinModel& model = m_outerModel != nullptr ? *m_outerModel : *m_skinModel;
    m_objects = &model.GetObjects();
    m_requiredSet = &model.GetRequiredSet();
    m_exposedSet = &model.GetExposedSet();
}

void CSkinModelFactory::AddNamedConstants()
{
    // "%f" of the largest double: 309 digits and ".000000".
    char text[400];
    // The longest text is 309 + 1 + 6 = 316 characters and a terminator, which fits the 400.
    std::snprintf(text, sizeof(text), "%f", DBL_MAX);
    m_defines.SetValue(kParamMaxDefine, text);
    // 9007199254740992 is 2 to the power 53: up to it a double holds every whole number exactly,
    // while 2^53 + 1 has no double of its own.
    std::snprintf(text, sizeof(text), "%llu", 9007199254740992ULL);
    m_defines.SetValue(kParamMaxIntDefine, text);
    m_defines.SetValue(kVsmlVersionDefine, kVsmlVersion);
}

bool CSkinModelFactory::RegisterCustomActionFactory(const char* name, ICustomActionFactory* factory, bool owned)
{
    // The log is set before the registry sees the factory; a null factory is passed on for the
    // registry to answer.
    if (factory != nullptr)
        factory->SetMessageLog(m_log);
    return m_customActions.AddActionFactory(name, factory, owned, this);
}

bool CSkinModelFactory::UnregisterCustomActionFactory(const char* name)
{
    return m_customActions.RemoveActionFactory(name);
}

bool CSkinModelFactory::RegisterBuiltInActionFactory(const char* name, ICustomActionFactory* factory, bool owned)
{
    if (factory != nullptr)
        factory->SetMessageLog(m_log);
    return m_builtInActions.AddActionFactory(name, factory, owned, this);
}

const SActionFactoryEntry* CSkinModelFactory::FindActionFactory(const char* type) const
{
    // The custom registry is asked first, so a custom factory hides a built-in one of the same
    // type.
    const SActionFactoryEntry* entry = m_customActions.Find(type);
    return entry != nullptr ? entry : m_builtInActions.Find(type);
}

void CSkinModelFactory::SetDefine(const char* name, const char* value)
{
    // Changes the factory's own list; the parser gets the value at the next ApplyDefines, which
    // StartPass calls.
    m_defines.SetValue(name, value);
}

IAppScriptEngineFactory* CSkinModelFactory::SetScriptEngineFactory(IAppScriptEngineFactory* factory)
{
    return (m_outerModel != nullptr ? m_outerModel : m_skinModel)->SetScriptEngineFactory(factory);
}

void CSkinModelFactory::SetOuterModel(ISkinModel* outerModel)
{
    // Connect commands queued earlier keep the dictionary they were made with, because
    // QueueConnect hands them the pointer of that moment. Null goes back to the skin model's own
    // sets.
    m_outerModel = outerModel;
    PointAtModelSets();
}

IAppScriptEngine* CSkinModelFactory::GetScriptEngine()
{
    return (m_outerModel != nullptr ? m_outerModel : m_skinModel)->GetOrCreateScriptEngine();
}

bool CSkinModelFactory::AcceptsScriptText(const char* element) const
{
    // Asks the same model that GetScriptEngine uses, so the answer fits the engine that would run
    // the text.
    const Graphics::CSkinFileAccess& access = (m_outerModel != nullptr ? m_outerModel : m_skinModel)->GetFileAccess();
    if (!access.IsTrusted())
        return true;
    const std::string* outside = m_parser->FindTextSourceOutside(access);
    if (outside == nullptr)
        return true;
    LogError((std::string(element) + ": script text refused, the file is outside the skin folder (" + *outside + ")").c_str());
    return false;
}

IAppScriptEngine* CSkinModelFactory::GetExistingScriptEngine() const
{
    // Unlike GetScriptEngine, this does not ask the model to create an engine.
    return (m_outerModel != nullptr ? m_outerModel : m_skinModel)->GetScriptEngine();
}

void CSkinModelFactory::RegisterModelElements()
{
    m_parser->SetReportUnknownElements(true);
    InstallHandlers(&SModelElementHandlers::parseStart, &SModelElementHandlers::parseEnd);
}

void CSkinModelFactory::RegisterPreParseElements()
{
    // Rows without pre-parse handlers are not installed in this pass, so elements without a
    // handler are expected here and not reported.
    m_parser->SetReportUnknownElements(false);
    InstallHandlers(&SModelElementHandlers::preParseStart, &SModelElementHandlers::preParseEnd);
}

void CSkinModelFactory::InstallHandlers(ModelStartHandler SModelElementHandlers::*start,
                                        ModelEndHandler SModelElementHandlers::*end)
{
    // The member pointers pick the pass: with preParseStart and preParseEnd, those two fields of
    // each row are read. Start and end are tested separately, since a row may have just one. The
    // commands refer to this factory, so they must not run after it is destroyed.
    for (const auto& [name, handlers] : m_elements.GetRows()) {
        if (handlers.*start != nullptr)
            m_parser->SetStartElementHandler(name.c_str(), new CModelStartCommand(*this, handlers.*start));
        if (handlers.*end != nullptr)
            m_parser->SetEndElementHandler(name.c_str(), new CModelEndCommand(*this, handlers.*end));
    }
}

void CSkinModelFactory::ApplyDefines()
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(m_defines.NewNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(m_defines.NewValuesIterator());
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        m_parser->SetDefine(names->GetValue(), values->GetValue());
}

void CSkinModelFactory::StartPass()
{
    // Defines go in before the parse starts, so that the document can use them from its first
    // element.
    ApplyDefines();
    m_customActions.NotifyPassStart();
    m_builtInActions.NotifyPassStart();
}

void CSkinModelFactory::LogInfo(const char* text) const
{
    if (m_log != nullptr)
        m_log->Log(2, text, 0);
}

void CSkinModelFactory::LogError(const char* text) const
{
    if (m_log != nullptr)
        m_log->Log(0, text, 0);
}

bool CSkinModelFactory::RunPreParsePass(const char* path)
{
    // Drops the handlers of the other pass, such as the parse handlers the constructor installed;
    // a row with no pre-parse handler would otherwise still create objects.
    m_parser->ResetHandlers();
    m_parser->SetRootElementName("MODEL");
    LogInfo("Pre-Parsing the model...");
    RegisterPreParseElements();
    StartPass();
    // Emptied before parsing, so that the formulas kept are those of this run.
    m_preParsedFormulas.Clear();
    m_preParsed = m_parser->ParseFile(path);
    return m_preParsed;
}

bool CSkinModelFactory::PreParseModel(const char* path)
{
    if (RunPreParsePass(path))
        return true;
    LogError("Fatal error: model parsing failed");
    return false;
}

bool CSkinModelFactory::ParseModel(const char* path, bool preParse)
{
    // A successful PreParseModel is not repeated: its flag holds until Clean. After a failed one
    // the flag is false, so the pre-parse is tried again here.
    if (preParse && !m_preParsed && !RunPreParsePass(path)) {
        LogError("Fatal error: model parsing failed");
        return false;
    }
    // An empty set contains nothing, so with no recorded identifiers the "*" pattern makes each
    // one required. If a pre-parse did run, its recorded set is used even when preParse is false.
    if (!preParse && !m_preParsed)
        m_requiredSet->Add("*");
    LogInfo("Parsing the model...");
    m_parser->ResetHandlers();
    m_parser->SetRootElementName("MODEL");
    RegisterModelElements();
    StartPass();
    const bool parsed = m_parser->ParseFile(path);
    // Done before the result is looked at, so a failed parse leaves no formulas behind either.
    m_preParsedFormulas.Clear();
    if (!parsed) {
        LogError("Fatal error: model parsing failed");
        return false;
    }
    return true;
}

const Containers::IConstNamedAttributes*
CSkinModelFactory::KeepRecordedAttributes(const Containers::IConstNamedAttributes& attributes)
{
    // Each copy has its own allocation, so the returned pointer stays valid while the vector
    // grows, until it is released.
    return m_recordedAttributes.emplace_back(std::make_unique<Containers::CNamedAttributes>(attributes)).get();
}

void CSkinModelFactory::ReleaseRecordedAttributes(const Containers::IConstNamedAttributes* attributes)
{
    // Compares addresses, not contents; a pointer that is not kept here removes nothing.
    std::erase_if(m_recordedAttributes, [attributes](const auto& kept) { return kept.get() == attributes; });
}

void CSkinModelFactory::QueuePreLinkCommand(Command* command)
{
    if (command != nullptr)
        m_preLinkQueue.emplace_back(command);
}

void CSkinModelFactory::QueueLinkCommand(Command* command)
{
    if (command != nullptr)
        m_linkQueue.emplace_back(command);
}

void CSkinModelFactory::QueuePostBuildCommand(Command* command)
{
    if (command != nullptr)
        m_postBuildQueue.emplace_back(command);
}

bool CSkinModelFactory::RunQueue(CommandQueue& queue)
{
    bool result = true;
    // By index: a command may queue more, which run in this pass too.
    for (std::size_t index = 0; index < queue.size(); ++index) {
        // A failure is remembered but does not stop the rest. With three commands where the second
        // queues another, the loop also runs index 3, as the size is read again each time.
        if (!queue[index]->Execute())
            result = false;
    }
    // Commands are destroyed together after the last one has run, so none is freed while it
    // executes.
    queue.clear();
    return result;
}

void CSkinModelFactory::Clean()
{
    m_persistentSet.Clear();
    // Makes the next ParseModel with preParse run the pre-parse again. Defines, registries,
    // element table and formula curves stay for the next load.
    m_preParsed = false;
    m_preParsedFormulas.Clear();
    m_preLinkQueue.clear();
    m_linkQueue.clear();
    // Script section numbers start at 1 again for each file path.
    m_scriptLoadCounts.clear();
    m_countSetters.clear();
}

} // namespace Vesk::AppEngine
