/*
 * Checks how renderers share materials and when they get their own. A renderer draws its shared
 * materials until `materials()` or `material()` is called; that call makes copies, which it draws
 * from then on, so edits through them stay with that renderer. Assigning `sharedMaterials` drops
 * the copies. The later tests cover what a material takes from its name when made: roughness,
 * metallic and the contact shadow flag.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/render/MeshRenderer.hpp"

using namespace engine;

namespace {

// Two renderers hold the same two materials, so a test can change one and watch the other. `h`
// must stay the last member: its constructor runs the lambda, which reads `paint` and `chrome` and
// sets `a` and `b`, and members are initialised in declaration order.
struct Fixture {
    MaterialPtr paint = makeMaterial("Paint", Color::red());
    MaterialPtr chrome = makeMaterial("Chrome", Color::gray());
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    Harness h{[this](Scene& s) {
        a = s.createObject("a")->addComponent<MeshRenderer>(meshes::box(), std::vector<MaterialPtr>{paint, chrome});
        b = s.createObject("b")->addComponent<MeshRenderer>(meshes::box(), std::vector<MaterialPtr>{paint, chrome});
    }};
};

} // namespace

TEST(MaterialInstances, AreNamedCopiesMadeOnFirstAccess) {
    Fixture f;
    EXPECT_FALSE(f.a->hasInstances());
    // Reading `drawnMaterials()` makes no copies, so it can check the shared state before
    // `materials()` ends it.
    EXPECT_EQ(f.a->drawnMaterials()[0], f.paint);
    auto& mine = f.a->materials();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0]->name, "Paint (Instance)");
    EXPECT_EQ(mine[1]->name, "Chrome (Instance)");
    EXPECT_NE(mine[0], f.paint);
    EXPECT_EQ(mine[0]->color, Color::red());
    // Asking again gives the same copies, not copies of copies.
    EXPECT_EQ(&f.a->materials(), &mine);
    EXPECT_EQ(f.a->materials()[0]->name, "Paint (Instance)");
    EXPECT_EQ(f.a->drawnMaterials()[0], mine[0]);
}

TEST(MaterialInstances, ChangingACopyLeavesTheSharedMaterialAndOtherRenderersAlone) {
    Fixture f;
    f.a->material()->color = Color::blue();
    EXPECT_EQ(f.paint->color, Color::red());
    EXPECT_EQ(f.a->sharedMaterial(), f.paint);
    EXPECT_EQ(f.b->drawnMaterials()[0]->color, Color::red());
    // While a shared change reaches every renderer still drawing it.
    f.paint->color = Color::green();
    EXPECT_EQ(f.b->drawnMaterials()[0]->color, Color::green());
    EXPECT_EQ(f.a->drawnMaterials()[0]->color, Color::blue());
}

TEST(MaterialInstances, NewSharedMaterialsReplaceTheCopies) {
    Fixture f;
    // Makes the copies first; without them the `hasInstances()` check below would pass whatever
    // the assignment did.
    f.a->materials();
    auto glass = makeMaterial("Glass", Color::white());
    f.a->sharedMaterials = {glass};
    EXPECT_FALSE(f.a->hasInstances());
    EXPECT_EQ(f.a->drawnMaterials()[0], glass);
    EXPECT_EQ(f.a->materials()[0]->name, "Glass (Instance)");
    // The copies follow the new list's length: two slots before, one now.
    EXPECT_EQ(f.a->materials().size(), 1u);
}

TEST(MaterialSurface, TheNameGivesAFirstGuessThatASceneCanOverride) {
    struct Case {
        const char* name;
        float roughness, metallic;
    };
    // The narrower word wins where two meet ("helmetvisor" is glass, not paint).
    const Case cases[] = {
        {"chassis", 0.25f, 0.0f},     {"Red Paint", 0.25f, 0.0f}, {"part chrome", 0.15f, 1.0f},
        {"helmetvisor", 0.05f, 0.0f}, {"tyre", 0.9f, 0.0f},       {"Asphalt", 0.85f, 0.0f},
        {"Turf", 0.95f, 0.0f},        {"Material", 0.7f, 0.0f},   {"", 0.7f, 0.0f},
    };
    for (const Case& c : cases) {
        MaterialPtr m = makeMaterial(c.name, Color::white());
        EXPECT_FLOAT_EQ(m->roughness, c.roughness) << c.name;
        EXPECT_FLOAT_EQ(m->metallic, c.metallic) << c.name;
    }
    MaterialPtr tuned = makeMaterial("chassis", Color::white());
    tuned->roughness = 0.5f;
    Fixture f;
    f.a->material()->metallic = 1.0f;
    // Both sides are 0.25, the value the name "Paint" gives; only metallic was changed on the
    // copy.
    EXPECT_FLOAT_EQ(f.a->material()->roughness, f.paint->roughness) << "an instance copies the surface";
    EXPECT_FLOAT_EQ(f.paint->metallic, 0.0f);
}

TEST(Material, TyresAreKnownByNameForTheirContactShadow) {
    // Case, either spelling, a word run together with another and the instance suffix all still
    // match.
    for (const char* name : {"tyre", "bicycletyre", "endless tyre", "Tire (Instance)"})
        EXPECT_TRUE(makeMaterial(name, Color::black())->contactShadow) << name;
    for (const char* name : {"paint", "rim", "road", "car trim"})
        EXPECT_FALSE(makeMaterial(name, Color::black())->contactShadow) << name;
}
