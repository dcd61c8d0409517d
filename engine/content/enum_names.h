#pragma once
// How an enum's values are named in content. The header that declares an enum used as a field
// specialises the trait next to it:
//
//   template <>
//   struct engine::EnumNames<TextAnchor> {
//       static constexpr std::pair<TextAnchor, std::string_view> values[] = {
//           {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"}};
//   };
//
// (From another namespace, close it first: an explicit specialisation lives in engine.)

#include <string_view>
#include <utility>

namespace engine {

template <class E>
struct EnumNames;

}  // namespace engine
