#include "Solver.h"

#include "BenchMeter.h"
#include "NavigationField.h"

#include "audio/SoundSystem.h"
#include "core/PlayControls.h"
#include "level/Level.h"
#include "objects/PlayerObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <queue>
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
// search heads for the finish rather than proving the fastest way, and riding a
// slow lift or cart towards it still looks like progress. A bolder search goes
// first, for a number of states; where it finds nothing (it may pass by the
// jars a cast needs), a more patient one starts over.
struct Boldness {
    double estimateWeight;
    size_t states;  // made at most, before the next search starts over
};
constexpr Boldness searches[] = {{8.0, 30000}, {5.0, SIZE_MAX}};
// States that differ less than this count as one: the player's place and speed
// (world units), and where the objects close to it are.
constexpr double playerUnit = 4.0;
constexpr double speedUnit = 2.0;
constexpr double objectUnit = 8.0;
constexpr double nearCells = 3.0;  // farther objects count by their flags only
// States kept for each cell the player can be in, told apart by how it is
// there (standing, swimming, climbing, carried, how much mana): a corner where
// the estimate leads nowhere fills up, and the search goes on elsewhere. A
// search that runs out of states after dropping some starts over with four
// times as many, so that only a search that dropped none says there is no way.
constexpr int32_t firstStatesPerCell = 400;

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

uint64_t stateKey(const Level& level)
{
    StateKey key;
    const PlayerObject& player = *level.player();
    key.add(player.x(), playerUnit);
    key.add(player.y(), playerUnit);
    key.add(player.vx(), speedUnit);
    key.add(player.vy(), speedUnit);
    key.add(int64_t{player.onGround()} | int64_t{player.inWater()} << 1 |
            int64_t{player.canClimb()} << 2);
    key.add(int64_t{std::min(player.strokeTimer(), 23)});
    key.add(int64_t{player.invulnerableTimer()});
    key.add(player.magic().mana(), 1.0);
    const double nearX = nearCells * level.tiles().blockSize();
    const double nearY = nearCells * level.tiles().blockSize();
    for (const auto& object : level.objects()) {
        if (object.get() == &player)
            continue;
        key.add(int64_t{object->inPlay()} | int64_t{object->hasProperty(Property::dead)} << 1 |
                int64_t{object->hasProperty(Property::dying)} << 2);
        if (std::fabs(object->x() - player.x()) < nearX &&
            std::fabs(object->y() - player.y()) < nearY) {
            key.add(object->x(), objectUnit);
            key.add(object->y(), objectUnit);
        }
    }
    return key.value();
}

// The cell the player is in and how it is there; see firstStatesPerCell.
std::tuple<int64_t, int64_t, int> cellKey(const Level& level)
{
    const PlayerObject& player = *level.player();
    const double blockSize = level.tiles().blockSize();
    // A hurt may leave the mana below 0.
    const double manaBand = std::clamp(std::floor(player.magic().mana() / 10.0), 0.0, 3.0);
    int how = (player.onGround() ? 1 : 0) | (player.inWater() ? 2 : 0) |
              (player.canClimb() ? 4 : 0) | (player.carriedVx() != 0.0 ? 8 : 0) |
              static_cast<int>(manaBand) << 4;
    return {static_cast<int64_t>(std::floor(player.x() / blockSize)),
            static_cast<int64_t>(std::floor(player.y() / blockSize)), how};
}

// A best-first search over snapshots of the real play. Every state made is a
// small record (its parent, the step that led to it, its frames); snapshots are
// held only for states that were expanded, and of those only as many as the
// memory allows, the least promising let go first. A state is put back by
// restoring the nearest state above it that holds one and playing the steps in
// between again: play is exact, so the state is the same.
class Search {
public:
    Search(Level& level, const SolveLimits& limits) : level_(level), limits_(limits) {}

    SolveResult run();

private:
    struct Node {
        int32_t parent = -1;
        int32_t total = 0;  // frames from the start
        int32_t slot = -1;  // its snapshot among slots_, or -1
        int32_t waiting = 0;  // children still in the open queue
        double promise = 0.0;
        HeldActions held = 0;
        uint8_t frames = 0;  // of the step that led here
    };
    // Lowest promise first, then lowest estimate, then the oldest: every run
    // makes the same search.
    struct OpenEntry {
        double promise;
        double toGo;
        int32_t id;
        bool operator>(const OpenEntry& other) const
        {
            return std::tie(promise, toGo, id) > std::tie(other.promise, other.toGo, other.id);
        }
    };

