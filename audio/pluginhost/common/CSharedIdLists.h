#pragma once
// The ';'-lists of identifiers a skin's load-plug-in actions are given (the mapping's parameters
// and names, the MIDI ports, the extra menu entries). Every slot of a skin names the same lists,
// often some dozens of identifiers long; an action keeps its list read-only, so the actions that
// are given the same text share one copy of it. Main thread.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vesk::AppEngine {
class IAppModelConnect;
}
namespace Vesk::Runtime {
class IDynamicObject;
}

namespace Vesk::Audio::PluginHost {

// One list, read-only (empty by default). Copies share it.
class CSharedIdList {
public:
    CSharedIdList();
    explicit CSharedIdList(std::shared_ptr<const std::vector<std::string>> ids);

    [[nodiscard]] const std::vector<std::string>& Ids() const { return *m_ids; }
    operator const std::vector<std::string>&() const { return *m_ids; }
    [[nodiscard]] std::size_t size() const { return m_ids->size(); }
    [[nodiscard]] bool empty() const { return m_ids->empty(); }

private:
    std::shared_ptr<const std::vector<std::string>> m_ids;
};

// Every token of a ';'-list, empty ones included; none for an empty text.
[[nodiscard]] CSharedIdList SplitIdList(std::string_view text);

// The lists made from each text while some action holds one: a text given again takes the
// living copy. Texts whose lists are all gone are forgotten as the table grows, so it holds at
// most about twice the texts of the living lists. A text is looked up where it stands (an
// attribute's value, often hundreds of bytes long) and copied only when its list is new.
class CSharedIdLists {
public:
    [[nodiscard]] CSharedIdList Get(std::string_view text);

private:
    // Hashes a held text and a looked-up view alike, eight bytes a step.
    struct STextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept;
    };

    void ForgetUnheld();

    std::unordered_map<std::string, std::weak_ptr<const std::vector<std::string>>, STextHash, std::equal_to<>> m_lists;
    std::size_t m_forgetAt = 64;
};

// What one model view answered for each identifier of a list, asked once per list: the slots of a
// pass name the same long lists, and each would otherwise ask again for every identifier. The
// answers are kept for the last model view asked only (another one starts afresh), and hold the
// lists they answer so that a list's address is not taken by another while kept. Meant for the
// connects of one pass, over objects that do not change meanwhile. Main thread.
class CIdListAnswers {
public:
    // By position: the model's object for each identifier (null for an empty identifier, never
    // asked for, and for one the model does not know) and its face of the kind asked for (null
    // where there is no object or it has no such face).
    struct SAnswer {
        const std::vector<Runtime::IDynamicObject*>& objects;
        const std::vector<void*>& faces;
    };
    [[nodiscard]] SAnswer Answer(AppEngine::IAppModelConnect& model, const CSharedIdList& list, const char* faceId);

private:
    struct SFaces {
        const char* id;
        std::vector<void*> faces;
    };
    struct SAnswered {
        CSharedIdList list;
        std::vector<Runtime::IDynamicObject*> objects;
        // One entry for each kind of face asked for (a list is asked for one or two); a deque, so
        // that an answer handed out stays valid when another kind is added.
        std::deque<SFaces> faces;
        // The first identifier that is not empty (the size when none), asked again at each
        // reuse: a model view over other objects that took the address of the one answered
        // (each connect makes its own) is told apart by its answer.
        std::size_t probe = 0;
    };

    static void AskFor(AppEngine::IAppModelConnect& model, const CSharedIdList& list, SAnswered& answered);
    [[nodiscard]] static bool StillAnswered(AppEngine::IAppModelConnect& model, const std::vector<std::string>& ids,
                                            const SAnswered& answered);

    static const std::vector<void*>& FacesOf(SAnswered& answered, const char* faceId);

    AppEngine::IAppModelConnect* m_model = nullptr;
    // By the address of the list's identifiers.
    std::unordered_map<const void*, SAnswered> m_answered;
};

} // namespace Vesk::Audio::PluginHost
