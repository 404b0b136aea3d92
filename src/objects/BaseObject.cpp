#include "objects/BaseObject.h"

#include "core/platform/Screen.h"
#include "objects/WholeNumbers.h"
#include "resources/TextNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Until the configuration gives the scale, one world unit is one screen pixel.
double BaseObject::scale_ = 1.0;
double BaseObject::displayFactor_ = 1.0;

BaseObject::~BaseObject() = default;

std::unique_ptr<BaseObject> BaseObject::clone(ObjectCopies& copies) const
{
    return copies.add(*this, new BaseObject(*this));
}

void BaseObject::relink(const ObjectCopies& copies)
{
    for (Contact& contact : contacts_)
        contact.partner = copies.copyOf(contact.partner);
}

void BaseObject::draw(Screen& screen, int cameraX, int cameraY)
{
    screen.blit(animations_.currentImageSlot(), toScreen(x_, cameraX), toScreen(y_, cameraY));
}

void BaseObject::kill()
{
    addProperty("dead");
}

void BaseObject::die()
{
    addProperty("dying");
    removeProperty("solid");
    animations_.select("dying");
    pendingVx_ = 0.0;
    pendingVy_ = -10.0;
}

void BaseObject::update()
{
    animations_.advance();
}

void BaseObject::move()
{
    // The contacts are not looked at, but they go: one with a tile proxy would
    // otherwise outlive the proxy, and the list would grow every frame.
    clearContacts();
    x_ += vx_;
    y_ += vy_;
}

void BaseObject::endFrame() {}

void BaseObject::copyFrom(const BaseObject& source)
{
    x0_ = source.x0_;
    y0_ = source.y0_;
    x1_ = source.x1_;
    y1_ = source.y1_;
    // Appended: an object keeps the words it has already. Taken from a copy when
    // an object is copied onto itself, so that it does not read a growing list.
    if (&source == this) {
        const PropertyList words = source.properties_;
        for (const std::string& word : words)
            ::addProperty(properties_, word);
    } else {
        properties_.reserve(properties_.size() + source.properties_.size());
        for (const std::string& word : source.properties_)
            ::addProperty(properties_, word);
    }
    knownWords_ |= source.knownWords_;
    wordsMark_ = 0;
    animations_.copyFrom(source.animations_);
    sounds_.copyFrom(source.sounds_);
    name_ = source.name_;
}

void BaseObject::saveStart()
{
    startX_ = x_;
    startY_ = y_;
    startVx_ = vx_;
    startVy_ = vy_;
    // Appended, not replaced: every placed object gets exactly one saveStart.
    startProperties_.reserve(startProperties_.size() + properties_.size());
    for (const std::string& word : properties_)
        ::addProperty(startProperties_, word);
    startKnownWords_ |= knownWords_;
}

void BaseObject::resetToStart()
{
    x_ = startX_;
    y_ = startY_;
    vx_ = startVx_;
    vy_ = startVy_;
    properties_ = startProperties_;
    knownWords_ = startKnownWords_;
    wordsMark_ = 0;
}

std::string BaseObject::toXml(bool asLevelObject) const
{
    if (asLevelObject) {
        AttributeList attributes = levelObjectAttributes();
        return xmlTag("levelobject", &attributes, TagKind::Empty, true);
    }
    return templateXml(std::string(), std::string());
}

void BaseObject::collide(const Contact& contact)
{
    if (contact.side == sideAbove || contact.side == sideBelow) {
        y_ = contact.backY;
        vy_ = 0.0;
    } else if (contact.side == sideLeft || contact.side == sideRight) {
        x_ = contact.backX;
        vx_ = 0.0;
    }
}

bool BaseObject::hasProperty(std::string_view word) const
{
    return ::hasProperty(properties_, word);
}

void BaseObject::addProperty(const std::string& word)
{
    ::addProperty(properties_, word);
    knownWords_ |= knownPropertyBit(word);
}

void BaseObject::removeProperty(const std::string& word)
{
    ::removeProperty(properties_, word);
    wordsMark_ = 0;
    // A word added twice is still there after one removal.
    if (PropertyBits bit = knownPropertyBit(word); bit != 0 && !::hasProperty(properties_, word))
        knownWords_ &= ~bit;
}

void BaseObject::setStartPosition(double x, double y)
{
    setPosition(x, y);
    startX_ = x;
    startY_ = y;
}

void BaseObject::setPosition(double x, double y)
{
    x_ = x;
    y_ = y;
}

void BaseObject::setVelocity(double vx, double vy)
{
    vx_ = vx;
    vy_ = vy;
}

void BaseObject::addVelocity(double dvx, double dvy)
{
    vx_ += dvx;
    vy_ += dvy;
}

void BaseObject::setBoundary(double x0, double y0, double x1, double y1)
{
    x0_ = x0;
    y0_ = y0;
    x1_ = x1;
    y1_ = y1;
}

