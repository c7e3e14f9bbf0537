// Drag and drop of model objects: any widget element with "drag_source_ids" offers the serialised
// values of those objects when dragged, and one with "drop_target_ids" takes dropped data into its
// objects (or loads a dropped file into them). The source and the target, their exposures and one
// connect command each are made with the common attributes; the commands bind the named objects
// at the connect pass, when every object of the skin exists.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/appengine/actions/CObjectDataProvider.h"
#include "framework/appengine/actions/CObjectDataReceiver.h"
#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/model/ModelObjectFaceIds.h"
#include "framework/appengine/ui/CModelDragSourceCapture.h"
#include "framework/appengine/ui/CModelDropTargetCapture.h"
#include "framework/appengine/ui/CObjectFileDataReceiver.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/CSubSkinPersistentWrapper.h"
#include "framework/appengine/ui/FontColorExposure.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/IWidgetBase.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

// Turns an absent attribute into an empty string, because building a std::string from a null
// pointer is undefined. Callers that must tell absent from empty test GetValue themselves.
std::string Text(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr ? value : "";
}

// The items of a ";"-separated list, empty ones kept so that lists pair up by position.
std::vector<std::string> Split(const std::string& text)
{
    // "a;;b" gives "a", "" and "b", so "b" keeps index 2 and pairs with the third item of the
    // other lists. An empty text gives no items, not one empty item.
    std::vector<std::string> items;
    if (text.empty())
        return items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ';');)
        items.push_back(item);
    // std::getline yields no last item after a closing separator, so it is added here: "a;" gives
    // "a" and "", two positions.
    if (text.back() == ';')
        items.emplace_back();
    return items;
}

// A list shorter than the id list is allowed: positions past its end read as empty, just like an
// item left blank.
std::string At(const std::vector<std::string>& items, std::size_t index)
{
    return index < items.size() ? items[index] : std::string();
}

// Builds a bit mask from a list of words, ignoring case: "Copy;move" gives kCopy | kMove. An empty
// text gives 0. Items are compared whole, without trimming, and a word not listed here adds no
// bit.
int ParseOperations(const std::string& text)
{
    int mask = 0;
    for (std::string item : Split(text)) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char can hold for non-ASCII text.
        for (char& c : item)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        mask |= item == "copy"   ? GUI::DragDrop::kCopy
                : item == "move" ? GUI::DragDrop::kMove
                : item == "link" ? GUI::DragDrop::kLink
                                 : 0;
    }
    return mask;
}

// After a move: the dragged object goes back to its default value, as one gesture, with the skin
// asleep meanwhile.
class CDragSourceCleanup : public Core::ICommand {
public:
    // Holds references only, so the object and the skin model must still exist when the command is
    // executed after a drag.
    CDragSourceCleanup(Runtime::IDynamicObject& object, ISkinModel& model) : m_object(object), m_model(model) {}
    void Execute() override
    {
        // The capture face is optional. Without it the value is still reset, only without the
        // begin and end calls around it; with it, each BeginCapture is matched by the EndCapture
        // below.
        auto* capture = static_cast<Core::ICapture*>(m_object.GetMember(ModelFaceIds::kCapture));
        if (capture != nullptr)
            capture->BeginCapture();
        // The state is remembered so that a model that was already disabled stays disabled
        // afterwards, instead of being switched on by this command.
        const bool enabled = m_model.IsEnabled();
        m_model.SetEnabled(false);
        // A parameter is tried first, then a string, and each goes back to the default named by
        // its own info. An object that offers neither face keeps its value.
        if (auto* param = m_object.GetMemberAs<DataModel::ICaptureParam>())
            param->SetValue(param->GetInfo().GetDefault());
        else if (auto* string = m_object.GetMemberAs<DataModel::ICaptureString>())
            string->SetValue(string->GetInfo().GetDefault());
        if (enabled)
            m_model.SetEnabled(true);
        if (capture != nullptr)
            capture->EndCapture();
    }

private:
    Runtime::IDynamicObject& m_object;
    ISkinModel& m_model;
};

