/*
 * Parses MODEL documents into a skin model and records what the resulting actions do with scripts,
 * without running any script code. The factory obtains its engine from
 * CRecordingScriptEngineFactory, and both that engine and the commands it creates write to the
 * fixture's one SScriptJournal. Host objects have to be published before the parse for the
 * document to refer to them. Teardown order matters, because the model's contents can point at the
 * fixture's events, journal and counter.
 */
#pragma once
// A skin model with a model factory over a parser, a script engine that records the scripts it is
// given, and helpers to parse a MODEL document and to publish host objects before the parse.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/runtime/EventProviderTypeInfo.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/scripting/IAppScriptEngine.h"
#include "framework/scripting/IAppScriptEngineFactory.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {

// The scripts given to the engine ("name|code"), the runs of their commands ("code") and the run
// time budget each run had.
struct SScriptJournal {
    std::vector<std::string> created;
    std::vector<std::string> runs;
    // Filled in step with runs: budgets[i] is the budget in force during runs[i].
    std::vector<std::chrono::milliseconds> budgets;
};

// Apart from script commands and the budget, the methods just report success, so a parse never
// fails because of this engine's answers.
class CRecordingScriptEngine : public IAppScriptEngine {
public:
    explicit CRecordingScriptEngine(SScriptJournal& journal) : m_journal(journal) {}
    void Disconnect() override {}
    bool AddScriptFile(const char*, Core::IMessageLog*) override { return true; }
    bool AddScriptSection(const char*, const char*, Core::IMessageLog*, int) override { return true; }
    bool UseNamespace(const char*) override { return true; }
    Core::ICommand* CreateScriptCommand(const char* code, const char* thisName, const char*, int) override
    {
        const std::string text = code != nullptr ? code : "";
        // A null name is written as "(none)" and null code as empty text. Code "Go()" for "button"
        // gives "button|Go()", and without a name "(none)|Go()".
        m_journal.created.push_back(std::string(thisName != nullptr ? thisName : "(none)") + "|" + text);
        SScriptJournal* journal = &m_journal;
        // The budget is read through this at run time, not copied at creation: a command made
        // under 2000 ms and run after SetRunTimeBudget(500 ms) logs 500. The engine must therefore
        // still be alive when the command runs.
        return new TestSupport::CFunctionCommand([this, journal, text] {
            journal->runs.push_back(text);
            journal->budgets.push_back(m_budget);
        });
    }
    [[nodiscard]] std::chrono::milliseconds GetRunTimeBudget() const override { return m_budget; }
    void SetRunTimeBudget(std::chrono::milliseconds budget) override { m_budget = budget; }
    bool Build(Core::IMessageLog*) override { return true; }
    bool DeclareClass(const char*, const char*) override { return true; }
    bool RegisterObjectTypes(const Runtime::IConstDynamicObjectsDictionary&, Core::IMessageLog*) override { return true; }
    bool CreateScriptObjects(const Runtime::IConstDynamicObjectsDictionary&, Core::IMessageLog*) override { return true; }

private:
    SScriptJournal& m_journal;
    std::chrono::milliseconds m_budget{2000};
};

class CRecordingScriptEngineFactory : public IAppScriptEngineFactory {
public:
    explicit CRecordingScriptEngineFactory(SScriptJournal& journal, bool makesNone = false)
        : m_journal(journal), m_makesNone(makesNone)
    {
    }
    // Each call makes a new engine that the factory doesn't keep, and all of them share one
    // journal. With makesNone the result is null, which lets a test see how loading copes without
    // an engine.
    IAppScriptEngine* CreateScriptEngine(const SAppScriptEngineOptions*) override
    {
        return m_makesNone ? nullptr : new CRecordingScriptEngine(m_journal);
    }

private:
    SScriptJournal& m_journal;
    bool m_makesNone;
};

