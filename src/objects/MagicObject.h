#pragma once

#include "objects/BaseObject.h"
#include "objects/MagicStore.h"

// An object with a magic store whose ring of runes circles the object itself.
class MagicObject : public BaseObject {
public:
    MagicObject();
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override;
    void relink(const ObjectCopies& copies) override;
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies) && noteRunes(target, copies);
    }
    // Every member; the store keeps its owner and assigns its runes in place.
    MagicObject& operator=(const MagicObject& other);

    // The runes behind the object (none while dying), then the object.
    void draw(Screen& screen, int cameraX, int cameraY) override;
    // The base copy, then fresh copies of the template's runes (0 mana).
    void copyFrom(const BaseObject& source) override;
    // Casts the runes.
    virtual void attack();

    MagicStore& magic() { return magic_; }
    const MagicStore& magic() const { return magic_; }

protected:
    // For clone: the store gets its own runes, owned by the copy.
    MagicObject(const MagicObject& other);
    // Notes copy and the copies of its runes; for the clone of every subclass.
    std::unique_ptr<BaseObject> noteCopy(MagicObject* copy, ObjectCopies& copies) const;
    // Notes the runes of copy, assigned from this object, as the copies of its
    // runes; for copyOnto of every subclass. True.
    bool noteRunes(BaseObject& copy, ObjectCopies& copies) const;

    MagicStore magic_;
};