// Passes a new object to OwnedByModel and gives back the same pointer, so that creating and
// handing over fit in one expression. Code here must not delete what went through it.
template <class Object>
Object* Owned(CSkinModelFactory& factory, Object* object)
{
    return &FontColorExposureDetail::OwnedByModel(factory, object);
}

// Queued by ApplyDragDropAttributes and run at the connect pass. It looks up each id, wraps the
// object in a data provider, gives that to the source, and finally registers the source with the
// widget.
class CDragSourcesConnect : public Core::TIReturnCommand<bool> {
public:
    // The attribute texts are copied, because Execute runs later and must not depend on the
    // element's attributes still being there. The source, handler and widget are kept by reference
    // and must live until then. The reset after a move is on unless the attribute reads as false.
    CDragSourcesConnect(CSkinUIElementsHandler& handler, CModelDragSourceCapture& source, GUI::IWidgetBase& widget,
                        const IConstNamedAttributes& attributes)
        : m_ids(Text(attributes, "drag_source_ids")), m_types(Text(attributes, "drag_applicative_types")),
          m_context(Text(attributes, "drag_context")), m_source(source), m_handler(handler), m_widget(widget),
          m_resetOnMove(!Containers::IsAttributeFalse(attributes, "reset_drag_source_on_move"))
    {
    }

    // One bad id does not stop the others: the failure is kept in the result and the loop goes on,
    // so the remaining objects can still be dragged.
    bool Execute() override
    {
        CSkinModelFactory& factory = m_handler.GetModelFactory();
        const std::vector<std::string> ids = Split(m_ids);
        const std::vector<std::string> types = Split(m_types);
        bool result = true;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // A blank id is skipped, but its index still counts. With ids "a;;b" and types "x;;y",
            // object "b" is paired with type "y".
            if (ids[i].empty())
                continue;
            auto* object = GetTypedObject<Runtime::IDynamicObject>(factory.GetObjectsDictionary(), ids[i].c_str(), true);
            if (object == nullptr) {
                result = false;
                continue;
            }
            // The provider offers the serialised value, so an object without that face has nothing
            // to deliver and is refused with a log entry.
            if (object->GetMember(ModelFaceIds::kValueSerialize) == nullptr) {
                m_handler.Log(0, ids[i] + ": cannot use as drag source, object is not serializable.");
                result = false;
                continue;
            }
            // The context is shared by the whole list, while the type is taken by position and is
            // empty when the type list is too short.
            auto* provider = new CObjectDataProvider(m_context, At(types, i));
            provider->SetObject(object);
            // The provider is handed to the skin model before it is offered to the source, so this
            // happens whether or not the source accepts it.
            factory.GetSkinModel().AddDisconnectable(provider, 1);
            if (!m_source.AddDataProvider(provider)) {
                m_handler.Log(0,
                              ids[i] + ": cannot use as drag source, its data type is offered by another object of the widget.");
                result = false;
            }
            if (m_resetOnMove)
                m_source.AddMovedCommand(Owned(factory, new CDragSourceCleanup(*object, factory.GetSkinModel())));
        }
        // Registration stands on the left of && so that it runs even after an earlier failure;
        // with the operands swapped, one bad id would leave the widget without any drag source.
        return m_widget.RegisterDragSource(&m_source) && result;
    }

private:
    // The id list and the type list below are raw texts, split only in Execute and matched by
    // index.
    std::string m_ids;
    std::string m_types;
    std::string m_context;
    CModelDragSourceCapture& m_source;
    CSkinUIElementsHandler& m_handler;
    GUI::IWidgetBase& m_widget;
    bool m_resetOnMove;
};

// Counterpart of the drag command for drops: it binds each named object to the target through one
// or two receivers, then registers the target with the widget. The context applies to the whole
// list; the other lists pair with the ids by position.
class CDropTargetsConnect : public Core::TIReturnCommand<bool> {
public:
    // Copies the texts for the same reason as the drag command: the attributes are read now, the
    // objects are looked up later. The target, handler and widget must outlive the queued command.
    CDropTargetsConnect(CSkinUIElementsHandler& handler, CModelDropTargetCapture& target, GUI::IWidgetBase& widget,
                        const IConstNamedAttributes& attributes)
        : m_ids(Text(attributes, "drop_target_ids")), m_fileTypes(Text(attributes, "drop_file_types")),
          m_types(Text(attributes, "drop_applicative_types")), m_context(Text(attributes, "drop_context")),
          m_nameIds(Text(attributes, "dropped_file_name_string_ids")),
          m_pathIds(Text(attributes, "dropped_file_path_string_ids")), m_roots(Text(attributes, "dropped_file_root_paths")),
          m_target(target), m_handler(handler), m_widget(widget)
    {
    }