    double estimate() const;
    void addNode(int32_t parent, HeldActions held, int frames, int32_t total);
    void hold(int32_t id);
    void release(int32_t id);
    void reach(int32_t id);
    void expand(int32_t id);
    void finish(int32_t last, HeldActions held, int frames);
    void start();
    void searchFromStart();
    double elapsed() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }

    Level& level_;
    const SolveLimits& limits_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    SolveResult result_;
    std::unique_ptr<NavigationField> guide_;
    double stepLength_ = 1.0;  // frames a cell takes at the player's top speed
    int32_t livesAtStart_ = 0;
    double bottom_ = 0.0;  // world units

    std::vector<Node> nodes_;
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<OpenEntry>> open_;
    std::map<uint64_t, int32_t> seen_;  // quantised state -> fewest frames to it
    std::map<std::tuple<int64_t, int64_t, int>, int32_t> perCell_;
    int32_t statesPerCell_ = firstStatesPerCell;
    double estimateWeight_ = 1.0;
    size_t statesThisSearch_ = SIZE_MAX;
    bool dropped_ = false;  // whether the bound per cell dropped a state

    std::vector<std::unique_ptr<LevelSnapshot>> slots_;
    std::vector<int32_t> freeSlots_;
    std::set<std::pair<double, int32_t>> held_;  // promise, node; the start's is not here
    size_t slotLimit_ = SIZE_MAX;  // lowered once the snapshots reach the memory allowed
    uint64_t snapshotBytes_ = 0;   // measured over the slots made
    std::vector<int32_t> chain_;
    std::vector<HeldActions> steps_;
};

double Search::estimate() const
{
    const PlayerObject& player = *level_.player();
    double steps = guide_->smoothStepsFrom(player.x() + (player.x0() + player.x1()) * 0.5,
                                          player.y() + (player.y0() + player.y1()) * 0.5);
    // Far beyond any real way when the grid knows no way from here.
    return steps == NavigationField::unreachable ? 1.0e9 : steps * stepLength_;
}

void Search::addNode(int32_t parent, HeldActions held, int frames, int32_t total)
{
    const double toGo = estimate();
    Node node;
    node.parent = parent;
    node.held = held;
    node.frames = static_cast<uint8_t>(frames);
    node.total = total;
    node.promise = static_cast<double>(total) + estimateWeight_ * toGo;
    nodes_.push_back(node);
    const int32_t id = static_cast<int32_t>(nodes_.size()) - 1;
    if (parent >= 0)
        ++nodes_[static_cast<size_t>(parent)].waiting;
    open_.push({node.promise, toGo, id});
    ++result_.states;
}

void Search::hold(int32_t id)
{
    if (freeSlots_.empty() && slots_.size() >= slotLimit_ && !held_.empty())
        release(std::prev(held_.end())->second);
    int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        level_.snapshot(*slots_[static_cast<size_t>(slot)]);
    } else {
        slot = static_cast<int32_t>(slots_.size());
        const uint64_t before = heapBytes();
        slots_.push_back(std::make_unique<LevelSnapshot>(level_.snapshot()));
        const uint64_t after = heapBytes();
        // An allocator malloc's counters do not see (a sanitizer's) shows no
        // growth: a kilobyte an object stands in for the measure then.
        snapshotBytes_ += after > before ? after - before : level_.objects().size() * 1024u;
        if (snapshotBytes_ >= limits_.snapshotBytes)
            slotLimit_ = std::min(slotLimit_, slots_.size());
    }
    nodes_[static_cast<size_t>(id)].slot = slot;
    if (id != 0)
        held_.emplace(nodes_[static_cast<size_t>(id)].promise, id);
}

void Search::release(int32_t id)
{
    Node& node = nodes_[static_cast<size_t>(id)];
    if (node.slot < 0 || id == 0)
        return;
    held_.erase({node.promise, id});
    freeSlots_.push_back(node.slot);
    node.slot = -1;
}

void Search::reach(int32_t id)
{
    chain_.clear();
    while (nodes_[static_cast<size_t>(id)].slot < 0) {
        chain_.push_back(id);
        id = nodes_[static_cast<size_t>(id)].parent;
    }
    result_.replayedSteps += chain_.size();
    level_.restore(*slots_[static_cast<size_t>(nodes_[static_cast<size_t>(id)].slot)]);
    for (auto step = chain_.rbegin(); step != chain_.rend(); ++step) {
        const Node& node = nodes_[static_cast<size_t>(*step)];
        for (int frame = 0; frame < node.frames; ++frame)
            playFrame(level_, node.held);
    }
    // Play queues sound effects that nobody plays here.
    discardQueuedSounds();
}

void Search::finish(int32_t last, HeldActions held, int frames)
{
    std::vector<HeldActions> reversed(static_cast<size_t>(frames), held);
    for (int32_t id = last; id > 0; id = nodes_[static_cast<size_t>(id)].parent) {
        const Node& node = nodes_[static_cast<size_t>(id)];
        reversed.insert(reversed.end(), static_cast<size_t>(node.frames), node.held);
    }
    result_.frames.assign(reversed.rbegin(), reversed.rend());
    result_.found = true;
}

