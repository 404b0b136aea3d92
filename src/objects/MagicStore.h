#pragma once

#include "objects/RuneObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class BaseObject;
class Screen;

// The runes an object owns, its mana and the rotation of the ring of runes.
// Every owned rune is worth 10 mana.
class MagicStore {
public:
    // owner: the object whose position centres the ring; not owned.
    explicit MagicStore(BaseObject& owner);
    // An exact copy of other for owner: its own copies of the runes, the same
    // ones active, the same ring, mana and casting state.
    MagicStore(BaseObject& owner, const MagicStore& other);
    MagicStore(const MagicStore&) = delete;
    MagicStore& operator=(const MagicStore&) = delete;
    // Becomes such a copy of other, keeping its owner; the runes it has are
    // assigned in place.
    void assign(const MagicStore& other);

    // Turns the ring back by 0.1 radians.
    void scroll();
    // Turns the ring by 0.1 radians, marks the cast and spends 0.25 mana; the
    // owner's update limits the mana later in the frame.
    void cast();
    // True from 5 mana on: enough to show at least one rune.
    bool canCast() const;

    double mana() const { return mana_; }
    // Kept within 0 and the maximum mana.
    void setMana(double mana);
    double maxMana() const { return maxMana_; }
    // Mana over maximum mana; 0 without runes.
    double manaFraction() const;

    // A new rune copied from the template; the maximum follows at the next choice
    // of active runes.
    void addRune(const BaseObject& runeTemplate);
    // Fresh copies of the other store's runes; the maximum follows them and the
    // mana starts at 0.
    void copyFrom(const MagicStore& other);
    // Once per frame, before orbitRunes: the ring shows one rune per 10 mana
    // (rounded) and a cast since the last choice makes them killers.
    void chooseActiveRunes();
    // Once per frame: regenerates mana, turns the ring and places the active
    // runes on their circle about the owner.
    void orbitRunes();
    // The active runes, in order.
    void drawRunes(Screen& screen, int cameraX, int cameraY);
    // For a store made by the copying constructor from original: notes each
    // rune copy, and later points the runes' contacts at the copies.
    void noteCopies(const MagicStore& original, ObjectCopies& copies);
    void relink(const ObjectCopies& copies);

    const std::vector<std::unique_ptr<RuneObject>>& ownedRunes() const { return ownedRunes_; }
    const std::vector<RuneObject*>& activeRunes() const { return activeRunes_; }
    double spacing() const { return spacing_; }
    double angle() const { return angle_; }
    double radius() const { return radius_; }
    double regen() const { return regen_; }
    int32_t casting() const { return casting_; }

private:
    BaseObject* owner_;
    std::vector<RuneObject*> activeRunes_;  // the first ones of ownedRunes_
    std::vector<std::unique_ptr<RuneObject>> ownedRunes_;
    double spacing_ = 0.0;  // radians between neighbouring active runes
    double angle_ = 0.0;    // radians
    double radius_ = 100.0;  // world units
    double mana_ = 0.0;
    double regen_ = 0.0015;  // mana per frame
    double maxMana_ = 0.0;
    int32_t casting_ = 0;
};
