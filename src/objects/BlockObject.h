#pragma once

#include "objects/BaseObject.h"

#include <cstdint>

// The object behind a character of the level layout: block templates, the tile
// map's prototypes and the tile proxies of the collision probe.
class BlockObject : public BaseObject {
public:
    BlockObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new BlockObject(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // Copies box, properties, animations, key, name and layer; not the sounds.
    void copyFrom(const BaseObject& source) override;
    std::string toXml(bool asLevelObject) const override;

    // The layout cell a tile proxy stands for.
    void setCell(int32_t column, int32_t row);
    bool isCell(int32_t column, int32_t row) const;
    int32_t cellColumn() const { return cellColumn_; }
    int32_t cellRow() const { return cellRow_; }

    // The layout character; 0 until set.
    char blockKey() const { return blockKey_; }
    void setBlockKey(char key) { blockKey_ = key; }
    // 0 drawn behind the objects, 1 in front of them, any other value not drawn.
    int32_t layer() const { return layer_; }
    void setLayer(int32_t layer) { layer_ = layer; }

protected:
    int32_t cellColumn_ = 0;
    int32_t cellRow_ = 0;
    char blockKey_ = 0;
    int32_t layer_ = 0;
};
