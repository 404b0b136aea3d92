#pragma once

#include "audio/SoundSystem.h"
#include "objects/Contact.h"
#include "objects/ObjectCopies.h"
#include "objects/Properties.h"
#include "resources/AnimationSet.h"
#include "resources/XmlTag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class Screen;

// What an object asks the level to create: an object of the named template.
struct SpawnRequest {
    std::string templateName;
    double x = 0.0;  // world units
    double y = 0.0;
    double vx = 0.0;  // world units per frame
    double vy = 0.0;
};

// Root of every in-level object, template and tile proxy: position, velocity,
// collision box, property words, sounds and animations.
class BaseObject {
public:
    BaseObject() = default;
    BaseObject(const BaseObject&) = default;

    virtual ~BaseObject();
    // Draws the current animation frame; camera in world units.
    virtual void draw(Screen& screen, int cameraX, int cameraY);
    virtual void kill();
    // Starts the death fall: no longer solid, a hop upwards.
    virtual void die();
    // Once per frame.
    virtual void update();
    // Once per sub-step.
    virtual void move();
    // After the tenth sub-step of every frame.
    virtual void endFrame();
    // Copies box, properties (appended), animations, sounds and name of a template.
    virtual void copyFrom(const BaseObject& source);
    virtual void saveStart();
    virtual void resetToStart();
    // The object as a "levelobject" element (true) or a "template" element (false).
    virtual std::string toXml(bool asLevelObject) const;
    virtual void collide(const Contact& contact);
    // An exact copy of the object as it is now, counters and contacts included,
    // of the object's own class; noted in copies. Its references to other
    // objects still lead to the originals until relink.
    virtual std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const;
    // Points the references of a copy made by clone at the copies of their
    // targets, once every object of the set has been copied.
    virtual void relink(const ObjectCopies& copies);
    // Makes target, an object of exactly this class, what clone would make (in
    // the memory target has, its place in the broad phase aside) and notes it in
    // copies; false, and nothing done, when target is of another class.
    virtual bool copyOnto(BaseObject& target, ObjectCopies& copies) const
    {
        return copySame(*this, target, copies);
    }
    // Hands the property words to words and takes those of words, without
    // copying them: a level's snapshot keeps them in a form of its own. Swapped
    // back before play reads the object.
    void swapWords(PropertyList& words) { properties_.swap(words); }
    // The snapshot whose words the list held when the level last took or
    // restored one, while only words were appended since; 0 for none. A restore
    // from that snapshot then only drops what was appended.
    uint64_t wordsMark() const { return wordsMark_; }
    void setWordsMark(uint64_t mark) { wordsMark_ = mark; }

    bool hasProperty(std::string_view word) const;
    // The same answer for a word the game knows, without looking at the list.
    bool hasProperty(Property word) const { return (knownWords_ & propertyBit(word)) != 0; }
    void addProperty(const std::string& word);
    void removeProperty(const std::string& word);
    const PropertyList& properties() const { return properties_; }
    const PropertyList& startProperties() const { return startProperties_; }

    void setPosition(double x, double y);
    // Places the object anew: its position and its start position (what a
    // level file holds), nothing else of its start state.
    void setStartPosition(double x, double y);
    double x() const { return x_; }
    double y() const { return y_; }
    void setVelocity(double vx, double vy);
    void addVelocity(double dvx, double dvy);
    double vx() const { return vx_; }
    double vy() const { return vy_; }
    double pendingVx() const { return pendingVx_; }
    double pendingVy() const { return pendingVy_; }
    double carriedVx() const { return carriedVx_; }

    void setBoundary(double x0, double y0, double x1, double y1);
    double x0() const { return x0_; }
    double y0() const { return y0_; }
    double x1() const { return x1_; }
    double y1() const { return y1_; }

    double startX() const { return startX_; }
    double startY() const { return startY_; }
    double startVx() const { return startVx_; }
    double startVy() const { return startVy_; }

