#include "objects/MovingObject.h"

#include "resources/TextNumbers.h"
#include "resources/XmlReader.h"

#include <cstdio>

namespace {
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr double degreesPerRadian = 57.29577951308232;
}  // namespace

void MovingObject::addRoutePoint(double speed, double degrees, int32_t ticks)
{
    RoutePoint point;
    point.ticks = ticks;
    point.speed = speed;
    point.direction = degrees * radiansPerDegree;
    route_.push_back(point);
    fprintf(stderr, "Added route coord\n");
}

void MovingObject::resetToStart()
{
    BaseObject::resetToStart();
    routeIndex_ = 0;
    ticksLeft_ = 0;
}

std::string MovingObject::toXml(bool asLevelObject) const
{
    if (!asLevelObject)
        return BaseObject::toXml(false);
    AttributeList attributes = levelObjectAttributes();
    std::string text = xmlTag("levelobject", &attributes, TagKind::Open, true);
    text += xmlTag("route", nullptr, TagKind::Open, true);
    for (const RoutePoint& point : route_) {
        AttributeList pointAttributes{
            {"direction", formatDecimal(point.direction * degreesPerRadian)},
            {"speed", formatDecimal(point.speed)},
            {"ticks", formatInteger(point.ticks)},
        };
        text += xmlTag("point", &pointAttributes, TagKind::Empty, true);
    }
    text += xmlTag("route", nullptr, TagKind::Close, true);
    text += xmlTag("levelobject", nullptr, TagKind::Close, true);
    return text;
}
