#include "objects/MagicStore.h"

#include <cstdio>

MagicStore::MagicStore(BaseObject& owner) : owner_(&owner) {}

void MagicStore::scroll()
{
    angle_ -= 0.1;
}

void MagicStore::cast()
{
    angle_ += 0.1;
    casting_ = 1;
    mana_ -= 0.25;
}

bool MagicStore::canCast() const
{
    return static_cast<int>(mana_ * 0.1 + 0.5) >= 1;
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
    maxMana_ = 10.0 * static_cast<double>(ownedRunes_.size());
    mana_ = 0.0;
}

void MagicStore::drawRunes(Screen& screen, int cameraX, int cameraY)
{
    for (RuneObject* rune : activeRunes_)
        rune->draw(screen, cameraX, cameraY);
}
