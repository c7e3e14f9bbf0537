// The directives the parser handles itself (INCLUDE, INCLUDE_ONCE, DEFINE, UNDEFINE, TEMPLATE,
// TEMPLATE_UNLOAD, VARIABLE, LOCAL_VARIABLE, REPEAT), template invocation and the build-time script.
#include "framework/appengine/parser/CSkinParser.h"

#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/containers/SubstituteNames.h"
#include "framework/core/events/TArgReturnCommand.h"
#include "framework/core/events/TReturnCommand.h"
#include "framework/core/system/Paths.h"
#include "framework/graphics/SkinPaths.h"
#include "framework/math/CFormulaParser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Vesk::AppEngine {

namespace {

// Text reaches the parser here by reading a file or a string, or by replaying a recorded template
// or REPEAT body, and both lead back into the same handlers while the outer call is still running.
// State a nested call could overwrite is therefore copied into locals first, and what is pushed on
// shared stacks is taken off in reverse order. InvokeTemplate starts a replay and FinishInvocation
// completes one that paused. Variable values end up in the context's defines, with a note of the
// file they came from when it lies outside a trusted skin's folder, and that origin later decides
// which script engine runs their text.
constexpr int32_t kError = 0;
constexpr int32_t kWarning = 1;

using StartCommand = Core::TArgReturnCommand<CSkinParser, bool, const Containers::IConstNamedAttributes&>;
using EndCommand = Core::TReturnCommand<CSkinParser, bool>;

// A whole number within the int range is written as such; anything else with 17 significant digits.
std::string FormulaValueText(double value)
{
    // The range is tested before the cast because converting a double outside the int range is
    // undefined, and infinities and NaN fail at isfinite. So 3.0 becomes "3", while 2.5 goes on to
    // the general format.
    if (std::isfinite(value) && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() &&
        value == std::trunc(value))
        return std::to_string(static_cast<int>(value));
    // The longest output of this format is 24 characters (sign, 17 digits, point, exponent such as
    // e-308), so 64 bytes cannot truncate it. Seventeen digits let the text be read back as the
    // same double; 0.1 is written 0.10000000000000001.
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Compares text only and does not look at the file system, so ConfineSkinFile still passes the
// relative part to ResolveSkinPath. On false, relative is left as it was.
bool IsInsideFolder(const std::string& folder, const std::string& path, std::string& relative)
{
    // Trailing slashes are dropped so that the folder can be given with or without them; an empty
    // folder contains nothing.
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // The character after the root must be a slash, or a sibling would match: with root /skins/a,
    // /skins/a/x.xml gives x.xml but /skins/ab/x.xml is rejected. The size test demands at least
    // one character after that slash and keeps the index within the path.
    if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/')
        return false;
    relative = path.substr(root.size() + 1);
    return true;
}

} // namespace

void CSkinParser::RegisterDirectives()
{
    // A row gives both handlers of a directive. Those whose work is done at the start tag share
    // OnDirectiveEnd.
    const struct {
        const char* name;
        StartCommand::Member start;
        EndCommand::Member end;
    } directives[] = {
        {"INCLUDE", &CSkinParser::OnInclude, &CSkinParser::OnDirectiveEnd},
        {"INCLUDE_ONCE", &CSkinParser::OnIncludeOnce, &CSkinParser::OnDirectiveEnd},
        {"DEFINE", &CSkinParser::OnDefineStart, &CSkinParser::OnDefineEnd},
        {"UNDEFINE", &CSkinParser::OnUndefineStart, &CSkinParser::OnUndefineEnd},
        {"TEMPLATE", &CSkinParser::OnTemplateStart, &CSkinParser::OnTemplateEnd},
        // Its end is claimed too, so that a writer never writes an end tag without its start.
        {"TEMPLATE_UNLOAD", &CSkinParser::OnTemplateUnload, &CSkinParser::OnDirectiveEnd},
        {"VARIABLE", &CSkinParser::OnVariable, &CSkinParser::OnDirectiveEnd},
        {"LOCAL_VARIABLE", &CSkinParser::OnLocalVariable, &CSkinParser::OnDirectiveEnd},
        {"REPEAT", &CSkinParser::OnRepeatStart, &CSkinParser::OnRepeatEnd},
    };
    for (const auto& directive : directives) {
        (void)SetStartElementHandler(directive.name, new StartCommand(this, directive.start));
        (void)SetEndElementHandler(directive.name, new EndCommand(this, directive.end));
    }
}

// ---- INCLUDE

bool CSkinParser::ConfineSkinFile(const char* path, std::string& out) const
{
    // The skin's own folder is tried before the shared ones, and a path that lies in one folder
    // but does not resolve there still gets its chance in the next. The caller must go on with
    // out, the resolved path, and not with the path it passed in.
    std::string relative;
    if (IsInsideFolder(m_context.m_skinFolder, path, relative) &&
        Graphics::ResolveSkinPath(m_context.m_skinFolder, relative, out, nullptr))
        return true;
    for (const std::string& folder : m_sharedSkinFolders) {
        if (IsInsideFolder(folder, path, relative) && Graphics::ResolveSkinPath(folder, relative, out, nullptr))
            return true;
    }
    return false;
}

bool CSkinParser::IncludeFile(const char* path, bool ignoreMissing)
{
    // Confinement comes first, so ignore_missing cannot turn a refused path into a success.
    std::string confined;
    if (!ConfineSkinFile(path, confined)) {
        Log(kError, std::string(path) + ": INCLUDE refused, the file is outside the skin folders or is not a regular file");
        return false;
    }
    if (ignoreMissing && !FileExists(confined.c_str()))
        return true;
    // ReadDocument raises the depth for each document being read, the outermost one included. With
    // a limit of 32, an include met at depth 32 is still read, as the 32nd nested one, and one met
    // at depth 33 is refused.
    if (m_documentDepth > kMaxIncludeDepth) {
        Log(kError, std::string(path) + ": INCLUDE refused, includes nest more than 32 deep");
        return false;
    }
    // Open files are compared by their resolved path, so another spelling of the same file is
    // still recognised. If the path cannot be resolved the check is skipped and ParseDocumentFile
    // decides the outcome.
    std::string real;
    if (System::ResolveExistingPath(confined, real) &&
        std::find(m_openFiles.begin(), m_openFiles.end(), real) != m_openFiles.end()) {
        Log(kError, std::string(path) + ": recursive INCLUDE refused, the file is already being read");
        return false;
    }
    return ParseDocumentFile(confined.c_str());
}

bool CSkinParser::OnInclude(const Containers::IConstNamedAttributes& attributes)
{
    // Inline content wins over the file attribute, even when it is empty. It does not pass through
    // IncludeFile, so the depth limit has to be tested here as well; otherwise content that
    // includes content could nest without this bound.
    if (const char* content = attributes.GetValue("content")) {
        if (m_documentDepth > kMaxIncludeDepth) {
            Log(kError, "INCLUDE refused: includes nest more than 32 deep");
            return false;
        }
        return ParseDocumentText(content);
    }
    std::unique_ptr<char[]> path(Containers::GetAttributePath(attributes, "file", GetSkinFolder()));
    if (path == nullptr || path[0] == '\0') {
        Log(kError, std::string(path == nullptr ? "" : path.get()) + ": file does not exist");
        return false;
    }
    return IncludeFile(path.get(), Containers::AttributeEquals(attributes, "ignore_missing", "true"));
}

bool CSkinParser::OnIncludeOnce(const Containers::IConstNamedAttributes& attributes)
{
    std::unique_ptr<char[]> path(Containers::GetAttributePath(attributes, "file", GetSkinFolder()));
    if (path == nullptr || path[0] == '\0') {
        Log(kError, ": file does not exist");
        return false;
    }
    // The path is recorded before the file is read, so a file that names itself in INCLUDE_ONCE is
    // skipped quietly instead of being reported as recursive. An include that fails is not tried
    // again either. OnInclude makes no entry here, so a file read by a plain INCLUDE can still be
    // read once more.
    if (!m_includedOnce.insert(path.get()).second)
        return true;
    return IncludeFile(path.get(), Containers::AttributeEquals(attributes, "ignore_missing", "true"));
}

// ---- DEFINE, UNDEFINE, TEMPLATE

bool CSkinParser::OnDefineStart(const Containers::IConstNamedAttributes&)
{
    m_inDefine = true;
    return true;
}

bool CSkinParser::OnDefineEnd()
{
    m_inDefine = false;
    return true;
}

bool CSkinParser::OnUndefineStart(const Containers::IConstNamedAttributes&)
{
    m_inUndefine = true;
    return true;
}

bool CSkinParser::OnUndefineEnd()
{
    m_inUndefine = false;
    return true;
}

bool CSkinParser::OnTemplateStart(const Containers::IConstNamedAttributes& attributes)
{
    // Set before BeginDefinition can fail, so the flag stays up until OnTemplateEnd even for a
    // definition that was refused.
    m_inTemplate = true;
    if (!m_context.m_templates.BeginDefinition(attributes))
        return false;
    const char* id = attributes.GetValue("id");
    // The template remembers the file that defined it. InvokeTemplate puts that file on
    // m_replayedFiles, where FindTextSourceOutside uses it to judge the text the template
    // produces, wherever it is invoked from.
    if (IParsedTemplate* defined = id != nullptr ? m_context.m_templates.Find(id) : nullptr)
        defined->SetSourceFile(m_context.m_currentFile);
    return true;
}

bool CSkinParser::OnTemplateEnd()
{
    (void)m_context.m_templates.EndDefinition();
    m_inTemplate = false;
    return true;
}

bool CSkinParser::OnTemplateUnload(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("template_id");
    if (id == nullptr || *id == '\0')
        return true;
    IParsedTemplate* parsedTemplate = m_context.m_templates.Find(id);
    if (parsedTemplate == nullptr)
        return true;
    // A template with an instance on the stack may still be replaying or be paused until its
    // invoking element ends, and that instance points to it, so deleting it now would leave a
    // dangling pointer. Null entries are the separators InvokeTemplate pushes.
    for (IParsedTemplateInstance* instance : m_instanceStack) {
        if (instance != nullptr && instance->GetTemplate() == parsedTemplate) {
            Log(kWarning, "Line " + std::to_string(GetCurrentLineNumber()) + ":'" + id +
                              ": TEMPLATE_UNLOAD directive ignored. Cannot undefine a template from within itself.");
            return true;
        }
    }
    // Detach takes the template out of the collection and leaves it to the caller to delete.
    delete m_context.m_templates.Detach(id);
    return true;
}

// ---- Template invocation

bool CSkinParser::InvokeTemplate(const char* name, IParsedTemplate& parsedTemplate,
                                 const Containers::IConstNamedAttributes& attributes)
{
    // Counts the live instances of this one template, which catches a template that invokes itself
    // directly or through others. The null pushed for a refused invocation matters:
    // FinishInvocation pops one entry per call, and without it would finish an outer invocation
    // instead.
    if (parsedTemplate.GetInstanceCount() >= kMaxTemplateInstances) {
        Log(kWarning, std::string("Recursion detected: '") + name + " has been recursively instantiated more than 128 times.");
        m_pendingInvocations.push_back(nullptr);
        AbandonReplay(&parsedTemplate);
        return false;
    }
    // This limit counts replays in progress across all templates, so it also bounds a long chain
    // of different templates that never reaches the limit of a single one.
    if (m_nestedInvocations >= kMaxNestedTemplateInvocations) {
        Log(kError, std::string("'") + name + "': templates invoked more than 256 deep, invocation ignored.");
        m_pendingInvocations.push_back(nullptr);
        AbandonReplay(nullptr);
        return false;
    }
    // The invocation's values (its parameters) came from where its own text came from.
    const std::vector<std::string> sources = m_elementSources;
    static const Containers::CNamedAttributes noAttributes;
    EStartVerdict verdict = EStartVerdict::kDispatched;
    (void)StartRules("_TEMPLATE_INSTANCE_", noAttributes, verdict);
    IParsedTemplateInstance* instance = parsedTemplate.NewInstance(attributes, this);
    // The null marks where a named invocation begins on the stack; RemoveFromInstanceStack takes
    // it away together with the instance.
    m_instanceStack.push_back(nullptr);
    m_instanceStack.push_back(instance);
    ++m_nestedInvocations;
    // m_replayedFiles holds pointers, so the strings must outlive the replay: sources is a local
    // copy for that reason and not m_elementSources itself, which nested elements may change.
    PushReplayedFiles(&parsedTemplate.GetSourceFile(), sources);
    // True means the template was replayed to its end. False means it paused, and the instance
    // must live on until FinishInvocation resumes it.
    const bool finished = instance->Continue();
    // Removes what PushReplayedFiles added: the template's file plus one entry per source, so
    // three entries for two sources.
    m_replayedFiles.resize(m_replayedFiles.size() - 1 - sources.size());
    --m_nestedInvocations;
    // The instance leaves the stack before it is deleted, so no stale pointer remains.
    // EndAbandonAfter comes last because it tests whether the template has any instance left.
    if (finished) {
        RemoveFromInstanceStack(instance, true);
        delete instance;
        instance = nullptr;
        EndAbandonAfter(parsedTemplate);
    } else if (!sources.empty()) {
        // The pointers to the local copy are already gone from m_replayedFiles, so a paused
        // instance needs its sources kept elsewhere until FinishInvocation pushes them again.
        m_invocationSources[instance] = sources;
    }
    // The instance's end nests as its start: a replay paused inside an element of the template
    // ends the instance only once that element ends (FinishInvocation).
    if (instance == nullptr || !instance->IsPausedInsideElement())
        (void)EndRules("_TEMPLATE_INSTANCE_");
    // Null when the replay has already finished, so that each successful or refused invocation
    // leaves exactly one entry for FinishInvocation.
    m_pendingInvocations.push_back(instance);
    return true;
}

// A refused invocation would otherwise leave its callers replaying the rest of their content, and a
// template that invokes itself twice or more doubles that rest at every level: the replay of the
// template (of every template, for the nesting limit) stops until its outermost instance ends.
void CSkinParser::AbandonReplay(const IParsedTemplate* parsedTemplate)
{
    // A second template refused meanwhile: the replay stops up to the outermost invocation.
    m_abandonedTemplate = !m_abandoning || m_abandonedTemplate == parsedTemplate ? parsedTemplate : nullptr;
    m_abandoning = true;
}

void CSkinParser::EndAbandonAfter(const IParsedTemplate& parsedTemplate)
{
    // Called after an instance has been deleted and m_nestedInvocations lowered, since both tests
    // below look for zero.
    if (!m_abandoning)
        return;
    // With one abandoned template, the replay resumes once that template has no instance left;
    // with a null template, which stands for all of them, it resumes once no replay is in
    // progress.
    const bool outermostEnded = m_abandonedTemplate != nullptr
                                    ? m_abandonedTemplate == &parsedTemplate && parsedTemplate.GetInstanceCount() == 0
                                    : m_nestedInvocations == 0;
    if (outermostEnded) {
        m_abandoning = false;
        m_abandonedTemplate = nullptr;
    }
}

void CSkinParser::FinishInvocation(const char*)
{
    if (m_pendingInvocations.empty())
        return;
    // The last entry belongs to the innermost invocation, as invocations end in the reverse of the
    // order they started. A null entry was refused or is already finished, so there is nothing to
    // resume.
    IParsedTemplateInstance* instance = m_pendingInvocations.back();
    m_pendingInvocations.pop_back();
    if (instance == nullptr)
        return;
    // The sources are moved into a local so that the pointers pushed below stay valid whatever the
    // nested replay does to the map.
    std::vector<std::string> sources;
    if (const auto found = m_invocationSources.find(instance); found != m_invocationSources.end()) {
        sources = std::move(found->second);
        m_invocationSources.erase(found);
    }
    // The resumed part counts as a nested replay again and gets its files back, so that depth and
    // origin are judged as in the first part.
    ++m_nestedInvocations;
    PushReplayedFiles(instance->GetTemplate() != nullptr ? &instance->GetTemplate()->GetSourceFile() : nullptr, sources);
    // When the pause lies inside an element of the template, that element is completed first, then
    // the end rules run, and only then the rest is replayed; this keeps the start and end rules
    // properly nested.
    if (instance->IsPausedInsideElement()) {
        instance->ContinueToTopLevel();
        (void)EndRules("_TEMPLATE_INSTANCE_");
    }
    (void)instance->Continue();
    m_replayedFiles.resize(m_replayedFiles.size() - 1 - sources.size());
    --m_nestedInvocations;
    RemoveFromInstanceStack(instance, true);
    // Read before the instance is deleted, since EndAbandonAfter needs the template afterwards.
    IParsedTemplate* parsedTemplate = instance->GetTemplate();
    delete instance;
    if (parsedTemplate != nullptr)
        EndAbandonAfter(*parsedTemplate);
}

void CSkinParser::PushReplayedFiles(const std::string* templateFile, const std::vector<std::string>& sources)
{
    m_replayedFiles.push_back(templateFile);
    for (const std::string& source : sources)
        m_replayedFiles.push_back(&source);
}

void CSkinParser::RemoveFromInstanceStack(IParsedTemplateInstance* instance, bool withSeparator)
{
    // Searches from the top, where the instance being finished normally is, and does nothing if it
    // is absent.
    const auto found = std::find(m_instanceStack.rbegin(), m_instanceStack.rend(), instance);
    if (found == m_instanceStack.rend())
        return;
    // Turns the reverse iterator into a forward one at the instance itself; found.base() is one
    // past it. From null, A, null, B, removing B with its separator erases the last two entries
    // and leaves null, A.
    auto position = std::next(found).base();
    // A named invocation sits right after its null separator.
    if (withSeparator && position != m_instanceStack.begin() && *std::prev(position) == nullptr)
        --position;
    m_instanceStack.erase(position, found.base());
}

const std::string* CSkinParser::FindTextSourceOutside(const Graphics::CSkinFileAccess& access) const
{
    // Every origin has to be the skin's own for the answer to be null; the first foreign one
    // decides. The pointer refers to strings the parser holds, so use it before they change.
    if (!access.IsOwnFile(m_context.m_currentFile))
        return &m_context.m_currentFile;
    for (const std::string* file : m_replayedFiles) {
        // A template of unknown origin (restored from a stored document) has the trust of the
        // file that replays it.
        if (file != nullptr && !file->empty() && !access.IsOwnFile(*file))
            return file;
    }
    for (const std::string& file : m_elementSources) {
        if (!access.IsOwnFile(file))
            return &file;
    }
    return nullptr;
}

// ---- VARIABLE and LOCAL_VARIABLE

bool CSkinParser::EvaluateFormula(const char* text, double& value)
{
    // Most formulas of a skin are arithmetic on the numbers its templates and repeats put in, each
    // text seen once: they are worked out without a constant made and kept for them.
    if (Math::CFormulaParser::ReadWholeNumberArithmetic(text, value))
        return true;
    // Failed parses are cached too, as null, so a bad formula that keeps coming back is parsed
    // only once. On failure value is not set.
    auto found = m_formulas.find(std::string_view(text));
    if (found == m_formulas.end())
        found = m_formulas.emplace(text, std::unique_ptr<Math::IConstant>(Math::CFormulaParser().ParseConstant(text))).first;
    if (found->second == nullptr)
        return false;
    value = found->second->GetValue();
    return true;
}

// The build-time scripts of a parse (the build of the script file and every VARIABLE script, those
// of the collection items it builds included) run within one budget: each run gets what the runs
// before it left. Text runs with machine access only when it came from a file inside a trusted
// skin's own folder.
template <class Work>
bool CSkinParser::RunBuildTimeScript(const std::string& file, Work work)
{
    // A parser that may not run scripts ends the document at the first attempt, not just the
    // directive.
    if (!m_runsBuildTimeScripts) {
        StopDocument();
        return false;
    }
    const std::chrono::milliseconds left = m_budget->TakeScriptTime(m_log);
    if (left.count() <= 0) {
        m_success = false;
        return false;
    }
    // The engine is chosen by the origin of the text: trusted access needs both a trusted skin and
    // a file of its own. A file outside the folder gets the other kind even in a trusted skin.
    const Graphics::CSkinFileAccess access = GetScriptFileAccess();
    m_ranScripts = true;
    AngelScriptEngine::CASEngine* engine =
        m_scripts.GetEngine(access.IsTrusted() && access.IsOwnFile(file), access.GetSkinFolder(), m_log);
    if (engine == nullptr)
        return false;
    // The run is limited to the time left, and what it used is charged whether it succeeded or
    // not, so failing scripts also consume the budget.
    engine->SetTimeBudget(left);
    const auto start = std::chrono::steady_clock::now();
    const bool result = work(*engine);
    m_budget->SpendScriptTime(std::chrono::steady_clock::now() - start);
    return result;
}

// A variable's value is at most kMaxSubstitutedLength bytes and counts as produced text.
bool CSkinParser::StoreVariable(const char* id, const char* value)
{
    const std::size_t length = std::strlen(value);
    if (length > Containers::kMaxSubstitutedLength) {
        Log(kError, std::string(id) + ": a variable's value may be at most " + std::to_string(Containers::kMaxSubstitutedLength) +
                        " bytes");
        return false;
    }
    // The budget is charged before the define is written, so a refused value leaves the previous
    // one in place.
    if (!SpendProducedText(static_cast<long long>(length)))
        return false;
    m_context.m_defines.SetValue(id, value);
    // A value whose text came from outside a trusted skin's folder keeps that file's trust.
    NoteSource(m_context.m_outsideDefines, id);
    return true;
}

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == '\0') {
        Log(kError, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    // This only warns: the new value replaces the old one with or without the override attribute.
    if (m_context.m_defines.GetValue(id) != nullptr && !Containers::IsAttributeTrue(attributes, "override"))
        Log(kWarning, std::string(id) + " variable already in use. New definition will overwrite previous one.");
    // When several attributes are given, script wins over formula and formula over value. With
    // none of them the variable is set to an empty string.
    if (const char* script = attributes.GetValue("script")) {
        char* result = nullptr;
        auto evaluate = [&](AngelScriptEngine::CASEngine& engine) { return engine.EvaluateToString(script, result, m_log); };
        // If any part of the script's text came from outside, that file is passed on in place of
        // the current one, so that the engine is picked by the least trusted origin.
        const std::string* outside = FindTextSourceOutside(GetScriptFileAccess());
        if (!RunBuildTimeScript(outside != nullptr ? *outside : m_context.m_currentFile, evaluate)) {
            // A failed run may still have left a string behind; deleting null does nothing.
            delete[] result;
            return false;
        }
        const bool stored = StoreVariable(id, result);
        delete[] result;
        return stored;
    }
    const char* formula = attributes.GetValue("formula");
    if (formula == nullptr) {
        const char* value = attributes.GetValue("value");
        return StoreVariable(id, value != nullptr ? value : "");
    }
    double value = 0.0;
    if (!EvaluateFormula(formula, value)) {
        Log(kError, std::string(id) + ":'" + formula + "' is an invalid formula.");
        return false;
    }
    return StoreVariable(id, FormulaValueText(value).c_str());
}

bool CSkinParser::OnLocalVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    // Must be found out before OnVariable stores the value. A name that was already defined is
    // overwritten but not made local, so it outlives the element.
    const bool isNew = id != nullptr && *id != '\0' && m_context.m_defines.GetValue(id) == nullptr;
    const bool result = OnVariable(attributes);
    // The recorded depth is that of the enclosing element. A LOCAL_VARIABLE handled at depth 5 is
    // recorded with 4, survives while m_elementDepth is 4 or more, and is removed by
    // PopLocalVariables once it has dropped to 3.
    if (isNew)
        m_localVariables.push_back(SLocalVariable{m_elementDepth - 1, id});
    return result;
}

