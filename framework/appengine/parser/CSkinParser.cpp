/*
 * Takes the elements of a skin document through the parser's rules and hands the remaining ones to
 * registered handlers. ParseFile and ParseString enclose the reading between BeginParse and
 * EndParse. Starts pass DispatchStart, which bounds depth and budgets, then StartRules, which
 * records, defines or substitutes according to the current mode, then FinishStart, which invokes a
 * template, records or calls a handler. Ends go through DispatchEnd and EndRules, and replayed
 * elements join the same path. The depth, refusal and mode members tie an end to how its start was
 * treated, so both sides must change together.
 */
#include "framework/appengine/parser/CSkinParser.h"

#include "framework/appengine/parser/FlatAttributes.h"
#include "framework/core/containers/SubstituteNames.h"
#include "framework/core/system/Paths.h"
#include "framework/core/system/StandardFolders.h"

#include <clocale>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <string>

namespace Vesk::AppEngine {

namespace {

constexpr int32_t kError = 0;
constexpr int32_t kInformation = 2;

// Flat attributes are searched in place, which spares the iterator the general path has to
// allocate. Null values count as holding no delimiter.
bool ContainsDelimiter(const Containers::IConstNamedAttributes& attributes)
{
    if (const auto* flat = AsFlatAttributes(attributes)) {
        const auto& entries = flat->GetEntries();
        return std::any_of(entries.begin(), entries.end(), [](const Containers::CNamedAttributes::SEntry& entry) {
            return entry.second != nullptr && std::strchr(entry.second, '$') != nullptr;
        });
    }
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
    for (values->First(); !values->IsEnd(); values->Next()) {
        if (values->GetValue() != nullptr && std::strchr(values->GetValue(), '$') != nullptr)
            return true;
    }
    return false;
}

// The "C" locale for the calling thread during a parse, so that numbers read and written with '.'.
class CScopedCLocale {
public:
    // uselocale changes the calling thread only, so other threads keep their number format. The
    // locale object is made once per thread and freed when the thread ends. If it could not be
    // made, m_previous stays null and the destructor restores nothing.
    CScopedCLocale()
    {
        thread_local struct SHolder {
            locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
            ~SHolder()
            {
                if (locale != static_cast<locale_t>(nullptr))
                    freelocale(locale);
            }
        } holder;
        if (holder.locale != static_cast<locale_t>(nullptr))
            m_previous = uselocale(holder.locale);
    }
    ~CScopedCLocale()
    {
        if (m_previous != static_cast<locale_t>(nullptr))
            uselocale(m_previous);
    }
    CScopedCLocale(const CScopedCLocale&) = delete;
    CScopedCLocale& operator=(const CScopedCLocale&) = delete;

private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

// Documents are read whole into memory, up to this size.
constexpr std::uintmax_t kMaxDocumentBytes = std::uintmax_t(64) << 20;

// The size of a regular file of at most kMaxDocumentBytes (a pipe or a device is no document).
bool DocumentFileSize(const std::string& path, std::uintmax_t& size)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    size = std::filesystem::file_size(path, error);
    return !error && size <= kMaxDocumentBytes;
}

bool ReadWholeFile(const std::string& path, std::uintmax_t size, std::string& text)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    text.resize(static_cast<std::size_t>(size));
    stream.read(text.data(), static_cast<std::streamsize>(size));
    // The file must hold exactly the size measured before: a file that shrank gives too few bytes,
    // and one that grew still has a byte to peek at. Both fail, so the bytes taken in are the ones
    // charged to the budget. An empty file passes.
    return static_cast<std::uintmax_t>(stream.gcount()) == size && stream.peek() == std::char_traits<char>::eof();
}

// The getter hands over a new[] array, which is freed here; a null one becomes an empty text.
std::string FolderDefine(void (*get)(char**))
{
    char* folder = nullptr;
    get(&folder);
    std::string text = folder != nullptr ? folder : "";
    delete[] folder;
    return text;
}

#ifndef NDEBUG
// The total length of the values, measured: what a replay says it is.
std::size_t ValueBytes(const Containers::IConstNamedAttributes& attributes)
{
    std::size_t bytes = 0;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
    for (values->First(); !values->IsEnd(); values->Next())
        bytes += values->GetValue() != nullptr ? std::strlen(values->GetValue()) : 0;
    return bytes;
}
#endif

} // namespace

