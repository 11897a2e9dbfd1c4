// Fills the format registry at start-up.
#pragma once

namespace plv::formats {

// Registers every format of the program with the format registry, in the
// order of the format table, which is the order in which a file is offered to
// them and the order of every list of formats. Called once early at start-up
// (before the first file is opened or listed); a second call changes nothing,
// as the registry keeps the first registration of a GUID.
void registerFormats();

}  // namespace plv::formats
