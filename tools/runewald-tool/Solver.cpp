#include "Solver.h"

#include "NavigationField.h"

#include "audio/SoundSystem.h"
#include "core/PlayControls.h"
#include "level/Level.h"
#include "objects/PlayerObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

void playFrame(Level& level, HeldActions held)
{
    PlayerObject& player = *level.player();
    if (!player.hasProperty(Property::dying)) {
        for (size_t i = 0; i < playControls.size(); ++i) {
            if (held & (1u << i))
                playControls[i].apply(player);
        }
    }
    level.update();
}

namespace {

// Frames each step holds its actions.
constexpr int stepFrames = 4;
// How much more the estimate counts than the frames already spent: above 1 the
// search heads for the finish rather than proving the fastest way.
constexpr double estimateWeight = 3.0;

// The held sets tried from every state; climbing only where a ladder was touched.
const HeldActions walkingSteps[] = {
    heldRight, heldRight | heldJump, heldJump, 0, heldLeft | heldJump, heldLeft,
};
const HeldActions climbingSteps[] = {
    heldClimbUp, heldClimbUp | heldRight, heldClimbUp | heldLeft, heldClimbDown,
};
// Casting the ring, tried only with mana for a rune and an enemy near.
const HeldActions castingSteps[] = {
    heldAttack, heldAttack | heldLeft, heldAttack | heldRight,
};

// Whether a living enemy is within reach of the ring (its radius and a few
// cells more, for enemies walking towards it).
bool enemyNear(const Level& level)
{
    const PlayerObject& player = *level.player();
    const double reachX = player.magic().radius() + 4.0 * level.tiles().blockSize();
    const double reachY = player.magic().radius() + level.tiles().blockSize();
    for (const BaseObject* object : level.activeObjects()) {
        if (!object->hasProperty(Property::enemy) || object->hasProperty(Property::dying) ||
            object->hasProperty(Property::dead))
            continue;
        if (std::fabs(object->x() - player.x()) < reachX &&
            std::fabs(object->y() - player.y()) < reachY)
            return true;
    }
    return false;
}

struct Node {
    int64_t parent = -1;
    HeldActions held = 0;
    int frames = 0;      // of the step that led here
    int64_t total = 0;   // frames from the start
    std::unique_ptr<LevelSnapshot> snapshot;  // while the node is open
};

// FNV-1a over whole numbers: the quantised state.
class StateKey {
public:
    void add(int64_t value)
    {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ ^= static_cast<uint64_t>(value >> (8 * byte)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    void add(double value, double unit) { add(static_cast<int64_t>(std::floor(value / unit))); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// States that differ less than this count as one: the player by half a world
// unit in place and a quarter in speed, everything else by two units.
uint64_t stateKey(const Level& level)
{
    StateKey key;
    const PlayerObject& player = *level.player();
    key.add(player.x(), 0.5);
    key.add(player.y(), 0.5);
    key.add(player.vx(), 0.25);
    key.add(player.vy(), 0.25);
    key.add(int64_t{player.onGround()} | int64_t{player.inWater()} << 1 |
            int64_t{player.canClimb()} << 2);
    key.add(int64_t{std::min(player.strokeTimer(), 23)});
    key.add(int64_t{player.invulnerableTimer()});
    key.add(player.magic().mana(), 1.0);
    for (const auto& object : level.objects()) {
        if (object.get() == &player)
            continue;
        key.add(int64_t{object->inPlay()} | int64_t{object->hasProperty(Property::dead)} << 1 |
                int64_t{object->hasProperty(Property::dying)} << 2);
        key.add(object->x(), 2.0);
        key.add(object->y(), 2.0);
    }
    return key.value();
}

}  // namespace

SolveResult solveLevel(Level& level, const SolveLimits& limits)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    SolveResult result;
    auto elapsed = [&]() {
        return std::chrono::duration<double>(Clock::now() - started).count();
    };
    if (!level.player())
        return result;
    // Steps still to go from the player's centre.
    auto stepsToGo = [&](const NavigationField& field) {
        const PlayerObject& player = *level.player();
        return field.smoothStepsFrom(player.x() + (player.x0() + player.x1()) * 0.5,
                                     player.y() + (player.y0() + player.y1()) * 0.5);
    };
    auto guide = std::make_unique<NavigationField>(level, true);
    if (stepsToGo(*guide) == NavigationField::unreachable)
        guide = std::make_unique<NavigationField>(level, false);
    const int32_t livesAtStart = level.player()->lives();
    const double bottom = static_cast<double>(level.height()) * level.tiles().blockSize();
    const double stepLength = level.tiles().blockSize() / PlayerObject::topSpeed;  // frames

    // Frames still needed, at least roughly; far beyond any real way when the
    // grid knows no way from here.
    auto estimate = [&]() {
        double steps = stepsToGo(*guide);
        return steps == NavigationField::unreachable ? 1.0e9 : steps * stepLength;
    };

    std::vector<Node> nodes;
    // Ordered by promise, then by the estimate, then by age: the same search every run.
    std::set<std::tuple<double, double, int64_t>> open;
    std::map<uint64_t, int64_t> seen;  // quantised state -> fewest frames to it

    auto addNode = [&](int64_t parent, HeldActions held, int frames, int64_t total) {
        double toGo = estimate();
        Node node;
        node.parent = parent;
        node.held = held;
        node.frames = frames;
        node.total = total;
        node.snapshot = std::make_unique<LevelSnapshot>(level.snapshot());
        nodes.push_back(std::move(node));
        int64_t id = static_cast<int64_t>(nodes.size()) - 1;
        open.emplace(static_cast<double>(total) + estimateWeight * toGo, toGo, id);
        if (open.size() > limits.maximumOpen) {
            auto worst = std::prev(open.end());
            nodes[static_cast<size_t>(std::get<2>(*worst))].snapshot.reset();
            open.erase(worst);
        }
        ++result.states;
    };
    auto finish = [&](int64_t last, HeldActions held, int frames) {
        std::vector<HeldActions> reversed(static_cast<size_t>(frames), held);
        for (int64_t id = last; id > 0; id = nodes[static_cast<size_t>(id)].parent) {
            const Node& node = nodes[static_cast<size_t>(id)];
            reversed.insert(reversed.end(), static_cast<size_t>(node.frames), node.held);
        }
        result.frames.assign(reversed.rbegin(), reversed.rend());
        result.found = true;
    };

    seen[stateKey(level)] = 0;
    addNode(-1, 0, 0, 0);
    std::vector<HeldActions> steps;
    while (!open.empty() && !result.found) {
        if (elapsed() > limits.seconds)
            break;
        int64_t id = std::get<2>(*open.begin());
        open.erase(open.begin());
        std::unique_ptr<LevelSnapshot> from = std::move(nodes[static_cast<size_t>(id)].snapshot);
        const int64_t total = nodes[static_cast<size_t>(id)].total;
        level.restore(*from);
        steps.assign(std::begin(walkingSteps), std::end(walkingSteps));
        if (level.player()->canClimb())
            steps.insert(steps.end(), std::begin(climbingSteps), std::end(climbingSteps));
        if (level.player()->magic().canCast() && enemyNear(level))
            steps.insert(steps.end(), std::begin(castingSteps), std::end(castingSteps));
        bool restored = true;
        for (HeldActions held : steps) {
            if (!restored)
                level.restore(*from);
            restored = false;
            int frames = 0;
            bool lost = false;
            while (frames < stepFrames) {
                playFrame(level, held);
                ++frames;
                const PlayerObject& player = *level.player();
                if (level.takeRestarted() || player.lives() < livesAtStart ||
                    player.hasProperty(Property::dying) || player.y() > bottom) {
                    lost = true;
                    break;
                }
                if (player.hasProperty(Property::finishedLevel))
                    break;
            }
            // Play queues sound effects that nobody plays here.
            discardQueuedSounds();
            if (lost)
                continue;
            if (level.player()->hasProperty(Property::finishedLevel)) {
                finish(id, held, frames);
                break;
            }
            auto [place, made] = seen.try_emplace(stateKey(level), total + frames);
            if (!made) {
                if (place->second <= total + frames)
                    continue;
                place->second = total + frames;
            }
            addNode(id, held, frames, total + frames);
        }
    }
    result.seconds = elapsed();
    return result;
}