    bool Execute() override
    {
        const std::vector<std::string> ids = Split(m_ids);
        bool result = true;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Bind comes first in the expression so that later ids are still bound after one has
            // failed.
            if (!ids[i].empty())
                result = Bind(i, ids[i]) && result;
        }
        // The target is registered whatever the loop returned, so the objects that could be bound
        // accept drops even if the element as a whole reports failure.
        return m_widget.RegisterDropTarget(&m_target) && result;
    }

private:
    // A sub-skin's persistent data names a skin source that its loading then follows: dropped data
    // never goes there.
    static bool IsSubSkinPersistentData(const IConstAppObjectsDictionary& objects, const std::string& id)
    {
        // An id that is missing or names another kind of object gives a null pointer here.
        // dynamic_cast passes null through, so the answer is then simply false.
        const auto* property = GetTypedObject<DataModel::IConstCaptureCustomProperty>(objects, id.c_str(), false);
        return dynamic_cast<const CSubSkinPersistentWrapper*>(property) != nullptr;
    }

    // Finds the optional string that receives a dropped file's path or name. A blank item means
    // that none is wanted, so it returns null without a lookup.
    DataModel::ICaptureString* FindString(const std::string& id) const
    {
        if (id.empty())
            return nullptr;
        return GetTypedObject<DataModel::ICaptureString>(m_handler.GetModelFactory().GetObjectsDictionary(), id.c_str(), true);
    }

    // Chooses the receivers for one object. With type "" and no file types it gets the data
    // receiver only; with type "" and some file types, both; with type "system::filepath", the
    // file receiver only, even if no file types are given.
    bool Bind(std::size_t index, const std::string& id)
    {
        CSkinModelFactory& factory = m_handler.GetModelFactory();
        const IConstAppObjectsDictionary& objects = factory.GetObjectsDictionary();
        auto* object = GetTypedObject<Runtime::IDynamicObject>(objects, id.c_str(), true);
        if (object == nullptr)
            return false;
        // The null test comes before this line because GetMember needs an object. Sub-skin
        // persistent data is refused even when it could be deserialised, and shares the same log
        // message.
        if (object->GetMember(ModelFaceIds::kValueDeSerialize) == nullptr || IsSubSkinPersistentData(objects, id)) {
            m_handler.Log(0, id + ": cannot use as drop target, object is not deserializable.");
            return false;
        }
        const std::string type = At(Split(m_types), index);
        // This type name switches the object to files alone: the applicative data receiver is then
        // not created.
        const bool fileMode = type == "system::filepath";
        // Looked up once and passed to whichever receivers are made below.
        auto* alive = GetTypedObject<DataModel::ICaptureParam>(objects, "alive", true);
        if (!fileMode) {
            // Applicative data may arrive by copy or by move; the file receiver below is added for
            // copy only.
            auto* receiver = Owned(factory, new GUIActions::CObjectDataReceiver(m_context, type));
            receiver->SetObject(object);
            receiver->SetAliveParam(alive);
            (void)m_target.AddDataReceiver(receiver, GUI::DragDrop::kCopy | GUI::DragDrop::kMove);
        }
        const std::string fileTypes = At(Split(m_fileTypes), index);
        // File mode alone is enough to get here, so the list of file types handed to the receiver
        // may be empty.
        if (!fileTypes.empty() || fileMode) {
            auto* receiver = Owned(factory, new CObjectFileDataReceiver(object, type.c_str(), alive, fileTypes,
                                                                        At(Split(m_roots), index).c_str(),
                                                                        FindString(At(Split(m_pathIds), index)),
                                                                        FindString(At(Split(m_nameIds), index))));
            (void)m_target.AddDataReceiver(receiver, GUI::DragDrop::kCopy);
        }
        return true;
    }

    std::string m_ids;
    std::string m_fileTypes;
    std::string m_types;
    std::string m_context;
    std::string m_nameIds;
    std::string m_pathIds;
    std::string m_roots;
    CModelDropTargetCapture& m_target;
    CSkinUIElementsHandler& m_handler;
    GUI::IWidgetBase& m_widget;
};

} // namespace

