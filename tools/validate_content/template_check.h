#pragma once
// The templates every level needs besides its own: the skater "Player/Player" with his boards,
// the chest "Chest" and the bonus coin "Coin". The skater's template also gives the collider the
// obstacle checks ride with.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/validate_content/rider_shape.h"

namespace tools::validate {

struct TemplateReport {
    std::vector<std::string> problems;  // each naming its template
    RiderShape rider;                   // from the skater's template where it loads
};

[[nodiscard]] TemplateReport CheckTemplates(const std::filesystem::path& contentDir);

}  // namespace tools::validate
