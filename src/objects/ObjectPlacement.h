#pragma once

class BaseObject;

// Places a newly made object from its template: copies the template, sets the
// position (world units) and velocity (world units per frame), saves that as the
// start state and shows the "default" animation.
void placeFromTemplate(BaseObject& object, const BaseObject& source, double x, double y, double vx,
                       double vy);
