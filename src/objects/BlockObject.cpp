#include "objects/BlockObject.h"

#include "resources/TextNumbers.h"
#include "resources/XmlTag.h"

void BlockObject::copyFrom(const BaseObject& source)
{
    x0_ = source.x0();
    y0_ = source.y0();
    x1_ = source.x1();
    y1_ = source.y1();
    const PropertyList words = source.properties();
    for (const std::string& word : words)
        addProperty(word);
    animations_.copyFrom(source.animations());
    // Only a block has a key and a layer; any other template leaves them as they are.
    const auto* block = dynamic_cast<const BlockObject*>(&source);
    if (block != nullptr)
        blockKey_ = block->blockKey_;
    name_ = source.name();
    if (block != nullptr)
        layer_ = block->layer_;
}

std::string BlockObject::toXml(bool asLevelObject) const
{
    if (asLevelObject)
        return BaseObject::toXml(true);
    std::string layer = xmlTag("layer", nullptr, TagKind::Open, false);
    layer += formatInteger(layer_);
    layer += xmlTag("layer", nullptr, TagKind::Close, true);
    std::string key = xmlTag("blockkey", nullptr, TagKind::Open, false);
    // A key of byte 0 cannot stand in XML text; an empty element reads back as no key.
    if (blockKey_ != 0)
        key += xmlEscape(std::string(1, blockKey_));
    key += xmlTag("blockkey", nullptr, TagKind::Close, true);
    return templateXml(layer, key);
}

void BlockObject::setCell(int32_t column, int32_t row)
{
    cellColumn_ = column;
    cellRow_ = row;
}

bool BlockObject::isCell(int32_t column, int32_t row) const
{
    return cellColumn_ == column && cellRow_ == row;
}
