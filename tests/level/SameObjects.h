/*
 * Provides the round-trip tests with two comparisons, one for templates and one for placed
 * objects. Each takes the object as first read and as read again after saving, and tags failures
 * with its name. Template bounds are compared as formatted decimal text, and animation frames as
 * one string per animation. Subclass fields are compared only after asserting that both sides are
 * of the same kind: BlockObject for templates, MovingObject for objects.
 */
#pragma once

#include "objects/BaseObject.h"
#include "objects/BlockObject.h"
#include "objects/MovingObject.h"
#include "resources/ImageCache.h"
#include "resources/TextNumbers.h"

#include <gtest/gtest.h>

#include <string>

// Comparisons of what a saved level keeps of its templates and objects, for
// the tests that save a level and read it back.
namespace leveltest {

inline std::string frameList(const BaseObject& object, const std::string& animation)
{
    std::string text;
    for (const AnimationFrame& frame : object.animations().framesOf(animation))
        text += imageCache.nameOf(frame.image).value_or("?") + "x" +
                std::to_string(frame.repeat) + " ";
    return text;
}

// Everything of a template that its saved form keeps.
inline void expectSameTemplate(const BaseObject& read, const BaseObject& reread)
{
    SCOPED_TRACE(read.name());
    EXPECT_EQ(reread.className(), read.className());
    EXPECT_EQ(reread.name(), read.name());
    // Bounds count as equal when they print the same decimal text, even if the doubles differ in
    // their last bits.
    EXPECT_EQ(formatDecimal(reread.x0()), formatDecimal(read.x0()));
    EXPECT_EQ(formatDecimal(reread.y0()), formatDecimal(read.y0()));
    EXPECT_EQ(formatDecimal(reread.x1()), formatDecimal(read.x1()));
    EXPECT_EQ(formatDecimal(reread.y1()), formatDecimal(read.y1()));
    EXPECT_EQ(reread.properties(), read.properties());
    EXPECT_EQ(reread.sounds().files(), read.sounds().files());
    EXPECT_EQ(reread.animations().names(), read.animations().names());
    for (const std::string& name : read.animations().names())
        EXPECT_EQ(frameList(reread, name), frameList(read, name)) << name;
    auto* block = dynamic_cast<const BlockObject*>(&read);
    auto* reblock = dynamic_cast<const BlockObject*>(&reread);
    // Both must be blocks or neither; the ASSERT returns from this function before a null reblock
    // could be used.
    ASSERT_EQ(reblock != nullptr, block != nullptr);
    if (block != nullptr) {
        EXPECT_EQ(reblock->blockKey(), block->blockKey());
        EXPECT_EQ(reblock->layer(), block->layer());
    }
}

// The start state and route of an object.
inline void expectSameObject(const BaseObject& read, const BaseObject& reread)
{
    SCOPED_TRACE(read.name());
    EXPECT_EQ(reread.className(), read.className());
    EXPECT_EQ(reread.name(), read.name());
    EXPECT_EQ(reread.startX(), read.startX());
    EXPECT_EQ(reread.startY(), read.startY());
    EXPECT_EQ(reread.startVx(), read.startVx());
    EXPECT_EQ(reread.startVy(), read.startVy());
    EXPECT_EQ(reread.properties(), read.properties());
    auto* mover = dynamic_cast<const MovingObject*>(&read);
    auto* remover = dynamic_cast<const MovingObject*>(&reread);
    // Same rule for movers: only when both are MovingObjects are their routes compared.
    ASSERT_EQ(remover != nullptr, mover != nullptr);
    if (mover == nullptr)
        return;
    ASSERT_EQ(remover->route().size(), mover->route().size());
    for (size_t i = 0; i < mover->route().size(); ++i) {
        // Speed and ticks must match exactly, while direction may differ by up to 1e-6.
        EXPECT_DOUBLE_EQ(remover->route()[i].speed, mover->route()[i].speed);
        EXPECT_NEAR(remover->route()[i].direction, mover->route()[i].direction, 1e-6);
        EXPECT_EQ(remover->route()[i].ticks, mover->route()[i].ticks);
    }
}

}  // namespace leveltest