// Tries every step from state id, which the level is in and holds a snapshot.
void Search::expand(int32_t id)
{
    const LevelSnapshot& from = *slots_[static_cast<size_t>(nodes_[static_cast<size_t>(id)].slot)];
    const int32_t total = nodes_[static_cast<size_t>(id)].total;
    steps_.assign(std::begin(walkingSteps), std::end(walkingSteps));
    if (level_.player()->canClimb())
        steps_.insert(steps_.end(), std::begin(climbingSteps), std::end(climbingSteps));
    if (level_.player()->magic().canCast() && enemyNear(level_))
        steps_.insert(steps_.end(), std::begin(castingSteps), std::end(castingSteps));
    bool fresh = true;
    for (HeldActions held : steps_) {
        if (!fresh)
            level_.restore(from);
        fresh = false;
        int frames = 0;
        bool lost = false;
        while (frames < stepFrames) {
            playFrame(level_, held);
            ++frames;
            const PlayerObject& player = *level_.player();
            if (level_.takeRestarted() || player.lives() < livesAtStart_ ||
                player.hasProperty(Property::dying) || player.y() > bottom_) {
                lost = true;
                break;
            }
            if (player.hasProperty(Property::finishedLevel))
                break;
        }
        discardQueuedSounds();
        if (lost)
            continue;
        if (level_.player()->hasProperty(Property::finishedLevel)) {
            finish(id, held, frames);
            return;
        }
        auto [place, made] = seen_.try_emplace(stateKey(level_), total + frames);
        if (!made) {
            if (place->second <= total + frames)
                continue;
            place->second = total + frames;
        }
        if (++perCell_[cellKey(level_)] > statesPerCell_) {
            dropped_ = true;
            continue;
        }
        addNode(id, held, frames, total + frames);
    }
}

// The start as the only state, its snapshot in the first slot; every other
// slot free.
void Search::start()
{
    nodes_.clear();
    open_ = {};
    seen_.clear();
    perCell_.clear();
    held_.clear();
    freeSlots_.clear();
    for (size_t slot = slots_.size(); slot > 1; --slot)
        freeSlots_.push_back(static_cast<int32_t>(slot - 1));
    dropped_ = false;
    if (!slots_.empty())
        level_.restore(*slots_.front());
    seen_[stateKey(level_)] = 0;
    addNode(-1, 0, 0, 0);
    if (slots_.empty())
        hold(0);
    else
        nodes_.front().slot = 0;
}

void Search::searchFromStart()
{
    start();
    while (!open_.empty() && !result_.found) {
        if (elapsed() > limits_.seconds || nodes_.size() >= limits_.maximumStates ||
            nodes_.size() >= statesThisSearch_)
            return;
        const int32_t id = open_.top().id;
        open_.pop();
        reach(id);
        Node& node = nodes_[static_cast<size_t>(id)];
        if (id != 0) {
            // The parent's snapshot is needed no more once its last child is here.
            Node& parent = nodes_[static_cast<size_t>(node.parent)];
            if (--parent.waiting == 0)
                release(node.parent);
            // Reached again sooner since it was queued: the sooner one counts.
            auto known = seen_.find(stateKey(level_));
            if (known != seen_.end() && known->second < node.total)
                continue;
            hold(id);
        }
        const double toGo = estimate();
        if (toGo < result_.nearest) {
            result_.nearest = toGo;
            result_.nearestX = level_.player()->x();
            result_.nearestY = level_.player()->y();
            result_.nearestFrame = node.total;
        }
        expand(id);
    }
}

SolveResult Search::run()
{
    if (!level_.player())
        return result_;
    // Steps still to go from the player's centre.
    guide_ = std::make_unique<NavigationField>(level_, true);
    if (estimate() >= 1.0e9)
        guide_ = std::make_unique<NavigationField>(level_, false);
    livesAtStart_ = level_.player()->lives();
    bottom_ = static_cast<double>(level_.height()) * level_.tiles().blockSize();
    stepLength_ = level_.tiles().blockSize() / PlayerObject::topSpeed;
    result_.nearest = estimate();
    result_.finishInReach = result_.nearest < 1.0e9;
    result_.nearestX = level_.player()->x();
    result_.nearestY = level_.player()->y();

    for (const Boldness& search : searches) {
        estimateWeight_ = search.estimateWeight;
        statesThisSearch_ = search.states;
        statesPerCell_ = firstStatesPerCell;
        for (;;) {
            searchFromStart();
            if (result_.found || !open_.empty() || !dropped_ || statesPerCell_ > INT32_MAX / 4)
                break;
            statesPerCell_ *= 4;
        }
        // Found, out of time, or out of states without dropping any: no way.
        if (result_.found || elapsed() > limits_.seconds || open_.empty() ||
            nodes_.size() >= limits_.maximumStates)
            break;
    }
    result_.seconds = elapsed();
    result_.snapshots = slots_.size();
    return result_;
}

}  // namespace

SolveResult solveLevel(Level& level, const SolveLimits& limits)
{
    return Search(level, limits).run();
}

std::string noWayMessage(const SolveResult& result)
{
    char line[256];
    if (!result.finishInReach) {
        snprintf(line, sizeof line,
                 "no way to the finish found in %.1f seconds (%llu states explored); no open "
                 "cells lead to a finish",
                 result.seconds, static_cast<unsigned long long>(result.states));
        return line;
    }
    snprintf(line, sizeof line,
             "no way to the finish found in %.1f seconds (%llu states explored); nearest at "
             "x %.0f, y %.0f after %d frames, about %.0f frames from a finish",
             result.seconds, static_cast<unsigned long long>(result.states), result.nearestX,
             result.nearestY, result.nearestFrame, result.nearest);
    return line;
}
