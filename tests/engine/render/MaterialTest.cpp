/*
 * Checks how a renderer swaps the materials it shares for private copies and back. The fixture
 * gives renderers a and b the same two materials, so an edit can be seen to reach both or just
 * one. Reading materials() or material() makes the copies, drawnMaterials() tells which set is in
 * use, and assigning sharedMaterials drops the copies again.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"
#include "engine/render/MeshRenderer.hpp"

using namespace engine;

namespace {

struct Fixture {
    MaterialPtr paint = makeMaterial("Paint", Color::red());
    MaterialPtr chrome = makeMaterial("Chrome", Color::gray());
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    // Must stay the last member: the lambda runs while h is built, so it needs paint and chrome
    // ready, and later nullptr initialisers would wipe the a and b it sets.
    Harness h{[this](Scene& s) {
        a = s.createObject("a")->addComponent<MeshRenderer>(meshes::box(), std::vector<MaterialPtr>{paint, chrome});
        b = s.createObject("b")->addComponent<MeshRenderer>(meshes::box(), std::vector<MaterialPtr>{paint, chrome});
    }};
};

} // namespace

TEST(MaterialInstances, AreNamedCopiesMadeOnFirstAccess) {
    Fixture f;
    EXPECT_FALSE(f.a->hasInstances());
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
    // Called for its side effect: without copies in place, hasInstances() would be false below
    // whatever the assignment did.
    f.a->materials();
    auto glass = makeMaterial("Glass", Color::white());
    f.a->sharedMaterials = {glass};
    EXPECT_FALSE(f.a->hasInstances());
    EXPECT_EQ(f.a->drawnMaterials()[0], glass);
    EXPECT_EQ(f.a->materials()[0]->name, "Glass (Instance)");
    EXPECT_EQ(f.a->materials().size(), 1u);
}
