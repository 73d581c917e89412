// Bullets: power by owner, art without pictures, the flight to the screen edge and the end of it.
#include "bulletType/BulletTestFixture.h"
#include "bulletType/BulletTypeLine.h"

#include "battle/bullets/BulletContainer.h"
#include "kite/FileUtils.h"
#include "kite/Renderer.h"
#include "kite/Sprite.h"

#include <memory>
#include <vector>

namespace {

// Checks the power a bullet gets from its row and its owner, the art that a row resolves to with
// the quads it draws, and the flight from firing to removal. The power tests and much of the art
// tests build bullets straight from hand-made rows, while the flight tests fire a line formation
// and step the harness. Drawing is checked by recording the quads a renderer passes to its backend
// and comparing two ways of drawing the same thing. Flight tests hold the bullet by reference, so
// that its parent, position and reference count can still be read after it has left the scene.
BulletAttributes bulletRow(int power, int animIndex = 0) {
    BulletAttributes row;
    row.id = 1;
    row.image = "bullet/not_drawn.png";
    row.power = power;
    row.anim_index = animIndex;
    return row;
}

// A single bullet per volley, so the first entry of bulletsOf() is the bullet just fired. An angle
// of 90 flies straight up and 180 flies left.
BulletForm_Line upwards(int maxVelocity) {
    BulletForm_Line row;
    row.bullet_count = 1;
    row.max_velocity = maxVelocity;
    row.angle = 90;
    return row;
}

// Keeps the quads a frame draws, and how many draws it took.
class QuadRecorder : public kite::NullRenderBackend {
public:
    // Neither pointer is owned, and both targets must outlive the renderer that takes the
    // recorder. The draw counter may be null when a test does not need it.
    explicit QuadRecorder(std::vector<kite::Quad>* quads, size_t* draws = nullptr)
        : m_quads(quads), m_draws(draws) {}
    void drawQuads(kite::Texture2D* texture, const kite::BlendFunc& blend, const kite::Quad* quads,
                   size_t count) override {
        kite::NullRenderBackend::drawQuads(texture, blend, quads, count);
        // Quads are copied and appended, so several draws in a frame form one list in draw order
        // that can be read after the renderer is gone.
        m_quads->insert(m_quads->end(), quads, quads + count);
        if (m_draws)
            ++*m_draws;
    }

private:
    std::vector<kite::Quad>* m_quads;
    size_t* m_draws;
};

// Compares exactly, with no tolerance, so it suits two paths that should do the same arithmetic. A
// single differing corner, texture coordinate or colour is enough to fail.
bool sameQuad(const kite::Quad& a, const kite::Quad& b) {
    for (int corner = 0; corner < 4; ++corner) {
        const kite::QuadVertex& p = a.corners[corner];
        const kite::QuadVertex& q = b.corners[corner];
        if (!(p.position == q.position) || p.u != q.u || p.v != q.v || !(p.color == q.color))
            return false;
    }
    return true;
}

} // namespace

// The hero index is chosen in SetUp because setUpgrade() finds the hero's row through it, at index
// minus one.
class BulletPowerTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        DataManager::getInstance()->setHeroIndex(1);
    }
    static void setUpgrade(StrongID id, int level) {
        HeroAttributes& hero =
            g_heroAttributes[static_cast<size_t>(DataManager::getInstance()->getHeroIndex() - 1)];
        // Growing the list keeps the levels already there and fills new places with 0, so setting
        // the wing level after the power level leaves the power level as it was.
        hero.strongLevels.resize(kStrongKindCount, 0);
        hero.strongLevels[static_cast<size_t>(id)] = level;
    }
    // Level 1 is the first row of its table, so the ratio is written at index 0 and level 1 is
    // then made the current one.
    static void setPowerRatio(int ratio) {
        g_tollgate[0].power_ratio = ratio;
        DataManager::getInstance()->setTollgate(1);
    }
};

