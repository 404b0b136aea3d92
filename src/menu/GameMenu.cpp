#include "menu/GameMenu.h"

#include "core/platform/Screen.h"
#include "menu/MenuBackground.h"
#include "resources/ImageCache.h"

namespace {

// Every page but the controls page is centred here; screen pixels.
constexpr int32_t pageX = 320;
constexpr int32_t pageY = 288;
constexpr int32_t controlsY = 312;
// The logo is centred on this line.
constexpr int logoCentreY = 120;
// Backdrop units the backdrop scrolls per menu frame: 1.5 pixels.
constexpr int32_t backdropStep = 3;

struct ControlLine {
    const char* label;
    const char* binding;
};

// The scroll and attack lines come in the other order than bindingNames.
constexpr ControlLine controlLines[] = {
    {"Climb up:   %e", "climb up"}, {"Climb down: %e", "climb down"},
    {"Walk left:  %e", "left"},     {"Walk right: %e", "right"},
    {"Jump:       %e", "jump"},     {"Scroll runes: %e", "scroll"},
    {"Rune Attack:  %e", "attack"},
};

}  // namespace

const char* const GameMenu::bindingNames[7] = {"climb up", "climb down", "left",  "right",
                                               "jump",     "attack",     "scroll"};

void GameMenu::build(KeyBindings& keyBindings)
{
    backdropX_ = 0;
    backdropY_ = 0;
    for (const char* name : bindingNames) {
        keyRefs_[name] = &keyBindings[name];
    }

    MenuPage* start = addPage("start page", pageX, pageY);
    start->addItem("New Game", "start", 0, 0);
    start->addItem("Options", "goto page", 0, 0).addArgument("options");
    start->addItem("Quit", "quit", 0, 0);

    MenuPage* pause = addPage("pause", pageX, pageY);
    pause->addItem("Continue", "continue", 0, 0);
    pause->addItem("New Game", "start", 0, 0);
    pause->addItem("Options", "goto page", 0, 0).addArgument("options");
    pause->addItem("Quit", "quit", 0, 0);

    // No page "blah" exists: "Set Volume" does nothing when chosen.
    MenuPage* options = addPage("options", pageX, pageY);
    options->addItem("Set Volume", "goto page", 0, 0).addArgument("blah");
    options->addItem("Controls", "goto page", 0, 0).addArgument("controls");
    options->addItem("Return", "return", 0, 0);

    addPage("controls", pageX, controlsY);

    showPage("start page");
}

void GameMenu::pageEntered()
{
    MenuPage* page = currentPage();
    if (page && page->name() == "controls") {
        fillControlsPage(*page);
    }
}

void GameMenu::fillControlsPage(MenuPage& page)
{
    // Cleared pages have no spacing: the eight lines stand 17 pixels apart.
    page.clear();
    for (const ControlLine& line : controlLines) {
        MenuItem& item = page.addItem(line.label, "change key", 0, 0);
        item.addArgument(line.binding);
        auto found = keyRefs_.find(line.binding);
        if (found != keyRefs_.end()) {
            item.addFormatArgument(*found->second);
        }
    }
    page.addItem("Return", "return", 0, 0);
}

void GameMenu::update()
{
    // The drawn picture repeats every two image widths of scroll (it moves at
    // half speed), so the position is kept below that instead of growing until
    // it overflows after about 600 days of menu frames.
    int64_t scrolled = int64_t{backdropX_} + backdropStep;
    int64_t period = backdrop_.background() ? 2 * int64_t{backdrop_.background()->w} : 0;
    if (period > 0) {
        scrolled %= period;
    } else if (scrolled > INT32_MAX) {
        scrolled = 0;
    }
    backdropX_ = static_cast<int32_t>(scrolled);

    MenuPage* page = currentPage();
    if (!page || !page->activated() || handleNavigation(*page)) {
        return;
    }
    MenuItem* item = page->selectedItem();
    if (item && item->action() == "change key") {
        const char* binding = item->firstArgument();
        auto found = binding ? keyRefs_.find(binding) : keyRefs_.end();
        if (found != keyRefs_.end()) {
            // The line shows no key name while it waits.
            pendingKey_ = found->second;
            keyBeforeWait_ = *pendingKey_;
            *pendingKey_ = 0;
        }
    }
}

void GameMenu::cancelPendingKey()
{
    if (pendingKey_) {
        *pendingKey_ = keyBeforeWait_;
        pendingKey_ = nullptr;
    }
}

void GameMenu::drawScreen(Screen& screen, bool withBackdrop)
{
    if (withBackdrop) {
        backdrop_.draw(screen, backdropX_, backdropY_, 0);
    }
    if (currentPage()) {
        currentPage()->draw(screen, true, true, 0, 0);
    }
    int logoWidth = logo_ ? logo_->w : 0;
    int logoHeight = logo_ ? logo_->h : 0;
    screen.blit(&logo_, (Screen::width - logoWidth) / 2, logoCentreY - logoHeight / 2);
}

void GameMenu::setLogo(const std::string& file)
{
    logo_ = imageCache.load(file.c_str(), true);
}

void GameMenu::setOpeningMusic(const std::string& name)
{
    openingMusic_ = name;
}

void GameMenu::setMenuBackground(const std::string& file)
{
    menuBackground = imageCache.load(file.c_str(), true);
}

void GameMenu::setBackdrop(const std::string& file)
{
    // One pixel per world unit, one unit per cell: the background scrolls at
    // half the backdrop position.
    backdrop_.init({}, file.c_str(), 1, 1, 1, 1);
}

const char* GameMenu::musicName() const
{
    return openingMusic_.empty() ? nullptr : openingMusic_.c_str();
}
