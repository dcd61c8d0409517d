/*
 * Describes a label's content, size and alignment together with the Graphic fields, and registers
 * it.
 */
#include "engine/ui_text.h"

#include "engine/field_codec.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& b) {
    b.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}

GK_REGISTER_COMPONENT(Text);

}  // namespace engine
