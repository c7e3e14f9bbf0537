#pragma once
// A MODEL document loaded the way a skin loads one: a skin model (SkinModelTestKit's fixture), a
// parser and a model factory over them. Load parses the elements inside a MODEL root without a
// pre-parse pass (every identifier is required); LoadPreParsed writes them to a file and lets the
// pre-parse pass decide what is required. Both run the build pass at the end of MODEL.

#include <cstring>
#include <string>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {

struct SModelDocument {
    SModelFixture fixture;
    CSkinParser parser{&fixture.log};
    CSkinModelFactory factory{&fixture.log, &parser, fixture.model.get(), nullptr};

    TestSupport::CTempFolder folder;

    // The parse's result: false when an element or the build failed.
    bool Load(const std::string& elements)
    {
        parser.SetRootElementName("MODEL");
        factory.GetRequiredSet().Add("*");
        return parser.ParseDocumentText(("<MODEL>" + elements + "</MODEL>").c_str());
    }
    bool LoadPreParsed(const std::string& elements)
    {
        folder.WriteFile("model.xml", "<MODEL>" + elements + "</MODEL>");
        return factory.ParseModel(folder.Sub("model.xml").c_str(), true);
    }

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
