#pragma once

// The device behind a network interface, read from a sysfs class folder.

#include "platform/winapi/WinApi.h"

#include <string>

namespace plv::winapi {

// As getNetworkAdapterDevice, for the interfaces of `classRoot` (normally
// /sys/class/net). Names that would leave the folder are no interfaces.
bool readNetworkAdapterDevice(const std::string& classRoot, const std::string& name, bool& physical, LONG& busType);

}  // namespace plv::winapi