void CSkinParser::PopLocalVariables()
{
    // Entries are pushed as elements open, so the deepest are at the back and the loop can stop at
    // the first that is still in scope. The origin is erased with the value, or a later variable
    // of the same name could inherit it.
    while (!m_localVariables.empty() && m_localVariables.back().depth > m_elementDepth) {
        m_context.m_defines.RemoveValue(m_localVariables.back().name.c_str());
        m_context.m_outsideDefines.erase(m_localVariables.back().name);
        m_localVariables.pop_back();
    }
}

// ---- REPEAT

bool CSkinParser::OnRepeatStart(const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    // A count or start that cannot be evaluated becomes 0 and the handler reports failure, but the
    // body is still collected so that OnRepeatEnd finds a consistent state.
    if (!EvaluateIntAttribute(attributes, "count", m_repeatCount)) {
        m_repeatCount = 0;
        result = false;
    }
    if (!EvaluateIntAttribute(attributes, "start", m_repeatStart)) {
        m_repeatStart = 0;
        result = false;
    }
    const char* list = attributes.GetValue("index_list");
    m_repeatIndexList = list != nullptr ? list : "";
    if (list != nullptr && attributes.GetValue("count") != nullptr)
        Log(kWarning, "REPEAT: index_list attribute overrides count attribute");
    m_inRepeat = true;
    // The body is recorded as a template under a fixed id, the one OnRepeatEnd detaches it by.
    Containers::CNamedAttributes definition;
    definition.SetValue("id", "RepeatTemplate");
    (void)m_repeatParser.BeginDefinition(definition);
    const char* indexName = attributes.GetValue("index_name");
    m_repeatIndexName = indexName != nullptr ? indexName : "index";
    return result;
}

