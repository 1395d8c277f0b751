#pragma once
namespace qv {
// What the start does with the scheme list: reads the list of schemes from the
// data file, brings CurrentRecord into the range of existing schemes and
// stores it as "record".
void prepareSchemeList();
}  // namespace qv