// Builds the source before the target, because the target is constructed with the source pointer.
// Objects are not looked up here: both connect commands are queued and find them later. Returns
// false if a property could not be published, though the rest is still set up.
bool CSkinUIElementsHandler::ApplyDragDropAttributes(GUI::IWidgetBase& widget, const IConstNamedAttributes& attributes,
                                                     Graphics::I2DGraphics* dragImage)
{
    using namespace DataModel::Objects;
    CSkinModelFactory& f = *m_modelFactory;
    bool result = true;
    // Stays null when the element drags nothing, and is passed on to the drop target in that
    // state.
    CModelDragSourceCapture* source = nullptr;
    const char* dragIds = attributes.GetValue("drag_source_ids");
    // An empty id list counts as no drag source, so no capture, command or property is made for
    // it.
    if (dragIds != nullptr && *dragIds != '\0') {
        source = Owned(f, new CModelDragSourceCapture());
        // The operations are set only if the attribute is present; otherwise the source keeps its
        // own default. A present but empty attribute sets the mask to 0.
        if (attributes.GetValue("drag_operations") != nullptr)
            source->SetAllowedOperations(ParseOperations(Text(attributes, "drag_operations")));
        source->SetDragGraphics(dragImage);
        m_skinData->AddCaptureSource(source);
        // The command keeps a reference to the source, which must therefore not be destroyed
        // before the connect pass.
        f.QueueLinkCommand(new CDragSourcesConnect(*this, *source, widget, attributes));
        (void)CModelAttributeGroups(f).ExposeEnabled(*source, attributes, "drag_");
        // The expose call stands before the old result, so each property is published even if an
        // earlier one failed.
        result = ExposeWidgetConstParam<GUI::CDragDropSourceBase, bool>(
                     f, attributes, "dragging", *source, &GUI::CDragDropSourceBase::IsDragging, source->GetDraggingChangedEvent(),
                     {kParamBoolean, 0.0, 1.0}) &&
                 result;
        result = ExposeWidgetConstParam<GUI::CDragDropSourceBase, int>(
                     f, attributes, "drag_operation", *source, &GUI::CDragDropSourceBase::GetDragOperation,
                     source->GetDragOperationChangedEvent(), {kParamInteger, 0.0, 4.0}) &&
                 result;
    }
    // Presence alone is tested here, unlike for the drag ids: an empty list still makes a target
    // with its properties and event, with no receiver bound.
    if (attributes.GetValue("drop_target_ids") != nullptr) {
        auto* target = Owned(f, new CModelDropTargetCapture(source));
        m_skinData->AddCaptureSource(target);
        f.QueueLinkCommand(new CDropTargetsConnect(*this, *target, widget, attributes));
        (void)CModelAttributeGroups(f).ExposeEnabled(*target, attributes, "drop_");
        result = ExposeWidgetConstParam<GUI::CDragDropTargetBase, bool>(
                     f, attributes, "dropping", *target, &GUI::CDragDropTargetBase::IsDragOver, target->GetDragOverChangedEvent(),
                     {kParamBoolean, 0.0, 1.0}) &&
                 result;
        result = ExposeWidgetConstParam<GUI::CDragDropTargetBase, int>(
                     f, attributes, "drop_operation", *target, &GUI::CDragDropTargetBase::GetDropOperation,
                     target->GetDropOperationChangedEvent(), {kParamInteger, 0.0, 4.0}) &&
                 result;
        // The drop event is published only if the skin asks for it by name.
        const std::string dropped = RequestedPropertyName(f, attributes, "dropped");
        if (!dropped.empty())
            (void)f.GetSkinModel().AddEventProvider(dropped.c_str(), target->GetDroppedEvent(), &f.GetRequiredSet(), 0);
    }
    return result;
}

} // namespace Vesk::AppEngine
