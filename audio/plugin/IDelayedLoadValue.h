#pragma once

#include "framework/datamodel/objects/IDelayLoadedPropertyValue.h"

namespace Vesk::Audio::Plugin {

// The data model's face of a custom property value that finishes loading later.
using IDelayedLoadValue = DataModel::Objects::IDelayLoadedPropertyValue;

} // namespace Vesk::Audio::Plugin
