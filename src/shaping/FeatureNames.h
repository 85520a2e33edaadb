#pragma once

// The registered OpenType layout feature tags as people read them, the
// group each is shown in, and which ones a shaper applies unasked.

#include <string>
#include <string_view>

namespace quillmere {

enum class FeatureGroup { Ligatures, Figures, Case, StylisticSets, Other };

// "Small capitals" for "smcp", "Stylistic set 3" for "ss03", "Character
// variant 12" for "cv12"; an unregistered tag gives an empty string.
[[nodiscard]] std::string registeredFeatureName(std::string_view tag);
[[nodiscard]] FeatureGroup featureGroup(std::string_view tag);
[[nodiscard]] std::string_view featureGroupName(FeatureGroup group);
// Features a shaper turns on by itself for horizontal text (liga, kern,
// calt, the Arabic and Indic forms...): shown as on, and turning one off is
// a setting of its own.
[[nodiscard]] bool featureOnByDefault(std::string_view tag);

} // namespace quillmere
