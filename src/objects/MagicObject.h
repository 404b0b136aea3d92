#pragma once

#include "objects/BaseObject.h"
#include "objects/MagicStore.h"

// An object with a magic store whose ring of runes circles the object itself.
class MagicObject : public BaseObject {
public:
    MagicObject();

    // The runes behind the object (none while dying), then the object.
    void draw(Screen& screen, int cameraX, int cameraY) override;
    // The base copy, then fresh copies of the template's runes (0 mana).
    void copyFrom(const BaseObject& source) override;
    // Casts the runes.
    virtual void attack();

    MagicStore& magic() { return magic_; }
    const MagicStore& magic() const { return magic_; }

protected:
    MagicStore magic_;
};
