/*
 * Lists the colour and press fields that Image and Text take over through Base<Graphic>().
 */
#include "engine/ui/graphic.h"

#include "engine/content/field_codec.h"

namespace engine {

void Graphic::Describe(TypeBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

GK_REGISTER_COMPONENT(Graphic);

}  // namespace engine