const Containers::CNamedAttributes& CSkinParser::GetSystemDefines()
{
    // Built at the first call and kept for the life of the process, so a folder that changes later
    // is not noticed.
    static const Containers::CNamedAttributes defines = [] {
        Containers::CNamedAttributes table;
        const std::string programs = FolderDefine(&System::GetProgramsFolder);
        table.SetValue("_SYSTEM_TYPE_", "Linux");
        table.SetValue("_PROGRAM_FILES_PATH_", programs.c_str());
        table.SetValue("_PROGRAM_FILES_PATH_X86_", programs.c_str());
        table.SetValue("_PROGRAM_FILES_PATH_X64_", programs.c_str());
        table.SetValue("_USER_DOCUMENTS_PATH_", FolderDefine(&System::GetDocumentsFolder).c_str());
        table.SetValue("_PROCESSOR_ARCHITECTURE_", "x64");
        table.SetValue("_CPU_ARCH_", "x64");
        return table;
    }();
    return defines;
}

CSkinParser::CSkinParser(Core::IMessageLog* log) : m_context(log), m_log(log), m_repeatParser("REPEAT", "", log)
{
    m_budget->SetScriptTimeLimit(AngelScriptEngine::kDefaultTimeBudget);
    RegisterDirectives();
}

CSkinParser::~CSkinParser()
{
    EndParse();
}

void CSkinParser::Log(int32_t type, const std::string& text) const
{
    m_log->Log(type, text.c_str(), 0);
}

// Unknown elements are many (every template invocation's instance is one), and a log that lists no
// information keeps only their place: no text is made for it.
void CSkinParser::ReportUnknownElement(const char* name)
{
    if (!m_log->KeepsText(kInformation)) {
        m_log->Log(kInformation, "", 0);
        return;
    }
    m_unknownTagText.assign("Skipping '").append(name).append("': unknown tag");
    Log(kInformation, m_unknownTagText);
}

void CSkinParser::SetRootElementName(const char* name)
{
    m_rootName = name != nullptr ? name : "";
}

// Has to be called again for each parse, since EndParse clears the defines. BeginParse keeps those
// set before it but writes the system defines over them, so a value given here under a system name
// is lost.
void CSkinParser::SetDefine(const char* name, const char* value)
{
    m_context.m_defines.SetValue(name, value);
}

// Ownership of the command passes with the call, whatever the result: with a null name it is
// deleted here and false is returned. SetEndElementHandler does the same.
bool CSkinParser::SetStartElementHandler(const char* name, StartElementCommand* command)
{
    std::unique_ptr<StartElementCommand> owned(command);
    if (name == nullptr)
        return false;
    m_handlers.SetStart(name, std::move(owned));
    return true;
}

bool CSkinParser::SetEndElementHandler(const char* name, EndElementCommand* command)
{
    std::unique_ptr<EndElementCommand> owned(command);
    if (name == nullptr)
        return false;
    m_handlers.SetEnd(name, std::move(owned));
    return true;
}

// The directives are registered again because clearing empties the whole table. A handler must not
// call this while it runs, as its own command would be destroyed under it.
void CSkinParser::ResetHandlers()
{
    m_handlers.Clear();
    RegisterDirectives();
}

void CSkinParser::ClearFormulaCache()
{
    m_formulas.clear();
}

// ---- Parsing

bool CSkinParser::ParseFile(const char* path)
{
    // Both guards are made before BeginParse and outlive EndParse, so setup, reading and teardown
    // run under the "C" locale and within one budget use.
    const CScopedCLocale locale;
    const CParseBudget::CUse use(*m_budget, m_log);
    BeginParse();
    Core::CCharString file(path);
    System::NormalizePath(file);
    // BeginParse leaves m_skinFolder alone, so a folder set before the call can complete a
    // relative path. The folder of the file itself takes its place right after, and EndParse
    // empties it.
    if (!file.IsEmpty() && file.GetString()[0] != '/' && !m_context.m_skinFolder.empty())
        System::MakeAbsolutePath(file, m_context.m_skinFolder.c_str());
    m_context.m_skinFolder = System::GetFolderPart(file.GetString()).GetString();
    const bool result = ParseDocumentFile(file.GetString());
    EndParse();
    return result;
}

