#pragma once
// Recorded markup and its replays: a parsed template makes instances, each replaying the recorded
// elements into an element handler with its parameters substituted into every attribute value.
// Main thread.
#include "framework/core/containers/IConstNamedAttributes.h"
#include <string>

namespace Vesk::AppEngine {

class IParserElementHandler;
class IParsedTemplate;

class IParsedTemplateInstance {
public:
    // Replays on: true when the whole template has been replayed, false when it paused at the inner
    // content marker (call again to replay the rest).
    virtual bool Continue() = 0;
    // Whether the replay paused with an element of the template open: the inner content marker
    // lies inside it.
    [[nodiscard]] virtual bool IsPausedInsideElement() const = 0;
    // Replays on up to the end of the element that was open at the pause (nothing when none was):
    // the rest of the template, after it, is left to Continue.
    virtual void ContinueToTopLevel() = 0;
    // The text with the instance's parameters substituted; out is a new[] text the caller frees.
    virtual void ExpandText(const char* text, char*& out) const = 0;
    virtual IParsedTemplate* GetTemplate() const = 0;
    virtual ~IParsedTemplateInstance() = default;
};

class IParsedTemplate {
public:
    // A new instance (the caller owns it) whose parameters are the template's defaults replaced and
    // completed by the given attributes. The template must outlive it.
    virtual IParsedTemplateInstance* NewInstance(const Containers::IConstNamedAttributes& parameters,
                                                 IParserElementHandler* handler) = 0;
    // Instances alive now.
    virtual int GetInstanceCount() const = 0;
    // The file the markup was read from (empty when unknown): script text replayed from it has
    // that file's trust, not the trust of the file that replays it.
    virtual const std::string& GetSourceFile() const = 0;
    virtual void SetSourceFile(std::string file) = 0;
    virtual ~IParsedTemplate() = default;
};

} // namespace Vesk::AppEngine