struct SActionModelFixture : SModelFixture {
    // The flag is inverted for makesNone. Even without a script engine the factory is still set;
    // it just returns null.
    explicit SActionModelFixture(bool withScriptEngine = true) : scriptEngines(scripts, !withScriptEngine)
    {
        factory->SetScriptEngineFactory(&scriptEngines);
    }
    ~SActionModelFixture()
    {
        // The factory goes first because it holds a raw pointer to the model. The model belongs to
        // the base class and would otherwise keep its contents until after this struct's members
        // are gone, so it is cleared while the events, journal and counter they may use still
        // exist.
        factory.reset();
        model->Clear();
    }

    std::string Write(const std::string& model)
    {
        // The file name is the same for every call, so the returned path stands for the document
        // written last.
        folder.WriteFile("model.xml", "<MODEL>" + model + "</MODEL>");
        return folder.Sub("model.xml");
    }
    // The parse pass alone: every identifier is required.
    bool Parse(const std::string& document) { return factory->ParseModel(Write(document).c_str(), false); }
    bool PreParse(const std::string& document) { return factory->PreParseModel(Write(document).c_str()); }
    // Both passes; false when either failed.
    bool PreParseAndParse(const std::string& document)
    {
        // Written once so both passes read the same file. The parse pass is skipped when the
        // pre-parse fails.
        const std::string path = Write(document);
        return factory->PreParseModel(path.c_str()) && factory->ParseModel(path.c_str(), true);
    }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> texts;
        for (int32_t index = 0; index < log.CountMessages(); ++index) {
            // Type 0 marks an error. Nothing here clears the log, so errors from earlier parses on
            // the same fixture are included.
            if (log.GetMessageType(index) == 0)
                texts.emplace_back(log.GetMessageText(index));
        }
        return texts;
    }
    bool HasError(const std::string& text) const
    {
        // Compares whole messages; part of a message does not match.
        const std::vector<std::string> errors = Errors();
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    }

    DataModel::Objects::IConstAction* Action(const char* id) const
    {
        // Returns null for an unknown id. The cast relies on the member being asked for by the id
        // of the very interface it is cast to.
        Runtime::IDynamicObject* object = model->GetObjects().Find(id);
        return object != nullptr ? static_cast<DataModel::Objects::IConstAction*>(
                                       object->GetMember(DataModel::Objects::IConstAction::InterfaceId))
                                 : nullptr;
    }

    // Host objects published before the parse: an action counting its runs, an event, a parameter.
    void PublishCountingAction(const char* id)
    {
        // The command captures the fixture to count into hostActionRuns, so the action must not
        // run after the fixture is gone.
        auto* action = new DataModel::Objects::CAction(new TestSupport::CFunctionCommand([this] { ++hostActionRuns; }), true);
        (void)model->AddAction(id, action, nullptr, 1);
    }
    Core::CEventProvider& PublishEvent(const char* id)
    {
        // The fixture keeps ownership, hence the 0 passed to the model, where the objects created
        // with new get 1. Holding events by pointer keeps returned references valid as the vector
        // grows.
        events.push_back(std::make_unique<Core::CEventProvider>());
        (void)model->AddEventProvider(id, events.back().get(), nullptr, 0);
        return *events.back();
    }
    DataModel::Objects::CCaptureParam& PublishParam(const char* id, double value)
    {
        auto* param = new DataModel::Objects::CCaptureParam;
        // The upper bound is set before the value, so PublishParam("gain", 0.5) sets 0.5 with the
        // maximum already at 1.
        param->GetInfoRecord().SetMax(1.0);
        param->SetValue(value);
        (void)model->AddCaptureParam(id, param, nullptr, 1);
        return *param;
    }

    SScriptJournal scripts;
    CRecordingScriptEngineFactory scriptEngines;
    int hostActionRuns = 0;
    std::vector<std::unique_ptr<Core::CEventProvider>> events;
    TestSupport::CTempFolder folder;
    CSkinParser parser{&log};
    // Declared after the parser it points at; the log and model come from the base class and
    // already exist here.
    std::unique_ptr<CSkinModelFactory> factory = std::make_unique<CSkinModelFactory>(&log, &parser, model.get());
};

} // namespace Vesk::AppEngine::Testing
