/*
 * Makes the test component types usable from content: each Describe pairs member pointers with the
 * names content uses, and each GK_REGISTER_COMPONENT registers its type. A member left out of its
 * Describe has no name here. The free functions at the end supply shared fixtures: a directory,
 * generated JSON and an engine configuration.
 */
#include "tests/engine/content/content_probes.h"

#include "engine/content/field_codec.h"

namespace engine::testing {

void ContentTarget::Describe(TypeBuilder<ContentTarget>& type) {
    type.Field("hits", &ContentTarget::hits).Method("Hit", &ContentTarget::Hit).Method("HitBy", &ContentTarget::HitBy);
}
GK_REGISTER_COMPONENT(ContentTarget);

void ContentDerived::Describe(TypeBuilder<ContentDerived>& type) {
    // Base names the parent type, so only the field added here is listed.
    type.Base<ContentTarget>().Field("bonus", &ContentDerived::bonus);
}
GK_REGISTER_COMPONENT(ContentDerived);

void ContentProbe::Describe(TypeBuilder<ContentProbe>& type) {
    type.Field("flag", &ContentProbe::flag)
        .Field("count", &ContentProbe::count)
        .Field("speed", &ContentProbe::speed)
        .Field("precise", &ContentProbe::precise)
        .Field("label", &ContentProbe::label)
        .Field("size", &ContentProbe::size)
        .Field("offset", &ContentProbe::offset)
        .Field("plane", &ContentProbe::plane)
        .Field("turn", &ContentProbe::turn)
        .Field("tint", &ContentProbe::tint)
        .Field("hexTint", &ContentProbe::hexTint)
        .Field("mood", &ContentProbe::mood)
        .Field("buddy", &ContentProbe::buddy)
        .Field("anchor", &ContentProbe::anchor)
        .Field("target", &ContentProbe::target)
        .Field("self", &ContentProbe::self)
        .Field("material", &ContentProbe::material)
        .Field("texture", &ContentProbe::texture)
        .Field("sprite", &ContentProbe::sprite)
        .Field("mesh", &ContentProbe::mesh)
        .Field("clip", &ContentProbe::clip)
        .Field("spawn", &ContentProbe::spawn)
        .Field("counts", &ContentProbe::counts)
        .Field("path", &ContentProbe::path)
        .Field("materials", &ContentProbe::materials)
        .Field("moods", &ContentProbe::moods)
        .Field("onHit", &ContentProbe::onHit);
}
GK_REGISTER_COMPONENT(ContentProbe);

// Reads the partner's label at the moment of the call, so the entry shows whether that field was
// already filled. An unset partner is logged as "-". The log is static and only grows here, so
// entries from one test stay until something clears it.
void ContentLifecycle::Awake() { log.push_back("Awake " + label + " sees " + (partner ? partner->label : "-")); }

void ContentLifecycle::Start() { log.push_back("Start " + label); }

void ContentLifecycle::Describe(TypeBuilder<ContentLifecycle>& type) {
    type.Field("label", &ContentLifecycle::label).Field("partner", &ContentLifecycle::partner);
}
GK_REGISTER_COMPONENT(ContentLifecycle);

GK_REGISTER_COMPONENT(ContentAbstract);

std::filesystem::path FixtureContentDir() { return std::filesystem::path(GK_SOURCE_DIR) / "tests/fixtures/content"; }

std::string NestedChildren(int depth) {
    std::string json;
    // Both loops must run equally often, since each "]}" closes one opened object and its array.
    // Depth 1 gives {"name": "N", "children": [{"name": "Leaf"}]}; depth 0 gives the leaf alone.
    for (int i = 0; i < depth; ++i) json += R"({"name": "N", "children": [)";
    json += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json;
}

EngineConfig ContentConfig(const std::filesystem::path& contentDir) {
    // Everything but the content directory keeps its default.
    EngineConfig config;
    config.contentDir = contentDir;
    return config;
}

}  // namespace engine::testing
