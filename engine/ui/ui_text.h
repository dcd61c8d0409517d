/*
 * Holds a label's content, font size and alignment as plain fields, and adds the table that gives
 * each alignment its name.
 */
#pragma once
// A text label on a canvas, whose content the code sets.

#include <string>

#include "engine/content/enum_names.h"
#include "engine/ui/graphic.h"

namespace engine {

// Where the text sits in its rectangle.
enum class TextAnchor {
    // Row by row from the top, left to right within a row.
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// C++ gives no names for enumerators at run time, so a new anchor needs a row here too.
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, std::string_view> values[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"},
    };
};

class Text : public Graphic {
public:
    static void Describe(TypeBuilder<Text>& b);

    // InputField writes this directly when it shows its own text.
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
