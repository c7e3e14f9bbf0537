#pragma once
// A skin UI factory over a fake skin widget, with the load's messages in a memory log, and helpers
// that read what a load built: the light widgets under a parent in order, the model's objects.
#include "framework/appengine/model/CSkinModel.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIFactory.h"
#include "framework/core/containers/I2WaysIterator.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/CFakeSkinWidget.h"
#include <memory>
#include <string>
#include <vector>

namespace Vesk::TestSupport {

struct SSkinUIFixture {
    // resources (not owned) lets the load read image files.
    explicit SSkinUIFixture(Core::C2DSize size = {300, 200}, bool withNative = true, GUI::IResourcesManager* resources = nullptr)
        : widget(size, withNative, &log), factory(&log, &parser, &widget, resources)
    {
    }
    ~SSkinUIFixture() { factory.ResetForNextLoad(); }

    bool Load(const std::string& text) { return factory.LoadString(text.c_str(), nullptr); }
    // The text as the skin file "skin.vsml" of the folder: its pictures may lie there (markup has
    // no folder of its own, so it names no picture).
    bool LoadInFolder(const TestSupport::CTempFolder& folder, const std::string& text)
    {
        folder.WriteFile("skin.vsml", text);
        return factory.LoadFile(folder.Sub("skin.vsml").c_str(), nullptr);
    }

    // The children of parent, in order.
    static std::vector<GUI::ILightWidget*> Children(GUI::ILightWidget& parent)
    {
        std::vector<GUI::ILightWidget*> children;
        std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> it(parent.CreateChildIterator());
        for (it->First(); !it->IsEnd(); it->Next())
            children.push_back(&it->GetValue());
        return children;
    }
    std::vector<GUI::ILightWidget*> RootChildren() { return Children(widget.m_root); }

    // The messages of a type (-1: every type), in order.
    std::vector<std::string> Messages(int type = -1) const
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < log.CountMessages(); ++i) {
            if (type < 0 || log.GetMessageType(i) == type)
                texts.emplace_back(log.GetMessageText(i));
        }
        return texts;
    }
    AppEngine::CSkinModelFactory& Model() { return factory.GetElementsHandler().GetModelFactory(); }
    // The file rule of the skins loaded from now on (markup: untrusted, without a folder).
    void SetFileAccess(const Graphics::CSkinFileAccess& access)
    {
        dynamic_cast<AppEngine::CSkinModel&>(Model().GetSkinModel()).SetFileAccess(access);
    }
    Runtime::IDynamicObject* Find(const char* id) { return Model().GetObjectsDictionary().Find(id); }
    // The parameter of a model object, or null.
    DataModel::ICaptureParam* FindParam(const char* id)
    {
        Runtime::IDynamicObject* object = Find(id);
        return object != nullptr ? object->GetMemberAs<DataModel::ICaptureParam>() : nullptr;
    }
    // The root's child at index as a Widget (null when it is another kind).
    template <class Widget>
    Widget* RootChildAs(std::size_t index)
    {
        const std::vector<GUI::ILightWidget*> children = RootChildren();
        return index < children.size() ? dynamic_cast<Widget*>(children[index]) : nullptr;
    }

    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser{&log};
    CFakeSkinWidget widget;
    AppEngine::CSkinUIFactory factory;
};

} // namespace Vesk::TestSupport
