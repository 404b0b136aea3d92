/*
 * Ties a magic store to its object: every constructor, clone and assignment gives the store this
 * object as owner, and clones note their rune copies so that relink can repoint the runes'
 * contacts. Draw puts the runes behind the object.
 */
#include "objects/MagicObject.h"

MagicObject::MagicObject() : magic_(*this) {}

// The store's owner is the new object, not other, so the copied ring circles the copy.
MagicObject::MagicObject(const MagicObject& other) : BaseObject(other), magic_(*this, other.magic_)
{
}

std::unique_ptr<BaseObject> MagicObject::noteCopy(MagicObject* copy, ObjectCopies& copies) const
{
    copy->magic_.noteCopies(magic_, copies);
    return copies.add(*this, copy);
}

MagicObject& MagicObject::operator=(const MagicObject& other)
{
    BaseObject::operator=(other);
    magic_.assign(other.magic_);
    return *this;
}

bool MagicObject::noteRunes(BaseObject& copy, ObjectCopies& copies) const
{
    // copyOnto calls this only after copySame has returned true.
    static_cast<MagicObject&>(copy).magic_.noteCopies(magic_, copies);
    return true;
}

std::unique_ptr<BaseObject> MagicObject::clone(ObjectCopies& copies) const
{
    return noteCopy(new MagicObject(*this), copies);
}

void MagicObject::relink(const ObjectCopies& copies)
{
    BaseObject::relink(copies);
    magic_.relink(copies);
}

void MagicObject::draw(Screen& screen, int cameraX, int cameraY)
{
    // Made once: drawing builds no strings.
    static const std::string dying = "dying";
    if (!hasProperty(dying))
        magic_.drawRunes(screen, cameraX, cameraY);
    BaseObject::draw(screen, cameraX, cameraY);
}

void MagicObject::copyFrom(const BaseObject& source)
{
    BaseObject::copyFrom(source);
    // Only a magic template has runes to hand on.
    const auto* magicSource = dynamic_cast<const MagicObject*>(&source);
    if (magicSource != nullptr)
        magic_.copyFrom(magicSource->magic_);
    name_ = source.name();
}

void MagicObject::attack()
{
    magic_.cast();
}