void BaseObject::requestSpawn(const std::string& templateName, double x, double y, double vx,
                              double vy)
{
    spawnTemplate_ = templateName;
    spawnX_ = x;
    spawnY_ = y;
    spawnVx_ = vx;
    spawnVy_ = vy;
    spawnPending_ = true;
}

SpawnRequest BaseObject::takeSpawnRequest()
{
    spawnPending_ = false;
    return SpawnRequest{spawnTemplate_, spawnX_, spawnY_, spawnVx_, spawnVy_};
}

void BaseObject::probeShift(double dx, double dy)
{
    x_ += dx;
    y_ += dy;
}

void BaseObject::rememberPosition()
{
    previousX_ = x_;
    previousY_ = y_;
}

void BaseObject::restorePosition()
{
    x_ = previousX_;
    y_ = previousY_;
}

void BaseObject::addContact(double x, double y, uint8_t side, uint8_t probed,
                            BaseObject* partner)
{
    for (const Contact& held : contacts_) {
        if (held.partner == partner)
            return;
    }
    Contact contact;
    contact.x = x;
    contact.y = y;
    contact.backX = x - 0.1 * vx_;
    contact.backY = y - 0.1 * vy_;
    contact.side = side;
    contact.probed = probed;
    contact.partner = partner;
    contacts_.push_back(contact);
}

void BaseObject::clearContacts()
{
    contacts_.clear();
}

void BaseObject::setScale(double scale)
{
    scale_ = scale;
    // A scale of 0 has no reciprocal; such an object model draws everything at the camera corner.
    displayFactor_ = scale != 0.0 ? 1.0 / scale : 0.0;
}

int BaseObject::toScreen(double world, int camera)
{
    if (displayFactor_ == 1.0) {
        // A pixel a world unit: the same result in whole numbers, from one
        // conversion instead of the ten floating-point operations below, which
        // the handheld does in software for every object drawn.
        int64_t whole;
        if (world >= 2147483647.0)
            whole = INT32_MAX;
        else if (world <= -2147483648.0)
            whole = INT32_MIN;
        else if (std::isnan(world))
            return 0;
        else
            whole = static_cast<int32_t>(world);
        int64_t screen = whole - camera;
        return static_cast<int>(std::clamp<int64_t>(screen, INT32_MIN, INT32_MAX));
    }
    // In doubles and held within int: a position of 1e10 must not overflow on
    // its way to the screen; such an object lies far off the screen anyway.
    double whole = wholePart(world);
    if (whole > INT32_MAX)
        whole = INT32_MAX;
    else if (whole < INT32_MIN)
        whole = INT32_MIN;
    return clampedInt32((whole - camera) * displayFactor_);
}

void BaseObject::snap(const Contact& contact)
{
    // Only motion towards the partner is stopped; the prober goes back to its
    // place before the trial, the partner to where it was found.
    if ((contact.side == sideLeft && vx_ < 0.0) || (contact.side == sideRight && vx_ > 0.0)) {
        x_ = contact.probed == 1 ? contact.backX : contact.x;
        vx_ = 0.0;
    }
    if ((contact.side == sideAbove && vy_ < 0.0) || (contact.side == sideBelow && vy_ > 0.0)) {
        y_ = contact.probed == 1 ? contact.backY : contact.y;
        vy_ = 0.0;
    }
}

void BaseObject::queueAction(const std::string& action) const
{
    queueSound(sounds_.get(action), action);
}

AttributeList BaseObject::levelObjectAttributes() const
{
    return AttributeList{
        {"type", name_},
        {"vx", formatDecimal(startVx_)},
        {"vy", formatDecimal(startVy_)},
        {"x", formatDecimal(startX_)},
        {"y", formatDecimal(startY_)},
    };
}

std::string BaseObject::templateXml(const std::string& afterName,
                                    const std::string& beforeEnd) const
{
    AttributeList classAttribute{{"class", className_}};
    std::string text = xmlTag("template", &classAttribute, TagKind::Open, true);
    text += xmlTag("name", nullptr, TagKind::Open, false);
    text += xmlEscape(name_);
    text += xmlTag("name", nullptr, TagKind::Close, true);
    text += afterName;
    AttributeList box{
        {"x0", formatDecimal(x0_)},
        {"x1", formatDecimal(x1_)},
        {"y0", formatDecimal(y0_)},
        {"y1", formatDecimal(y1_)},
    };
    text += xmlTag("boundary", &box, TagKind::Empty, true);
    text += sounds_.toXml();
    for (const std::string& word : properties_) {
        text += xmlTag("property", nullptr, TagKind::Open, false);
        text += xmlEscape(word);
        text += xmlTag("property", nullptr, TagKind::Close, true);
    }
    text += animations_.toXml();
    text += beforeEnd;
    text += xmlTag("template", nullptr, TagKind::Close, true);
    return text;
}
