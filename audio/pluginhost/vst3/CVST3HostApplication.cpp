/*
 * Answers a plug-in's requests for the host's name and for new message or attribute list objects.
 */
#include "audio/pluginhost/vst3/CVST3HostApplication.h"

#include "audio/pluginhost/vst3/CVST3Message.h"
#include "audio/pluginhost/vst3/VST3Text.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult CVST3HostApplication::getName(String128 name)
{
    if (name == nullptr)
        return kInvalidArgument;
    Utf8ToUtf16Field(kHostName, name, 128);
    return kResultOk;
}

tresult CVST3HostApplication::createInstance(TUID cid, TUID iidWanted, void** obj)
{
    if (obj == nullptr || cid == nullptr || iidWanted == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    FUnknown* created = nullptr;
    // Class and interface must name the same type; any other pair ends in kResultFalse with the
    // result pointer null.
    if (IidEquals(cid, IMessage::iid.bytes) && IidEquals(iidWanted, IMessage::iid.bytes))
        created = new CVST3Message();
    else if (IidEquals(cid, IAttributeList::iid.bytes) && IidEquals(iidWanted, IAttributeList::iid.bytes))
        created = new CVST3AttributeList();
    if (created == nullptr)
        return kResultFalse;
    // queryInterface gives the caller its own reference, and release then drops the one from
    // creation. If the query fails, that release frees the object.
    const tresult result = created->queryInterface(iidWanted, obj);
    created->release();
    return result;
}

} // namespace Vesk::Audio::VST3Host