bool CSkinParser::OnRepeatEnd()
{
    (void)m_repeatParser.EndDefinition();
    m_inRepeat = false;
    std::unique_ptr<IParsedTemplate> body(m_repeatParser.Detach("RepeatTemplate"));
    // The settings are copied and the members cleared before the replay, because a REPEAT inside
    // the body runs these same handlers during it and would overwrite them.
    const int count = m_repeatCount;
    const long long start = m_repeatStart;
    const std::string list = m_repeatIndexList;
    const std::string indexName = m_repeatIndexName;
    m_repeatParser.Reset();
    m_repeatCount = m_repeatStart = 0;
    m_repeatIndexList.clear();
    m_repeatIndexName.clear();
    if (!body)
        return true;
    // A list has one more item than it has semicolons: "a;b;c" gives 3, and "a;" gives 2 with the
    // second empty. A negative count repeats nothing.
    const long long iterations = list.empty() ? std::max(count, 0) : std::count(list.begin(), list.end(), ';') + 1LL;
    if (iterations > kMaxRepeatIterations) {
        Log(kError, "REPEAT: more than 100000 iterations asked, nothing repeated");
        return false;
    }
    // The iterations of every REPEAT of the parse, nested ones included, share one budget.
    if (!m_budget->Spend(CParseBudget::kRepeatIterations, iterations, m_log)) {
        // The counter tells the ReplayRepeat loops around this one to stop. The limit on a single
        // REPEAT above does not raise it, so outer loops go on after that refusal.
        ++m_repeatRefusals;
        return false;
    }
    std::vector<std::string> indexes;
    indexes.reserve(static_cast<std::size_t>(iterations));
    if (!list.empty()) {
        std::size_t from = 0;
        for (std::size_t to = list.find(';'); to != std::string::npos; from = to + 1, to = list.find(';', from))
            indexes.push_back(list.substr(from, to - from));
        indexes.push_back(list.substr(from));
    } else {
        // start is a long long, so a range beginning at the largest int continues with 2147483648
        // and does not overflow.
        for (long long i = 0; i < iterations; ++i)
            indexes.push_back(std::to_string(start + i));
    }
    return ReplayRepeat(*body, indexes, indexName);
}

