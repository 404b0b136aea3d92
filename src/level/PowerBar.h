#pragma once

#include "level/HUDObject.h"

// The mana bar: shows only a leading share of its image's width.
class PowerBar : public HUDObject {
public:
    // Screen pixel of the bar's top-left corner in the HUD.
    static constexpr int hudX = 70;
    static constexpr int hudY = 10;

    PowerBar() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new PowerBar(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // x, y: screen pixels.
    void draw(Screen& screen, int x, int y) override;

    void setFraction(double value) { fraction_ = value; }
    double fraction() const { return fraction_; }
    // Takes over the template's look; false (and no change) without a template.
    bool setTemplate(const BaseObject* source);
    // The queued texts, then the bar at its HUD position.
    void drawHud(Screen& screen);

protected:
    double fraction_ = 0.0;
};
