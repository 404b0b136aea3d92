/*
 * Maps class words to constructors through one table, where each entry is marked with the creation
 * paths that accept it. createObject and isAcceptedClassWord search the table in order; a word
 * that is unknown, or known but not accepted on the requested path, gives null or false.
 * readsRoute keeps its own list of the class words whose level objects read a route.
 */
#include "level/ObjectFactory.h"

#include "level/HUDObject.h"
#include "level/PowerBar.h"
#include "objects/BlockObject.h"
#include "objects/BulletObject.h"
#include "objects/EnemyGroundObject.h"
#include "objects/FallingBlock.h"
#include "objects/ManaJar.h"
#include "objects/MovingFlyingObject.h"
#include "objects/MovingGroundObject.h"
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"
#include "objects/ThrowerObject.h"

#include <string_view>

namespace {

struct ClassEntry {
    // A view, so that a comparison first looks at the lengths: every object a
    // level places is looked up here.
    std::string_view word;
    // Makes a default-constructed object of the entry's class.
    std::unique_ptr<BaseObject> (*make)();
    bool globalTemplate;
    bool levelTemplate;
    bool levelObject;
    bool spawn;
};

// One instantiation per class, so the table can hold plain function pointers.
template <typename T>
std::unique_ptr<BaseObject> make()
{
    return std::make_unique<T>();
}

// The one table of class words: the class each makes and the paths that accept it.
const ClassEntry classTable[] = {
    // word                  class                         global level  object spawn
    {"MovingGroundObject", make<MovingGroundObject>, true, true, true, true},
    {"EnemyGroundObject", make<EnemyGroundObject>, true, true, true, true},
    {"ThrowerObject", make<ThrowerObject>, false, true, true, true},
    {"BulletObject", make<BulletObject>, false, true, false, true},
    {"MovingFlyingObject", make<MovingFlyingObject>, true, true, true, true},
    {"FallingBlock", make<FallingBlock>, true, true, true, true},
    {"BlockObject", make<BlockObject>, false, true, true, true},
    {"RuneObject", make<RuneObject>, true, true, false, true},
    {"HUDObject", make<HUDObject>, true, false, false, false},
    {"PowerBar", make<PowerBar>, true, false, false, false},
    {"ManaJar", make<ManaJar>, true, true, true, true},
    {"Player", make<PlayerObject>, true, true, true, true},
};

// Picks the flag that matches the path; the final return covers a path value outside the four
// listed.
bool accepts(const ClassEntry& entry, CreationPath path)
{
    switch (path) {
    case CreationPath::GlobalTemplate:
        return entry.globalTemplate;
    case CreationPath::LevelTemplate:
        return entry.levelTemplate;
    case CreationPath::LevelObject:
        return entry.levelObject;
    case CreationPath::Spawn:
        return entry.spawn;
    }
    return false;
}

// The first entry with a matching word decides. A word that is found but not accepted returns null
// at once: for example, "BulletObject" on the LevelObject path gives null, and readObject warns
// and skips it.
const ClassEntry* findAccepted(const std::string& classWord, CreationPath path)
{
    for (const ClassEntry& entry : classTable) {
        if (classWord == entry.word)
            return accepts(entry, path) ? &entry : nullptr;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<BaseObject> createObject(const std::string& classWord, CreationPath path)
{
    const ClassEntry* entry = findAccepted(classWord, path);
    if (entry == nullptr)
        return nullptr;
    return entry->make();
}

// Same search as createObject, but without making an object.
bool isAcceptedClassWord(const std::string& classWord, CreationPath path)
{
    return findAccepted(classWord, path) != nullptr;
}

bool readsRoute(std::string_view classWord)
{
    // Compared as views, which look at the lengths first: every level object
    // asks.
    return classWord == std::string_view("MovingGroundObject") ||
           classWord == std::string_view("MovingFlyingObject") ||
           classWord == std::string_view("EnemyGroundObject");
}