// A text has no path: unlike ParseFile, this sets neither the skin folder nor the _FILE_ and _DIR_
// defines.
bool CSkinParser::ParseString(const char* text)
{
    const CScopedCLocale locale;
    const CParseBudget::CUse use(*m_budget, m_log);
    BeginParse();
    const bool result = ParseDocumentText(text);
    EndParse();
    return result;
}

void CSkinParser::BeginParse()
{
    m_repeatParser.Reset();
    m_repeatCount = m_repeatStart = 0;
    m_repeatIndexList.clear();
    m_repeatIndexName.clear();
    m_inRepeat = false;
    m_includedOnce.clear();
    // m_documentsRead, m_ranScripts and m_success are reset here and not in EndParse, so what they
    // say about a parse can still be read after it has ended.
    m_documentsRead.clear();
    m_ranScripts = false;
    m_rootSeen = m_inDefine = m_inUndefine = m_inTemplate = false;
    m_elementDepth = 0;
    m_success = true;
    ResetBounds();
    const Containers::CNamedAttributes& system = GetSystemDefines();
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(system.NewNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(system.NewValuesIterator());
    // Names and values are walked side by side and rely on both iterators giving the same order.
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        m_context.m_defines.SetValue(names->GetValue(), values->GetValue());
    BeginTextSources();
}

// Also run by the destructor and by ResetParseState, so it has to work when no parse is open and
// when one is cut short. The instances in m_pendingInvocations are owned through raw pointers, so
// they are deleted before the list is cleared.
void CSkinParser::EndParse()
{
    for (IParsedTemplateInstance* instance : m_pendingInvocations)
        delete instance;
    m_pendingInvocations.clear();
    m_localVariables.clear();
    m_recorder.reset();
    m_recordedAttributes = nullptr;
    m_recordingDepth = 0;
    m_instanceStack.clear();
    m_context.m_definitions.Clear();
    m_context.m_templates.Reset();
    m_repeatParser.Reset();
    m_repeatCount = m_repeatStart = 0;
    m_repeatIndexList.clear();
    m_repeatIndexName.clear();
    m_inRepeat = false;
    m_context.m_defines.Clear();
    m_includedOnce.clear();
    m_rootSeen = m_inDefine = m_inUndefine = m_inTemplate = false;
    m_context.m_skinFolder.clear();
    m_elementDepth = 0;
    ResetBounds();
    EndTextSources();
    m_scripts.EndParse(m_keepEngine);
}

// Leaves the budget alone: what the running use has spent stays spent, so starting over gains no
// new allowance. The defines and the skin folder are lost with the old state, and m_success is
// true again.
void CSkinParser::ResetParseState()
{
    EndParse();
    BeginParse();
}

void CSkinParser::SetCurrentFile(const char* path)
{
    Core::CCharString file(path);
    System::NormalizePath(file);
    m_context.m_currentFile = file.GetString();
    Core::CCharString folder = System::GetFolderPart(file.GetString());
    m_context.m_defines.SetValue("_FILE_", file.GetString());
    m_context.m_defines.SetValue("_DIR_", folder.GetString());
}

bool CSkinParser::ParseDocumentFile(const char* path)
{
    if (!SpendDocument())
        return false;
    // A copy, because SetCurrentFile overwrites the member. It is set again at the end, whatever
    // the outcome, so that the rest of an including document sees its own _FILE_ and _DIR_.
    const std::string previousFile = m_context.m_currentFile;
    SetCurrentFile(path);
    bool result = false;
    std::string text;
    std::uintmax_t size = 0;
    // The order matters: the size is known and charged before anything is read, so a document that
    // does not fit the budget is never loaded. A refused spending logs its own message, hence no
    // Log call in that branch.
    if (!FileExists(m_context.m_currentFile.c_str())) {
        Log(kError, m_context.m_currentFile + ": file does not exist");
        m_success = false;
    } else if (!DocumentFileSize(m_context.m_currentFile, size)) {
        Log(kError, m_context.m_currentFile + ": file cannot be read (or is larger than 64 MiB)");
        m_success = false;
    } else if (!m_budget->Spend(CParseBudget::kDocumentBytes, static_cast<long long>(size), m_log)) {
        m_success = false;
    } else if (!ReadWholeFile(m_context.m_currentFile, size, text)) {
        Log(kError, m_context.m_currentFile + ": file cannot be read (or is larger than 64 MiB)");
        m_success = false;
    } else {
        // The resolved path gives a file one name however it was reached; the path as given stands
        // in when it cannot be resolved. m_openFiles holds the documents being read at this
        // moment, innermost last, while m_documentsRead keeps them after they are closed.
        std::string real;
        if (!System::ResolveExistingPath(m_context.m_currentFile, real))
            real = m_context.m_currentFile;
        m_openFiles.push_back(real);
        m_documentsRead.push_back(real);
        result = ReadDocument(text.data(), text.size());
        m_openFiles.pop_back();
    }
    SetCurrentFile(previousFile.c_str());
    return result;
}

bool CSkinParser::ParseDocumentText(const char* text)
{
    if (text == nullptr)
        return false;
    const std::size_t length = std::strlen(text);
    // The document is counted first, so one whose bytes are refused has still used up one of the
    // allowed documents.
    if (!SpendDocument() || !m_budget->Spend(CParseBudget::kDocumentBytes, static_cast<long long>(length), m_log)) {
        m_success = false;
        return false;
    }
    return ReadDocument(text, length);
}

// ---- Dispatch

void CSkinParser::ResetBounds()
{
    m_openElements = m_refusedOpen = m_nestedInvocations = 0;
    m_droppedEnds.fill(false);
    m_depthReported = m_tooLongReported = false;
    m_abandoning = false;
    m_abandonedTemplate = nullptr;
    m_repeatRefusals = 0;
}

// Starts a refused stretch. The count rises for the element and for each start inside it and falls
// at each end, so normal dispatch resumes right after the element's own end. A refused element
// with two children in a row takes it through 1, 2, 1, 2, 1, 0. Callers whose refusal has been
// logged elsewhere pass a flag that is already true.
bool CSkinParser::RefuseStart(bool& reported, const std::string& reason)
{
    if (!reported) {
        reported = true;
        Log(kError, reason);
    }
    ++m_refusedOpen;
    m_success = false;
    return false;
}

// Every document costs a reader; none is read once the parse was stopped.
bool CSkinParser::SpendDocument()
{
    if (!m_budget->HasStoppedTheParse() && m_budget->Spend(CParseBudget::kDocuments, 1, m_log))
        return true;
    m_success = false;
    return false;
}

bool CSkinParser::SpendProducedText(long long bytes) const
{
    return m_budget->Spend(CParseBudget::kProducedText, bytes, m_log);
}

// A replayed element counts once against the replay budget and its attribute values against the
// produced text.
bool CSkinParser::SpendReplayedElement(std::size_t valueBytes)
{
    return m_budget->Spend(CParseBudget::kReplayedElements, 1, m_log) && SpendProducedText(static_cast<long long>(valueBytes));
}

bool CSkinParser::OnStartElement(const char* name, const Containers::IConstNamedAttributes& attributes,
                                 const Containers::SValuesSummary& values)
{
    // StartRules skips the search for '$' when the summary says there is none, so a wrong summary
    // would leave names unsubstituted, and a wrong byte count would charge the budget falsely.
    VESK_ASSERT(values.bytes == ValueBytes(attributes) && values.holdDelimiter == ContainsDelimiter(attributes));
    // Inside a refused element nothing more is spent: DispatchStart only counts the nesting. While
    // m_abandoning is set, replayed elements are refused before they cost anything.
    if (m_refusedOpen == 0 && (m_abandoning || !SpendReplayedElement(values.bytes))) {
        bool silent = true;
        return RefuseStart(silent, std::string());
    }
    return DispatchStart(name, attributes, values.holdDelimiter);
}

bool CSkinParser::OnEndElement(const char* name)
{
    return DispatchEnd(name);
}

// Logged once between two calls of ResetBounds, but the parse fails each time.
void CSkinParser::OnElementTooLong(const char* name)
{
    m_success = false;
    if (!m_tooLongReported) {
        m_tooLongReported = true;
        Log(kError, std::string(name) + ": an attribute value passes " + std::to_string(Containers::kMaxSubstitutedLength) +
                        " bytes once substituted: the element and its content are ignored");
    }
}

// Decides what the matching end will meet. A dispatched element stays open and its end goes
// through EndRules, even when its handler returned false. A dropped one has its end swallowed,
// while its children are still dispatched as usual. A refused one takes its whole content with it.
// In each case a false result marks the parse as failed without ending it here.
bool CSkinParser::DispatchStart(const char* name, const Containers::IConstNamedAttributes& attributes, bool mayHoldDelimiter)
{
    if (m_refusedOpen > 0) {
        ++m_refusedOpen; // inside an element that was refused
        return false;
    }
    if (m_budget->HasStoppedTheParse()) {
        bool silent = true;
        return RefuseStart(silent, std::string());
    }
    if (m_openElements >= kMaxOpenElements)
        return RefuseStart(m_depthReported, "Elements nested more than 512 deep are ignored");
    // Levels count from 1 up to kMaxOpenElements, and m_droppedEnds is indexed by them directly.
    // The level is kept in a local because StartRules may dispatch other elements before it
    // returns.
    const int level = ++m_openElements;
    EStartVerdict verdict = EStartVerdict::kDispatched;
    const bool result = StartRules(name, attributes, verdict, mayHoldDelimiter);
    if (verdict == EStartVerdict::kDropped) {
        m_droppedEnds[static_cast<std::size_t>(level)] = true;
    } else if (verdict == EStartVerdict::kRefused) {
        // A refused element is moved from one count to the other, so its end lowers m_refusedOpen
        // and leaves m_openElements untouched.
        --m_openElements;
        ++m_refusedOpen;
    }
    if (!result)
        m_success = false;
    return result;
}

// Tests in the reverse order of nesting: refused elements can only lie inside the open ones, so
// their ends come first.
bool CSkinParser::DispatchEnd(const char* name)
{
    if (m_refusedOpen > 0) {
        --m_refusedOpen;
        return false;
    }
    if (m_openElements > 0 && m_droppedEnds[static_cast<std::size_t>(m_openElements)]) {
        // The mark is removed with its level, or the next element opened at that depth would lose
        // its end too. The answer is true because the failure was recorded at the start.
        m_droppedEnds[static_cast<std::size_t>(m_openElements)] = false;
        --m_openElements;
        return true;
    }
    const bool result = EndRules(name);
    if (m_openElements > 0)
        --m_openElements;
    if (!result)
        m_success = false;
    return result;
}

// The defines substituted into the attributes; false (the element to be refused) when a value would
// be too long or the parse has produced all the text it may.
bool CSkinParser::SubstituteDefines(const char* name, Containers::CNamedAttributes& attributes)
{
    std::size_t produced = 0;
    // On kTooLong the function returns before spending, so a value that was given up costs no
    // produced text.
    if (Containers::SubstituteAttributeNames(m_context.m_defines, attributes, '$', &produced) ==
        Containers::ESubstitution::kTooLong) {
        OnElementTooLong(name);
        return false;
    }
    return SpendProducedText(static_cast<long long>(produced));
}

// The order of the modes is a rule. Inside a REPEAT everything is recorded as written, directives
// and '$' names included, and takes effect when it is replayed; a template's content is treated
// likewise. Only outside these modes are definitions and defines applied. Recorded elements do not
// raise m_elementDepth, and EndRules returns for their ends before lowering it.
bool CSkinParser::StartRules(const char* name, const Containers::IConstNamedAttributes& attributes, EStartVerdict& verdict,
                             bool mayHoldDelimiter)
{
    m_elementSources.clear();
    if (m_inRepeat) {
        m_repeatParser.RecordStartElement(name, attributes);
        return true;
    }
    if (m_inDefine) {
        // Raised before the checks, since EndRules lowers it for each child of a DEFINE, including
        // those rejected below.
        ++m_elementDepth;
        // Reserved are the names that have a start handler at this moment, the skin's own as well
        // as the directives.
        if (m_handlers.FindStart(name) != nullptr) {
            Log(kError,
                std::string(name) + ": you cannot redefine reserved elements. Please choose another name for your definition");
            return false;
        }
        Containers::CNamedAttributes definition(attributes);
        CollectDefineSources(definition);
        // The verdict stays kDispatched, so the child's end still arrives at EndRules and takes
        // the depth back.
        if (!SubstituteDefines(name, definition))
            return false;
        m_context.m_definitions.Define(name, definition);
        NoteSource(m_context.m_outsideDefinitions, name);
        return true;
    }
    if (m_inTemplate) {
        m_context.m_templates.RecordStartElement(name, attributes);
        return true;
    }
    if (m_inUndefine) {
        ++m_elementDepth;
        (void)m_context.m_definitions.Undefine(name);
        m_context.m_outsideDefinitions.erase(name);
        return true;
    }
    // Most elements need neither a definition nor a substitution: they go on without a copy.
    const bool defined = !m_context.m_definitions.IsEmpty() && m_context.m_definitions.GetBaseType(name) != nullptr;
    // mayHoldDelimiter may be true without need, which costs a search; false has to be certain.
    if (!defined && (!mayHoldDelimiter || !ContainsDelimiter(attributes))) {
        if (!CheckRoot(name, attributes)) {
            verdict = EStartVerdict::kDropped;
            return false;
        }
        return FinishStart(name, attributes, verdict);
    }
    if (const auto* flat = AsFlatAttributes(attributes); !defined && flat != nullptr)
        return StartWithDefines(name, *flat, verdict);
    Containers::CNamedAttributes work(attributes);
    // Definitions chain without recursion: stored chains never loop.
    std::string current = name;
    CollectDefineSources(work);
    // With A defined on B and B not defined, the first turn applies A and goes on with B, and the
    // second gets null and stops with B as the name to handle. The root rule is checked at each
    // step, so a definition cannot lead to the root's name unnoticed. Defines are substituted
    // once, after the last step, which covers the values the definitions brought in.
    for (;;) {
        if (!CheckRoot(current.c_str(), work)) {
            verdict = EStartVerdict::kDropped;
            return false;
        }
        const char* base = m_context.m_definitions.ApplyDefinition(current.c_str(), work);
        if (base == nullptr)
            break;
        CollectDefinitionSource(current);
        current = base;
    }
    if (!SubstituteDefines(current.c_str(), work)) {
        verdict = EStartVerdict::kRefused;
        return false;
    }
    return FinishStart(current.c_str(), work, verdict);
}

// An element that needs only the defines gets them as its attributes are copied.
bool CSkinParser::StartWithDefines(const char* name, const Containers::CNamedAttributes& attributes, EStartVerdict& verdict)
{
    // Checked before substituting, so a dropped element spends no text.
    if (!CheckRoot(name, attributes)) {
        verdict = EStartVerdict::kDropped;
        return false;
    }
    // The copy refers to the attributes' texts that the defines leave as they are.
    Containers::CNamedAttributes::CElementRoom room;
    Containers::CNamedAttributes work(room);
    std::size_t produced = 0;
    CollectDefineSources(attributes);
    if (Containers::SubstituteAttributeNamesInto(m_context.m_defines, attributes, work, '$', &produced) ==
        Containers::ESubstitution::kTooLong) {
        OnElementTooLong(name);
        verdict = EStartVerdict::kRefused;
        return false;
    }
    if (!SpendProducedText(static_cast<long long>(produced))) {
        verdict = EStartVerdict::kRefused;
        return false;
    }
    return FinishStart(name, work, verdict);
}

// With no root name set, any element is accepted and no script is taken from the root.
bool CSkinParser::CheckRootRule(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (m_rootName.empty())
        return true;
    if (!m_rootSeen) {
        // Set even when the name is wrong, so the first element is judged as the root once and
        // later ones are only kept from using its name.
        m_rootSeen = true;
        if (m_rootName != name) {
            Log(kError, "Invalid file: root element must be '" + m_rootName + "'");
            return false;
        }
        // Runs before the root's own start is handled, so the script is taken in ahead of the
        // handlers.
        IncludeBuildTimeScript(attributes);
        return true;
    }
    // Compared without measuring the name (the root name, made of a C text, holds no terminator of
    // its own).
    if (std::strcmp(m_rootName.c_str(), name) == 0) {
        Log(kError, "Invalid file: '" + m_rootName + "' is reserved for root element");
        return false;
    }
    return true;
}

// Templates come first, so a name that has a template never reaches a handler, even if one is
// registered, and is invoked even while content is being recorded. Neither an invocation nor a
// recorded element is charged as handled or raises m_elementDepth; EndRules leaves by the same two
// branches.
bool CSkinParser::FinishStart(const char* name, const Containers::IConstNamedAttributes& attributes, EStartVerdict& verdict)
{
    if (IParsedTemplate* parsedTemplate = m_context.m_templates.Find(name))
        return InvokeTemplate(name, *parsedTemplate, attributes);
    // The depth counts the open recorded elements. At 0 a start still belongs to the content and
    // is recorded; a negative depth holds the recorder back and lets elements go to the handlers.
    if (m_recorder && m_recordingDepth >= 0) {
        ++m_recordingDepth;
        m_recorder->RecordStartElement(name, attributes);
        return true;
    }
    // Charged before the handler runs. A refused element gets no start call, and the verdict makes
    // sure it gets no end call either.
    if (!m_budget->Spend(CParseBudget::kHandledElements, 1, m_log)) {
        verdict = EStartVerdict::kRefused;
        return false;
    }
    ++m_elementDepth;
    bool handled = false;
    return HandleStartElement(name, attributes, handled);
}

// Finds again the way the start took: first the recording modes, then the definitions down to the
// base type, then templates, recorder and handler. A new branch in StartRules or FinishStart that
// raises or skips a depth needs its counterpart here.
bool CSkinParser::EndRules(const char* name)
{
    // The element's name, or the base type it was defined on, copied: the handlers may change
    // the definitions that hold it.
    std::string based;
    const char* current = name;
    // Most ends are read outside every directive's content, in a skin without definitions.
    const bool plain = !m_inRepeat && !m_inTemplate && (m_inDefine || m_inUndefine || m_context.m_definitions.IsEmpty());
    while (!plain) {
        // The directive's own end is let through to its handler; other ends are recorded. The test
        // is repeated for each base name, so an end written under a defined name is recognized
        // too.
        if (m_inRepeat && !m_repeatParser.IsDefinitionEnd(current)) {
            m_repeatParser.RecordEndElement(current);
            return true;
        }
        if (m_inTemplate && !m_context.m_templates.IsDefinitionEnd(current)) {
            m_context.m_templates.RecordEndElement(current);
            return true;
        }
        // Children of DEFINE and UNDEFINE are names being defined or removed, so their ends are
        // not followed to a base type.
        const char* base = (m_inDefine || m_inUndefine) ? nullptr : m_context.m_definitions.GetBaseType(current);
        if (base == nullptr)
            break;
        based = base;
        current = based.c_str();
    }
    if (m_context.m_templates.Find(current) != nullptr) {
        FinishInvocation(current);
        return true;
    }
    // Recording two nested elements moves the depth 0, 1, 2, 1, 0. The next end finds 0, so it
    // belongs to the element that holds the content and goes on to its handler.
    if (m_recorder && m_recordingDepth > 0) {
        --m_recordingDepth;
        m_recorder->RecordEndElement(current);
        return true;
    }
    bool result = true;
    // A child of DEFINE or UNDEFINE had no start handler called, so no end handler is called
    // either, but its depth is still taken back below.
    const bool definitionChild =
        (m_inDefine && std::strcmp(current, "DEFINE") != 0) || (m_inUndefine && std::strcmp(current, "UNDEFINE") != 0);
    if (!definitionChild) {
        bool handled = false;
        result = HandleEndElement(current, handled);
    }
    // Lowered before PopLocalVariables, which therefore sees the depth outside the element that
    // has just ended.
    --m_elementDepth;
    if (!m_localVariables.empty())
        PopLocalVariables();
    return result;
}

// An element without a handler is no error: it returns true, its content is still dispatched, and
// handled tells the caller the difference.
bool CSkinParser::HandleStartElement(const char* name, const Containers::IConstNamedAttributes& attributes, bool& handled)
{
    StartElementCommand* command = m_handlers.FindStart(name);
    handled = command != nullptr;
    if (handled)
        return command->Execute(attributes);
    if (m_reportUnknownElements)
        ReportUnknownElement(name);
    return true;
}

// A missing end handler is normal and passes silently, since a name may be registered with a start
// handler alone.
bool CSkinParser::HandleEndElement(const char* name, bool& handled)
{
    EndElementCommand* command = m_handlers.FindEnd(name);
    handled = command != nullptr;
    return !handled || command->Execute();
}

} // namespace Vesk::AppEngine
