#include "level/BroadPhase.h"

#include "objects/BaseObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

// Whether the boxes of a and b overlap, edges touching included: what the
// collision probe's box test accepts.
bool boxesTouch(const BaseObject& a, const BaseObject& b)
{
    return a.x() + a.x0() <= b.x() + b.x1() && b.x() + b.x0() <= a.x() + a.x1() &&
           a.y() + a.y0() <= b.y() + b.y1() && b.y() + b.y0() <= a.y() + a.y1();
}

// Every walk must be in active-list order without repeats or the skipped
// object, and must hold every object in play whose box touches the prober's.
void expectWalk(BroadPhase& grid, const std::vector<BaseObject*>& active, const BaseObject& prober,
                const BaseObject* skipped, const char* when)
{
    grid.startCandidates(prober, skipped);
    std::vector<size_t> places;
    while (BaseObject* candidate = grid.nextCandidate()) {
        auto found = std::find(active.begin(), active.end(), candidate);
        ASSERT_NE(found, active.end()) << when << ": an object not in play";
        ASSERT_NE(candidate, skipped) << when;
        size_t place = static_cast<size_t>(found - active.begin());
        ASSERT_TRUE(places.empty() || places.back() < place) << when << ": out of order";
        places.push_back(place);
    }
    for (size_t place = 0; place < active.size(); ++place) {
        if (active[place] == skipped || !boxesTouch(prober, *active[place]))
            continue;
        EXPECT_TRUE(std::binary_search(places.begin(), places.end(), place))
            << when << ": object " << place << " touches the prober but was left out";
    }
}

class BroadPhaseGrid : public testing::Test {
protected:
    BaseObject& make(double x, double y, double width, double height)
    {
        objects_.push_back(std::make_unique<BaseObject>());
        BaseObject& object = *objects_.back();
        object.setBoundary(0.0, 0.0, width, height);
        object.setPosition(x, y);
        return object;
    }

    std::vector<std::unique_ptr<BaseObject>> objects_;
};

// Objects drift, jump across the level, stand still, change their boxes, leave
// play and come back, while walks are asked for again and again: remembered
// walks must follow every change.
TEST_F(BroadPhaseGrid, WalksFindEveryTouchingObjectInOrderWhileObjectsMove)
{
    std::mt19937 random(3);
    auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    for (int i = 0; i < 120; ++i)
        make(uniform(0, 900), uniform(0, 600), uniform(4, 80), uniform(4, 80));
    std::vector<BaseObject*> active;
    for (auto& object : objects_)
        active.push_back(object.get());
    BroadPhase grid;
    grid.rebuild(active);
    for (int round = 0; round < 400; ++round) {
        for (size_t i = 0; i < active.size(); ++i) {
            BaseObject& object = *active[i];
            switch (random() % 20) {
            case 0:  // far away, and back later
                object.setPosition(uniform(-5000, 5000), uniform(-5000, 5000));
                break;
            case 1:
                object.setPosition(std::numeric_limits<double>::quiet_NaN(), object.y());
                break;
            case 2:
                object.setPosition(uniform(0, 900), uniform(0, 600));
                break;
            case 3:  // the box changes where it stands (another animation's box)
                object.setBoundary(0.0, 0.0, uniform(4, 140), uniform(4, 140));
                break;
            case 4:
            case 5:  // standing still
                break;
            default:
                object.setPosition(object.x() + uniform(-9, 9), object.y() + uniform(-9, 9));
            }
            if (std::isnan(object.x()) && random() % 2)
                object.setPosition(uniform(0, 900), object.y());
            grid.refresh(object);
            // The prober as the level asks: its own walk, itself skipped, twice
            // (two trial moves), and once as another object's rune would.
            expectWalk(grid, active, object, &object, "own walk");
            if (::testing::Test::HasFailure())
                return;
            object.rememberPosition();
            object.probeShift(uniform(-3, 3), uniform(-3, 3));
            expectWalk(grid, active, object, &object, "after a trial shift");
            object.restorePosition();
            expectWalk(grid, active, object, active[0], "skipping the first");
            if (::testing::Test::HasFailure())
                return;
        }
        if (round % 50 == 49 && active.size() > 10) {
            // Some leave play within the frame, then the next frame starts over.
            for (int gone = 0; gone < 3; ++gone) {
                size_t place = 1 + random() % (active.size() - 1);
                grid.remove(*active[place]);
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(place));
            }
            expectWalk(grid, active, *active[0], active[0], "after removals");
            grid.rebuild(active);
        } else if (round % 7 == 0) {
            // Between frames some objects are put elsewhere (a restart, the
            // editor); the next frame has the same objects in play, so the
            // grid is kept, and must follow them.
            for (int moved = 0; moved < 5; ++moved)
                active[random() % active.size()]->setPosition(uniform(0, 900), uniform(0, 600));
            grid.rebuild(active);
        }
    }
}

TEST_F(BroadPhaseGrid, AProberThatCannotBePlacedMeetsEveryObjectInPlay)
{
    BaseObject& first = make(0, 0, 10, 10);
    BaseObject& second = make(5000, 5000, 10, 10);
    BaseObject& third = make(100, 0, 10, 10);
    BaseObject& huge = make(-2.0e9, 0, 4.0e9, 10);
    std::vector<BaseObject*> active = {&first, &second, &third, &huge};
    BroadPhase grid;
    grid.rebuild(active);
    grid.startCandidates(huge, &huge);
    std::vector<BaseObject*> walk;
    while (BaseObject* candidate = grid.nextCandidate())
        walk.push_back(candidate);
    EXPECT_EQ(walk, (std::vector<BaseObject*>{&first, &second, &third}));
    // And every prober meets it.
    grid.startCandidates(second, &second);
    walk.clear();
    while (BaseObject* candidate = grid.nextCandidate())
        walk.push_back(candidate);
    EXPECT_EQ(walk, (std::vector<BaseObject*>{&huge}));
}

}  // namespace