    const std::string& className() const { return className_; }
    void setClassName(const std::string& className) { className_ = className; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    SoundSet& sounds() { return sounds_; }
    const SoundSet& sounds() const { return sounds_; }
    AnimationSet& animations() { return animations_; }
    const AnimationSet& animations() const { return animations_; }

    bool spawnPending() const { return spawnPending_; }
    void requestSpawn(const std::string& templateName, double x, double y, double vx, double vy);
    // Hands the waiting request out and clears it.
    SpawnRequest takeSpawnRequest();

    // The collision probe's tools: a trial shift, remembering and restoring the
    // position around the trials, and contact records.
    void probeShift(double dx, double dy);
    void rememberPosition();
    void restorePosition();
    double previousX() const { return previousX_; }
    double previousY() const { return previousY_; }
    // Appends a contact unless one with that partner is held already; the back
    // position is one sub-step (a tenth of the current velocity) back.
    void addContact(double x, double y, uint8_t side, uint8_t probed, BaseObject* partner);
    const std::vector<Contact>& contacts() const { return contacts_; }
    void clearContacts();

    // World units per screen pixel, given once by the configuration reader; the
    // object model draws with its reciprocal.
    static void setScale(double scale);
    static double scale() { return scale_; }
    // Screen pixels per world unit.
    static double displayFactor() { return displayFactor_; }

    // Whether the level has the object in play; kept by the level.
    bool inPlay() const { return inPlay_; }
    void setInPlay(bool inPlay) { inPlay_ = inPlay; }
    // The object's place in the level's broad phase while in play; -1 outside.
    int32_t playKey() const { return playKey_; }
    void setPlayKey(int32_t key) { playKey_ = key; }

protected:
    // Every member, the references among them as they are; for copyOnto.
    BaseObject& operator=(const BaseObject&) = default;
    // copyOnto of class T: assigns source to target when both are exactly of that class.
    template <typename T>
    static bool copySame(const T& source, BaseObject& target, ObjectCopies& copies)
    {
        auto* same = dynamic_cast<T*>(&target);
        if (same == nullptr || typeid(source) != typeid(T) || typeid(target) != typeid(T))
            return false;
        int32_t playKey = target.playKey_;
        *same = source;
        target.playKey_ = playKey;
        copies.addPart(source, target);
        return true;
    }

    // The shared answer of every moving class to a contact: motion towards the
    // partner stops and the object goes back to where it touched.
    void snap(const Contact& contact);
    // Queues the sound of an action; an action without a sound queues an empty
    // request, which the play step reports.
    void queueAction(const std::string& action) const;
    // World coordinate to screen pixel: whole world units, less the camera, scaled.
    static int toScreen(double world, int camera);
    // The attributes every "levelobject" element carries: the start state.
    AttributeList levelObjectAttributes() const;
    // A "template" element; the extras are written right after the name and
    // right before the closing tag.
    std::string templateXml(const std::string& afterName, const std::string& beforeEnd) const;

    // Changed only through addProperty, removeProperty, copyFrom and
    // resetToStart, which keep knownWords_ in step (and all but addProperty
    // clear wordsMark_).
    PropertyList properties_;
    PropertyBits knownWords_ = 0;  // the known words among properties_
    uint64_t wordsMark_ = 0;       // see wordsMark
    SoundSet sounds_;
    AnimationSet animations_;
    // By value: the vector keeps its memory from sub-step to sub-step.
    std::vector<Contact> contacts_;
    double x_ = 0.0;
    double y_ = 0.0;
    double vx_ = 0.0;
    double vy_ = 0.0;
    double x0_ = 0.0;
    double y0_ = 0.0;
    double x1_ = 0.0;
    double y1_ = 0.0;
    double previousX_ = 0.0;
    double previousY_ = 0.0;
    double pendingVx_ = 0.0;
    double pendingVy_ = 0.0;
    double carriedVx_ = 0.0;
    double startX_ = 0.0;
    double startY_ = 0.0;
    double startVx_ = 0.0;
    double startVy_ = 0.0;
    PropertyList startProperties_;
    PropertyBits startKnownWords_ = 0;
    std::string className_;
    std::string name_;
    bool spawnPending_ = false;
    std::string spawnTemplate_;
    double spawnX_ = 0.0;
    double spawnY_ = 0.0;
    double spawnVx_ = 0.0;
    double spawnVy_ = 0.0;
    bool inPlay_ = false;
    int32_t playKey_ = -1;

private:
    friend class ObjectCopies;

    // The key of the object in the last set of copies it was noted in.
    mutable int32_t copyKey_ = -1;

    static double scale_;
    static double displayFactor_;
};
