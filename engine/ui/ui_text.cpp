/*
 * Lists a label's own fields on top of those from Graphic and registers the component.
 */
#include "engine/ui/ui_text.h"

#include "engine/content/field_codec.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& b) {
    b.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}

GK_REGISTER_COMPONENT(Text);

}  // namespace engine