// Hero power rounds up and enemy power truncates. Hero power 15 at level 1 is 16.5 and becomes 17,
// while enemy power 10 on ratio 155 is 15.5 and becomes 15. A wingman adds a flat amount instead:
// level 2 gives 10 + 4 = 14, and the ratio of 150 plays no part.
TEST_F(BulletPowerTest, PowerDependsOnWhoFired) {
    // The packaged upgrades add 10, 20 ... 60 percent of power and 2, 4 ... 12 wing damage by level.
    struct Case {
        const char* what;
        int power;
        EntityType type;
        int powerLevel, wingLevel, ratio;
        int expected;
    };
    // Several rows carry values that must not count, such as upgrade levels of 6 for an enemy or a
    // ratio of 250 for the hero, so a bonus given to the wrong owner shows up in the result.
    const Case cases[] = {
        {"hero, no upgrade", 10, kEntityHero, 0, 0, 100, 10},
        {"hero: +10 % of 15 is rounded up", 15, kEntityHero, 1, 0, 100, 17},
        {"hero: +50 % of 10 is exact, not rounded up further", 10, kEntityHero, 5, 0, 100, 15},
        {"hero: +30 % of 7 rounds 9.1 up", 7, kEntityHero, 3, 0, 100, 10},
        {"hero ignores the level's ratio", 10, kEntityHero, 0, 3, 250, 10},
        {"enemy on ratio 150", 10, kEntityEnemy, 6, 6, 150, 15},
        {"enemy on ratio 99 truncates", 10, kEntityEnemy, 0, 0, 99, 9},
        {"enemy on ratio 155 truncates", 10, kEntityEnemy, 0, 0, 155, 15},
        {"wingman adds the wing upgrade", 10, kEntityWing, 4, 2, 150, 14},
        {"wingman without upgrade", 10, kEntityWing, 0, 0, 100, 10},
        {"anyone else: the row's power", 10, kEntityNone, 6, 6, 250, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both levels and the ratio are set for every case, because they live in global tables and
        // would otherwise carry over from the case before.
        setUpgrade(kStrongPower, c.powerLevel);
        setUpgrade(kStrongWing, c.wingLevel);
        setPowerRatio(c.ratio);
        Bullet* bullet = Bullet::create(bulletRow(c.power));
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->getBulletPower(c.type), c.expected);
    }
}

class BulletArtTest : public BulletTest {};

TEST_F(BulletArtTest, AnimatedKindsUseTheirEditorScene) {
    const std::pair<int, const char*> animated[] = {
        {9, "bullet/NodeBullet0009.csb"},  {24, "bullet/NodeBullet0024.csb"},
        {27, "bullet/NodeBullet0027.csb"}, {36, "bullet/NodeBullet0036.csb"},
        {46, "bullet/NodeBullet0046.csb"}, {55, "bullet/NodeBullet0055.csb"},
        {59, "bullet/NodeBullet0059.csb"}, {62, "bullet/NodeBullet0062.csb"},
        {68, "bullet/NodeBullet0068.csb"},
    };
    // The path starts as a marker text, which shows both that a listed index replaces it and, in
    // the second loop, that any other index leaves it untouched.
    for (const auto& [index, file] : animated) {
        std::string path = "unchanged";
        EXPECT_EQ(Bullet::getBulletRotState(index, path), 1) << index;
        EXPECT_EQ(path, file);
    }
    // Includes direct neighbours of listed kinds (8 beside 9, 25 beside 24, 69 beside 68), so a
    // test by range instead of by exact index would fail here.
    for (int index : {0, 1, 8, 25, 69, 100}) {
        std::string path = "unchanged";
        EXPECT_EQ(Bullet::getBulletRotState(index, path), 0) << index;
        EXPECT_EQ(path, "unchanged");
    }
}