bool CSkinParser::ReplayRepeat(IParsedTemplate& body, const std::vector<std::string>& indexes, const std::string& indexName)
{
    // With index_name left at "index" and the list "a;b", the body sees index=a and
    // index_seq_number=0, then index=b and index_seq_number=1. The sequence number begins at 0
    // whatever start is.
    const std::string sequenceName = indexName + "_seq_number";
    Containers::CNamedAttributes parameters;
    // A budget refused inside the replay (a nested REPEAT's, or one that stopped the parse) ends it:
    // no later iteration could do more.
    const int repeatRefusals = m_repeatRefusals;
    auto goesOn = [&] { return m_repeatRefusals == repeatRefusals && !m_budget->HasStoppedTheParse(); };
    for (std::size_t i = 0; i < indexes.size() && goesOn(); ++i) {
        // Each iteration acts as an element of its own: variables local to the top level of the
        // body are recorded at this raised depth, so PopLocalVariables drops them once it is
        // lowered, before the next iteration.
        ++m_elementDepth;
        parameters.SetValue(indexName.c_str(), indexes[i].c_str());
        parameters.SetValue(sequenceName.c_str(), std::to_string(i).c_str());
        std::unique_ptr<IParsedTemplateInstance> instance(body.NewInstance(parameters, this));
        m_instanceStack.push_back(instance.get());
        (void)instance->Continue();
        // The instance is taken off the stack before it is destroyed. REPEAT pushes no null
        // separator, hence the false.
        RemoveFromInstanceStack(instance.get(), false);
        instance.reset();
        --m_elementDepth;
        PopLocalVariables();
    }
    return true;
}

// ---- Build-time script of the root element

void CSkinParser::IncludeBuildTimeScript(const Containers::IConstNamedAttributes& attributes)
{
    std::unique_ptr<char[]> path(Containers::GetAttributePath(attributes, "build_time_script_include", GetSkinFolder()));
    if (path == nullptr || path[0] == '\0')
        return;
    // A file of the skin's own folder, as a SCRIPT file of the skin is.
    std::string confined;
    // Stricter than INCLUDE: ConfineSkinFile also accepts the shared folders, and IsOwnFile then
    // rules them out.
    if (!ConfineSkinFile(path.get(), confined) || !GetScriptFileAccess().IsOwnFile(confined)) {
        Log(kError, std::string(path.get()) + ": script refused, the file is outside the skin folder or is not a regular file");
        // This method returns nothing, so a refusal is made known through m_success, which fails
        // the parse.
        m_success = false;
        return;
    }
    (void)RunBuildTimeScript(confined, [&](AngelScriptEngine::CASEngine& engine) {
        // The module is built only if the file could be added, and both steps are charged to the
        // script time budget.
        return engine.AddScriptFile(confined.c_str(), m_log) && engine.BuildModule(m_log);
    });
}

} // namespace Vesk::AppEngine
