/*
 * Sets up a fresh object from its template; saveStart follows the position and velocity, so a
 * reset returns to them.
 */
#include "objects/ObjectPlacement.h"

#include "objects/BaseObject.h"

void placeFromTemplate(BaseObject& object, const BaseObject& source, double x, double y, double vx,
                       double vy)
{
    object.copyFrom(source);
    object.setPosition(x, y);
    object.setVelocity(vx, vy);
    object.saveStart();
    object.animations().select("default");
}
