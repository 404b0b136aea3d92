#pragma once

#include "objects/BaseObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One stretch of a route.
struct RoutePoint {
    int32_t ticks = 0;       // frames the stretch lasts
    double speed = 0.0;      // world units per frame
    double direction = 0.0;  // radians; 0 points right, a quarter turn points down
};

// An object that follows a looping route and answers its contacts. Only its
// subclasses are made.
class MovingObject : public BaseObject {
public:
    // Appends a point and writes "Added route coord"; the direction is given in degrees.
    void addRoutePoint(double speed, double degrees, int32_t ticks);
    // For a reader that adds a whole route at once: room for that many more
    // points, the points without their lines, then the lines of all of them in
    // one write. The bytes on stderr are those of addRoutePoint for each point.
    void reserveRoute(size_t points);
    void appendRoutePoint(double speed, double degrees, int32_t ticks);
    // A point as the level file gives it, the direction in degrees.
    static RoutePoint routePoint(double speed, double degrees, int32_t ticks);
    static double degreesOf(const RoutePoint& point);
    // Replaces the whole route (an edit); the route starts over.
    void setRoute(std::vector<RoutePoint> route);
    static void reportRoutePoints(size_t count);
    // Once per frame: the route sets the velocity when a point is due.
    void update() override;
    // Once per sub-step: answers the solid contacts, then moves a tenth of the
    // velocity and takes on the pending velocity.
    void move() override;
    // The base reset, and the route starts over.
    void resetToStart() override;
    // As a level object the element also holds the route.
    std::string toXml(bool asLevelObject) const override;

    const std::vector<RoutePoint>& route() const { return route_; }
    int32_t ticksLeft() const { return ticksLeft_; }
    int32_t routeIndex() const { return routeIndex_; }
    int32_t touchedAbove() const { return touchedAbove_; }
    int32_t touchedBelow() const { return touchedBelow_; }
    int32_t touchedLeft() const { return touchedLeft_; }
    int32_t touchedRight() const { return touchedRight_; }

protected:
    MovingObject() = default;

    // Takes the next route point when it is due.
    void stepRoute();
    // The touched flag of the contact's side.
    void markTouched(uint8_t side);
    // Whether this object pushes on through the partner instead of turning:
    // "unstoppable" against "stoppable".
    bool pushesThrough(const BaseObject& partner) const;

    std::vector<RoutePoint> route_;
    int32_t ticksLeft_ = 0;   // frames left on the current stretch; 0: the next point is due
    int32_t routeIndex_ = 0;  // the next point to take
    int32_t touchedAbove_ = 0;
    int32_t touchedBelow_ = 0;
    int32_t touchedLeft_ = 0;
    int32_t touchedRight_ = 0;
};
