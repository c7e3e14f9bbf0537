#pragma once
// A MODEL document loaded the way a skin loads one: a skin model (SkinModelTestKit's fixture), a
// parser and a model factory over them. Load parses the elements inside a MODEL root, without a
// pre-parse pass (every identifier is required), and runs the build pass at its end.

#include <cstring>
#include <string>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {

struct SModelDocument {
    SModelFixture fixture;
    CSkinParser parser{&fixture.log};
    CSkinModelFactory factory{&fixture.log, &parser, fixture.model.get(), nullptr};

    SModelDocument()
    {
        parser.SetRootElementName("MODEL");
        factory.GetRequiredSet().Add("*");
    }

    // The parse's result: false when an element or the build failed.
    bool Load(const std::string& elements) { return parser.ParseDocumentText(("<MODEL>" + elements + "</MODEL>").c_str()); }

    // Some message of the log is exactly text, or ends with it when text starts with ": ".
    bool Logged(const char* text) const
    {
        const std::size_t length = std::strlen(text);
        for (int32_t i = 0; i < fixture.log.CountMessages(); ++i) {
            const std::string message = fixture.log.GetMessageText(i);
            if (message == text)
                return true;
            if (text[0] == ':' && message.size() >= length && message.compare(message.size() - length, length, text) == 0)
                return true;
        }
        return false;
    }
};

} // namespace Vesk::AppEngine::Testing
