#include "Solver.h"
#include <cstdlib>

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
#include <deque>
#include <queue>
#include <functional>
#include <cstdio>
#include <cstdlib>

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
int stepFrames = getenv("STEP_FRAMES") ? atoi(getenv("STEP_FRAMES")) : 4;
// How much more the estimate counts than the frames already spent: above 1 the
// search heads for the finish rather than proving the fastest way.
double estimateWeight = getenv("WEIGHT") ? atof(getenv("WEIGHT")) : 3.0;
double playerUnit = getenv("PLAYER_UNIT") ? atof(getenv("PLAYER_UNIT")) : 0.5;
double velUnit = getenv("VEL_UNIT") ? atof(getenv("VEL_UNIT")) : 0.25;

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

// A state of the search. Only some keep a snapshot; the others are played
// again from the nearest one above them that does.
struct Node {
    int32_t parent = -1;
    int32_t total = 0;   // frames from the start
    int32_t slot = -1;   // its snapshot among the held ones, or -1
    HeldActions held = 0;
    uint8_t frames = 0;  // of the step that led here
};

// What waits to be expanded: lowest promise first, then lowest estimate, then
// the oldest, so that every run makes the same search.
struct OpenEntry {
    double promise;
    double toGo;
    int32_t id;
    bool operator>(const OpenEntry& other) const
    {
        return std::tie(promise, toGo, id) > std::tie(other.promise, other.toGo, other.id);
    }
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
double keyUnit = getenv("KEY_UNIT") ? atof(getenv("KEY_UNIT")) : 8.0;
double nearCells = getenv("NEAR_CELLS") ? atof(getenv("NEAR_CELLS")) : 8.0;
int keyMode = getenv("KEY_MODE") ? atoi(getenv("KEY_MODE")) : 0;
int timeBucket = getenv("TIME_BUCKET") ? atoi(getenv("TIME_BUCKET")) : 16;
uint64_t stateKey(const Level& level, int32_t frames)
{
    StateKey key;
    if (keyMode == 1)
        key.add(int64_t{frames / timeBucket});
    const PlayerObject& player = *level.player();
    key.add(player.x(), playerUnit);
    key.add(player.y(), playerUnit);
    key.add(player.vx(), velUnit);
    key.add(player.vy(), velUnit);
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
        const double nearX = nearCells * level.tiles().blockSize();
        const double nearY = nearCells * level.tiles().blockSize();
        if (keyMode == 0 && std::fabs(object->x() - player.x()) < nearX && std::fabs(object->y() - player.y()) < nearY) {
            key.add(object->x(), keyUnit);
            key.add(object->y(), keyUnit);
        }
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
    if (getenv("SOLVE_FIELD")) {
        int bs = level.tiles().blockSize();
        int r0 = atoi(getenv("SOLVE_FIELD")), c0 = atoi(getenv("FIELD_COL")), c1 = c0 + 40;
        for (int r = r0; r < r0 + 8 && r < level.height(); ++r) {
            fprintf(stderr, "row %2d:", r);
            for (int c = c0; c < c1 && c < level.width(); ++c) { int32_t v = guide->stepsFrom(c * bs + bs / 2, r * bs + bs / 2); if (v == NavigationField::unreachable) fprintf(stderr, "  ##"); else fprintf(stderr, "%4d", v); }
            fprintf(stderr, "\n");
        }
    }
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
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<OpenEntry>> open;
    std::map<uint64_t, int32_t> seen;  // quantised state -> fewest frames to it

    // Held snapshots: those of expanded states whose children still wait, so
    // that the children are played from there. Beyond the limit the least
    // promising go first (their children are the last to be expanded); the
    // start's stays.
    std::vector<std::unique_ptr<LevelSnapshot>> slots;
    std::vector<int32_t> freeSlots;
    std::set<std::pair<double, int32_t>> held;  // promise, node
    std::vector<int32_t> waiting;  // children in the open queue, per node
    std::vector<double> promise;   // per node
    auto release = [&](int32_t id) {
        Node& node = nodes[static_cast<size_t>(id)];
        if (node.slot < 0 || id == 0)
            return;
        held.erase({promise[static_cast<size_t>(id)], id});
        freeSlots.push_back(node.slot);
        node.slot = -1;
    };
    auto hold = [&](int32_t id) {
        int32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
            *slots[static_cast<size_t>(slot)] = level.snapshot();
        } else {
            slot = static_cast<int32_t>(slots.size());
            slots.push_back(std::make_unique<LevelSnapshot>(level.snapshot()));
        }
        nodes[static_cast<size_t>(id)].slot = slot;
        if (id != 0)
            held.emplace(promise[static_cast<size_t>(id)], id);
        while (held.size() > limits.maximumSnapshots) {
            auto last = std::prev(held.end());
            release(last->second != id ? last->second : std::prev(last)->second);
        }
    };
    // Puts the level into the state of node id.
    std::vector<int32_t> chain;
    uint64_t replayed = 0;
    auto reach = [&](int32_t id) {
        chain.clear();
        while (nodes[static_cast<size_t>(id)].slot < 0) {
            chain.push_back(id);
            id = nodes[static_cast<size_t>(id)].parent;
        }
        replayed += chain.size();
        level.restore(*slots[static_cast<size_t>(nodes[static_cast<size_t>(id)].slot)]);
        for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
            const Node& node = nodes[static_cast<size_t>(*step)];
            for (int frame = 0; frame < node.frames; ++frame)
                playFrame(level, node.held);
        }
        discardQueuedSounds();
    };
    auto addNode = [&](int32_t parent, HeldActions held, int frames, int32_t total) {
        double toGo = estimate();
        Node node;
        node.parent = parent;
        node.held = held;
        node.frames = static_cast<uint8_t>(frames);
        node.total = total;
        nodes.push_back(node);
        int32_t id = static_cast<int32_t>(nodes.size()) - 1;
        promise.push_back(static_cast<double>(total) + estimateWeight * toGo);
        waiting.push_back(0);
        if (parent >= 0)
            ++waiting[static_cast<size_t>(parent)];
        open.push({promise.back(), toGo, id});
        ++result.states;
    };
    auto finish = [&](int32_t last, HeldActions held, int frames) {
        std::vector<HeldActions> reversed(static_cast<size_t>(frames), held);
        for (int32_t id = last; id > 0; id = nodes[static_cast<size_t>(id)].parent) {
            const Node& node = nodes[static_cast<size_t>(id)];
            reversed.insert(reversed.end(), static_cast<size_t>(node.frames), node.held);
        }
        result.frames.assign(reversed.rbegin(), reversed.rend());
        result.found = true;
    };

    seen[stateKey(level, 0)] = 0;
    addNode(-1, 0, 0, 0);
    hold(0);
    std::vector<HeldActions> steps;
    int32_t toRelease = -1;
    std::map<int64_t, int> perCell;
    const int cellCap = getenv("CELL_CAP") ? atoi(getenv("CELL_CAP")) : 0;
    std::map<std::pair<int,int>, int> expandedAt;  // once the state expanded now has been reached
    const bool debug = getenv("SOLVE_DEBUG") != nullptr;
    double bestToGo = 1e18, nextReport = 1.0;
    double bestX = 0, bestY = 0; int64_t bestTotal = 0, bestId = 0;
    while (!open.empty() && !result.found) {
        if (elapsed() > limits.seconds || nodes.size() >= limits.maximumStates)
            break;
        if (debug && elapsed() > nextReport) {
            nextReport += 1.0;
            fprintf(stderr, "replayed=%llu t=%.0f states=%llu open=%zu held=%zu best toGo=%.1f at (%.0f,%.0f) frame %lld; head f=%.0f g=%d\n", (unsigned long long)replayed, elapsed(), (unsigned long long)result.states, open.size(), held.size(), bestToGo, bestX, bestY, (long long)bestTotal, open.top().promise, nodes[open.top().id].total);
        }
        const int32_t id = open.top().id;
        open.pop();
        if (id != 0) {
            const int32_t parent = nodes[static_cast<size_t>(id)].parent;
            if (--waiting[static_cast<size_t>(parent)] == 0)
                toRelease = parent;
        }
        const int32_t total = nodes[static_cast<size_t>(id)].total;
        // A state reached again sooner since it was queued is not worth expanding.
        if (id != 0) {
            reach(id);
            if (toRelease >= 0) {
                release(toRelease);
                toRelease = -1;
            }
            auto known = seen.find(stateKey(level, total));
            if (known != seen.end() && known->second < total)
                continue;
            hold(id);
        }
        const LevelSnapshot& from = *slots[static_cast<size_t>(nodes[static_cast<size_t>(id)].slot)];
        if (id == 0)
            level.restore(from);
        if (debug) ++expandedAt[{(int)std::floor(level.player()->x() / 32), (int)std::floor(level.player()->y() / 32)}];
        {
            double tg = estimate();
            if (tg < bestToGo) { bestToGo = tg; bestId = id; bestX = level.player()->x(); bestY = level.player()->y(); bestTotal = total; }
        }
        steps.assign(std::begin(walkingSteps), std::end(walkingSteps));
        if (level.player()->canClimb())
            steps.insert(steps.end(), std::begin(climbingSteps), std::end(climbingSteps));
        if (level.player()->magic().canCast() && enemyNear(level))
            steps.insert(steps.end(), std::begin(castingSteps), std::end(castingSteps));
        bool restored = true;
        for (HeldActions held : steps) {
            if (!restored)
                level.restore(from);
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
            auto [place, made] = seen.try_emplace(stateKey(level, total + frames), total + frames);
            if (!made) {
                if (place->second <= total + frames)
                    continue;
                place->second = total + frames;
            }
            if (cellCap > 0) {
                const PlayerObject& p = *level.player();
                int64_t cx = (int64_t)std::floor(p.x() / 32.0), cy = (int64_t)std::floor(p.y() / 32.0);
                int64_t mode = (p.onGround() ? 1 : 0) | (p.inWater() ? 2 : 0) | (p.canClimb() ? 4 : 0) | (p.carriedVx() != 0.0 ? 8 : 0);
                int64_t cellId = (cx * 4096 + cy) * 16 + mode;
                if (++perCell[cellId] > cellCap)
                    continue;
            }
            addNode(id, held, frames, total + frames);
        }
    }
    result.seconds = elapsed();
    if (debug) {
        std::map<int, std::map<int,int>> byRow;
        for (auto& e : expandedAt) byRow[e.first.second][e.first.first] = e.second;
        for (auto& r : byRow) { fprintf(stderr, "row %d:", r.first); for (auto& c : r.second) fprintf(stderr, " %d:%d", c.first, c.second); fprintf(stderr, "\n"); }
    }
    if (debug && !result.found) {
        finish(bestId, 0, 0);
        result.found = false;
    }
    if (debug) {
        size_t words = 0, maxWords = 0; std::string maxName;
        for (const auto& object : level.objects()) { words += object->properties().size(); if (object->properties().size() > maxWords) { maxWords = object->properties().size(); maxName = object->className(); } }
        fprintf(stderr, "objects=%zu active=%zu words=%zu max=%zu (%s)\n", level.objects().size(), level.activeObjects().size(), words, maxWords, maxName.c_str());
    }
    return result;
}
