/*
 * Models each kind of scenery from boxes, prisms, balls and single faces, with y up and sizes in
 * metres. Model picks the builder for a kind, and each builder fills a fresh LowPolyMesh, so they
 * share no state. The sizes are tied to the catalogue's radius and height: a change here may need
 * one there. GroundMesh writes its JSON directly, because its uv has to run across the picture
 * instead of pointing at one palette cell.
 */
#include "tools/scenery_gen/models.h"

#include <cmath>
#include <numbers>

namespace tools::scenery {
namespace {

using glm::dvec3;
constexpr double kPi = std::numbers::pi;
constexpr double kGroundTile =
    8.0;  // metres per repeat of the ground picture: kGroundHalfSize is a whole number of them

// The crown reaches at most 1.15 * 1.18 = 1.36 from the axis with the largest jitter, inside the
// catalogue's 1.4. Every Ball in these models has a seed of its own, so no two share the same
// bumps.
LowPolyMesh Tree() {
    LowPolyMesh m;
    m.Prism({0, 0, 0}, 0.18, 0.13, 1.6, 6, Slot::Trunk);
    m.Ball({0, 2.4, 0}, {1.15, 1.0, 1.15}, Slot::Leaves, 0.18, 1);
    m.Ball({0.35, 3.0, -0.2}, {0.7, 0.6, 0.7}, Slot::LeavesDark, 0.15, 2);
    return m;
}

// Each cone starts below the tip of the one under it (tips at 2.6, 3.4 and 4.6), which hides the
// open undersides from the side. The turns keep their edges from lining up.
LowPolyMesh Pine() {
    LowPolyMesh m;
    m.Prism({0, 0, 0}, 0.16, 0.12, 1.0, 6, Slot::Trunk);
    m.Prism({0, 0.8, 0}, 1.1, 0.0, 1.8, 7, Slot::LeavesDark);
    m.Prism({0, 1.8, 0}, 0.85, 0.0, 1.6, 7, Slot::LeavesDark, 0.4);
    m.Prism({0, 2.8, 0}, 0.6, 0.0, 1.8, 7, Slot::Leaves, 0.8);
    return m;
}

LowPolyMesh Palm() {
    LowPolyMesh m;
    // A trunk that leans a little further with every segment.
    dvec3 at{0, 0, 0};
    // Each segment's top radius equals the next one's bottom radius. The leans add up to 0.5, so
    // the crown sits at (0.5, 3.9, 0), and a frond 1.5 long reaches x = 2.0, exactly the
    // catalogue's radius.
    for (int i = 0; i < 5; ++i) {
        const double lean = 0.05 * i;
        m.Prism(at, 0.2 - 0.02 * i, 0.18 - 0.02 * i, 0.78, 6, Slot::Trunk, 0.3 * i);
        at += dvec3{lean, 0.78, 0.0};
    }
    for (int i = 0; i < 7; ++i) {
        const double a = 2.0 * kPi * i / 7.0;
        const dvec3 out{std::cos(a), 0.0, std::sin(a)};
        // At right angles to `out` in the ground plane; it gives the frond its width.
        const dvec3 side{-out.z, 0.0, out.x};
        const dvec3 tip = at + out * 1.5 + dvec3{0, -0.6, 0};
        const dvec3 mid = at + out * 0.75 + dvec3{0, 0.15, 0};
        // A frond is two flat triangles, rising a little to the middle and then drooping to the
        // tip. The point one metre below the crown turns their normals upwards.
        m.Triangle(at, mid + side * 0.35, mid - side * 0.35, Slot::Frond, at + dvec3{0, -1, 0});
        m.Triangle(mid + side * 0.35, tip, mid - side * 0.35, Slot::Frond, at + dvec3{0, -1, 0});
    }
    // Covers the point where the fronds meet.
    m.Ball(at + dvec3{0, -0.1, 0}, {0.3, 0.25, 0.3}, Slot::Trunk, 0.1, 3);
    return m;
}

LowPolyMesh Bush() {
    LowPolyMesh m;
    m.Ball({0, 0.45, 0}, {0.7, 0.5, 0.65}, Slot::Leaves, 0.2, 4);
    m.Ball({0.45, 0.35, 0.3}, {0.42, 0.38, 0.42}, Slot::LeavesDark, 0.2, 5);
    m.Ball({-0.4, 0.3, -0.25}, {0.38, 0.32, 0.38}, Slot::LeavesDark, 0.2, 6);
    return m;
}

LowPolyMesh Rock() {
    LowPolyMesh m;
    // Before jitter the lowest corners lie at about 0.3 - 0.5 * 0.85 = -0.13, so the rock sits in
    // the ground and not on top of it.
    m.Ball({0, 0.3, 0}, {0.8, 0.5, 0.65}, Slot::Rock, 0.3, 7);
    m.Ball({0.5, 0.15, 0.35}, {0.35, 0.25, 0.3}, Slot::Stone, 0.3, 8);
    return m;
}

LowPolyMesh Fence() {
    LowPolyMesh m;
    for (int i = 0; i < 4; ++i) {
        // Posts at -1.5, -0.5, 0.5 and 1.5. The rails are thinner than the posts, so their long
        // faces do not fall into the same plane and flicker.
        const double z = -1.5 + i;
        m.Box({-0.06, 0.0, z - 0.06}, {0.06, 1.0, z + 0.06}, Slot::Wood);
    }
    m.Box({-0.04, 0.35, -1.55}, {0.04, 0.5, 1.55}, Slot::Wood);
    m.Box({-0.04, 0.7, -1.55}, {0.04, 0.85, 1.55}, Slot::Wood);
    return m;
}

LowPolyMesh House() {
    LowPolyMesh m;
    m.Box({-1.8, 0.0, -1.5}, {1.8, 2.6, 1.5}, Slot::Wall);
    // A gable roof over the long side.
    const dvec3 inside{0, 3.2, 0};
    const dvec3 a{-2.0, 2.6, -1.75}, b{2.0, 2.6, -1.75}, c{2.0, 2.6, 1.75}, d{-2.0, 2.6, 1.75};
    const dvec3 r0{-2.0, 4.1, 0.0}, r1{2.0, 4.1, 0.0};
    m.Quad(a, b, r1, r0, Slot::Roof, inside);
    m.Quad(d, c, r1, r0, Slot::Roof, inside);
    // The gable ends stand flush with the walls and stop at 4.0, just under the ridge; the roof
    // overhangs them by 0.2.
    m.Triangle({-1.8, 2.6, -1.5}, {-1.8, 2.6, 1.5}, {-1.8, 4.0, 0.0}, Slot::Wall, inside);
    m.Triangle({1.8, 2.6, -1.5}, {1.8, 2.6, 1.5}, {1.8, 4.0, 0.0}, Slot::Wall, inside);
    // The chimney's base at 3.3 is hidden under the roof, which is still 3.41 high at the
    // chimney's lower edge, z = 0.8.
    m.Box({1.2, 3.3, 0.4}, {1.6, 4.6, 0.8}, Slot::Concrete);
    // The walls stand at 1.8 on either side, so panes from 1.75 to 1.81 show by 0.01. Level with
    // the wall they would flicker.
    for (double x : {-1.81, 1.75}) {
        m.Box({x, 1.0, -1.1}, {x + 0.06, 1.8, -0.3}, Slot::Window);
        m.Box({x, 1.0, 0.3}, {x + 0.06, 1.8, 1.1}, Slot::Window);
    }
    m.Box({-0.4, 0.0, 1.5}, {0.4, 1.8, 1.56}, Slot::Door);
    m.Box({-1.3, 1.0, -1.56}, {-0.5, 1.8, -1.5}, Slot::Window);
    m.Box({0.5, 1.0, -1.56}, {1.3, 1.8, -1.5}, Slot::Window);
    return m;
}

LowPolyMesh Tower() {
    LowPolyMesh m;
    m.Box({-2.2, 0.0, -2.2}, {2.2, 8.4, 2.2}, Slot::Concrete);
    m.Box({-2.35, 8.4, -2.35}, {2.35, 8.8, 2.35}, Slot::Accent);
    for (int floor = 0; floor < 4; ++floor) {
        const double y = 1.2 + 1.8 * floor;
        // One box runs right through the building and sticks out 0.06 at both ends, giving windows
        // on two opposite sides. The four floors start at 1.2, 3.0, 4.8 and 6.6, and the last ends
        // at 7.5, below the slab at 8.4.
        m.Box({-2.26, y, -1.7}, {2.26, y + 0.9, 1.7}, Slot::Window);
        m.Box({-1.7, y, -2.26}, {1.7, y + 0.9, 2.26}, Slot::Window);
    }
    m.Box({-0.6, 0.0, 2.2}, {0.6, 1.0, 2.28}, Slot::Door);
    return m;
}

LowPolyMesh LampPost() {
    LowPolyMesh m;
    m.Prism({0, 0, 0}, 0.16, 0.16, 0.3, 6, Slot::Concrete);
    m.Prism({0, 0.3, 0}, 0.07, 0.06, 3.0, 6, Slot::Metal);
    m.Box({-0.05, 3.2, -0.05}, {0.55, 3.28, 0.05}, Slot::Metal);
    // The lamp overlaps the arm slightly so no gap shows. It hangs out along +x, and its far
    // corner, 0.64 from the pole's axis, sets the catalogue's radius.
    m.Box({0.3, 2.95, -0.16}, {0.62, 3.22, 0.16}, Slot::Lamp);
    return m;
}

// A quarter pipe: a curved face rising towards the back, with a deck on top.
LowPolyMesh Ramp() {
    LowPolyMesh m;
    constexpr int kSteps = 5;
    constexpr double kRadius = 1.2, kWidth = 1.4;
    const dvec3 inside{0.0, 0.4, 0.3};
    // A quarter circle from flat to upright: step 0 is at height 0, z = -1, and the last step at
    // height 1.2, z = 0.2.
    const auto curve = [&](int i) {
        const double a = 0.5 * kPi * i / kSteps;
        return dvec3{0.0, kRadius - kRadius * std::cos(a), -1.0 + kRadius * std::sin(a)};
    };
    for (int i = 0; i < kSteps; ++i) {
        const dvec3 p0 = curve(i), p1 = curve(i + 1);
        m.Quad(p0 + dvec3{-kWidth, 0, 0}, p0 + dvec3{kWidth, 0, 0}, p1 + dvec3{kWidth, 0, 0}, p1 + dvec3{-kWidth, 0, 0},
               Slot::Wood, inside + dvec3{0, 2, -2});
        for (double x : {-kWidth, kWidth})
            m.Triangle(p0 + dvec3{x, 0, 0}, p1 + dvec3{x, 0, 0}, dvec3{x, 0.0, p1.z}, Slot::Accent, {0.0, 0.3, p1.z});
    }
    // The deck starts where the curve ends and runs back to z = 0.8; its metal top ends at 1.32,
    // under the catalogue's 1.35.
    const dvec3 top = curve(kSteps);
    m.Box({-kWidth, 0.0, top.z}, {kWidth, top.y + 0.08, top.z + 0.6}, Slot::Accent);
    m.Box({-kWidth, top.y + 0.08, top.z}, {kWidth, top.y + 0.12, top.z + 0.6}, Slot::Metal);
    return m;
}

// Water lying on the ground, a twelve-sided disc with a rim of stones.
LowPolyMesh Pond() {
    LowPolyMesh m;
    constexpr int kSides = 12;
    constexpr double kRadius = 2.6;
    // Raised 0.04 so the water does not flicker against the ground at height 0.
    const dvec3 centre{0.0, 0.04, 0.0};
    for (int i = 0; i < kSides; ++i) {
        const double a0 = 2.0 * kPi * i / kSides, a1 = 2.0 * kPi * (i + 1) / kSides;
        const dvec3 p0{kRadius * std::cos(a0), 0.04, kRadius * std::sin(a0)},
            p1{kRadius * std::cos(a1), 0.04, kRadius * std::sin(a1)};
        m.Triangle(centre, p0, p1, Slot::Water, {0.0, -1.0, 0.0});
        // The scaling widens the rim to 2.86, within the radius of 3.0, and lifts its outer edge
        // to 0.064. A reference point below the ground keeps the faces turned up.
        m.Quad(p0, p1, p1 * 1.1 + dvec3{0, 0.02, 0}, p0 * 1.1 + dvec3{0, 0.02, 0}, Slot::Stone, {0.0, -1.0, 0.0});
    }
    return m;
}

}  // namespace

LowPolyMesh Model(Kind kind) {
    switch (kind) {
        case Kind::Tree: return Tree();
        case Kind::Pine: return Pine();
        case Kind::Palm: return Palm();
        case Kind::Bush: return Bush();
        case Kind::Rock: return Rock();
        case Kind::Fence: return Fence();
        case Kind::House: return House();
        case Kind::Tower: return Tower();
        case Kind::LampPost: return LampPost();
        case Kind::Ramp: return Ramp();
        case Kind::Pond: return Pond();
    }
    // Reached only by a value outside the enum; it gives an empty mesh.
    return {};
}

level_gen::Json GroundMesh() {
    // t is the number of repeats across the square: 800 / 8 = 100.
    const double h = kGroundHalfSize, t = 2.0 * h / kGroundTile;
    level_gen::Json mesh;
    mesh["vertices"] = level_gen::Json::array({level_gen::Vec(dvec3{-h, 0, -h}), level_gen::Vec(dvec3{h, 0, -h}),
                                               level_gen::Vec(dvec3{h, 0, h}), level_gen::Vec(dvec3{-h, 0, h})});
    // Wound by hand so that the cross product of the edges points up, as Triangle would have it;
    // the four corners can be shared because they have one normal.
    mesh["triangles"] = level_gen::Json::array({0, 3, 2, 0, 2, 1});
    mesh["uv"] = level_gen::Json::array({level_gen::Vec(glm::dvec2{0, 0}), level_gen::Vec(glm::dvec2{t, 0}),
                                         level_gen::Vec(glm::dvec2{t, t}), level_gen::Vec(glm::dvec2{0, t})});
    mesh["normals"] = level_gen::Json::array({level_gen::Vec(dvec3{0, 1, 0}), level_gen::Vec(dvec3{0, 1, 0}),
                                              level_gen::Vec(dvec3{0, 1, 0}), level_gen::Vec(dvec3{0, 1, 0})});
    return mesh;
}

}  // namespace tools::scenery