TEST_F(BulletArtTest, MissingArtDrawsNothingAndTheBulletStaysAPoint) {
    // Index 0 takes the picture path and 24 the editor scene path. With no art found, both must
    // end the same way: the bullet is its own visual, has no children and has size zero.
    for (int animIndex : {0, 24}) {
        SCOPED_TRACE(animIndex);
        Bullet* bullet = Bullet::create(bulletRow(10, animIndex));
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->getVisual(), bullet);
        EXPECT_EQ(bullet->getPicture(), nullptr);
        EXPECT_EQ(bullet->getChildrenCount(), 0u);
        EXPECT_EQ(bullet->getContentSize(), kite::Size(0, 0));
        EXPECT_EQ(bullet->getCollideSize(), kite::Size(0, 0));
        EXPECT_EQ(bullet->getCollideType(), 1);
    }
}

TEST_F(BulletArtTest, PictureIsDrawnAsACentredSpriteChildWouldBeAndSceneKindsHangTheirScene) {
    // Must come before the bullet is created, since creation is when the picture is looked up.
    kite::FileUtils::getInstance()->addSearchPath(SKYRAID_BUILT_ASSETS_DIR "/");
    BulletAttributes row = bulletRow(10);
    row.image = "bullet/boss_star.png";
    Bullet* drawn = Bullet::create(row);
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(drawn->getPicture(), nullptr);
    EXPECT_EQ(drawn->getVisual(), drawn);
    EXPECT_EQ(drawn->getContentSize(), kite::Size(0, 0)); // The picture is not the node's size.
    EXPECT_EQ(drawn->getCollideSize(), kite::Size(0, 0));

    // The same quad as a sprite of that picture hung at the origin of a node placed alike.
    drawn->setPosition(100, 200);
    // A turn of 30 degrees makes a wrong anchor or a wrong direction of rotation move the corners,
    // which an upright picture could hide.
    drawn->setRotation(30);
    kite::Sprite* reference = kite::Sprite::create(row.image);
    ASSERT_NE(reference, nullptr);
    // The parent carries the position and the turn while the sprite stays at its origin, so the
    // two transforms together should land where the bullet's own transform does.
    kite::Node* parent = kite::Node::create();
    parent->setPosition(100, 200);
    parent->setRotation(30);
    parent->addChild(reference);
    std::vector<kite::Quad> bulletQuads;
    std::vector<kite::Quad> spriteQuads;
    // Each call uses a renderer of its own, so no quads from the other drawing can get into the
    // list.
    const auto drawOne = [](kite::Node* node, std::vector<kite::Quad>* quads) {
        kite::Renderer renderer;
        renderer.setBackend(std::make_unique<QuadRecorder>(quads));
        node->visit(&renderer, kite::AffineTransform(), true);
        renderer.render(480, 800, kite::Size(480, 800), kite::Vec2());
    };
    drawOne(drawn, &bulletQuads);
    drawOne(parent, &spriteQuads);
    ASSERT_EQ(bulletQuads.size(), 1u);
    ASSERT_EQ(spriteQuads.size(), 1u);
    for (int corner = 0; corner < 4; ++corner) {
        const kite::QuadVertex& a = bulletQuads[0].corners[corner];
        const kite::QuadVertex& b = spriteQuads[0].corners[corner];
        // Positions get a small tolerance because the two sides reach them through different
        // chains of transforms. Texture coordinates and colours come from the same picture and
        // must match exactly.
        EXPECT_NEAR(a.position.x, b.position.x, 1e-3) << corner;
        EXPECT_NEAR(a.position.y, b.position.y, 1e-3) << corner;
        EXPECT_EQ(a.u, b.u) << corner;
        EXPECT_EQ(a.v, b.v) << corner;
        EXPECT_EQ(a.color, b.color) << corner;
    }

    Bullet* animated = Bullet::create(bulletRow(10, 24));
    ASSERT_NE(animated, nullptr);
    // An editor scene is a real child at the bullet's origin, so the visual is another node and
    // there is no picture.
    ASSERT_NE(animated->getVisual(), animated);
    EXPECT_EQ(animated->getVisual()->getParent(), animated);
    EXPECT_EQ(animated->getVisual()->getPosition(), kite::Vec2(0, 0));
    EXPECT_EQ(animated->getPicture(), nullptr);
}

