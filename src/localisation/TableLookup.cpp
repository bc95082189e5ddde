/*
 * Reads the language index from the manager on each call and finds a group's position by a linear
 * search with exact, case-sensitive comparison.
 */
#include "localisation/TableLookup.h"

#include "localisation/MultilanguageManager.h"

#include <algorithm>

namespace localisation {

int currentLanguage() {
    auto* manager = Model::MultilanguageManager::instance.get();
    return manager ? manager->language() : 0;
}

int groupPosition(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace localisation
