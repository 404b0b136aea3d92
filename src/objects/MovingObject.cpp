/*
 * Moves an object along a looping route of polar velocity points, each held for its tick count,
 * and resolves its solid contacts. stepRoute sets the velocity each frame. Move then hands
 * contacts to collide, which edits the pending speeds, steps the position and adopts those speeds.
 * Routes are stored in radians and written to level XML in degrees.
 */
#include "objects/MovingObject.h"

#include "objects/WholeNumbers.h"
#include "resources/TextNumbers.h"
#include "resources/XmlTag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr double degreesPerRadian = 57.29577951308232;
}  // namespace

void MovingObject::addRoutePoint(double speed, double degrees, int32_t ticks)
{
    appendRoutePoint(speed, degrees, ticks);
    // Each added point logs one line to stderr.
    reportRoutePoints(1);
}

void MovingObject::reserveRoute(size_t points)
{
    route_.reserve(route_.size() + points);
}

void MovingObject::appendRoutePoint(double speed, double degrees, int32_t ticks)
{
    route_.push_back(routePoint(speed, degrees, ticks));
}

RoutePoint MovingObject::routePoint(double speed, double degrees, int32_t ticks)
{
    RoutePoint point;
    point.ticks = ticks;
    point.speed = speed;
    // Stored in radians: 90 degrees becomes about 1.5708.
    point.direction = degrees * radiansPerDegree;
    return point;
}

double MovingObject::degreesOf(const RoutePoint& point)
{
    return point.direction * degreesPerRadian;
}

void MovingObject::setRoute(std::vector<RoutePoint> route)
{
    route_ = std::move(route);
    // The index of a longer route could point past the end of this one.
    routeIndex_ = 0;
    ticksLeft_ = 0;
}

void MovingObject::reportRoutePoints(size_t count)
{
    // Outside a level load stderr is unbuffered, every write a system call;
    // within one every write is still a call into stdio. So the lines go out
    // a batch at a time rather than one by one.
    static const char line[] = "Added route coord\n";
    // Minus one leaves out the terminating null, so each line is 18 bytes.
    constexpr size_t lineLength = sizeof line - 1;
    constexpr size_t batchLines = 64;
    char batch[batchLines * lineLength];
    while (count > 0) {
        // 100 points go out as one write of 64 lines, then one of 36.
        size_t lines = std::min(count, batchLines);
        for (size_t i = 0; i < lines; ++i)
            std::memcpy(batch + i * lineLength, line, lineLength);
        fwrite(batch, 1, lines * lineLength, stderr);
        count -= lines;
    }
}

void MovingObject::update()
{
    stepRoute();
}

void MovingObject::stepRoute()
{
    if (route_.empty())
        return;
    if (ticksLeft_ != 0) {
        // A point of 0 ticks or fewer is never left: the count goes negative and
        // stays there, held at its limit.
        ticksLeft_ = decrementHeld(ticksLeft_);
        return;
    }
    // routeIndex_ is kept below the route size by the wrap below and by setRoute and resetToStart
    // zeroing it.
    const RoutePoint& point = route_[static_cast<size_t>(routeIndex_)];
    // A speed of 2 at 90 degrees gives vx near 0 and vy 2.
    vx_ = point.speed * std::cos(point.direction);
    vy_ = point.speed * std::sin(point.direction);
    routeIndex_ += 1;
    if (routeIndex_ == static_cast<int32_t>(route_.size()))
        routeIndex_ = 0;
    // The count starts at ticks minus one: with 3 ticks, the point is loaded on one call, counted
    // at 2 and 1 on the next two, and the next point loads on the fourth.
    ticksLeft_ = decrementHeld(point.ticks);
}

void MovingObject::move()
{
    // collide edits only the pending speeds, so this step moves by the speeds from before the
    // contacts, and the changes take effect next step.
    pendingVx_ = vx_;
    pendingVy_ = vy_;
    for (const auto& contact : contacts_) {
        if (contact.partner->hasProperty(Property::solid) && hasProperty(Property::solid))
            collide(contact);
    }
    clearContacts();
    // Each call moves the object by a tenth of its velocity.
    x_ += 0.1 * vx_;
    y_ += 0.1 * vy_;
    vx_ = pendingVx_;
    vy_ = pendingVy_;
}

void MovingObject::markTouched(uint8_t side)
{
    switch (side) {
    case sideAbove:
        touchedAbove_ = 1;
        break;
    case sideBelow:
        touchedBelow_ = 1;
        break;
    case sideLeft:
        touchedLeft_ = 1;
        break;
    case sideRight:
        touchedRight_ = 1;
        break;
    default:
        break;
    }
}

bool MovingObject::pushesThrough(const BaseObject& partner) const
{
    return hasProperty(Property::unstoppable) && partner.hasProperty(Property::stoppable);
}

void MovingObject::resetToStart()
{
    BaseObject::resetToStart();
    routeIndex_ = 0;
    ticksLeft_ = 0;
}

std::string MovingObject::toXml(bool asLevelObject) const
{
    // The template form is the base's; only the level form writes the route.
    if (!asLevelObject)
        return BaseObject::toXml(false);
    AttributeList attributes = levelObjectAttributes();
    std::string text = xmlTag("levelobject", &attributes, TagKind::Open, true);
    text += xmlTag("route", nullptr, TagKind::Open, true);
    for (const RoutePoint& point : route_) {
        AttributeList pointAttributes{
            {"direction", formatDecimal(degreesOf(point))},
            {"speed", formatDecimal(point.speed)},
            {"ticks", formatInteger(point.ticks)},
        };
        text += xmlTag("point", &pointAttributes, TagKind::Empty, true);
    }
    text += xmlTag("route", nullptr, TagKind::Close, true);
    text += xmlTag("levelobject", nullptr, TagKind::Close, true);
    return text;
}