TEST_F(BulletArtTest, ContainerDrawsItsBulletsAsTheirOwnVisitsWould) {
    kite::FileUtils::getInstance()->addSearchPath(SKYRAID_BUILT_ASSETS_DIR "/");
    BulletAttributes star = bulletRow(10);
    star.image = "bullet/boss_star.png";
    BulletAttributes ring = bulletRow(10);
    ring.image = "bullet/boss_ring.png";
    const BulletAttributes animated = bulletRow(10, 24);
    struct Case {
        const BulletAttributes* row;
        int count;
        int localZ;
        float globalZ;
        bool visible;
        float rotation;
        uint8_t opacity;
        bool child = false; // A sprite hung under it: the bullet takes the generic visit.
    };
    // Runs longer than the container gathers at once, broken by another picture, a hidden
    // bullet, another global z, a turned and a faded bullet, an editor scene, one with a child,
    // and some behind the container.
    const Case cases[] = {
        {&star, 3, -1, 0, true, 0, 255},      {&star, 70, 0, 0, true, 0, 255},
        {&ring, 2, 0, 0, true, 0, 255},       {&star, 1, 0, 0, false, 0, 255},
        {&star, 2, 0, 5, true, 0, 255},       {&star, 2, 0, 0, true, 0, 255},
        {&star, 1, 0, 0, true, 0, 255, true}, {&animated, 1, 0, 0, true, 0, 255},
        {&star, 2, 0, 0, true, 30, 255},      {&ring, 1, 0, 0, true, 0, 128},
        {&star, 66, 0, 0, true, 0, 255},
    };
    BulletContainer* container = BulletContainer::create();
    // The container is moved and turned, so bullets drawn without its transform would land in the
    // wrong place.
    container->setPosition(30, 40);
    container->setRotation(10);
    int placed = 0;
    for (const Case& c : cases) {
        for (int i = 0; i < c.count; ++i, ++placed) {
            Bullet* bullet = Bullet::create(*c.row);
            ASSERT_NE(bullet, nullptr);
            // Every bullet gets its own position: the first stands at (0, 700) and the second at
            // (3.5, 690.75). Quads drawn in the wrong order therefore differ from the reference,
            // even when they share a picture.
            bullet->setPosition(3.5f * static_cast<float>(placed), 700 - 9.25f * static_cast<float>(placed));
            bullet->setRotation(c.rotation);
            bullet->setVisible(c.visible);
            bullet->setGlobalZOrder(c.globalZ);
            bullet->setOpacity(c.opacity);
            if (c.child)
                bullet->addChild(kite::Sprite::create(ring.image));
            container->addChild(bullet, c.localZ);
        }
    }
    const auto drawOne = [&](bool batching, bool generic, std::vector<kite::Quad>* quads, size_t* draws) {
        kite::Renderer renderer;
        renderer.setBatchingEnabled(batching);
        renderer.setBackend(std::make_unique<QuadRecorder>(quads, draws));
        // The qualified call bypasses the container's own visit and runs the base one on the same
        // tree, which gives the reference drawing.
        if (generic)
            container->kite::Node::visit(&renderer, kite::AffineTransform(), true);
        else
            container->visit(&renderer, kite::AffineTransform(), true);
        renderer.render(480, 800, kite::Size(480, 800), kite::Vec2());
    };
    // Run with batching on and off, since the number of draws must match the reference both when
    // the renderer merges quads and when it does not.
    for (bool batching : {true, false}) {
        std::vector<kite::Quad> quads, reference;
        size_t draws = 0, referenceDraws = 0;
        drawOne(batching, false, &quads, &draws);
        drawOne(batching, true, &reference, &referenceDraws);
        ASSERT_EQ(quads.size(), reference.size()) << batching;
        // The cases place 151 bullets, one of them hidden. The lower bound keeps the comparison
        // from passing on two nearly empty lists.
        EXPECT_GT(quads.size(), 140u);
        EXPECT_EQ(draws, referenceDraws) << batching;
        for (size_t i = 0; i < quads.size(); ++i)
            EXPECT_TRUE(sameQuad(quads[i], reference[i])) << "quad " << i << " batching " << batching;
    }
}

