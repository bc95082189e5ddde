#pragma once
// What the string and voice tables share: the language they look up in and how a group is found.
#include <string>
#include <vector>

namespace localisation {

/// The language manager's current index; 0 while there is no manager.
int currentLanguage();
/// The first position whose name equals `name`, or -1.
int groupPosition(const std::vector<std::string>& names, const std::string& name);

}  // namespace localisation
