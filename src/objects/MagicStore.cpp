/*
 * Holds an object's runes and mana and places the active runes on a ring around the owner. Each
 * frame, chooseActiveRunes picks how many runes the mana shows and arms them after a cast. Then
 * orbitRunes regenerates and clamps the mana and positions the runes. Scroll and cast only change
 * the angle and the casting state in between. The active list always points at the first owned
 * runes, which assign relies on.
 */
#include "objects/MagicStore.h"

#include "objects/BaseObject.h"
#include "objects/WholeNumbers.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double manaPerRune = 10.0;
constexpr double fullTurn = 6.283185307179586;  // radians
constexpr double ringTurn = 0.05;               // radians per frame
constexpr double ringStep = 0.1;                // radians per scroll or cast
constexpr double castCost = 0.25;               // mana per frame of casting

// Runes shown for an amount of mana: one per 10, rounded.
double runesFor(double mana)
{
    // Adding 0.5 before taking the whole part rounds the count: 25 mana gives 3.0, three runes,
    // and 4 mana gives 0.9, none.
    return wholePart(mana * 0.1 + 0.5);
}

}  // namespace

MagicStore::MagicStore(BaseObject& owner) : owner_(&owner) {}

MagicStore::MagicStore(BaseObject& owner, const MagicStore& other) : owner_(&owner)
{
    assign(other);
}

void MagicStore::assign(const MagicStore& other)
{
    if (&other == this)
        return;
    spacing_ = other.spacing_;
    angle_ = other.angle_;
    radius_ = other.radius_;
    mana_ = other.mana_;
    regen_ = other.regen_;
    maxMana_ = other.maxMana_;
    casting_ = other.casting_;
    const size_t count = other.ownedRunes_.size();
    // Existing runes are assigned rather than replaced, so their addresses stay valid; only those
    // beyond other's count are destroyed.
    if (ownedRunes_.size() > count)
        ownedRunes_.resize(count);
    ownedRunes_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (i < ownedRunes_.size())
            *ownedRunes_[i] = *other.ownedRunes_[i];
        else
            ownedRunes_.push_back(std::make_unique<RuneObject>(*other.ownedRunes_[i]));
    }
    // The active runes are always the first ones owned.
    activeRunes_.clear();
    // Indexes stay in range because other's active runes never outnumber its owned ones, which
    // have just been copied.
    for (size_t i = 0; i < other.activeRunes_.size(); ++i)
        activeRunes_.push_back(ownedRunes_[i].get());
}

void MagicStore::noteCopies(const MagicStore& original, ObjectCopies& copies)
{
    // Pairs runes by index, so this store must not own more runes than original.
    for (size_t i = 0; i < ownedRunes_.size(); ++i)
        copies.addPart(*original.ownedRunes_[i], *ownedRunes_[i]);
}

void MagicStore::relink(const ObjectCopies& copies)
{
    for (const auto& rune : ownedRunes_)
        rune->relink(copies);
}

void MagicStore::scroll()
{
    angle_ -= ringStep;
}

void MagicStore::cast()
{
    angle_ += ringStep;
    casting_ = 1;
    mana_ -= castCost;
}

bool MagicStore::canCast() const
{
    return runesFor(mana_) >= 1.0;
}

void MagicStore::chooseActiveRunes()
{
    double shown = runesFor(mana_);
    activeRunes_.clear();
    // The maximum counts every owned rune, active or not: three runes give 30.
    maxMana_ = manaPerRune * static_cast<double>(ownedRunes_.size());
    for (size_t i = 0; static_cast<double>(i) < shown && i < ownedRunes_.size(); ++i) {
        RuneObject& rune = *ownedRunes_[i];
        activeRunes_.push_back(&rune);
        // Killer is cleared at every choice and given back only after a cast, so one cast arms the
        // runes for a single choice; casting_ is reset below.
        if (rune.hasProperty(Property::killer))
            rune.removeProperty("killer");
        if (casting_ == 1)
            rune.addProperty("killer");
    }
    casting_ = 0;
    // Without active runes the spacing keeps its old value, and orbitRunes returns before using
    // it.
    if (!activeRunes_.empty())
        spacing_ = fullTurn / static_cast<double>(activeRunes_.size());
}

void MagicStore::orbitRunes()
{
    mana_ += regen_;
    // This clamping also lifts mana that a cast took below 0.
    if (mana_ > maxMana_)
        mana_ = maxMana_;
    if (mana_ < 0.0)
        mana_ = 0.0;
    if (activeRunes_.empty())
        return;
    for (RuneObject* rune : activeRunes_)
        rune->animations().select(rune->hasProperty(Property::killer) ? "killer" : "default");
    angle_ += ringTurn;
    const BaseObject& owner = *owner_;
    // The centre is the middle of the owner's box, shifted 5 units along x, added to the owner's
    // position.
    double centreX = owner.x() + wholePart((owner.x0() + owner.x1()) * 0.5 + 5.0);
    double centreY = owner.y() + wholePart((owner.y0() + owner.y1()) * 0.5);
    for (size_t i = 0; i < activeRunes_.size(); ++i) {
        // With four runes the spacing is a quarter turn; a rune at a = 0 sits at (centreX, centreY
        // - radius), and a growing angle_ moves every rune together.
        double a = static_cast<double>(i) * spacing_ - angle_;
        activeRunes_[i]->setPosition(centreX + wholePart(radius_ * std::sin(a)),
                                     centreY - wholePart(radius_ * std::cos(a)));
    }
}

void MagicStore::setMana(double mana)
{
    mana_ = mana;
    if (mana_ > maxMana_)
        mana_ = maxMana_;
    if (mana_ < 0.0)
        mana_ = 0.0;
}

double MagicStore::manaFraction() const
{
    if (maxMana_ == 0.0)
        return 0.0;
    return mana_ / maxMana_;
}

void MagicStore::addRune(const BaseObject& runeTemplate)
{
    auto rune = std::make_unique<RuneObject>();
    rune->copyFrom(runeTemplate);
    ownedRunes_.push_back(std::move(rune));
}

void MagicStore::copyFrom(const MagicStore& other)
{
    // By index up to the count at the start, so that a store copied onto itself
    // does not walk a list that is growing.
    const size_t count = other.ownedRunes_.size();
    for (size_t i = 0; i < count; ++i) {
        fprintf(stderr, "Copying Rune\n");
        auto rune = std::make_unique<RuneObject>();
        rune->copyFrom(*other.ownedRunes_[i]);
        rune->animations().select("default");
        ownedRunes_.push_back(std::move(rune));
    }
    // Runes the store owned before are kept, so they count toward the maximum as well.
    maxMana_ = 10.0 * static_cast<double>(ownedRunes_.size());
    mana_ = 0.0;
}

void MagicStore::drawRunes(Screen& screen, int cameraX, int cameraY)
{
    for (RuneObject* rune : activeRunes_)
        rune->draw(screen, cameraX, cameraY);
}