TEST_F(BulletArtTest, FormationLooksItsArtUpOnce) {
    kite::testing::LogCapture& logs = m_harness.logs();
    auto* line = fire<BulletTypeLine>(addLine(upwards(600)), kEntityEnemy, 1000, 1000000);
    // Setting up may log the absent picture itself, so the count is taken afterwards and the
    // volleys are measured against it.
    const size_t afterSetUp = logs.count("not_drawn");
    // Volleys are fired by hand and no frame is stepped, so five volleys of one bullet leave
    // exactly five bullets.
    for (int volley = 0; volley < 5; ++volley)
        line->shootBullet(0);
    EXPECT_EQ(bulletsOf(line).size(), 5u);
    EXPECT_EQ(logs.count("not_drawn"), afterSetUp);
}

TEST_F(BulletArtTest, FormationBulletsShareTheirRowAndOtherBulletsKeepACopy) {
    auto* line = fire<BulletTypeLine>(addLine(upwards(600)), kEntityEnemy, 1000, 1000000);
    for (int volley = 0; volley < 3; ++volley)
        line->shootBullet(0);
    const std::vector<Bullet*> bullets = bulletsOf(line);
    ASSERT_EQ(bullets.size(), 3u);
    for (const Bullet* bullet : bullets) {
        // Compares addresses, not contents: the bullets of one formation must all refer to a
        // single row object.
        EXPECT_EQ(&bullet->getAttributes(), &bullets.front()->getAttributes());
        EXPECT_EQ(bullet->getAttributes().image, line->getBulletAttributes().image);
        EXPECT_EQ(bullet->getAttributes().power, line->getBulletAttributes().power);
    }

    // A row that is not the art's own is copied: changing it later leaves the bullet as it was.
    BulletAttributes row = bulletRow(10);
    // The art keeps a row of its own in art.row. The local row passed beside it is a different
    // object, which is what makes the bullet take a copy.
    const BulletArt art = BulletArt::resolve(row);
    Bullet* copied = Bullet::create(row, art);
    row.power = 99;
    row.image = "bullet/other.png";
    EXPECT_EQ(copied->getAttributes().power, 10);
    EXPECT_EQ(copied->getAttributes().image, "bullet/not_drawn.png");
    EXPECT_NE(&copied->getAttributes(), art.row.get());
    // With no particular owner the power is the row's own, so 10 shows that the calculation reads
    // the copy and not the changed row with 99.
    EXPECT_EQ(copied->getBulletPower(kEntityNone), 10);
}

class BulletFlightTest : public BulletTest {};

TEST_F(BulletFlightTest, BulletFliesToItsExitPointAndIsRemovedThere) {
    // 960 units per second before the 800 / 1920 scale: 400 per second, so the 400 units from the
    // middle to the top take exactly one second.
    auto* line = fire<BulletTypeLine>(addLine(upwards(960)), kEntityHero, 1000, 1000000);
    line->shootBullet(0);
    // The reference keeps the bullet alive after its container drops it.
    kite::RefPtr<Bullet> bullet = bulletsOf(line).at(0);
    // Half a second at 400 units per second: 400 + 200 = 600.
    m_harness.step(30);
    EXPECT_NEAR(bullet->getPosition().y, 600, 0.1f);
    EXPECT_NEAR(bullet->getPosition().x, 240, 1e-3f);
    EXPECT_TRUE(m_collision->getHeroBullets().getLive().contains(bullet));
    // That makes 59 frames, one short of the end, so the bullet must still be in its container.
    m_harness.step(29);
    EXPECT_EQ(bullet->getParent(), line->getContainer());
    m_harness.step(1); // The 60th frame ends the move and the flight.
    EXPECT_NEAR(bullet->getPosition().y, 800, 1e-3f);
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_TRUE(bulletsOf(line).empty());
    // Ended before the collision pass of the same frame, which settles it: only this test holds it.
    EXPECT_FALSE(m_collision->getHeroBullets().getLive().contains(bullet));
    EXPECT_FALSE(m_collision->getHeroBullets().getPendingRemoval().contains(bullet));
    EXPECT_EQ(bullet->getReferenceCount(), 1u);
}

TEST_F(BulletFlightTest, BulletAtTheBorderHeadingOutEndsAtOnce) {
    BulletForm_Line row = upwards(600);
    row.angle = 180;
    auto* line = fire<BulletTypeLine>(addLine(row), kEntityWing, 1000, 1000000);
    // The shooter is moved to the left border before firing, because the bullet starts from where
    // the shooter stands.
    m_shooter->setPosition(kite::Vec2(0, 300));
    line->shootBullet(0);
    kite::RefPtr<Bullet> bullet = bulletsOf(line).at(0);
    // At x = 0 and heading left there is no distance to cover, so a single frame ends the flight
    // and the position stays as fired.
    m_harness.step();
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_EQ(bullet->getPosition(), kite::Vec2(0, 300));
    EXPECT_FALSE(m_collision->getWingBullets().getLive().contains(bullet));
    // Only the test's own reference is left, so neither the container nor the collision lists
    // still hold the bullet.
    EXPECT_EQ(bullet->getReferenceCount(), 1u);
}

TEST_F(BulletFlightTest, EnemyBulletOutlivesItsPlane) {
    auto* line = fire<BulletTypeLine>(addLine(upwards(960)), kEntityEnemy, 1000, 1000000);
    line->shootBullet(0);
    kite::RefPtr<Bullet> bullet = bulletsOf(line).at(0);
    // Held like the bullet, because the container is expected to leave the layer and is asked for
    // its parent after that.
    kite::RefPtr<BulletContainer> container = line->getContainer();
    m_harness.step(10);

    m_owner->removeFromParentAndCleanup(true); // The plane and its guns are gone.
    // Both pointers lead to nodes that may be gone after the next step, so they are cleared here.
    m_owner = nullptr;
    m_shooter = nullptr;
    m_harness.step(); // Autoreleased leftovers drain.
    EXPECT_EQ(container->getParent(), m_bulletLayer);
    EXPECT_EQ(bullet->getParent(), container.get());
    const float y = bullet->getPosition().y;
    m_harness.step(10);
    EXPECT_GT(bullet->getPosition().y, y); // Still flying, still registered.
    EXPECT_TRUE(m_collision->getEnemyBullets().getLive().contains(bullet));

    // Brings the total to 10 + 1 + 10 + 40 = 61 frames, just past the 60 that the flight needs.
    m_harness.step(40);
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_FALSE(m_collision->getEnemyBullets().getLive().contains(bullet));
    EXPECT_EQ(bullet->getReferenceCount(), 1u);
    // The last bullet of a gun that is gone takes its empty container out of the layer.
    EXPECT_EQ(container->getParent(), nullptr);
}

TEST_F(BulletFlightTest, ContainerOfALiveGunStaysWhenEmpty) {
    auto* line = fire<BulletTypeLine>(addLine(upwards(960)), kEntityEnemy, 1000, 1000000);
    line->shootBullet(0);
    // The flight takes 60 frames, so after 61 the container is empty. Unlike the container of a
    // removed gun, it must stay, because this gun can still fire into it.
    m_harness.step(61);
    EXPECT_TRUE(bulletsOf(line).empty());
    EXPECT_EQ(line->getContainer()->getParent(), m_bulletLayer);
}
